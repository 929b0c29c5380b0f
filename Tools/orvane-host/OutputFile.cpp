#include "orvane-host/OutputFile.h"

#include "orvane-host/Session.h"

#include "Desktop/Services/ProcessTemporaryFiles.h"

#include <cerrno>
#include <climits>
#include <csignal>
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

// What names an output: the file's identity, or for a file not made yet its folder's and its name.
struct COutputKey
{
    CFileIdentity m_Identity;
    std::string m_Name;  // empty for an existing file
    bool m_Known = false;

    bool operator==(const COutputKey& other) const
    {
        return m_Known && other.m_Known && m_Identity.m_Device == other.m_Identity.m_Device &&
               m_Identity.m_Inode == other.m_Identity.m_Inode && m_Name == other.m_Name;
    }
};

COutputKey KeyOf(const std::string& path)
{
    COutputKey key;
    if (IdentifyFile(path, key.m_Identity)) {
        key.m_Known = true;
        return key;
    }
    const std::string target = ResolveTarget(path);
    key.m_Name = target.substr(target.rfind('/') + 1);
    key.m_Known = IdentifyFile(FolderOf(target), key.m_Identity);
    return key;
}

int MakeUniqueFile(char* pathTemplate)
{
    return ::mkstemp(pathTemplate);
}

extern "C" void RemoveTemporariesAndEnd(int signal)
{
    // Every temporary file of the process: the tool's outputs and the files its module is saving.
    Zephal::Desktop::RemoveRegisteredTemporariesForTheEnd();
    // The handler was reset to the default on entry: the signal, pending until the handler returns,
    // then ends the process as it would have without the handler.
    ::raise(signal);
}

}  // namespace

void RemoveTemporaryOutputsOnSignals()
{
    struct sigaction action
    {
    };
    action.sa_handler = RemoveTemporariesAndEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (const int signal : Zephal::Desktop::kEndingSignals) {
        struct sigaction previous
        {
        };
        // A signal ignored by whoever started the tool (nohup, a background job) stays ignored.
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
}

bool SameOutput(const std::string& a, const std::string& b)
{
    if (a == "-" || b == "-")
        return a == b;
    return KeyOf(a) == KeyOf(b);
}

bool LiesInFolder(const std::string& path, const std::string& folder)
{
    CFileIdentity folderIdentity;
    if (path == "-" || !IdentifyFile(folder, folderIdentity))
        return false;
    char* real = ::realpath(FolderOf(ResolveTarget(path)).c_str(), nullptr);
    if (!real)
        return false;
    std::string ancestor = real;
    std::free(real);
    for (;;) {
        CFileIdentity identity;
        if (IdentifyFile(ancestor, identity) && identity.m_Device == folderIdentity.m_Device &&
            identity.m_Inode == folderIdentity.m_Inode)
            return true;
        if (ancestor == "/")
            return false;
        ancestor = FolderOf(ancestor);
    }
}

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
    m_Descriptor = Zephal::Desktop::MakeRegisteredTemporary(m_Temporary, m_SignalSlot, MakeUniqueFile);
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
        Zephal::Desktop::RemoveRegisteredTemporary(m_SignalSlot, m_Temporary.c_str());
}

void COutputFile::Fail(int error)
{
    throw CToolError{"cannot write " + m_Path + ": " + std::strerror(error)};
}

void COutputFile::Write(std::string_view bytes)
{
    if (m_Buffer.size() + bytes.size() > kBufferBytes)
        Flush();
    // A large piece goes to the file as it is, without a copy through the buffer.
    if (bytes.size() >= kBufferBytes) {
        WriteAll(bytes);
        return;
    }
    m_Buffer.append(bytes);
}

void COutputFile::Flush()
{
    WriteAll(m_Buffer);
    m_Buffer.clear();
}

void COutputFile::WriteAll(std::string_view bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(m_Descriptor, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            Fail(written < 0 ? errno : ENOSPC);
        done += size_t(written);
    }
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
    if (!Zephal::Desktop::RenameRegisteredTemporary(m_SignalSlot, m_Temporary.c_str(), m_Target.c_str()))
        Fail(errno);
    m_Temporary.clear();
    m_SignalSlot = -1;
}

// The data folder the module reads beside itself: its file name without extension, then " data".
std::string DataFolderOf(const std::string& module)
{
    const size_t slash = module.rfind('/');
    const size_t dot = module.rfind('.');
    const size_t nameEnd =
        dot != std::string::npos && (slash == std::string::npos || dot > slash + 1) ? dot : module.size();
    return module.substr(0, nameEnd) + " data";
}

// Outputs never replace the module or a file of its data folder (named as given, or through links).
void CheckNotTheModule(const std::string& output, const std::string& module)
{
    if (SameOutput(output, module))
        throw CToolError{"cannot write " + output + ": it is the plug-in module"};
    std::vector<std::string> modules = {module};
    if (char* real = ::realpath(module.c_str(), nullptr)) {
        modules.emplace_back(real);
        std::free(real);
    }
    for (const std::string& path : modules) {
        if (LiesInFolder(output, DataFolderOf(path)))
            throw CToolError{"cannot write " + output + ": it lies in the plug-in's data folder " + DataFolderOf(path)};
    }
}

}  // namespace OrvaneHost
