// The tool reads curves and presets through the host interfaces alone, so it works whatever window
// controller the module installs: here the product's module and one with another controller.
#include "orvane-host/Commands.h"
#include "orvane-host/Session.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace OrvaneHost;

// The parameter is a module path. Each test loads that module inside the test process instead of
// running the executable.
class HostReadHookTest : public ::testing::TestWithParam<const char*>
{
};

TEST_P(HostReadHookTest, CurvesAndPresetsAreReadThroughTheHostInterfaces)
{
    CModule module(GetParam());
    CInstance instance(module, 2, 48000.0f);
    const auto curves = instance.GetCurves();
    // Both modules must expose the same twelve curves, starting with the same first curve.
    ASSERT_EQ(curves.size(), 12u);
    EXPECT_EQ(curves.front().m_Name, "Instant Spectrum(1)");
    EXPECT_EQ(instance.GetPresetNames().front(), "Default");
    // The preset is named in lower case; P1 then reading "8" shows the preset was found and
    // applied.
    instance.LoadPreset("high resolution");
    EXPECT_EQ(instance.Get().GetParameterValueText("P1"), "8");

    std::ostringstream out;
    std::ostringstream warnings;
    // Render takes the module path first, with no command word, and returns 0 on success. Its
    // report must name a curve and the 1125 Hz tone.
    ASSERT_EQ(Render({GetParam(), "--tone", "1125", "--seconds", "0.5", "--rate", "48000"}, out, warnings, false), 0);
    EXPECT_NE(out.str().find("Average Spectrum(Max)"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("1125.0 Hz"), std::string::npos) << out.str();
}

INSTANTIATE_TEST_SUITE_P(Modules, HostReadHookTest,
                         ::testing::Values(ZEPHAL_MODULE_PATH, ZEPHAL_OTHER_CONTROLLER_MODULE_PATH));

TEST(HostReadHookTest, TheOtherModuleRunsItsOwnWindowController)
{
    CModule module(ZEPHAL_OTHER_CONTROLLER_MODULE_PATH);
    CInstance instance(module, 2, 48000.0f);
    // Creating the GUI and asking its size go to the module's own controller. DestroyGUI releases
    // what CreateGUI made.
    ASSERT_TRUE(instance.Get().CreateGUI());
    ZephalExt::AAXHost::CHostPoint size{0.0f, 0.0f};
    ASSERT_EQ(instance.Get().GetGUI()->GetPreferredSize(&size), 0);
    EXPECT_EQ(size.m_Horizontal, 640.0f);
    EXPECT_EQ(size.m_Vertical, 320.0f);
    instance.Get().DestroyGUI();
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
