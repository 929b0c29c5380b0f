#pragma once

#include "AAXHost/HostInterfaces.h"

namespace ZephalExt::AAXPlugin {

class AAX_IPropertyMap
{
public:
    virtual ~AAX_IPropertyMap() = default;
    virtual bool GetProperty(int32_t id, int32_t* value) const = 0;
    virtual int32_t AddProperty(int32_t id, int32_t value) = 0;
    virtual int32_t RemoveProperty(int32_t id) = 0;
};

// Stands for a host property map while the plug-in describes itself.
class AAX_VPropertyMap : public AAX_IPropertyMap
{
public:
    explicit AAX_VPropertyMap(AAXHost::IACFUnknown* host);
    AAX_VPropertyMap(const AAX_VPropertyMap&) = delete;
    AAX_VPropertyMap& operator=(const AAX_VPropertyMap&) = delete;
    ~AAX_VPropertyMap() override;

    bool GetProperty(int32_t id, int32_t* value) const override;
    int32_t AddProperty(int32_t id, int32_t value) override;
    int32_t RemoveProperty(int32_t id) override;

    AAXHost::IACFUnknown* GetHostInterface() const { return m_Host; }

private:
    AAXHost::IHostPropertyMap* m_Host = nullptr;
};

// The host interface a proxy stands for (null for a null proxy).
inline AAXHost::IACFUnknown* HostOf(const AAX_IPropertyMap* map)
{
    auto* proxy = dynamic_cast<const AAX_VPropertyMap*>(map);
    return proxy ? proxy->GetHostInterface() : nullptr;
}

}  // namespace ZephalExt::AAXPlugin
