#include "Widgets/Pads/GUIXYZoomSelector.h"

#include "Graphics/Bitmap.h"
#include "Graphics/SharedBitmap.h"
#include "Support/PngOutput.h"
#include "Support/RecordingSurface.h"
#include "support/RecordingParam.h"
#include "support/RoutedScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Zephal::DataModel::GUIWidgets {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using Objects::kParamReal;
using namespace WidgetsTest;

// Collects the rectangles a drawer asks to redraw.
class CRedrawLog : public Core::TIArgCommand<const C2DRectangle&>
{
public:
    void Execute(const C2DRectangle& rect) override { rects.push_back(rect); }
    bool Has(const C2DRectangle& rect) const { return std::find(rects.begin(), rects.end(), rect) != rects.end(); }
    std::vector<C2DRectangle> rects;
};

// A 101 x 51 selector hosted as a root: coordinates of [0, 1], zooms of [1, zoomMax] (default 1),
// offsets of [0, 1] (default 0.5 on x, 0 on y).
class CZoomFixture
{
public:
    explicit CZoomFixture(float zoomMax = 10.0f)
        : m_X(kParamReal, 0, 1, 0, 0), m_Y(kParamReal, 0, 1, 0, 0), m_XZoom(kParamReal, 1, zoomMax, 1, 1),
          m_XOffset(kParamReal, 0, 1, 0.5f, 0.5f), m_YZoom(kParamReal, 1, zoomMax, 1, 1),
          m_YOffset(kParamReal, 0, 1, 0, 0),
          m_Selector(new CGUIXYZoomSelector(m_X, m_Y, m_XZoom, m_XOffset, m_YZoom, m_YOffset)), m_Host(m_Selector)
    {
        m_Selector->SetSize(C2DSize(101, 51));
        m_Selector->GetGraphics()->GetRedrawEvent().AddListener(&m_Redraws);
        for (CRecordingParam* param : Zooms())
            param->ClearLog();
    }
    ~CZoomFixture() { m_Selector->GetGraphics()->GetRedrawEvent().RemoveListener(&m_Redraws); }

    CGUIXYZoomSelector& Selector() { return *m_Selector; }
    // The current view of the x axis, as a skin binds it to the zoom parameters.
    void ViewX(float zoom, float offset)
    {
        m_Selector->GetXControl().SetZoom(zoom);
        m_Selector->GetXControl().SetOffset(offset);
    }
    std::vector<CRecordingParam*> Zooms() { return {&m_XZoom, &m_YZoom, &m_XOffset, &m_YOffset}; }
    CRecordingParam& XZoom() { return m_XZoom; }
    CRecordingParam& XOffset() { return m_XOffset; }
    CRecordingParam& YZoom() { return m_YZoom; }
    CRecordingParam& YOffset() { return m_YOffset; }
    CRecordingParam& X() { return m_X; }
    CRedrawLog& Redraws() { return m_Redraws; }
    bool AnyCaptured()
    {
        const auto zooms = Zooms();
        return std::any_of(zooms.begin(), zooms.end(), [](CRecordingParam* p) { return p->IsCaptured(); });
    }
    bool AllCaptured()
    {
        const auto zooms = Zooms();
        return std::all_of(zooms.begin(), zooms.end(), [](CRecordingParam* p) { return p->IsCaptured(); });
    }
    void Run(const std::vector<CRouted>& steps) { RunRouted(m_Host, *m_Selector, steps); }
    void Drag(int x0, int y0, int x1, int y1) { Run({Move(x0, y0), Press(x0, y0), Move(x1, y1), Release(x1, y1)}); }

private:
    CRecordingParam m_X, m_Y, m_XZoom, m_XOffset, m_YZoom, m_YOffset;
    CGUIXYZoomSelector* m_Selector;
    CRedrawLog m_Redraws;
    CHostedWidget m_Host;
};

// A drag from column 20 to 69 selects 50 columns: zoom 101 / 50, centred on 0.45.
TEST(ZoomSelector, ADragBecomesTheVisibleArea)
{
    for (bool leftwards : {false, true}) {
        CZoomFixture fixture;
        fixture.ViewX(1.0f, 0.0f);
        leftwards ? fixture.Drag(69, 40, 20, 10) : fixture.Drag(20, 10, 69, 40);
        EXPECT_TRUE(fixture.Redraws().Has(C2DRectangle(20, 10, 50, 31))) << leftwards;
        EXPECT_FLOAT_EQ(fixture.XZoom().Get(), 2.02f) << leftwards;
        EXPECT_NEAR(fixture.XOffset().Get(), 0.4010f, 5e-5) << leftwards;
        EXPECT_FLOAT_EQ(fixture.YZoom().Get(), 51.0f / 31.0f) << leftwards;
        // Rows 10 to 40 of 51, their far edge at 41: centre 25.5 rows from the top, 0.49 from the bottom.
        const float zy = 51.0f / 31.0f;
        EXPECT_NEAR(fixture.YOffset().Get(), (0.49f * zy - 0.5f) / (zy - 1.0f), 1e-5) << leftwards;
        EXPECT_EQ(fixture.Selector().GetGraphics()->GetSelection().width, 0);
    }
}

TEST(ZoomSelector, AClickRecentresTheZoomedView)
{
    CZoomFixture fixture;
    fixture.ViewX(2.0f, 0.5f);
    fixture.Run(Click(75, 20));
    EXPECT_FLOAT_EQ(fixture.XZoom().Get(), 2.0f);
    EXPECT_NEAR(fixture.XOffset().Get(), 0.755f, 1e-5);
    // Zoom 1 on y: nothing written there but the zoom itself.
    EXPECT_EQ(fixture.YOffset().CountOf("set 0"), 0);
    EXPECT_FLOAT_EQ(fixture.YZoom().Get(), 1.0f);
}

// Zoom 2 at offset 0.5 shows the whole range over pixels -50 to 150: the release is limited to
// [-49, 150], the anchor not at all.
TEST(ZoomSelector, TheReleaseIsLimitedToTheRange)
{
    struct CLimit
    {
        int from, to;
        C2DRectangle selected;
    };
    const CLimit limits[] = {{100, 400, {100, 20, 51, 1}}, {0, -300, {-49, 20, 50, 1}}, {60, -300, {-49, 20, 110, 1}}};
    for (const CLimit& limit : limits) {
        CZoomFixture fixture;
        fixture.ViewX(2.0f, 0.5f);
        fixture.Drag(limit.from, 20, limit.to, 20);
        EXPECT_TRUE(fixture.Redraws().Has(limit.selected)) << limit.from << " to " << limit.to;
    }
}

// One pixel across keeps that axis's zoom and re-centres it.
TEST(ZoomSelector, AOnePixelRectangleKeepsTheZoom)
{
    CZoomFixture fixture;
    fixture.ViewX(3.0f, 0.25f);
    fixture.Drag(30, 5, 30, 45);
    EXPECT_FLOAT_EQ(fixture.XZoom().Get(), 3.0f);
    const float n = (2.0f * 0.25f + 30.5f / 100.0f) / 3.0f;
    EXPECT_NEAR(fixture.XOffset().Get(), (n * 3.0f - 0.5f) / 2.0f, 1e-5);
    EXPECT_FLOAT_EQ(fixture.YZoom().Get(), 51.0f / 41.0f);
}

// Alt-click and the right button reset the four zooms and offsets only.
TEST(ZoomSelector, AltClickAndRightClickReset)
{
    for (bool alt : {true, false}) {
        CZoomFixture fixture;
        fixture.ViewX(1.0f, 0.0f);
        fixture.Drag(20, 10, 69, 40);
        fixture.Run({Move(10, 50)});
        if (alt)
            fixture.Run({Modifiers(Desktop::kAltModifier), Press(50, 25), Release(50, 25), Modifiers(0)});
        else
            fixture.Run({RightPress(50, 25), RightRelease(50, 25)});
        EXPECT_FLOAT_EQ(fixture.XZoom().Get(), 1.0f);
        EXPECT_FLOAT_EQ(fixture.YZoom().Get(), 1.0f);
        EXPECT_FLOAT_EQ(fixture.XOffset().Get(), 0.5f);
        EXPECT_FLOAT_EQ(fixture.YOffset().Get(), 0.0f);
        EXPECT_NEAR(fixture.X().Get(), 0.5f, 1e-6) << "the coordinates keep the pointer's place";
        fixture.Run({Move(60, 25)});
        EXPECT_NEAR(fixture.X().Get(), 0.6f, 1e-6);
        for (CRecordingParam* param : fixture.Zooms())
            EXPECT_TRUE(param->GesturesPaired());
    }
}

// A zoom past the parameter's maximum: the offset follows the limited zoom read back.
TEST(ZoomSelector, AZoomAboveTheMaximumUsesTheLimitedValue)
{
    CZoomFixture fixture(1.5f);
    fixture.ViewX(1.0f, 0.0f);
    fixture.Drag(20, 10, 69, 40);
    EXPECT_FLOAT_EQ(fixture.XZoom().Get(), 1.5f);
    EXPECT_NEAR(fixture.XOffset().Get(), (0.45f * 1.5f - 0.5f) / 0.5f, 1e-5);
}

// The four gestures last exactly as long as the selection; a right click during the selection
// ends it, so the left release writes nothing outside them.
TEST(ZoomSelector, TheGesturesLastAsLongAsTheSelection)
{
    CZoomFixture fixture;
    fixture.Run({Move(20, 10), Press(20, 10), Move(40, 30)});
    EXPECT_TRUE(fixture.AllCaptured());
    EXPECT_EQ(fixture.Selector().GetGraphics()->GetSelection(), C2DRectangle(20, 10, 21, 21));
    fixture.Run({Release(40, 30)});
    EXPECT_FALSE(fixture.AnyCaptured());
    for (CRecordingParam* param : fixture.Zooms()) {
        EXPECT_EQ(param->GetLog().front(), "begin");
        EXPECT_EQ(param->GetLog().back(), "end");
        EXPECT_EQ(param->CountOf("begin"), 1);
    }

    CZoomFixture interrupted;
    interrupted.ViewX(2.0f, 0.25f);
    interrupted.Run({Move(20, 10), Press(20, 10), Move(40, 30), RightPress(40, 30)});
    EXPECT_EQ(interrupted.Selector().GetGraphics()->GetSelection().width, 0);
    interrupted.Run({RightRelease(40, 30)});
    EXPECT_FALSE(interrupted.AnyCaptured());
    interrupted.Run({Release(40, 30)});
    for (CRecordingParam* param : interrupted.Zooms()) {
        EXPECT_EQ(param->GetLog().back(), "end");
        EXPECT_TRUE(param->GesturesPaired());
    }
    EXPECT_FLOAT_EQ(interrupted.XZoom().Get(), 1.0f);
}

// The outline of the selection, drawn while dragging: a picture and the recorded call.
TEST(ZoomSelector, DrawsTheSelectionOutline)
{
    CZoomFixture fixture;
    fixture.Selector().GetGraphics()->GetRectangleGraphics().SetColor(Graphics::CColor(255, 200, 0));
    fixture.Run({Move(20, 10), Press(20, 10), Move(69, 40)});
    TestSupport::CRecordingSurface recording;
    fixture.Selector().GetRecursiveGraphics()->Draw(recording, nullptr);
    const auto rectangles = recording.GetCallsNamed("DrawRectangle");
    ASSERT_EQ(rectangles.size(), 1u) << recording.Describe();
    EXPECT_EQ(rectangles[0].rect, C2DRectangle(0, 0, 50, 31));
    EXPECT_EQ(rectangles[0].origin, C2DPoint(20, 10));
    EXPECT_EQ(recording.GetStateDepth(), 0);

    Graphics::CDIBBitmap target(C2DSize(101, 51), 32);
    {
        std::unique_ptr<Graphics::IDrawSurface> surface(target.CreateDrawSurface());
        surface->SetFillColor(Graphics::CColor(20, 30, 60));
        surface->FillRectangle(C2DRectangle(0, 0, 101, 51));
        fixture.Selector().GetRecursiveGraphics()->Draw(*surface, nullptr);
    }
    EXPECT_FALSE(TestSupport::WritePng(target, "zoom_selector_outline.png").empty());
    EXPECT_EQ(TestSupport::PixelAt(target, 20, 25), 0xFFFFC800u);
    EXPECT_EQ(TestSupport::PixelAt(target, 45, 25), 0xFF141E3Cu);
    fixture.Run({Release(69, 40)});
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets
