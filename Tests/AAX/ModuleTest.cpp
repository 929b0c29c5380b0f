// Loads the built module with dlopen, as a host does: a missing export or an unresolved symbol fails
// here rather than in a host.
#include "AAXHost/Host.h"
#include "AAXHost/HostString.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <elf.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <numeric>
#include <set>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace ZephalExt::AAXHost;

// The names of the functions and objects the module file exports.
std::set<std::string> ExportedSymbols(const char* path)
{
    // Reads the whole file into memory; a path that fails to open yields no bytes and so the empty
    // set below.
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::set<std::string> names;
    if (bytes.size() < sizeof(Elf64_Ehdr))
        return names;
    const auto* header = reinterpret_cast<const Elf64_Ehdr*>(bytes.data());
    // Only the 64-bit ELF layout is read: the file header and the section header table at e_shoff
    // are taken in place from the byte buffer.
    const auto* sections = reinterpret_cast<const Elf64_Shdr*>(bytes.data() + header->e_shoff);
    for (int i = 0; i < header->e_shnum; ++i) {
        if (sections[i].sh_type != SHT_DYNSYM)
            continue;
        // A dynamic symbol table's sh_link is the index of the section holding its names, and each
        // st_name is an offset into that string block.
        const char* strings = bytes.data() + sections[sections[i].sh_link].sh_offset;
        const auto* symbols = reinterpret_cast<const Elf64_Sym*>(bytes.data() + sections[i].sh_offset);
        for (size_t s = 0; s < sections[i].sh_size / sizeof(Elf64_Sym); ++s) {
            const int type = ELF64_ST_TYPE(symbols[s].st_info);
            // Undefined entries are imports, including the null symbol at index 0, so they are
            // skipped; only defined functions and data objects whose binding is not local count as
            // exports.
            if (symbols[s].st_shndx != SHN_UNDEF && (type == STT_FUNC || type == STT_OBJECT) &&
                ELF64_ST_BIND(symbols[s].st_info) != STB_LOCAL)
                names.insert(strings + symbols[s].st_name);
        }
    }
    return names;
}

class ModuleTest : public ::testing::Test
{
protected:
    // Every module test starts from a module that is loaded, started and registered in that order;
    // a fatal failure here makes gtest skip the test body.
    void SetUp() override
    {
        std::string error;
        m_Host = CHost::Load(ZEPHAL_MODULE_PATH, error);
        ASSERT_NE(m_Host, nullptr) << error;
        ASSERT_EQ(m_Host->Startup(), 0);
        ASSERT_EQ(m_Host->Register(), 0);
    }

    std::unique_ptr<CHost> m_Host;
};

TEST_F(ModuleTest, ExportsExactlyTheSixEntryPoints)
{
    // Set equality: an extra exported symbol fails as surely as a missing entry point.
    EXPECT_EQ(ExportedSymbols(ZEPHAL_MODULE_PATH),
              (std::set<std::string>{"ACFCanUnloadNow", "ACFGetClassFactory", "ACFRegisterComponent",
                                     "ACFRegisterPlugin", "ACFShutdown", "ACFStartup"}));
}

TEST_F(ModuleTest, RegistersNamesComponentsAndProperties)
{
    const CHostDescription& description = m_Host->GetDescription();
    ASSERT_EQ(description.m_Effects.size(), 1u);
    const CHostEffectInfo& effect = description.m_Effects[0];
    EXPECT_EQ(effect.m_Id, "com.vellmaraudio.OrvaneMulti.so");
    ASSERT_EQ(effect.m_Names.size(), 3u);
    EXPECT_EQ(effect.m_Names[0], "Vellmar's Orvane Multi");
    EXPECT_EQ(effect.m_Names[1], "VX Orvane Multi");
    EXPECT_EQ(effect.m_Names[2], "VXOrnMlt");
    EXPECT_EQ(description.m_PackageNames, effect.m_Names);
    EXPECT_EQ(description.m_Manufacturer, "Vellmar Audio");
    EXPECT_EQ(description.m_PackageVersion, 1u);
    EXPECT_EQ(effect.m_Procedures.size(), 2u);
    ASSERT_EQ(effect.m_Components.size(), 2u);
    // Expected values of properties 51 and 52, for component 0 then component 1.
    const std::pair<int32_t, int32_t> stems[] = {{0x10002, 0x10002}, {0x1, 0x1}};
    for (size_t c = 0; c < 2; ++c) {
        const CHostComponentInfo& component = effect.m_Components[c];
        std::vector<int32_t> order;
        for (auto [id, value] : component.m_Properties)
            order.push_back(id);
        // The expected list is not ascending, so this checks the order in which the properties
        // were registered, not a sorted lookup.
        EXPECT_EQ(order, (std::vector<int32_t>{11, 12, 60, 51, 52, 13}));
        EXPECT_EQ(component.GetProperty(11), FourCharCode("vlmr"));
        EXPECT_EQ(component.GetProperty(12), FourCharCode("7qx3"));
        EXPECT_EQ(component.GetProperty(51), stems[c].first);
        EXPECT_EQ(component.GetProperty(52), stems[c].second);
        EXPECT_EQ(component.GetProperty(13), int32_t(c));
        ASSERT_EQ(component.m_Fields.size(), 7u);
        const CHostFieldInfo::EKind kinds[] = {CHostFieldInfo::kDataInPort,   CHostFieldInfo::kDataInPort,
                                               CHostFieldInfo::kAudioIn,      CHostFieldInfo::kAudioOut,
                                               CHostFieldInfo::kBufferLength, CHostFieldInfo::kMIDINode,
                                               CHostFieldInfo::kMIDINode};
        for (int f = 0; f < 7; ++f) {
            EXPECT_EQ(component.m_Fields[size_t(f)].m_Field, f);
            EXPECT_EQ(component.m_Fields[size_t(f)].m_Kind, kinds[f]);
        }
        EXPECT_EQ(component.m_Fields[6].m_Name, "Vellmar's Orvane Multi Out");
        EXPECT_NE(component.m_ProcessProcedure, nullptr);
    }
}

TEST_F(ModuleTest, StereoInstanceExposesThirteenParameters)
{
    auto instance = m_Host->CreateInstance(0, 0, {});
    ASSERT_NE(instance, nullptr);
    const std::vector<std::string> names = {"Bypass",     "Precision",     "Speed",         "Attack", "Release",
                                            "Peak Reset", "Abs Threshold", "Rel Threshold", "Slope",  "Offset",
                                            "Reset Peak", "Reset Average", "Stereo Mode"};
    const auto ids = instance->GetParameterIds();
    ASSERT_EQ(ids.size(), 13u);
    EXPECT_EQ(ids[0], "MasterBypassID");
    // Past the bypass identifier, parameter i is named P followed by i, so the last of the
    // thirteen is P12.
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) {
            EXPECT_EQ(ids[i], "P" + std::to_string(i));
        }
        EXPECT_EQ(instance->GetParameterName(ids[i]), names[i]);
    }
    // steps starts at 0, so a call that writes nothing fails the check; the call's own result is
    // not tested.
    int32_t steps = 0;
    instance->GetParameters()->GetParameterStepCount("MasterBypassID", &steps);
    EXPECT_EQ(steps, 2);
}

TEST_F(ModuleTest, RendersASineUnchangedAndStatesRestoreIntoAFreshInstance)
{
    auto instance = m_Host->CreateInstance(0, 0, {});
    ASSERT_NE(instance, nullptr);
    std::vector<float> left(512), right(512), outLeft(512), outRight(512);
    const float* in[2] = {left.data(), right.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
    // 44100 / 512 + 1 = 87 blocks of 512 samples, or 44544 samples, a little over one second at
    // 44.1 kHz; the sample index block * 512 + i keeps the sine's phase continuous across blocks.
    for (int block = 0; block < 44100 / 512 + 1; ++block) {
        for (int i = 0; i < 512; ++i)
            left[size_t(i)] = right[size_t(i)] =
                0.5f * float(std::sin(2.0 * std::numbers::pi * 1000.0 * (block * 512 + i) / 44100.0));
        instance->Render(in, out, 512);
        // Exact float equality: with default settings the output must match the input bit for bit,
        // and ASSERT stops at the first block that differs.
        ASSERT_EQ(outLeft, left);
        ASSERT_EQ(outRight, right);
    }
    instance->SetParameterNormalized("P2", 0.25);
    // The saved state must carry the changed value, which the fresh instance must then report
    // exactly after restoring.
    auto chunks = instance->SaveChunks();
    ASSERT_EQ(chunks.size(), 2u);
    auto fresh = m_Host->CreateInstance(0, 0, {});
    fresh->RestoreChunks(chunks);
    EXPECT_TRUE(fresh->AreChunksEqual(chunks));
    EXPECT_EQ(fresh->GetParameterNormalized("P2"), 0.25);
    // Both instances are released before CanUnloadNow is asked, which the test then expects to
    // return 0.
    fresh.reset();
    instance.reset();
    EXPECT_EQ(m_Host->CanUnloadNow(), 0);
}

// The threads of this process.
int ThreadCount()
{
    // On Linux each entry under /proc/self/task is one thread of this process, test framework
    // threads included, so callers compare two counts rather than read one.
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return int(std::distance(std::filesystem::begin(tasks), std::filesystem::end(tasks)));
}

// One parameterized case: m_WorkerThreads is how many threads creating an instance must add, and
// m_StateNamesTheModel is whether the saved state must contain the model's id.
struct CModelCase
{
    const char* m_Name;
    const char* m_Document;  // the data folder's "Model/model.model", null: no "Model" folder
    int m_WorkerThreads;
    bool m_StateNamesTheModel;
};

// A copy of the module beside a data folder of the test's own, loaded as a host loads it.
class ModuleModelTest : public ::testing::TestWithParam<CModelCase>
{
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        ASSERT_FALSE(m_Scratch.GetPath().empty());
        const fs::path module = fs::path(m_Scratch.GetPath()) / "OrvaneMulti.so";
        // The module is copied so that the data folder created beside it belongs to this case
        // alone.
        fs::copy_file(ZEPHAL_MODULE_PATH, module);
        if (GetParam().m_Document) {
            fs::create_directories(fs::path(m_Scratch.GetPath()) / "OrvaneMulti data/Model");
            // The temporary stream is flushed and closed at the end of this statement, before the
            // module is loaded.
            std::ofstream(fs::path(m_Scratch.GetPath()) / "OrvaneMulti data/Model/model.model")
                << GetParam().m_Document;
        }
        std::string error;
        // The copy is loaded, not the module at ZEPHAL_MODULE_PATH.
        m_Host = CHost::Load(module.string(), error);
        ASSERT_NE(m_Host, nullptr) << error;
        ASSERT_EQ(m_Host->Startup(), 0);
        ASSERT_EQ(m_Host->Register(), 0);
    }

    Zephal::TestSupport::CScratchFolder m_Scratch;
    std::unique_ptr<CHost> m_Host;
};

TEST_P(ModuleModelTest, AnInstanceReadsItsModelDocumentOnAWorkerThread)
{
    // The count is taken just before creation, so the difference isolates threads the instance
    // starts; the check right after creation requires the worker to exist by the time
    // CreateInstance returns.
    const int threadsBefore = ThreadCount();
    auto instance = m_Host->CreateInstance(0, 0, {});
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(ThreadCount(), threadsBefore + GetParam().m_WorkerThreads);
    const auto chunks = instance->SaveChunks();
    // Joins every chunk's bytes into one string so that a single search covers the whole saved
    // state.
    const std::string state = std::accumulate(chunks.begin(), chunks.end(), std::string(),
                                              [](std::string text, const std::vector<unsigned char>& chunk) {
                                                  return text.append(chunk.begin(), chunk.end());
                                              });
    // The documents use id='analysis', so finding it shows the loaded model is named in the state;
    // the broken case expects it absent.
    EXPECT_EQ(state.find("analysis") != std::string::npos, GetParam().m_StateNamesTheModel);
    instance.reset();
    EXPECT_EQ(m_Host->CanUnloadNow(), 0);
}

// The last argument names each instance by m_Name, giving test names such as
// Cases/ModuleModelTest.AnInstanceReadsItsModelDocumentOnAWorkerThread/ModelDocument.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModuleModelTest,
    ::testing::Values(CModelCase{"NoModelFolder", nullptr, 0, false},
                      CModelCase{"ModelDocument",
                                 "<MODEL id='analysis'><PARAM id='gain' min='0' max='10' default='4' "
                                 "persistent='true'/></MODEL>",
                                 1, true},
                      // A document that fails to load is dropped; the worker stays until the instance goes.
                      CModelCase{"BrokenDocument", "<MODEL id='analysis'><PARAM id='a'</MODEL>", 1, false}),
    [](const ::testing::TestParamInfo<CModelCase>& info) { return std::string(info.param.m_Name); });

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
