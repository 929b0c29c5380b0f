#include "Widgets/Buttons/GUIImageParamDropDownList.h"

#include "DataModel/EnumToText.h"
#include "Desktop/Controls/DesktopMenu.h"
#include "GUI/GraphicsLightWidget.h"
#include "support/RecordingParam.h"
#include "support/RoutedScript.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zephal::DataModel::GUIWidgets {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DSize;
using Desktop::CMenuScript;
using Desktop::EKey;
using Graphics::CColor;
using Objects::kParamBoolean;
using Objects::kParamInteger;
using Objects::kParamReal;
using namespace WidgetsTest;

const C2DPoint kButtonAt(50, 30);

// A 30 x 16 menu button at (50, 30) in a 300 x 200 background tree; the thread's menu script is
// cleared before and after.
class CMenuButtonFixture
{
public:
    CMenuButtonFixture(int type, float min, float max, float def, float value, int steps = 0)
        : m_Param(type, min, max, def, value), m_Button(new CGUIImageParamDropDownList(m_Param)),
          m_Root(MakeRoot(m_Button)), m_Host(m_Root)
    {
        Script().Clear();
        for (int slot = 0; slot < CPushableImageWidgetGraphics::kStateCount; ++slot)
            m_Button->GetGraphics()->SetImage(slot, m_Images.Make(C2DSize(30, 16), CColor(30 * slot, 90, 160)),
                                              nullptr);
        m_Button->GetGraphics()->FitSizeToImages();
        if (steps != 0)
            m_Button->GetParamControl().SetSteps(steps);
        m_Param.ClearLog();
    }
    ~CMenuButtonFixture() { Script().Clear(); }

    static CMenuScript& Script() { return CMenuScript::ForThisThread(); }
    CGUIImageParamDropDownList& Button() { return *m_Button; }
    CRecordingParam& Param() { return m_Param; }
    CHostedWidget& Host() { return m_Host; }
    void Run(const std::vector<CRouted>& steps) { RunRouted(m_Host, *m_Button, steps); }
    // A click on the button.
    void ClickIt() { Run(Click(kButtonAt.x + 5, kButtonAt.y + 5)); }
    // The titles of the last menu shown, the checked ones marked "*".
    std::vector<std::string> LastTitles() const
    {
        std::vector<std::string> titles;
        for (const Desktop::CDesktopMenuItem& item : Script().GetShownMenus().back().m_Items)
            titles.push_back(item.m_Title + (item.m_Checked ? "*" : ""));
        return titles;
    }

private:
    static GUI::ILightWidget* MakeRoot(GUI::CLightWidget* button)
    {
        auto* root = new GUI::LightWidgets::CGraphicsLightWidget(new Graphics::CColorDrawer(CColor(0, 0, 0), false), 1);
        root->SetSize(C2DSize(300, 200));
        button->SetPosition(kButtonAt);
        root->AddChild(button, true);
        return root;
    }

    CTestImages m_Images;
    CRecordingParam m_Param;
    CGUIImageParamDropDownList* m_Button;
    GUI::ILightWidget* m_Root;
    CHostedWidget m_Host;
};

struct CMenuCase
{
    const char* name;
    int type;
    float min, max, def, value;
    int steps;                        // 0: the kind's own
    const char* texts;                // value texts, null for the default format
    int answer;                       // the item chosen, -1 to dismiss
    std::vector<std::string> titles;  // the texts a display of the value shows ("{text_value} {unit}")
    float after;                      // the parameter's value afterwards
};

const CMenuCase kMenus[] = {
    {"StereoModeChooseSecond",
     kParamInteger,
     0,
     2,
     0,
     2,
     0,
     "Stereo;Mono;Mid-Side",
     1,
     {"Stereo ", "Mono ", "Mid-Side *"},
     1.0f},
    {"StereoModeDismissed",
     kParamInteger,
     0,
     2,
     0,
     1,
     0,
     "Stereo;Mono;Mid-Side",
     -1,
     {"Stereo ", "Mono *", "Mid-Side "},
     1.0f},
    {"Boolean", kParamBoolean, 0, 1, 0, 1, 0, nullptr, 0, {"0 ", "1 *"}, 0.0f},
    {"OnePosition", kParamInteger, 5, 5, 5, 5, 0, nullptr, 0, {"5 *"}, 5.0f},
    {"RealOfFivePositions",
     kParamReal,
     0,
     100,
     0,
     60,
     5,
     nullptr,
     4,
     {"0.00 ", "25.00 ", "50.00 *", "75.00 ", "100.00 "},
     100.0f},
};

// A click pops up the positions; the choice is written in one gesture around the menu.
TEST(MenuButton, ListsThePositionsAndSetsTheChoice)
{
    for (const CMenuCase& c : kMenus) {
        CMenuButtonFixture fixture(c.type, c.min, c.max, c.def, c.value, c.steps);
        if (c.texts != nullptr)
            fixture.Param().GetParamInfo().SetValueToText(new Objects::CEnumToText(c.texts, int(c.min)), 1);
        CMenuButtonFixture::Script().QueueChoice(c.answer);
        fixture.ClickIt();
        ASSERT_EQ(CMenuButtonFixture::Script().GetShownMenus().size(), 1u) << c.name;
        EXPECT_EQ(fixture.LastTitles(), c.titles) << c.name;
        EXPECT_FLOAT_EQ(fixture.Param().Get(), c.after) << c.name;
        EXPECT_EQ(fixture.Param().CountOf("begin"), 1) << c.name;
        EXPECT_TRUE(fixture.Param().GesturesPaired()) << c.name;
        EXPECT_FALSE(fixture.Button().GetPushableState().IsPushed()) << c.name;
    }
}

// While the menu shows, the gesture is open and the button is drawn released.
TEST(MenuButton, TheGestureSpansTheMenu)
{
    CMenuButtonFixture fixture(kParamInteger, 0, 2, 0, 0);
    bool asked = false;
    CMenuButtonFixture::Script().SetChooser([&](const Desktop::CDesktopMenu&) {
        asked = true;
        EXPECT_TRUE(fixture.Param().IsCaptured());
        EXPECT_FALSE(fixture.Button().GetPushableState().IsPushed());
        return 2;
    });
    fixture.ClickIt();
    EXPECT_TRUE(asked);
    EXPECT_EQ(fixture.Param().GetLog(), (std::vector<std::string>{"begin", "set 2", "end"}));
}

// Right click and both "d" keys reset; none shows a menu.
TEST(MenuButton, ResetsWithoutAMenu)
{
    struct CReset
    {
        const char* name;
        std::vector<CRouted> steps;
        int gestures;
    };
    const CReset resets[] = {
        {"RightClick", {Move(55, 35), RightPress(55, 35), RightRelease(55, 35)}, 1},
        {"SmallD", {Focus(), KeyPress(EKey::Character, U'd'), KeyRelease(EKey::Character, U'd')}, 0},
        {"CapitalD", {Focus(), KeyPress(EKey::Character, U'D'), KeyRelease(EKey::Character, U'D')}, 0},
    };
    for (const CReset& reset : resets) {
        CMenuButtonFixture fixture(kParamInteger, 0, 2, 1, 2);
        fixture.Run(reset.steps);
        EXPECT_FLOAT_EQ(fixture.Param().Get(), 1.0f) << reset.name;
        EXPECT_EQ(fixture.Param().CountOf("begin"), reset.gestures) << reset.name;
        EXPECT_TRUE(CMenuButtonFixture::Script().GetShownMenus().empty()) << reset.name;
    }
}

// Return released on the focused button opens the menu too.
TEST(MenuButton, ReturnOpensTheMenu)
{
    CMenuButtonFixture fixture(kParamInteger, 0, 2, 0, 0);
    CMenuButtonFixture::Script().QueueChoice(1);
    fixture.Run({Focus(), KeyPress(EKey::Return)});
    EXPECT_TRUE(CMenuButtonFixture::Script().GetShownMenus().empty());
    fixture.Run({KeyRelease(EKey::Return)});
    EXPECT_EQ(CMenuButtonFixture::Script().GetShownMenus().size(), 1u);
    EXPECT_FLOAT_EQ(fixture.Param().Get(), 1.0f);
}

// The menu shows as a pop-up button's does: the checked item (the third, its row 20 pixels high
// from y = 41) centred on the 30 x 16 button, at its left edge, in screen coordinates.
TEST(MenuButton, CheckedItemShowsOverTheButton)
{
    CMenuButtonFixture fixture(kParamInteger, 0, 2, 0, 2);
    fixture.Host().Window().SetFrame({200, 100, 300, 200});
    fixture.Host().Pump();
    CMenuButtonFixture::Script().QueueChoice(-1);
    fixture.ClickIt();
    ASSERT_EQ(CMenuButtonFixture::Script().GetShownMenus().size(), 1u);
    const C2DPoint origin = fixture.Button().GetScreenPosition();
    EXPECT_TRUE(CMenuButtonFixture::Script().GetShownMenus()[0].m_Items[2].m_Checked);
    EXPECT_EQ(CMenuButtonFixture::Script().GetShownMenus()[0].m_ScreenPoint,
              C2DPoint(origin.x, origin.y + (16 - 20) / 2 - 41));
    EXPECT_EQ(origin, C2DPoint(250, 130));
}

// Nothing without a host, for a continuous parameter, or beyond the item cap: no menu, no gesture,
// the parameter untouched.
TEST(MenuButton, NoMenuWithoutHostForContinuousOrTooManyPositions)
{
    CMenuButtonFixture::Script().Clear();
    CRecordingParam param(kParamInteger, 0, 2, 0, 1);
    CGUIImageParamDropDownList unhosted(param);
    unhosted.GetDropDownAction().Execute();
    EXPECT_TRUE(CMenuButtonFixture::Script().GetShownMenus().empty());

    for (int steps : {-1, CDropDownListButtonAction::kMaxItems + 1, 1000000000}) {
        CMenuButtonFixture fixture(kParamReal, 0, 100, 0, 40, steps);
        CMenuButtonFixture::Script().QueueChoice(0);
        fixture.ClickIt();
        EXPECT_TRUE(CMenuButtonFixture::Script().GetShownMenus().empty()) << steps;
        EXPECT_FLOAT_EQ(fixture.Param().Get(), 40.0f) << steps;
        EXPECT_EQ(fixture.Param().CountOf("begin"), 0) << steps;
    }
    CMenuButtonFixture fixture(kParamReal, 0, 100, 0, 40, CDropDownListButtonAction::kMaxItems);
    CMenuButtonFixture::Script().QueueChoice(CDropDownListButtonAction::kMaxItems - 1);
    fixture.ClickIt();
    EXPECT_EQ(fixture.LastTitles().size(), std::size_t(CDropDownListButtonAction::kMaxItems));
    EXPECT_FLOAT_EQ(fixture.Param().Get(), 100.0f);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets
