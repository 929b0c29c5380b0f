/*
 * Tests how skin collections build and tear down their items through a factory, and how a
 * CForEachSkinCollection follows the collections it is given. Every helper writes to one shared
 * journal of strings. CJournalBuilder logs each build with the state chained from the previous
 * item and the E elements its recorded body replays, CJournalItem logs its own disconnect and
 * delete, and CEventJournal logs the two count events. The fixture first gives its parser a root
 * folder and a current file, so builders can check which root folder they see. Tests then compare
 * the journal with exact sequences or with the relative positions of lines.
 */
#include "SkinParser/SkinCollection.h"
#include "SkinParser/SkinCollectionItemFactory.h"

#include "Core/MemDataObject.h"
#include "Core/MemMessageLog.h"
#include "Desktop/Controls/MessageBox.h"
#include "SkinParser/SkinParser.h"
#include "SkinParser/TemplateParser.h"
#include "support/ParserFixture.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Strings = std::vector<std::string>;
using namespace Zephal::SkinEngine;
using Zephal::Containers::CNamedAttributes;
using Zephal::Containers::IConstNamedAttributes;
using Zephal::CoreUtilities::CMemMessageLog;

// A recorded body: <E v='...'/> for each value given.
IParsedTemplate* RecordBody(const Strings& values)
{
    // Opening a template with id RecordedContent makes the recorder capture the following
    // elements; Extract looks the template up by that same id, so the two ids must match.
    CTemplateParser recorder("", "", nullptr);
    CNamedAttributes id;
    id.SetValue("id", "RecordedContent");
    recorder.OpenTemplate(id);
    for (const std::string& value : values) {
        CNamedAttributes attributes;
        attributes.SetValue("v", value.c_str());
        recorder.StartElement("E", attributes);
        recorder.EndElement("E");
    }
    recorder.CloseTemplate();
    return recorder.GetTemplatesMap().Extract("RecordedContent");
}

class CJournalItem : public ISkinCollectionItem
{
public:
    // The journal is held by reference, so it must outlive the item; the fixture's m_Journal
    // outlives the collections, which are locals of each test body.
    CJournalItem(Strings& journal, std::string name) : m_Journal(journal), m_Name(std::move(name)) {}
    // Deletion is journaled from the destructor, so each "delete" line marks the moment the
    // collection destroys the item.
    ~CJournalItem() override { m_Journal.push_back("delete " + m_Name); }
    void Disconnect() override { m_Journal.push_back("disconnect " + m_Name); }

private:
    Strings& m_Journal;
    std::string m_Name;
};

// Builds items that record the elements their body replays, and chains a state from each item to
// the next the way the skin UI factory chains its handler states.
class CJournalBuilder : public ISkinItemBuilder
{
public:
    CJournalBuilder(Strings& journal, std::string name) : m_Journal(journal), m_Name(std::move(name)) {}

    ISkinCollectionItem* BuildItem(int index, CSkinParser& parser, Zephal::Core::IMessageLog& log,
                                   const std::function<void()>& replayBody) override
    {
        // For example, builder name "b" and index 1 give "b1".
        const std::string item = m_Name + std::to_string(index);
        // The handlers are registered for E only around the replay, so just the body's E elements,
        // with their variables expanded, land in handlers.m_Journal.
        ZephalTest::CRecordingHandlers handlers;
        handlers.Register(parser, {"E"});
        replayBody();
        // m_States[index] holds the name of the item built before this one; index 0 reads the seed
        // "element". This relies on BeginResize having grown m_States, so that index + 1 is in
        // range below.
        std::string line = "create " + item + " from " + m_States[index];
        for (const std::string& element : handlers.m_Journal)
            line += " " + element;
        m_Journal.push_back(line);
        // Tests compare these entries with the "/skins/a/" the fixture deserializes into the
        // parser.
        m_RootFolders.push_back(parser.GetRootFolder());
        m_States[index + 1] = item;
        // Only the chosen index logs an error, which lets a test see how each factory reports a
        // failing item.
        if (index == m_FailingIndex)
            log.Log(Zephal::Core::IMessageLog::kError, ("item " + item + " failed").c_str(), 0);
        return new CJournalItem(m_Journal, item);
    }
    void BeginResize(int delta) override
    {
        // Growing before items are built gives each new index a slot for the state it passes on.
        if (delta > 0)
            m_States.resize(m_States.size() + delta, "?");
    }
    void EndResize(int delta) override
    {
        // Shrinking only after the items are released keeps the states of the items that stay. For
        // example, going from 3 to 1 leaves {"element", "b0"}, so a regrown b1 starts from b0.
        if (delta < 0)
            m_States.resize(m_States.size() + delta);
    }
    void ReleaseItem(int index, ISkinCollectionItem&) override
    {
        m_Journal.push_back("release " + m_Name + std::to_string(index));
    }

    Strings& m_Journal;
    std::string m_Name;
    Strings m_States{"element"};
    Strings m_RootFolders;
    // -1 matches no index, so by default no item fails.
    int m_FailingIndex = -1;
};

// Journals the collection's two events with the number of items at that moment.
class CEventJournal
{
public:
    // Listeners are added here and removed in the destructor, so the collection must outlive this
    // journal; the tests declare the collection first.
    CEventJournal(CSkinCollectionBase& collection, Strings& journal) : m_Collection(collection), m_Journal(journal)
    {
        collection.GetCountChangingEventProvider().AddListener(&m_Changing);
        collection.GetCountChangedEventProvider().AddListener(&m_Changed);
    }
    ~CEventJournal()
    {
        m_Collection.GetCountChangingEventProvider().RemoveListener(&m_Changing);
        m_Collection.GetCountChangedEventProvider().RemoveListener(&m_Changed);
    }
    // The changing event carries the new count, while the changed line reads GetCount afterwards,
    // so both show the count the collection ends with.
    void OnChanging(int count) { m_Journal.push_back("changing to " + std::to_string(count)); }
    void OnChanged() { m_Journal.push_back("changed to " + std::to_string(m_Collection.GetCount())); }

private:
    CSkinCollectionBase& m_Collection;
    Strings& m_Journal;
    Zephal::Core::TArgCommand<CEventJournal, int> m_Changing{this, &CEventJournal::OnChanging};
    Zephal::Core::TCommand<CEventJournal> m_Changed{this, &CEventJournal::OnChanged};
};

class SkinCollectionTest : public ::testing::Test
{
protected:
    SkinCollectionTest()
    {
        Zephal::Serialization::CMemDataObject state;
        state.WriteString("rootFilePath", "/skins/a/");
        state.WriteString("currentFile", "/skins/a/main.xml");
        m_Parser.GetPublicState().DeSerialize(state);
    }

    // Gives the collection a factory whose items journal under name.
    CJournalBuilder& Build(CSkinCollectionBase& collection, const std::string& name, const Strings& body)
    {
        // The factory gets the builder, a freshly recorded body and the shared parser; the
        // returned reference lets a test read the builder's states and root folders or set a
        // failing index.
        auto* builder = new CJournalBuilder(m_Journal, name);
        collection.SetItemFactory(new CSkinModelCollectionItemFactory(builder, RecordBody(body), m_Parser));
        return *builder;
    }

    Strings m_Journal;
    CMemMessageLog m_Log;
    // m_Log is declared before m_Parser, so it already exists when the parser receives its
    // address.
    CSkinParser m_Parser{&m_Log};
};

TEST_F(SkinCollectionTest, CountChangesCreateDisconnectAndDeleteItemsInOrder)
{
    CSkinCollection bands("bands");
    CEventJournal events(bands, m_Journal);
    CJournalBuilder& builder = Build(bands, "b", {"$item_id$"});
    EXPECT_TRUE(m_Journal.empty());

    // From zero to 3, items 0 to 2 are built in order between the two events, each chaining from
    // its predecessor; $item_id$ expands to the collection name with the index.
    bands.SetCount(3);
    EXPECT_EQ(m_Journal, (Strings{"changing to 3", "create b0 from element <E v=bands[0]> </E>",
                                  "create b1 from b0 <E v=bands[1]> </E>", "create b2 from b1 <E v=bands[2]> </E>",
                                  "changed to 3"}));
    EXPECT_EQ(builder.m_RootFolders, (Strings{"/skins/a/", "/skins/a/", "/skins/a/"}));
    m_Journal.clear();
    // Setting the count it already has fires no event and builds nothing.
    bands.SetCount(3);
    EXPECT_TRUE(m_Journal.empty());

    // Every removed item is disconnected first; only then is each one released and deleted, in
    // index order.
    bands.SetCount(1);
    EXPECT_EQ(m_Journal, (Strings{"changing to 1", "disconnect b1", "disconnect b2", "release b1", "delete b1",
                                  "release b2", "delete b2", "changed to 1"}));
    m_Journal.clear();
    bands.SetCount(2);  // the item left keeps its place and the new one starts from its state
    EXPECT_EQ(m_Journal, (Strings{"changing to 2", "create b1 from b0 <E v=bands[1]> </E>", "changed to 2"}));
}

TEST_F(SkinCollectionTest, ItemVariablesAndTheItemName)
{
    CSkinCollection bands("bands");
    bands.SetItemIdName("band");
    // With SetItemIdName, $band$ takes the place of $item_id$, which is left literal in the
    // expected lines.
    bands.SetCount(2);  // before the factory: nothing is built yet
    EXPECT_TRUE(m_Journal.empty());
    Build(bands, "b", {"$band$", "$item_id$"});
    EXPECT_EQ(m_Journal, (Strings{"create b0 from element <E v=bands[0]> </E> <E v=$item_id$> </E>",
                                  "create b1 from b0 <E v=bands[1]> </E> <E v=$item_id$> </E>"}));
}

TEST_F(SkinCollectionTest, NegativeAndHugeCountsAreBounded)
{
    CSkinCollection bands("bands", &m_Log);
    Build(bands, "b", {});
    // A negative count becomes 0 without any message.
    bands.SetCount(-5);
    EXPECT_EQ(bands.GetCount(), 0);
    EXPECT_TRUE(m_Journal.empty());
    // Above kMaxItemCount the count is clamped, with one warning that names both numbers.
    bands.SetCount(2000000000);
    EXPECT_EQ(bands.GetCount(), CSkinCollectionBase::kMaxItemCount);
    ASSERT_EQ(ZephalTest::Messages(m_Log).size(), 1u);
    EXPECT_EQ(ZephalTest::Messages(m_Log)[0],
              "W: bands: a collection count of 2000000000 is above the limit of 10000; only that many items are built");
    bands.SetCount(-1);
    EXPECT_EQ(bands.GetCount(), 0);
}

// Returns the journal's size when the line is absent, so the comparisons below also prove that
// both lines are present.
size_t Position(const Strings& journal, const std::string& line)
{
    for (size_t i = 0; i < journal.size(); ++i) {
        if (journal[i] == line)
            return i;
    }
    return journal.size();
}

TEST_F(SkinCollectionTest, ForEachFollowsTheSmallestCollectionAndDisconnectsBeforeTheyDelete)
{
    CSkinCollection a("a");
    CSkinCollection b("b");
    Build(a, "a", {});
    Build(b, "b", {});
    CForEachSkinCollection each("each");
    Build(each, "f", {"$a_item_id$ $b_item_id$ $item_id$"});
    // The link pass binds a FOREACH before any count is set.
    each.AddCollection("a", a);
    each.AddCollection("b", b);
    // b still has no items, so the FOREACH stays at 0.
    a.SetCount(4);
    EXPECT_EQ(each.GetCount(), 0);
    m_Journal.clear();

    // The FOREACH follows the smaller count, min(4, 2) = 2; a's existing items are not rebuilt.
    b.SetCount(2);
    EXPECT_EQ(each.GetCount(), 2);
    EXPECT_EQ(m_Journal, (Strings{"create b0 from element", "create b1 from b0",
                                  "create f0 from element <E v=a[0] b[0] each[0]> </E>",
                                  "create f1 from f0 <E v=a[1] b[1] each[1]> </E>"}));
    // min(4, 5) = 4.
    b.SetCount(5);
    EXPECT_EQ(each.GetCount(), 4);
    m_Journal.clear();

    // The FOREACH items are disconnected before a's items, a's items are deleted before any
    // FOREACH item, and f3 is deleted too.
    a.SetCount(0);
    EXPECT_EQ(each.GetCount(), 0);
    EXPECT_LT(Position(m_Journal, "disconnect f3"), Position(m_Journal, "disconnect a0"));
    EXPECT_LT(Position(m_Journal, "delete a3"), Position(m_Journal, "delete f0"));
    EXPECT_LT(Position(m_Journal, "delete f3"), m_Journal.size());

    // Disconnected, the FOREACH no longer follows.
    each.Disconnect();
    a.SetCount(3);
    EXPECT_EQ(each.GetCount(), 0);
}

TEST_F(SkinCollectionTest, ForEachWithoutCollectionsOrWithEmptyOnesHasNoItems)
{
    CSkinCollection a("a");
    CForEachSkinCollection each("");
    Build(each, "f", {});
    EXPECT_EQ(each.GetCount(), 0);
    each.AddCollection("a", a);
    // An added collection with no items still leaves the FOREACH empty and builds nothing.
    EXPECT_EQ(each.GetCount(), 0);
    EXPECT_TRUE(m_Journal.empty());
}

TEST_F(SkinCollectionTest, DestructionDisconnectsThenDeletesEveryItem)
{
    {
        CSkinCollection bands("bands");
        Build(bands, "b", {});
        bands.SetCount(2);
        m_Journal.clear();
    }
    EXPECT_EQ(m_Journal,
              (Strings{"disconnect b0", "disconnect b1", "release b0", "delete b0", "release b1", "delete b1"}));
}

TEST_F(SkinCollectionTest, AFailingUIItemShowsOneReportOfItsOwn)
{
    // The alert journal is per thread, so it is cleared before the test and again at its end to
    // keep other tests apart.
    auto& journal = Zephal::Desktop::CAlertJournal::ForThisThread();
    journal.Clear();
    CSkinCollection widgets("w");
    auto* builder = new CJournalBuilder(m_Journal, "w");
    builder->m_FailingIndex = 1;
    // With the UI factory, item 1's error yields one alert, yet all three items exist and w2 still
    // chains from w1.
    widgets.SetItemFactory(new CSkinUICollectionItemFactory(builder, RecordBody({}), m_Parser));
    widgets.SetCount(3);
    ASSERT_EQ(journal.GetAlerts().size(), 1u);
    EXPECT_EQ(journal.GetAlerts()[0].m_Message, "There were errors while parsing the skin:\n- error: item w1 failed");
    EXPECT_EQ(widgets.GetCount(), 3);
    EXPECT_NE(Position(m_Journal, "create w2 from w1"), m_Journal.size());

    CSkinCollection models("m");
    auto* silent = new CJournalBuilder(m_Journal, "m");
    silent->m_FailingIndex = 0;
    // With the model factory, the failing item adds no alert.
    models.SetItemFactory(new CSkinModelCollectionItemFactory(silent, RecordBody({}), m_Parser));
    models.SetCount(1);
    EXPECT_EQ(journal.GetAlerts().size(), 1u);
    journal.Clear();
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
