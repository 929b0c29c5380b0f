#pragma once

#include "Desktop/Controls/DesktopControls.h"
#include "Platform/WidgetBase.h"

#include <memory>

namespace Zephal::GUI::Widgets {

// What the native controls share: a widget whose view is a desktop control's. What the widget does
// not handle of an event goes to the control (its default handling), which also draws the view and
// answers the first-responder questions. The control is made with the view and goes with it.
// Main thread.
class CNativeControl : public CWidget
{
public:
    ~CNativeControl() override;

    // Passes an event the widget left alone to the control.
    void DefaultWindowProc(INativeEvent& event) override;
    // The enabled state is the control's as well.
    void SetEnabled(bool enabled) override;
    // Every invalidation of the whole widget runs its redraw operation.
    void InvalidateAll() override { InvalidateView(); }

    void OnViewDraw(Desktop::CDesktopView& view, cairo_surface_t* surface,
                    std::span<const Core::C2DRectangle> rects) override;
    bool BecomeFirstResponder(Desktop::CDesktopView& view) override;
    bool ResignFirstResponder(Desktop::CDesktopView& view) override;
    void OnSelectedAsKeyView(Desktop::CDesktopView& view) override;
    // Whether the control sends its action to a target, whose kind ("onAction:") it registers.
    virtual bool PerformsAction() const { return false; }

protected:
    CNativeControl() = default;
    // Makes the control's view inside the parent's view from the cached frame and keeps the
    // control; false (and no control) when the view cannot be made there.
    bool CreateControlIn(IWidget* parent, std::unique_ptr<Desktop::CDesktopControl> control);
    Desktop::CDesktopControl* GetControl() const { return m_Control.get(); }
    template <class T>
    T* GetControlAs() const
    {
        return static_cast<T*>(m_Control.get());
    }

    bool OnAcceptsFirstResponder() override;
    void RegisterRuntimeKinds() override;
    void OnClose(INativeEvent& event) override;

private:
    std::unique_ptr<Desktop::CDesktopControl> m_Control;
};

}  // namespace Zephal::GUI::Widgets
