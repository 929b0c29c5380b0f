/*
 * Queries the host transport interface from the given object and forwards numbered operations to
 * it through a table of member-function pointers. The destructor releases the interface.
 */
#include "AAX/Library/VTransport.h"

#include "AAX/Library/HostComponent.h"

#include <iterator>

namespace ZephalExt::AAXPlugin {

using namespace AAXHost;

AAX_VTransport::AAX_VTransport(IACFUnknown* unknown)
    : m_Host(static_cast<IHostTransport*>(QueryHostInterface(unknown, Uid::kTransport)))
{
}

AAX_VTransport::~AAX_VTransport()
{
    ReleaseHostInterface(m_Host);
}

int32_t AAX_VTransport::Forward(int index, TPass a)
{
    using Operation = int32_t (IHostTransport::*)(TPass);
    // The table order is the mapping: index 0 calls Reserved3 and index 9 calls Reserved12.
    static constexpr Operation kOperations[] = {&IHostTransport::Reserved3,  &IHostTransport::Reserved4,
                                                &IHostTransport::Reserved5,  &IHostTransport::Reserved6,
                                                &IHostTransport::Reserved7,  &IHostTransport::Reserved8,
                                                &IHostTransport::Reserved9,  &IHostTransport::Reserved10,
                                                &IHostTransport::Reserved11, &IHostTransport::Reserved12};
    // A missing interface or an index outside 0 to 9, such as -1 or 10, returns the null-object
    // result and calls nothing.
    if (!m_Host || index < 0 || index >= int(std::size(kOperations)))
        return Result::kNullObject;
    return (m_Host->*kOperations[index])(a);
}

}  // namespace ZephalExt::AAXPlugin
