#pragma once

#include "Core/Clock.h"

#include <atomic>
#include <cstdint>

namespace Zephal::Desktop {

// A clock that stands still until the test moves it; it never goes backwards.
class CManualClock : public System::IClock
{
public:
    explicit CManualClock(std::uint64_t startNs = 0) : m_Now(startNs) {}

    std::uint64_t NowNs() const override { return m_Now.load(); }
    bool AdvanceTo(std::uint64_t t) override;
    void AdvanceMs(std::uint64_t ms) { AdvanceTo(NowNs() + ms * 1000000u); }

private:
    std::atomic<std::uint64_t> m_Now;
};

}  // namespace Zephal::Desktop
