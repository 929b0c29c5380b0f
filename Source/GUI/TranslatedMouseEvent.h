#pragma once

#include "GUI/LayoutArithmetic.h"
#include "Platform/EventInterfaces.h"

#include <cstdint>

namespace Zephal::GUI::Private {

// A mouse event seen from a light widget: the wrapped event (not owned) with its position moved by
// an offset into the widget's coordinates. The wrapped event's position is read once, when the
// translation is made (or given by a caller that has just read it).
class CTranslatedMouseEvent : public virtual IMouseEvent
{
public:
    explicit CTranslatedMouseEvent(const IMouseEvent& event) : CTranslatedMouseEvent(event, event.GetPosition()) {}
    CTranslatedMouseEvent(const IMouseEvent& event, const Core::C2DPoint& position)
        : m_EventPosition(position), m_Event(event)
    {
    }

    void SetOffset(const Core::C2DPoint& offset) { m_Offset = offset; }
    const Core::C2DPoint& GetOffset() const { return m_Offset; }

    INativeEvent* GetNativeEvent() const override { return m_Event.GetNativeEvent(); }
    // The event's position plus the offset, a sum that saturates at the int range: platform
    // positions and offsets may lie anywhere.
    Core::C2DPoint GetPosition() const override
    {
        using Layout::Arithmetic::Saturate;
        return {Saturate(std::int64_t(m_EventPosition.x) + m_Offset.x),
                Saturate(std::int64_t(m_EventPosition.y) + m_Offset.y)};
    }
    bool IsModifierDown(int key) const override { return m_Event.IsModifierDown(key); }
    bool IsButtonDown(int button) const override { return m_Event.IsButtonDown(button); }
    bool IsAnyButtonDown() const override { return m_Event.IsAnyButtonDown(); }

private:
    Core::C2DPoint m_EventPosition;
    Core::C2DPoint m_Offset;
    const IMouseEvent& m_Event;
};

}  // namespace Zephal::GUI::Private
