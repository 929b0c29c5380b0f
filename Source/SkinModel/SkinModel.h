/*
 * Declares the store of a skin's data model: an abstract interface and one implementation that
 * register parameters, curves, strings, surfaces, actions and collections by identifier. Each kind
 * has overloads that match the exact proxy, wrapper or interface type the caller holds. TModelKind
 * derives those types for each kind from a const and a writable interface, and ERequestedParts
 * gives the bits of the parts mask that most registrations take alongside an ownership flag.
 * Registered entries go into an all-objects dictionary, from which MakePersistent and Expose pick
 * subsets, and listener commands re-fire the model's own events when persistent objects change.
 * The implementation also keeps the links, disconnectables, proxies and adopted holders it must
 * cut or delete; Clear runs DisconnectAll first, and SaveState pairs with RestoreState through
 * CState.
 */
#pragma once

#include "Core/CharString.h"
#include "Core/Command.h"
#include "Core/Enable.h"
#include "Core/EventProvider.h"
#include "Core/Ownership.h"
#include "Core/Serializable.h"
#include "Core/SerializableNamedValue.h"
#include "Core/ThreadInvoker.h"
#include "Core/TimerProvider.h"
#include "DataModel/Action.h"
#include "DataModel/CaptureCurve.h"
#include "DataModel/CaptureObjectProxy.h"
#include "DataModel/CaptureObjectWrapper.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/CaptureString.h"
#include "DataModel/CaptureSurface.h"
#include "DataModel/DisconnectAndPause.h"
#include "DataModel/FormulaObjectsBudget.h"
#include "SkinModel/SkinModelExposure.h"
#include "SkinParser/CollectionInterfaces.h"
#include "SkinParser/DynamicObjectsDictionary.h"

#include <list>
#include <memory>
#include <vector>

namespace Zephal::SkinEngine {

using DataModel::Objects::ICaptureCurve;
using DataModel::Objects::ICaptureParam;
using DataModel::Objects::ICaptureString;
using DataModel::Objects::ICaptureSurface;
using DataModel::Objects::IConstCaptureCurve;
using DataModel::Objects::IConstCaptureParam;
using DataModel::Objects::IConstCaptureString;
using DataModel::Objects::IConstCaptureSurface;

// The faces under which proxies and wrappers of each kind enter a model.
template <class IConst, class IWritable>
struct TModelKind
{
    using ConstWrapper = DataModel::TIConstCaptureObjectWrapper<typename IConst::ValueType, typename IConst::InfoType>;
    using Wrapper = DataModel::TICaptureObjectWrapper<typename IConst::ValueType, typename IConst::InfoType>;
    using ConstProxy = DataModel::TIConstCaptureObjectProxy<IConst>;
    using Proxy = DataModel::TICaptureObjectProxy<IConst, IWritable>;
    using ConstTimerProxy = DataModel::TIConstCaptureObjectTimerProxy<IConst>;
    using TimerProxy = DataModel::TICaptureObjectTimerProxy<IConst, IWritable>;
};
using CParamKind = TModelKind<IConstCaptureParam, ICaptureParam>;
using CCurveKind = TModelKind<IConstCaptureCurve, ICaptureCurve>;
using CStringKind = TModelKind<IConstCaptureString, ICaptureString>;
using CSurfaceKind = TModelKind<IConstCaptureSurface, ICaptureSurface>;

// Bits of a requested-parts mask.
enum ERequestedParts
{
    // Each part has its own bit so that a mask can combine them; for example kPartObject |
    // kPartMin is 1 + 8 = 9.
    kPartObject = 1,
    kPartInfo = 2,
    kPartDefault = 4,
    kPartMin = 8,
    kPartMax = 16,
    // The union of all five bits, 1 + 2 + 4 + 8 + 16 = 31, so a mask equal to it requests every
    // part.
    kPartsAll = 31,
};

// The store of a skin's data model: objects by identifier, published under the interfaces they
// offer, the persistent and exposed subsets, and what the store owns or must disconnect.
// Ownership 1 hands an object to the store; any other value leaves it with the caller.
// A store and everything registered in it are used on the one thread that owns the model (the main
// thread for a skin, the model thread for a model document); nothing here locks.
class ISkinModel : public virtual Serialization::ISerializable, public virtual Core::IEnable
{
public:
    virtual const char* GetName() const = 0;
    virtual void SetName(const char* name) = 0;

    // The placeholders come back as writable interfaces even from an item model, whose pointers
    // lead to its parent's objects, so a write through them reaches every model that shares them.
    virtual ICaptureParam* GetParamPlaceholder() = 0;
    virtual ICaptureCurve* GetCurvePlaceholder() = 0;
    virtual ICaptureString* GetStringPlaceholder() = 0;
    virtual ICaptureSurface* GetSurfacePlaceholder() = 0;
    virtual DataModel::Objects::IConstAction* GetActionPlaceholder() = 0;
    virtual System::ITimerProvider* GetTimerProvider() = 0;
    virtual System::IThreadInvoker* GetModelThreadInvoker() = 0;
    // What the model's formula objects, its collection items' with them, may hold of the curves and
    // surfaces bound to their function parameters.
    virtual std::shared_ptr<DataModel::Objects::CFormulaObjectsBudget> GetFormulaObjectsBudget() = 0;

    // Overload resolution picks among these by the static pointer type, so a pointer whose class
    // converts equally well to two of the listed types is ambiguous unless it is cast to one of
    // them first.
    virtual bool RegisterParam(const char* id, DataModel::Objects::CCaptureParam* object, int parts, int ownership) = 0;
    virtual bool RegisterParam(const char* id, CParamKind::Wrapper* object, int parts, int ownership) = 0;
    virtual bool RegisterParam(const char* id, CParamKind::Proxy* object, int parts, int ownership) = 0;
    virtual bool RegisterParam(const char* id, CParamKind::TimerProxy* object, int parts, int ownership) = 0;
    virtual bool RegisterParam(const char* id, IConstCaptureParam* object, int parts, int ownership) = 0;
    virtual bool RegisterParam(const char* id, CParamKind::ConstWrapper* object, int parts, int ownership) = 0;
    virtual bool RegisterParam(const char* id, CParamKind::ConstProxy* object, int parts, int ownership) = 0;
    virtual bool RegisterParam(const char* id, CParamKind::ConstTimerProxy* object, int parts, int ownership) = 0;

    // Parts and ownership mean the same here as for parameters; the overload chosen decides which
    // interfaces the entry is published under.
    virtual bool RegisterCurve(const char* id, ICaptureCurve* object, int parts, int ownership) = 0;
    virtual bool RegisterCurve(const char* id, CCurveKind::Proxy* object, int parts, int ownership) = 0;
    virtual bool RegisterCurve(const char* id, IConstCaptureCurve* object, int parts, int ownership) = 0;
    virtual bool RegisterCurve(const char* id, CCurveKind::ConstWrapper* object, int parts, int ownership) = 0;
    virtual bool RegisterCurve(const char* id, CCurveKind::ConstProxy* object, int parts, int ownership) = 0;
    virtual bool RegisterCurve(const char* id, CCurveKind::ConstTimerProxy* object, int parts, int ownership) = 0;

    virtual bool RegisterString(const char* id, ICaptureString* object, int parts, int ownership) = 0;
    virtual bool RegisterString(const char* id, CStringKind::Wrapper* object, int parts, int ownership) = 0;
    virtual bool RegisterString(const char* id, CStringKind::Proxy* object, int parts, int ownership) = 0;
    virtual bool RegisterString(const char* id, IConstCaptureString* object, int parts, int ownership) = 0;
    virtual bool RegisterString(const char* id, CStringKind::ConstWrapper* object, int parts, int ownership) = 0;
    virtual bool RegisterString(const char* id, CStringKind::ConstProxy* object, int parts, int ownership) = 0;
    virtual bool RegisterString(const char* id, CStringKind::ConstTimerProxy* object, int parts, int ownership) = 0;

    virtual bool RegisterSurface(const char* id, CSurfaceKind::Proxy* object, int parts, int ownership) = 0;
    virtual bool RegisterSurface(const char* id, IConstCaptureSurface* object, int parts, int ownership) = 0;
    virtual bool RegisterSurface(const char* id, CSurfaceKind::ConstWrapper* object, int parts, int ownership) = 0;
    virtual bool RegisterSurface(const char* id, CSurfaceKind::ConstProxy* object, int parts, int ownership) = 0;
    virtual bool RegisterSurface(const char* id, CSurfaceKind::ConstTimerProxy* object, int parts, int ownership) = 0;

    // Actions and collections take no parts mask, so only the ownership flag decides whether the
    // store keeps them.
    virtual bool RegisterAction(const char* id, DataModel::Objects::IConstAction* object, int ownership) = 0;
    virtual bool RegisterCollection(const char* id, DataModel::IConstCollection* object, int ownership) = 0;
    virtual bool RegisterCollection(const char* id, DataModel::ICollection* object, int ownership) = 0;

    // The link and plain forms go to separate lists, m_Links and m_Disconnectables, which
    // DisconnectAll cuts while leaving the objects themselves in place.
    virtual void AddDisconnectable(DataModel::IDisconnectAndPause* link, int ownership) = 0;
    virtual void AddDisconnectable(Core::IDisconnect* object, int ownership) = 0;
    // Adopt takes no ownership flag: the holder goes on m_Adopted, which Clear empties newest
    // first.
    virtual void Adopt(Core::IDestroy* holder) = 0;

    virtual ISkinModelExposure& GetExposureRequests() = 0;
    // False for an id that is not registered or already in that list; nothing is logged.
    virtual bool MakePersistent(const char* id, bool reportValueChanges) = 0;
    // Expose adds to the exposed dictionary what MakePersistent adds to the persistent one; its
    // bool reports whether that happened.
    virtual bool Expose(const char* id) = 0;
    virtual const ISkinDynamicObjectsDictionary& GetExposedObjects() const = 0;
    virtual ISkinDynamicObjectsDictionary& GetExposedObjects() = 0;
    virtual const ISkinDynamicObjectsDictionary& GetPersistentObjects() const = 0;
    virtual ISkinDynamicObjectsDictionary& GetPersistentObjects() = 0;
    virtual const ISkinDynamicObjectsDictionary& GetObjects() const = 0;
    virtual ISkinDynamicObjectsDictionary& GetObjects() = 0;
    virtual void Unregister(const char* id) = 0;
    // Fired when any persistent object changes.
    virtual Core::IEventProvider& GetStateChangedEventProvider() = 0;
    // Fired when an object made persistent with reportValueChanges changes.
    virtual Core::IEventProvider& GetPersistentValueChangedEventProvider() = 0;
};

// The inheritance is virtual so that a class that also reaches ISerializable or IEnable through
// another base ends up with one shared subobject of each.
class CSkinModel : public virtual ISkinModel
{
public:
    // Forward-declared only, so the full definition must be visible before a caller can create one
    // to pass to SaveState or RestoreState.
    class CState;

    // None of the three is owned; the log goes to the all-objects dictionary only.
    CSkinModel(System::ITimerProvider* timers, System::IThreadInvoker* modelThread, Core::IMessageLog* log);
    // A model of a collection item: the timers, the model thread and the placeholders are the
    // parent's (which must outlive it), so that thousands of items do not each build and free a set
    // of placeholders.
    CSkinModel(ISkinModel& parent, Core::IMessageLog* log);
    // Copying is disabled because the model deletes what it owns, so two copies would share the
    // same raw pointers and free them twice.
    CSkinModel(const CSkinModel&) = delete;
    CSkinModel& operator=(const CSkinModel&) = delete;
    ~CSkinModel() override;

    Core::IMessageLog* SetMessageLog(Core::IMessageLog* log);

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    const char* GetName() const override { return m_Name.GetString(); }
    void SetName(const char* name) override { m_Name.SetString(name); }

    // Each getter returns a pointer set at construction: into m_OwnPlaceholders for a top-level
    // model, or into the parent's placeholders for an item model.
    ICaptureParam* GetParamPlaceholder() override { return m_ParamPlaceholder; }
    ICaptureCurve* GetCurvePlaceholder() override { return m_CurvePlaceholder; }
    ICaptureString* GetStringPlaceholder() override { return m_StringPlaceholder; }
    ICaptureSurface* GetSurfacePlaceholder() override { return m_SurfacePlaceholder; }
    DataModel::Objects::IConstAction* GetActionPlaceholder() override { return m_ActionPlaceholder; }
    System::ITimerProvider* GetTimerProvider() override { return m_TimerProvider; }
    System::IThreadInvoker* GetModelThreadInvoker() override { return m_ModelThread; }
    // Returns a copy of the shared pointer, so a caller keeps the budget alive even after the
    // model is gone; an item model hands out the same budget as its parent.
    std::shared_ptr<DataModel::Objects::CFormulaObjectsBudget> GetFormulaObjectsBudget() override
    {
        return m_FormulaObjects;
    }

    // A concrete CCaptureParam gets its own overload so that it matches exactly rather than
    // converting to one of the interface types below.
    bool RegisterParam(const char* id, DataModel::Objects::CCaptureParam* object, int parts, int ownership) override;
    bool RegisterParam(const char* id, CParamKind::Wrapper* object, int parts, int ownership) override;
    bool RegisterParam(const char* id, CParamKind::Proxy* object, int parts, int ownership) override;
    bool RegisterParam(const char* id, CParamKind::TimerProxy* object, int parts, int ownership) override;
    bool RegisterParam(const char* id, IConstCaptureParam* object, int parts, int ownership) override;
    bool RegisterParam(const char* id, CParamKind::ConstWrapper* object, int parts, int ownership) override;
    bool RegisterParam(const char* id, CParamKind::ConstProxy* object, int parts, int ownership) override;
    bool RegisterParam(const char* id, CParamKind::ConstTimerProxy* object, int parts, int ownership) override;

    bool RegisterCurve(const char* id, ICaptureCurve* object, int parts, int ownership) override;
    bool RegisterCurve(const char* id, CCurveKind::Proxy* object, int parts, int ownership) override;
    bool RegisterCurve(const char* id, IConstCaptureCurve* object, int parts, int ownership) override;
    bool RegisterCurve(const char* id, CCurveKind::ConstWrapper* object, int parts, int ownership) override;
    bool RegisterCurve(const char* id, CCurveKind::ConstProxy* object, int parts, int ownership) override;
    bool RegisterCurve(const char* id, CCurveKind::ConstTimerProxy* object, int parts, int ownership) override;

    bool RegisterString(const char* id, ICaptureString* object, int parts, int ownership) override;
    bool RegisterString(const char* id, CStringKind::Wrapper* object, int parts, int ownership) override;
    bool RegisterString(const char* id, CStringKind::Proxy* object, int parts, int ownership) override;
    bool RegisterString(const char* id, IConstCaptureString* object, int parts, int ownership) override;
    bool RegisterString(const char* id, CStringKind::ConstWrapper* object, int parts, int ownership) override;
    bool RegisterString(const char* id, CStringKind::ConstProxy* object, int parts, int ownership) override;
    bool RegisterString(const char* id, CStringKind::ConstTimerProxy* object, int parts, int ownership) override;

    bool RegisterSurface(const char* id, CSurfaceKind::Proxy* object, int parts, int ownership) override;
    bool RegisterSurface(const char* id, IConstCaptureSurface* object, int parts, int ownership) override;
    bool RegisterSurface(const char* id, CSurfaceKind::ConstWrapper* object, int parts, int ownership) override;
    bool RegisterSurface(const char* id, CSurfaceKind::ConstProxy* object, int parts, int ownership) override;
    bool RegisterSurface(const char* id, CSurfaceKind::ConstTimerProxy* object, int parts, int ownership) override;

    bool RegisterAction(const char* id, DataModel::Objects::IConstAction* object, int ownership) override;
    bool RegisterCollection(const char* id, DataModel::IConstCollection* object, int ownership) override;
    bool RegisterCollection(const char* id, DataModel::ICollection* object, int ownership) override;

    void AddDisconnectable(DataModel::IDisconnectAndPause* link, int ownership) override;
    void AddDisconnectable(Core::IDisconnect* object, int ownership) override;
    void Adopt(Core::IDestroy* holder) override;

    // Exposure requests are kept in m_Exposure, apart from the exposed dictionary that Expose
    // fills.
    ISkinModelExposure& GetExposureRequests() override { return m_Exposure; }
    bool MakePersistent(const char* id, bool reportValueChanges) override;
    bool Expose(const char* id) override;
    const ISkinDynamicObjectsDictionary& GetExposedObjects() const override { return m_ExposedObjects; }
    ISkinDynamicObjectsDictionary& GetExposedObjects() override { return m_ExposedObjects; }
    const ISkinDynamicObjectsDictionary& GetPersistentObjects() const override { return m_PersistentObjects; }
    ISkinDynamicObjectsDictionary& GetPersistentObjects() override { return m_PersistentObjects; }
    const ISkinDynamicObjectsDictionary& GetObjects() const override { return m_Objects; }
    ISkinDynamicObjectsDictionary& GetObjects() override { return m_Objects; }
    void Unregister(const char* id) override;
    Core::IEventProvider& GetStateChangedEventProvider() override { return m_StateChangedEvent; }
    Core::IEventProvider& GetPersistentValueChangedEventProvider() override { return m_PersistentValueChangedEvent; }

    bool IsEnabled() const override { return m_Enabled; }
    // Only SetEnabled is defined out of line; IsEnabled reads m_Enabled, which DisconnectAll also
    // clears, and changes are published on m_EnabledChangedEvent.
    void SetEnabled(bool enabled) override;
    Core::IEventProvider& GetEnableChangedEventProvider() override { return m_EnabledChangedEvent; }

    // Disables the model, unhooks its persistent objects and cuts every link and wrapper from its
    // sources; the dictionaries and the owned objects stay.
    void DisconnectAll();
    // DisconnectAll, then empties the dictionaries and deletes what the model owns, newest first.
    void Clear();

    // Snapshot of the persistent objects, and its application (counts first, then values).
    void SaveState(CState& state) const;
    void RestoreState(const CState& state);

private:
    // Applies the ownership flag to one registered object of any kind, which is why it is a
    // template over the object's type.
    template <class T>
    void TakeOver(T* object, int parts, int ownership);
    // The Interfaces pack must be written out at the call, while T is deduced from the object
    // argument, because a pack placed before a deduced parameter can only be filled explicitly.
    template <class... Interfaces, class T>
    bool RegisterEntry(const char* id, T* object);
    // One body serves every parameter overload; writableValues is what separates the writable ones
    // from the const ones.
    template <class T>
    bool RegisterParamObject(const char* id, T* object, int parts, int ownership, bool writableValues);
    // Curves, surfaces and strings use the same split as RegisterEntry: IConst is given at the
    // call, and T is deduced as the caller's exact type.
    template <class IConst, class T>
    bool RegisterCurveObject(const char* id, T* object, int parts, int ownership);
    template <class IConst, class T>
    bool RegisterSurfaceObject(const char* id, T* object, int parts, int ownership);
    template <class IConst, class T>
    bool RegisterStringObject(const char* id, T* object, int parts, int ownership);
    template <class TWrapper>
    void AdoptSubObject(TWrapper* wrapper);
    bool RegisterInfo(const char* id, const char* suffix, const DataModel::Objects::IConstParamInfo& info);
    bool RegisterParamInfos(const char* id, IConstCaptureParam& param, int parts);
    bool RegisterValueSubObjects(const char* id, IConstCaptureParam& param,
                                 DataModel::Objects::IParamInfo* writableInfo, int parts);
    // The same routine hooks and unhooks listeners, with add choosing which; listener is one of
    // the two TCommand members, so state changes and value changes can be wired separately for one
    // entry.
    void HookPersistentListeners(Runtime::IDynamicObject& entry, bool add, Core::ICommand& listener);
    // These are the targets of the listener commands; they re-fire the model's events to its own
    // subscribers.
    void NotifyStateChanged() { m_StateChangedEvent.Notify(); }
    void NotifyPersistentValueChanged() { m_PersistentValueChangedEvent.Notify(); }

    // DisconnectAll works through m_Links and m_Disconnectables; they hold raw pointers, so each
    // object listed must stay alive until the model disconnects or drops it.
    std::vector<DataModel::IDisconnectAndPause*> m_Links;
    std::vector<Core::IDisconnect*> m_Disconnectables;
    std::vector<DataModel::IProxyValueUpdate*> m_Proxies;
    // A list so that each new holder can go at the front and Clear can delete from begin to end,
    // newest first.
    std::list<Core::IDestroy*> m_Adopted;  // newest first

    // What a binding follows while its object is missing: "?" objects.
    struct CPlaceholders
    {
        CPlaceholders();
        DataModel::Objects::CCaptureParam param;
        DataModel::Objects::CCaptureCurve curve;
        DataModel::Objects::CCaptureSurface surface;
        DataModel::Objects::CCaptureString string;
        DataModel::Objects::CAction action;
    };
    // Null for a model that uses its parent's.
    std::unique_ptr<CPlaceholders> m_OwnPlaceholders;
    // These five are what the getters return whether or not m_OwnPlaceholders is set, so code that
    // uses them does not care which model built the placeholders.
    ICaptureParam* m_ParamPlaceholder;
    ICaptureCurve* m_CurvePlaceholder;
    ICaptureSurface* m_SurfacePlaceholder;
    ICaptureString* m_StringPlaceholder;
    DataModel::Objects::IConstAction* m_ActionPlaceholder;

    System::ITimerProvider* m_TimerProvider;
    System::IThreadInvoker* m_ModelThread;
    // A collection item's model shares its parent's.
    std::shared_ptr<DataModel::Objects::CFormulaObjectsBudget> m_FormulaObjects;

    // Both subset dictionaries are built with nullptr, while m_Objects is left for the
    // constructors to set up with the log.
    CDynamicObjectsDictionary m_PersistentObjects{nullptr};
    CDynamicObjectsDictionary m_ExposedObjects{nullptr};
    CDynamicObjectsDictionary m_Objects;

    Core::CCharString m_Name;
    Core::CEventProvider m_PersistentValueChangedEvent;
    Core::CEventProvider m_StateChangedEvent;
    Core::CEventProvider m_EnabledChangedEvent;
    // Declared after the events they fire, so they are initialized after those events and
    // destroyed before them; each is bound to this model and must not outlive it.
    Core::TCommand<CSkinModel> m_StateChangedListener{this, &CSkinModel::NotifyStateChanged};
    Core::TCommand<CSkinModel> m_PersistentValueChangedListener{this, &CSkinModel::NotifyPersistentValueChanged};
    // The in-class default is false, so a model stays disabled until SetEnabled turns it on,
    // unless a constructor does so.
    bool m_Enabled = false;
    CSkinModelExposure m_Exposure;
};

}  // namespace Zephal::SkinEngine
