#pragma once

#include <atomic>
#include <cstdint>

namespace Zephal::Desktop {

// The time base of a run loop, in nanoseconds.
class IClock
{
public:
    virtual std::uint64_t NowNs() const = 0;
    // Moves the clock forward to t when it can be moved by hand; false for a real clock.
    virtual bool AdvanceTo(std::uint64_t) { return false; }
    virtual ~IClock() = default;
};

// The system's monotonic clock.
class CMonotonicClock : public IClock
{
public:
    std::uint64_t NowNs() const override;
};

// A clock that stands still until the test moves it; it never goes backwards.
class CManualClock : public IClock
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
