/*
 * Owns the host parameters in the order added and finds them by identifier with a linear
 * byte-for-byte scan, whose index GetParameterAt turns into a pointer or null.
 */
#include "AAX/Ext/ExtParameterList.h"

#include <cstring>

namespace ZephalExt::AAXPlugin {

void AAXExtParameterList::AddParameter(AAX_IParameter* parameter)
{
    // Taking ownership before the check means a duplicate is deleted when owned leaves scope.
    std::unique_ptr<AAX_IParameter> owned(parameter);
    if (!owned || FindParameterById(owned->Identifier()))
        return;
    owned->SetAutomationDelegate(m_Delegate);
    m_Parameters.push_back(std::move(owned));
}

int32_t AAXExtParameterList::FindParameterIndex(const char* id) const
{
    if (!id)
        return -1;
    for (size_t i = 0; i < m_Parameters.size(); ++i) {
        if (std::strcmp(m_Parameters[i]->Identifier(), id) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

AAX_IParameter* AAXExtParameterList::FindParameterById(const char* id) const
{
    // A failed search gives -1, which the range check rejects, so the answer is null.
    return GetParameterAt(FindParameterIndex(id));
}

AAX_IParameter* AAXExtParameterList::GetParameterAt(int32_t index) const
{
    if (index < 0 || index >= GetParameterCount())
        return nullptr;
    return m_Parameters[static_cast<size_t>(index)].get();
}

}  // namespace ZephalExt::AAXPlugin
