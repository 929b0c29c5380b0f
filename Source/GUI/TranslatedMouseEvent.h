#pragma once

#include "GUI/LayoutArithmetic.h"
#include "Platform/EventInterfaces.h"

#include <cstdint>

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
    // The sum saturates at the int range: platform positions and offsets may lie anywhere.
    Core::C2DPoint GetPosition() const override
    {
        const Core::C2DPoint position = m_Event.GetPosition();
        using Layout::Arithmetic::Saturate;
        return {Saturate(std::int64_t(position.x) + m_Offset.x), Saturate(std::int64_t(position.y) + m_Offset.y)};
    }
    bool IsModifierDown(int key) const override { return m_Event.IsModifierDown(key); }
    bool IsButtonDown(int button) const override { return m_Event.IsButtonDown(button); }
    bool IsAnyButtonDown() const override { return m_Event.IsAnyButtonDown(); }

private:
    Core::C2DPoint m_Offset;
    const IMouseEvent& m_Event;
};

}  // namespace Zephal::GUI::Private
