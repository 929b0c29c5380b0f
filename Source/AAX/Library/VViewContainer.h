#pragma once

#include "AAXHost/HostInterfaces.h"

namespace ZephalExt::AAXPlugin {

// The host's view container, into which the plug-in window opens. Main thread.
class AAX_IViewContainer
{
public:
    virtual ~AAX_IViewContainer() = default;
    virtual int32_t GetType() = 0;
    virtual void* GetPtr() = 0;
    virtual int32_t Forward5(AAXHost::TPass a) = 0;
    virtual int32_t SetViewSize(const AAXHost::CHostPoint& size) = 0;
    virtual int32_t Forward7(AAXHost::TPass a) = 0;
    virtual int32_t Forward8(AAXHost::TPass a) = 0;
    virtual int32_t Forward9(AAXHost::TPass a) = 0;
};

class AAX_VViewContainer : public AAX_IViewContainer
{
public:
    explicit AAX_VViewContainer(AAXHost::IACFUnknown* unknown);
    AAX_VViewContainer(const AAX_VViewContainer&) = delete;
    AAX_VViewContainer& operator=(const AAX_VViewContainer&) = delete;
    // Releases the host interface like the other proxies: the query added a reference.
    ~AAX_VViewContainer() override;

    int32_t GetType() override;
    void* GetPtr() override;
    int32_t Forward5(AAXHost::TPass a) override;
    int32_t SetViewSize(const AAXHost::CHostPoint& size) override;
    int32_t Forward7(AAXHost::TPass a) override;
    int32_t Forward8(AAXHost::TPass a) override;
    int32_t Forward9(AAXHost::TPass a) override;

private:
    AAXHost::IHostViewContainer* m_Host;
};

}  // namespace ZephalExt::AAXPlugin
