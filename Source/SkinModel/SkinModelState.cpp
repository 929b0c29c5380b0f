/*
 * Takes snapshots of a model's persistent objects into a CState, writes and reads that state
 * through the serialization streams, and applies a state back to the model. SaveState walks the
 * persistent dictionary twice: first it records each collection's count as "<id>.count", then each
 * parameter, cloned curve and surface, and string. RestoreState disables the model and pauses its
 * links. It applies the counts before any value is looked up, resets to default every persistent
 * object the state does not name, sets the named values, then resumes. CState owns the cloned
 * functions and frees them in Clear.
 */
#include "SkinModel/SkinModelState.h"

#include "Core/CharStringHash.h"
#include "Core/IndexedName.h"
#include "Core/StdContainerSerializer.h"
#include "SkinModel/ModelInterfaces.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace Zephal::SkinEngine {

namespace {

// DeSerialize reads collection counts only when the stored "version" is at least this, so version
// 1 records skip them, as do records without a version, which read as 0.
constexpr int kStateVersion = 2;
// RestoreState drops this many trailing characters from a count name; "rows.count" (10 characters)
// gives the id "rows" (4).
constexpr int kCountSuffixLength = 6;  // ".count"

// A list item that failed to read gives up the function it may have read before failing.
template <class E>
void DiscardItem(E&)
{
}
// For pointer items, frees the function a partial read may have created and clears the pointer, so
// the dropped item leaves nothing behind.
template <class F>
void DiscardItem(Serialization::TSerializableNamedTypedPointer<F>& item)
{
    delete item.GetObject();
    item.SetObject(nullptr);
}

// Reads "<item>Count" and the items "<item>0", "<item>1", ... and stops at the first item that cannot
// be read, so a damaged count costs no more than the entries actually present.
template <class E>
class TListReader : public virtual Serialization::IDeSerialize
{
public:
    // Appends to the list as it stands; CState::DeSerialize clears its lists before reading.
    TListReader(std::list<E>& list, const char* itemName) : m_List(list), m_ItemName(itemName) {}

    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        int count = 0;
        // A missing or negative count fails the read before anything is appended.
        if (!stream.ReadInt(Serialization::MakeCountName(m_ItemName).GetString(), count) || count < 0)
            return false;
        for (int i = 0; i < count; ++i) {
            E item;
            if (!stream.ReadObject(Serialization::MakeIndexedName(m_ItemName, i).GetString(), item)) {
                DiscardItem(item);
                return false;
            }
            // Items read before a later failure stay in the list.
            m_List.push_back(item);
        }
        return true;
    }

private:
    std::list<E>& m_List;
    const char* m_ItemName;
};

template <class E>
bool WriteList(Serialization::IWriteDataStream& stream, const char* entry, const std::list<E>& list,
               const char* itemName)
{
    // ReadList reads such an entry back with the same item name.
    return stream.WriteObject(entry, Serialization::TStdContainerSerializer<std::list<E>>(&list, itemName));
}

template <class E>
bool ReadList(const Serialization::IReadDataStream& stream, const char* entry, std::list<E>& list, const char* itemName)
{
    TListReader<E> reader(list, itemName);
    return stream.ReadObject(entry, reader);
}

using CIdTable = std::unordered_map<Core::CCharString, Runtime::IDynamicObject*, CoreUtilities::CCharStringHash,
                                    CoreUtilities::CCharStringEquals>;

// Every (id, object) pair of a dictionary, walked with its two iterators side by side.
template <class Visit>
void ForEachEntry(ISkinDynamicObjectsDictionary& dictionary, Visit visit)
{
    // The walk stops when either iterator ends, so ids and objects pair up only if both iterators
    // yield entries in the same order.
    const std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject*>> objects(dictionary.CreateIterator());
    const std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(dictionary.CreateIdIterator());
    for (objects->First(), ids->First(); !objects->IsDone() && !ids->IsDone(); objects->Next(), ids->Next())
        visit(ids->GetValue(), *objects->GetCurrent());
}

template <class E>
void ForgetMentioned(CIdTable& table, const std::list<E>& items)
{
    // Ids not in the table are ignored by erase.
    for (const E& item : items)
        table.erase(item.GetName());
}

// An entry answering several capture interfaces has each of them set to its default.
void ResetToDefault(Runtime::IDynamicObject& entry)
{
    if (auto* param = GetMemberAs<ICaptureParam>(entry))
        param->Set(param->GetInfo().GetDefault());
    if (auto* curve = GetMemberAs<ICaptureCurve>(entry))
        curve->Set(curve->GetInfo().GetDefaultFunction());
    if (auto* text = GetMemberAs<ICaptureString>(entry))
        text->Set(text->GetInfo().GetDefault());
}

}  // namespace

// --- The stored record --------------------------------------------------------------------------

bool CSkinModel::CState::Serialize(Serialization::IWriteDataStream& stream) const
{
    // Each list is written even after an earlier write failed; putting the call before && keeps it
    // from being skipped, and the result is the AND of all writes.
    bool result = stream.WriteInt("version", kStateVersion);
    result = WriteList(stream, "paramStates", m_Params, "param") && result;
    result = WriteList(stream, "curveStates", m_Curves, "curve") && result;
    result = WriteList(stream, "surfaceStates", m_Surfaces, "surface") && result;
    result = WriteList(stream, "stringStates", m_Strings, "string") && result;
    result = WriteList(stream, "collectionCountStates", m_CollectionCounts, "collection") && result;
    return result;
}

bool CSkinModel::CState::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // Frees the functions of any earlier content so that the readers append to empty lists.
    Clear();
    int version = 0;
    // The result is ignored: a missing version leaves 0 and the record is read as an old one.
    stream.ReadInt("version", version);
    bool result = ReadList(stream, "paramStates", m_Params, "param");
    result = ReadList(stream, "curveStates", m_Curves, "curve") && result;
    result = ReadList(stream, "surfaceStates", m_Surfaces, "surface") && result;
    result = ReadList(stream, "stringStates", m_Strings, "string") && result;
    if (version >= kStateVersion)
        result = ReadList(stream, "collectionCountStates", m_CollectionCounts, "collection") && result;
    return result;
}

void CSkinModel::CState::Clear()
{
    // Items hold raw pointers that the state owns, so the functions are deleted before the lists
    // drop them.
    for (CCurveItem& item : m_Curves)
        delete item.GetObject();
    for (CSurfaceItem& item : m_Surfaces)
        delete item.GetObject();
    m_Params.clear();
    m_Curves.clear();
    m_Surfaces.clear();
    m_Strings.clear();
    m_CollectionCounts.clear();
}

// --- The model's own record ---------------------------------------------------------------------

bool CSkinModel::Serialize(Serialization::IWriteDataStream& stream) const
{
    // A temporary snapshot of the current values; its destructor frees the cloned functions after
    // writing.
    CState state;
    SaveState(state);
    return stream.WriteObject("state", state);
}

bool CSkinModel::DeSerialize(const Serialization::IReadDataStream& stream)
{
    CState state;
    // A state that failed to read, even partly, is not applied, so the model keeps its values.
    const bool result = stream.ReadObject("state", state);
    if (result)
        RestoreState(state);
    return result;
}

// --- Snapshot and restore -----------------------------------------------------------------------

void CSkinModel::SaveState(CState& state) const
{
    state.Clear();
    // The dictionary's iterators are created through a non-const interface; the walk only reads.
    auto& persistent = const_cast<CDynamicObjectsDictionary&>(m_PersistentObjects);
    // A collection "rows" holding 3 items becomes the item ("rows.count", 3).
    ForEachEntry(persistent, [&](const char* id, Runtime::IDynamicObject& entry) {
        if (auto* collection = GetMemberAs<DataModel::ICollection>(entry)) {
            Core::CCharString name(id);
            name.Append(".count");
            state.GetCollectionCounts().emplace_back(name.GetString(), collection->GetCount());
        }
    });
    ForEachEntry(persistent, [&](const char* id, Runtime::IDynamicObject& entry) {
        // An entry answering several interfaces lands in each matching list; curves and surfaces
        // are cloned, so the state owns its functions apart from the model.
        if (auto* param = GetMemberAs<ICaptureParam>(entry))
            state.GetParams().emplace_back(id, param->Get());
        if (auto* curve = GetMemberAs<ICaptureCurve>(entry))
            state.GetCurves().emplace_back(id, curve->Get().Clone());
        if (auto* surface = GetMemberAs<ICaptureSurface>(entry))
            state.GetSurfaces().emplace_back(id, surface->Get().Clone());
        if (auto* text = GetMemberAs<IConstCaptureString>(entry))
            state.GetStrings().emplace_back(id, Core::CCharString(text->Get()));
    });
}

// A stored count reaches the collection only when it is not negative, and brought inside the range
// of the collection's published count when there is one (its maximum winning over a larger minimum).
static int BoundedCount(ISkinDynamicObjectsDictionary& objects, const Core::CCharString& countId, int count)
{
    // The published count parameter is looked up under the full "<id>.count" name in the model's
    // m_Objects, not in the persistent dictionary.
    auto* published = FindObject<IConstCaptureParam>(&objects, countId.GetString(), false);
    if (published == nullptr)
        return count;
    // Bounds below zero become zero. With min 2 and max 8, a count of 10 gives 8; with min 5 and
    // max 3, min becomes 3 and a count of 1 gives 3.
    const double max = std::max(0.0, static_cast<double>(published->GetInfo().GetMax()));
    const double min = std::min(std::max(0.0, static_cast<double>(published->GetInfo().GetMin())), max);
    // The cast truncates a fractional bound: with min 2.5, a count of 1 is clamped to 2.5 and
    // returns 2.
    return static_cast<int>(std::clamp(static_cast<double>(count), min, max));
}

void CSkinModel::RestoreState(const CState& state)
{
    // Disabling and pausing wrap the whole restore, and are undone at the end in the reverse
    // order.
    SetEnabled(false);
    for (DataModel::IDisconnectAndPause* link : m_Links)
        link->SetPaused(true);
    for (DataModel::IProxyValueUpdate* proxy : m_Proxies)
        proxy->UpdateValue();

    for (const CState::CCountItem& item : state.GetCollectionCounts()) {
        const Core::CCharString& name = item.GetName();
        // Any name no longer than the suffix, such as ".count" itself, is skipped, as is a
        // negative stored count; the last six characters are dropped whatever they are.
        if (name.GetLength() <= kCountSuffixLength || item.GetValue() < 0)
            continue;
        Core::CCharString id;
        id.AssignLeft(name, name.GetLength() - kCountSuffixLength, false);
        DataModel::ICollection* collection = FindCollection(&m_PersistentObjects, id.GetString(), false);
        const int count = BoundedCount(m_Objects, name, item.GetValue());
        // SetCount runs only on a real change, so collections already at the count raise no count
        // events.
        if (collection != nullptr && count >= 0 && collection->GetCount() != count)
            collection->SetCount(count);
    }

    // Starts from every persistent entry by id. Each id named in any list of the state is removed,
    // and the rest are reset. A count name removes only an entry whose id is exactly "<id>.count".
    CIdTable unmentioned(100);
    ForEachEntry(m_PersistentObjects, [&](const char* id, Runtime::IDynamicObject& entry) {
        unmentioned.emplace(Core::CCharString(id), &entry);
    });
    ForgetMentioned(unmentioned, state.GetParams());
    ForgetMentioned(unmentioned, state.GetCurves());
    ForgetMentioned(unmentioned, state.GetSurfaces());
    ForgetMentioned(unmentioned, state.GetStrings());
    ForgetMentioned(unmentioned, state.GetCollectionCounts());
    for (auto& [id, entry] : unmentioned)
        ResetToDefault(*entry);

    for (const CState::CParamItem& item : state.GetParams()) {
        ICaptureParam* param = FindParameter(&m_PersistentObjects, item.GetName().GetString(), false);
        // A stored NaN or infinity is skipped; the parameter was named in the state, so it was not
        // reset and keeps its current value.
        if (param != nullptr && std::isfinite(item.GetValue()))
            param->Set(item.GetValue());
    }
    for (const CState::CCurveItem& item : state.GetCurves()) {
        ICaptureCurve* curve = FindCurve(&m_PersistentObjects, item.GetName().GetString(), false);
        // A curve whose function failed to read is null and is skipped.
        if (curve != nullptr && item.GetObject() != nullptr)
            curve->Set(*item.GetObject());
    }
    for (const CState::CSurfaceItem& item : state.GetSurfaces()) {
        ICaptureSurface* surface = FindSurface(&m_PersistentObjects, item.GetName().GetString(), false);
        if (surface != nullptr && item.GetObject() != nullptr)
            surface->Set(*item.GetObject());
    }
    for (const CState::CStringItem& item : state.GetStrings()) {
        ICaptureString* text = FindString(&m_PersistentObjects, item.GetName().GetString(), false);
        if (text != nullptr)
            text->Set(item.GetValue().GetString());
    }

    for (DataModel::IDisconnectAndPause* link : m_Links)
        link->SetPaused(false);
    SetEnabled(true);
}

}  // namespace Zephal::SkinEngine
