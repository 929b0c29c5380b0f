/*
 * Routes the host's interface calls on the effect GUI through the controlling unknown and drives
 * the GUI's lifecycle. Host initialisation builds the controller, the parameters link and the
 * transport, then the view contents. Setting a view container attaches the view and replays every
 * parameter. Uninitialisation drops the host objects again.
 */
#include "AAX/Library/EffectGUI.h"

#include "AAX/Library/HostComponent.h"
#include "AAX/Library/String.h"

namespace ZephalExt::AAXPlugin {

using namespace AAXHost;

int32_t AAX_IEffectGUI::QueryInterface(const CACFUID& iid, void** out)
{
    return GetControllingUnknown()->QueryInterface(iid, out);
}

uint32_t AAX_IEffectGUI::AddRef()
{
    return GetControllingUnknown()->AddRef();
}

uint32_t AAX_IEffectGUI::Release()
{
    return GetControllingUnknown()->Release();
}

int32_t AAX_IEffectGUI::InternalQueryInterface(const CACFUID& iid, void** out)
{
    // A null out falls through to the base, which answers kNullObject.
    if (out && iid == Uid::kEffectGUI) {
        *out = static_cast<AAX_IACFEffectGUI*>(this);
        AddRef();
        return Result::kSuccess;
    }
    return CACFUnknown::InternalQueryInterface(iid, out);
}

AAX_CEffectGUI::~AAX_CEffectGUI()
{
    // Uninitialises in case the host never did, then drops the view container.
    OnHostUninit();
    m_ViewContainer.reset();
}

int32_t AAX_CEffectGUI::OnHostInit(IACFUnknown* host)
{
    m_Controller = std::make_unique<AAX_VController>(host);
    if (!host)
        return Result::kNotInitialized;
    ReleaseHostInterface(m_EffectParameters);
    m_EffectParameters = static_cast<AAX_IACFEffectParameters*>(QueryHostInterface(host, Uid::kEffectParameters));
    m_Transport = std::make_unique<AAX_VTransport>(host);
    // The contents are created only once the parameters link and the transport are set.
    CreateViewContents();
    return Result::kSuccess;
}

int32_t AAX_CEffectGUI::OnHostUninit()
{
    ReleaseHostInterface(m_EffectParameters);
    m_Controller.reset();
    m_Transport.reset();
    return Result::kSuccess;
}

int32_t AAX_CEffectGUI::SetViewContainer(IACFUnknown* container)
{
    if (container) {
        m_ViewContainer = std::make_unique<AAX_VViewContainer>(container);
        AttachView();
        // Once attached, the view is sent OnParameterUpdated for each parameter, so a derived view
        // can start from the current values.
        RefreshAllParameters();
    } else {
        m_ViewContainer.reset();
        DetachView();
    }
    return Result::kSuccess;
}

int32_t AAX_CEffectGUI::GetViewContainerType() const
{
    return m_ViewContainer ? m_ViewContainer->GetType() : 0;
}

void* AAX_CEffectGUI::GetViewContainerPointer() const
{
    return m_ViewContainer ? m_ViewContainer->GetPtr() : nullptr;
}

void AAX_CEffectGUI::RefreshAllParameters()
{
    if (!m_EffectParameters)
        return;
    int32_t count = 0;
    // If the count can't be read, nothing is refreshed.
    if (m_EffectParameters->GetParameterCount(&count) != Result::kSuccess)
        return;
    for (int32_t index = 0; index < count; ++index) {
        AAX_CString id;
        // An identifier that fails to read is skipped, and the rest are still announced.
        if (m_EffectParameters->GetParameterIdAt(index, &id) == Result::kSuccess)
            OnParameterUpdated(id.Get());
    }
}

}  // namespace ZephalExt::AAXPlugin
