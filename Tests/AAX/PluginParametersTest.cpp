#include "AAXHost/HostString.h"
#include "Plugin/AudioPluginInternals.h"
#include "support/InstanceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using namespace ZephalExt::AAXHost;
using namespace ZephalExt::AAXPlugin;
using namespace ZephalExt::AAXPlugin::Testing;

constexpr int32_t kState = CAAXPluginParameters::kStateChunkId;

class PluginParametersTest : public InstanceFixture
{
protected:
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
    bool Equal(std::vector<unsigned char>& record)
    {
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
    EXPECT_TRUE(m_Host.GetRecord().GetCalls("Controller", 12).size() > 0);
    for (const CHostCall& call : m_Host.GetRecord().GetCalls("Controller", 12))
        EXPECT_EQ(call.m_Arguments.find("refused"), std::string::npos) << call.m_Arguments;

    CHostComponentInfo narrow = effect.m_Components.at(0);
    narrow.m_Fields[ContextField::kRenderContextPacket].m_PacketSize = 4;
    m_Host.GetRecord().Clear();
    CHostInstance instance(m_Host.GetRecord(), narrow, effect.m_Procedures, {});
    ASSERT_TRUE(instance.Initialize());
    EXPECT_TRUE(instance.GetPostedPacket(ContextField::kRenderContextPacket).empty());
    const auto posts = m_Host.GetRecord().GetCalls("Controller", 12);
    EXPECT_TRUE(std::any_of(posts.begin(), posts.end(), [](const CHostCall& call) {
        return call.m_Arguments == "1 " + std::to_string(sizeof(void*)) + " refused: the field declares 4 bytes";
    }));
}

TEST_F(PluginParametersTest, WindowControllerTravelsOnlyInAPointerSizedField)
{
    void* pointer = &pointer;
    int32_t written = -1;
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
    EXPECT_EQ(Parameters().GetChunkIdAt(2, &id), -20006);
    EXPECT_EQ(id, 0);
}

TEST_F(PluginParametersTest, StateChunkLayoutAndComparison)
{
    std::vector<unsigned char> record = SaveState();
    const int32_t size = Header(record)->m_Size;
    const size_t length = std::strlen(reinterpret_cast<const char*>(ChunkData(Header(record))));
    EXPECT_EQ(size_t(size), length + 58);
    EXPECT_EQ(record[size_t(kChunkHeaderSize) + length], 0);  // the text and its NUL, nothing more
    EXPECT_EQ(record[size_t(kChunkHeaderSize) + length + 1], 0xEE);
    EXPECT_EQ(std::memcmp(Header(record)->m_Name, "Vellmar Audio Plugin State\0\0\0\0\0\0", 32), 0);
    EXPECT_NE(std::string(reinterpret_cast<const char*>(ChunkData(Header(record)))).find("<Preset>"),
              std::string::npos);
    EXPECT_TRUE(Equal(record));

    std::vector<unsigned char> bad = record;
    bad[size_t(kChunkHeaderSize) + length] = 'x';  // the byte at offset size - 2
    EXPECT_FALSE(Equal(bad));
    std::vector<unsigned char> small = record;
    Header(small)->m_Size = 57;
    EXPECT_FALSE(Equal(small));
    EXPECT_EQ(Parameters().RestoreStateChunk(kState, Header(small)), 0);
}

TEST_F(PluginParametersTest, SaveRefusesWithoutAMatchingSizeAnswer)
{
    std::vector<unsigned char> record(4096, 0xEE);
    EXPECT_EQ(Parameters().SaveStateChunk(kState, Header(record)), -20008);
    EXPECT_EQ(record[kChunkHeaderSize], 0xEE);
}

TEST_F(PluginParametersTest, BothChunksRestoreIntoAFreshInstance)
{
    m_Instance->SetParameterNormalized("P1", 0.75);
    m_Instance->SetParameterNormalized("P2", 1.0);
    auto chunks = m_Instance->SaveChunks();
    ASSERT_EQ(chunks.size(), 2u);
    CreateInstance(0);
    EXPECT_FALSE(m_Instance->AreChunksEqual(chunks));
    EXPECT_EQ(m_Instance->RestoreChunks(chunks), 0);
    EXPECT_EQ(m_Instance->GetParameterNormalized("P1"), 0.75);
    EXPECT_EQ(m_Instance->GetParameterNormalized("P2"), 1.0);
    EXPECT_TRUE(m_Instance->AreChunksEqual(chunks));
}

}  // namespace
