/*
 * Advances the manual clock to a later time only, never backwards, always succeeding.
 */
#include "Desktop/Loop/ManualClock.h"

namespace Zephal::Desktop {

bool CManualClock::AdvanceTo(std::uint64_t t)
{
    std::uint64_t current = m_Now.load();
    while (current < t && !m_Now.compare_exchange_weak(current, t)) {
    }
    return true;
}

}  // namespace Zephal::Desktop
