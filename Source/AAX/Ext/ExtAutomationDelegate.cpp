/*
 * Wraps the host's automation delegate, which is queried from the unknown given at construction
 * and released on destruction. Each method forwards one call to the host interface. When the query
 * found no delegate, every method answers kNullObject instead of calling through.
 */
#include "AAX/Ext/ExtAutomationDelegate.h"

#include "AAX/Library/HostComponent.h"

namespace ZephalExt::AAXPlugin {

using namespace AAXHost;

AAXExtAutomationDelegate::AAXExtAutomationDelegate(IACFUnknown* unknown)
    : m_Host(static_cast<IHostAutomationDelegate*>(QueryHostInterface(unknown, Uid::kAutomationDelegate)))
{
}

AAXExtAutomationDelegate::~AAXExtAutomationDelegate()
{
    ReleaseHostInterface(m_Host);
}

// Expands to the whole method body, including the null check, so each forwarder stays one line.
#define ZEPHAL_FORWARD(call) return m_Host ? m_Host->call : Result::kNullObject

int32_t AAXExtAutomationDelegate::RegisterParameter(const char* id)
{
    ZEPHAL_FORWARD(RegisterParameter(id));
}
int32_t AAXExtAutomationDelegate::UnregisterParameter(const char* id)
{
    ZEPHAL_FORWARD(UnregisterParameter(id));
}
int32_t AAXExtAutomationDelegate::PostSetValueRequest(const char* id, double normalized)
{
    ZEPHAL_FORWARD(PostSetValueRequest(id, normalized));
}
int32_t AAXExtAutomationDelegate::PostCurrentValue(const char* id, double normalized)
{
    ZEPHAL_FORWARD(PostCurrentValue(id, normalized));
}
int32_t AAXExtAutomationDelegate::PostTouchRequest(const char* id)
{
    ZEPHAL_FORWARD(PostTouchRequest(id));
}
int32_t AAXExtAutomationDelegate::PostReleaseRequest(const char* id)
{
    ZEPHAL_FORWARD(PostReleaseRequest(id));
}
// Forward9 hands its argument on to the host's Reserved9.
int32_t AAXExtAutomationDelegate::Forward9(TPass a)
{
    ZEPHAL_FORWARD(Reserved9(a));
}

#undef ZEPHAL_FORWARD

}  // namespace ZephalExt::AAXPlugin
