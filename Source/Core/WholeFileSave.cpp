#include "Core/WholeFileSave.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zephal::CoreUtilities {

namespace {

constexpr int kMaxLinkHops = 40;
constexpr int kMaxNameAttempts = 100;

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

// A name for the new file in the target's folder that no other saver (thread or process) uses:
// hidden, the target's name, the process, a clock reading and the attempt.
std::string TemporaryName(const std::string& target, int attempt)
{
    timespec now = {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const size_t slash = target.rfind('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    char suffix[80];
    std::snprintf(suffix, sizeof suffix, ".%ld.%lld%09ld.%d.tmp", static_cast<long>(::getpid()),
                  static_cast<long long>(now.tv_sec), now.tv_nsec, attempt);
    return FolderOf(target) + "/." + name + suffix;
}

// Makes the new file, never over anything that exists and never through a link.
int CreateTemporary(const std::string& target, std::string& temporary)
{
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        temporary = TemporaryName(target, attempt);
        const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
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
    std::string temporary;
    const int file = CreateTemporary(target, temporary);
    if (file < 0)
        return FailWithErrno(reason, errno);
    int error = FillTemporary(file, bytes, size, exists ? &old : nullptr);
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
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
