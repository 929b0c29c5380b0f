#include "SkinModel/SkinModelExposure.h"

#include "Core/TextHelpers.h"

#include <algorithm>

namespace Zephal::SkinEngine {

namespace {

using CPieces = CSkinModelExposure::CPieces;

struct CSuffixPart
{
    std::string_view suffix;
    int part;
};
constexpr CSuffixPart kParamSuffixes[] = {{".info", 2}, {".default", 4}, {".min", 8}, {".max", 16}};
constexpr CSuffixPart kCurveSuffixes[] = {{".x_info", 2}, {".y_info", 2}};
constexpr CSuffixPart kSurfaceSuffixes[] = {{".z_info", 2}};

std::string_view View(const char* text)
{
    return text != nullptr ? std::string_view(text) : std::string_view();
}

// The name with one more piece at its end.
CPieces WithSuffix(const CPieces& name, std::string_view suffix)
{
    CPieces longer = name;
    longer.piece[CPieces::kMaxPieces - 1] = suffix;
    return longer;
}

std::size_t LengthOf(const CPieces& name)
{
    std::size_t length = 0;
    for (std::string_view piece : name.piece)
        length += piece.size();
    return length;
}

// <0, 0 or >0 as the name sorts before, with or after the text, in byte order.
int Compare(const CPieces& name, std::string_view text)
{
    std::size_t at = 0;
    for (std::string_view piece : name.piece) {
        const std::size_t common = std::min(piece.size(), text.size() - at);
        if (const int order = piece.substr(0, common).compare(text.substr(at, common)); order != 0)
            return order;
        if (common < piece.size())
            return 1;
        at += common;
    }
    return at < text.size() ? -1 : 0;
}

bool StartsWith(std::string_view text, const CPieces& start)
{
    const std::size_t length = LengthOf(start);
    return text.size() >= length && Compare(start, text.substr(0, length)) == 0;
}

bool StartsWith(const CPieces& name, std::string_view start)
{
    std::size_t at = 0;
    for (std::string_view piece : name.piece) {
        if (at == start.size())
            return true;
        const std::size_t common = std::min(piece.size(), start.size() - at);
        if (piece.substr(0, common) != start.substr(at, common))
            return false;
        at += common;
    }
    return at == start.size();
}

// The name written out with its NUL, in a buffer of the caller's for the usual lengths.
class CFlatName
{
public:
    explicit CFlatName(const CPieces& name)
    {
        const std::size_t length = LengthOf(name);
        char* out = m_Local;
        if (length >= sizeof m_Local) {
            m_Large.resize(length);
            out = m_Large.data();
        }
        m_Text = out;
        for (std::string_view piece : name.piece) {
            piece.copy(out, piece.size());
            out += piece.size();
        }
        *out = '\0';
    }
    CFlatName(const CFlatName&) = delete;
    CFlatName& operator=(const CFlatName&) = delete;

    const char* GetString() const { return m_Text; }

private:
    char m_Local[256];
    std::string m_Large;
    const char* m_Text;
};

}  // namespace

bool CSkinModelExposure::CNameOrder::operator()(const CPieces& left, const std::string& right) const
{
    return Compare(left, right) < 0;
}

bool CSkinModelExposure::CNameOrder::operator()(const std::string& left, const CPieces& right) const
{
    return Compare(right, left) > 0;
}

void CSkinModelExposure::Request(const char* id)
{
    std::string text(View(id));
    if (!CoreUtilities::HasWildcard(text.c_str())) {
        m_Ids.insert(std::move(text));
        return;
    }
    const bool known = std::any_of(m_Patterns.begin(), m_Patterns.end(),
                                   [&text](const CPattern& pattern) { return pattern.text == text; });
    if (!known) {
        const std::size_t literal = text.find('*');
        m_Patterns.push_back(CPattern{std::move(text), literal});
    }
}

bool CSkinModelExposure::HasIdStartingWith(const CPieces& prefix) const
{
    const auto first = m_Ids.lower_bound(prefix);
    return first != m_Ids.end() && StartsWith(*first, prefix);
}

bool CSkinModelExposure::MatchesPattern(const CPieces& name) const
{
    for (const CPattern& pattern : m_Patterns) {
        // Only a name that begins with the pattern's text before its first star can match it.
        if (!StartsWith(name, std::string_view(pattern.text).substr(0, pattern.literalLength)))
            continue;
        const CFlatName text(name);
        if (CoreUtilities::WildcardMatch(text.GetString(), pattern.text.c_str(), true, '\0'))
            return true;
    }
    return false;
}

bool CSkinModelExposure::IsRequested(const CPieces& name) const
{
    return m_Ids.find(name) != m_Ids.end() || MatchesPattern(name);
}

int CSkinModelExposure::GetParts(const CPieces& name)
{
    int parts = IsRequested(name) ? 1 : 0;
    // Most names have no sub-object requested: one search for "<name>." settles the exact ids.
    const bool subIds = HasIdStartingWith(WithSuffix(name, "."));
    if (!subIds && m_Patterns.empty())
        return parts;
    for (const CSuffixPart& sub : kParamSuffixes) {
        const CPieces subName = WithSuffix(name, sub.suffix);
        if ((subIds && m_Ids.find(subName) != m_Ids.end()) || MatchesPattern(subName))
            parts |= sub.part;
    }
    return parts;
}

bool CSkinModelExposure::IsRequested(const char* id)
{
    return IsRequested(CPieces{{View(id)}});
}

int CSkinModelExposure::GetRequestedParts(const char* id)
{
    return GetParts(CPieces{{View(id)}});
}

int CSkinModelExposure::GetRequestedSubParts(const char* id, const char* prefix, const char* property)
{
    return GetParts(CPieces{{View(id), ".", View(prefix), View(property)}});
}

int CSkinModelExposure::GetRequestedObjectParts(const char* id)
{
    return IsRequested(id) ? 1 : 0;
}

int CSkinModelExposure::GetRequestedCurveParts(const char* id)
{
    int parts = IsRequested(id) ? 1 : 0;
    const CPieces name{{View(id)}};
    for (const CSuffixPart& sub : kCurveSuffixes) {
        if (IsRequested(WithSuffix(name, sub.suffix)))
            return parts | sub.part;
    }
    return parts;
}

int CSkinModelExposure::GetRequestedSurfaceParts(const char* id)
{
    int parts = GetRequestedCurveParts(id);
    if ((parts & 2) == 0 && IsRequested(WithSuffix(CPieces{{View(id)}}, kSurfaceSuffixes[0].suffix)))
        parts |= kSurfaceSuffixes[0].part;
    return parts;
}

}  // namespace Zephal::SkinEngine
