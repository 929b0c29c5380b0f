#pragma once

#include "Core/Color.h"
#include "Core/Command.h"
#include "Core/EventProvider.h"
#include "Widgets/3D/3DObject.h"

#include <vector>

namespace Zephal::GUI::OpenGL {

// Translation, visibility, opacity, owned children and the change event of every 3-D object; the
// derived class draws the object itself. A hidden object passes no change on.
class C3DObjectBase : public I3DObject
{
public:
    C3DObjectBase() = default;
    C3DObjectBase(const C3DObjectBase&) = delete;
    C3DObjectBase& operator=(const C3DObjectBase&) = delete;
    ~C3DObjectBase() override;

    void SetVisible(bool visible) override;
    bool IsVisible() const override { return m_Visible; }
    void SetOpacity(float opacity) override;
    float GetOpacity() const override { return m_Opacity; }
    void SetPosition(const VMath::Vector3<float>& position) override;
    const VMath::Vector3<float>& GetPosition() const { return m_Position; }
    // Draws nothing at all when no OpenGL context is current on this thread.
    void Render() override;
    void AddChild(I3DObject* child) override;
    bool RemoveChild(I3DObject* child) override;
    Core::IEventProvider& GetChangedEvent() override { return m_ChangedEvent; }

    // Notifies the change event when visible.
    void NotifyChanged();

protected:
    // The object's own drawing, in its own coordinates.
    virtual void Draw() = 0;

    // The change listener, for the events of the model objects a derived class draws.
    Core::ICommand& GetChangeListener() { return m_ChangeListener; }
    // glColor4f of the bytes with the alpha.
    static void GLColor(const Graphics::CColor& colour, float alpha);

private:
    Core::TCommand<C3DObjectBase> m_ChangeListener{this, &C3DObjectBase::NotifyChanged};
    float m_Opacity = 1.0f;
    bool m_Visible = true;
    VMath::Vector3<float> m_Position;
    Core::CEventProvider m_ChangedEvent;
    std::vector<I3DObject*> m_Children;
};

// Groups children and draws nothing itself: the root of every view.
class C3DCompositeObject : public C3DObjectBase
{
protected:
    void Draw() override {}
};

}  // namespace Zephal::GUI::OpenGL
