/*
 * Publishes model objects under ids in a dictionary of entries, each entry offering its object
 * through per-interface members. Depending on the requested parts mask, it also publishes
 * description entries (".info", ".x_info", ...) and ".default", ".min", ".max" value sub-objects.
 * Objects the model owns go into an adopted list of destroy holders. Wrappers, collections and
 * links are also kept in lists that DisconnectAll disconnects before anything is deleted. The
 * exposed and persistent dictionaries hold the same entries without ownership, and persistent
 * entries get the model's listeners hooked to their change events. Clear disconnects first, then
 * empties the dictionaries, and only then deletes the adopted holders; the destructor calls Clear.
 */
#include "SkinModel/SkinModel.h"

#include "Core/Holder.h"
#include "DataModel/CaptureValueWrapper.h"
#include "DataModel/ParamInfo.h"
#include "SkinModel/ModelInterfaces.h"

#include <cfloat>
#include <memory>

namespace Zephal::SkinEngine {

using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;
using DataModel::Objects::IParamInfo;

namespace {

using IValueEvents = Core::IValueChangedEventProvider;

// The value sub-objects of a parameter: its description's default, minimum and maximum published as
// parameters of their own, writable when the description is.
using CWritableInfoValue =
    DataModel::TCaptureValueWrapper<IParamInfo, IConstParamInfo, CParamInfo, float, float, Core::CEventProvider>;
using CInfoValue = DataModel::TConstCaptureValueWrapper<const IConstParamInfo, IConstParamInfo, CParamInfo, float,
                                                        Core::CEventProvider>;

// One value sub-object. It holds the request bit that selects it, the id suffix, the suffix added
// to the description's name, and the accessors of the parameter description it reads and writes.
struct CValueSubObject
{
    int part;
    const char* suffix;
    const char* nameSuffix;
    float (IConstParamInfo::*getter)() const;
    void (IParamInfo::*setter)(float);
};

// Each entry is registered independently, in this order; a refused one does not stop the ones
// after it.
constexpr CValueSubObject ValueSubObjects[] = {
    {kPartDefault, ".default", " Default", &IConstParamInfo::GetDefault, &IParamInfo::SetDefault},
    {kPartMin, ".min", " Min", &IConstParamInfo::GetMin, &IParamInfo::SetMin},
    {kPartMax, ".max", " Max", &IConstParamInfo::GetMax, &IParamInfo::SetMax},
};

// A null id joins as empty text, so Join(nullptr, ".info") gives ".info".
Core::CCharString Join(const char* id, const char* suffix)
{
    Core::CCharString text(id != nullptr ? id : "");
    text.Append(suffix);
    return text;
}

// The description of a value sub-object: the parameter's, renamed, with the range and default the
// sub-object publishes. A writable one accepts any float; a read-only one is pinned to its value.
void PrepareValueInfo(CParamInfo& info, const IConstParamInfo& source, const CValueSubObject& sub, bool writable)
{
    // Copying the whole source first keeps the kind, unit and texts, so only the name, range and
    // default differ from the parameter's.
    info.CopyFrom(source);
    // For example, a parameter named "Gain" gives "Gain Min" for the ".min" sub-object.
    info.SetName(Join(source.GetName(), sub.nameSuffix).GetString());
    const float value = (source.*sub.getter)();
    // A writable sub-object gets the range [-FLT_MAX, FLT_MAX], so its own description never
    // clamps a written bound or default. It starts at the current value.
    if (writable) {
        info.SetMin(-FLT_MAX);
        info.SetMax(FLT_MAX);
        info.SetDefault(value);
        return;
    }
    // The read-only bounds collapse onto themselves. With source range [0, 10] and default 3,
    // ".min" gets [0, 0] with default 0 and ".max" gets [10, 10] with default 10. ".default" takes
    // neither branch and keeps [0, 10] with default 3.
    if (sub.part == kPartMin) {
        info.SetMax(value);
        info.SetDefault(value);
    } else if (sub.part == kPartMax) {
        info.SetMin(value);
        info.SetDefault(value);
    }
}

}  // namespace

CSkinModel::CPlaceholders::CPlaceholders()
{
    // One real-kind description with range and default 0 and both unit and name "?". It serves as
    // the x, y and z description of the placeholder curve and surface as well.
    CParamInfo missing(DataModel::Objects::kParamReal, 0.0f, 0.0f, 0.0f, "", "", "", nullptr, 1);
    missing.SetUnit("?");
    missing.SetName("?");

    param.GetParamInfo().CopyFrom(missing);
    param.GetParamInfo().SetComment("Parameter not found");
    // The value 0 lies inside the [0, 0] range copied above.
    param.Set(0.0f);

    curve.GetCurveInfo().SetXInfo(missing);
    curve.GetCurveInfo().SetYInfo(missing);
    curve.GetCurveInfo().SetName("?");
    curve.GetCurveInfo().SetComment("Curve not found");

    surface.GetSurfaceInfo().SetXInfo(missing);
    surface.GetSurfaceInfo().SetYInfo(missing);
    surface.GetSurfaceInfo().SetZInfo(missing);
    surface.GetSurfaceInfo().SetName("?");
    surface.GetSurfaceInfo().SetComment("Surface not found");

    string.GetStringInfo().SetName("?");
    string.GetStringInfo().SetDescription("String not found");
    string.Set("?");

    action.GetActionInfo().SetName("?");
    action.GetActionInfo().SetDescription("Action not found");
}

// A root model owns its placeholders and creates a fresh formula budget. The timers and invoker
// are stored as given.
CSkinModel::CSkinModel(System::ITimerProvider* timers, System::IThreadInvoker* modelThread, Core::IMessageLog* log)
    : m_OwnPlaceholders(std::make_unique<CPlaceholders>()), m_ParamPlaceholder(&m_OwnPlaceholders->param),
      m_CurvePlaceholder(&m_OwnPlaceholders->curve), m_SurfacePlaceholder(&m_OwnPlaceholders->surface),
      m_StringPlaceholder(&m_OwnPlaceholders->string), m_ActionPlaceholder(&m_OwnPlaceholders->action),
      m_TimerProvider(timers), m_ModelThread(modelThread),
      m_FormulaObjects(std::make_shared<DataModel::Objects::CFormulaObjectsBudget>()), m_Objects(log)
{
}

// m_OwnPlaceholders stays empty here: the placeholder pointers are the parent's, and the formula
// budget shared_ptr is shared with it.
CSkinModel::CSkinModel(ISkinModel& parent, Core::IMessageLog* log)
    : m_ParamPlaceholder(parent.GetParamPlaceholder()), m_CurvePlaceholder(parent.GetCurvePlaceholder()),
      m_SurfacePlaceholder(parent.GetSurfacePlaceholder()), m_StringPlaceholder(parent.GetStringPlaceholder()),
      m_ActionPlaceholder(parent.GetActionPlaceholder()), m_TimerProvider(parent.GetTimerProvider()),
      m_ModelThread(parent.GetModelThreadInvoker()), m_FormulaObjects(parent.GetFormulaObjectsBudget()), m_Objects(log)
{
}

CSkinModel::~CSkinModel()
{
    // Clear disconnects everything before deleting, so no adopted object is freed while still
    // connected.
    Clear();
}

Core::IMessageLog* CSkinModel::SetMessageLog(Core::IMessageLog* log)
{
    // Returns the previous log, which the caller keeps owning.
    return m_Objects.SetMessageLog(log);
}

// --- Registration -------------------------------------------------------------------------------

template <class T>
void CSkinModel::TakeOver(T* object, int parts, int ownership)
{
    // Only ownership 1 hands the object to the model; any other value leaves it with the caller.
    if (ownership != 1)
        return;
    // With something requested, an owned object is kept until Clear even if registration failed.
    // With parts 0 nothing can reach it, so it is deleted at once.
    if (parts != 0)
        Adopt(new CoreUtilities::TDestroyAdapter<T>(object));
    else
        delete object;
}

template <class... Interfaces, class T>
bool CSkinModel::RegisterEntry(const char* id, T* object)
{
    // One entry per id, with one member per interface in the order of Interfaces, each filed under
    // TMemberId<I>::Get() so GetMemberAs<I> finds it. m_Objects receives the entry with true,
    // unlike the exposed and persistent dictionaries, which receive false.
    auto* entry = new Runtime::CDynamicObject();
    (entry->AddMember(new Core::TOwnership<Interfaces>(object, 0), TMemberId<Interfaces>::Get()), ...);
    return m_Objects.Register(id, entry, true);
}

bool CSkinModel::RegisterInfo(const char* id, const char* suffix, const IConstParamInfo& info)
{
    // The description stays its object's; the entry only shows it.
    return RegisterEntry<IConstParamInfo>(Join(id, suffix).GetString(), const_cast<IConstParamInfo*>(&info));
}

bool CSkinModel::RegisterParamInfos(const char* id, IConstCaptureParam& param, int parts)
{
    // Without the info bit nothing is registered, and that counts as success.
    if ((parts & kPartInfo) == 0)
        return true;
    return RegisterInfo(id, ".info", param.GetInfo());
}

// A value sub-object listens to its parameter's description, and the parameter may belong to the
// caller, who can destroy it once the model is disconnected: so the sub-object is disconnected with
// the model, not only deleted with it.
template <class TWrapper>
void CSkinModel::AdoptSubObject(TWrapper* wrapper)
{
    Adopt(new CoreUtilities::TDestroyAdapter<TWrapper>(wrapper));
    // Listing it makes DisconnectAll disconnect it before Clear deletes the holder.
    m_Disconnectables.push_back(wrapper);
}

bool CSkinModel::RegisterValueSubObjects(const char* id, IConstCaptureParam& param, IParamInfo* writableInfo, int parts)
{
    // The result is the AND over the requested sub-objects; with none requested it stays true.
    bool result = true;
    const IConstParamInfo& source = param.GetInfo();
    for (const CValueSubObject& sub : ValueSubObjects) {
        if ((parts & sub.part) == 0)
            continue;
        // A fresh description per sub-object, copied into its wrapper right after construction so
        // it replaces the wrapper's own.
        CParamInfo prepared;
        PrepareValueInfo(prepared, source, sub, writableInfo != nullptr);
        const Core::CCharString subId = Join(id, sub.suffix);
        bool registered = false;
        if (writableInfo != nullptr) {
            // Reads and writes go through writableInfo with this sub-object's getter and setter.
            // The source description's changed event is relayed as the sub-object's value event.
            auto* wrapper = new CWritableInfoValue(writableInfo, sub.getter, sub.setter, nullptr, nullptr,
                                                   &source.GetChangedEvent(), nullptr, nullptr);
            wrapper->GetParamInfo().CopyFrom(prepared);
            // A writable sub-object is also offered as ICaptureParam; the read-only branch below
            // offers only the const interface.
            registered = RegisterEntry<IValueEvents, IConstCaptureParam, ICaptureParam>(subId.GetString(), wrapper);
            // Adopted and listed only once registered; a refused wrapper is deleted here because
            // nothing else holds it.
            if (registered)
                AdoptSubObject(static_cast<CParamKind::Wrapper*>(wrapper));
            else
                delete wrapper;
        } else {
            auto* wrapper = new CInfoValue(&source, sub.getter, &source.GetChangedEvent(), nullptr, nullptr);
            wrapper->GetParamInfo().CopyFrom(prepared);
            registered = RegisterEntry<IValueEvents, IConstCaptureParam>(subId.GetString(), wrapper);
            if (registered)
                AdoptSubObject(static_cast<CParamKind::ConstWrapper*>(wrapper));
            else
                delete wrapper;
        }
        // The bit test at the top already chose this sub-object, so registered is evaluated for
        // every one; only the accumulated result can short-circuit.
        result = result && registered;
    }
    return result;
}

template <class T>
bool CSkinModel::RegisterParamObject(const char* id, T* object, int parts, int ownership, bool writableValues)
{
    // Taken before TakeOver, which may delete object.
    IConstCaptureParam& param = *object;
    bool result = true;
    // The interfaces an entry offers are chosen at compile time from what T converts to.
    // ICaptureParam appears only for writable kinds, and IRefreshTime only for kinds that have a
    // refresh period.
    if ((parts & kPartObject) != 0) {
        if constexpr (std::is_convertible_v<T*, ICaptureParam*>) {
            if constexpr (std::is_convertible_v<T*, Core::IRefreshTime*>)
                result = RegisterEntry<IValueEvents, IConstCaptureParam, ICaptureParam, Core::IRefreshTime>(id, object);
            else
                result = RegisterEntry<IValueEvents, IConstCaptureParam, ICaptureParam>(id, object);
        } else if constexpr (std::is_convertible_v<T*, Core::IRefreshTime*>) {
            result = RegisterEntry<IValueEvents, IConstCaptureParam, Core::IRefreshTime>(id, object);
        } else {
            result = RegisterEntry<IValueEvents, IConstCaptureParam>(id, object);
        }
    }
    // ".info" is attempted only if the object entry succeeded or was not requested.
    if (result)
        result = RegisterParamInfos(id, param, parts);
    // When parts is 0, TakeOver deletes an owned object here, and the block below is skipped
    // because it needs parts != 0.
    TakeOver(object, parts, ownership);
    if (result && parts != 0) {
        IParamInfo* writableInfo = nullptr;
        // Only a plain CCaptureParam registered with writableValues gets writable sub-objects;
        // every other kind gets read-only ones pinned as PrepareValueInfo describes.
        if constexpr (std::is_same_v<T, DataModel::Objects::CCaptureParam>)
            writableInfo = writableValues ? &object->GetParamInfo() : nullptr;
        result = RegisterValueSubObjects(id, param, writableInfo, parts);
    }
    return result;
}

// Serves both curves and surfaces; IWritable is the writable capture interface built from IConst's
// value and info types.
template <class IConst, class T>
bool CSkinModel::RegisterCurveObject(const char* id, T* object, int parts, int ownership)
{
    using IWritable = DataModel::TICaptureObject<typename IConst::ValueType, typename IConst::InfoType>;
    bool result = true;
    if ((parts & kPartObject) != 0) {
        // The else-if chain means an object offered as IWritable is never also offered as
        // IRefreshTime.
        if constexpr (std::is_convertible_v<T*, IWritable*>)
            result = RegisterEntry<IValueEvents, IConst, IWritable>(id, object);
        else if constexpr (std::is_convertible_v<T*, Core::IRefreshTime*>)
            result = RegisterEntry<IValueEvents, IConst, Core::IRefreshTime>(id, object);
        else
            result = RegisterEntry<IValueEvents, IConst>(id, object);
    }
    if (result && (parts & kPartInfo) != 0) {
        const auto& info = static_cast<IConst&>(*object).GetInfo();
        // && short-circuits, so ".y_info" is not attempted after ".x_info" fails.
        result = RegisterInfo(id, ".x_info", info.GetXInfo()) && RegisterInfo(id, ".y_info", info.GetYInfo());
        // Only surfaces have a third axis and a ".z_info" entry.
        if constexpr (std::is_same_v<IConst, IConstCaptureSurface>)
            result = result && RegisterInfo(id, ".z_info", info.GetZInfo());
    }
    TakeOver(object, parts, ownership);
    return result;
}

template <class IConst, class T>
bool CSkinModel::RegisterStringObject(const char* id, T* object, int parts, int ownership)
{
    bool result = true;
    // There is no info step, so of the mask only kPartObject and the nonzero test in TakeOver
    // matter.
    if ((parts & kPartObject) != 0) {
        if constexpr (std::is_convertible_v<T*, ICaptureString*>)
            result = RegisterEntry<IValueEvents, IConstCaptureString, ICaptureString>(id, object);
        else if constexpr (std::is_convertible_v<T*, Core::IRefreshTime*>)
            result = RegisterEntry<IValueEvents, IConstCaptureString, Core::IRefreshTime>(id, object);
        else
            result = RegisterEntry<IValueEvents, IConstCaptureString>(id, object);
    }
    TakeOver(object, parts, ownership);
    return result;
}

// Parameters.
bool CSkinModel::RegisterParam(const char* id, DataModel::Objects::CCaptureParam* object, int parts, int ownership)
{
    // The only overload that passes writableValues true.
    return RegisterParamObject(id, object, parts, ownership, true);
}
bool CSkinModel::RegisterParam(const char* id, CParamKind::Wrapper* object, int parts, int ownership)
{
    // Listed for DisconnectAll only when registration succeeded with something requested.
    const bool result = RegisterParamObject(id, object, parts, ownership, false);
    if (result && parts != 0)
        m_Disconnectables.push_back(object);
    return result;
}
bool CSkinModel::RegisterParam(const char* id, CParamKind::Proxy* object, int parts, int ownership)
{
    const bool result = RegisterParamObject(id, object, parts, ownership, false);
    // Proxies go to m_Proxies, which DisconnectAll only empties and never disconnects.
    if (result && parts != 0)
        m_Proxies.push_back(object);
    return result;
}
bool CSkinModel::RegisterParam(const char* id, CParamKind::TimerProxy* object, int parts, int ownership)
{
    // Timer proxies are put on neither list.
    return RegisterParamObject(id, object, parts, ownership, false);
}
bool CSkinModel::RegisterParam(const char* id, IConstCaptureParam* object, int parts, int ownership)
{
    return RegisterParamObject(id, object, parts, ownership, false);
}
bool CSkinModel::RegisterParam(const char* id, CParamKind::ConstWrapper* object, int parts, int ownership)
{
    const bool result = RegisterParamObject(id, object, parts, ownership, false);
    if (result && parts != 0)
        m_Disconnectables.push_back(object);
    return result;
}
bool CSkinModel::RegisterParam(const char* id, CParamKind::ConstProxy* object, int parts, int ownership)
{
    const bool result = RegisterParamObject(id, object, parts, ownership, false);
    if (result && parts != 0)
        m_Proxies.push_back(object);
    return result;
}
bool CSkinModel::RegisterParam(const char* id, CParamKind::ConstTimerProxy* object, int parts, int ownership)
{
    return RegisterParamObject(id, object, parts, ownership, false);
}

// Curves.
bool CSkinModel::RegisterCurve(const char* id, ICaptureCurve* object, int parts, int ownership)
{
    return RegisterCurveObject<IConstCaptureCurve>(id, object, parts, ownership);
}
bool CSkinModel::RegisterCurve(const char* id, CCurveKind::Proxy* object, int parts, int ownership)
{
    const bool result = RegisterCurveObject<IConstCaptureCurve>(id, object, parts, ownership);
    if (result && parts != 0)
        m_Proxies.push_back(object);
    return result;
}
bool CSkinModel::RegisterCurve(const char* id, IConstCaptureCurve* object, int parts, int ownership)
{
    return RegisterCurveObject<IConstCaptureCurve>(id, object, parts, ownership);
}
bool CSkinModel::RegisterCurve(const char* id, CCurveKind::ConstWrapper* object, int parts, int ownership)
{
    const bool result = RegisterCurveObject<IConstCaptureCurve>(id, object, parts, ownership);
    if (result && parts != 0)
        m_Disconnectables.push_back(object);
    return result;
}
bool CSkinModel::RegisterCurve(const char* id, CCurveKind::ConstProxy* object, int parts, int ownership)
{
    const bool result = RegisterCurveObject<IConstCaptureCurve>(id, object, parts, ownership);
    if (result && parts != 0)
        m_Proxies.push_back(object);
    return result;
}
bool CSkinModel::RegisterCurve(const char* id, CCurveKind::ConstTimerProxy* object, int parts, int ownership)
{
    return RegisterCurveObject<IConstCaptureCurve>(id, object, parts, ownership);
}

// Strings: only the object itself is ever published.
bool CSkinModel::RegisterString(const char* id, ICaptureString* object, int parts, int ownership)
{
    return RegisterStringObject<IConstCaptureString>(id, object, parts, ownership);
}
bool CSkinModel::RegisterString(const char* id, CStringKind::Wrapper* object, int parts, int ownership)
{
    const bool result = RegisterStringObject<IConstCaptureString>(id, object, parts, ownership);
    if (result && parts != 0)
        m_Disconnectables.push_back(object);
    return result;
}
bool CSkinModel::RegisterString(const char* id, CStringKind::Proxy* object, int parts, int ownership)
{
    const bool result = RegisterStringObject<IConstCaptureString>(id, object, parts, ownership);
    if (result && parts != 0)
        m_Proxies.push_back(object);
    return result;
}
bool CSkinModel::RegisterString(const char* id, IConstCaptureString* object, int parts, int ownership)
{
    return RegisterStringObject<IConstCaptureString>(id, object, parts, ownership);
}
bool CSkinModel::RegisterString(const char* id, CStringKind::ConstWrapper* object, int parts, int ownership)
{
    const bool result = RegisterStringObject<IConstCaptureString>(id, object, parts, ownership);
    if (result && parts != 0)
        m_Disconnectables.push_back(object);
    return result;
}
bool CSkinModel::RegisterString(const char* id, CStringKind::ConstProxy* object, int parts, int ownership)
{
    const bool result = RegisterStringObject<IConstCaptureString>(id, object, parts, ownership);
    if (result && parts != 0)
        m_Proxies.push_back(object);
    return result;
}
bool CSkinModel::RegisterString(const char* id, CStringKind::ConstTimerProxy* object, int parts, int ownership)
{
    return RegisterStringObject<IConstCaptureString>(id, object, parts, ownership);
}

// Surfaces: a writable one enters only as a cross-thread proxy.
bool CSkinModel::RegisterSurface(const char* id, CSurfaceKind::Proxy* object, int parts, int ownership)
{
    // The writable surface kind arrives as a proxy and is listed in m_Proxies like the other
    // proxies.
    const bool result = RegisterCurveObject<IConstCaptureSurface>(id, object, parts, ownership);
    if (result && parts != 0)
        m_Proxies.push_back(object);
    return result;
}
bool CSkinModel::RegisterSurface(const char* id, IConstCaptureSurface* object, int parts, int ownership)
{
    return RegisterCurveObject<IConstCaptureSurface>(id, object, parts, ownership);
}
bool CSkinModel::RegisterSurface(const char* id, CSurfaceKind::ConstWrapper* object, int parts, int ownership)
{
    const bool result = RegisterCurveObject<IConstCaptureSurface>(id, object, parts, ownership);
    if (result && parts != 0)
        m_Disconnectables.push_back(object);
    return result;
}
bool CSkinModel::RegisterSurface(const char* id, CSurfaceKind::ConstProxy* object, int parts, int ownership)
{
    const bool result = RegisterCurveObject<IConstCaptureSurface>(id, object, parts, ownership);
    if (result && parts != 0)
        m_Proxies.push_back(object);
    return result;
}
bool CSkinModel::RegisterSurface(const char* id, CSurfaceKind::ConstTimerProxy* object, int parts, int ownership)
{
    return RegisterCurveObject<IConstCaptureSurface>(id, object, parts, ownership);
}

bool CSkinModel::RegisterAction(const char* id, DataModel::Objects::IConstAction* object, int ownership)
{
    // There is no parts mask for actions, so TakeOver gets kPartsAll and an owned action is always
    // adopted, even when its registration is refused.
    const bool result = RegisterEntry<DataModel::Objects::IConstAction>(id, object);
    TakeOver(object, kPartsAll, ownership);
    return result;
}

bool CSkinModel::RegisterCollection(const char* id, DataModel::IConstCollection* object, int ownership)
{
    // Only registered collections are listed for DisconnectAll.
    const bool result = RegisterEntry<DataModel::IConstCollection>(id, object);
    TakeOver(object, kPartsAll, ownership);
    if (result)
        m_Disconnectables.push_back(object);
    return result;
}

bool CSkinModel::RegisterCollection(const char* id, DataModel::ICollection* object, int ownership)
{
    const bool result = RegisterEntry<DataModel::IConstCollection, DataModel::ICollection>(id, object);
    TakeOver(object, kPartsAll, ownership);
    if (result)
        m_Disconnectables.push_back(object);
    return result;
}

// --- Lists --------------------------------------------------------------------------------------

void CSkinModel::AddDisconnectable(DataModel::IDisconnectAndPause* link, int ownership)
{
    // A link is listed whatever its ownership. With ownership 1 it is also adopted, so the holder
    // deletes it after DisconnectAll has disconnected it.
    m_Links.push_back(link);
    if (ownership == 1)
        Adopt(new CoreUtilities::TDestroyAdapter<DataModel::IDisconnectAndPause>(link));
}

void CSkinModel::AddDisconnectable(Core::IDisconnect* object, int ownership)
{
    m_Disconnectables.push_back(object);
    if (ownership == 1)
        Adopt(new CoreUtilities::TDestroyAdapter<Core::IDisconnect>(object));
}

void CSkinModel::Adopt(Core::IDestroy* holder)
{
    // push_front makes Clear delete holders newest first.
    m_Adopted.push_front(holder);
}

// --- Persistence and exposure -------------------------------------------------------------------

void CSkinModel::HookPersistentListeners(Runtime::IDynamicObject& entry, bool add, Core::ICommand& listener)
{
    Core::IEventProvider* provider = nullptr;
    // An entry's value-changed event is preferred. A writable collection's count-changed event is
    // used otherwise, and an entry with neither gets no listener.
    if (auto* values = GetMemberAs<IValueEvents>(entry))
        provider = &values->GetValueChangedEvent();
    else if (auto* collection = GetMemberAs<DataModel::ICollection>(entry))
        provider = &collection->GetCountChangedEventProvider();
    if (provider == nullptr)
        return;
    if (add)
        provider->AddListener(&listener);
    else
        provider->RemoveListener(&listener);
}

bool CSkinModel::MakePersistent(const char* id, bool reportValueChanges)
{
    Runtime::IDynamicObject* entry = m_Objects.Find(id);
    // Fails for an unknown id, and also when the persistent dictionary refuses the id. Listeners
    // are hooked only after that registration succeeds.
    if (entry == nullptr || !m_PersistentObjects.Register(id, entry, false))
        return false;
    HookPersistentListeners(*entry, true, m_StateChangedListener);
    // The value listener is optional; every persistent entry gets the state listener.
    if (reportValueChanges)
        HookPersistentListeners(*entry, true, m_PersistentValueChangedListener);
    return true;
}

bool CSkinModel::Expose(const char* id)
{
    Runtime::IDynamicObject* entry = m_Objects.Find(id);
    // The exposed dictionary shares the entry that m_Objects holds and does not own it.
    return entry != nullptr && m_ExposedObjects.Register(id, entry, false);
}

void CSkinModel::Unregister(const char* id)
{
    // Both listeners are removed whether or not they were hooked, while the entry still exists,
    // before m_Objects drops it.
    if (Runtime::IDynamicObject* entry = m_Objects.Find(id)) {
        HookPersistentListeners(*entry, false, m_StateChangedListener);
        HookPersistentListeners(*entry, false, m_PersistentValueChangedListener);
    }
    // The dictionaries that only point at the entry let go of it before m_Objects, which holds it.
    m_ExposedObjects.Unregister(id);
    m_PersistentObjects.Unregister(id);
    m_Objects.Unregister(id);
}

// --- Enabled state and teardown -----------------------------------------------------------------

void CSkinModel::SetEnabled(bool enabled)
{
    // Setting the current state again fires no event.
    if (enabled == m_Enabled)
        return;
    m_Enabled = enabled;
    m_EnabledChangedEvent.Notify();
}

void CSkinModel::DisconnectAll()
{
    // Listeners of the enabled event hear of the shutdown before anything is disconnected.
    SetEnabled(false);
    // Only persistent entries ever had the model's listeners hooked.
    const std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject*>> walk(m_PersistentObjects.CreateIterator());
    for (walk->First(); !walk->IsDone(); walk->Next()) {
        HookPersistentListeners(*walk->GetCurrent(), false, m_StateChangedListener);
        HookPersistentListeners(*walk->GetCurrent(), false, m_PersistentValueChangedListener);
    }
    // Wrappers and collections are disconnected first, then links. The lists are cleared
    // afterwards, so a second call, from Clear or the destructor, disconnects nothing twice.
    for (Core::IDisconnect* object : m_Disconnectables)
        object->Disconnect();
    for (DataModel::IDisconnectAndPause* link : m_Links)
        link->Disconnect();
    m_Links.clear();
    m_Disconnectables.clear();
    m_Proxies.clear();
}

void CSkinModel::Clear()
{
    DisconnectAll();
    // Entries are dropped while the objects their members point at still exist; the objects are
    // deleted below.
    m_ExposedObjects.Clear();
    m_PersistentObjects.Clear();
    m_Objects.Clear();
    // After the swap m_Adopted is already empty while the holders run, and each holder is deleted
    // exactly once.
    std::list<Core::IDestroy*> adopted;
    adopted.swap(m_Adopted);
    for (Core::IDestroy* holder : adopted)
        delete holder;
}

}  // namespace Zephal::SkinEngine
