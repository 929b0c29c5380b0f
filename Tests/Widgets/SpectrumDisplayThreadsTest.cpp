// End to end: the analyser runs on an audio thread on a sine and publishes its twelve curves; on the
// test's thread, which plays the GUI thread, timer proxies on a run loop with a manual clock bring
// them to twelve curve graphs over a curve grid, with a frequency and a level scale, in one light-
// widget tree, hosted by a stand-in native widget, that is drawn onto a bitmap after every tick that
// changed it. The proxies' ticks, the
// redraw requests and the drawing all happen on the test's thread; the audio thread only publishes.
#include "DSP/DynamicAudioStream.h"
#include "DSP/OrvaneMulti.h"
#include "DSP/ParamsVariations.h"
#include "DataModel/ConstCaptureObjectTimerProxy.h"
#include "Desktop/ManualClock.h"
#include "Desktop/RunLoop.h"
#include "Desktop/RunLoopTimerProvider.h"
#include "GUI/GraphicsLightWidget.h"
#include "Graphics/DrawSurface.h"
#include "Graphics/SharedBitmap.h"
#include "Plugin/AudioPluginConfig.h"
#include "Plugin/AudioPluginInternals.h"
#include "Widgets/CurveGraphics.h"
#include "Widgets/GridGraphics.h"
#include "Widgets/RulerGraphics.h"

#include "GUI/support/FakeHost.h"
#include "Support/PngOutput.h"
#include "Support/TestFiles.h"
#include "support/FontUser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace Zephal::DataModel::GUIWidgets {
namespace {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using Graphics::CColor;
using CCurveProxy = TConstCaptureObjectTimerProxy<const Math::IFunction&, Objects::IConstCurveInfo>;
using CConfig = Audio::Plugin::TAudioPluginConfig<Audio::Plugin::CAudioPluginDllFilePaths>;

constexpr int kWidth = 800, kHeight = 500, kGraphHeight = 470;
constexpr int kCurves = 12;
constexpr int kBlock = 480;
constexpr double kSampleRate = 48000.0;
constexpr int kTickMs = 50;

// The analyser inside the plug-in framework's internals, fed a 1 kHz sine on a thread of its own
// that publishes the curves whenever they are due, as the render callback does.
class CAnalyserThread
{
public:
    CAnalyserThread()
        : m_Config((m_Scratch.GetPath() + "/Plugins/Orvane").c_str(), (m_Scratch.GetPath() + "/Preferences").c_str()),
          m_Filter(new PluginsFilters::COrvaneMulti()), m_Internals(m_Filter, 50.0, nullptr, nullptr, &m_Config),
          m_Variations(1, PluginsFilters::COrvaneMulti::kParamCount)
    {
        bool reset = true;
        m_Internals.SetSampleRate(kSampleRate, reset);
        m_Internals.OnHostInitialized(nullptr, nullptr);
        const float values[PluginsFilters::COrvaneMulti::kParamCount] = {5, 100, 0, 300, 0, -120, 0, 0, 0, 0, 0, 0};
        for (int i = 0; i < PluginsFilters::COrvaneMulti::kParamCount; ++i)
            m_Variations.GetAt(0).SetAt(i, values[i]);
        for (int c = 0; c < 2; ++c)
            m_Inputs.GetVector()[c].SetSize(kBlock);
    }
    ~CAnalyserThread() { Stop(); }

    Audio::Plugin::IConstCurveHolders& Curves() { return *m_Internals.GetConnections().GetOutputCurves(); }
    int Publications() const { return m_Publications.load(); }

    void Start()
    {
        m_Stop = false;
        m_Thread = std::thread([this] { Run(); });
    }
    void Stop()
    {
        m_Stop = true;
        if (m_Thread.joinable())
            m_Thread.join();
    }

private:
    void Run()
    {
        const Audio::DSP::CProcessData data{&m_Inputs, &m_Outputs, kBlock, &m_Variations, nullptr};
        while (!m_Stop.load()) {
            for (int c = 0; c < 2; ++c) {
                float* samples = m_Inputs.GetVector()[c].GetData();
                for (int k = 0; k < kBlock; ++k)
                    samples[k] = 0.5f * float(std::sin(2.0 * M_PI * 1000.0 * double(m_Sample + k) / kSampleRate));
            }
            m_Sample += kBlock;
            m_Filter->Process(data);
            m_Internals.CountProcessedSamples(kBlock);
            Audio::DSP::IOutputDataSync* sync = m_Internals.GetOutputDataSync();
            if (sync->IsDataDue()) {
                sync->Reset();
                m_Filter->UpdateOutputs();
                m_Internals.PublishDSPOutputs();
                ++m_Publications;
                // Roughly the pace of real time, so that the GUI sees a few publications per tick.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
    }

    using CStreams = CoreUtilities::TDynamicCollection<Audio::DSP::CDynamicAudioStream, Audio::DSP::IAudioStream>;
    TestSupport::CScratchFolder m_Scratch;
    CConfig m_Config;
    PluginsFilters::COrvaneMulti* m_Filter;
    Audio::Plugin::CAudioPluginInternalsBase m_Internals;
    CStreams m_Inputs{2};
    CStreams m_Outputs{0};
    Audio::DSP::CDynamicParamsVariations m_Variations;
    long long m_Sample = 0;
    std::atomic<bool> m_Stop{false};
    std::atomic<int> m_Publications{0};
    std::thread m_Thread;
};

// Counts the redraw requests that reach the root and checks they come on the GUI thread.
class CInvalidationCounter : public Core::TIArgCommand<const C2DRectangle&>
{
public:
    explicit CInvalidationCounter(std::thread::id gui) : m_Gui(gui) {}
    void Execute(const C2DRectangle&) override
    {
        ++m_Count;
        if (std::this_thread::get_id() != m_Gui)
            ++m_OffThread;
    }
    int TakeCount()
    {
        const int count = m_Count;
        m_Count = 0;
        return count;
    }
    int OffThread() const { return m_OffThread; }

private:
    std::thread::id m_Gui;
    int m_Count = 0;
    int m_OffThread = 0;
};

// The spectrum view over the proxies: background, curve grid, twelve curves, two scales.
struct CSpectrumView
{
    explicit CSpectrumView(std::vector<std::unique_ptr<CCurveProxy>>& proxies)
        : root(new Graphics::CColorDrawer(CColor(16, 20, 28), true), 1), grid(*proxies[0]), xScale(*proxies[0]),
          yScale(*proxies[0])
    {
        root.SetSize(C2DSize(kWidth, kHeight));
        SetUpAxes(grid.GetViewer(), true);
        grid.GetGraphics()->SetColor(CColor(52, 60, 76));
        grid.GetGraphics()->SetOriginColor(CColor(90, 100, 120));
        grid.SetSize(C2DSize(kWidth, kGraphHeight));
        root.AddChild(&grid, false);
        for (int i = 0; i < kCurves; ++i) {
            graphs.push_back(std::make_unique<CGUICurveViewer>(*proxies[std::size_t(i)]));
            CGUICurveViewer& graph = *graphs.back();
            SetUpAxes(graph.GetViewer(), false);
            graph.GetGraphics()->SetAntiAlias(true);
            graph.GetGraphics()->SetColor(
                CColor((unsigned char)(90 + 13 * i), (unsigned char)(220 - 11 * i), (unsigned char)(120 + 9 * i)));
            graph.SetSize(C2DSize(kWidth, kGraphHeight));
            root.AddChild(&graph, false);
        }
        SetUpAxes(xScale.GetViewer(), true);
        xScale.GetGraphics()->SetTextColor(CColor(200, 205, 215));
        xScale.GetGraphics()->SetMargin(24);
        xScale.SetSize(C2DSize(kWidth, kHeight - kGraphHeight));
        xScale.SetPosition(C2DPoint(0, kGraphHeight));
        root.AddChild(&xScale, false);
        SetUpAxes(yScale.GetViewer(), true);
        yScale.GetGraphics()->SetTextColor(CColor(200, 205, 215));
        yScale.GetGraphics()->SetMargin(8);
        yScale.SetSize(C2DSize(76, kGraphHeight));
        root.AddChild(&yScale, false);
    }
    ~CSpectrumView() { root.RemoveAllChildren(); }

    static void SetUpAxes(Controls::CCurveViewer& viewer, bool positions)
    {
        viewer.GetXViewerConfig().SetLogScale(true);
        if (positions) {
            viewer.GetXViewerConfig().SetSteps(12);
            viewer.GetYViewerConfig().SetSteps(7);
        }
    }

    GUI::LightWidgets::CGraphicsLightWidget root;
    CGUICurveGridViewer grid;
    std::vector<std::unique_ptr<CGUICurveViewer>> graphs;
    CGUIXCurveRuler xScale;
    CGUIYCurveRuler yScale;
};

using SpectrumDisplayThreadsTest = WidgetsTest::CFontTest;

TEST_F(SpectrumDisplayThreadsTest, AnalyserCurvesReachTheGraphsThroughTimerProxiesOnTheRunLoop)
{
    const std::thread::id gui = std::this_thread::get_id();
    Desktop::CManualClock clock;
    const auto loop = std::make_shared<Desktop::CRunLoop>();
    loop->SetClock(&clock);
    Desktop::CRunLoopTimerProvider timers(loop);

    CAnalyserThread analyser;
    ASSERT_EQ(analyser.Curves().GetCount(), kCurves);
    std::vector<std::unique_ptr<CCurveProxy>> proxies;
    for (int i = 0; i < kCurves; ++i)
        proxies.push_back(std::make_unique<CCurveProxy>(analyser.Curves().GetAt(i), &timers));
    CSpectrumView view(proxies);
    // The native view that would host the tree: it only has to be shown for redraw requests to flow.
    GUITest::CFakeHost host;
    view.root.SetHost(&host, nullptr);
    CInvalidationCounter invalidations(gui);
    view.root.GetInvalidateRectEvent().AddListener(&invalidations);
    Graphics::CDIBBitmap canvas(C2DSize(kWidth, kHeight), 32);
    std::unique_ptr<Graphics::IDrawSurface> surface(canvas.CreateDrawSurface());
    ASSERT_NE(surface, nullptr);
    int redraws = 0;
    const auto tick = [&] {
        loop->RunForMs(kTickMs);
        if (invalidations.TakeCount() == 0)
            return false;
        EXPECT_EQ(std::this_thread::get_id(), gui);
        view.root.GetRecursiveGraphics()->Draw(*surface, nullptr);
        ++redraws;
        return true;
    };

    // While the analyser publishes, every tick finds a change and redraws once.
    analyser.Start();
    constexpr int kTicks = 20;
    int changedTicks = 0;
    for (int t = 0; t < kTicks; ++t) {
        const int before = analyser.Publications();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (analyser.Publications() == before && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_GT(analyser.Publications(), before);
        changedTicks += tick() ? 1 : 0;
    }
    EXPECT_EQ(changedTicks, kTicks);
    EXPECT_EQ(redraws, kTicks);

    // Once the analyser stops, a last tick takes what was pending; after it nothing redraws.
    analyser.Stop();
    tick();
    const int settled = redraws;
    for (int t = 0; t < 10; ++t)
        EXPECT_FALSE(tick()) << t;
    EXPECT_EQ(redraws, settled);
    EXPECT_EQ(invalidations.OffThread(), 0);

    surface.reset();
    EXPECT_FALSE(TestSupport::WritePng(canvas, "spectrum-end-to-end.png").empty());
    // The sine's peak: somewhere in the column of 1 kHz the curves rise well above the floor.
    const float peak = view.graphs[0]->GetViewer().GetXViewerConfigConst().ValueToPosition(1000.0f, true);
    const int column = int(peak * float(kWidth - 1) + 0.5f);
    int lit = 0;
    for (int y = 0; y < kGraphHeight / 2; ++y)
        lit += (TestSupport::PixelAt(canvas, column, y) & 0x00FFFFFFu) != 0x0010141Cu ? 1 : 0;
    EXPECT_GT(lit, 0);
    view.root.GetInvalidateRectEvent().RemoveListener(&invalidations);
    view.root.SetHost(nullptr, nullptr);
}

}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets
