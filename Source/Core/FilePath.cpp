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

} // namespace

CFilePath::CFilePath(const char* path) : m_path(path ? path : "")
{
}

void CFilePath::Attach(char* buffer)
{
    m_path = buffer ? buffer : "";
    delete[] buffer;
}

char* CFilePath::Detach()
{
    if (m_path.empty())
        return nullptr;
    char* text = NewCopy(m_path);
    m_path.clear();
    return text;
}

void CFilePath::Append(const char* component)
{
    if (!m_path.empty() && m_path.back() != '/')
        m_path.push_back('/');
    if (component)
        m_path.append(component);
}

void CFilePath::Normalize()
{
    m_path = Normalized(m_path);
}

char* CFilePath::GetFileName() const
{
    return NewCopy(FileNameOf(m_path));
}

char* CFilePath::GetFolder() const
{
    const size_t slash = m_path.rfind('/');
    return NewCopy(slash == std::string::npos ? std::string_view()
                                              : std::string_view(m_path).substr(0, slash + 1));
}

char* CFilePath::GetExtension() const
{
    const size_t dot = m_path.rfind('.');
    return NewCopy(dot == std::string::npos ? std::string_view() : std::string_view(m_path).substr(dot));
}

char* CFilePath::GetExtension(const char* path)
{
    return CFilePath(path).GetExtension();
}

char* CFilePath::GetFileNameWithoutExtension() const
{
    const std::string_view name = FileNameOf(m_path);
    return NewCopy(name.substr(0, name.rfind('.')));
}

void CFilePath::InsertBeforeExtension(const char* suffix)
{
    const size_t dot = m_path.rfind('.');
    if (suffix && dot != std::string::npos)
        m_path.insert(dot, suffix);
}

// The original ran on a case-insensitive file system and compared without regard to case. Here
// names differing in case are different folders, and stripping such a prefix would make
// MakeAbsolute restore a path to another file, so the prefix must match exactly. An empty base
// names no folder: nothing is stripped.
bool CFilePath::MakeRelative(const char* baseFolder)
{
    Normalize();
    if (!baseFolder || !*baseFolder)
        return false;
    const std::string prefix = Normalized(std::string(baseFolder) + '/');
    if (m_path.compare(0, prefix.size(), prefix) != 0)
        return false;
    m_path.erase(0, prefix.size());
    return true;
}

// An empty base would leave the path relative while reporting it absolute: refused.
bool CFilePath::MakeAbsolute(const char* baseFolder)
{
    if (!m_path.empty() && m_path.front() == '/')
        return false;
    if (!baseFolder || !*baseFolder)
        return false;
    CFilePath absolute(baseFolder);
    absolute.Normalize();
    absolute.Append(m_path.c_str());
    m_path.swap(absolute.m_path);
    return true;
}

// mkdir reports EEXIST for any entry of that name; only an existing folder counts as success.
bool CFilePath::CreateFolder() const
{
    if (m_path.empty())
        return false;
    if (mkdir(m_path.c_str(), 0700) == 0)
        return true;
    struct stat status;
    return errno == EEXIST && stat(m_path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool CFilePath::Exists() const
{
    return Exists(m_path.c_str());
}

bool CFilePath::Exists(const char* path)
{
    return path && *path && access(path, F_OK) == 0;
}

} // namespace Zephal::Core
