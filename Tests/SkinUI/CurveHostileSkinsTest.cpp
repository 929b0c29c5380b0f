// Hostile numbers in curve displays: each skin loads with a clear report, draws in bounded time and
// memory, and leaves the handler at its root state.
#include "SkinUI/SkinElementsTesting.h"
#include "Support/AllocationCounter.h"
#include "Support/ProcessTime.h"
#include "Widgets/Curves/XYCurvesGraphics.h"

#include <gtest/gtest.h>

#include <string>

namespace Zephal::SkinEngine::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

// A curve element's numbers may cost no more than this to load and draw.
constexpr double kMaxSeconds = 60.0;
// The memory bound is 512 MiB, which is 536870912 bytes. It is compared with the peak growth over
// the baseline, not with the total allocated.
constexpr int64_t kMaxBytes = 512LL * 1024 * 1024;

using TestSupport::ProcessCpuSeconds;

// A skin of one element over a curve with a slope, drawn once after its load.
class CurveHostileSkinsTest : public ::testing::Test
{
protected:
    CurveHostileSkinsTest() { MakeParamTextInert(window); }
    struct CMeasure
    {
        double seconds;
        int64_t bytes;
    };
    // Loads and draws the body; the report.
    std::string LoadAndDraw(const std::string& body, CMeasure& measure)
    {
        CSkinHost::InstallTestRoot(window);
        // Every skin defines curve 'c' with formula 'x' ahead of the body and ends with a
        // PARAM_TEXT that reads h.positions_count. That is the property the second test drives.
        const std::string path =
            host.Write("hostile-curve.xml", "<SKIN><MODEL><FORMULA_CURVE id='c' formula='x'/></MODEL>" + body +
                                                "<PARAM_TEXT param_id='h.positions_count'/></SKIN>");
        // Taking the baseline before resetting the peak means that growth only is measured. For
        // example, 10 MB live before and a 30 MB peak gives 20 MB.
        const int64_t before = TestSupport::GetAllocatedBytes();
        TestSupport::ResetPeakAllocatedBytes();
        // Timing starts after the skin file is written, so only opening and the first Display are
        // counted.
        const double start = ProcessCpuSeconds();
        EXPECT_TRUE(host.Open(window, path)) << body;
        host.desktop->Display();
        measure = {ProcessCpuSeconds() - start, TestSupport::GetPeakAllocatedBytes() - before};
        // The cases search this report for the attribute's text and for the skin's file name.
        return Report(host);
    }
    // Depths of 0 show that every widget and text style the handler entered while loading was left
    // again, even for rejected values.
    void ExpectBounded(const CMeasure& measure, const std::string& name)
    {
        EXPECT_LT(measure.seconds, kMaxSeconds) << name;
        EXPECT_LT(measure.bytes, kMaxBytes) << name;
        CSkinUIElementsHandler& handler = window.GetFactory().GetHandler();
        EXPECT_EQ(handler.GetWidgetDepth(), 0) << name;
        EXPECT_EQ(handler.GetTextStyleDepth(), 0) << name;
    }

    CSkinHost host;
    CGUISkinWindow window;
};

// A case with a null fragment is checked only for bounds and handler depth. Others must also name
// the skin file, so each report is located.
TEST_F(CurveHostileSkinsTest, HostileNumbersArePinnedOrIgnoredWithAReport)
{
    const struct
    {
        const char* body;
        const char* reported;  // a part of the report, or null where the drawer's own limits suffice
    } cases[] = {
        {"<CURVE_GRAPH curve_id='c' sample_rate='1e30'/>", nullptr},
        {"<CURVE_GRAPH curve_id='c' sample_rate='nan'/>", "CURVE_GRAPH: attribute \"sample_rate\" = \"nan\""},
        {"<CURVE_GRAPH curve_id='c' sample_rate='-1'/>", nullptr},
        {"<CURVE_GRAPH curve_id='c' sample_rate='1e999'/>", "CURVE_GRAPH: attribute \"sample_rate\" = \"1e999\""},
        {"<XY_CURVES_GRAPH x_curve_id='c' y_curve_id='c' positions_count='2147483647'/>",
         "XY_CURVES_GRAPH: attribute \"positions_count\" = \"2147483647\""},
        {"<XY_CURVES_GRAPH x_curve_id='c' y_curve_id='c' positions_count='-5' graph_style='curve'/>",
         "XY_CURVES_GRAPH: attribute \"positions_count\" = \"-5\""},
        {"<CURVE_GRID curve_id='c' x_subdiv_count='1000000000'/>",
         "CURVE_GRID: attribute \"x_subdiv_count\" = \"1000000000\""},
        {"<CURVE_GRID curve_id='c' y_subdiv_count='-1'/>", "CURVE_GRID: attribute \"y_subdiv_count\" = \"-1\""},
        {"<CURVE_GRAPH curve_id='c' x_zoom='inf'/>", "CURVE_GRAPH: attribute \"x_zoom\" = \"inf\""},
        {"<CURVE_GRID id='h' curve_id='c' y_offset='nan'/>", "CURVE_GRID: attribute \"y_offset\" = \"nan\""},
        {"<CURVE_XSCALE id='h' curve_id='c' x_max_zoom='nan'/><PARAM_TEXT param_id='h.x_zoom'/>",
         "CURVE_XSCALE: attribute \"x_max_zoom\" = \"nan\""},
        {"<CURVE_YSCALE curve_id='c' v_margin='2147483647'/>", "CURVE_YSCALE: attribute \"v_margin\""},
    };
    // Each case gets a fresh measure and wraps its element in a 300 by 200 column, so every curve
    // display has a finite area to draw.
    for (const auto& c : cases) {
        CMeasure measure{};
        const std::string report =
            LoadAndDraw("<COLUMN width='300' height='200'>" + std::string(c.body) + "</COLUMN>", measure);
        if (c.reported != nullptr) {
            EXPECT_NE(report.find(c.reported), std::string::npos) << c.body << ": " << report;
            EXPECT_NE(report.find("hostile-curve.xml"), std::string::npos) << c.body << ": " << report;
        }
        ExpectBounded(measure, c.body);
        // Unloading between cases keeps one case's widgets out of the next case's load, measure
        // and handler depths.
        window.Unload();
    }
}

TEST_F(CurveHostileSkinsTest, HostilePositionCountsThroughThePublishedPropertyDrawBounded)
{
    CMeasure measure{};
    // The report and measure of this load are not checked. Only the redraws after each Set are
    // bounded.
    LoadAndDraw("<XY_CURVES_GRAPH id='h' x_curve_id='c' y_curve_id='c' graph_style='curve' width='300' "
                "height='200'/>",
                measure);
    CParameter* positions = Published(window, "h.positions_count");
    ASSERT_NE(positions, nullptr);
    // The counts are the largest int, a negative, zero and a float far beyond int range. They are
    // set in sequence on one graph, so each redraw starts from the previous hostile count.
    for (const float count : {2147483647.0f, -5.0f, 0.0f, 1e30f}) {
        positions->Set(count);
        // The baseline is taken after Set, so only the Display below is measured, not the property
        // change.
        const int64_t before = TestSupport::GetAllocatedBytes();
        TestSupport::ResetPeakAllocatedBytes();
        const double start = ProcessCpuSeconds();
        // The expectation runs before Display, which would consume the pending redraw.
        EXPECT_TRUE(host.window->NeedsDisplay());  // the new count redraws the graph
        host.desktop->Display();
        ExpectBounded({ProcessCpuSeconds() - start, TestSupport::GetPeakAllocatedBytes() - before},
                      std::to_string(count));
    }
    window.Unload();
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine::Testing
