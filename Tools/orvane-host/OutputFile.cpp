#include "orvane-host/OutputFile.h"

#include "orvane-host/Session.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OrvaneHost {

namespace {

constexpr size_t kBufferBytes = 1 << 16;

mode_t CurrentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path names once its symbolic links are followed; a missing file keeps its last name
// under its folder's real path.
std::string ResolveTarget(std::string path)
{
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        std::string resolved = real;
        std::free(real);
        return resolved;
    }
    // A link to a file not made yet: the file is made where the link points, the link stays.
    for (int hops = 0; hops < 40; ++hops) {
        char link[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), link, sizeof link - 1);
        if (length <= 0)
            break;
        const std::string target(link, size_t(length));
        path = target.front() == '/' ? target : FolderOf(path) + "/" + target;
    }
    return path;
}

}  // namespace

bool IdentifyFile(const std::string& path, CFileIdentity& identity)
{
    struct stat status
    {
    };
    if (::stat(path.c_str(), &status) != 0)
        return false;
    identity = {status.st_dev, status.st_ino};
    return true;
}

COutputFile::COutputFile(const std::string& path, const std::vector<CFileIdentity>& inputs) : m_Path(path)
{
    m_Buffer.reserve(kBufferBytes);
    if (path == "-") {
        m_Descriptor = STDOUT_FILENO;
        return;
    }
    if (path.empty())
        throw UsageError("an empty output file name");
    struct stat status
    {
    };
    const bool exists = ::stat(path.c_str(), &status) == 0;
    if (exists) {
        if (S_ISDIR(status.st_mode))
            throw CToolError{"cannot write " + path + ": it is a directory"};
        for (const CFileIdentity& input : inputs) {
            if (input.m_Device == status.st_dev && input.m_Inode == status.st_ino)
                throw CToolError{"cannot write " + path + ": it is an input of this run"};
        }
    }
    if (exists && !S_ISREG(status.st_mode)) {
        m_Descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (m_Descriptor < 0)
            Fail(errno);
        m_OwnsDescriptor = true;
        return;
    }
    m_Target = ResolveTarget(path);
    m_Mode = exists ? (status.st_mode & 07777) : (0666 & ~CurrentUmask());
    m_Temporary = FolderOf(m_Target) + "/.orvane-host-XXXXXX";
    m_Descriptor = ::mkstemp(m_Temporary.data());
    if (m_Descriptor < 0) {
        const int error = errno;
        m_Temporary.clear();
        Fail(error);
    }
    m_OwnsDescriptor = true;
}

COutputFile::~COutputFile()
{
    if (m_OwnsDescriptor && m_Descriptor >= 0)
        ::close(m_Descriptor);
    if (!m_Temporary.empty())
        ::unlink(m_Temporary.c_str());
}

void COutputFile::Fail(int error)
{
    throw CToolError{"cannot write " + m_Path + ": " + std::strerror(error)};
}

void COutputFile::Write(std::string_view bytes)
{
    if (m_Buffer.size() + bytes.size() > kBufferBytes)
        Flush();
    if (bytes.size() >= kBufferBytes) {
        m_Buffer.assign(bytes);
        Flush();
        return;
    }
    m_Buffer.append(bytes);
}

void COutputFile::Flush()
{
    size_t done = 0;
    while (done < m_Buffer.size()) {
        const ssize_t written = ::write(m_Descriptor, m_Buffer.data() + done, m_Buffer.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            Fail(written < 0 ? errno : ENOSPC);
        done += size_t(written);
    }
    m_Buffer.clear();
}

void COutputFile::Commit()
{
    Flush();
    if (!m_OwnsDescriptor)
        return;
    const int descriptor = m_Descriptor;
    m_Descriptor = -1;
    if (!m_Temporary.empty() && ::fchmod(descriptor, m_Mode) != 0) {
        const int error = errno;
        ::close(descriptor);
        Fail(error);
    }
    if (::close(descriptor) != 0)
        Fail(errno);
    if (m_Temporary.empty())
        return;
    if (std::rename(m_Temporary.c_str(), m_Target.c_str()) != 0)
        Fail(errno);
    m_Temporary.clear();
}

}  // namespace OrvaneHost
