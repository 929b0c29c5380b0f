#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Zephal::SkinEngine {

// The identifiers a skin refers to, exact or as "*" patterns, and the parts of an object they ask
// for: 1 the object, 2 its description sub-objects, 4 ".default", 8 ".min", 16 ".max".
// Used on the thread that builds and runs the model; no lock, allocates on Request only (and, with
// patterns, for a name longer than a few hundred characters).
class ISkinModelExposure
{
public:
    // A text with "*" is a pattern; null reads as "".
    virtual void Request(const char* id) = 0;
    virtual int GetRequestedParts(const char* id) = 0;
    // The parts of the sub-property "<id>.<prefix><property>" (null pieces read as ""), without the
    // caller building the name.
    virtual int GetRequestedSubParts(const char* id, const char* prefix, const char* property) = 0;
    virtual int GetRequestedObjectParts(const char* id) = 0;
    virtual int GetRequestedCurveParts(const char* id) = 0;
    virtual int GetRequestedSurfaceParts(const char* id) = 0;
    virtual bool IsRequested(const char* id) = 0;
    virtual ~ISkinModelExposure() = default;
};

class CSkinModelExposure : public ISkinModelExposure
{
public:
    void Request(const char* id) override;
    int GetRequestedParts(const char* id) override;
    int GetRequestedSubParts(const char* id, const char* prefix, const char* property) override;
    int GetRequestedObjectParts(const char* id) override;
    int GetRequestedCurveParts(const char* id) override;
    int GetRequestedSurfaceParts(const char* id) override;
    bool IsRequested(const char* id) override;

    // A name given in pieces, read as their concatenation; compared with the stored names in place.
    struct CPieces
    {
        static constexpr int kMaxPieces = 5;
        std::string_view piece[kMaxPieces];
    };

private:
    // Orders the stored names and the names in pieces alike (byte order), so that a name is looked
    // up without being built.
    struct CNameOrder
    {
        using is_transparent = void;
        bool operator()(const std::string& left, const std::string& right) const { return left < right; }
        bool operator()(const CPieces& left, const std::string& right) const;
        bool operator()(const std::string& left, const CPieces& right) const;
    };
    struct CPattern
    {
        std::string text;
        std::size_t literalLength;  // the characters before the first '*', which every match begins with
    };

    int GetParts(const CPieces& name);
    bool IsRequested(const CPieces& name) const;
    bool MatchesPattern(const CPieces& name) const;
    bool HasIdStartingWith(const CPieces& prefix) const;

    std::set<std::string, CNameOrder> m_Ids;
    std::vector<CPattern> m_Patterns;  // each text once
};

}  // namespace Zephal::SkinEngine
