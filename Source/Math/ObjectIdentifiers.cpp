/*
 * Maps a model interface identifier to the kind word used in wrong-object-type messages, by a
 * linear scan of a fixed table.
 */
#include "Math/ObjectIdentifiers.h"

#include <cstring>

namespace Zephal::Runtime {

namespace {

struct CInterfaceKind
{
    const char* interfaceId;
    const char* kind;
};

// Identifiers are compared by their text, not by pointer, so any copy of an identifier string
// matches; an identifier missing from this table, such as either class identifier, gives null.
constexpr CInterfaceKind InterfaceKinds[] = {
    {ConstActionInterfaceId, "action"},
    {ConstParamInfoInterfaceId, "parameter info"},
    {CaptureParameterInterfaceId, "parameter"},
    {CaptureCurveInterfaceId, "curve"},
    {CaptureSurfaceInterfaceId, "surface"},
    {CaptureStringInterfaceId, "string"},
    {ConstCaptureParameterInterfaceId, "read only parameter"},
    {ConstCaptureCurveInterfaceId, "read only curve"},
    {ConstCaptureSurfaceInterfaceId, "read only surface"},
    {ConstCaptureStringInterfaceId, "read only string"},
    {ConstCollectionInterfaceId, "read only collection"},
    {CollectionInterfaceId, "collection"},
};

}  // namespace

const char* GetInterfaceKind(const char* interfaceId)
{
    if (interfaceId == nullptr)
        return nullptr;
    for (const CInterfaceKind& entry : InterfaceKinds)
        if (std::strcmp(entry.interfaceId, interfaceId) == 0)
            return entry.kind;
    return nullptr;
}

}  // namespace Zephal::Runtime
