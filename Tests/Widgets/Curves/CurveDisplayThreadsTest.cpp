// End to end: the analyser runs on an audio thread on a sine and publishes its twelve curves; on the
// test's thread, which plays the GUI thread, timer proxies on a run loop with a manual clock bring
// them to twelve curve graphs over a curve grid, with a frequency and a level scale, in one light-
// widget tree, hosted by a stand-in native widget, that is drawn onto a bitmap after every tick that
// changed it. The proxies' ticks, the
// redraw requests and the drawing all happen on the test's thread; the audio thread only publishes.
#include "DataModel/ConstCaptureObjectTimerProxy.h"
#include "Desktop/Loop/ManualClock.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Loop/RunLoopTimerProvider.h"
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopWindow.h"
#include "GUI/GraphicsLightWidget.h"
#include "GUI/LightWidget.h"
#include "GUI/LightWidgetAdapter.h"
#include "Graphics/DrawSurface.h"
#include "Graphics/SharedBitmap.h"
#include "Widgets/Curves/CurveGraphics.h"
#include "Widgets/Curves/GridGraphics.h"
#include "Widgets/Curves/RulerGraphics.h"

#include "Support/AnalyserDrawing.h"
#include "Support/AnalyserThread.h"
#include "Support/PngOutput.h"
#include "support/FontUser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace Zephal::DataModel::GUIWidgets {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using Graphics::CColor;
using CCurveProxy = TConstCaptureObjectTimerProxy<const Math::IFunction&, Objects::IConstCurveInfo>;
using TestSupport::CAnalyserThread;
using TestSupport::CCountingBackground;
using TestSupport::CurveColour;

// The graph leaves room for the level scale on its left and the frequency scale below it; each
// scale reaches beyond the graph by its margin, so that its labels stand at the grid's lines.
constexpr int kWidth = 800, kHeight = 500;
constexpr int kGraphLeft = 64, kGraphTop = 12, kGraphWidth = 700, kGraphHeight = 440;
constexpr int kXScaleMargin = 36, kYScaleMargin = 12;
constexpr int kFrequencyPositions = 12, kLevelPositions = 7;
constexpr int kCurves = 12;
constexpr int kTickMs = 50;

// The spectrum view over the proxies: background, curve grid, twelve curves, two scales.
struct CSpectrumView
{
    CSpectrumView(std::vector<std::unique_ptr<CCurveProxy>>& proxies, std::thread::id gui)
        : background(new CCountingBackground(CColor(16, 20, 28), gui)), root(background, 1), grid(*proxies[0]),
          xScale(*proxies[0]), yScale(*proxies[0])
    {
        root.SetSize(C2DSize(kWidth, kHeight));
        SetUpAxes(grid.GetViewer(), true);
        grid.GetGraphics()->SetColor(CColor(52, 60, 76));
        grid.GetGraphics()->SetOriginColor(CColor(90, 100, 120));
        PlaceOnGraph(grid);
        root.AddChild(&grid, false);
        for (int i = 0; i < kCurves; ++i) {
            graphs.push_back(std::make_unique<CGUICurveViewer>(*proxies[std::size_t(i)]));
            CGUICurveViewer& graph = *graphs.back();
            SetUpAxes(graph.GetViewer(), false);
            graph.GetGraphics()->SetAntiAlias(true);
            graph.GetGraphics()->SetColor(CurveColour(i));
            PlaceOnGraph(graph);
            root.AddChild(&graph, false);
        }
        // Whole numbers, frequencies with SI prefixes: the widest label ("10.9 kHz") fits between
        // two grid lines.
        SetUpAxes(xScale.GetViewer(), true);
        SetUpLabels(*xScale.GetGraphics(), "%.3g", true);
        xScale.GetGraphics()->SetMargin(kXScaleMargin);
        xScale.SetSize(C2DSize(kGraphWidth + 2 * kXScaleMargin, 20));
        xScale.SetPosition(C2DPoint(kGraphLeft - kXScaleMargin, kGraphTop + kGraphHeight + 4));
        root.AddChild(&xScale, false);
        SetUpAxes(yScale.GetViewer(), true);
        SetUpLabels(*yScale.GetGraphics(), "%.0f", false);
        yScale.GetGraphics()->SetMargin(kYScaleMargin);
        yScale.SetSize(C2DSize(kGraphLeft - 4, kGraphHeight + 2 * kYScaleMargin));
        yScale.SetPosition(C2DPoint(0, kGraphTop - kYScaleMargin));
        root.AddChild(&yScale, false);
    }
    ~CSpectrumView() { root.RemoveAllChildren(); }

    static void SetUpAxes(Controls::CCurveViewer& viewer, bool positions)
    {
        viewer.GetXViewerConfig().SetLogScale(true);
        if (positions) {
            viewer.GetXViewerConfig().SetSteps(kFrequencyPositions);
            viewer.GetYViewerConfig().SetSteps(kLevelPositions);
        }
    }
    static void PlaceOnGraph(GUI::CLightWidget& widget)
    {
        widget.SetSize(C2DSize(kGraphWidth, kGraphHeight));
        widget.SetPosition(C2DPoint(kGraphLeft, kGraphTop));
    }
    static void SetUpLabels(CGUIRulerGraphics& ruler, const char* format, bool siPrefix)
    {
        Objects::CParamDataToText& text = ruler.GetLabelText().GetValueToText();
        text.SetTemplate("{value} {unit}");
        text.SetFormat(format);
        text.SetSIPrefix(siPrefix);
        ruler.SetTextColor(CColor(200, 205, 215));
    }

    CCountingBackground* background;
    GUI::LightWidgets::CGraphicsLightWidget root;
    CGUICurveGridViewer grid;
    std::vector<std::unique_ptr<CGUICurveViewer>> graphs;
    CGUIXCurveRuler xScale;
    CGUIYCurveRuler yScale;
};

using CurveDisplayThreadsTest = WidgetsTest::CFontTest;

// Copies the window's pixels into a bitmap of its size, for the picture file.
void CopyWindow(Desktop::CDesktopWindow& window, Graphics::CDIBBitmap& picture)
{
    cairo_surface_t* surface = window.GetSurface();
    cairo_surface_flush(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < kHeight; ++y)
        std::memcpy(picture.GetBits() + std::size_t(y) * kWidth * 4,
                    cairo_image_surface_get_data(surface) + std::size_t(y) * std::size_t(stride), kWidth * 4u);
}

TEST_F(CurveDisplayThreadsTest, AnalyserCurvesReachTheGraphsThroughTimerProxiesOnTheRunLoop)
{
    const std::thread::id gui = std::this_thread::get_id();
    Desktop::CManualClock clock;
    const auto loop = std::make_shared<Desktop::CRunLoop>();
    loop->SetClock(&clock);
    Desktop::CRunLoopTimerProvider timers(loop);
    Desktop::CDesktop desktop(loop);
    Desktop::CDesktopWindow* window = Desktop::CDesktopWindow::Create({0, 0, kWidth, kHeight}, &desktop);
    window->Show(true);

    CAnalyserThread analyser;
    ASSERT_EQ(analyser.Curves().GetCount(), kCurves);
    std::vector<std::unique_ptr<CCurveProxy>> proxies;
    for (int i = 0; i < kCurves; ++i)
        proxies.push_back(std::make_unique<CCurveProxy>(analyser.Curves().GetAt(i), &timers));
    {
        CSpectrumView view(proxies, gui);
        GUI::CLightWidgetAdapter adapter(&view.root, false);
        adapter.SetOffscreenMode(2);
        ASSERT_TRUE(adapter.CreateNativeViewIn(window->GetContentView()->GetHandle()));
        desktop.Display();
        EXPECT_EQ(view.background->TakeDraws(), 1);
        const auto tick = [&] {
            loop->RunForMs(kTickMs);
            const int draws = view.background->TakeDraws();
            EXPECT_LE(draws, 1);
            return draws;
        };

        // While the analyser publishes, every tick finds a change and redraws once.
        analyser.Start();
        constexpr int kTicks = 20;
        int redraws = 0;
        for (int t = 0; t < kTicks; ++t) {
            const int before = analyser.Publications();
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (analyser.Publications() == before && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ASSERT_GT(analyser.Publications(), before);
            redraws += tick();
        }
        EXPECT_EQ(redraws, kTicks);

        // Once the analyser stops, a last tick takes what was pending; after it nothing redraws.
        analyser.Stop();
        tick();
        for (int t = 0; t < 10; ++t)
            EXPECT_EQ(tick(), 0) << t;
        EXPECT_EQ(view.background->OffThread(), 0);

        Graphics::CDIBBitmap picture(C2DSize(kWidth, kHeight), 32);
        CopyWindow(*window, picture);
        EXPECT_FALSE(TestSupport::WritePng(picture, "spectrum-end-to-end.png").empty());
        // The sine's peak: in the column of 1 kHz the curves rise well above the floor.
        const float peak = view.graphs[0]->GetViewer().GetXViewerConfigConst().ValueToPosition(1000.0f, true);
        const int column = kGraphLeft + int(peak * float(kGraphWidth - 1) + 0.5f);
        int lit = 0;
        for (int y = kGraphTop; y < kGraphTop + kGraphHeight / 2; ++y)
            lit += (TestSupport::PixelAt(picture, column, y) & 0x00FFFFFFu) != 0x0010141Cu ? 1 : 0;
        EXPECT_GT(lit, 0);
    }
    proxies.clear();
    window->Release();
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets
