// Scripted input through the desktop's run loop into a light-widget tree hosted by an adapter: what
// each widget receives.
#include "support/DesktopHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace Zephal::GUITest {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DSize;
using Desktop::EMouseButton;

// The tree every case runs on (root coordinates = window coordinates):
//   A (10,10 50x50), B (100,10 50x50), C (200,10 50x50) below D (220,10 50x50) which overlaps it;
//   H (10,100 60x60, hidden) holding H1 (5,5 20x20); P (100,100 60x60, disabled) holding P1 (5,5 20x20).
// The root itself takes no point (not mouse-sensitive): empty areas reach nobody.
class CRoutingFixture : public CDesktopHost
{
public:
    CRoutingFixture()
    {
        root = new CLoggingWidget("R", log, {0, 0}, {300, 200});
        root->SetMouseSensitive(false);
        a = Add(root, "A", {10, 10}, {50, 50});
        b = Add(root, "B", {100, 10}, {50, 50});
        c = Add(root, "C", {200, 10}, {50, 50});
        d = Add(root, "D", {220, 10}, {50, 50});
        h = Add(root, "H", {10, 100}, {60, 60});
        Add(h, "H1", {5, 5}, {20, 20});
        p = Add(root, "P", {100, 100}, {60, 60});
        Add(p, "P1", {5, 5}, {20, 20});
        h->SetVisible(false);
        p->SetEnabled(false);
        Host(root);
        Pump();
    }
    CLoggingWidget* Add(GUI::CLightWidget* parent, const std::string& name, C2DPoint at, C2DSize size)
    {
        auto* widget = new CLoggingWidget(name, log, at, size);
        parent->AddChild(widget, true);
        return widget;
    }
    void Down(int x, int y, EMouseButton button = EMouseButton::Left, int clicks = 1)
    {
        Desk().PostMouseDown(Window(), {x, y}, button, clicks);
    }
    void Up(int x, int y, EMouseButton button = EMouseButton::Left, int clicks = 1)
    {
        Desk().PostMouseUp(Window(), {x, y}, button, clicks);
    }
    void Move(int x, int y) { Desk().PostMouseMove(Window(), {x, y}); }

    CCallLog log;
    CLoggingWidget* root = nullptr;
    CLoggingWidget *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr, *h = nullptr, *p = nullptr;
};

struct CScriptCase
{
    const char* name;
    std::function<void(CRoutingFixture&)> script;
    CCallLog expected;
};

class LightWidgetRouting : public testing::TestWithParam<CScriptCase>
{
};

TEST_P(LightWidgetRouting, DeliversWhatTheScriptCalls)
{
    CRoutingFixture fixture;
    fixture.log.clear();
    GetParam().script(fixture);
    fixture.Pump();
    EXPECT_EQ(fixture.log, GetParam().expected);
}

const CScriptCase kScripts[] = {
    {"PressDragOutReleaseOutside",
     [](CRoutingFixture& f) {
         f.Down(20, 20);
         f.Move(40, 40);
         f.Move(120, 20);  // over B: B gets nothing
         f.Up(120, 20);
     },
     {"A enter (10,10)", "A move (10,10)", "A down (10,10)", "A setfocus", "A drag (30,30)", "A drag (110,10)",
      "A leave (110,10)", "A up (110,10)", "A click (110,10)"}},
    {"EmptyArea",
     [](CRoutingFixture& f) {
         f.Down(80, 80);
         f.Up(80, 80);
     },
     {}},
    {"DoubleClick",
     [](CRoutingFixture& f) {
         f.Down(20, 20);
         f.Up(20, 20);
         f.Down(20, 20, EMouseButton::Left, 2);
         f.Up(20, 20, EMouseButton::Left, 2);
     },
     {"A enter (10,10)", "A move (10,10)", "A down (10,10)", "A setfocus", "A up (10,10)", "A click (10,10)",
      "A up (10,10)", "A dblclick (10,10)"}},
    {"RightPressDuringLeftDrag",
     [](CRoutingFixture& f) {
         f.Down(20, 20);
         f.Move(120, 20);
         f.Down(120, 20, EMouseButton::Right);
         f.Up(120, 20, EMouseButton::Right);
         f.Up(120, 20);
     },
     {"A enter (10,10)", "A move (10,10)", "A down (10,10)", "A setfocus", "A drag (110,10)", "A leave (110,10)",
      "A rdown (110,10)", "A setfocus", "A rup (110,10)", "A rclick (110,10)", "A up (110,10)", "A click (110,10)"}},
    {"WheelGoesToTheFocusedWidgetOnly",
     [](CRoutingFixture& f) {
         f.Desk().PostWheel(f.Window(), {20, 20}, 1.0);  // nobody has the focus yet
         f.Down(120, 20);
         f.Up(120, 20);
         f.Desk().PostWheel(f.Window(), {20, 20}, -1.7);
     },
     {"A enter (10,10)", "A move (10,10)", "A leave plain", "B enter (20,10)", "B down (20,10)", "B setfocus",
      "B up (20,10)", "B click (20,10)", "B leave plain", "A enter (10,10)", "B wheel -1"}},
    {"EdgePixels",
     [](CRoutingFixture& f) {
         f.Move(9, 9);    // outside A
         f.Move(10, 10);  // A's top-left pixel
         f.Move(59, 59);  // A's bottom-right pixel
         f.Move(60, 60);  // outside again
     },
     {"A enter (0,0)", "A move (0,0)", "A move (49,49)", "A leave plain"}},
    {"OverlappingSiblingsTopmostFirst",
     [](CRoutingFixture& f) {
         f.Move(230, 20);  // D lies above C there
         f.Pump();
         f.d->drawer.hitRule = [](const C2DPoint&) { return false; };
         f.Move(231, 20);  // D refuses: C below takes it
     },
     {"D enter (10,10)", "D move (10,10)", "D leave plain", "C enter (31,10)"}},
    {"HiddenAndDisabledParents",
     [](CRoutingFixture& f) {
         f.Down(20, 110);  // H1 inside hidden H: nobody
         f.Up(20, 110);
         f.Down(110, 110);  // P1 inside disabled P: P1 takes it
         f.Up(110, 110);
         f.Down(150, 150);  // P itself never
         f.Up(150, 150);
     },
     {"P1 enter (5,5)", "P1 move (5,5)", "P1 down (5,5)", "P1 setfocus", "P1 up (5,5)", "P1 click (5,5)",
      "P1 leave plain"}},
    {"FromAToB",
     [](CRoutingFixture& f) {
         f.Move(20, 20);
         f.Move(120, 20);
         f.Move(121, 20);
     },
     {"A enter (10,10)", "A move (10,10)", "A leave plain", "B enter (20,10)", "B move (21,10)"}},
    {"FocusThroughClicksAndClickingAgain",
     [](CRoutingFixture& f) {
         f.Down(20, 20);
         f.Up(20, 20);
         f.Down(20, 20);
         f.Up(20, 20);
         f.Down(120, 20);
     },
     {"A enter (10,10)", "A move (10,10)", "A down (10,10)", "A setfocus", "A up (10,10)", "A click (10,10)",
      "A down (10,10)", "A setfocus", "A up (10,10)", "A click (10,10)", "A leave plain", "B enter (20,10)",
      "B down (20,10)", "A killfocus", "B setfocus"}},
};

INSTANTIATE_TEST_SUITE_P(Scripts, LightWidgetRouting, testing::ValuesIn(kScripts),
                         [](const testing::TestParamInfo<CScriptCase>& info) { return std::string(info.param.name); });

// The routing finds the widget and its point afresh at every move: whatever changed in the tree
// after a first move to (20, 20) shows at a second one. The root's position counts in the point a
// widget is given (though not in the hit test), saturating at the int range.
struct CChangeCase
{
    const char* name;
    std::function<void(CRoutingFixture&)> change;
    C2DPoint second;
    CCallLog expected;
};

constexpr int kIntMax = std::numeric_limits<int>::max(), kIntMin = std::numeric_limits<int>::min();

const CChangeCase kChangesBetweenMoves[] = {
    {"Nothing", [](CRoutingFixture&) {}, {25, 22}, {"A move (15,12)"}},
    {"Moved", [](CRoutingFixture& f) { f.a->SetPosition(C2DPoint(15, 12)); }, {25, 22}, {"A move (10,10)"}},
    {"MovedOff", [](CRoutingFixture& f) { f.a->Move(C2DPoint(40, 0)); }, {25, 22}, {"A leave plain"}},
    {"Hidden", [](CRoutingFixture& f) { f.a->SetVisible(false); }, {25, 22}, {"A leave plain"}},
    {"Disabled", [](CRoutingFixture& f) { f.a->SetEnabled(false); }, {25, 22}, {"A leave plain"}},
    {"IntoB",
     [](CRoutingFixture& f) {
         f.a->SetParent(f.b, true);
         f.a->SetPosition(C2DPoint(3, 4));
     },
     {110, 20},
     {"A enter (7,6)"}},
    {"UnderANewSibling",
     [](CRoutingFixture& f) { f.Add(f.root, "N", C2DPoint(20, 20), C2DSize(10, 10)); },
     {25, 22},
     {"A leave plain", "N enter (5,2)"}},
    {"RootMoved", [](CRoutingFixture& f) { f.root->SetPosition(C2DPoint(7, 3)); }, {25, 22}, {"A move (8,9)"}},
    {"RootAtTheIntLimit",
     [](CRoutingFixture& f) { f.root->SetPosition(C2DPoint(kIntMax, kIntMin)); },
     {25, 22},
     {"A move (-2147483622,2147483647)"}},
};

class LightWidgetRoutingAfterChange : public testing::TestWithParam<CChangeCase>
{
};

TEST_P(LightWidgetRoutingAfterChange, SecondMoveSeesTheChange)
{
    CRoutingFixture fixture;
    fixture.Move(20, 20);
    fixture.Pump();
    fixture.log.clear();
    GetParam().change(fixture);
    fixture.Move(GetParam().second.x, GetParam().second.y);
    fixture.Pump();
    EXPECT_EQ(fixture.log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Changes, LightWidgetRoutingAfterChange, testing::ValuesIn(kChangesBetweenMoves),
                         [](const testing::TestParamInfo<CChangeCase>& info) { return std::string(info.param.name); });

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::GUITest
