#pragma once

#include "Core/Clock.h"
#include "Core/Command.h"

#include <sys/types.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Zephal::Desktop {

class CChildReaper;

// The modes a run loop runs in: the normal one, a modal dialog, and mouse tracking (menus, live
// resizing).
enum class ERunLoopMode
{
    Default,
    Modal,
    Tracking,
};

// Mode masks of a timer.
constexpr unsigned kDefaultModeMask = 1u << static_cast<unsigned>(ERunLoopMode::Default);
constexpr unsigned kAllModesMask = 0x7u;

// A run loop that belongs to one thread: calls performed from any thread run in every mode, in the
// order they were performed; timers fire only in the modes they were added for. Nothing runs until
// the loop's thread runs the loop (RunOnce, RunUntil, RunUntilTime); tests drive it, and with a
// manual clock its timers fire deterministically.
class CRunLoop
{
public:
    using TimerId = std::uint64_t;

    // A loop of the constructing thread. It owns the calls performed on it and deletes those it
    // destroys unrun; it never owns timer commands.
    CRunLoop();
    CRunLoop(const CRunLoop&) = delete;
    CRunLoop& operator=(const CRunLoop&) = delete;
    ~CRunLoop();

    // The loop of the calling thread, made on its first use.
    static std::shared_ptr<CRunLoop> GetCurrent();

    // True on the loop's thread.
    bool IsLoopThread() const { return std::this_thread::get_id() == m_Thread; }

    // The clock the timers follow (not owned; null returns to the monotonic clock).
    void SetClock(System::IClock* clock);
    std::uint64_t Now() const;

    // Any thread. The loop owns the command: it is deleted after it has run, or unrun when the loop
    // goes away.
    void PerformCall(Core::ICommand* command);
    std::size_t GetPendingCallCount() const;

    // Adds a timer that fires first at firstFireNs, then every intervalNs (0: only once, after which
    // the timer is gone), in the modes of the mask. Late timers fire once: missed fires are skipped.
    TimerId AddTimer(std::uint64_t firstFireNs, std::uint64_t intervalNs, Core::ICommand* command,
                     unsigned modes = kDefaultModeMask);
    // Safe from inside the timer's own command.
    void RemoveTimer(TimerId id);
    bool HasTimer(TimerId id) const;
    std::size_t GetTimerCount() const;

    // Runs the calls performed so far and the timers due now in the mode. When nothing ran and
    // waitMs is not 0, waits up to waitMs (real time, -1 without limit) for a call or, with a real
    // clock, a due timer, and runs what came. Returns how many calls and fires ran.
    int RunOnce(ERunLoopMode mode = ERunLoopMode::Default, int waitMs = 0);
    // Runs passes until done() holds or timeoutMs (real time) has passed; returns done().
    bool RunUntil(const std::function<bool()>& done, ERunLoopMode mode = ERunLoopMode::Default, int timeoutMs = 5000);
    // Runs everything due by the time t: timers fire in the order of their fire times, the clock
    // stepping to each (a manual clock is moved; a real one is waited for), with the calls
    // performed meanwhile. Ends with the clock at t or later. Returns how many calls and fires ran.
    int RunUntilTime(std::uint64_t t, ERunLoopMode mode = ERunLoopMode::Default);
    int RunForMs(std::uint64_t ms, ERunLoopMode mode = ERunLoopMode::Default)
    {
        return RunUntilTime(Now() + ms * 1000000u, mode);
    }

    // The mode of the innermost pass running on the loop's thread, Default when none runs.
    ERunLoopMode GetCurrentMode() const;

    // Observers run at the end of every pass, in every mode, after its calls and timers (the
    // desktop's display pass is one). Added, removed and run on the loop's thread only; an observer
    // may remove itself or others while it runs.
    using ObserverId = std::uint64_t;
    ObserverId AddPassObserver(std::function<void()> observer);
    void RemovePassObserver(ObserverId id);

    // A child process the loop's thread started: the loop collects it once it has ended, at the end
    // of a pass, and never waits for it (CChildReaper). The loop's thread only.
    void AdoptChild(pid_t child);
    // The adopted children not yet collected.
    std::size_t GetChildCount() const;

private:
    struct CCall
    {
        std::uint64_t sequence;
        Core::ICommand* command;
    };

    struct CTimer
    {
        std::uint64_t fireTime;
        std::uint64_t interval;
        Core::ICommand* command;
        unsigned modes;
    };

    int RunCalls();
    int FireDueTimers(ERunLoopMode mode);
    bool NextFireTime(ERunLoopMode mode, std::uint64_t& fireTime) const;
    void WaitForWork(ERunLoopMode mode, int waitMs);
    static bool InMode(unsigned modes, ERunLoopMode mode);
    static void ExecuteGuarded(Core::ICommand* command);
    void EndPass();

    std::thread::id m_Thread;
    System::CMonotonicClock m_MonotonicClock;
    System::IClock* m_Clock;

    mutable std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::deque<CCall> m_Calls;
    std::uint64_t m_NextCallSequence = 1;
    std::map<TimerId, CTimer> m_Timers;
    TimerId m_NextTimerId = 1;

    std::vector<ERunLoopMode> m_Modes;
    std::vector<std::pair<ObserverId, std::function<void()>>> m_PassObservers;
    ObserverId m_NextObserverId = 1;
    // A timer's command that does nothing: the pass it wakes collects the children.
    class CWakeOnly : public Core::ICommand
    {
    public:
        void Execute() override {}
    };
    // While children run, every pass ends by collecting those that ended, and a timer of every mode
    // wakes an idle loop now and then so that an ended child is collected soon.
    static constexpr std::uint64_t kChildWakeIntervalNs = 100'000'000;
    void CollectChildren();

    std::unique_ptr<CChildReaper> m_Children;  // made on the first adoption
    ObserverId m_ChildObserver = 0;
    TimerId m_ChildWakeTimer = 0;
    CWakeOnly m_ChildWake;
};

}  // namespace Zephal::Desktop
