/*
 * Works out the click count of each press by comparing it with the press before, whose window,
 * button, point and time it keeps.
 */
#include "Desktop/Views/ClickCounter.h"

#include <cstdlib>
#include <limits>

namespace Zephal::Desktop {

int CClickCounter::Press(const void* window, EMouseButton button, const Core::C2DPoint& point, std::uint32_t timeMs)
{
    // Unsigned difference: a clock that wraps round still measures the interval right.
    const std::uint32_t elapsed = timeMs - m_Time;
    // Computed in long long, because the difference of two extreme int coordinates would overflow
    // int.
    const bool near = std::abs(static_cast<long long>(point.x) - m_Point.x) <= kDoubleClickDistance &&
                      std::abs(static_cast<long long>(point.y) - m_Point.y) <= kDoubleClickDistance;
    const bool continues =
        m_Count > 0 && window == m_Window && button == m_Button && elapsed <= kDoubleClickIntervalMs && near;
    // Saturates rather than overflowing. Example: presses at 0, 300 and 700 ms in one spot count
    // 1, 2 and 3, since each gap is at most 500.
    m_Count = continues && m_Count < std::numeric_limits<int>::max() ? m_Count + 1 : 1;
    m_Window = window;
    m_Button = button;
    m_Point = point;
    m_Time = timeMs;
    return m_Count;
}

}  // namespace Zephal::Desktop
