/*
 * Exercises the effect-parameters object through a host instance whose controller records calls
 * and echoes automation requests. The fixture builds three parameters, hands them to the
 * controller, initialises them against it, and tears them down in the reverse order. Each test
 * then drives one area: lookups by unknown and known identifiers, host-mediated sets, name
 * variants, dirty-packet posting, the chunk list, controls-chunk save, compare and restore, queue
 * draining, and duplicate identifiers. Results are judged by return codes, values read back
 * through Normalized, and counts of recorded host calls by object and position.
 */
#include "AAXHost/HostInstance.h"
#include "AAXHost/HostString.h"
#include "support/TestEffect.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace ZephalExt::AAXHost;
using namespace ZephalExt::AAXPlugin;
using namespace ZephalExt::AAXPlugin::Testing;

// The id used for every controls-chunk size query, save, restore and comparison below.
constexpr int32_t kControls = AAXExtEffectParameters::kControlsChunkId;

// Effect parameters initialised by a recording host controller (which echoes automation requests).
// A component with the one data-in port these tests post to: field 0, 4-byte packets.
CHostComponentInfo OnePacketPort()
{
    CHostComponentInfo component;
    component.m_Fields.push_back({CHostFieldInfo::kDataInPort, 0, 4, 1, {}, 0});
    return component;
}

// Holds the parameters object by one explicit reference; m_Record is declared before m_Instance
// because the instance is constructed with it.
class ExtEffectParametersTest : public ::testing::Test
{
protected:
    // Each definition lists identifier, minimum, maximum and default, so P1 spans 0 to 10 and
    // starts at normalized 0.5, and P2 spans -1 to 1.
    explicit ExtEffectParametersTest(std::vector<CTestEffectParameters::CDefinition> definitions =
                                         {{"MasterBypassID", 0, 1, 0}, {"P1", 0, 10, 5}, {"P2", -1, 1, 0}})
        : m_Instance(m_Record, OnePacketPort(), {}, {})
    {
        m_Parameters = new CTestEffectParameters(std::move(definitions));
        // This reference keeps the object alive while the controller holds it; the Release in the
        // destructor balances it.
        m_Parameters->AddRef();
        m_Instance.GetController().SetEffectParameters(m_Parameters);
        // Initialisation comes only after the controller has been given the object.
        m_Parameters->OnHostInit(&m_Instance.GetController());
    }
    // Undoes the constructor's steps in reverse order: uninitialise, detach from the controller,
    // release.
    ~ExtEffectParametersTest() override
    {
        m_Parameters->OnHostUninit();
        m_Instance.GetController().SetEffectParameters(nullptr);
        m_Parameters->Release();
    }

    // The preset -1 is what the caller sees if the getter writes nothing.
    double Normalized(const char* id)
    {
        double value = -1;
        m_Parameters->GetParameterNormalized(id, &value);
        return value;
    }

    // Queries the size first, because a save without a preceding size query answers -20008. The
    // buffer holds the header plus that many data bytes, and its chunk id is set before the save.
    std::vector<unsigned char> SaveControls()
    {
        int32_t size = 0;
        EXPECT_EQ(m_Parameters->GetStateChunkSize(kControls, &size), 0);
        std::vector<unsigned char> record(size_t(kChunkHeaderSize + size), 0);
        Header(record)->m_ChunkId = kControls;
        EXPECT_EQ(m_Parameters->SaveStateChunk(kControls, Header(record)), 0);
        return record;
    }
    // The buffer must hold at least kChunkHeaderSize bytes for this view to be valid.
    static CHostChunkHeader* Header(std::vector<unsigned char>& record)
    {
        return reinterpret_cast<CHostChunkHeader*>(record.data());
    }

    CCallRecord m_Record;
    CHostInstance m_Instance;
    CTestEffectParameters* m_Parameters;
};

// Every lookup by an unknown identifier answers -20001, except the two name getters, which answer
// 0 and clear the text. Outputs are preset to values the call must overwrite, so the test also
// sees them reset: flag false, parameter null, index -1, text empty.
TEST_F(ExtEffectParametersTest, UnknownIdentifiersAndIndicesAnswerTheirCodes)
{
    const char* unknown = "nope";
    bool flag = true;
    int32_t integer = 5;
    double wide = 0;
    CHostString text;
    text.Set("old");
    // Points at a dummy so that a reset to null can be observed.
    AAX_IParameter* parameter = reinterpret_cast<AAX_IParameter*>(&flag);
    EXPECT_EQ(m_Parameters->IsParameterAutomatable(unknown, &flag), -20001);
    EXPECT_FALSE(flag);
    EXPECT_EQ(m_Parameters->GetParameterStepCount(unknown, &integer), -20001);
    EXPECT_EQ(m_Parameters->GetParameterName(unknown, &text), 0);
    EXPECT_STREQ(text.Get(), "");
    EXPECT_EQ(m_Parameters->GetParameterNameOfLength(unknown, &text, 4), 0);
    EXPECT_EQ(m_Parameters->GetParameterDefaultNormalized(unknown, &wide), -20001);
    EXPECT_EQ(m_Parameters->SetParameterDefaultNormalized(unknown, 0.5), -20001);
    EXPECT_EQ(m_Parameters->GetParameterType(unknown, &integer), -20001);
    EXPECT_EQ(m_Parameters->GetParameterOrientation(unknown, &integer), -20001);
    EXPECT_EQ(m_Parameters->GetParameterObject(unknown, &parameter), -20001);
    EXPECT_EQ(parameter, nullptr);
    EXPECT_EQ(m_Parameters->GetParameterIndex(unknown, &integer), -20001);
    EXPECT_EQ(integer, -1);
    text.Set("old");
    // With three parameters only indices 0 to 2 exist, so both 3 and -1 are out of range.
    EXPECT_EQ(m_Parameters->GetParameterIdAt(3, &text), -20001);
    EXPECT_STREQ(text.Get(), "");
    EXPECT_EQ(m_Parameters->GetParameterIdAt(-1, &text), -20001);
    EXPECT_EQ(m_Parameters->GetParameterValueFromText(unknown, &wide, &text), -20001);
    EXPECT_EQ(m_Parameters->GetParameterTextFromValue(unknown, 0.5, &text, 8), -20001);
    EXPECT_EQ(m_Parameters->GetParameterValueText(unknown, &text, 8), -20001);
    EXPECT_EQ(m_Parameters->GetParameterNormalized(unknown, &wide), -20001);
    EXPECT_EQ(m_Parameters->SetParameterNormalized(unknown, 0.5), -20001);
    EXPECT_EQ(m_Parameters->SetParameterNormalizedRelative(unknown, 0.5), -20001);
    EXPECT_EQ(m_Parameters->TouchParameter(unknown), -20001);
    EXPECT_EQ(m_Parameters->ReleaseParameter(unknown), -20001);
    EXPECT_EQ(m_Parameters->UpdateParameterNormalized(unknown, 0.5, 0), -20001);
    EXPECT_EQ(m_Parameters->UpdateParameterNormalizedRelative(unknown, 0.5), -20001);
    // Ignored19 answers -20009 and still zeroes its output.
    EXPECT_EQ(m_Parameters->Ignored19(0, 0, &integer), -20009);
    EXPECT_EQ(integer, 0);
    // None of the failed setters above counts as a change.
    int32_t changes = -1;
    m_Parameters->GetChangeCount(&changes);
    EXPECT_EQ(changes, 0);
}

// List order follows definition order, so P1 sits at index 1 and P2 at index 2.
TEST_F(ExtEffectParametersTest, KnownParametersAnswerThroughTheList)
{
    int32_t count = 0;
    m_Parameters->GetParameterCount(&count);
    EXPECT_EQ(count, 3);
    CHostString text;
    m_Parameters->GetMasterBypassId(&text);
    EXPECT_STREQ(text.Get(), "MasterBypassID");
    EXPECT_EQ(m_Parameters->GetParameterIdAt(1, &text), 0);
    EXPECT_STREQ(text.Get(), "P1");
    int32_t index = 0;
    EXPECT_EQ(m_Parameters->GetParameterIndex("P2", &index), 0);
    EXPECT_EQ(index, 2);
    // P1 holds 5 in the range 0..10, which is normalized 0.5; its text shows two decimals.
    EXPECT_DOUBLE_EQ(Normalized("P1"), 0.5);
    EXPECT_EQ(m_Parameters->GetParameterValueText("P1", &text, 64), 0);
    EXPECT_STREQ(text.Get(), "5.00");
    double value = 0;
    text.Set("2.5");
    // 2.5 in 0..10 gives 0.25. Text that is not a number, or that lies outside the range (20 >
    // 10), answers -20002.
    EXPECT_EQ(m_Parameters->GetParameterValueFromText("P1", &value, &text), 0);
    EXPECT_DOUBLE_EQ(value, 0.25);
    text.Set("x");
    EXPECT_EQ(m_Parameters->GetParameterValueFromText("P1", &value, &text), -20002);
    text.Set("20");
    EXPECT_EQ(m_Parameters->GetParameterValueFromText("P1", &value, &text), -20002);
    // Normalized 1.0 is 10, formatted as "10.00" and cut to the 3-character limit.
    EXPECT_EQ(m_Parameters->GetParameterTextFromValue("P1", 1.0, &text, 3), 0);
    EXPECT_STREQ(text.Get(), "10.");
}

// The value is written only when the controller echoes the set-value request, and that request is
// bracketed by touch and release; the set counts as one change.
TEST_F(ExtEffectParametersTest, SetGoesThroughTheHostAndCountsChanges)
{
    m_Record.Clear();
    EXPECT_EQ(m_Parameters->SetParameterNormalized("P1", 0.8), 0);
    EXPECT_EQ(m_Record.Count("AutomationDelegate", 7), 1);  // touch
    EXPECT_EQ(m_Record.Count("AutomationDelegate", 5), 1);  // set-value request, echoed
    EXPECT_EQ(m_Record.Count("AutomationDelegate", 8), 1);  // release
    EXPECT_DOUBLE_EQ(Normalized("P1"), 0.8);
    int32_t changes = 0;
    m_Parameters->GetChangeCount(&changes);
    EXPECT_EQ(changes, 1);
}

// One relative step applied to P1 from its starting 0.5, with the expected clamped result.
struct CRelativeStep
{
    double m_Step;
    double m_Expected;
};

class RelativeStepTest : public ExtEffectParametersTest, public ::testing::WithParamInterface<CRelativeStep>
{
};

TEST_P(RelativeStepTest, SetAndUpdateClampToTheNormalizedRange)
{
    // The step is added to 0.5 and the sum is clamped: -0.2 becomes 0, 1.2 becomes 1, and 0.6
    // stays as it is.
    EXPECT_EQ(m_Parameters->SetParameterNormalizedRelative("P1", GetParam().m_Step), 0);
    EXPECT_NEAR(Normalized("P1"), GetParam().m_Expected, 1e-6);
    // Resets P1 to 0.5, so the Update variant starts from the same point as the Set variant.
    m_Parameters->UpdateParameterNormalized("P1", 0.5, 0);
    EXPECT_EQ(m_Parameters->UpdateParameterNormalizedRelative("P1", GetParam().m_Step), 0);
    EXPECT_NEAR(Normalized("P1"), GetParam().m_Expected, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Cases, RelativeStepTest,
                         ::testing::Values(CRelativeStep{-0.7, 0.0}, CRelativeStep{0.7, 1.0}, CRelativeStep{0.1, 0.6}));

// The name holds newline-separated variants, longest first, and a limit picks the longest variant
// no longer than it. A limit of 5 skips the 9-character Frequency and gives Freq, 1 gives F, and 0
// returns the whole string unsplit.
TEST_F(ExtEffectParametersTest, ParameterNameOfLengthPicksTheLongestVariantThatFits)
{
    AAX_IParameter* parameter = nullptr;
    m_Parameters->GetParameterObject("P1", &parameter);
    parameter->SetName(AAX_CString("Frequency\nFreq\nF"));
    struct
    {
        int32_t m_Max;
        const char* m_Expected;
    } cases[] = {{5, "Freq"}, {4, "Freq"}, {1, "F"}, {9, "Frequency"}, {0, "Frequency\nFreq\nF"}};
    for (const auto& c : cases) {
        CHostString text;
        EXPECT_EQ(m_Parameters->GetParameterNameOfLength("P1", &text, c.m_Max), 0);
        EXPECT_STREQ(text.Get(), c.m_Expected) << c.m_Max;
    }
    // An empty name yields no variant, so the output keeps its previous text.
    parameter->SetName(AAX_CString(""));
    CHostString untouched;
    untouched.Set("keep");
    EXPECT_EQ(m_Parameters->GetParameterNameOfLength("P1", &untouched, 5), 0);
    EXPECT_STREQ(untouched.Get(), "keep");
}

// P1 and P2 are both registered for port 0 with the single-value handler.
TEST_F(ExtEffectParametersTest, ParametersSharingOnePacketPostItOnce)
{
    AAX_CPacketHandler<AAXExtPacketDispatcher> handler(&m_Parameters->GetPacketDispatcher(),
                                                       &AAXExtPacketDispatcher::GenerateSingleValuePacket);
    m_Parameters->GetPacketDispatcher().RegisterPacket("P1", 0, handler);
    m_Parameters->GetPacketDispatcher().RegisterPacket("P2", 0, handler);
    // The first post clears whatever is dirty from setup, so the record cleared next counts only
    // what the two updates cause.
    m_Parameters->PostDirtyPackets();
    m_Record.Clear();
    m_Parameters->UpdateParameterNormalized("P1", 0.2, 0);
    m_Parameters->UpdateParameterNormalized("P2", 0.2, 0);
    // Both updates dirty port 0, yet only one PostPacket (controller position 12) is made. P1 at
    // normalized 0.2 is real 2.0 in 0..10, whereas P2 would be -0.6 in -1..1.
    EXPECT_EQ(m_Parameters->PostDirtyPackets(), 0);
    EXPECT_EQ(m_Record.Count("Controller", 12), 1);
    float posted = 0;
    std::memcpy(&posted, m_Instance.GetPostedPacket(0).data(), sizeof posted);
    EXPECT_FLOAT_EQ(posted, 2.0f);  // P1 comes first in identifier order
    // Nothing is dirty any more, so the count stays at one.
    EXPECT_EQ(m_Parameters->PostDirtyPackets(), 0);
    EXPECT_EQ(m_Record.Count("Controller", 12), 1);
}

// The only listed chunk is the controls chunk. Index 1 is out of range and zeroes the id, and an
// unlisted id answers -20007 for size (zeroing it), save and restore.
TEST_F(ExtEffectParametersTest, ChunkListAndCustomData)
{
    int32_t count = 0;
    m_Parameters->GetChunkCount(&count);
    EXPECT_EQ(count, 1);
    int32_t id = -1;
    EXPECT_EQ(m_Parameters->GetChunkIdAt(0, &id), 0);
    EXPECT_EQ(id, kControls);
    EXPECT_EQ(m_Parameters->GetChunkIdAt(1, &id), -20006);
    EXPECT_EQ(id, 0);
    int32_t size = 7;
    EXPECT_EQ(m_Parameters->GetStateChunkSize(FourCharCode("abcd"), &size), -20007);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(m_Parameters->SaveStateChunk(FourCharCode("abcd"), nullptr), -20007);
    EXPECT_EQ(m_Parameters->RestoreStateChunk(FourCharCode("abcd"), nullptr), -20007);
    int32_t written = 9;
    // No custom data is written for this request, so the written count drops from 9 to 0.
    EXPECT_EQ(m_Parameters->GetHostCustomData(1, 4, nullptr, &written), 0);
    EXPECT_EQ(written, 0);
    unsigned char buffer[4] = {1, 2, 3, 4};
    // Only the given byte count is cleared: three bytes become 0 and the fourth keeps its 4.
    m_Parameters->ClearFieldData(0, buffer, 3);
    EXPECT_EQ(buffer[2], 0);
    EXPECT_EQ(buffer[3], 4);
}

// The bypass value set here is not restored later, because the chunk leaves the bypass out.
TEST_F(ExtEffectParametersTest, ControlsChunkLeavesTheBypassOutAndRoundTrips)
{
    m_Parameters->UpdateParameterNormalized("P1", 0.3, 0);
    m_Parameters->UpdateParameterNormalized("MasterBypassID", 1.0, 0);
    std::vector<unsigned char> record = SaveControls();
    // The sum has one 16 for each stored parameter, P1 and P2; the bypass adds nothing.
    EXPECT_EQ(Header(record)->m_Size, 4 + 16 + 16);
    EXPECT_EQ(Header(record)->m_Version, -1);
    EXPECT_STREQ(Header(record)->m_Name, "Complete Controls State");
    bool equal = false;
    m_Parameters->IsStateChunkEqual(Header(record), &equal);
    EXPECT_TRUE(equal);

    m_Parameters->UpdateParameterNormalized("P1", 0.9, 0);
    m_Parameters->UpdateParameterNormalized("MasterBypassID", 0.0, 0);
    m_Parameters->IsStateChunkEqual(Header(record), &equal);
    EXPECT_FALSE(equal);
    // Restore brings P1 back to 0.3 but leaves the bypass at the 0.0 set after the save.
    EXPECT_EQ(m_Parameters->RestoreStateChunk(kControls, Header(record)), 0);
    EXPECT_NEAR(Normalized("P1"), 0.3, 1e-6);
    EXPECT_EQ(Normalized("MasterBypassID"), 0.0);
    m_Parameters->IsStateChunkEqual(Header(record), &equal);
    EXPECT_TRUE(equal);
}

// This buffer never went through GetStateChunkSize, so the save answers -20008 and the first data
// byte keeps its 0xAB fill.
TEST_F(ExtEffectParametersTest, SaveWithoutOrAfterAChangedSizeRefusesToWrite)
{
    std::vector<unsigned char> record(256, 0xAB);
    EXPECT_EQ(m_Parameters->SaveStateChunk(kControls, Header(record)), -20008);
    EXPECT_EQ(record[kChunkHeaderSize], 0xAB);

    int32_t size = 0;
    m_Parameters->GetStateChunkSize(kControls, &size);
    m_Parameters->UpdateParameterNormalized("P2", 0.9, 0);  // values keep their width
    EXPECT_EQ(m_Parameters->SaveStateChunk(kControls, Header(record)), 0);
    // Adding P3 changes the size from the one queried, so the next save refuses again without
    // writing.
    m_Parameters->GetParameterList().AddParameter(MakeParameter("P3", "P3", 0, 1, 0));
    std::fill(record.begin(), record.end(), 0xAB);
    EXPECT_EQ(m_Parameters->SaveStateChunk(kControls, Header(record)), -20008);
    EXPECT_EQ(record[kChunkHeaderSize], 0xAB);
}

// Comparison goes by the stored values: a saved chunk relabelled with another id still compares
// equal.
TEST_F(ExtEffectParametersTest, CompareAndRestoreWithForeignOrIncompleteChunks)
{
    std::vector<unsigned char> record = SaveControls();
    Header(record)->m_ChunkId = FourCharCode("vlmr");
    bool equal = false;
    m_Parameters->IsStateChunkEqual(Header(record), &equal);
    EXPECT_TRUE(equal);

    // Only P1 is stored: P2 is missing, so the chunk differs; restoring it changes only P1.
    AAXExtChunkDataParser parser;
    // P1 is stored as its real value 1.0, which is normalized 0.1 in 0..10; the Unknown entry
    // matches no parameter.
    parser.AddDouble("P1", 1.0);
    parser.AddDouble("Unknown", 0.5);
    std::vector<unsigned char> partial(256, 0);
    parser.WriteChunk(Header(partial));
    Header(partial)->m_ChunkId = kControls;
    m_Parameters->IsStateChunkEqual(Header(partial), &equal);
    EXPECT_FALSE(equal);
    const double before = Normalized("P2");
    EXPECT_EQ(m_Parameters->RestoreStateChunk(kControls, Header(partial)), 0);
    EXPECT_NEAR(Normalized("P1"), 0.1, 1e-6);
    EXPECT_EQ(Normalized("P2"), before);
}

// Two items are queued. Three GetNextQueuedItem calls (controller position 19) are recorded for
// them, and the drain answers 0x80000004.
TEST_F(ExtEffectParametersTest, DrainingTheQueueHandsEveryItemToTheHook)
{
    m_Instance.GetController().QueueItem(2, {1, 2, 3});
    m_Instance.GetController().QueueItem(3, {4});
    m_Record.Clear();
    EXPECT_EQ(m_Parameters->DrainControllerQueue(), int32_t(0x80000004));
    EXPECT_EQ(m_Record.Count("Controller", 19), 3);
}

// The second P1, named Other, is dropped: the count stays 3 and the name stays P1.
TEST_F(ExtEffectParametersTest, AddingADuplicateIdentifierKeepsTheFirst)
{
    m_Parameters->GetParameterList().AddParameter(MakeParameter("P1", "Other", 0, 1, 0));
    int32_t count = 0;
    m_Parameters->GetParameterCount(&count);
    EXPECT_EQ(count, 3);
    CHostString name;
    m_Parameters->GetParameterName("P1", &name);
    EXPECT_STREQ(name.Get(), "P1");
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
