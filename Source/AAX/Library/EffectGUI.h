#pragma once

#include "AAX/Library/ACFUnknown.h"
#include "AAX/Library/VController.h"
#include "AAX/Library/VTransport.h"
#include "AAX/Library/VViewContainer.h"

#include <memory>

namespace ZephalExt::AAXPlugin {

// The host-facing effect-GUI interface joined with the reference-counted base.
class AAX_IEffectGUI : public AAXHost::AAX_IACFEffectGUI, public CACFUnknown
{
public:
    int32_t QueryInterface(const CACFUID& iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    int32_t InternalQueryInterface(const CACFUID& iid, void** out) override;
};

// The base of the plug-in's GUI object: keeps the instance's controller, parameters link, transport
// and the host's view container, and turns the host's view calls into AttachView and DetachView.
// Every operation runs on the host's main thread.
class AAX_CEffectGUI : public AAX_IEffectGUI
{
public:
    AAX_CEffectGUI() = default;
    ~AAX_CEffectGUI() override;

    int32_t OnHostInit(IACFUnknown* host) override;
    int32_t OnHostUninit() override;
    int32_t Ignored5(AAXHost::TPass) override { return 0; }
    int32_t SetViewContainer(IACFUnknown* container) override;
    int32_t GetPreferredSize(AAXHost::CHostPoint*) const override { return 0; }
    int32_t Ignored8(AAXHost::TPass) override { return 0; }
    int32_t OnParameterUpdated(const char*) override { return 0; }
    int32_t Ignored10(AAXHost::TPass) override { return AAXHost::Result::kNullObject; }
    int32_t Ignored11(AAXHost::TPass) override { return 0; }

    // The kind of native view the host offers and the view itself; 0 and null without a container.
    int32_t GetViewContainerType() const;
    void* GetViewContainerPointer() const;

protected:
    virtual void CreateViewContents() = 0;
    virtual void AttachView() = 0;
    virtual void DetachView() = 0;
    virtual void RefreshAllParameters();

    AAXHost::AAX_IACFEffectParameters* GetEffectParameters() const { return m_EffectParameters; }
    AAX_IViewContainer* GetViewContainer() const { return m_ViewContainer.get(); }

private:
    std::unique_ptr<AAX_VController> m_Controller;
    AAXHost::AAX_IACFEffectParameters* m_EffectParameters = nullptr;
    std::unique_ptr<AAX_VViewContainer> m_ViewContainer;
    std::unique_ptr<AAX_VTransport> m_Transport;
};

}  // namespace ZephalExt::AAXPlugin
