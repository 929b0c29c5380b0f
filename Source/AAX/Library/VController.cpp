/*
 * Implements the controller proxy by querying the given object for the host controller and
 * forwarding each call to it unchanged. The controller is not made through the factory, and no
 * reference to the given object is kept.
 */
#include "AAX/Library/VController.h"

#include "AAX/Library/HostComponent.h"

namespace ZephalExt::AAXPlugin {

using namespace AAXHost;

// Holds the reference the query added, which the destructor releases; a null or refusing object
// leaves m_Host null.
AAX_VController::AAX_VController(IACFUnknown* unknown)
    : m_Host(static_cast<IHostController*>(QueryHostInterface(unknown, Uid::kController)))
{
}

AAX_VController::~AAX_VController()
{
    ReleaseHostInterface(m_Host);
}

// Each forward answers kNullObject when there is no controller, leaving every output pointer
// unwritten.
#define ZEPHAL_FORWARD(call) return m_Host ? m_Host->call : Result::kNullObject

int32_t AAX_VController::Forward3(TPass a)
{
    ZEPHAL_FORWARD(Reserved3(a));
}
int32_t AAX_VController::GetSampleRate(float* rate) const
{
    ZEPHAL_FORWARD(GetSampleRate(rate));
}
int32_t AAX_VController::GetInputStemFormat(int32_t* format) const
{
    ZEPHAL_FORWARD(GetInputStemFormat(format));
}
int32_t AAX_VController::GetOutputStemFormat(int32_t* format) const
{
    ZEPHAL_FORWARD(GetOutputStemFormat(format));
}
int32_t AAX_VController::Forward7(TPass a)
{
    ZEPHAL_FORWARD(Reserved7(a));
}
int32_t AAX_VController::Forward8(TPass a)
{
    ZEPHAL_FORWARD(Reserved8(a));
}
int32_t AAX_VController::Forward9(TPass a)
{
    ZEPHAL_FORWARD(Reserved9(a));
}
int32_t AAX_VController::SetSignalLatency(int32_t samples)
{
    ZEPHAL_FORWARD(SetSignalLatency(samples));
}
int32_t AAX_VController::Forward11(TPass a)
{
    ZEPHAL_FORWARD(Reserved11(a));
}
// data and size go to the host unchecked; this proxy neither copies nor holds the packet.
int32_t AAX_VController::PostPacket(int32_t field, const void* data, int32_t size)
{
    ZEPHAL_FORWARD(PostPacket(field, data, size));
}
int32_t AAX_VController::Forward13(TPass a)
{
    ZEPHAL_FORWARD(Reserved13(a));
}
int32_t AAX_VController::Forward14(TPass a)
{
    ZEPHAL_FORWARD(Reserved14(a));
}
int32_t AAX_VController::Forward15(TPass a)
{
    ZEPHAL_FORWARD(Reserved15(a));
}
int32_t AAX_VController::Forward18(TPass a)
{
    ZEPHAL_FORWARD(Reserved18(a));
}
int32_t AAX_VController::Forward16(TPass a)
{
    ZEPHAL_FORWARD(Reserved16(a));
}
int32_t AAX_VController::Forward17(TPass a)
{
    ZEPHAL_FORWARD(Reserved17(a));
}
// Outputs reach port and item only through the host.
int32_t AAX_VController::GetNextQueuedItem(int32_t* port, void* item)
{
    ZEPHAL_FORWARD(GetNextQueuedItem(port, item));
}

#undef ZEPHAL_FORWARD

}  // namespace ZephalExt::AAXPlugin
