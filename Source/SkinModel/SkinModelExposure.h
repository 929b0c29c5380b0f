#pragma once

#include "Core/CharString.h"
#include "Core/CharStringHash.h"

#include <set>
#include <unordered_set>

namespace Zephal::SkinEngine {

// The identifiers a skin refers to, exact or as "*" patterns, and the parts of an object they ask
// for: 1 the object, 2 its description sub-objects, 4 ".default", 8 ".min", 16 ".max".
// Used on the thread that builds and runs the model; no lock, allocates on Request only.
class ISkinModelExposure
{
public:
    // A text with "*" is a pattern; null reads as "".
    virtual void Request(const char* id) = 0;
    virtual int GetRequestedParts(const char* id) = 0;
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
    int GetRequestedObjectParts(const char* id) override;
    int GetRequestedCurveParts(const char* id) override;
    int GetRequestedSurfaceParts(const char* id) override;
    bool IsRequested(const char* id) override;

private:
    bool IsRequestedWithSuffix(const char* id, const char* suffix);

    std::unordered_set<Core::CCharString, CoreUtilities::CCharStringHash, CoreUtilities::CCharStringEquals> m_Ids;
    std::set<Core::CCharString> m_Patterns;
};

}  // namespace Zephal::SkinEngine
