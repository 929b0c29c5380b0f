/*
 * Queries the host's view container interface from the given object, forwards each call to it and
 * releases the interface when destroyed.
 */
#include "AAX/Library/VViewContainer.h"

#include "AAX/Library/HostComponent.h"

namespace ZephalExt::AAXPlugin {

using namespace AAXHost;

AAX_VViewContainer::AAX_VViewContainer(IACFUnknown* unknown)
    : m_Host(static_cast<IHostViewContainer*>(QueryHostInterface(unknown, Uid::kViewContainer)))
{
}

AAX_VViewContainer::~AAX_VViewContainer()
{
    ReleaseHostInterface(m_Host);
}

// Without an interface the answers differ by call. Type and size answer 0 and GetPtr answers null.
// The forwarded reserved calls answer the unimplemented result.
int32_t AAX_VViewContainer::GetType()
{
    return m_Host ? m_Host->GetType() : 0;
}
void* AAX_VViewContainer::GetPtr()
{
    return m_Host ? m_Host->GetPtr() : nullptr;
}
int32_t AAX_VViewContainer::Forward5(TPass a)
{
    return m_Host ? m_Host->Reserved5(a) : Result::kUnimplemented;
}
int32_t AAX_VViewContainer::SetViewSize(const CHostPoint& size)
{
    return m_Host ? m_Host->SetViewSize(size) : 0;
}
int32_t AAX_VViewContainer::Forward7(TPass a)
{
    return m_Host ? m_Host->Reserved7(a) : Result::kUnimplemented;
}
int32_t AAX_VViewContainer::Forward8(TPass a)
{
    return m_Host ? m_Host->Reserved8(a) : Result::kUnimplemented;
}
int32_t AAX_VViewContainer::Forward9(TPass a)
{
    return m_Host ? m_Host->Reserved9(a) : Result::kUnimplemented;
}

}  // namespace ZephalExt::AAXPlugin
