#include "Widgets/Pads/GUIParamMouseCoordinates.h"

#include "GUI/GraphicsLightWidget.h"
#include "Support/RecordingSurface.h"
#include "support/InputEvents.h"
#include "support/RecordingParam.h"
#include "support/RoutedScript.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace Zephal::DataModel::GUIWidgets {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DSize;
using Objects::kParamReal;
using namespace WidgetsTest;

// A 101 x 51 pad over two parameters of [0, 1] (0.25 at first), hosted as the root or as a child
// at (40, 50) of a 300 x 200 background.
class CPadFixture
{
public:
    explicit CPadFixture(bool child)
        : m_X(kParamReal, 0, 1, 0, 0.25f), m_Y(kParamReal, 0, 1, 0, 0.25f), m_Pad(MakePad(m_X, m_Y)),
          m_Offset(child ? C2DPoint(40, 50) : C2DPoint(0, 0)), m_Host(child ? InBackground(m_Pad) : m_Pad)
    {
        m_X.ClearLog();
        m_Y.ClearLog();
    }

    CGUIParamMouseCoordinates& Pad() { return *m_Pad; }
    float X() const { return m_X.Get(); }
    float Y() const { return m_Y.Get(); }
    int Gestures() const { return m_X.CountOf("begin") + m_Y.CountOf("begin"); }
    // Steps at points of the pad.
    void Run(std::vector<CRouted> steps)
    {
        for (CRouted& step : steps)
            step.at = C2DPoint(step.at.x + m_Offset.x, step.at.y + m_Offset.y);
        RunRouted(m_Host, *m_Pad, steps);
    }

private:
    static CGUIParamMouseCoordinates* MakePad(CRecordingParam& x, CRecordingParam& y)
    {
        auto* pad = new CGUIParamMouseCoordinates(x, y);
        pad->SetSize(C2DSize(101, 51));
        return pad;
    }
    static GUI::ILightWidget* InBackground(GUI::CLightWidget* pad)
    {
        auto* root =
            new GUI::LightWidgets::CGraphicsLightWidget(new Graphics::CColorDrawer(Graphics::CColor(0, 0, 0), true), 1);
        root->SetSize(C2DSize(300, 200));
        pad->SetPosition(C2DPoint(40, 50));
        root->AddChild(pad, true);
        return root;
    }

    CRecordingParam m_X;
    CRecordingParam m_Y;
    CGUIParamMouseCoordinates* m_Pad;
    C2DPoint m_Offset;
    CHostedWidget m_Host;
};

struct CPadCase
{
    const char* name;
    std::vector<CRouted> steps;
    float x, y;
};

const CPadCase kPadCases[] = {
    {"BottomLeft", {Move(0, 50)}, 0.0f, 0.0f},
    {"TopRight", {Move(100, 0)}, 1.0f, 1.0f},
    {"Middle", {Move(50, 25)}, 0.5f, 0.5f},
    {"PastTheRightEdge", {Move(101, 10)}, 0.25f, 0.25f},
    {"AboveTheTop", {Move(10, -1)}, 0.25f, 0.25f},
    {"HeldButtonFreezes", {Move(10, 30), Press(10, 30), Move(80, 5), Move(90, 0)}, 0.1f, 0.4f},
    {"ReleasedItFollowsAgain", {Move(10, 30), Press(10, 30), Move(80, 5), Release(80, 5), Move(60, 20)}, 0.6f, 0.6f},
    {"ClicksWriteNothingMore",
     {Move(20, 10), Press(20, 10), Release(20, 10), RightPress(20, 10), RightRelease(20, 10)},
     0.2f,
     0.8f},
};

TEST(XYPad, HoverWritesThePositions)
{
    for (bool child : {false, true}) {
        for (const CPadCase& c : kPadCases) {
            CPadFixture fixture(child);
            fixture.Run(c.steps);
            EXPECT_NEAR(fixture.X(), c.x, 1e-6) << c.name << (child ? " child" : " root");
            EXPECT_NEAR(fixture.Y(), c.y, 1e-6) << c.name << (child ? " child" : " root");
            EXPECT_EQ(fixture.Gestures(), 0) << c.name;
        }
    }
}

// The x display zoomed twice from the start of the range: the right edge shows the middle value.
TEST(XYPad, FollowsTheDisplayConfiguration)
{
    CPadFixture fixture(false);
    fixture.Pad().GetXControl().SetZoom(2.0f);
    fixture.Run({Move(100, 25)});
    EXPECT_NEAR(fixture.X(), 0.5f, 1e-6);
    fixture.Pad().GetYControl().SetReverse(true);
    fixture.Run({Move(100, 50)});
    EXPECT_NEAR(fixture.Y(), 1.0f, 1e-6);
}

// The routing asks the pad's size, place, visibility and enabled state afresh at every move: a pad
// changed between two moves (its drawer resized behind its back, as the pad follows no event of
// its drawer) is reached at the right point of its own, or not at all.
TEST(XYPad, ChangesBetweenTwoMovesShowAtTheSecond)
{
    struct CCase
    {
        const char* name;
        std::function<void(CGUIParamMouseCoordinates&)> change;
        std::vector<CRouted> second;  // in the pad's first place
        float x, y;
    };
    const CCase cases[] = {
        {"nothing changed", [](CGUIParamMouseCoordinates&) {}, {Move(70, 25)}, 0.7f, 0.5f},
        {"drawer shrunk",
         [](CGUIParamMouseCoordinates& pad) { pad.GetGraphics()->SetSize(C2DSize(51, 51)); },
         {Move(50, 30)},
         1.0f,
         0.4f},
        {"drawer shrunk, past its new edge",
         [](CGUIParamMouseCoordinates& pad) { pad.GetGraphics()->SetSize(C2DSize(51, 51)); },
         {Move(60, 10)},
         0.5f,
         0.5f},
        {"moved right", [](CGUIParamMouseCoordinates& pad) { pad.Move(C2DPoint(10, 0)); }, {Move(80, 25)}, 0.7f, 0.5f},
        {"hidden", [](CGUIParamMouseCoordinates& pad) { pad.SetVisible(false); }, {Move(70, 10)}, 0.5f, 0.5f},
        {"disabled", [](CGUIParamMouseCoordinates& pad) { pad.SetEnabled(false); }, {Move(70, 10)}, 0.5f, 0.5f},
        {"into a panel at (20, 30)",
         [](CGUIParamMouseCoordinates& pad) {
             auto* panel = new GUI::LightWidgets::CGraphicsLightWidget(
                 new Graphics::CColorDrawer(Graphics::CColor(9, 9, 9), true), 1);
             panel->SetSize(C2DSize(200, 150));
             panel->SetPosition(C2DPoint(20, 30));
             pad.GetParent()->AddChild(panel, true);
             panel->AddChild(&pad, true);
         },
         // The pad left the tree for a while: the first move enters it again, the second writes.
         {Move(89, 55), Move(90, 55)},
         0.7f,
         0.5f},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPadFixture fixture(true);
        fixture.Run({Move(50, 25)});
        c.change(fixture.Pad());
        fixture.Run(c.second);
        EXPECT_NEAR(fixture.X(), c.x, 1e-6);
        EXPECT_NEAR(fixture.Y(), c.y, 1e-6);
    }
}

// Direct moves outside the size (as the zoom selector's drags give) and pads too narrow to divide.
TEST(XYPad, WritesNothingOutsideOrOnAnAxisOfOnePixel)
{
    CRecordingParam x(kParamReal, 0, 1, 0, 0.25f), y(kParamReal, 0, 1, 0, 0.25f);
    CGUIParamMouseCoordinates pad(x, y);
    for (const C2DSize& size : {C2DSize(0, 0), C2DSize(1, 1), C2DSize(1, 51), C2DSize(101, 1)}) {
        pad.SetSize(size);
        for (const C2DPoint& at : {C2DPoint(0, 50), C2DPoint(0, 0), C2DPoint(100, 0), C2DPoint(-5, 3)})
            pad.GetUserMouseTarget()->OnMouseMove(CTestMouseEvent(at));
        EXPECT_EQ(x.Get(), size.width > 1 ? 1.0f : 0.25f) << size.width << "x" << size.height;
        EXPECT_EQ(y.Get(), size.height > 1 ? 1.0f : 0.25f) << size.width << "x" << size.height;
        x.Set(0.25f);
        y.Set(0.25f);
    }
    TestSupport::CRecordingSurface recording;
    pad.GetRecursiveGraphics()->Draw(recording, nullptr);
    EXPECT_TRUE(recording.GetCalls().empty());
}

// A size source of another kind than a drawer serves the same: the control asks it at every move.
TEST(XYPad, TheMouseControlTakesAnySizeSource)
{
    struct CSizeSource : Graphics::IConst2DSize
    {
        Core::C2DSize GetSize() const override { return size; }
        Core::IEventProvider& GetSizeChangedEvent() override { return changed; }
        Core::C2DSize size{101, 51};
        Core::CEventProvider changed;
    };
    CRecordingParam x(kParamReal, 0, 1, 0, 0.25f), y(kParamReal, 0, 1, 0, 0.25f);
    Controls::CParamControl xControl(x), yControl(y);
    CSizeSource source;
    CMouseCoordinatesMouseControl control(nullptr, source, xControl, yControl);
    control.OnMouseMove(CTestMouseEvent(C2DPoint(100, 0)));
    EXPECT_EQ(x.Get(), 1.0f);
    EXPECT_EQ(y.Get(), 1.0f);
    source.size = C2DSize(51, 51);
    control.OnMouseMove(CTestMouseEvent(C2DPoint(60, 0)));  // past the new right edge
    EXPECT_EQ(x.Get(), 1.0f);
    control.OnMouseMove(CTestMouseEvent(C2DPoint(25, 50)));
    EXPECT_EQ(x.Get(), 0.5f);
    EXPECT_EQ(y.Get(), 0.0f);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets
