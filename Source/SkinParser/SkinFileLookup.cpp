// How the parser finds the files that skin elements name.
#include "SkinParser/SkinParser.h"

#include "Core/AttributeReaders.h"
#include "Core/FilePath.h"

#include <string>
#include <vector>

#include <unistd.h>

namespace Zephal::SkinEngine {

using Containers::IConstNamedAttributes;

namespace {

// Joins parts[from] up to but not including parts[to] into one name, with a null part counted as
// empty; from >= to gives an empty string. Example: parts {"image", "_down"} joined from 0 to 2
// give "image_down".
std::string Concatenate(const char* const* parts, int from, int to)
{
    std::string name;
    for (int i = from; i < to; ++i)
        name += parts[i] != nullptr ? parts[i] : "";
    return name;
}

}  // namespace

// A null or empty path is false without a lookup. Every answer, a miss included, is cached by
// path, so a file made after its first check stays missing until ClearFileCache.
bool CSkinParser::FileExists(const char* path)
{
    if (path == nullptr || path[0] == '\0')
        return false;
    const auto cached = m_FileCache.find(std::string_view(path));
    if (cached != m_FileCache.end())
        return cached->second;
    const bool exists = access(path, F_OK) == 0;
    m_FileCache.emplace(path, exists);
    return exists;
}

void CSkinParser::ClearFileCache()
{
    m_FileCache.clear();
    m_RealPaths.clear();
}

// Only paths that resolve are cached; a miss answers a shared empty string.
const std::string& CSkinParser::CachedRealPath(const char* path)
{
    static const std::string kMissing;
    const auto cached = m_RealPaths.find(std::string_view(path));
    if (cached != m_RealPaths.end())
        return cached->second;
    // A path that does not resolve is asked again: it may be made while the skin loads.
    std::string real = RealPath(path);
    if (real.empty())
        return kMissing;
    return m_RealPaths.emplace(path, std::move(real)).first->second;
}

// A path that does not resolve counts as confined here: its existence is checked elsewhere. A path
// that resolves outside the skin folders is refused, and the message is logged once per path until
// m_RefusedFiles is cleared.
bool CSkinParser::IsConfined(const char* path)
{
    const std::string& real = CachedRealPath(path);
    if (real.empty() || IsInsideSkinFolders(real))
        return true;
    if (m_RefusedFiles.insert(path).second)
        LogMessage(Core::IMessageLog::kError, GetReportedFile() + ":" + std::to_string(GetCurrentLine()) + ": " +
                                                  *m_CurrentElementName + ": " + path +
                                                  ": file lies outside the skin's folder, refused");
    return false;
}

// Answers a new[] string that the caller deletes, or null when the attribute is missing or its
// file lies outside the skin's folders.
char* CSkinParser::GetFilePathAttribute(const IConstNamedAttributes& attributes, const char* name)
{
    char* path = Containers::GetPathAttribute(attributes, name, m_RootFolder.GetString());
    if (path == nullptr || IsConfined(path))
        return path;
    delete[] path;
    return nullptr;
}

// Tries the longest prefix of parts as the attribute name first, then shorter ones, inserting the
// remaining parts before the file's extension. Example: parts {"image", "_hover"}: n = 1 looks up
// attribute "image_hover" and adds nothing; n = 0 takes attribute "image" = "bg.png" and tries
// "bg_hover.png". A candidate is returned only if it exists and is confined.
char* CSkinParser::SearchFile(const IConstNamedAttributes& attributes, const char* const* parts, int count)
{
    for (int n = count - 1; n >= 0; --n) {
        const std::string name = Concatenate(parts, 0, n + 1);
        Core::CFilePath path;
        path.Attach(GetFilePathAttribute(attributes, name.c_str()));
        if (path.GetString()[0] == '\0')
            continue;
        path.InsertBeforeExtension(Concatenate(parts, n + 1, count).c_str());
        if (FileExists(path.GetString()) && IsConfined(path.GetString()))
            return path.Detach();
    }
    return nullptr;
}

char* CSkinParser::ResolveFileAttribute(const IConstNamedAttributes& attributes, const CNameParts& parts)
{
    return SearchFile(attributes, parts.GetData(), parts.GetSize());
}

// A value under the whole joined name wins, without an existence check. Otherwise trailing parts
// are dropped one at a time and each shorter list is searched.
char* CSkinParser::ResolveFirstFileAttribute(const IConstNamedAttributes& attributes, const CNameParts& parts)
{
    const std::string whole = Concatenate(parts.GetData(), 0, parts.GetSize());
    if (attributes.GetValue(whole.c_str()) != nullptr)
        return GetFilePathAttribute(attributes, whole.c_str());
    for (int k = parts.GetSize(); k >= 1; --k) {
        if (char* found = SearchFile(attributes, parts.GetData(), k))
            return found;
    }
    return nullptr;
}

// The whole name with all suffixes, when present as an attribute, is taken as it stands. Otherwise
// each prefix depth d, from all parts down to one, is tried with each tail of the suffixes.
// Example: parts {"btn"}, suffixes {"_hover", "_on"} try btn+_hover+_on, then btn+_on.
char* CSkinParser::ResolveStateImageAttribute(const IConstNamedAttributes& attributes, const CNameParts& parts,
                                              const CNameParts& suffixes)
{
    const std::string whole =
        Concatenate(parts.GetData(), 0, parts.GetSize()) + Concatenate(suffixes.GetData(), 0, suffixes.GetSize());
    if (attributes.GetValue(whole.c_str()) != nullptr)
        return GetFilePathAttribute(attributes, whole.c_str());
    for (int d = parts.GetSize(); d >= 1; --d) {
        for (int i = 0; i < suffixes.GetSize(); ++i) {
            std::vector<const char*> list(parts.GetData(), parts.GetData() + d);
            list.insert(list.end(), suffixes.GetData() + i, suffixes.GetData() + suffixes.GetSize());
            if (char* found = SearchFile(attributes, list.data(), static_cast<int>(list.size())))
                return found;
        }
    }
    return nullptr;
}

}  // namespace Zephal::SkinEngine
