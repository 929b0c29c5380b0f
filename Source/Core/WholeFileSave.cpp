#include "Core/WholeFileSave.h"

#include "Core/TemporaryFileTable.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zephal::CoreUtilities {

namespace {

constexpr int kMaxLinkHops = 40;
constexpr int kMaxNameAttempts = 100;
// The highest process number Linux hands out: a temporary's name with a higher one is none of ours.
constexpr long long kMaxProcessId = 4194304;

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool Fail(std::string* reason, const std::string& cause)
{
    if (reason != nullptr)
        *reason = cause;
    return false;
}

bool FailWithErrno(std::string* reason, int error)
{
    return Fail(reason, std::strerror(error));
}

// The file the path names once its symbolic links are followed (the path itself when it is no
// link); a link to nothing names the file it would point to. False when the links loop.
bool FollowLinks(std::string path, std::string& target)
{
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat status = {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            target = path;
            return true;
        }
        char link[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), link, sizeof link - 1);
        if (length <= 0) {
            target = path;
            return true;
        }
        const std::string to(link, static_cast<size_t>(length));
        path = to.front() == '/' ? to : FolderOf(path) + "/" + to;
    }
    errno = ELOOP;
    return false;
}

const char* KindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

std::string NameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name for the new file in the target's folder that no other saver (thread or process) uses:
// hidden, the target's name, the process, a clock reading and the attempt.
std::string TemporaryName(const std::string& target, int attempt)
{
    timespec now = {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    char suffix[80];
    std::snprintf(suffix, sizeof suffix, ".%ld.%lld%09ld.%d.tmp", static_cast<long>(::getpid()),
                  static_cast<long long>(now.tv_sec), now.tv_nsec, attempt);
    return FolderOf(target) + "/." + NameOf(target) + suffix;
}

// Whether the field is minDigits to maxDigits decimal digits, without a leading zero unless
// leadingZero.
bool IsNumberField(std::string_view field, size_t minDigits, size_t maxDigits, bool leadingZero)
{
    if (field.size() < minDigits || field.size() > maxDigits || (!leadingZero && field.size() > 1 && field[0] == '0'))
        return false;
    return std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process that made entry as a temporary file of the file named name (".<name>.<process>.<clock>
// .<attempt>.tmp", as TemporaryName writes it); 0 when entry is any other name.
pid_t MakerOfTemporary(std::string_view entry, std::string_view name)
{
    constexpr std::string_view kEnd = ".tmp";
    if (entry.size() < name.size() + 2 + kEnd.size() || entry[0] != '.' || entry.substr(1, name.size()) != name ||
        entry[name.size() + 1] != '.' || entry.substr(entry.size() - kEnd.size()) != kEnd)
        return 0;
    const std::string_view fields = entry.substr(name.size() + 2, entry.size() - name.size() - 2 - kEnd.size());
    const size_t first = fields.find('.');
    const size_t second = first == std::string_view::npos ? first : fields.find('.', first + 1);
    if (second == std::string_view::npos)
        return 0;
    const std::string_view process = fields.substr(0, first);
    const std::string_view clock = fields.substr(first + 1, second - first - 1);
    const std::string_view attempt = fields.substr(second + 1);
    if (!IsNumberField(process, 1, 7, false) || !IsNumberField(clock, 10, 28, true) ||
        !IsNumberField(attempt, 1, 2, false))
        return 0;
    long long number = 0;
    for (const char digit : process)
        number = number * 10 + (digit - '0');
    return number >= 1 && number <= kMaxProcessId ? static_cast<pid_t>(number) : 0;
}

// Removes the temporary files of target that savers since gone left beside it (killed while they
// saved): regular files of this user, named as TemporaryName names them, whose process no longer
// exists. A live process's file stays, as does one of another process that now has its number;
// links, folders and other names are left alone.
void SweepStaleTemporaries(const std::string& target)
{
    DIR* folder = ::opendir(FolderOf(target).c_str());
    if (folder == nullptr)
        return;
    const std::string name = NameOf(target);
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(folder)) {
        const pid_t maker = MakerOfTemporary(entry->d_name, name);
        if (maker <= 0 || maker == self || ::kill(maker, 0) == 0 || errno != ESRCH)
            continue;
        struct stat status = {};
        if (::fstatat(::dirfd(folder), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode) &&
            status.st_uid == ::geteuid())
            ::unlinkat(::dirfd(folder), entry->d_name, 0);
    }
    ::closedir(folder);
}

int OpenNewFile(char* path)
{
    return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

// Makes the new file, never over anything that exists and never through a link, and enters it in the
// process's table of temporary files (slot), so that a program ending by a signal removes it.
int CreateTemporary(const std::string& target, std::string& temporary, int& slot)
{
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        temporary = TemporaryName(target, attempt);
        const int file = ProcessTemporaryFiles().Make(temporary, slot, OpenNewFile);
        if (file >= 0 || errno != EEXIST)
            return file;
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int file, const char* bytes, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(file, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Fills, flushes and closes the new file, with the old file's permission bits when there was one;
// 0, or the error of the first step that failed.
int FillTemporary(int file, const char* bytes, size_t size, const struct stat* old)
{
    int error = 0;
    if (!WriteAll(file, bytes, size))
        error = errno;
    else if (old != nullptr && ::fchmod(file, old->st_mode & 07777) != 0)
        error = errno;
    else if (::fsync(file) != 0)
        error = errno;
    if (::close(file) != 0 && error == 0)
        error = errno;
    return error;
}

}  // namespace

bool SaveFileWhole(const char* path, const char* bytes, std::size_t size, std::string* reason)
{
    if (path == nullptr || *path == '\0')
        return Fail(reason, "no file name");
    std::string target;
    if (!FollowLinks(path, target))
        return FailWithErrno(reason, errno);
    struct stat old = {};
    const bool exists = ::lstat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return FailWithErrno(reason, errno);
    if (exists && !S_ISREG(old.st_mode))
        return Fail(reason, std::string(KindOf(old.st_mode)) + " stands there, not a regular file: it is left alone");
    SweepStaleTemporaries(target);
    std::string temporary;
    int slot = -1;
    const int file = CreateTemporary(target, temporary, slot);
    if (file < 0)
        return FailWithErrno(reason, errno);
    CTemporaryFileTable& table = ProcessTemporaryFiles();
    int error = FillTemporary(file, bytes, size, exists ? &old : nullptr);
    if (error == 0 && !table.Rename(slot, temporary.c_str(), target.c_str()))
        error = errno;
    if (error != 0) {
        table.Remove(slot, temporary.c_str());
        return FailWithErrno(reason, error);
    }
    return true;
}

void ReportProblem(const std::string& line)
{
    const std::string text = line + "\n";
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        done += static_cast<size_t>(written);
    }
}

}  // namespace Zephal::CoreUtilities
