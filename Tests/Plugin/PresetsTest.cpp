/*
 * Checks where a plugin instance gets its presets and what loading one does. A factory presets XML
 * file, written into the fixture's data directory before the instance is created, supplies the
 * presets when it parses. An unparseable file, or no file at all, falls back to the fake filter's
 * own legacy presets. A parsed file with an unusable count gives no presets at all. Loading a
 * preset names the program and sets the host input parameters, which the tests read back through
 * the instance's inputs.
 */
#include "DSP/OrvaneMulti.h"
#include "Plugin/AudioPluginInternals.h"
#include "Plugin/AudioPluginPresets.h"

#include "support/InternalsFixture.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal;
using namespace Zephal::Audio::Plugin;
using Testing::CFakeFilter;

class PresetsTest : public Testing::InternalsFixture
{
protected:
    // Wraps the given entries in an XML declaration and a Presets root, then writes them where the
    // instance looks for factory presets; each test writes it before calling NewInstance.
    void WriteFactoryPresets(const std::string& body)
    {
        Testing::WriteTextFile(m_Environment.DataFile("Presets/factory.presets"),
                               "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Presets>" + body + "</Presets>");
    }
    static std::vector<std::string> Names(IPresets& presets)
    {
        std::vector<std::string> names;
        for (int i = 0; i < presets.GetCount(); ++i)
            names.push_back(presets.GetAt(i).GetName());
        return names;
    }
    // Five legacy presets of kinds 0, 1 and 7. Marks flag parameters 2 and 12 (indices 1 and 11).
    // "Short" carries only two values.
    static CFakeFilter::CShape WithLegacyPresets()
    {
        CFakeFilter::CShape shape;
        const float values[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        const float marks[12] = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        const float zeros[12] = {};
        shape.legacyPresets.emplace_back(0, "Fixed", "", 12, values);
        shape.legacyPresets.emplace_back(1, "Random", "", 12, marks);
        shape.legacyPresets.emplace_back(1, "Random zeros", "", 12, zeros);
        shape.legacyPresets.emplace_back(7, "Unknown kind", "", 12, values);
        shape.legacyPresets.emplace_back(0, "Short", "", 2, values);
        return shape;
    }
};

TEST_F(PresetsTest, WithoutAFactoryFileTheFiltersOwnPresetsAreUsed)
{
    auto none = NewInstance();
    EXPECT_EQ(none->internals->GetPresets().GetCount(), 0);
    auto legacy = NewInstance(WithLegacyPresets());
    EXPECT_EQ(Names(legacy->internals->GetPresets()),
              (std::vector<std::string>{"Fixed", "Random", "Random zeros", "Unknown kind", "Short"}));
    // The fallback collection is the legacy-preset type itself, not a copy in another form.
    EXPECT_EQ(dynamic_cast<CAudioPluginLegacyPresets*>(&legacy->internals->GetPresets()) != nullptr, true);
}

TEST_F(PresetsTest, LegacyPresetsSwitchTheBypassOffAndSetTheirValues)
{
    auto instance = NewInstance(WithLegacyPresets());
    instance->Initialise();
    IPresets& presets = instance->internals->GetPresets();
    CAudioPluginInternalsBase& internals = *instance->internals;

    // Turns the bypass on so the test can see each load switch it back off.
    instance->inputs->Param(0).Set(1.0f);
    presets.GetAt(0).Load();
    EXPECT_STREQ(internals.GetProgramName(), "Fixed");
    EXPECT_EQ(instance->inputs->Param(0).Get(), 0.0f);
    // Host parameter 0 is the bypass, so parameter i takes values[i - 1], which is i here.
    for (int i = 1; i < 13; ++i)
        EXPECT_EQ(instance->inputs->Param(i).Get(), float(i));

    // Snapshot taken so the test can prove a kind-1 preset with no marks changes nothing but the
    // bypass.
    std::vector<float> before;
    for (int i = 0; i < 13; ++i)
        before.push_back(instance->inputs->Param(i).Get());
    instance->inputs->Param(0).Set(1.0f);
    presets.GetAt(2).Load();
    EXPECT_STREQ(internals.GetProgramName(), "Random zeros");
    EXPECT_EQ(instance->inputs->Param(0).Get(), 0.0f);
    for (int i = 1; i < 13; ++i)
        EXPECT_EQ(instance->inputs->Param(i).Get(), before[static_cast<std::size_t>(i)]);

    for (int round = 0; round < 20; ++round) {
        presets.GetAt(1).Load();
        // Only the marked parameters 2 and 12 are drawn, within their ranges.
        for (int i : {2, 12}) {
            EXPECT_GE(instance->inputs->Param(i).Get(), 0.0f);
            // The bounds are 11 for parameter 2 and 21 for parameter 12.
            EXPECT_LE(instance->inputs->Param(i).Get(), float(10 + i - 1));
        }
        // Unmarked parameters keep the values "Fixed" set earlier.
        EXPECT_EQ(instance->inputs->Param(1).Get(), 1.0f);
        EXPECT_EQ(instance->inputs->Param(3).Get(), 3.0f);
    }

    // A kind the code does not know still names the program.
    presets.GetAt(3).Load();
    EXPECT_STREQ(internals.GetProgramName(), "Unknown kind");
    presets.GetAt(4).Load();
    // "Short" sets only parameters 1 and 2, so parameter 2 goes from its random draw back to 2.
    EXPECT_EQ(instance->inputs->Param(2).Get(), 2.0f);
}

// Without Initialise there are no host parameters to set, so only the name changes.
TEST_F(PresetsTest, BeforeHostInitialisationALegacyPresetOnlyNamesTheProgram)
{
    auto instance = NewInstance(WithLegacyPresets());
    instance->internals->GetPresets().GetAt(0).Load();
    EXPECT_STREQ(instance->internals->GetProgramName(), "Fixed");
}

// The count says 3 but only two entries exist, so the third preset has an empty name.
TEST_F(PresetsTest, TheFactoryFileGivesAsManyPresetsAsItsCountSays)
{
    WriteFactoryPresets("<PresetCount>3</PresetCount>"
                        "<Preset0><version>2</version><progName>Quiet</progName><bypass>0</bypass>"
                        "<inputParams><paramCount>12</paramCount><param0>4</param0></inputParams></Preset0>"
                        "<Preset1><progName>Loud</progName></Preset1>");
    auto instance = NewInstance(WithLegacyPresets());
    instance->Initialise();
    IPresets& presets = instance->internals->GetPresets();
    EXPECT_EQ(Names(presets), (std::vector<std::string>{"Quiet", "Loud", ""}));

    presets.GetAt(0).Load();
    EXPECT_STREQ(instance->internals->GetProgramName(), "Quiet");
    // The file's param0 lands on host parameter 1, one past the bypass slot.
    EXPECT_EQ(instance->inputs->Param(1).Get(), 4.0f);
    // Parameters the entry leaves out read 0.5 here.
    EXPECT_EQ(instance->inputs->Param(2).Get(), 0.5f);
    // Loading the entry missing from the file leaves the previous program name in place.
    presets.GetAt(2).Load();
    EXPECT_STREQ(instance->internals->GetProgramName(), "Quiet");
    // The connections expose the same preset object, not a separate one.
    EXPECT_EQ(instance->internals->GetConnections().GetPresets(), &presets);
}

TEST_F(PresetsTest, AnXMLPresetWithoutANameLoadsAsDefault)
{
    WriteFactoryPresets("<PresetCount>1</PresetCount><Preset0><version>2</version></Preset0>");
    auto instance = NewInstance();
    instance->Initialise();
    EXPECT_STREQ(instance->internals->GetPresets().GetAt(0).GetName(), "");
    instance->internals->GetPresets().GetAt(0).Load();
    EXPECT_STREQ(instance->internals->GetProgramName(), "Default");
}

// None of these counts falls back to the legacy presets either, unlike the malformed file below.
// The counts are absent, negative, at int's maximum, not a number, or larger than the file's
// length allows.
TEST_F(PresetsTest, CountsThatAreAbsentNegativeOrBeyondStoredDataGiveNoPresets)
{
    // A count that the file cannot hold (each entry takes at least "<Preset0/>") is damage too.
    for (const char* count :
         {"", "<PresetCount>-2</PresetCount>", "<PresetCount>2147483647</PresetCount>",
          "<PresetCount>many</PresetCount>", "<PresetCount>1048576</PresetCount>", "<PresetCount>20</PresetCount>"}) {
        SCOPED_TRACE(count);
        WriteFactoryPresets(std::string(count) + "<Preset0><progName>A</progName></Preset0>");
        auto instance = NewInstance(WithLegacyPresets());
        EXPECT_EQ(instance->internals->GetPresets().GetCount(), 0);
    }
}

TEST_F(PresetsTest, AMalformedFactoryFileFallsBackToTheFiltersPresets)
{
    // A file cut off mid-tag fails to parse, so the five legacy presets are used.
    Testing::WriteTextFile(m_Environment.DataFile("Presets/factory.presets"), "<Presets><PresetCount>3</Pres");
    auto instance = NewInstance(WithLegacyPresets());
    EXPECT_EQ(instance->internals->GetPresets().GetCount(), 5);
}

// Uses the real filter with a refresh rate of 50 and the factory file from the source tree.
TEST_F(PresetsTest, TheShippedFactoryPresetsLoadIntoTheAnalyser)
{
    Testing::WriteTextFile(m_Environment.DataFile("Presets/factory.presets"),
                           TestSupport::ReadTestFile(std::string(ZEPHAL_SOURCE_DIR) + "/Data/Presets/factory.presets"));
    CAudioPluginInternalsBase internals(new PluginsFilters::COrvaneMulti(), 50.0, nullptr, nullptr,
                                        &m_Environment.Config());
    Testing::CHostInputParams inputs(internals.GetInputParamInfos());
    Testing::CHostOutputParams outputs(internals.GetOutputParamInfos());
    internals.OnHostInitialized(&inputs, &outputs);
    IPresets& presets = internals.GetPresets();
    ASSERT_EQ(Names(presets), (std::vector<std::string>{"Default", "High Resolution", "Fast Response",
                                                        "Pink Noise Flat", "Mid-Side", "Peak Hold"}));
    presets.GetAt(4).Load();
    // Entry 4, "Mid-Side", sets host parameter 12 to 2.
    EXPECT_EQ(inputs.Param(12).Get(), 2.0f);
    presets.GetAt(0).Load();
    EXPECT_STREQ(internals.GetProgramName(), "Default");
    // Loading "Default" returns every input parameter to its declared default.
    for (int i = 0; i < inputs.GetCount(); ++i)
        EXPECT_EQ(inputs.Param(i).Get(), internals.GetInputParamInfos().GetAt(i).GetDefault()) << i;
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
