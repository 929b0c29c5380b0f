#pragma once

#include "Platform/Event.h"

namespace Zephal::GUI::Private {

// A mouse event seen from a light widget: the wrapped event (not owned) with its position moved by
// an offset into the widget's coordinates.
class CTranslatedMouseEvent : public virtual IMouseEvent
{
public:
    explicit CTranslatedMouseEvent(const IMouseEvent& event) : m_Event(event) {}

    void SetOffset(const Core::C2DPoint& offset) { m_Offset = offset; }
    const Core::C2DPoint& GetOffset() const { return m_Offset; }

    INativeEvent* GetNativeEvent() const override { return m_Event.GetNativeEvent(); }
    Core::C2DPoint GetPosition() const override
    {
        Core::C2DPoint position = m_Event.GetPosition();
        position += m_Offset;
        return position;
    }
    bool IsModifierDown(int key) const override { return m_Event.IsModifierDown(key); }
    bool IsButtonDown(int button) const override { return m_Event.IsButtonDown(button); }
    bool IsAnyButtonDown() const override { return m_Event.IsAnyButtonDown(); }

private:
    Core::C2DPoint m_Offset;
    const IMouseEvent& m_Event;
};

}  // namespace Zephal::GUI::Private
