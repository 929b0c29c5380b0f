#pragma once

#include "Core/EventProvider.h"
#include "Core/Vector3.h"

namespace Zephal::GUI::OpenGL {

// A node of a tree of 3-D objects that an OpenGL view renders with the fixed-function pipeline.
// Coordinates are display positions: an unzoomed object fills the unit cube of its parent's space,
// shifted by its position. Main thread, with the view's context current while rendering.
class I3DObject
{
public:
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetOpacity(float opacity) = 0;
    virtual float GetOpacity() const = 0;
    virtual void SetPosition(const VMath::Vector3<float>& position) = 0;
    // Draws the object and its visible children, translated by its position. The caller tests the
    // object's own visibility.
    virtual void Render() = 0;
    // The object owns the child from now on.
    virtual void AddChild(I3DObject* child) = 0;
    // Takes the child out again and hands it back to the caller, who deletes it; false, with
    // nothing changed, when it is no child of this object.
    virtual bool RemoveChild(I3DObject* child) = 0;
    // Notified when the object or one of its children changed and needs a redraw.
    virtual Core::IEventProvider& GetChangedEvent() = 0;
    virtual ~I3DObject() = default;
};

}  // namespace Zephal::GUI::OpenGL
