#include "Core/FilePath.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

namespace Zephal::Core {

namespace {

char* NewCopy(std::string_view text)
{
    char* copy = new char[text.size() + 1];
    if (!text.empty())
        std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

std::string Normalized(std::string path)
{
    std::string result;
    result.reserve(path.size());
    for (char c : path) {
        if (c == '\\')
            c = '/';
        if (c == '/' && !result.empty() && result.back() == '/')
            continue;
        result.push_back(c);
    }
    return result;
}

std::string_view FileNameOf(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

CFilePath::CFilePath(const char* path) : m_Path(path ? path : "")
{
}

void CFilePath::Attach(char* buffer)
{
    m_Path = buffer ? buffer : "";
    delete[] buffer;
}

char* CFilePath::Detach()
{
    if (m_Path.empty())
        return nullptr;
    char* text = NewCopy(m_Path);
    m_Path.clear();
    return text;
}

void CFilePath::Append(const char* component)
{
    if (!m_Path.empty() && m_Path.back() != '/')
        m_Path.push_back('/');
    if (component)
        m_Path.append(component);
}

void CFilePath::Normalize()
{
    m_Path = Normalized(m_Path);
}

char* CFilePath::GetFileName() const
{
    return NewCopy(FileNameOf(m_Path));
}

char* CFilePath::GetFolder() const
{
    const size_t slash = m_Path.rfind('/');
    return NewCopy(slash == std::string::npos ? std::string_view() : std::string_view(m_Path).substr(0, slash + 1));
}

char* CFilePath::GetExtension() const
{
    const size_t dot = m_Path.rfind('.');
    return NewCopy(dot == std::string::npos ? std::string_view() : std::string_view(m_Path).substr(dot));
}

char* CFilePath::GetExtension(const char* path)
{
    return CFilePath(path).GetExtension();
}

char* CFilePath::GetFileNameWithoutExtension() const
{
    const std::string_view name = FileNameOf(m_Path);
    return NewCopy(name.substr(0, name.rfind('.')));
}

void CFilePath::InsertBeforeExtension(const char* suffix)
{
    const size_t dot = m_Path.rfind('.');
    if (suffix && dot != std::string::npos)
        m_Path.insert(dot, suffix);
}

// Names differing in case are different folders on this file system, and stripping such a prefix
// would make MakeAbsolute restore a path to another file, so the prefix must match exactly. An empty base
// names no folder: nothing is stripped.
bool CFilePath::MakeRelative(const char* baseFolder)
{
    Normalize();
    if (!baseFolder || !*baseFolder)
        return false;
    const std::string prefix = Normalized(std::string(baseFolder) + '/');
    if (m_Path.compare(0, prefix.size(), prefix) != 0)
        return false;
    m_Path.erase(0, prefix.size());
    return true;
}

// An empty base would leave the path relative while reporting it absolute: refused.
bool CFilePath::MakeAbsolute(const char* baseFolder)
{
    if (!m_Path.empty() && m_Path.front() == '/')
        return false;
    if (!baseFolder || !*baseFolder)
        return false;
    CFilePath absolute(baseFolder);
    absolute.Normalize();
    absolute.Append(m_Path.c_str());
    m_Path.swap(absolute.m_Path);
    return true;
}

// mkdir reports EEXIST for any entry of that name; only an existing folder counts as success.
bool CFilePath::CreateFolder() const
{
    if (m_Path.empty())
        return false;
    if (mkdir(m_Path.c_str(), 0700) == 0)
        return true;
    struct stat status;
    return errno == EEXIST && stat(m_Path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool CFilePath::CreateFolderAndParents() const
{
    if (m_Path.empty())
        return false;
    // Each folder from the top down; a relative path's first component lies in the working folder.
    for (std::size_t end = m_Path.find('/', 1); end != std::string::npos; end = m_Path.find('/', end + 1)) {
        if (m_Path[end - 1] != '/')
            CFilePath(m_Path.substr(0, end).c_str()).CreateFolder();
    }
    return CreateFolder();
}

bool CFilePath::Exists() const
{
    return Exists(m_Path.c_str());
}

bool CFilePath::Exists(const char* path)
{
    return path && *path && access(path, F_OK) == 0;
}

}  // namespace Zephal::Core
