#include "SkinModel/SkinModelExposure.h"

#include "Core/TextHelpers.h"

namespace Zephal::SkinEngine {

void CSkinModelExposure::Request(const char* id)
{
    const Core::CCharString text(id != nullptr ? id : "");
    if (CoreUtilities::HasWildcard(text.GetString()))
        m_Patterns.insert(text);
    else
        m_Ids.insert(text);
}

bool CSkinModelExposure::IsRequested(const char* id)
{
    const Core::CCharString text(id != nullptr ? id : "");
    if (m_Ids.count(text) != 0)
        return true;
    for (const Core::CCharString& pattern : m_Patterns) {
        if (CoreUtilities::WildcardMatch(text.GetString(), pattern.GetString(), true, '\0'))
            return true;
    }
    return false;
}

bool CSkinModelExposure::IsRequestedWithSuffix(const char* id, const char* suffix)
{
    Core::CCharString derived(id != nullptr ? id : "");
    derived.Append(suffix);
    return IsRequested(derived.GetString());
}

int CSkinModelExposure::GetRequestedParts(const char* id)
{
    int parts = IsRequested(id) ? 1 : 0;
    if (IsRequestedWithSuffix(id, ".info"))
        parts |= 2;
    if (IsRequestedWithSuffix(id, ".default"))
        parts |= 4;
    if (IsRequestedWithSuffix(id, ".min"))
        parts |= 8;
    if (IsRequestedWithSuffix(id, ".max"))
        parts |= 16;
    return parts;
}

int CSkinModelExposure::GetRequestedObjectParts(const char* id)
{
    return IsRequested(id) ? 1 : 0;
}

int CSkinModelExposure::GetRequestedCurveParts(const char* id)
{
    int parts = IsRequested(id) ? 1 : 0;
    if (IsRequestedWithSuffix(id, ".x_info") || IsRequestedWithSuffix(id, ".y_info"))
        parts |= 2;
    return parts;
}

int CSkinModelExposure::GetRequestedSurfaceParts(const char* id)
{
    int parts = GetRequestedCurveParts(id);
    if ((parts & 2) == 0 && IsRequestedWithSuffix(id, ".z_info"))
        parts |= 2;
    return parts;
}

}  // namespace Zephal::SkinEngine
