/*
 * Publishes the objects that one skin model exposes inside another skin model. ExposeModelObjects
 * registers the source's own entries in the target's dictionary under their published names.
 * ExposeModelObjectsMT first lists, on the source's thread, each exposed object that offers a
 * capture interface, together with its kind and name. Then, on the caller's thread, it asks the
 * requests how many parts to publish and registers one cross-thread proxy per kept object.
 * RemoveExposedObjects unregisters ids by name, and LoadSkinModel runs a parser and a model
 * factory over a document.
 */
#include "GUIHost/ModelObjectsExposure.h"

#include "GUIHost/CallCommand.h"
#include "GUIHost/CaptureValueMTProxy.h"
#include "GUIHost/ObjectMTProxy.h"
#include "SkinModel/ModelInterfaces.h"
#include "SkinModel/SkinModelFactory.h"
#include "SkinParser/SkinParser.h"

#include <memory>
#include <string>
#include <vector>

namespace Zephal::Audio::Plugin {

namespace {

using namespace DataModel::Objects;
using SkinEngine::ISkinModel;
using SkinEngine::ISkinModelExposure;

// The part count used for every kind when there are no requests, and for each requested string.
constexpr int kPartsWithoutRequests = 7;

// The name under which a source model's object is published: "<model>.<id>", or "<id>".
Core::CCharString PublishedName(const ISkinModel& source, const char* id)
{
    // For example, source "Synth" with id "Cutoff" gives "Synth.Cutoff"; an unnamed source gives
    // "Cutoff".
    Core::CCharString name(source.GetName());
    if (name.GetLength() > 0)
        name.Append(".");
    name.Append(id);
    return name;
}

// Walks a model's exposed objects with their ids (both iterators walk the same order).
template <class Visit>
void ForEachExposed(ISkinModel& model, Visit visit)
{
    SkinEngine::ISkinDynamicObjectsDictionary& exposed = model.GetExposedObjects();
    const std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(exposed.CreateIdIterator());
    const std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject*>> objects(exposed.CreateIterator());
    // The loop stops as soon as either iterator runs out, so entries beyond the shorter walk are
    // never visited.
    for (ids->First(), objects->First(); !ids->IsDone() && !objects->IsDone(); ids->Next(), objects->Next())
        visit(ids->GetValue(), *objects->GetCurrent());
}

// The kinds a cross-thread proxy is made for, in the order they are asked for: a surface before a
// curve, a curve before a parameter, a parameter before a string; of each kind, writable first.
enum class EKind
{
    kSurface,
    kConstSurface,
    kCurve,
    kConstCurve,
    kParam,
    kConstParam,
    kString,
    kConstString,
    kNone,
};

// One exposed object of the source, as found on the source's thread.
struct CFoundObject
{
    Core::CCharString name;
    // Stays kNone when the entry offers none of the eight interfaces.
    EKind kind = EKind::kNone;
    void* object = nullptr;  // the interface of the kind, as GetMemberAs gave it
};

template <class I>
bool Offers(Runtime::IDynamicObject& entry, EKind kind, CFoundObject& found)
{
    I* object = SkinEngine::GetMemberAs<I>(entry);
    // A null result reports false so that FindKind goes on to the next interface.
    if (object == nullptr)
        return false;
    found.kind = kind;
    found.object = object;
    return true;
}

void FindKind(Runtime::IDynamicObject& entry, CFoundObject& found)
{
    // Short-circuit order decides the kind: the first interface offered wins. An object offering
    // both ICaptureParam and IConstCaptureParam is therefore found as kParam.
    Offers<ICaptureSurface>(entry, EKind::kSurface, found) ||
        Offers<IConstCaptureSurface>(entry, EKind::kConstSurface, found) ||
        Offers<ICaptureCurve>(entry, EKind::kCurve, found) ||
        Offers<IConstCaptureCurve>(entry, EKind::kConstCurve, found) ||
        Offers<ICaptureParam>(entry, EKind::kParam, found) ||
        Offers<IConstCaptureParam>(entry, EKind::kConstParam, found) ||
        Offers<ICaptureString>(entry, EKind::kString, found) ||
        Offers<IConstCaptureString>(entry, EKind::kConstString, found);
}

// The parts to publish of an object of the kind under the name; 0 skips it.
int RequestedParts(ISkinModelExposure* requests, EKind kind, const char* name)
{
    // Without requests, every kind gets the same part count.
    if (requests == nullptr)
        return kPartsWithoutRequests;
    switch (kind) {
    case EKind::kSurface:
    case EKind::kConstSurface:
        return requests->GetRequestedSurfaceParts(name);
    case EKind::kCurve:
    case EKind::kConstCurve:
        return requests->GetRequestedCurveParts(name);
    case EKind::kParam:
    case EKind::kConstParam:
        return requests->GetRequestedParts(name);
    case EKind::kString:
    case EKind::kConstString:
        // Strings have no part query; a requested string gets the full count, and any other string
        // gets 0.
        return requests->IsRequested(name) ? kPartsWithoutRequests : 0;
    case EKind::kNone:
        break;
    }
    // kNone, or a kind the switch does not list, is skipped.
    return 0;
}

// Makes the proxy of the found object and hands it to the target with ownership.
bool RegisterProxy(ISkinModel& target, const CFoundObject& found, int parts, System::IThreadInvoker* users,
                   System::IThreadInvoker* owner)
{
    using namespace SkinEngine;
    const char* name = found.name.GetString();
    switch (found.kind) {
    case EKind::kSurface:
        // found.object was stored from exactly this interface pointer in Offers, with kind set
        // alongside it, so casting back to it matches. The cast of the new proxy selects the
        // writable or read-only RegisterSurface overload.
        return target.RegisterSurface(name,
                                      static_cast<CSurfaceKind::Proxy*>(new CCaptureSurfaceMTProxy(
                                          *static_cast<ICaptureSurface*>(found.object), users, owner)),
                                      parts, 1);
    case EKind::kConstSurface:
        return target.RegisterSurface(name,
                                      static_cast<CSurfaceKind::ConstProxy*>(new CConstCaptureSurfaceMTProxy(
                                          *static_cast<IConstCaptureSurface*>(found.object), users, owner)),
                                      parts, 1);
    case EKind::kCurve:
        return target.RegisterCurve(name,
                                    static_cast<CCurveKind::Proxy*>(new CCaptureCurveMTProxy(
                                        *static_cast<ICaptureCurve*>(found.object), users, owner)),
                                    parts, 1);
    case EKind::kConstCurve:
        return target.RegisterCurve(name,
                                    static_cast<CCurveKind::ConstProxy*>(new CConstCaptureCurveMTProxy(
                                        *static_cast<IConstCaptureCurve*>(found.object), users, owner)),
                                    parts, 1);
    case EKind::kParam:
        return target.RegisterParam(name,
                                    static_cast<CParamKind::Proxy*>(new CCaptureParamMTProxy(
                                        *static_cast<ICaptureParam*>(found.object), users, owner)),
                                    parts, 1);
    case EKind::kConstParam:
        return target.RegisterParam(name,
                                    static_cast<CParamKind::ConstProxy*>(new CConstCaptureParamMTProxy(
                                        *static_cast<IConstCaptureParam*>(found.object), users, owner)),
                                    parts, 1);
    case EKind::kString:
        return target.RegisterString(name,
                                     static_cast<CStringKind::Proxy*>(new CCaptureStringMTProxy(
                                         *static_cast<ICaptureString*>(found.object), users, owner)),
                                     parts, 1);
    case EKind::kConstString:
        return target.RegisterString(name,
                                     static_cast<CStringKind::ConstProxy*>(new CConstCaptureStringMTProxy(
                                         *static_cast<IConstCaptureString*>(found.object), users, owner)),
                                     parts, 1);
    case EKind::kNone:
        break;
    }
    // An object with no kind registers nothing and does not count as a failure.
    return true;
}

// Lists the source's exposed objects with their kinds, on the source's thread, so that its
// dictionary and objects are read only where they live.
std::vector<CFoundObject> ListExposedObjects(ISkinModel& source)
{
    std::vector<CFoundObject> found;
    // The lambda fills found by reference on the source's thread; the vector is read only after
    // Send has run the command.
    auto list = DataModel::TCallCommand([&source, &found] {
        ForEachExposed(source, [&source, &found](const char* id, Runtime::IDynamicObject& entry) {
            CFoundObject object;
            FindKind(entry, object);
            // Objects with none of the capture interfaces are dropped here, so every returned
            // entry has a kind.
            if (object.kind == EKind::kNone)
                return;
            object.name = PublishedName(source, id);
            found.push_back(std::move(object));
        });
    });
    // With no invoker, the source runs on this thread and the listing runs at once.
    if (System::IThreadInvoker* owner = source.GetModelThreadInvoker())
        owner->Send(&list, false);
    else
        list.Execute();
    return found;
}

}  // namespace

bool ExposeModelObjects(ISkinModel& target, ISkinModel& source, ISkinModelExposure* requests)
{
    bool result = true;
    SkinEngine::ISkinDynamicObjectsDictionary& objects = target.GetObjects();
    ForEachExposed(source, [&](const char* id, Runtime::IDynamicObject& entry) {
        const Core::CCharString name = PublishedName(source, id);
        // With requests, an entry is skipped whenever the curve-part query returns 0 for its name,
        // whatever the entry's kind.
        if (requests != nullptr && requests->GetRequestedCurveParts(name.GetString()) == 0)
            return;
        // Register is called before result is tested, so one refused name does not stop the later
        // registrations; result then stays false.
        result = objects.Register(name.GetString(), &entry, false) && result;
    });
    return result;
}

bool ExposeModelObjectsMT(ISkinModel& target, ISkinModel& source, ISkinModelExposure* requests)
{
    // The target's invoker becomes the proxies' users' thread and the source's invoker becomes
    // their owner thread. Either may be null, as for a source and users on one thread.
    System::IThreadInvoker* users = target.GetModelThreadInvoker();
    System::IThreadInvoker* owner = source.GetModelThreadInvoker();
    bool result = true;
    // The listing is taken once, before any proxy is built, so the source's dictionary is not
    // walked from this thread.
    for (const CFoundObject& found : ListExposedObjects(source)) {
        const int parts = RequestedParts(requests, found.kind, found.name.GetString());
        if (parts == 0)
            continue;
        // As above, the proxy is registered even after an earlier failure.
        result = RegisterProxy(target, found, parts, users, owner) && result;
    }
    return result;
}

void RemoveExposedObjects(ISkinModel& model, ISkinModel& other)
{
    // The ids are copied first: model and other may be one model, whose dictionary then changes.
    std::vector<std::string> ids;
    // Walks other's all-objects dictionary, not its exposed objects.
    const std::unique_ptr<Containers::IConstValueIterator<const char*>> walk(other.GetObjects().CreateIdIterator());
    for (walk->First(); !walk->IsDone(); walk->Next())
        ids.emplace_back(walk->GetValue());
    for (const std::string& id : ids)
        model.Unregister(id.c_str());
}

bool LoadSkinModel(const char* path, ISkinModel& model, Core::IMessageLog* log)
{
    auto parser = std::make_unique<SkinEngine::CSkinParser>(log);
    // The factory receives the parser's pointer, so the parser must stay alive while the factory
    // is in use.
    auto factory = std::make_unique<SkinEngine::CSkinModelFactory>(log, parser.get(), &model, nullptr, nullptr);
    const bool loaded = factory->RunModelPass(path, true);
    // The factory is released before the parser it points to, and both are released before the
    // result is returned.
    factory.reset();
    parser.reset();
    return loaded;
}

}  // namespace Zephal::Audio::Plugin
