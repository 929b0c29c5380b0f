#pragma once

#include <cstdint>

namespace Zephal::System {

// A time base in nanoseconds. Run loops, histories and timed links read it; tests hand them a clock
// they move by hand.
class IClock
{
public:
    // Any thread; never allocates or locks.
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

}  // namespace Zephal::System
