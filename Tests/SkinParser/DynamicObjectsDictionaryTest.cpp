/*
 * Tests that the dynamic objects dictionary stores one object per non-empty identifier, deletes
 * the owned objects it refuses or drops, and notifies listeners when entries are added or removed.
 * The fixture attaches two recorders to the added and removed events. Tracked objects write their
 * deletions to the same journal, so each test gets one ordered trace of events and deletions to
 * compare against. Each recorder also asks Find while the event runs, which shows whether the
 * entry is still stored at that moment. The duplicate test also checks the message log for its
 * single warning.
 */
#include "SkinParser/DynamicObjectsDictionary.h"

#include "Core/MemMessageLog.h"
#include "support/SkinObjects.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::CoreUtilities::CMemMessageLog;
using Zephal::Runtime::IDynamicObject;
using Zephal::SkinEngine::CDynamicObjectsDictionary;
using Zephal::SkinEngine::ISkinDynamicObjectsDictionary;
using ZephalTest::CTrackedObject;

using CEntry = ISkinDynamicObjectsDictionary::Entry;

// Records each notification with what Find answers for the identifier at that moment.
class CEntryRecorder : public Zephal::Core::TIArgCommand<CEntry&>
{
public:
    // The kind is the prefix of every journal line. The dictionary and journal are held by
    // reference, so both must outlive the recorder.
    CEntryRecorder(const char* kind, CDynamicObjectsDictionary& dictionary, std::vector<std::string>& journal)
        : m_Kind(kind), m_Dictionary(dictionary), m_Journal(journal)
    {
    }
    void Execute(CEntry& entry) override
    {
        // For an added event this shows the entry is already stored. For a removed event,
        // "(findable)" means the event fires before the entry leaves the dictionary.
        const bool findable = m_Dictionary.Find(entry.m_Id) == entry.m_Object;
        m_Journal.push_back(m_Kind + " " + entry.m_Id + (findable ? " (findable)" : " (gone)"));
    }

private:
    std::string m_Kind;
    CDynamicObjectsDictionary& m_Dictionary;
    std::vector<std::string>& m_Journal;
};

// Member order matters: m_Log and m_Journal are built before the dictionary that uses them, and
// the dictionary before the recorders that dereference it. Destruction runs in reverse, so the
// journal is still alive when the dictionary deletes its owned objects.
class DynamicObjectsDictionaryTest : public ::testing::Test
{
protected:
    DynamicObjectsDictionaryTest()
    {
        m_Dictionary->GetAddedEventProvider().AddListener(&m_Added);
        m_Dictionary->GetRemovedEventProvider().AddListener(&m_Removed);
    }

    // The journals expected below show each such object writing "deleted <name>" when destroyed,
    // which makes deletion by the dictionary visible in order.
    CTrackedObject* NewObject(const char* name) { return new CTrackedObject(m_Journal, name); }

    std::vector<std::string> m_Journal;
    CMemMessageLog m_Log;
    std::unique_ptr<CDynamicObjectsDictionary> m_Dictionary = std::make_unique<CDynamicObjectsDictionary>(&m_Log);
    CEntryRecorder m_Added{"added", *m_Dictionary, m_Journal};
    CEntryRecorder m_Removed{"removed", *m_Dictionary, m_Journal};
};

// The first registration wins. The refused second object was handed over with ownership, so it is
// deleted at once and raises no added event.
TEST_F(DynamicObjectsDictionaryTest, ADuplicateKeepsTheFirstAndDeletesAnOwnedSecond)
{
    CTrackedObject* first = NewObject("first");
    EXPECT_TRUE(m_Dictionary->Register("gain", first, true));
    EXPECT_FALSE(m_Dictionary->Register("gain", NewObject("second"), true));

    EXPECT_EQ(m_Dictionary->Find("gain"), first);
    EXPECT_EQ(m_Journal, (std::vector<std::string>{"added gain (findable)", "deleted second"}));
    ASSERT_EQ(m_Log.GetAllMessagesCount(), 1);
    EXPECT_EQ(m_Log.GetEntry(0).type, 0);
    EXPECT_STREQ(m_Log.GetEntry(0).text.GetString(),
                 "'gain' : this object identifier already exists, use another identifier.");

    CTrackedObject borrowed(m_Journal, "borrowed");
    // With the log detached, a duplicate is still refused but nothing is logged. The borrowed
    // stack object is registered without ownership.
    m_Dictionary->SetMessageLog(nullptr);
    EXPECT_FALSE(m_Dictionary->Register("gain", &borrowed, false));
    EXPECT_EQ(m_Log.GetAllMessagesCount(), 1);  // silent without a log
}

TEST_F(DynamicObjectsDictionaryTest, NullAndEmptyIdentifiersAreNeverStored)
{
    // Null and empty identifiers are refused. Because ownership was passed, both objects are
    // deleted immediately, giving the two lines checked at the end. Find, Detach and Unregister
    // accept such identifiers without raising events.
    EXPECT_FALSE(m_Dictionary->Register(nullptr, NewObject("a"), true));
    EXPECT_FALSE(m_Dictionary->Register("", NewObject("b"), true));
    EXPECT_EQ(m_Dictionary->GetCount(), 0);
    EXPECT_EQ(m_Dictionary->Find(nullptr), nullptr);
    EXPECT_EQ(m_Dictionary->Detach(nullptr, nullptr), nullptr);
    m_Dictionary->Unregister("");
    EXPECT_EQ(m_Journal, (std::vector<std::string>{"deleted a", "deleted b"}));
}

TEST_F(DynamicObjectsDictionaryTest, DetachHandsTheObjectBackWithItsOwnership)
{
    CTrackedObject* owned = NewObject("owned");
    CTrackedObject borrowed(m_Journal, "borrowed");
    m_Dictionary->Register("a", owned, true);
    m_Dictionary->Register("b", &borrowed, false);

    // The -1 sentinel shows that Detach writes the flag only when it finds the entry: 1 for owned,
    // 0 for borrowed, and left untouched for a miss.
    int wasOwned = -1;
    EXPECT_EQ(m_Dictionary->Detach("a", &wasOwned), owned);
    EXPECT_EQ(wasOwned, 1);
    EXPECT_EQ(m_Dictionary->Detach("b", &wasOwned), &borrowed);
    EXPECT_EQ(wasOwned, 0);
    wasOwned = -1;
    EXPECT_EQ(m_Dictionary->Detach("a", &wasOwned), nullptr);
    EXPECT_EQ(wasOwned, -1);

    // Detach raised a removed event but deleted nothing, handing ownership back. Registering the
    // same pointer again therefore succeeds, and fixture teardown deletes it once.
    EXPECT_TRUE(m_Dictionary->Register("a", owned, true));  // the identifier is free again
    EXPECT_EQ(m_Journal, (std::vector<std::string>{"added a (findable)", "added b (findable)", "removed a (findable)",
                                                   "removed b (findable)", "added a (findable)"}));
}

TEST_F(DynamicObjectsDictionaryTest, UnregisterClearAndDestructionDeleteOnlyOwnedObjects)
{
    CTrackedObject borrowed(m_Journal, "borrowed");
    m_Dictionary->Register("owned1", NewObject("owned1"), true);
    m_Dictionary->Register("borrowed", &borrowed, false);
    m_Dictionary->Register("owned2", NewObject("owned2"), true);
    m_Journal.clear();

    m_Dictionary->Unregister("owned1");
    m_Dictionary->Unregister("borrowed");
    m_Dictionary->Unregister("unknown");
    // An owned entry's removed event comes before its deletion, while the entry is still findable.
    // An unknown identifier produces no journal line.
    EXPECT_EQ(m_Journal,
              (std::vector<std::string>{"removed owned1 (findable)", "deleted owned1", "removed borrowed (findable)"}));

    m_Journal.clear();
    m_Dictionary->Register("borrowed", &borrowed, false);
    m_Journal.clear();
    // Unlike Unregister, Clear raises no removed event and only deletes the owned entry.
    m_Dictionary->Clear();  // nobody is told
    EXPECT_EQ(m_Journal, (std::vector<std::string>{"deleted owned2"}));
    EXPECT_EQ(m_Dictionary->GetCount(), 0);

    m_Dictionary->Register("owned3", NewObject("owned3"), true);
    m_Dictionary->Register("borrowed", &borrowed, false);
    m_Journal.clear();
    // Destroying the dictionary deletes owned3 only and raises no removed events.
    m_Dictionary.reset();
    EXPECT_EQ(m_Journal, (std::vector<std::string>{"deleted owned3"}));
}

// A removed listener that unregisters the same identifier again must not cause a second deletion,
// so "deleted x" appears exactly once.
TEST_F(DynamicObjectsDictionaryTest, AListenerMayRemoveTheEntryBeingRemoved)
{
    class CUnregisterAgain : public Zephal::Core::TIArgCommand<CEntry&>
    {
    public:
        explicit CUnregisterAgain(CDynamicObjectsDictionary& dictionary) : m_Dictionary(dictionary) {}
        void Execute(CEntry& entry) override { m_Dictionary.Unregister(entry.m_Id); }
        CDynamicObjectsDictionary& m_Dictionary;
    } again(*m_Dictionary);
    m_Dictionary->GetRemovedEventProvider().AddListener(&again);
    m_Dictionary->Register("x", NewObject("x"), true);
    m_Dictionary->Unregister("x");
    EXPECT_EQ(m_Dictionary->GetCount(), 0);
    EXPECT_EQ(std::count(m_Journal.begin(), m_Journal.end(), "deleted x"), 1);
}

// Five borrowed objects plus one null object are stepped through by three iterators in lockstep.
// The iterators must agree at every step and finish together, and the null entry is counted too,
// giving six identifiers.
TEST_F(DynamicObjectsDictionaryTest, IteratorsWalkTheEntriesInOneOrder)
{
    std::vector<std::unique_ptr<CTrackedObject>> objects;
    for (const char* id : {"a", "b", "c", "d", "e"}) {
        objects.push_back(std::make_unique<CTrackedObject>(m_Journal, id));
        m_Dictionary->Register(id, objects.back().get(), false);
    }
    m_Dictionary->Register("null", nullptr, false);

    std::unique_ptr<Zephal::Containers::IConstValueIterator<const char*>> ids(m_Dictionary->CreateIdIterator());
    std::unique_ptr<Zephal::Containers::IIterator<IDynamicObject*>> items(m_Dictionary->CreateIterator());
    std::unique_ptr<Zephal::Containers::IConstIterator<IDynamicObject*>> constItems(
        m_Dictionary->CreateConstIterator());
    // A freshly created identifier iterator reports done before First is called.
    EXPECT_TRUE(ids->IsDone());
    std::set<std::string> seen;
    for (ids->First(), items->First(), constItems->First(); !ids->IsDone();
         ids->Next(), items->Next(), constItems->Next()) {
        ASSERT_FALSE(items->IsDone());
        // Looking up each identifier ties the identifier order to the object order.
        EXPECT_EQ(m_Dictionary->Find(ids->GetValue()), items->GetCurrent());
        EXPECT_EQ(items->GetCurrent(), constItems->GetCurrent());
        seen.insert(ids->GetValue());
    }
    EXPECT_TRUE(items->IsDone());
    EXPECT_TRUE(constItems->IsDone());
    EXPECT_EQ(seen.size(), 6u);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
