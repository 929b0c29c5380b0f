// End to end: the window controller opened in a stand-in host's view as the host binding opens it
// (connections, open, show) loads the global skin, by default the factory one, while the analyser
// runs on an audio thread on a 1 kHz sine. After 200 ms of run loop the host's view shows the
// curves peaking at 1 kHz; the host's view follows the posted size event; the picture is left in
// the tests' picture folder.
#include "GUIHost/support/SkinGUIHarness.h"
#include "Graphics/SharedBitmap.h"
#include "SkinParser/ObjectLookup.h"
#include "SkinUI/FactorySkinTesting.h"
#include "Support/AnalyserThread.h"
#include "Support/PngOutput.h"
#include "Widgets/Curves/CurveGraphics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace Zephal::Audio::Plugin::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DSize;

const std::uint32_t kGroupColours[] = {0x4FC3F7, 0xFFB74D, 0x81C784, 0xE57373};

// Whether a pixel is within a few steps of a colour laid at least half over the ground.
bool Covers(std::uint32_t pixel, std::uint32_t colour, std::uint32_t ground)
{
    auto channel = [](std::uint32_t c, int shift) { return float((c >> shift) & 0xFF); };
    for (int shift : {0, 8, 16}) {
        const float lo = std::min(channel(ground, shift), channel(colour, shift));
        const float hi = std::max(channel(ground, shift), channel(colour, shift));
        const float mid = (channel(ground, shift) + channel(colour, shift)) / 2.0f;
        const float p = channel(pixel, shift);
        const bool towardsColour =
            channel(colour, shift) >= channel(ground, shift) ? p >= mid - 10.0f : p <= mid + 10.0f;
        if (p < lo - 12.0f || p > hi + 12.0f || !towardsColour)
            return false;
    }
    return true;
}

class CNotifyCounter : public Core::ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

// The host binding's size listener: the host's view takes the window's size.
class CHostViewResizer : public Core::ICommand
{
public:
    CHostViewResizer(IPluginGUI& gui, Desktop::CDesktopWindow& window) : m_GUI(gui), m_Window(window) {}
    void Execute() override
    {
        ++resizes;
        int width = 0, height = 0;
        m_GUI.GetSize(width, height);
        m_Window.SetSize(C2DSize(width, height));
    }
    int resizes = 0;

private:
    IPluginGUI& m_GUI;
    Desktop::CDesktopWindow& m_Window;
};

TEST(PluginWindowThreadsTest, TheHostsViewShowsTheSinePeakingAtOneKilohertz)
{
    TestSupport::CAnalyserThread analyser;
    SkinEngine::Testing::CPluginInstance controls;
    CSkinGUIHarness h;
    // The repository's data folder: its factory skin is the global skin by default.
    CScratchDataPaths paths(ZEPHAL_DATA_FOLDER);
    CCountingSettings settings(&paths);
    char* factory = nullptr;
    settings.GetDefaultSkinFile(factory);
    settings.SetSkinFile(factory);
    delete[] factory;

    CGUIConnections connections;
    connections.CopyFrom(analyser.Connections());
    connections.m_InputParams = controls.Connections().GetInputParams();
    connections.m_OutputParams = controls.Connections().GetOutputParams();
    connections.m_DefaultSettings = &settings;
    connections.m_DataPath = &paths;
    connections.m_HistoryManager = nullptr;
    CAudioPluginSkinGUI gui(ZEPHAL_DATA_FOLDER);
    std::vector<SkinEngine::Testing::CBuiltElement> built;
    SkinEngine::Testing::RecordBuiltElements(gui.GetSkinWindow(), built);
    CHostViewResizer resizer(gui, *h.host.window);
    gui.GetSizeChangedEvent().AddListener(&resizer);

    gui.SetConnections(&connections);
    ASSERT_TRUE(gui.Open(h.HostView()));
    gui.Show(true);
    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{});
    ASSERT_TRUE(gui.GetSkinWindow().IsLoaded());
    int width = 0, height = 0;
    gui.GetSize(width, height);
    EXPECT_EQ(C2DSize(width, height), C2DSize(SkinEngine::Testing::kFactoryWidth, SkinEngine::Testing::kFactoryHeight));

    // The first curve as the skin reads it: a timer proxy that notifies once per refresh tick at most.
    auto* curve = SkinEngine::FindConstCurve(&gui.GetSkinWindow().GetSkinData().GetSkinModel().GetObjects(),
                                             "dsp.output_curve0", false);
    ASSERT_NE(curve, nullptr);
    CNotifyCounter curveChanges;
    curve->GetValueChangedEvent().AddListener(&curveChanges);

    analyser.Start();
    for (int elapsed = 0; elapsed < 200; elapsed += SkinEngine::CGUISkinWindow::kModelThreadPeriodMs) {
        ASSERT_TRUE(analyser.WaitForPublicationAfter(analyser.Publications(), 20000));
        h.host.loop->RunForMs(SkinEngine::CGUISkinWindow::kModelThreadPeriodMs);
    }
    analyser.Stop();
    h.host.loop->RunForMs(SkinEngine::CGUISkinWindow::kModelThreadPeriodMs);
    curve->GetValueChangedEvent().RemoveListener(&curveChanges);
    // 250 ms of run loop: one notice per 50 ms tick at most, and the curve did move.
    EXPECT_GE(curveChanges.count, 1);
    EXPECT_LE(curveChanges.count, 250 / SkinEngine::CGUISkinWindow::kModelThreadPeriodMs + 1);
    EXPECT_EQ(resizer.resizes, 1);
    EXPECT_EQ(h.host.window->GetSize(), C2DSize(width, height));
    h.host.desktop->Display();

    Graphics::CDIBBitmap picture(C2DSize(width, height), 32);
    CopyHostWindow(*h.host.window, C2DSize(width, height), picture);
    const std::string png = TestSupport::WritePng(picture, "plugin-window-end-to-end.png");
    EXPECT_FALSE(png.empty());

    // The graph: the first curve display the skin built.
    DataModel::GUIWidgets::CGUICurveViewer* graph = nullptr;
    for (const SkinEngine::Testing::CBuiltElement& element : built)
        if ((graph = dynamic_cast<DataModel::GUIWidgets::CGUICurveViewer*>(element.widget)) != nullptr)
            break;
    ASSERT_NE(graph, nullptr);
    const C2DPoint at = graph->GetPositionInHost();
    const C2DSize plot = graph->GetSize();
    const std::uint32_t ground = TestSupport::PixelAt(picture, at.x + 2, at.y + plot.height - 2) & 0xFFFFFFu;
    const float peak = graph->GetViewer().GetXViewerConfigConst().ValueToPosition(1000.0f, true);
    const int column = at.x + int(peak * float(plot.width - 1) + 0.5f);
    // The sine's column rises into the top half of the plot; far from it the curves stay low.
    auto litRows = [&](int x) {
        int lit = 0;
        for (int y = at.y; y < at.y + plot.height / 2; ++y)
            for (std::uint32_t colour : kGroupColours)
                lit += Covers(TestSupport::PixelAt(picture, x, y) & 0xFFFFFFu, colour, ground) ? 1 : 0;
        return lit;
    };
    int atPeak = 0;
    for (int x = column - 2; x <= column + 2; ++x)
        atPeak += litRows(x);
    EXPECT_GT(atPeak, 0) << "column " << column << " in " << png;
    const int farColumn =
        at.x +
        int(graph->GetViewer().GetXViewerConfigConst().ValueToPosition(8000.0f, true) * float(plot.width - 1) + 0.5f);
    int far = 0;
    for (int x = farColumn - 2; x <= farColumn + 2; ++x)
        far += litRows(x);
    EXPECT_LT(far, atPeak);

    gui.GetSizeChangedEvent().RemoveListener(&resizer);
    gui.SetConnections(nullptr);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Audio::Plugin::Testing
