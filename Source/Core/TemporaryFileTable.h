#pragma once

#include <atomic>
#include <climits>
#include <csignal>
#include <cstdint>
#include <string>

namespace Zephal::CoreUtilities {

// The signals after which a program removes the temporary files of its table and then ends as the
// signal does. A program installs that handler; a library never does.
inline constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// The temporary files a process is writing (a file saved whole, an output not yet in place), so that
// a handler of the ending signals can remove them before the process ends. A file is entered in the
// step that makes it and leaves in the step that renames or removes it: each step holds the ending
// signals back from the calling thread, so a handler on that thread never sees a file half entered,
// and a handler on another thread waits for the step's end. Plain data without a lock, which a
// handler may walk; one table serves the whole process (see ProcessTemporaryFiles). Any thread.
class CTemporaryFileTable
{
public:
    static constexpr int kSlots = 16;

    constexpr CTemporaryFileTable() : m_Size(sizeof(CTemporaryFileTable)) {}
    CTemporaryFileTable(const CTemporaryFileTable&) = delete;
    CTemporaryFileTable& operator=(const CTemporaryFileTable&) = delete;

    // Makes a new file and enters it in one step. make opens a new file under the NUL-terminated path
    // (it may rewrite the path, as mkstemp does) and answers its descriptor, or -1 with errno set.
    // Answers the descriptor, or -1 with errno; path becomes the name made. slot is where the file is
    // entered: -1 when every slot is taken (the file is then made all the same, not entered).
    int Make(std::string& path, int& slot, int (*make)(char* path));
    // Renames the file over target and lets its slot go, in one step; false with errno (the file
    // keeps its slot then, for Remove).
    bool Rename(int slot, const char* path, const char* target);
    // Removes the file and lets its slot go, in one step; false with errno when the file could not
    // be removed (its slot goes all the same).
    bool Remove(int slot, const char* path);

    // For the handler of an ending signal: removes every file entered; from then on a thread that
    // would make a new temporary file waits for the end instead. Async-signal-safe.
    void RemoveAllForTheEnd();

    // Whether this table was built from the same layout as the caller's code.
    bool HasThisLayout() const { return m_Layout == kLayout && m_Size == sizeof(CTemporaryFileTable); }

private:
    static constexpr std::uint32_t kLayout = 0x7E3F0001;

    struct CSlot
    {
        std::atomic<int> m_State{0};
        char m_Path[PATH_MAX] = {};
    };

    void Release(int slot);

    std::uint32_t m_Layout = kLayout;
    std::uint32_t m_Size;
    std::atomic<bool> m_Ending{false};
    CSlot m_Slots[kSlots];
};

// The name under which a shared library that every module of a process shares (the host's desktop)
// offers the process's one table.
inline constexpr const char* kProcessTemporaryFilesName = "zephal_process_temporary_files";

// The table of this process: the one offered under kProcessTemporaryFilesName when a library of
// the process offers it, else this copy's own, so that a module with its own copy of this code
// enters its files where its host's handler looks. Not for a signal handler: the first call looks
// the table up.
CTemporaryFileTable& ProcessTemporaryFiles();

}  // namespace Zephal::CoreUtilities
