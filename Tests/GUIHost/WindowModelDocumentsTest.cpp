// The plug-in window's skin and the plug-in's model documents: the objects both documents expose
// reach the skin (under the model's name, or bare for the unnamed shared model), and the plug-in's
// constants hold in both of the skin's passes.
#include "GUIHost/PluginSkinDrivers.h"
#include "GUIHost/support/PluginInstance.h"
#include "SkinModel/PluginSkinModel.h"
#include "SkinParser/ObjectLookup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Zephal::Audio::Plugin::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

// The plug-in model, named "model": "gain" follows the plug-in's "Offset" through a formula.
constexpr const char* kPluginModel = "<MODEL id='model'>"
                                     "<PARAM id='gain' min='-100' max='100' exposed='true'/>"
                                     "<PARAM_LINK from='dsp.input9' to='gain' formula='x+1'/>"
                                     "</MODEL>";
// The shared model, without a name: its "x" is published as "x".
constexpr const char* kSharedModel = "<MODEL><PARAM id='x' min='0' max='10' default='7' exposed='true'/></MODEL>";

// A skin whose name and third control take the plug-in's constants in the build pass; the analyser
// has no output parameter, so "dsp.input$PLUGIN_OUTPUT_PARAMS_COUNT$" is the bypass.
std::string ModelsSkin(bool withShared)
{
    return std::string("<SKIN name='$PLUGIN_NAME$' width='200' height='80'><COLUMN spacing='0'>"
                       "<PARAM_TEXT_CONTROL param_id='model.gain' width='60' height='20'/>") +
           (withShared ? "<PARAM_TEXT_CONTROL param_id='x' width='60' height='20'/>" : "") +
           "<PARAM_TEXT_CONTROL param_id='dsp.input$PLUGIN_OUTPUT_PARAMS_COUNT$' width='60' height='20'/>"
           "</COLUMN></SKIN>";
}

DataModel::Objects::ICaptureParam* SkinParam(CPluginInstance& plugin, const char* id)
{
    return SkinEngine::FindParameter(&plugin.gui->GetSkinWindow().GetSkinData().GetSkinModel().GetObjects(), id, false);
}

// Runs the window's loop, one tick of its model thread at a time, until the parameter reads the
// value (the model documents live on their own thread and poll the plug-in's parameters); false when
// it never does.
bool WaitForValue(CPluginInstance& plugin, DataModel::Objects::ICaptureParam& param, float value)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (param.Get() != value) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        plugin.host.loop->RunForMs(SkinEngine::CGUISkinWindow::kModelThreadPeriodMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

struct CDocumentsCase
{
    const char* name;
    bool withShared;  // false: the shared model is null
};

TEST(WindowModelDocumentsTest, TheSkinSeesTheModelsObjectsAndTheConstantsInBothPasses)
{
    const CDocumentsCase cases[] = {{"both models", true}, {"no shared model", false}};
    for (const CDocumentsCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPluginSkinLoader skinLoader;
        SkinEngine::CPluginModelLoader loader(&skinLoader);
        std::vector<std::pair<std::string, std::string>> files = {{"Model/model.model", kPluginModel}};
        if (c.withShared)
            files.emplace_back("Model/shared.model", kSharedModel);
        CPluginInstance plugin(ModelsSkin(c.withShared), "", files, &loader);
        ASSERT_NE(plugin.internals->GetPluginModel().GetPluginSkinModel(), nullptr);
        EXPECT_EQ(plugin.internals->GetPluginModel().GetSharedSkinModel() != nullptr, c.withShared);
        ASSERT_TRUE(plugin.Open());
        EXPECT_EQ(TakeAlerts(), std::vector<std::string>{});  // no fallback: the skin loaded as written
        ASSERT_TRUE(plugin.gui->GetSkinWindow().IsLoaded());
        EXPECT_STREQ(plugin.gui->GetSkinWindow().GetName(), "Orvane Multi");
        EXPECT_NE(SkinParam(plugin, "dsp.input0"), nullptr);

        DataModel::Objects::ICaptureParam* gain = SkinParam(plugin, "model.gain");
        ASSERT_NE(gain, nullptr);
        EXPECT_TRUE(WaitForValue(plugin, *gain, plugin.Input(kOffsetInput).Get() + 1.0f)) << gain->Get();
        plugin.Input(kOffsetInput).Set(12.0f);
        EXPECT_TRUE(WaitForValue(plugin, *gain, 13.0f)) << gain->Get();
        DataModel::Objects::ICaptureParam* x = SkinParam(plugin, "x");
        EXPECT_EQ(x != nullptr, c.withShared);
        if (x != nullptr) {
            EXPECT_EQ(x->Get(), 7.0f);
        }
        EXPECT_EQ(SkinParam(plugin, "gain"), nullptr);  // a named model's objects carry its name
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Audio::Plugin::Testing
