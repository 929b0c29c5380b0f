/*
 * Declares the automation delegate that the parameter manager receives, a thin forwarder to the
 * host's own delegate.
 */
#pragma once

#include "AAX/Library/AutomationDelegate.h"

namespace ZephalExt::AAXPlugin {

class AAXExtAutomationDelegate : public AAX_IAutomationDelegate
{
public:
    explicit AAXExtAutomationDelegate(AAXHost::IACFUnknown* unknown);
    // Copies are refused because each copy would release the same host interface in its
    // destructor.
    AAXExtAutomationDelegate(const AAXExtAutomationDelegate&) = delete;
    AAXExtAutomationDelegate& operator=(const AAXExtAutomationDelegate&) = delete;
    ~AAXExtAutomationDelegate() override;

    int32_t RegisterParameter(const char* id) override;
    int32_t UnregisterParameter(const char* id) override;
    int32_t PostSetValueRequest(const char* id, double normalized) override;
    int32_t PostCurrentValue(const char* id, double normalized) override;
    int32_t PostTouchRequest(const char* id) override;
    int32_t PostReleaseRequest(const char* id) override;
    int32_t Forward9(AAXHost::TPass a) override;

private:
    // Null when the query found no delegate.
    AAXHost::IHostAutomationDelegate* m_Host;
};

}  // namespace ZephalExt::AAXPlugin
