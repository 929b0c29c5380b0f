#include "AAXHost/HostString.h"
#include "Plugin/AudioPluginInternals.h"
#include "support/InstanceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace ZephalExt::AAXHost;
using namespace ZephalExt::AAXPlugin;
using namespace ZephalExt::AAXPlugin::Testing;

constexpr int32_t kState = CAAXPluginParameters::kStateChunkId;

class PluginParametersTest : public InstanceFixture
{
protected:
    // The size query must come first, because a save without a matching size answer is refused.
    // The record is pre-filled with 0xEE so that bytes the save leaves unwritten stay visible, and
    // the save itself fills in m_Size.
    std::vector<unsigned char> SaveState()
    {
        int32_t size = 0;
        EXPECT_EQ(Parameters().GetStateChunkSize(kState, &size), 0);
        std::vector<unsigned char> record(size_t(kChunkHeaderSize + size), 0xEE);
        Header(record)->m_ChunkId = kState;
        EXPECT_EQ(Parameters().SaveStateChunk(kState, Header(record)), 0);
        return record;
    }
    static CHostChunkHeader* Header(std::vector<unsigned char>& record)
    {
        return reinterpret_cast<CHostChunkHeader*>(record.data());
    }
    // A state chunk record holding the text.
    static std::vector<unsigned char> StateChunk(const std::string& text)
    {
        // The record gets two zero bytes past the text, the first being its NUL, and m_Size is set
        // as for a saved chunk: text length plus the fixed overhead.
        std::vector<unsigned char> record(size_t(kChunkHeaderSize) + text.size() + 2, 0);
        Header(record)->m_ChunkId = kState;
        Header(record)->m_Size = int32_t(text.size()) + CAAXPluginParameters::kStateSizeOverhead;
        std::memcpy(ChunkData(Header(record)), text.c_str(), text.size() + 1);
        return record;
    }
    bool Equal(std::vector<unsigned char>& record)
    {
        // The call's result is ignored; equal starts false, so a call that answers nothing counts
        // as unequal.
        bool equal = false;
        Parameters().IsStateChunkEqual(Header(record), &equal);
        return equal;
    }
};

TEST_F(PluginParametersTest, HostSeesTheBypassThenTheFilterParameters)
{
    struct
    {
        const char* m_Id;
        const char* m_Name;
        int32_t m_Steps;
        int32_t m_Type;
    } expected[] = {{"MasterBypassID", "Bypass", 2, 0}, {"P1", "Level", -1, 1}, {"P2", "Steps", 10, 0}};
    ASSERT_EQ(m_Instance->GetParameterIds(), (std::vector<std::string>{"MasterBypassID", "P1", "P2"}));
    for (const auto& parameter : expected) {
        EXPECT_EQ(m_Instance->GetParameterName(parameter.m_Id), parameter.m_Name);
        int32_t steps = 0;
        int32_t type = -1;
        Parameters().GetParameterStepCount(parameter.m_Id, &steps);
        Parameters().GetParameterType(parameter.m_Id, &type);
        EXPECT_EQ(steps, parameter.m_Steps) << parameter.m_Id;
        EXPECT_EQ(type, parameter.m_Type) << parameter.m_Id;
    }
    EXPECT_EQ(m_Instance->GetController().GetLatency(), 0);
    // The render context packet is posted at creation and holds one pointer.
    EXPECT_EQ(m_Instance->GetPostedPacket(ContextField::kRenderContextPacket).size(), sizeof(void*));
}

// The host sizes each data-in port from the component's declaration: the render context's pointer
// fits its port only when the port is declared pointer-wide, and a narrower port refuses it.
TEST_F(PluginParametersTest, RenderContextPacketFitsItsDeclaredPort)
{
    const CHostEffectInfo& effect = m_Host.GetDescription().m_Effects.at(0);
    for (const CHostComponentInfo& component : effect.m_Components) {
        ASSERT_GT(component.m_Fields.size(), size_t(ContextField::kRenderContextPacket));
        EXPECT_EQ(component.m_Fields[ContextField::kBypassPacket].m_PacketSize, 4);
        EXPECT_EQ(component.m_Fields[ContextField::kRenderContextPacket].m_PacketSize, int32_t(sizeof(void*)));
    }
    // At least one such call must exist, so the refusal check below cannot pass on an empty list.
    EXPECT_TRUE(m_Host.GetRecord().GetCalls("Controller", 12).size() > 0);
    for (const CHostCall& call : m_Host.GetRecord().GetCalls("Controller", 12))
        EXPECT_EQ(call.m_Arguments.find("refused"), std::string::npos) << call.m_Arguments;

    // A copy of component 0 with a 4-byte render context port; the host description itself stays
    // unchanged.
    CHostComponentInfo narrow = effect.m_Components.at(0);
    narrow.m_Fields[ContextField::kRenderContextPacket].m_PacketSize = 4;
    // Cleared so the search below sees only the posts of the narrow instance.
    m_Host.GetRecord().Clear();
    CHostInstance instance(m_Host.GetRecord(), narrow, effect.m_Procedures, {});
    ASSERT_TRUE(instance.Initialize());
    // Initialisation still succeeds; only the oversized packet is withheld.
    EXPECT_TRUE(instance.GetPostedPacket(ContextField::kRenderContextPacket).empty());
    const auto posts = m_Host.GetRecord().GetCalls("Controller", 12);
    EXPECT_TRUE(std::any_of(posts.begin(), posts.end(), [](const CHostCall& call) {
        return call.m_Arguments == "1 " + std::to_string(sizeof(void*)) + " refused: the field declares 4 bytes";
    }));
}

TEST_F(PluginParametersTest, WindowControllerTravelsOnlyInAPointerSizedField)
{
    // pointer starts at its own address, so the successful call's write of the window controller
    // is visible.
    void* pointer = &pointer;
    int32_t written = -1;
    // A 4-byte buffer cannot hold a pointer: the call fails and resets written from -1 to 0.
    EXPECT_EQ(Parameters().GetHostCustomData(kCustomDataGUI, 4, &pointer, &written), -20004);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(Parameters().GetHostCustomData(kCustomDataGUI, sizeof pointer, &pointer, &written), 0);
    EXPECT_EQ(written, int32_t(sizeof pointer));
    EXPECT_EQ(pointer, Parameters().GetInternals().GetGUI());
}

TEST_F(PluginParametersTest, ChunkListAddsTheStateChunk)
{
    int32_t count = 0;
    Parameters().GetChunkCount(&count);
    EXPECT_EQ(count, 2);
    int32_t id = -1;
    EXPECT_EQ(Parameters().GetChunkIdAt(0, &id), 0);
    EXPECT_EQ(id, FourCharCode("elck"));
    EXPECT_EQ(Parameters().GetChunkIdAt(1, &id), 0);
    EXPECT_EQ(id, kState);
    // With two chunks, index 2 is out of range: the call fails and zeroes the id.
    EXPECT_EQ(Parameters().GetChunkIdAt(2, &id), -20006);
    EXPECT_EQ(id, 0);
}

TEST_F(PluginParametersTest, StateChunkLayoutAndComparison)
{
    std::vector<unsigned char> record = SaveState();
    const int32_t size = Header(record)->m_Size;
    const size_t length = std::strlen(reinterpret_cast<const char*>(ChunkData(Header(record))));
    // m_Size is the text length plus 58, for example 1058 for a 1000-character text.
    EXPECT_EQ(size_t(size), length + 58);
    // The save writes the text and its NUL and no further, so the next byte keeps the 0xEE fill.
    EXPECT_EQ(record[size_t(kChunkHeaderSize) + length], 0);  // the text and its NUL, nothing more
    EXPECT_EQ(record[size_t(kChunkHeaderSize) + length + 1], 0xEE);
    // All 32 bytes of the name field are compared, so the zero padding after the name must be
    // there too.
    EXPECT_EQ(std::memcmp(Header(record)->m_Name, "Vellmar Audio Plugin State\0\0\0\0\0\0", 32), 0);
    EXPECT_NE(std::string(reinterpret_cast<const char*>(ChunkData(Header(record)))).find("<Preset>"),
              std::string::npos);
    EXPECT_TRUE(Equal(record));

    std::vector<unsigned char> bad = record;
    // Replacing the terminating NUL with 'x' is enough to make the chunk unequal.
    bad[size_t(kChunkHeaderSize) + length] = 'x';  // the byte at offset size - 2
    EXPECT_FALSE(Equal(bad));
    std::vector<unsigned char> small = record;
    // 57 is one less than the size of a saved chunk with empty text, so no text fits; comparison
    // fails and restore refuses it.
    Header(small)->m_Size = 57;
    EXPECT_FALSE(Equal(small));
    // A chunk that is not restored is not reported as restored.
    EXPECT_EQ(Parameters().RestoreStateChunk(kState, Header(small)), -20002);
    // A missing header gets a different error code from a malformed one.
    EXPECT_EQ(Parameters().RestoreStateChunk(kState, nullptr), -20004);
    std::vector<unsigned char> garbage = StateChunk("no state here");
    // Text that holds no preset is refused with the same code as the short record.
    EXPECT_EQ(Parameters().RestoreStateChunk(kState, Header(garbage)), -20002);
}

// A state text beyond the longest one is refused before it is parsed, and changes nothing; one of
// that length is read.
TEST_F(PluginParametersTest, OverlongStateTextIsRefusedUnparsed)
{
    const std::string head = "<Preset><version>2</version><bypass>1</bypass></Preset>";
    // The longest state text accepted; the cases try one byte over, 64 MiB (64 << 20 bytes), and
    // exactly the limit.
    const auto longest = size_t(Zephal::Audio::Plugin::CAudioPluginInternals::kMaxStateTextBytes);
    const struct
    {
        size_t m_Length;
        int32_t m_Result;
        float m_Bypass;
    } cases[] = {{longest + 1, -20002, 0.0f}, {64u << 20, -20002, 0.0f}, {longest, 0, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_Length);
        // Bypass is reset to 0 before each case, so a 1 afterwards can only come from the restored
        // text.
        Parameters().GetInputAdapters().GetAdapter(0).Set(0.0f);
        // Spaces after the closing tag pad the text to exactly m_Length bytes, so only its length
        // differs between cases.
        std::vector<unsigned char> record = StateChunk(head + std::string(c.m_Length - head.size(), ' '));
        EXPECT_EQ(Parameters().RestoreStateChunk(kState, Header(record)), c.m_Result);
        EXPECT_EQ(Parameters().GetInputAdapters().GetAdapter(0).Get(), c.m_Bypass);
    }
}

TEST_F(PluginParametersTest, SaveRefusesWithoutAMatchingSizeAnswer)
{
    std::vector<unsigned char> record(4096, 0xEE);
    // No size query came first, so the save is refused and the first data byte keeps its 0xEE
    // fill.
    EXPECT_EQ(Parameters().SaveStateChunk(kState, Header(record)), -20008);
    EXPECT_EQ(record[kChunkHeaderSize], 0xEE);
}

TEST_F(PluginParametersTest, BothChunksRestoreIntoAFreshInstance)
{
    m_Instance->SetParameterNormalized("P1", 0.75);
    m_Instance->SetParameterNormalized("P2", 1.0);
    auto chunks = m_Instance->SaveChunks();
    ASSERT_EQ(chunks.size(), 2u);
    // Replaces m_Instance with a new one, which must differ from the saved chunks until they are
    // restored.
    CreateInstance(0);
    EXPECT_FALSE(m_Instance->AreChunksEqual(chunks));
    EXPECT_EQ(m_Instance->RestoreChunks(chunks), 0);
    EXPECT_EQ(m_Instance->GetParameterNormalized("P1"), 0.75);
    EXPECT_EQ(m_Instance->GetParameterNormalized("P2"), 1.0);
    EXPECT_TRUE(m_Instance->AreChunksEqual(chunks));
}

// A state may hold any number: values are restored, and so saved again, as the host holds them,
// within their ranges and on their steps (bypass and the integer parameter P2 from 1 to 10 step).
TEST_F(PluginParametersTest, RestoredValuesAreClampedAndStepped)
{
    const struct
    {
        const char* m_Bypass;
        const char* m_Level;
        const char* m_Steps;
        float m_BypassValue;
        float m_LevelValue;
        float m_StepsValue;
    } cases[] = {
        {"5", "1e38", "1000", 1.0f, 1.0f, 10.0f},
        {"-50", "-50", "-50", 0.0f, 0.0f, 1.0f},
        {"0.4", "0.25", "3.4", 0.0f, 0.25f, 3.0f},
        {"0.6", "-1e38", "7.6", 1.0f, 0.0f, 8.0f},
    };
    // Bypass is clamped to 0..1 and rounded (0.4 to 0, 0.6 to 1, 5 to 1), Level is only clamped to
    // 0..1, and Steps is clamped to 1..10 and rounded to the nearest step (3.4 to 3, 7.6 to 8,
    // 1000 to 10).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_Steps);
        std::vector<unsigned char> record =
            StateChunk(std::string("<Preset><version>2</version><bypass>") + c.m_Bypass +
                       "</bypass><inputParams><paramCount>2</paramCount><param0>" + c.m_Level + "</param0><param1>" +
                       c.m_Steps + "</param1></inputParams></Preset>");
        ASSERT_EQ(Parameters().RestoreStateChunk(kState, Header(record)), 0);
        CAAXPluginParamsAdapter& adapters = Parameters().GetInputAdapters();
        EXPECT_EQ(adapters.GetAdapter(0).Get(), c.m_BypassValue);
        EXPECT_EQ(adapters.GetAdapter(1).Get(), c.m_LevelValue);
        EXPECT_EQ(adapters.GetAdapter(2).Get(), c.m_StepsValue);
        // P2's normalized value is (value - 1) / 9; for example, step 8 gives 7/9.
        EXPECT_DOUBLE_EQ(m_Instance->GetParameterNormalized("P2"), (c.m_StepsValue - 1.0) / 9.0);
        const std::vector<unsigned char> saved = SaveState();
        const std::string text(reinterpret_cast<const char*>(saved.data()) + kChunkHeaderSize);
        // The saved text holds the stepped whole number, for example <param1>8</param1> for the
        // restored 7.6.
        EXPECT_NE(text.find("<param1>" + std::to_string(int(c.m_StepsValue)) + "</param1>"), std::string::npos) << text;
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace

namespace {
namespace ZEPHAL_UNITY_ID {

// The host's reads of curves and presets: pointer-sized answers, one object for the instance's life,
// and safe answers to indices and buffers out of range.
TEST_F(PluginParametersTest, ReadersTravelInAPointerSizedFieldAndRefuseBadIndices)
{
    void* curves = nullptr;
    void* presets = nullptr;
    int32_t written = -1;
    // Each reader is handed out only through a pointer-sized buffer; 4 bytes is refused, with
    // written set to 0.
    EXPECT_EQ(Parameters().GetHostCustomData(kCustomDataCurves, 4, &curves, &written), -20004);
    EXPECT_EQ(written, 0);
    ASSERT_EQ(Parameters().GetHostCustomData(kCustomDataCurves, sizeof curves, &curves, &written), 0);
    EXPECT_EQ(written, int32_t(sizeof curves));
    ASSERT_EQ(Parameters().GetHostCustomData(kCustomDataPresets, sizeof presets, &presets, &written), 0);
    ASSERT_NE(curves, nullptr);
    ASSERT_NE(presets, nullptr);
    void* again = nullptr;
    // A second request must return the same object as the first.
    Parameters().GetHostCustomData(kCustomDataCurves, sizeof again, &again, &written);
    EXPECT_EQ(again, curves);

    const auto* reader = static_cast<const IHostCurveReader*>(curves);
    const auto* connected = Parameters().GetInternals().GetConnections().GetOutputCurves();
    // The curve count follows the connected output curves, or is 0 when none are connected.
    EXPECT_EQ(reader->GetCurveCount(), connected ? connected->GetCount() : 0);
    // Prefilled buffers and values show whether a refused call wrote anything.
    char name[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(reader->GetCurveName(-1, name, 4), -1);
    EXPECT_EQ(reader->GetCurveName(reader->GetCurveCount(), name, 4), -1);
    CHostCurveGrid grid{1, 2, 3};
    EXPECT_FALSE(reader->GetCurveGrid(reader->GetCurveCount(), &grid));
    float at = 100.0f;
    float value = 7.0f;
    EXPECT_FALSE(reader->ReadCurve(reader->GetCurveCount(), &at, &value, 1));
    // A refused read leaves value at its prefilled 7.
    EXPECT_EQ(value, 7.0f);
    for (int32_t i = 0; i < reader->GetCurveCount(); ++i) {
        const int32_t length = reader->GetCurveName(i, name, sizeof name);
        EXPECT_GE(length, 0);
        // The name is cut to fit the 4-byte buffer with its NUL, while the return is the full
        // length: a 5-character name returns 5 and leaves 3 characters.
        EXPECT_EQ(std::strlen(name), std::min<size_t>(size_t(length), sizeof name - 1));
        EXPECT_TRUE(reader->ReadCurve(i, &at, &value, 1));
    }
    auto* list = static_cast<IHostPresetList*>(presets);
    EXPECT_FALSE(list->LoadPreset(-1));
    EXPECT_FALSE(list->LoadPreset(list->GetPresetCount()));
    EXPECT_EQ(list->GetPresetName(list->GetPresetCount(), name, sizeof name), -1);
    void* units = nullptr;
    ASSERT_EQ(Parameters().GetHostCustomData(kCustomDataUnits, sizeof units, &units, &written), 0);
    const auto* unitsReader = static_cast<const IHostParameterUnits*>(units);
    EXPECT_EQ(unitsReader->GetParameterUnit(-1, name, sizeof name), -1);
    int32_t count = 0;
    Parameters().GetParameterCount(&count);
    EXPECT_EQ(unitsReader->GetParameterUnit(count, name, sizeof name), -1);
    // A null buffer of size 0 still gets a length of 0 or more for every valid index.
    for (int32_t i = 0; i < count; ++i)
        EXPECT_GE(unitsReader->GetParameterUnit(i, nullptr, 0), 0);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
