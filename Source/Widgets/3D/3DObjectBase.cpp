/*
 * Keeps each 3-D object's state, owns its children and passes their changes upward. A child's
 * change event calls NotifyChanged through m_ChangeListener, which notifies this object's own
 * event only while it is visible. So changes climb to the root and stop at a hidden object. Render
 * translates, draws the object, recurses into its visible children and then undoes the
 * translation.
 */
#include "Widgets/3D/3DObjectBase.h"

#include "Drawing/GLContext.h"
#include "Drawing/GLFunctions.h"

#include <algorithm>

namespace Zephal::GUI::OpenGL {

using Drawing::GL;

C3DObjectBase::~C3DObjectBase()
{
    // Each child is unsubscribed before it is deleted, so its event no longer refers to this dying
    // object's listener.
    for (I3DObject* child : m_Children) {
        child->GetChangedEvent().RemoveListener(&m_ChangeListener);
        delete child;
    }
}

void C3DObjectBase::NotifyChanged()
{
    if (m_Visible)
        m_ChangedEvent.Notify();
}

void C3DObjectBase::SetVisible(bool visible)
{
    if (visible == m_Visible)
        return;
    m_Visible = visible;
    // This notifies directly rather than through NotifyChanged, because hiding an object must
    // still reach the parent, and NotifyChanged would skip that once m_Visible is false.
    m_ChangedEvent.Notify();
}

void C3DObjectBase::SetOpacity(float opacity)
{
    if (opacity == m_Opacity)
        return;
    m_Opacity = opacity;
    NotifyChanged();
}

void C3DObjectBase::SetPosition(const VMath::Vector3<float>& position)
{
    m_Position = position;
    NotifyChanged();
}

void C3DObjectBase::AddChild(I3DObject* child)
{
    if (child == nullptr || child == this)
        return;
    child->GetChangedEvent().AddListener(&m_ChangeListener);
    m_Children.push_back(child);
    m_ChangedEvent.Notify();
}

bool C3DObjectBase::RemoveChild(I3DObject* child)
{
    const auto found = std::find(m_Children.begin(), m_Children.end(), child);
    if (child == nullptr || found == m_Children.end())
        return false;
    m_Children.erase(found);
    child->GetChangedEvent().RemoveListener(&m_ChangeListener);
    m_ChangedEvent.Notify();
    return true;
}

void C3DObjectBase::Render()
{
    if (!Drawing::CGLContext::IsAnyContextCurrent())
        return;
    GL().PushMatrix();
    GL().Translatef(m_Position.x, m_Position.y, m_Position.z);
    Draw();
    for (I3DObject* child : m_Children) {
        if (child->IsVisible())
            child->Render();
    }
    GL().PopMatrix();
}

void C3DObjectBase::GLColor(const Graphics::CColor& colour, float alpha)
{
    const float scale = 0.003921569f;
    GL().Color4f(float(colour.r) * scale, float(colour.g) * scale, float(colour.b) * scale, alpha);
}

}  // namespace Zephal::GUI::OpenGL
