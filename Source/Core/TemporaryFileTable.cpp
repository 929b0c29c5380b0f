#include "Core/TemporaryFileTable.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

namespace Zephal::CoreUtilities {

namespace {

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs lock-free slots");
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

// A slot is free, being filled (its file is being made), in use, or being removed by the handler.
constexpr int kFree = 0;
constexpr int kFilling = 1;
constexpr int kInUse = 2;
constexpr int kRemoving = 3;

// Holds the ending signals back from the calling thread while it lives; one that arrives meanwhile
// is handled when it ends. A step done under it is one that a handler on this thread cannot split.
class CEndingSignalsHeld
{
public:
    CEndingSignalsHeld()
    {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : kEndingSignals)
            sigaddset(&held, signal);
        ::pthread_sigmask(SIG_BLOCK, &held, &m_Previous);
    }
    ~CEndingSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &m_Previous, nullptr); }
    CEndingSignalsHeld(const CEndingSignalsHeld&) = delete;
    CEndingSignalsHeld& operator=(const CEndingSignalsHeld&) = delete;

private:
    sigset_t m_Previous;
};

// The process is ending by a signal whose handler runs on another thread: this thread makes
// nothing more and waits for the end.
[[noreturn]] void WaitForTheEnd()
{
    const timespec pause{1, 0};
    for (;;)
        ::nanosleep(&pause, nullptr);
}

// Waits, without a lock, while another thread fills the slot's state.
void WaitWhileFilling(const std::atomic<int>& state)
{
    const timespec pause{0, 100000};
    while (state.load() == kFilling)
        ::nanosleep(&pause, nullptr);
}

CTemporaryFileTable& FindProcessTable()
{
    // Process-wide on purpose: the handler of ending signals is one per process. Constant-initialised.
    static constinit CTemporaryFileTable own;
    auto* offered = static_cast<CTemporaryFileTable*>(::dlsym(RTLD_DEFAULT, kProcessTemporaryFilesName));
    return offered != nullptr && offered->HasThisLayout() ? *offered : own;
}

}  // namespace

int CTemporaryFileTable::Make(std::string& path, int& slot, int (*make)(char* path))
{
    const CEndingSignalsHeld held;
    slot = -1;
    if (path.size() < PATH_MAX) {
        for (int i = 0; i < kSlots && slot < 0; ++i) {
            int expected = kFree;
            if (m_Slots[i].m_State.compare_exchange_strong(expected, kFilling))
                slot = i;
        }
    }
    if (slot < 0 && m_Ending.load())
        WaitForTheEnd();
    if (slot < 0)
        return make(path.data());
    CSlot& filled = m_Slots[slot];
    // A handler that began on another thread before the slot was claimed may have passed it.
    if (m_Ending.load()) {
        filled.m_State.store(kFree);
        WaitForTheEnd();
    }
    std::memcpy(filled.m_Path, path.c_str(), path.size() + 1);
    const int descriptor = make(filled.m_Path);
    const int error = errno;
    if (descriptor < 0) {
        filled.m_State.store(kFree);
        slot = -1;
    } else {
        path = filled.m_Path;
        filled.m_State.store(kInUse);
    }
    errno = error;
    return descriptor;
}

bool CTemporaryFileTable::Rename(int slot, const char* path, const char* target)
{
    // Renamed, the temporary name is gone: its slot goes in the same step, so that a signal never
    // removes a name another saver may have taken since.
    const CEndingSignalsHeld held;
    const bool renamed = ::rename(path, target) == 0;
    const int error = errno;
    if (renamed)
        Release(slot);
    errno = error;
    return renamed;
}

bool CTemporaryFileTable::Remove(int slot, const char* path)
{
    const CEndingSignalsHeld held;
    const bool removed = ::unlink(path) == 0;
    const int error = errno;
    Release(slot);
    errno = error;
    return removed;
}

void CTemporaryFileTable::Release(int slot)
{
    if (slot < 0 || slot >= kSlots)
        return;
    // A handler already removing the file keeps the slot: the process ends with that signal.
    int expected = kInUse;
    m_Slots[slot].m_State.compare_exchange_strong(expected, kFree);
}

void CTemporaryFileTable::RemoveAllForTheEnd()
{
    const int savedErrno = errno;
    m_Ending.store(true);
    for (CSlot& slot : m_Slots) {
        WaitWhileFilling(slot.m_State);
        int expected = kInUse;
        if (slot.m_State.compare_exchange_strong(expected, kRemoving))
            ::unlink(slot.m_Path);
    }
    errno = savedErrno;
}

CTemporaryFileTable& ProcessTemporaryFiles()
{
    static CTemporaryFileTable& table = FindProcessTable();
    return table;
}

}  // namespace Zephal::CoreUtilities
