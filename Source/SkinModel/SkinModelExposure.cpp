/*
 * Records the identifiers a skin asks for and answers bit-mask queries about them. Exact ids go
 * into a sorted set and ids containing '*' go into a pattern list. Each query builds its name in a
 * CName, which appends suffixes such as ".min" and truncates them off again, so no string is
 * rebuilt. GetParts gives bit 1 for the name itself, then does one prefix search before testing
 * any suffixes. MayHaveSubObjects caches the answer for the last object it saw, and every Request
 * clears that cache.
 */
#include "SkinModel/SkinModelExposure.h"

#include "Core/TextHelpers.h"

#include <algorithm>
#include <initializer_list>

namespace Zephal::SkinEngine {

namespace {

struct CSuffixPart
{
    std::string_view suffix;
    int part;
};
// Each parameter suffix maps to its own bit, so a requested "gain.min" sets 8 in the parts of
// "gain".
constexpr CSuffixPart kParamSuffixes[] = {{".info", 2}, {".default", 4}, {".min", 8}, {".max", 16}};
// Both curve suffixes map to bit 2.
constexpr CSuffixPart kCurveSuffixes[] = {{".x_info", 2}, {".y_info", 2}};
constexpr std::string_view kSurfaceSuffix = ".z_info";

// A null text reads as an empty view.
std::string_view View(const char* text)
{
    return text != nullptr ? std::string_view(text) : std::string_view();
}

}  // namespace

// A name written out with a NUL after it, in a buffer of its own for the usual lengths, so that a
// query allocates nothing; suffixes are added and taken off again at its end.
class CSkinModelExposure::CName
{
public:
    CName(std::initializer_list<std::string_view> pieces)
    {
        // Starts as an empty, NUL-terminated text, so a CName built from no pieces views as "".
        m_Local[0] = '\0';
        for (std::string_view piece : pieces)
            Append(piece);
    }
    // Copies are deleted because m_Text may point into the object's own m_Local.
    CName(const CName&) = delete;
    CName& operator=(const CName&) = delete;

    void Append(std::string_view text)
    {
        const std::size_t length = m_Length + text.size();
        // The local buffer holds at most 255 characters plus the NUL. With a length of 250 and 10
        // more characters, the total of 260 moves the text into m_Large. Once moved, the text
        // stays in m_Large even after it is truncated.
        if (length >= sizeof m_Local && m_Text == m_Local) {
            m_Large.assign(m_Local, m_Length);
            m_Text = nullptr;
        }
        if (m_Text != m_Local) {
            m_Large.append(text);
            // m_Text is refreshed after each append because the append may reallocate m_Large.
            m_Text = m_Large.data();
        } else {
            text.copy(m_Local + m_Length, text.size());
            m_Local[length] = '\0';
        }
        m_Length = length;
    }
    void Truncate(std::size_t length)
    {
        // Only shortening is expected here, because the local branch just writes a NUL at the
        // given length.
        if (m_Text != m_Local)
            m_Large.resize(length);
        else
            m_Local[length] = '\0';
        m_Length = length;
    }
    std::size_t GetLength() const { return m_Length; }
    std::string_view View() const { return std::string_view(m_Text, m_Length); }

private:
    char m_Local[256];
    std::string m_Large;
    const char* m_Text = m_Local;
    std::size_t m_Length = 0;
};

void CSkinModelExposure::Request(const char* id)
{
    // Any new id may name a sub-object of the cached object, so the cached answer is dropped.
    m_CheckKept = false;
    std::string text(View(id));
    // Exact ids go into the set, where a repeated id is stored once.
    if (!CoreUtilities::HasWildcard(text.c_str())) {
        m_Ids.insert(std::move(text));
        return;
    }
    const bool known = std::any_of(m_Patterns.begin(), m_Patterns.end(),
                                   [&text](const CPattern& pattern) { return pattern.text == text; });
    if (!known) {
        // The star's position is the length of the fixed start, so "osc*" gives 3.
        const std::size_t literal = text.find('*');
        m_Patterns.push_back(CPattern{std::move(text), literal});
    }
}

bool CSkinModelExposure::HasIdStartingWith(std::string_view prefix) const
{
    // With the set sorted, the first id not below the prefix is the only one that needs checking.
    // With ids {"a", "a.min", "b"} and prefix "a.", the search lands on "a.min".
    const auto first = m_Ids.lower_bound(prefix);
    return first != m_Ids.end() && std::string_view(*first).substr(0, prefix.size()) == prefix;
}

bool CSkinModelExposure::MatchesPattern(std::string_view name) const
{
    // name.data() is NUL-terminated: it is a CName's text.
    for (const CPattern& pattern : m_Patterns) {
        // Only a name that begins with the pattern's text before its first star can match it.
        if (name.substr(0, pattern.literalLength) != std::string_view(pattern.text).substr(0, pattern.literalLength))
            continue;
        if (CoreUtilities::WildcardMatch(name.data(), pattern.text.c_str(), true, '\0'))
            return true;
    }
    return false;
}

bool CSkinModelExposure::IsRequested(std::string_view name) const
{
    return m_Ids.find(name) != m_Ids.end() || MatchesPattern(name);
}

int CSkinModelExposure::GetParts(CName& name) const
{
    // Bit 1 means the name itself was requested.
    int parts = IsRequested(name.View()) ? 1 : 0;
    const std::size_t length = name.GetLength();
    // Most names have no sub-object requested: one search for "<name>." settles the exact ids.
    name.Append(".");
    const bool subIds = HasIdStartingWith(name.View());
    name.Truncate(length);
    if (!subIds && m_Patterns.empty())
        return parts;
    for (const CSuffixPart& sub : kParamSuffixes) {
        name.Append(sub.suffix);
        // The set is searched only when some id began with "<name>.", but patterns are tried for
        // every suffix.
        if ((subIds && m_Ids.find(name.View()) != m_Ids.end()) || MatchesPattern(name.View()))
            parts |= sub.part;
        name.Truncate(length);
    }
    return parts;
}

bool CSkinModelExposure::IsRequested(const char* id)
{
    // The copy gives MatchesPattern the NUL-terminated text it relies on.
    const CName name{View(id)};
    return IsRequested(name.View());
}

int CSkinModelExposure::GetRequestedParts(const char* id)
{
    CName name{View(id)};
    return GetParts(name);
}

bool CSkinModelExposure::MayHaveSubObjects(std::string_view id)
{
    // A pattern may match any name, so it cannot rule sub-objects out and nothing is cached.
    if (!m_Patterns.empty())
        return true;
    // Repeated calls for the same object reuse its answer until the next Request.
    if (m_CheckKept && id == m_CheckedObject)
        return m_CheckedHasSubObjects;
    // For the id "osc" this searches for ids beginning with "osc.".
    const CName prefix{id, "."};
    m_CheckedHasSubObjects = HasIdStartingWith(prefix.View());
    m_CheckedObject.assign(id);
    m_CheckKept = true;
    return m_CheckedHasSubObjects;
}

int CSkinModelExposure::GetRequestedSubParts(const char* id, const char* prefix, const char* property)
{
    // Every name asked for here and every part of it begins with "<id>.".
    if (!MayHaveSubObjects(View(id)))
        return 0;
    // For id "osc", prefix "env_" and property "attack", the name is "osc.env_attack", and
    // GetParts then tries "osc.env_attack.info", ".default", ".min" and ".max".
    CName name{View(id), ".", View(prefix), View(property)};
    return GetParts(name);
}

int CSkinModelExposure::GetRequestedObjectParts(const char* id)
{
    // Only bit 1 is checked; no suffix lookups are done.
    return IsRequested(id) ? 1 : 0;
}

int CSkinModelExposure::GetRequestedCurveParts(const char* id)
{
    CName name{View(id)};
    int parts = IsRequested(name.View()) ? 1 : 0;
    const std::size_t length = name.GetLength();
    // The loop stops at the first requested suffix.
    for (const CSuffixPart& sub : kCurveSuffixes) {
        name.Append(sub.suffix);
        const bool requested = IsRequested(name.View());
        name.Truncate(length);
        if (requested)
            return parts | sub.part;
    }
    return parts;
}

int CSkinModelExposure::GetRequestedSurfaceParts(const char* id)
{
    int parts = GetRequestedCurveParts(id);
    // ".z_info" is looked up only when neither curve suffix already gave bit 2.
    if ((parts & 2) == 0) {
        CName name{View(id), kSurfaceSuffix};
        if (IsRequested(name.View()))
            parts |= 2;
    }
    return parts;
}

}  // namespace Zephal::SkinEngine
