/*
 * Runs one thread's performed calls, timers and end-of-pass observers in passes. Calls queue in
 * m_Calls with rising sequence numbers and timers sit in m_Timers by id, both guarded by m_Mutex.
 * A pass (RunOnce, or each step of RunUntilTime) runs the calls queued before it, fires the timers
 * due in its mode, then ends with EndPass. The mutex is released while a command runs, so commands
 * may perform calls or add and remove timers. WaitForWork sleeps on m_Wake, which PerformCall and
 * AddTimer notify. Adopted children are watched by a pass observer and a wake timer that exist
 * only while children remain.
 */
#include "Desktop/Loop/RunLoop.h"

#include "Desktop/Loop/ChildReaper.h"

#include <algorithm>
#include <chrono>
#include <cxxabi.h>

namespace Zephal::Desktop {

using Core::ICommand;

namespace {

// Marks the mode of a pass for the time it runs.
class CModeScope
{
public:
    // Pushes on entry and pops on exit, so nested passes stack their modes and GetCurrentMode
    // reports the innermost.
    CModeScope(std::vector<ERunLoopMode>& modes, ERunLoopMode mode) : m_Modes(modes) { m_Modes.push_back(mode); }
    ~CModeScope() { m_Modes.pop_back(); }

private:
    std::vector<ERunLoopMode>& m_Modes;
};

}  // namespace

// The constructing thread becomes the loop's thread; timers follow the monotonic clock until
// SetClock.
CRunLoop::CRunLoop() : m_Thread(std::this_thread::get_id()), m_Clock(&m_MonotonicClock)
{
}

CRunLoop::~CRunLoop()
{
    // A last collection; children still running are left to the system.
    if (m_Children)
        m_Children->Collect();
    // Swapped out under the lock so the unrun commands are deleted without holding m_Mutex; timer
    // commands are not deleted.
    std::deque<CCall> calls;
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        calls.swap(m_Calls);
    }
    for (const CCall& call : calls)
        delete call.command;
}

std::shared_ptr<CRunLoop> CRunLoop::GetCurrent()
{
    // One loop per thread, kept for the thread's lifetime.
    thread_local std::shared_ptr<CRunLoop> loop;
    if (!loop)
        loop = std::make_shared<CRunLoop>();
    return loop;
}

void CRunLoop::SetClock(System::IClock* clock)
{
    std::lock_guard<std::mutex> guard(m_Mutex);
    m_Clock = clock != nullptr ? clock : &m_MonotonicClock;
}

std::uint64_t CRunLoop::Now() const
{
    std::lock_guard<std::mutex> guard(m_Mutex);
    return m_Clock->NowNs();
}

void CRunLoop::PerformCall(ICommand* command)
{
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        // The sequence, taken under the lock, fixes the run order and lets RunCalls cut off calls
        // performed later.
        m_Calls.push_back(CCall{m_NextCallSequence++, command});
    }
    m_Wake.notify_all();
}

std::size_t CRunLoop::GetPendingCallCount() const
{
    std::lock_guard<std::mutex> guard(m_Mutex);
    return m_Calls.size();
}

CRunLoop::TimerId CRunLoop::AddTimer(std::uint64_t firstFireNs, std::uint64_t intervalNs, ICommand* command,
                                     unsigned modes)
{
    TimerId id = 0;
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        id = m_NextTimerId++;
        m_Timers.emplace(id, CTimer{firstFireNs, intervalNs, command, modes});
    }
    m_Wake.notify_all();
    return id;
}

void CRunLoop::RemoveTimer(TimerId id)
{
    std::lock_guard<std::mutex> guard(m_Mutex);
    m_Timers.erase(id);
}

bool CRunLoop::HasTimer(TimerId id) const
{
    std::lock_guard<std::mutex> guard(m_Mutex);
    return m_Timers.count(id) != 0;
}

std::size_t CRunLoop::GetTimerCount() const
{
    std::lock_guard<std::mutex> guard(m_Mutex);
    return m_Timers.size();
}

bool CRunLoop::InMode(unsigned modes, ERunLoopMode mode)
{
    // Default is bit 1, Modal bit 2, Tracking bit 4, so kAllModesMask (7) holds all three.
    return (modes & (1u << static_cast<unsigned>(mode))) != 0;
}

void CRunLoop::ExecuteGuarded(ICommand* command)
{
    if (command == nullptr)
        return;
    // No exception of a call or a timer leaves the loop; the pass goes on.
    try {
        command->Execute();
    } catch (abi::__forced_unwind&) {
        // A forced unwind (thread cancellation) must keep unwinding, so it is the one exception
        // passed on.
        throw;
    } catch (...) {
    }
}

int CRunLoop::RunCalls()
{
    std::uint64_t last = 0;
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        // With m_NextCallSequence at 8, calls up to sequence 7 run in this pass.
        last = m_NextCallSequence - 1;
    }
    // Calls performed while this pass runs (from inside a call, say) wait for a later pass.
    int ran = 0;
    for (;;) {
        ICommand* command = nullptr;
        {
            std::lock_guard<std::mutex> guard(m_Mutex);
            // Popped under the lock but run outside it, so a command can perform further calls.
            if (m_Calls.empty() || m_Calls.front().sequence > last)
                break;
            command = m_Calls.front().command;
            m_Calls.pop_front();
        }
        ExecuteGuarded(command);
        // Deleted even when Execute threw, as ExecuteGuarded swallowed it.
        delete command;
        ++ran;
    }
    return ran;
}

int CRunLoop::FireDueTimers(ERunLoopMode mode)
{
    std::vector<std::pair<std::uint64_t, TimerId>> due;
    std::uint64_t now = 0;
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        // Now is read once: a timer that becomes due during the pass waits for the next one.
        now = m_Clock->NowNs();
        for (const auto& [id, timer] : m_Timers) {
            if (timer.fireTime <= now && InMode(timer.modes, mode))
                due.emplace_back(timer.fireTime, id);
        }
    }
    // Sorted by fire time, then by id, so equal fire times fire in the order the timers were
    // added.
    std::sort(due.begin(), due.end());
    int ran = 0;
    for (const auto& [fireTime, id] : due) {
        ICommand* command = nullptr;
        {
            std::lock_guard<std::mutex> guard(m_Mutex);
            auto found = m_Timers.find(id);
            // An earlier command of this pass may have removed or re-timed it.
            if (found == m_Timers.end() || found->second.fireTime > now)
                continue;
            CTimer& timer = found->second;
            // Not owned: a one-shot timer is erased before its command runs, and the command is
            // never deleted.
            command = timer.command;
            if (timer.interval == 0) {
                m_Timers.erase(found);
            } else {
                // With fireTime 100, interval 30 and now 175: missed is 2 and the next fire is
                // 190, so one fire stands for the three that were due.
                const std::uint64_t missed = (now - timer.fireTime) / timer.interval;
                timer.fireTime += (missed + 1) * timer.interval;
            }
        }
        ExecuteGuarded(command);
        ++ran;
    }
    return ran;
}

// The caller holds m_Mutex.
bool CRunLoop::NextFireTime(ERunLoopMode mode, std::uint64_t& fireTime) const
{
    bool found = false;
    for (const auto& [id, timer] : m_Timers) {
        if (InMode(timer.modes, mode) && (!found || timer.fireTime < fireTime)) {
            fireTime = timer.fireTime;
            found = true;
        }
    }
    return found;
}

void CRunLoop::WaitForWork(ERunLoopMode mode, int waitMs)
{
    using SteadyClock = std::chrono::steady_clock;
    std::unique_lock<std::mutex> lock(m_Mutex);
    SteadyClock::time_point limit = SteadyClock::time_point::max();
    if (waitMs >= 0)
        limit = SteadyClock::now() + std::chrono::milliseconds(waitMs);
    std::uint64_t fireTime = 0;
    // Only a real clock brings a timer closer by waiting.
    if (m_Clock == &m_MonotonicClock && NextFireTime(mode, fireTime)) {
        const std::uint64_t now = m_Clock->NowNs();
        if (fireTime <= now)
            return;
        // The wait ends at the earlier of waitMs and the next fire time.
        limit = std::min(limit, SteadyClock::now() + std::chrono::nanoseconds(fireTime - now));
    }
    // Only a call ends the wait early; a due timer ends it by the time limit.
    const auto hasCalls = [this] { return !m_Calls.empty(); };
    if (limit == SteadyClock::time_point::max())
        m_Wake.wait(lock, hasCalls);
    else
        m_Wake.wait_until(lock, limit, hasCalls);
}

int CRunLoop::RunOnce(ERunLoopMode mode, int waitMs)
{
    CModeScope scope(m_Modes, mode);
    int ran = RunCalls();
    ran += FireDueTimers(mode);
    // Waits only when the first round found nothing; EndPass runs either way.
    if (ran == 0 && waitMs != 0) {
        WaitForWork(mode, waitMs);
        ran += RunCalls();
        ran += FireDueTimers(mode);
    }
    EndPass();
    return ran;
}

CRunLoop::ObserverId CRunLoop::AddPassObserver(std::function<void()> observer)
{
    const ObserverId id = m_NextObserverId++;
    // Ids start at 1, so 0 in m_ChildObserver means none.
    m_PassObservers.emplace_back(id, std::move(observer));
    return id;
}

void CRunLoop::RemovePassObserver(ObserverId id)
{
    // Emptied, not erased: EndPass may be walking the list.
    for (auto& [observerId, observer] : m_PassObservers) {
        if (observerId == id)
            observer = nullptr;
    }
}

void CRunLoop::EndPass()
{
    // Observers added meanwhile wait for the next pass.
    const std::size_t count = m_PassObservers.size();
    // Copying the function also guards against AddPassObserver reallocating the vector during the
    // walk.
    for (std::size_t i = 0; i < count && i < m_PassObservers.size(); ++i) {
        // A copy: the observer may remove itself while it runs.
        const std::function<void()> observer = m_PassObservers[i].second;
        if (!observer)
            continue;
        try {
            observer();
        } catch (abi::__forced_unwind&) {
            throw;
        } catch (...) {
        }
    }
    // Removed observers are compacted only after the walk.
    std::erase_if(m_PassObservers, [](const auto& entry) { return !entry.second; });
}

bool CRunLoop::RunUntil(const std::function<bool()>& done, ERunLoopMode mode, int timeoutMs)
{
    // The deadline is in real time whatever clock the timers follow.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return done();
        // Each pass waits at most 10 ms so done() is checked often; with 3 ms left it waits 3.
        RunOnce(mode, static_cast<int>(std::min<long long>(left.count(), 10)));
    }
    return true;
}

int CRunLoop::RunUntilTime(std::uint64_t t, ERunLoopMode mode)
{
    CModeScope scope(m_Modes, mode);
    int ran = 0;
    for (;;) {
        ran += RunCalls();
        std::uint64_t fireTime = 0;
        bool hasTimer = false;
        System::IClock* clock = nullptr;
        {
            std::lock_guard<std::mutex> guard(m_Mutex);
            // Only timers due by t count; later ones wait for a later call.
            hasTimer = NextFireTime(mode, fireTime) && fireTime <= t;
            clock = m_Clock;
        }
        const std::uint64_t target = hasTimer ? fireTime : t;
        // When the clock cannot be moved to the target, waits 1 ms, running any calls that came,
        // and tries again.
        if (clock->NowNs() < target && !clock->AdvanceTo(target)) {
            WaitForWork(mode, 1);
            continue;
        }
        if (!hasTimer)
            break;
        // Each fire time gets its own pass with its own EndPass.
        ran += FireDueTimers(mode);
        EndPass();
    }
    ran += RunCalls();
    EndPass();
    return ran;
}

void CRunLoop::AdoptChild(pid_t child)
{
    if (!m_Children)
        m_Children = std::make_unique<CChildReaper>();
    m_Children->Adopt(child);
    // No observer is added when nothing is left to watch or the observer is in place already.
    if (m_Children->GetChildCount() == 0 || m_ChildObserver != 0)
        return;
    m_ChildObserver = AddPassObserver([this] { CollectChildren(); });
    // The wake timer fires every 100 ms in every mode with a loop-owned command, so even a loop
    // waiting without limit ends a pass soon after a child ends.
    m_ChildWakeTimer = AddTimer(Now() + kChildWakeIntervalNs, kChildWakeIntervalNs, &m_ChildWake, kAllModesMask);
}

void CRunLoop::CollectChildren()
{
    // Runs from inside EndPass, where RemovePassObserver only empties the entry.
    m_Children->Collect();
    if (m_Children->GetChildCount() > 0)
        return;
    RemovePassObserver(m_ChildObserver);
    RemoveTimer(m_ChildWakeTimer);
    // Zeroed ids let the next AdoptChild install the observer and timer again.
    m_ChildObserver = 0;
    m_ChildWakeTimer = 0;
}

std::size_t CRunLoop::GetChildCount() const
{
    return m_Children ? m_Children->GetChildCount() : 0;
}

ERunLoopMode CRunLoop::GetCurrentMode() const
{
    return m_Modes.empty() ? ERunLoopMode::Default : m_Modes.back();
}

}  // namespace Zephal::Desktop
