#pragma once

#include <cstdint>

namespace Zephal::System {

// An elapsed-time watch on the monotonic clock. Ticks are nanoseconds here (numer = denom = 1);
// ticks x numer / denom = nanoseconds.
class CPreciseCPUWatch
{
public:
    CPreciseCPUWatch();
    virtual ~CPreciseCPUWatch() = default;

    static std::uint64_t Now();

    // Running, counting from now.
    void Start();
    // Stopped: the elapsed time is frozen at now.
    void Stop();

    std::uint64_t GetElapsedTicks() const;
    double GetElapsedMs() const;
    double GetElapsedSeconds() const;

    // ticks = trunc(denom / numer x 1e6 x ms), and back ms = trunc(ticks x numer / (1e6 x denom)),
    // both computed in double precision.
    std::uint64_t MsToTicks(double ms) const;
    std::int64_t TicksToMs(std::uint64_t ticks) const;

    std::uint64_t GetStart() const { return m_Start; }
    void SetStart(std::uint64_t ticks) { m_Start = ticks; }
    std::uint64_t GetStop() const { return m_Stop; }
    void SetStop(std::uint64_t ticks) { m_Stop = ticks; }
    bool IsRunning() const { return m_Running; }
    void SetRunning(bool running) { m_Running = running; }
    std::uint32_t GetNumer() const { return m_Numer; }
    std::uint32_t GetDenom() const { return m_Denom; }

private:
    std::uint64_t m_Start = 0;
    std::uint64_t m_Stop = 0;
    bool m_Running = false;
    std::uint32_t m_Numer = 1;
    std::uint32_t m_Denom = 1;
};

}  // namespace Zephal::System
