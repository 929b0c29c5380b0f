#pragma once

#include "DataModel/Action.h"
#include "DataModel/CaptureValue.h"
#include "DataModel/CurveInfo.h"
#include "DataModel/ParamInfo.h"
#include "DataModel/StringInfo.h"
#include "DataModel/SurfaceInfo.h"
#include "Math/BinaryFunction.h"
#include "Math/Function.h"
#include "Math/ObjectIdentifiers.h"
#include "SkinParser/CollectionInterfaces.h"
#include "SkinParser/DynamicObjectsDictionary.h"

namespace Zephal::SkinEngine {

using CParameter = DataModel::TICaptureObject<float, DataModel::Objects::IConstParamInfo>;
using CCurve = DataModel::TICaptureObject<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>;
using CSurface = DataModel::TICaptureObject<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>;
using CString = DataModel::TICaptureObject<const char*, DataModel::Objects::IConstStringInfo>;
using CConstParameter = DataModel::TIConstCaptureObject<float, DataModel::Objects::IConstParamInfo>;
using CConstCurve = DataModel::TIConstCaptureObject<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>;
using CConstSurface =
    DataModel::TIConstCaptureObject<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>;
using CConstString = DataModel::TIConstCaptureObject<const char*, DataModel::Objects::IConstStringInfo>;

// The kinds of interface a skin object offers. A skin object is a dynamic object whose members are
// its interfaces: each is registered under its kind's interface identifier as a
// Core::TOwnership<I> of exactly the interface type I below, so that a lookup can hand the member
// out as an I*. The identifiers are the process-wide ones, shared with the data model and the
// plug-in framework; the word names the kind in messages.
template <class TInterface>
class TObjectKind;

#define ZEPHAL_SKIN_OBJECT_KIND(Interface, Identifier, Word)                                                           \
    template <>                                                                                                        \
    class TObjectKind<Interface>                                                                                       \
    {                                                                                                                  \
    public:                                                                                                            \
        static constexpr const char* kInterfaceId = Identifier;                                                        \
        static constexpr const char* kWord = Word;                                                                     \
    };

ZEPHAL_SKIN_OBJECT_KIND(CParameter, Runtime::CaptureParameterInterfaceId, "parameter")
ZEPHAL_SKIN_OBJECT_KIND(CCurve, Runtime::CaptureCurveInterfaceId, "curve")
ZEPHAL_SKIN_OBJECT_KIND(CSurface, Runtime::CaptureSurfaceInterfaceId, "surface")
ZEPHAL_SKIN_OBJECT_KIND(CString, Runtime::CaptureStringInterfaceId, "string")
ZEPHAL_SKIN_OBJECT_KIND(DataModel::ICollection, Runtime::CollectionInterfaceId, "collection")
ZEPHAL_SKIN_OBJECT_KIND(CConstParameter, Runtime::ConstCaptureParameterInterfaceId, "read only parameter")
ZEPHAL_SKIN_OBJECT_KIND(CConstCurve, Runtime::ConstCaptureCurveInterfaceId, "read only curve")
ZEPHAL_SKIN_OBJECT_KIND(CConstSurface, Runtime::ConstCaptureSurfaceInterfaceId, "read only surface")
ZEPHAL_SKIN_OBJECT_KIND(CConstString, Runtime::ConstCaptureStringInterfaceId, "read only string")
ZEPHAL_SKIN_OBJECT_KIND(DataModel::IConstCollection, Runtime::ConstCollectionInterfaceId, "read only collection")
ZEPHAL_SKIN_OBJECT_KIND(DataModel::Objects::IConstParamInfo, Runtime::ConstParamInfoInterfaceId, "parameter info")
ZEPHAL_SKIN_OBJECT_KIND(DataModel::Objects::IConstAction, Runtime::ConstActionInterfaceId, "action")

#undef ZEPHAL_SKIN_OBJECT_KIND

// Logs (type error, level 0) the two lookup failures.
void LogUnknownIdentifier(Core::IMessageLog& log, const char* id);
void LogWrongObjectType(Core::IMessageLog& log, const char* id, const char* kindWord);

// The object registered under id, seen as the kind's interface; null when there is none or when it
// does not offer that interface. With report, the dictionary's log (when it has one) is told why.
// Runs on the thread that owns the dictionary; allocates only for a message.
template <class TInterface>
TInterface* FindObject(ISkinDynamicObjectsDictionary* dictionary, const char* id, bool report)
{
    Runtime::IDynamicObject* object = dictionary != nullptr ? dictionary->Find(id) : nullptr;
    Core::IMessageLog* log = dictionary != nullptr ? dictionary->GetMessageLog() : nullptr;
    if (object == nullptr) {
        if (report && log != nullptr)
            LogUnknownIdentifier(*log, id);
        return nullptr;
    }
    auto* found = static_cast<TInterface*>(object->GetMember(TObjectKind<TInterface>::kInterfaceId));
    if (found == nullptr && report && log != nullptr)
        LogWrongObjectType(*log, id, TObjectKind<TInterface>::kWord);
    return found;
}

inline CParameter* FindParameter(ISkinDynamicObjectsDictionary* dictionary, const char* id, bool report)
{
    return FindObject<CParameter>(dictionary, id, report);
}
inline CCurve* FindCurve(ISkinDynamicObjectsDictionary* dictionary, const char* id, bool report)
{
    return FindObject<CCurve>(dictionary, id, report);
}
inline CSurface* FindSurface(ISkinDynamicObjectsDictionary* dictionary, const char* id, bool report)
{
    return FindObject<CSurface>(dictionary, id, report);
}
inline CString* FindString(ISkinDynamicObjectsDictionary* dictionary, const char* id, bool report)
{
    return FindObject<CString>(dictionary, id, report);
}
inline DataModel::ICollection* FindCollection(ISkinDynamicObjectsDictionary* dictionary, const char* id, bool report)
{
    return FindObject<DataModel::ICollection>(dictionary, id, report);
}
inline CConstParameter* FindConstParameter(ISkinDynamicObjectsDictionary* dictionary, const char* id, bool report)
{
    return FindObject<CConstParameter>(dictionary, id, report);
}
inline CConstCurve* FindConstCurve(ISkinDynamicObjectsDictionary* dictionary, const char* id, bool report)
{
    return FindObject<CConstCurve>(dictionary, id, report);
}
inline CConstSurface* FindConstSurface(ISkinDynamicObjectsDictionary* dictionary, const char* id, bool report)
{
    return FindObject<CConstSurface>(dictionary, id, report);
}
inline CConstString* FindConstString(ISkinDynamicObjectsDictionary* dictionary, const char* id, bool report)
{
    return FindObject<CConstString>(dictionary, id, report);
}
inline DataModel::Objects::IConstParamInfo* FindParameterInfo(ISkinDynamicObjectsDictionary* dictionary, const char* id,
                                                              bool report)
{
    return FindObject<DataModel::Objects::IConstParamInfo>(dictionary, id, report);
}
inline DataModel::Objects::IConstAction* FindAction(ISkinDynamicObjectsDictionary* dictionary, const char* id,
                                                    bool report)
{
    return FindObject<DataModel::Objects::IConstAction>(dictionary, id, report);
}
inline DataModel::IConstCollection* FindConstCollection(ISkinDynamicObjectsDictionary* dictionary, const char* id,
                                                        bool report)
{
    return FindObject<DataModel::IConstCollection>(dictionary, id, report);
}

}  // namespace Zephal::SkinEngine
