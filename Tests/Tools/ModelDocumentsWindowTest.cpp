// The plug-in's window end to end, as a host opens it: a copy of the built module beside a data
// folder of the test's own, whose skin takes objects of both model documents and the plug-in's
// constants in both of its passes. The shipped data folder has no model document.
#include "Support/TestFiles.h"
#include "orvane-host/PluginWindow.h"
#include "orvane-host/Session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace OrvaneHost;
namespace fs = std::filesystem;

// "gain" follows the plug-in's "Offset" (input 9) through a formula; the shared model has no name.
constexpr const char* kPluginModel = "<MODEL id='model'>"
                                     "<PARAM id='gain' min='-100' max='100' exposed='true'/>"
                                     "<PARAM_LINK from='dsp.input9' to='gain' formula='x+1'/>"
                                     "</MODEL>";
constexpr const char* kSharedModel = "<MODEL><PARAM id='x' min='0' max='10' default='7' exposed='true'/></MODEL>";

// The skin keeps what it sees in persistent objects, which the plug-in state carries; the analyser
// has no output parameter, so "dsp.input$PLUGIN_OUTPUT_PARAMS_COUNT$" is the bypass.
constexpr const char* kSkin = "<SKIN name='$PLUGIN_NAME$' width='123' height='61'>"
                              "<MODEL>"
                              "<PARAM id='seen_gain' min='-100' max='100' persistent='true'/>"
                              "<PARAM_LINK from='model.gain' to='seen_gain'/>"
                              "<PARAM id='seen_x' min='0' max='10' persistent='true'/>"
                              "<PARAM_LINK from='x' to='seen_x'/>"
                              "<STRING id='seen_name' default='[$PLUGIN_NAME$]' persistent='true'/>"
                              "</MODEL>"
                              "<COLUMN spacing='0'>"
                              "<PARAM_TEXT_CONTROL param_id='model.gain' width='60' height='20'/>"
                              "<PARAM_TEXT_CONTROL param_id='x' width='60' height='20'/>"
                              "<PARAM_TEXT_CONTROL param_id='dsp.input$PLUGIN_OUTPUT_PARAMS_COUNT$' width='60' "
                              "height='20'/>"
                              "</COLUMN></SKIN>";

void WriteFile(const fs::path& path, const std::string& content)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << content;
}

// The value the window's state stores for the skin's persistent object of that name, NaN when it is
// not there.
double StoredNumber(const std::string& state, const std::string& name)
{
    const std::string entry = "<name>" + name + "</name><value>";
    const std::size_t at = state.find(entry);
    return at == std::string::npos ? NAN : std::strtod(state.c_str() + at + entry.size(), nullptr);
}

class ModelDocumentsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_Scratch.GetPath().empty());
        m_Module = fs::path(m_Scratch.GetPath()) / "OrvaneMulti.so";
        fs::copy_file(ZEPHAL_MODULE_PATH, m_Module);
        const fs::path data = fs::path(m_Scratch.GetPath()) / "OrvaneMulti data";
        WriteFile(data / "Skins/default.xml", kSkin);
        WriteFile(data / "Model/model.model", kPluginModel);
        WriteFile(data / "Model/shared.model", kSharedModel);
    }

    std::string State(CInstance& instance)
    {
        std::vector<unsigned char> contents;
        instance.SaveState(contents);
        return std::string(contents.begin(), contents.end());
    }

    Zephal::TestSupport::CScratchFolder m_Scratch;
    fs::path m_Module;
};

TEST_F(ModelDocumentsWindowTest, TheSkinSeesBothModelsObjectsAndTheConstantsInBothPasses)
{
    CModule module(m_Module.string());
    CInstance instance(module, 2, 44100.0f);
    CPluginWindow window(instance, "Orvane Multi");
    // The skin loaded as written: no fallback said anything, and it has its own size.
    EXPECT_EQ(window.TakeAlerts(), std::vector<std::string>{});
    EXPECT_EQ(window.GetWidth(), 123);
    EXPECT_EQ(window.GetHeight(), 61);

    instance.SetParameter("Offset", "12");
    std::string state;
    for (int waited = 0; waited < 30000 && StoredNumber(state, "seen_gain") != 13.0; waited += 50) {
        window.RunFor(50);
        state = State(instance);
    }
    EXPECT_EQ(StoredNumber(state, "seen_gain"), 13.0) << state;
    EXPECT_EQ(StoredNumber(state, "seen_x"), 7.0) << state;
    EXPECT_NE(state.find("<value>[Vellmar&apos;s Orvane Multi]</value>"), std::string::npos) << state;
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
