#pragma once

#include "Core/Value.h"
#include "Platform/InputTarget.h"
#include "Platform/Widget.h"

namespace Zephal::GUI {

class ILightWidget;

// The focus and mouse capture of one light-widget tree, held by its root and kept by the native
// widget that hosts the tree. Main thread.
class IInputManager
{
public:
    // Focuses the widget (nothing for null) and sends the focus notices; returns the one before.
    virtual ILightWidget* SetFocus(ILightWidget* widget) = 0;
    virtual ILightWidget* GetFocus() = 0;
    // The widget that receives the mouse while set (nothing for null); returns the one before.
    virtual ILightWidget* SetCapture(ILightWidget* widget) = 0;
    virtual ILightWidget* GetCapture() = 0;
    virtual bool IsCaptured(ILightWidget* widget) = 0;
    // The subtree under widget (widget included) leaves the tree or dies: every focus, capture or
    // hover pointer into it is dropped, without notices.
    virtual void ForgetSubtree(ILightWidget* /*widget*/) {}
    virtual ~IInputManager() = default;
};

// A widget without a native view: a node of a tree that one native widget hosts and draws.
class ILightWidget : public virtual IWidgetBase
{
public:
    // The hosting native widget, read through the root; null when the tree has none.
    virtual IWidget* GetHost() const = 0;
    virtual IInputManager* GetInputManager() const = 0;
    // Leaves the parent and becomes a root hosted by host, with the tree's input manager.
    virtual void SetHost(IWidget* host, IInputManager* manager) = 0;
    virtual ILightWidget* GetParent() const = 0;
    virtual void SetParent(ILightWidget* parent, bool owned) = 0;
    virtual void AddChild(ILightWidget* child, bool owned) = 0;
    // Returns the owned flag the child had; false when it was not a child.
    virtual bool RemoveChild(ILightWidget* child) = 0;
    // Deletes the owned children.
    virtual void RemoveAllChildren() = 0;
    // A new iterator over the children, first (lowest) to last (topmost); the caller deletes it.
    virtual Containers::I2WaysIterator<ILightWidget>* GetChildren() = 0;
    // Visits the children from the last (topmost) to the first until Visit answers true; returns the
    // child that stopped the walk, null when none did. The tree must not change meanwhile.
    class IChildVisitor
    {
    public:
        virtual bool Visit(ILightWidget& child) = 0;

    protected:
        ~IChildVisitor() = default;
    };
    virtual ILightWidget* VisitChildrenTopmostFirst(IChildVisitor& visitor) = 0;
    // The widget's own drawer.
    virtual Graphics::I2DGraphics* GetGraphics() = 0;
    virtual const Graphics::I2DGraphics* GetGraphicsConst() const = 0;
    // What draws the widget with its subtree.
    virtual Graphics::I2DGraphics* GetRecursiveGraphics() = 0;
    virtual IKeyboardTarget* GetKeyboardTarget() = 0;
    virtual IMouseTarget* GetMouseTarget() = 0;
    virtual Core::TValue<EWidgetState>& GetState() = 0;
    // A buffered widget keeps its drawing in a bitmap until it is invalidated.
    virtual void SetBuffered(bool buffered) = 0;
    virtual bool IsBuffered() const = 0;
};

// The part of the widget that its ancestors do not clip, in its host view's coordinates.
Core::C2DRectangle GetVisibleRectangleInHost(const ILightWidget& widget);

}  // namespace Zephal::GUI
