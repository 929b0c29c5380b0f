/*
 * Covers how CSkinModel stores, owns, lists and looks up registered objects. Registration takes a
 * parts mask and an ownership value. The mask decides which entries appear under the id and its
 * suffixes; the ownership decides whether the model deletes the object at once, at Clear, or not
 * at all. Other tests follow the disconnect lists, refused duplicate ids, the persistent and
 * exposed lists with their events, the enabled flag, the placeholders that answer for missing
 * objects, and typed lookups with the messages they log. Tests that register stack objects call
 * Clear before those objects are destroyed.
 */
#include "DataModel/CaptureCurve.h"
#include "DataModel/CaptureString.h"
#include "DataModel/CaptureSurface.h"
#include "SkinModel/ModelInterfaces.h"
#include "SkinModel/SkinModel.h"
#include "SkinModel/support/FakeModelObjects.h"
#include "SkinModel/support/ModelTestSupport.h"
#include "Support/EventRecorders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

namespace Zephal::SkinEngine {
namespace {
namespace ZEPHAL_UNITY_ID {

using DataModel::Objects::CAction;
using DataModel::Objects::CCaptureCurve;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CCaptureString;
using DataModel::Objects::CCaptureSurface;
using Testing::CFakeCollection;
using Testing::CFakeLink;
using Testing::CFakeParamProxy;
using Testing::CFakeParamWrapper;
using Testing::CJournal;
using Testing::CTrackedParam;
using Testing::Messages;
using TestSupport::CChangeCounter;

// Collects every id the dictionary's iterator yields into a set, so comparisons ignore order; the
// iterator is owned here and freed on return.
std::set<std::string> Ids(ISkinDynamicObjectsDictionary& dictionary)
{
    std::set<std::string> ids;
    const std::unique_ptr<Containers::IConstValueIterator<const char*>> walk(dictionary.CreateIdIterator());
    for (walk->First(); !walk->IsDone(); walk->Next())
        ids.insert(walk->GetValue());
    return ids;
}

class SkinModelStoreTest : public ::testing::Test
{
protected:
    // Declared before the model, so the log outlives it; tests read the messages the model writes
    // into it.
    CoreUtilities::CMemMessageLog m_Log;
    CSkinModel m_Model{nullptr, nullptr, &m_Log};
};

// --- Registration by parts and ownership ----------------------------------------------------------

struct CRegistrationCase
{
    // Bit mask of entries: 1 gives the id itself, 2 gives the .info entry, and 31 gives all five
    // of id, info, default, min and max.
    int parts;
    // In these cases 0 and 2 never delete the object; 1 makes Clear delete it, or deletes it at
    // once when no entry holds it.
    int ownership;
    std::set<std::string> entries;
    // Whether registration itself deleted the object.
    bool deletedAtOnce;
    // Whether Clear deleted it.
    bool deletedByClear;
};

class SkinModelRegistrationTest : public ::testing::TestWithParam<CRegistrationCase>
{
};

TEST_P(SkinModelRegistrationTest, PartsDecideTheEntriesAndOwnershipTheLifetime)
{
    const CRegistrationCase& c = GetParam();
    // A CTrackedParam appends its name to the journal when deleted, so the journal size counts
    // deletions.
    CJournal journal;
    auto* param = new CTrackedParam(journal, "g");
    Testing::SetUpParam(*param, 0.0f, 10.0f, 5.0f);
    {
        CSkinModel model(nullptr, nullptr, nullptr);
        EXPECT_TRUE(model.RegisterParam("g", static_cast<CCaptureParam*>(param), c.parts, c.ownership));
        EXPECT_EQ(Ids(model.GetObjects()), c.entries);
        EXPECT_EQ(journal.size(), c.deletedAtOnce ? 1u : 0u);
        model.Clear();
        EXPECT_TRUE(Ids(model.GetObjects()).empty());
        EXPECT_EQ(journal.size(), (c.deletedAtOnce || c.deletedByClear) ? 1u : 0u);
    }
    // Frees the parameter only when the model never did, so each case deletes it exactly once.
    if (journal.empty())
        delete param;
}

const std::set<std::string> AllParamEntries = {"g", "g.info", "g.default", "g.min", "g.max"};

INSTANTIATE_TEST_SUITE_P(
    Masks, SkinModelRegistrationTest,
    ::testing::Values(CRegistrationCase{0, 0, {}, false, false}, CRegistrationCase{0, 1, {}, true, false},
                      CRegistrationCase{0, 2, {}, false, false}, CRegistrationCase{1, 0, {"g"}, false, false},
                      CRegistrationCase{1, 1, {"g"}, false, true}, CRegistrationCase{1, 2, {"g"}, false, false},
                      CRegistrationCase{2, 1, {"g.info"}, false, true},
                      CRegistrationCase{31, 0, AllParamEntries, false, false},
                      CRegistrationCase{31, 1, AllParamEntries, false, true},
                      CRegistrationCase{31, 2, AllParamEntries, false, false}));

TEST_F(SkinModelStoreTest, WrappersJoinTheDisconnectListAndProxiesTheProxyListOnlyWhenRegistered)
{
    CFakeParamWrapper registered;
    CFakeParamWrapper notRequested;
    CFakeParamProxy proxy;
    CFakeParamProxy proxyNotRequested;
    EXPECT_TRUE(m_Model.RegisterParam("w", static_cast<CParamKind::Wrapper*>(&registered), 1, 0));
    EXPECT_TRUE(m_Model.RegisterParam("n", static_cast<CParamKind::Wrapper*>(&notRequested), 0, 0));
    EXPECT_TRUE(m_Model.RegisterParam("p", static_cast<CParamKind::Proxy*>(&proxy), 1, 0));
    EXPECT_TRUE(m_Model.RegisterParam("q", static_cast<CParamKind::Proxy*>(&proxyNotRequested), 0, 0));

    // Only the wrapper registered with parts 1 is disconnected; the one registered with parts 0
    // never is.
    m_Model.DisconnectAll();
    EXPECT_EQ(registered.GetDisconnects(), 1);
    EXPECT_EQ(notRequested.GetDisconnects(), 0);
    m_Model.DisconnectAll();  // the lists were emptied
    EXPECT_EQ(registered.GetDisconnects(), 1);
    m_Model.Clear();  // before the registered locals go
}

TEST_F(SkinModelStoreTest, LinksAndCollectionsAreDisconnectedCollectionsFirst)
{
    std::vector<std::string> order;
    // Both local types record their Disconnect calls into the shared order vector.
    struct CLink : CFakeLink
    {
        std::vector<std::string>* order;
        void Disconnect() override { order->push_back("link"); }
    };
    struct CCollection : CFakeCollection
    {
        std::vector<std::string>* order;
        void Disconnect() override { order->push_back("collection"); }
    };
    auto* link = new CLink;
    link->order = &order;
    CCollection collection;
    collection.order = &order;
    // Ownership 1 hands the heap-allocated link to the model.
    m_Model.AddDisconnectable(static_cast<DataModel::IDisconnectAndPause*>(link), 1);
    EXPECT_TRUE(m_Model.RegisterCollection("c", static_cast<DataModel::ICollection*>(&collection), 0));
    // The link is added before the collection is registered, yet the collection is disconnected
    // first.
    m_Model.DisconnectAll();
    EXPECT_EQ(order, (std::vector<std::string>{"collection", "link"}));
    m_Model.Clear();  // deletes the adopted link under ASan
}

// --- Duplicates, persistence, exposure --------------------------------------------------------------

TEST_F(SkinModelStoreTest, ADuplicateIdIsRefusedOnceAndTheOwnedLoserLivesUntilClear)
{
    CJournal journal;
    auto* first = new CTrackedParam(journal, "first");
    auto* second = new CTrackedParam(journal, "second");
    EXPECT_TRUE(m_Model.RegisterParam("g", static_cast<CCaptureParam*>(first), 1, 1));
    // Refused with one logged message; the refused owned object is not deleted now but at Clear.
    EXPECT_FALSE(m_Model.RegisterParam("g", static_cast<CCaptureParam*>(second), 1, 1));
    EXPECT_EQ(Messages(m_Log),
              (std::vector<std::string>{"0:'g' : this object identifier already exists, use another identifier."}));
    // The first registration keeps the id.
    EXPECT_EQ(FindParameter(&m_Model.GetObjects(), "g", true), first);
    EXPECT_TRUE(journal.empty());
    m_Model.Clear();
    EXPECT_EQ(journal, (CJournal{"second", "first"}));  // newest first
}

TEST_F(SkinModelStoreTest, PersistentObjectsFireTheStateEventsOncePerChange)
{
    CCaptureParam gain;
    Testing::SetUpParam(gain, 0.0f, 10.0f, 5.0f);
    CFakeCollection collection;
    m_Model.RegisterParam("gain", &gain, 1, 0);
    m_Model.RegisterCollection("c", static_cast<DataModel::ICollection*>(&collection), 0);
    CChangeCounter stateChanged;
    CChangeCounter valueChanged;
    m_Model.GetStateChangedEventProvider().AddListener(&stateChanged);
    m_Model.GetPersistentValueChangedEventProvider().AddListener(&valueChanged);

    // True only on the first call for an existing id; a repeat or an unknown id returns false.
    EXPECT_TRUE(m_Model.MakePersistent("gain", true));
    EXPECT_FALSE(m_Model.MakePersistent("gain", true));
    EXPECT_TRUE(m_Model.MakePersistent("c", false));
    EXPECT_FALSE(m_Model.MakePersistent("missing", true));
    // A change of the persistent parameter raises both the state event and the persistent-value
    // event once.
    gain.Set(7.0f);
    EXPECT_EQ(stateChanged.GetCount(), 1);
    EXPECT_EQ(valueChanged.GetCount(), 1);
    // The count change of c, made persistent with false, raises only the state event.
    collection.SetCount(3);
    EXPECT_EQ(stateChanged.GetCount(), 2);
    EXPECT_EQ(valueChanged.GetCount(), 1);

    // Exposing follows the same rule: the first call succeeds, while a repeat or a missing id
    // fails.
    EXPECT_TRUE(m_Model.Expose("gain"));
    EXPECT_FALSE(m_Model.Expose("gain"));
    EXPECT_FALSE(m_Model.Expose("missing"));
    EXPECT_EQ(Ids(m_Model.GetExposedObjects()), (std::set<std::string>{"gain"}));
    EXPECT_TRUE(m_Log.GetAllMessagesCount() == 0);  // neither list logs

    // Unregistering drops gain from both the exposed and the persistent lists, and its later
    // changes no longer raise the state event.
    m_Model.Unregister("gain");
    EXPECT_TRUE(Ids(m_Model.GetExposedObjects()).empty());
    EXPECT_EQ(Ids(m_Model.GetPersistentObjects()), (std::set<std::string>{"c"}));
    gain.Set(1.0f);
    EXPECT_EQ(stateChanged.GetCount(), 2);

    m_Model.DisconnectAll();  // unhooks the persistent collection too
    collection.SetCount(4);
    // The count change after DisconnectAll raises no state event.
    EXPECT_EQ(stateChanged.GetCount(), 2);
    m_Model.Clear();  // before the registered locals go
}

TEST_F(SkinModelStoreTest, EnabledStateNotifiesRealChangesAndDisconnectAllSwitchesItOff)
{
    CChangeCounter changed;
    m_Model.GetEnableChangedEventProvider().AddListener(&changed);
    // A new model starts disabled.
    EXPECT_FALSE(m_Model.IsEnabled());
    m_Model.SetEnabled(true);
    // Setting the same value again raises no event.
    m_Model.SetEnabled(true);
    EXPECT_EQ(changed.GetCount(), 1);
    // DisconnectAll switches the model off and announces it once; a second call changes nothing
    // and raises nothing.
    m_Model.DisconnectAll();
    EXPECT_FALSE(m_Model.IsEnabled());
    EXPECT_EQ(changed.GetCount(), 2);
    m_Model.DisconnectAll();
    EXPECT_EQ(changed.GetCount(), 2);
}

TEST_F(SkinModelStoreTest, PlaceholdersAnswerForMissingObjectsAndSurviveClear)
{
    // Clearing first shows that the placeholders are not among the objects Clear removes.
    m_Model.Clear();
    EXPECT_STREQ(m_Model.GetParamPlaceholder()->GetInfo().GetName(), "?");
    EXPECT_STREQ(m_Model.GetParamPlaceholder()->GetInfo().GetUnit(), "?");
    EXPECT_STREQ(m_Model.GetParamPlaceholder()->GetInfo().GetDescription(), "Parameter not found");
    // The parameter placeholder reports a maximum of 0.
    EXPECT_EQ(m_Model.GetParamPlaceholder()->GetInfo().GetMax(), 0.0f);
    EXPECT_STREQ(m_Model.GetCurvePlaceholder()->GetInfo().GetDescription(), "Curve not found");
    EXPECT_STREQ(m_Model.GetCurvePlaceholder()->GetInfo().GetYInfo().GetName(), "?");
    // The curve placeholder returns its input: 3 gives 3.
    EXPECT_FLOAT_EQ(m_Model.GetCurvePlaceholder()->Get().Evaluate(3.0f), 3.0f);
    EXPECT_STREQ(m_Model.GetSurfacePlaceholder()->GetInfo().GetDescription(), "Surface not found");
    EXPECT_FLOAT_EQ(m_Model.GetSurfacePlaceholder()->Get().Evaluate(2.0f, 4.0f), 3.0f);
    EXPECT_STREQ(m_Model.GetStringPlaceholder()->Get(), "?");
    EXPECT_STREQ(m_Model.GetStringPlaceholder()->GetInfo().GetDescription(), "String not found");
    EXPECT_STREQ(m_Model.GetActionPlaceholder()->GetInfo().GetDescription(), "Action not found");
    m_Model.GetActionPlaceholder()->Execute();
}

// A collection item's model answers with its parent's placeholders (thousands of items build and free
// none of their own); they stay the parent's after the item goes.
TEST_F(SkinModelStoreTest, AnItemModelAnswersWithItsParentsPlaceholders)
{
    {
        // Built from the parent model; besides the placeholders, its timer provider and thread
        // invoker are the parent's too.
        CSkinModel item(m_Model, nullptr);
        EXPECT_EQ(item.GetParamPlaceholder(), m_Model.GetParamPlaceholder());
        EXPECT_EQ(item.GetCurvePlaceholder(), m_Model.GetCurvePlaceholder());
        EXPECT_EQ(item.GetSurfacePlaceholder(), m_Model.GetSurfacePlaceholder());
        EXPECT_EQ(item.GetStringPlaceholder(), m_Model.GetStringPlaceholder());
        EXPECT_EQ(item.GetActionPlaceholder(), m_Model.GetActionPlaceholder());
        EXPECT_EQ(item.GetTimerProvider(), m_Model.GetTimerProvider());
        EXPECT_EQ(item.GetModelThreadInvoker(), m_Model.GetModelThreadInvoker());
        item.Clear();
    }
    EXPECT_STREQ(m_Model.GetStringPlaceholder()->Get(), "?");
    EXPECT_STREQ(m_Model.GetParamPlaceholder()->GetInfo().GetDescription(), "Parameter not found");
}

// --- Typed lookups ------------------------------------------------------------------------------------

// What each lookup kind is asked with, and the word its message uses.
struct CLookupKind
{
    // The kind's name as it appears in the wrong-type message.
    const char* word;
    // Looks the id up as this kind with logging on, returning the object or nullptr.
    std::function<const void*(ISkinDynamicObjectsDictionary&, const char*)> find;
};

template <class I>
CLookupKind Kind(const char* word)
{
    return {word, [](ISkinDynamicObjectsDictionary& d, const char* id) -> const void* {
                return FindObject<I>(&d, id, true);
            }};
}

const std::vector<CLookupKind>& LookupKinds()
{
    using namespace DataModel::Objects;
    // Built once on first use and shared by every probe.
    static const std::vector<CLookupKind> kinds = {
        Kind<IConstParamInfo>("parameter info"),
        Kind<ICaptureParam>("parameter"),
        Kind<ICaptureCurve>("curve"),
        Kind<ICaptureSurface>("surface"),
        Kind<ICaptureString>("string"),
        Kind<DataModel::ICollection>("collection"),
        Kind<IConstCaptureParam>("read only parameter"),
        Kind<IConstCaptureCurve>("read only curve"),
        Kind<IConstCaptureSurface>("read only surface"),
        Kind<IConstCaptureString>("read only string"),
        Kind<DataModel::IConstCollection>("read only collection"),
        Kind<IConstAction>("action"),
    };
    return kinds;
}

TEST_F(SkinModelStoreTest, TypedLookupsFindWhatEachKindOffersAndNameTheKindOtherwise)
{
    CCaptureParam param;
    CCaptureCurve curve;
    CCaptureSurface surface;
    CCaptureString text;
    CAction action;
    CFakeCollection collection;
    // Parts 3 creates both the param and the param.info entries.
    m_Model.RegisterParam("param", &param, 3, 0);
    // Ids registered through a read-only interface answer only the read-only kind, while writable
    // registrations answer both kinds.
    m_Model.RegisterParam("roparam", static_cast<IConstCaptureParam*>(&param), 1, 0);
    m_Model.RegisterCurve("curve", static_cast<ICaptureCurve*>(&curve), 1, 0);
    m_Model.RegisterCurve("rocurve", static_cast<IConstCaptureCurve*>(&curve), 1, 0);
    m_Model.RegisterSurface("rosurface", static_cast<IConstCaptureSurface*>(&surface), 1, 0);
    m_Model.RegisterString("string", static_cast<ICaptureString*>(&text), 1, 0);
    m_Model.RegisterString("rostring", static_cast<IConstCaptureString*>(&text), 1, 0);
    m_Model.RegisterAction("action", &action, 0);
    m_Model.RegisterCollection("coll", static_cast<DataModel::ICollection*>(&collection), 0);
    m_Model.RegisterCollection("rocoll", static_cast<DataModel::IConstCollection*>(&collection), 0);

    // The kinds (by word) that each registered id answers.
    const std::vector<std::pair<const char*, std::set<std::string>>> offers = {
        {"param", {"parameter", "read only parameter"}},
        {"param.info", {"parameter info"}},
        {"roparam", {"read only parameter"}},
        {"curve", {"curve", "read only curve"}},
        {"rocurve", {"read only curve"}},
        {"rosurface", {"read only surface"}},
        {"string", {"string", "read only string"}},
        {"rostring", {"read only string"}},
        {"action", {"action"}},
        {"coll", {"collection", "read only collection"}},
        {"rocoll", {"read only collection"}},
    };
    // Each id is probed as every kind: the kinds it offers must be found without a message, and
    // each other kind must return nullptr with exactly one wrong-type message.
    for (const auto& [id, answered] : offers) {
        for (const CLookupKind& kind : LookupKinds()) {
            // Cleared before each probe, so the log holds only that probe's messages.
            m_Log.Clear();
            const void* found = kind.find(m_Model.GetObjects(), id);
            // Adds the id and kind to any failure reported in this iteration.
            SCOPED_TRACE(std::string(id) + " as " + kind.word);
            if (answered.count(kind.word) != 0) {
                EXPECT_NE(found, nullptr);
                EXPECT_EQ(m_Log.GetAllMessagesCount(), 0);
            } else {
                EXPECT_EQ(found, nullptr);
                EXPECT_EQ(Messages(m_Log), (std::vector<std::string>{std::string("0:") + id + ": Unknown " + kind.word +
                                                                     " identifier (wrong object type)."}));
            }
        }
    }
    m_Model.Clear();  // before the registered locals go
}

TEST_F(SkinModelStoreTest, LookupsOfMissingIdsLogOnlyWhenAskedAndOnlyWithALog)
{
    CCaptureCurve curve;
    m_Model.RegisterCurve("curve", static_cast<ICaptureCurve*>(&curve), 1, 0);
    m_Model.MakePersistent("curve", true);
    // A missing id logs only when logging is asked for.
    EXPECT_EQ(FindParameter(&m_Model.GetObjects(), "nothing", true), nullptr);
    EXPECT_EQ(FindParameter(&m_Model.GetObjects(), "nothing", false), nullptr);
    // The wrong kind without logging returns nullptr silently.
    EXPECT_EQ(FindParameter(&m_Model.GetObjects(), "curve", false), nullptr);
    // The persistent list answers nullptr and adds no message, although logging is asked for.
    EXPECT_EQ(FindParameter(&m_Model.GetPersistentObjects(), "curve", true), nullptr);
    // In the full list, with logging asked for, the wrong kind logs the wrong-type message.
    EXPECT_EQ(FindParameter(&m_Model.GetObjects(), "curve", true), nullptr);
    EXPECT_EQ(Messages(m_Log), (std::vector<std::string>{
                                   "0:nothing: Unknown identifier (object does not exist).",
                                   "0:curve: Unknown parameter identifier (wrong object type).",
                               }));
    m_Model.Clear();  // before the registered locals go
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine
