/*
 * Drives a 20 by 20 image toggle switch over a recording integer parameter with scripted mouse and
 * keyboard input, and checks the parameter log each script leaves. The fixture builds the switch,
 * gives each state slot its own solid image and clears the log, and RunRouted passes the steps
 * through the host to the switch. Each gesture must show as one begin and end pair that sets the
 * maximum and then the minimum, and after every script the switch must be released and the
 * parameter no longer captured.
 */
#include "Widgets/Buttons/GUIImageParamToggleSwitch.h"

#include "Graphics/Bitmap.h"
#include "Support/PngOutput.h"
#include "support/RecordingParam.h"
#include "support/RoutedScript.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Zephal::DataModel::GUIWidgets {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DSize;
using Desktop::EKey;
using Graphics::CColor;
using Objects::kParamInteger;
using namespace WidgetsTest;

// A 20 x 20 switch over an integer parameter of five positions (0 to 4), hosted as a root.
class CToggleFixture
{
public:
    // Members initialise in declaration order, so m_Param exists before the switch is built over
    // it, and the switch exists before the host receives it.
    CToggleFixture()
        : m_Param(kParamInteger, 0, 4, 2, 0), m_Switch(new CGUIImageParamToggleSwitch(m_Param)), m_Host(m_Switch)
    {
        // Slot colours start at (0, 200, 90) and add 50 to red and take 40 from green per slot, so
        // slot 4 is (200, 40, 90), the colour HighWhileHeld reads back as the pushed image.
        for (int slot = 0; slot < CPushableImageWidgetGraphics::kStateCount; ++slot)
            m_Switch->GetGraphics()->SetImage(
                slot, m_Images.Make(C2DSize(20, 20), CColor(50 * slot, 200 - 40 * slot, 90)), nullptr);
        m_Switch->GetGraphics()->FitSizeToImages();
        // Cleared so the log compared against the scripts holds only what the routed steps cause.
        m_Param.ClearLog();
    }

    CGUIImageParamToggleSwitch& Switch() { return *m_Switch; }
    CRecordingParam& Param() { return m_Param; }
    void Run(const std::vector<CRouted>& steps) { RunRouted(m_Host, *m_Switch, steps); }

private:
    CTestImages m_Images;
    CRecordingParam m_Param;
    CGUIImageParamToggleSwitch* m_Switch;
    CHostedWidget m_Host;
};

using CLog = std::vector<std::string>;
// One gesture: opened, the parameter set to its maximum 4 and then back to its minimum 0, and
// closed.
const CLog kPulse = {"begin", "set 4", "set 0", "end"};

// Two gestures back to back, for a double click or for leaving and re-entering while the button is
// held.
CLog Twice(const CLog& log)
{
    CLog both = log;
    both.insert(both.end(), log.begin(), log.end());
    return both;
}

struct CToggleScript
{
    const char* name;
    std::vector<CRouted> steps;
    CLog log;
};

// The five-position parameter only ever goes to its maximum and back to its minimum.
const CToggleScript kToggleScripts[] = {
    {"Click", Click(10, 10), kPulse},
    {"HoldOutInRelease", {Move(10, 10), Press(10, 10), Move(50, 50), Move(10, 10), Release(10, 10)}, Twice(kPulse)},
    {"OutThenRelease", {Move(10, 10), Press(10, 10), Move(50, 50), Release(50, 50)}, kPulse},
    {"DoubleClick", DoubleClick(10, 10), Twice(kPulse)},
    {"ReturnHeld", {Focus(), KeyPress(EKey::Return), KeyPress(EKey::Return), KeyRelease(EKey::Return)}, kPulse},
    {"PageDownKey", {Focus(), KeyPress(EKey::PageDown), KeyRelease(EKey::PageDown)}, kPulse},
    {"RightClickAndSpaceDoNothing",
     {Move(10, 10), RightPress(10, 10), RightRelease(10, 10), Focus(), KeyPress(EKey::Space), KeyRelease(EKey::Space)},
     {}},
};

TEST(ToggleSwitch, ScriptsOfRoutedInput)
{
    for (const CToggleScript& script : kToggleScripts) {
        // A fresh fixture per script, so no log, push or capture carries over from the previous
        // one.
        CToggleFixture fixture;
        fixture.Run(script.steps);
        // The lowest position of an integer comes out as -0, equal to 0.
        CLog log = fixture.Param().GetLog();
        std::replace(log.begin(), log.end(), std::string("set -0"), std::string("set 0"));
        EXPECT_EQ(log, script.log) << script.name;
        EXPECT_FALSE(fixture.Switch().GetPushableState().IsPushed()) << script.name;
        EXPECT_FALSE(fixture.Param().IsCaptured()) << script.name;
    }
}

// Held, the parameter is high inside an open gesture and the switch shows pushed.
TEST(ToggleSwitch, HighWhileHeld)
{
    CToggleFixture fixture;
    fixture.Run({Move(10, 10), Press(10, 10)});
    EXPECT_FLOAT_EQ(fixture.Param().Get(), 4.0f);
    EXPECT_TRUE(fixture.Param().IsCaptured());
    EXPECT_EQ(fixture.Switch().GetPushableState().Get(), PushableWidget::kPushed);
    // A 32-bit bitmap the size of the switch; the inner scope releases the surface before the
    // bitmap is written out and read.
    Graphics::CDIBBitmap target(C2DSize(20, 20), 32);
    {
        std::unique_ptr<Graphics::IDrawSurface> surface(target.CreateDrawSurface());
        fixture.Switch().GetRecursiveGraphics()->Draw(*surface, nullptr);
    }
    EXPECT_FALSE(TestSupport::WritePng(target, "toggle_switch_held.png").empty());
    EXPECT_EQ(TestSupport::PixelAt(target, 10, 10), 0xFFC8285Au);  // the pushed image: 200, 40, 90
    // Releasing ends the gesture with the parameter back at its minimum.
    fixture.Run({Release(10, 10)});
    EXPECT_FLOAT_EQ(fixture.Param().Get(), 0.0f);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets
