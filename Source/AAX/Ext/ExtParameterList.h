#pragma once

#include "AAX/Library/Parameter.h"

#include <memory>
#include <vector>

namespace ZephalExt::AAXPlugin {

// The owned host parameters of an instance, looked up by identifier (compared byte for byte) or
// position. Filled during host initialisation and emptied at uninitialisation: not locked.
class AAXExtParameterList
{
public:
    void SetAutomationDelegate(AAX_IAutomationDelegate* delegate) { m_Delegate = delegate; }
    // Takes the parameter unless another one already has its identifier (then it is deleted).
    void AddParameter(AAX_IParameter* parameter);
    AAX_IParameter* FindParameterById(const char* id) const;
    int32_t FindParameterIndex(const char* id) const;
    AAX_IParameter* GetParameterAt(int32_t index) const;
    int32_t GetParameterCount() const { return static_cast<int32_t>(m_Parameters.size()); }
    void RemoveAllParameters() { m_Parameters.clear(); }

private:
    AAX_IAutomationDelegate* m_Delegate = nullptr;
    std::vector<std::unique_ptr<AAX_IParameter>> m_Parameters;
};

}  // namespace ZephalExt::AAXPlugin
