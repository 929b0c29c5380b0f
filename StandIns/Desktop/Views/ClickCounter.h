#pragma once

#include "Core/2DPoint.h"
#include "Desktop/Views/ViewEvent.h"

#include <cstdint>

namespace Zephal::Desktop {

// Counts the clicks of real presses: a press of the same button within kDoubleClickIntervalMs of the
// last one and within kDoubleClickDistance pixels of it (on both axes, in the same window) goes on
// counting; anything else starts again at 1. Times are milliseconds of one clock.
class CClickCounter
{
public:
    static constexpr std::uint32_t kDoubleClickIntervalMs = 500;
    static constexpr int kDoubleClickDistance = 4;

    // The click count of a press; the release that follows carries the same count (GetCount).
    int Press(const void* window, EMouseButton button, const Core::C2DPoint& point, std::uint32_t timeMs);
    int GetCount() const { return m_Count; }
    // Forgets the last press (the pointer left, the window went).
    void Reset() { m_Count = 0; }

private:
    const void* m_Window = nullptr;
    EMouseButton m_Button = EMouseButton::Left;
    Core::C2DPoint m_Point;
    std::uint32_t m_Time = 0;
    int m_Count = 0;
};

}  // namespace Zephal::Desktop
