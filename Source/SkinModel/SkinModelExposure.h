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

private:
    class CName;
    struct CPattern
    {
        std::string text;
        std::size_t literalLength;  // the characters before the first '*', which every match begins with
    };

    int GetParts(CName& name) const;
    bool IsRequested(std::string_view name) const;
    bool MatchesPattern(std::string_view name) const;
    bool HasIdStartingWith(std::string_view prefix) const;
    // Whether some id or pattern may name a sub-object of the object id ("<id>." and more): an
    // element asks for each of its properties in turn, so the last object's answer is kept.
    bool MayHaveSubObjects(std::string_view id);

    std::set<std::string, std::less<>> m_Ids;
    std::vector<CPattern> m_Patterns;  // each text once
    // The last object MayHaveSubObjects looked up and its answer; forgotten by Request.
    std::string m_CheckedObject;
    bool m_CheckedHasSubObjects = false;
    bool m_CheckKept = false;
};

}  // namespace Zephal::SkinEngine
