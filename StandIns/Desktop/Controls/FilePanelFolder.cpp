/*
 * Turns a folder and a panel's type list into what the panel lists and answers. ListPanelFolder
 * reads a folder into parent, sub-folder and allowed-file entries. IsAllowedFileName and
 * WithAllowedExtension match or add an extension through ExtensionOf and a case-blind ending test.
 * Nothing is kept between calls.
 */
#include "Desktop/Controls/FilePanelFolder.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

namespace Zephal::Desktop {

namespace {

char LowerASCII(char c)
{
    // Only A to Z are folded; every other byte, including those above 127, stays as it is.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A type as an extension with its dot: "wav" and ".wav" both give ".wav"; "" and "." none.
std::string ExtensionOf(const std::string& type)
{
    const std::string bare = type.rfind('.', 0) == 0 ? type.substr(1) : type;
    return bare.empty() ? std::string() : "." + bare;
}

bool EndsWithIgnoringCase(const std::string& name, const std::string& ending)
{
    // The ending must be strictly shorter than the name: ".wav" itself does not match ".wav",
    // while "a.wav" does.
    if (ending.size() >= name.size())
        return false;
    const std::size_t offset = name.size() - ending.size();
    for (std::size_t i = 0; i < ending.size(); ++i) {
        if (LowerASCII(name[offset + i]) != LowerASCII(ending[i]))
            return false;
    }
    return true;
}

bool ByName(const CPanelEntry& a, const CPanelEntry& b)
{
    return a.name < b.name;
}

}  // namespace

bool IsAllowedFileName(const std::string& name, const CShownFilePanel& shown)
{
    // A restricted panel whose types are all empty or "." allows no name at all, and neither does
    // an empty type list.
    if (!shown.m_TypesRestricted)
        return true;
    return std::any_of(shown.m_Types.begin(), shown.m_Types.end(), [&](const std::string& type) {
        const std::string extension = ExtensionOf(type);
        return !extension.empty() && EndsWithIgnoringCase(name, extension);
    });
}

std::string WithAllowedExtension(const std::string& path, const CShownFilePanel& shown)
{
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || IsAllowedFileName(name, shown))
        return path;
    const auto first = std::find_if(shown.m_Types.begin(), shown.m_Types.end(),
                                    [](const std::string& type) { return !ExtensionOf(type).empty(); });
    // No type yields an extension, so there is nothing to add and the path is answered as typed.
    if (first == shown.m_Types.end())
        return path;
    // A name that ends in a dot already has the extension's.
    const std::string stem = path.back() == '.' ? path.substr(0, path.size() - 1) : path;
    // "dir/mine" with types {"", "preset"} becomes "dir/mine.preset", because the empty type is
    // passed over.
    return stem + ExtensionOf(*first);
}

std::vector<CPanelEntry> ListPanelFolder(const std::string& folder, const CShownFilePanel& shown,
                                         std::error_code& error)
{
    error.clear();
    const std::filesystem::path path(folder);
    std::vector<CPanelEntry> folders, files;
    // The loop stops at the first failed open or step; error keeps that reason, and the entries
    // read so far are still listed.
    for (std::filesystem::directory_iterator it(path, std::filesystem::directory_options::skip_permission_denied,
                                                error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::string name = it->path().filename().string();
        // The type the listing gave; a link is followed to see whether it leads to a folder.
        std::error_code typeError;
        // typeError is not checked, so an entry whose type cannot be read counts as a file and
        // goes through the type filter.
        if (it->is_directory(typeError))
            folders.push_back({std::move(name), true});
        else if (IsAllowedFileName(name, shown))
            files.push_back({std::move(name), false});
    }
    std::sort(folders.begin(), folders.end(), ByName);
    std::sort(files.begin(), files.end(), ByName);
    std::vector<CPanelEntry> entries;
    entries.reserve(1 + folders.size() + files.size());
    // A root such as "/" has no relative part, so it gets no ".." entry.
    if (path.has_relative_path())
        entries.push_back({"..", true});
    std::move(folders.begin(), folders.end(), std::back_inserter(entries));
    std::move(files.begin(), files.end(), std::back_inserter(entries));
    return entries;
}

}  // namespace Zephal::Desktop
