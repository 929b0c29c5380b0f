#include "Widgets/Buttons/InvisibleControls.h"

#include "DataModel/Action.h"
#include "Desktop/Controls/DesktopMenu.h"
#include "GUI/GraphicsLightWidget.h"
#include "Support/RecordingSurface.h"
#include "support/RecordingParam.h"
#include "support/RoutedScript.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zephal::DataModel::GUIWidgets {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DSize;
using Graphics::CColor;
using Objects::kParamInteger;
using namespace WidgetsTest;

// An action that counts its runs.
class CCountedAction : public Objects::CAction
{
public:
    CCountedAction() : CAction(&m_Command, false) {}
    int runs = 0;

private:
    void Count() { ++runs; }
    Core::TCommand<CCountedAction> m_Command{this, &CCountedAction::Count};
};

// Each invisible control, 30 x 20, either the root of its tree or a child at (40, 50) of a 300 x 200
// background; reports how many times a click reached it.
struct CInvisibleKind
{
    const char* name;
    std::function<GUI::CLightWidget*(CRecordingParam&, CCountedAction&)> make;
    // What a click changed: the action's runs, or gestures of the parameter.
    std::function<int(CRecordingParam&, CCountedAction&)> reached;
};

const CInvisibleKind kKinds[] = {
    {"ActionButton", [](CRecordingParam&, CCountedAction& a) { return new CGUIInvisibleActionButton(a); },
     [](CRecordingParam&, CCountedAction& a) { return a.runs; }},
    {"ParamButton", [](CRecordingParam& p, CCountedAction&) { return new CGUIInvisibleParamButton(p); },
     [](CRecordingParam& p, CCountedAction&) { return p.CountOf("begin"); }},
    {"MenuButton", [](CRecordingParam& p, CCountedAction&) { return new CGUIInvisibleParamDropDownList(p); },
     [](CRecordingParam& p, CCountedAction&) { return p.CountOf("begin"); }},
    {"ToggleSwitch", [](CRecordingParam& p, CCountedAction&) { return new CGUIInvisibleParamToggleSwitch(p); },
     [](CRecordingParam& p, CCountedAction&) { return p.CountOf("begin"); }},
};

GUI::ILightWidget* InBackground(GUI::CLightWidget* control)
{
    auto* root = new GUI::LightWidgets::CGraphicsLightWidget(new Graphics::CColorDrawer(CColor(0, 0, 0), false), 1);
    root->SetSize(C2DSize(300, 200));
    control->SetPosition(C2DPoint(40, 50));
    root->AddChild(control, true);
    return root;
}

// The whole rectangle takes clicks, its first column and row included, the column and row past it
// not: as a root and as a child (the routing's hit edge is left <= x < left + width).
TEST(InvisibleControls, TheWholeRectangleAndNothingElseTakesClicks)
{
    const C2DPoint inside[] = {{0, 0}, {29, 19}, {0, 19}, {29, 0}};
    const C2DPoint outside[] = {{30, 5}, {5, 20}, {30, 20}, {-1, 5}, {5, -1}};
    for (const CInvisibleKind& kind : kKinds) {
        for (bool child : {false, true}) {
            const C2DPoint offset = child ? C2DPoint(40, 50) : C2DPoint(0, 0);
            for (bool expectHit : {true, false}) {
                for (const C2DPoint& at : expectHit ? std::vector<C2DPoint>(std::begin(inside), std::end(inside))
                                                    : std::vector<C2DPoint>(std::begin(outside), std::end(outside))) {
                    Desktop::CMenuScript::ForThisThread().Clear();
                    Desktop::CMenuScript::ForThisThread().QueueChoice(-1);
                    CRecordingParam param(kParamInteger, 0, 2, 0, 0);
                    CCountedAction action;
                    GUI::CLightWidget* control = kind.make(param, action);
                    control->SetSize(C2DSize(30, 20));
                    CHostedWidget host(child ? InBackground(control) : control);
                    const C2DPoint p(offset.x + at.x, offset.y + at.y);
                    RunRouted(host, *control, Click(p.x, p.y));
                    EXPECT_EQ(kind.reached(param, action), expectHit ? 1 : 0)
                        << kind.name << (child ? " child " : " root ") << at.x << "," << at.y;
                }
            }
        }
    }
    Desktop::CMenuScript::ForThisThread().Clear();
}

// The invisible parameter button steps like its image twin: 0, 0.5, 1, 0.
TEST(InvisibleControls, TheParameterButtonSteps)
{
    CRecordingParam param(kParamInteger, 0, 2, 0, 0);
    auto* button = new CGUIInvisibleParamButton(param);
    button->SetSize(C2DSize(30, 20));
    CHostedWidget host(button);
    std::vector<float> positions;
    for (int i = 0; i < 3; ++i) {
        RunRouted(host, *button, Click(5, 5));
        positions.push_back(button->GetParamControl().GetValue());
    }
    EXPECT_EQ(positions, (std::vector<float>{0.5f, 1.0f, 0.0f}));
}

// A disabled invisible action button runs nothing, and no invisible control draws anything.
TEST(InvisibleControls, DrawNothing)
{
    CCountedAction action;
    action.SetEnabled(false);
    auto* button = new CGUIInvisibleActionButton(action);
    button->SetSize(C2DSize(30, 20));
    CHostedWidget host(button);
    RunRouted(host, *button, Click(5, 5));
    EXPECT_EQ(action.runs, 0);
    EXPECT_FALSE(button->IsEnabled());
    CRecordingParam param(kParamInteger, 0, 2, 0, 0);
    CGUIInvisibleParamToggleSwitch toggle(param);
    CGUIInvisibleParamDropDownList menu(param);
    for (GUI::CLightWidget* widget : std::initializer_list<GUI::CLightWidget*>{button, &toggle, &menu}) {
        widget->SetSize(C2DSize(30, 20));
        TestSupport::CRecordingSurface recording;
        widget->GetRecursiveGraphics()->Draw(recording, nullptr);
        EXPECT_TRUE(recording.GetCalls().empty()) << recording.Describe();
        EXPECT_TRUE(widget->IsTransparent());
    }
    // A control of no size is never hit.
    CGUIInvisibleParamButton empty(param);
    EXPECT_FALSE(empty.HitTest(C2DPoint(0, 0)));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets
