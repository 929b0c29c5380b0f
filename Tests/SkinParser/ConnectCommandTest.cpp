/*
 * Tests the parts of the skin parser that link objects. These cover the typed lookups in a dynamic
 * objects dictionary and the messages they log, and the connect commands that pass a found object
 * to a member of a target. They also cover the queues that run and destroy commands, the command
 * that opens the text of a string, and the event connector. The fixture registers three objects:
 * "gain", which offers writable and read-only parameter views; "meter", which offers only the
 * read-only view; and "bare", which offers none. CTarget records each call, naming its argument
 * "=gain" when it is the gain parameter and "=other" otherwise.
 */
#include "SkinParser/ConnectCommand.h"
#include "SkinParser/CommandQueue.h"
#include "SkinParser/EventConnector.h"
#include "SkinParser/OpenUrlFunctionWrapperCommand.h"

#include "Core/MemMessageLog.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/CaptureString.h"
#include "Desktop/Controls/OpenDocument.h"
#include "Desktop/Services/ProgramRunner.h"
#include "Math/ObjectIdentifiers.h"
#include "Support/EventRecorders.h"
#include "support/SkinObjects.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::SkinEngine;
using Zephal::CoreUtilities::CMemMessageLog;
using Zephal::DataModel::Objects::CCaptureParam;
using Zephal::DataModel::Objects::CCaptureString;
using Zephal::Runtime::CDynamicObject;
using ZephalTest::OfferAs;

// A link-like target that records what it was connected to.
class CTarget
{
public:
    void SetSource(CConstParameter* source) { m_Calls.push_back("source " + Name(source)); }
    bool SetTarget(CParameter* target)  // a result that the command ignores
    {
        m_Calls.push_back("target " + Name(target));
        return true;
    }
    // Virtual, so a command built from &CTarget::Bind still reaches an override in a derived
    // target.
    virtual void Bind(const char* id, CConstParameter& input)
    {
        m_Calls.push_back(std::string("bind ") + id + Name(&input));
    }
    virtual ~CTarget() = default;

    // Compares against the address stored in m_Gain, which the fixture sets to the read-only view
    // of the gain parameter.
    std::string Name(const void* object) const { return object == m_Gain ? "=gain" : "=other"; }

    const void* m_Gain = nullptr;
    std::vector<std::string> m_Calls;
};

class CDerivedTarget : public CTarget
{
public:
    void Bind(const char* id, CConstParameter&) override { m_Calls.push_back(std::string("derived bind ") + id); }
};

class ConnectCommandTest : public ::testing::Test
{
protected:
    ConnectCommandTest()
    {
        // gain can be found both as a writable and as a read-only parameter; meter only as
        // read-only; bare is registered with no interface at all.
        OfferAs<CParameter, CConstParameter>(m_GainObject, m_Gain);
        OfferAs<CConstParameter>(m_MeterObject, m_Meter);
        m_Dictionary.Register("gain", &m_GainObject, false);
        m_Dictionary.Register("meter", &m_MeterObject, false);
        m_Dictionary.Register("bare", &m_BareObject, false);
        m_Target.m_Gain = static_cast<CConstParameter*>(&m_Gain);
    }

    // Returns the message texts only, without the type prefix the other helpers add.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < m_Log.GetAllMessagesCount(); ++i)
            texts.emplace_back(m_Log.GetEntry(i).text.GetString());
        return texts;
    }

    CMemMessageLog m_Log;
    CDynamicObjectsDictionary m_Dictionary{&m_Log};
    CCaptureParam m_Gain;
    CCaptureParam m_Meter;
    CDynamicObject m_GainObject;
    CDynamicObject m_MeterObject;
    CDynamicObject m_BareObject;
    CTarget m_Target;
};

// Every typed lookup of an object that lacks the interface returns null and logs exactly one
// message, and that message names the kind that was asked for.
TEST_F(ConnectCommandTest, EachKindNamesItselfWhenTheObjectLacksItsInterface)
{
    struct TKindCase
    {
        std::function<const void*()> find;
        const char* word;
    };
    ISkinDynamicObjectsDictionary* d = &m_Dictionary;
    const TKindCase cases[] = {
        {[d] { return FindParameter(d, "bare", true); }, "parameter"},
        {[d] { return FindCurve(d, "bare", true); }, "curve"},
        {[d] { return FindSurface(d, "bare", true); }, "surface"},
        {[d] { return FindString(d, "bare", true); }, "string"},
        {[d] { return FindCollection(d, "bare", true); }, "collection"},
        {[d] { return FindConstParameter(d, "bare", true); }, "read only parameter"},
        {[d] { return FindConstCurve(d, "bare", true); }, "read only curve"},
        {[d] { return FindConstSurface(d, "bare", true); }, "read only surface"},
        {[d] { return FindConstString(d, "bare", true); }, "read only string"},
        {[d] { return FindConstCollection(d, "bare", true); }, "read only collection"},
        {[d] { return FindObject<Zephal::DataModel::Objects::IConstParamInfo>(d, "bare", true); }, "parameter info"},
        {[d] { return FindObject<Zephal::DataModel::Objects::IConstAction>(d, "bare", true); }, "action"},
    };
    for (const TKindCase& c : cases) {
        // Cleared so that each case sees only the message of its own lookup.
        m_Log.Clear();
        EXPECT_EQ(c.find(), nullptr) << c.word;
        // ASSERT stops the case before Messages()[0] is read from an empty log.
        ASSERT_EQ(m_Log.GetAllMessagesCount(), 1) << c.word;
        EXPECT_EQ(m_Log.GetEntry(0).type, 0);
        EXPECT_EQ(Messages()[0], std::string("bare: Unknown ") + c.word + " identifier (wrong object type).");
    }
}

// The side that registers an object's interfaces (the data model, the plug-in framework) and the
// lookups must name each kind by the same identifier, and messages by the same word.
template <class TInterface>
void ExpectKindSharedWithTheDataModel(const char* modelId)
{
    SCOPED_TRACE(TObjectKind<TInterface>::kWord);
    // The lookup's interface identifier must be the one the data model registers, and
    // GetInterfaceKind must map that identifier back to the same word the messages use.
    EXPECT_STREQ(TObjectKind<TInterface>::kInterfaceId, modelId);
    EXPECT_STREQ(Zephal::Runtime::GetInterfaceKind(TObjectKind<TInterface>::kInterfaceId),
                 TObjectKind<TInterface>::kWord);
}

TEST(ObjectKindTest, EachKindUsesTheProcessWideInterfaceIdentifierAndWord)
{
    namespace Ids = Zephal::Runtime;
    ExpectKindSharedWithTheDataModel<CParameter>(Ids::CaptureParameterInterfaceId);
    ExpectKindSharedWithTheDataModel<CCurve>(Ids::CaptureCurveInterfaceId);
    ExpectKindSharedWithTheDataModel<CSurface>(Ids::CaptureSurfaceInterfaceId);
    ExpectKindSharedWithTheDataModel<CString>(Ids::CaptureStringInterfaceId);
    ExpectKindSharedWithTheDataModel<Zephal::DataModel::ICollection>(Ids::CollectionInterfaceId);
    ExpectKindSharedWithTheDataModel<CConstParameter>(Ids::ConstCaptureParameterInterfaceId);
    ExpectKindSharedWithTheDataModel<CConstCurve>(Ids::ConstCaptureCurveInterfaceId);
    ExpectKindSharedWithTheDataModel<CConstSurface>(Ids::ConstCaptureSurfaceInterfaceId);
    ExpectKindSharedWithTheDataModel<CConstString>(Ids::ConstCaptureStringInterfaceId);
    ExpectKindSharedWithTheDataModel<Zephal::DataModel::IConstCollection>(Ids::ConstCollectionInterfaceId);
    ExpectKindSharedWithTheDataModel<Zephal::DataModel::Objects::IConstParamInfo>(Ids::ConstParamInfoInterfaceId);
    ExpectKindSharedWithTheDataModel<Zephal::DataModel::Objects::IConstAction>(Ids::ConstActionInterfaceId);
    // One literal, so that both sides cannot drift together to an identifier stored objects do not use.
    EXPECT_STREQ(TObjectKind<CParameter>::kInterfaceId, "{0EDF723E-2CF6-4a83-A57A-8BEA35A7C866}");
}

// Lookups return the offered interface. With reporting off, a wrong type or a missing object
// returns null silently.
TEST_F(ConnectCommandTest, LookupsFindOfferedInterfacesAndReportOnlyWhenAsked)
{
    EXPECT_EQ(FindParameter(&m_Dictionary, "gain", true), static_cast<CParameter*>(&m_Gain));
    EXPECT_EQ(FindConstParameter(&m_Dictionary, "meter", true), static_cast<CConstParameter*>(&m_Meter));
    EXPECT_EQ(FindParameter(&m_Dictionary, "meter", false), nullptr);
    EXPECT_EQ(FindParameter(&m_Dictionary, "absent", false), nullptr);
    EXPECT_EQ(m_Log.GetAllMessagesCount(), 0);

    // A missing object gets a message without any kind word, unlike a wrong type.
    EXPECT_EQ(FindParameter(&m_Dictionary, "absent", true), nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{"absent: Unknown identifier (object does not exist)."});

    // With no log, or with no dictionary at all, the lookup returns null and nothing more is
    // logged.
    m_Dictionary.SetMessageLog(nullptr);
    EXPECT_EQ(FindParameter(&m_Dictionary, "absent", true), nullptr);
    EXPECT_EQ(FindParameter(nullptr, "gain", true), nullptr);
    // The single message is still the one from the reporting lookup of "absent" above.
    EXPECT_EQ(m_Log.GetAllMessagesCount(), 1);
}

// Execute returns true and calls the target only when the lookup succeeds; each failed lookup logs
// one message and leaves the target untouched.
TEST_F(ConnectCommandTest, CommandsCallTheirTargetOnlyWhenTheObjectWasFound)
{
    using CSource = TConnectCommand<CTarget, CConstParameter>;
    using CDestination = TConnectCommand<CTarget, CParameter>;
    CSource fromGain(&m_Dictionary, &m_Target, &CTarget::SetSource, "gain");
    CDestination toGain(&m_Dictionary, &m_Target, &CTarget::SetTarget, "gain");
    CDestination toMeter(&m_Dictionary, &m_Target, &CTarget::SetTarget, "meter");  // read-only: wrong type
    CSource fromAbsent(&m_Dictionary, &m_Target, &CTarget::SetSource, "absent");
    CDestination toAbsent(&m_Dictionary, &m_Target, &CTarget::SetTarget, "absent");

    EXPECT_TRUE(fromGain.Execute());
    EXPECT_TRUE(toGain.Execute());
    // meter has no writable view, so SetTarget is never called for it.
    EXPECT_FALSE(toMeter.Execute());
    EXPECT_FALSE(fromAbsent.Execute());
    EXPECT_FALSE(toAbsent.Execute());
    // Only the two successful commands reached the target, each with the gain parameter.
    EXPECT_EQ(m_Target.m_Calls, (std::vector<std::string>{"source =gain", "target =gain"}));
    // The wrong-type message names the kind "parameter"; the two missing-object messages come one
    // from each command for "absent".
    EXPECT_EQ(Messages(), (std::vector<std::string>{"meter: Unknown parameter identifier (wrong object type).",
                                                    "absent: Unknown identifier (object does not exist).",
                                                    "absent: Unknown identifier (object does not exist)."}));
}

// This command form passes the identifier along with a reference to the found object.
TEST_F(ConnectCommandTest, ByReferenceWithIdPassesTheIdentifierAndCallsVirtualMethodsOfTheTarget)
{
    CDerivedTarget derived;
    TConnectByRefWithIdCommand<CTarget, CConstParameter> bindMeter(&m_Dictionary, &m_Target, &CTarget::Bind, "meter");
    // The member pointer is the base's, but the call still lands in CDerivedTarget::Bind.
    TConnectByRefWithIdCommand<CTarget, CConstParameter> bindDerived(&m_Dictionary, &derived, &CTarget::Bind, "gain");
    EXPECT_TRUE(bindMeter.Execute());
    EXPECT_TRUE(bindDerived.Execute());
    // meter is not m_Gain, hence "=other"; m_Target receives only the meter call, because
    // bindDerived targets derived.
    EXPECT_EQ(m_Target.m_Calls, std::vector<std::string>{"bind meter=other"});
    EXPECT_EQ(derived.m_Calls, std::vector<std::string>{"derived bind gain"});
}

// A command that writes into a journal when it runs and when it dies.
class CJournalCommand : public Zephal::Core::TIReturnCommand<bool>
{
public:
    CJournalCommand(std::vector<std::string>& journal, std::string name, bool result)
        : m_Journal(journal), m_Name(std::move(name)), m_Result(result)
    {
    }
    ~CJournalCommand() override { m_Journal.push_back("destroyed " + m_Name); }
    bool Execute() override
    {
        m_Journal.push_back("run " + m_Name);
        return m_Result;
    }

private:
    std::vector<std::string>& m_Journal;
    std::string m_Name;
    bool m_Result;
};

class CJournalPlainCommand : public Zephal::Core::ICommand
{
public:
    CJournalPlainCommand(std::vector<std::string>& journal, std::string name) : m_Journal(journal), m_Name(name) {}
    ~CJournalPlainCommand() override { m_Journal.push_back("destroyed " + m_Name); }
    void Execute() override { m_Journal.push_back("run " + m_Name); }

private:
    std::vector<std::string>& m_Journal;
    std::string m_Name;
};

// Queues run in the order of their RunAll calls, not the order commands were appended. Each
// command is destroyed right after it runs, and a null entry adds nothing to the journal.
TEST(CommandQueueTest, TheLinkPassRunsPreLinkCountsAndLinksEachDestroyedAfterItsRun)
{
    std::vector<std::string> journal;
    CConnectCommandQueue preLink;
    CPlainCommandQueue counts;
    CConnectCommandQueue link;
    link.Append(new CJournalCommand(journal, "link1", false));
    preLink.Append(new CJournalCommand(journal, "foreach", true));
    counts.Append(new CJournalPlainCommand(journal, "count"));
    link.Append(new CJournalCommand(journal, "link2", true));
    link.Append(nullptr);

    EXPECT_TRUE(preLink.RunAll());
    EXPECT_TRUE(counts.RunAll());
    EXPECT_FALSE(link.RunAll());  // one failure, and every command still ran
    EXPECT_EQ(journal, (std::vector<std::string>{"run foreach", "destroyed foreach", "run count", "destroyed count",
                                                 "run link1", "destroyed link1", "run link2", "destroyed link2"}));
    // Running the queue also empties it.
    EXPECT_EQ(link.GetCount(), 0);
}

// Destroying a queue destroys its pending commands in append order without running any of them.
TEST(CommandQueueTest, QueuedCommandsAreDestroyedUnexecutedWithTheQueue)
{
    std::vector<std::string> journal;
    {
        CConnectCommandQueue link;
        link.Append(new CJournalCommand(journal, "a", true));
        link.Append(new CJournalCommand(journal, "b", true));
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"destroyed a", "destroyed b"}));
}

class OpenUrlCommandTest : public ::testing::Test
{
protected:
    // The recording runner is installed for this thread only and removed in TearDown, so later
    // tests do not see it.
    void SetUp() override { Zephal::Desktop::SetProgramRunnerForThisThread(&m_Runner); }
    void TearDown() override { Zephal::Desktop::SetProgramRunnerForThisThread(nullptr); }

    Zephal::Desktop::CRecordingProgramRunner m_Runner;
};

TEST_F(OpenUrlCommandTest, OpensTheCurrentTextOfTheConnectedStringAsOneArgument)
{
    COpenUrlFunctionWrapperCommand command;
    // Without a connected string, Execute starts nothing.
    command.Execute();
    EXPECT_TRUE(m_Runner.m_Calls.empty());

    CCaptureString url;
    url.Set("https://example.org/manual");
    command.Connect(url);
    // The text is read at each Execute, so the second run below sees the new value.
    command.Execute();
    // A text full of quotes, separators and shell substitutions must still arrive as one unchanged
    // argument.
    const std::string hostile = "x\" && touch /tmp/owned; `id` $(reboot) '";
    url.Set(hostile.c_str());
    command.Execute();
    ASSERT_EQ(m_Runner.m_Calls.size(), 2u);
    // Each call is the opener's path followed by the text as a single further argument.
    EXPECT_EQ(m_Runner.m_Calls[0],
              (std::vector<std::string>{Zephal::Desktop::kDocumentOpenerPath, "https://example.org/manual"}));
    EXPECT_EQ(m_Runner.m_Calls[1], (std::vector<std::string>{Zephal::Desktop::kDocumentOpenerPath, hostile}));

    // After Disconnect, Execute is back to starting nothing, so the count stays at two.
    command.Disconnect();
    command.Execute();
    EXPECT_EQ(m_Runner.m_Calls.size(), 2u);
}

// Only the first Notify reaches the listener. A second Disconnect has no further effect, and the
// listener, a local here, stays usable.
TEST(EventConnectorTest, DisconnectRemovesTheListenerWithoutDeletingIt)
{
    Zephal::TestSupport::CChangeCounter listener;
    Zephal::Core::CEventProvider provider;
    provider.AddListener(&listener);
    CEventConnector connector(&provider, &listener);
    provider.Notify();
    connector.Disconnect();
    connector.Disconnect();
    provider.Notify();
    EXPECT_EQ(listener.GetCount(), 1);
    EXPECT_EQ(provider.GetListenerCount(&listener), 0);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
