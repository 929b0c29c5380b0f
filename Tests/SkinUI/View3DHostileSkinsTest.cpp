// Hostile 3-D skins: deep nesting, masses of refused objects and extreme point counts each give a
// clear report in bounded time and memory, leave the handler at its root state and let the next
// skin load.
#include "SkinUI/SkinElementsTesting.h"
#include "Support/AllocationCounter.h"
#include "Support/ProcessTime.h"

#include <gtest/gtest.h>

#include <string>

namespace Zephal::SkinEngine::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

constexpr double kMaxSeconds = 60.0;
constexpr int64_t kMaxBytes = 512LL * 1024 * 1024;

std::string Times(const std::string& text, int count)
{
    std::string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

TEST(View3DHostileSkins, EachIsReportedAndBounded)
{
    const char* const curves = "<MODEL><CURVE id='c'/></MODEL><VIEW_3D width='20' height='20'>";
    const struct
    {
        const char* name;
        std::string body;
        bool loads;
        const char* reported;
    } cases[] = {
        {"views nested 100 deep", Times("<VIEW_3D width='10' height='10'>", 100) + Times("</VIEW_3D>", 100), false,
         "Cannot instantiate a 3D viewer within another"},
        {"10,000 objects outside any view",
         Times("<GRID_3D/><COLOR_SURFACE_3D/><XY_CURVES_3D/><GRID_3D><XY_CURVES_3D/></GRID_3D>", 2000), false,
         "Cannot create 3D Object outside of a 3D Viewer"},
        {"positions 2147483647",
         curves + std::string("<XY_CURVES_3D x_curve_id='c' y_curve_id='c' positions_count='2147483647'/></VIEW_3D>"),
         true, "XY_CURVES_3D: attribute \"positions_count\" = \"2147483647\""},
        {"positions -1",
         curves + std::string("<XY_CURVES_3D x_curve_id='c' y_curve_id='c' positions_count='-1'/></VIEW_3D>"), true,
         "XY_CURVES_3D: attribute \"positions_count\" = \"-1\""},
        // Each view's buffers count in the window's budget before its context is made: refused
        // views make none.
        {"a view of 16384 x 16384", "<VIEW_3D width='16384' height='16384'/>", false,
         "3D views: 4096 MB) beside 0 MB of pictures: past the window's limit of 128 MB"},
        {"sixteen views of 1000 x 1000", "<ROW>" + Times("<VIEW_3D width='1000' height='1000'/>", 16) + "</ROW>", false,
         "3D views: 245 MB) beside 0 MB of pictures: past the window's limit of 128 MB"},
    };
    CSkinHost host;
    const std::string good = host.Write("good.xml", "<SKIN><VIEW_3D width='10' height='10'/></SKIN>");
    for (const auto& c : cases) {
        CGUISkinWindow window;
        const std::string path = host.Write("hostile-3d.xml", "<SKIN>" + c.body + "</SKIN>");
        const int64_t before = TestSupport::GetAllocatedBytes();
        TestSupport::ResetPeakAllocatedBytes();
        const double start = TestSupport::ProcessCpuSeconds();
        EXPECT_EQ(host.Open(window, path), c.loads) << c.name;
        // Drawn once: the scene's counts stay within what the objects draw.
        host.desktop->Display();
        EXPECT_LT(TestSupport::ProcessCpuSeconds() - start, kMaxSeconds) << c.name;
        EXPECT_LT(TestSupport::GetPeakAllocatedBytes() - before, kMaxBytes) << c.name;
        const std::string report = Report(host);
        EXPECT_NE(report.find(c.reported), std::string::npos) << c.name << ": " << report.substr(0, 500);
        CSkinUIElementsHandler& handler = window.GetFactory().GetHandler();
        EXPECT_EQ(handler.Get3DDepth(), 0) << c.name;
        EXPECT_EQ(handler.GetWidgetDepth(), 0) << c.name;
        EXPECT_EQ(handler.GetCellDepth(), 0) << c.name;
        EXPECT_EQ(handler.GetTextStyleDepth(), 0) << c.name;
        EXPECT_EQ(handler.GetCurrent3DContainer(), nullptr) << c.name;
        window.DestroyNativeView();
        EXPECT_TRUE(host.Open(window, good)) << c.name << ": " << Report(host);
        window.Unload();
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine::Testing
