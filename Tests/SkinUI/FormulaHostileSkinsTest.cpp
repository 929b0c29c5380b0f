// Hostile formulas where they are evaluated: each skin is refused with a report naming the element
// and its line, or loads with views whose drawings stay within their share of the window's formula
// work and formula objects that pass a change on a bounded number of times. The work is counted
// (evaluations times what one costs), not timed; the slow table draws the same skins at full size.
#include "SkinUI/SkinElementsTesting.h"
#include "SkinUI/SkinLoadBudget.h"
#include "Support/HostileFormulas.h"
#include "Widgets/3D/3DColorSurface.h"
#include "Widgets/Common/DrawWork.h"
#include "Widgets/Curves/CurveGraphics.h"
#include "Widgets/Curves/SurfaceColorMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zephal::SkinEngine::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

using DataModel::GUIWidgets::C3DColorSurface;
using DataModel::GUIWidgets::CGUICurveViewer;
using DataModel::GUIWidgets::CGUISurfaceColorMap;
using DataModel::GUIWidgets::EvaluationWork;
using DataModel::GUIWidgets::kMaxDrawWork;
using DataModel::GUIWidgets::kMaxWindowDrawWork;
using TestSupport::BalancedFormula;
using H = CSkinUIElementsHandler;
using CAttributes = Containers::IConstNamedAttributes;

std::string Surface(int levels)
{
    return "<FORMULA_SURFACE id='s' formula='" + BalancedFormula(levels, "x*y") +
           "' x_min='0' x_max='1' y_min='0' y_max='1' z_min='0' z_max='8192'/>";
}

// The window's formula views as they open, and what each draws.
class FormulaHostileSkinsTest : public ::testing::Test
{
protected:
    FormulaHostileSkinsTest()
    {
        H& handler = window.GetFactory().GetHandler();
        AddRecordedElement(window, "SURFACE_COLORMAP_2DPLOT", &H::OnSurfaceColormap2DPlotElement,
                           &H::OnWidgetElementEnd, maps);
        AddRecordedElement(window, "CURVE_GRAPH", &H::OnCurveGraphElement, &H::OnWidgetElementEnd, graphs);
        handler.AddElement(
            "COLOR_SURFACE_3D",
            [this](H& h, const CAttributes& attributes) {
                const bool result = h.OnColorSurface3DElement(attributes);
                surfaces.push_back(dynamic_cast<C3DColorSurface*>(h.GetCurrent3DContainer()));
                return result;
            },
            [](H& h) { return h.On3DObjectElementEnd(); });
    }
    ~FormulaHostileSkinsTest() override { window.Unload(); }

    // The formula work a display of the window does, view by view: the colour maps' and the 3-D
    // surfaces' from what they would compute now, the curve graphs' from the display just made.
    std::vector<std::uint64_t> ViewWork()
    {
        std::vector<std::uint64_t> work;
        for (const COpened& opened : maps) {
            auto& map = dynamic_cast<CGUISurfaceColorMap&>(*opened.widget.second);
            const Core::C2DSize cells = map.GetGraphics()->GetCellCounts();
            work.push_back(std::uint64_t(cells.width) * std::uint64_t(cells.height) *
                           EvaluationWork(map.GetViewer().GetSurface()));
        }
        for (const COpened& opened : graphs)
            work.push_back(dynamic_cast<CGUICurveViewer&>(*opened.widget.second).GetGraphics()->GetDrawWork());
        for (C3DColorSurface* surface : surfaces) {
            const Core::C2DSize samples = surface->GetSampleCounts();
            work.push_back(std::uint64_t(samples.width) * std::uint64_t(samples.height) *
                           EvaluationWork(surface->GetSurfaceViewer().GetSurface()));
        }
        return work;
    }

    CSkinHost host;
    CGUISkinWindow window;
    std::vector<COpened> maps;
    std::vector<COpened> graphs;
    std::vector<C3DColorSurface*> surfaces;
};

TEST_F(FormulaHostileSkinsTest, EachIsRefusedWithItsLineOrDrawsWithinItsShare)
{
    // One element a line, from line 2 on.
    const std::string doubling = TestSupport::DoublingFormulaCurves(20, "x+1", "\n");
    const std::string layers = TestSupport::FormulaLayersFromTheTop(30) +
                               "<PARAM id='a0' max='10' default='1'/><PARAM id='b0' max='10' default='1'/>";
    const struct
    {
        const char* name;
        std::string model;
        std::string body;
        int views;             // formula views that draw something
        const char* reported;  // the refusal's message after the path, or null when the skin loads
    } cases[] = {
        {"a 49 kB formula surface on a 400 x 300 colour map", Surface(13),
         "<SURFACE_COLORMAP_2DPLOT surface_id='s' width='400' height='300'/>", 1, nullptr},
        {"the same on a 3-D view of 1,000 x 1,000 positions", Surface(13),
         "<VIEW_3D width='400' height='300'><COLOR_SURFACE_3D surface_id='s' x_positions_count='1000' "
         "y_positions_count='1000'/></VIEW_3D>",
         1, nullptr},
        {"a 6 kB formula on the 3-D view", Surface(10),
         "<VIEW_3D width='400' height='300'><COLOR_SURFACE_3D surface_id='s' x_positions_count='1000' "
         "y_positions_count='1000'/></VIEW_3D>",
         1, nullptr},
        {"the 49 kB formula on eight 1,000 x 1,000 colour maps", Surface(13),
         "<ROW>" + Repeat("<SURFACE_COLORMAP_2DPLOT surface_id='s' width='1000' height='1000'/>", 8) + "</ROW>", 8,
         nullptr},
        {"a 6 kB formula curve on a 16,384-pixel curve graph",
         "<FORMULA_CURVE id='c' formula='" + BalancedFormula(10, "x*x") + "'/>",
         "<CURVE_GRAPH curve_id='c' width='16384' height='20' sample_rate='4'/>", 1, nullptr},
        {"formula curves that each call the one before twice", doubling,
         "<CURVE_GRAPH curve_id='c20' width='400' height='300'/>", 0,
         ":17: FORMULA_CURVE 'c15': 'c14' is left unbound: the model's formulas would hold more than 262144 "
         "operations of the curves and surfaces bound to them"},
        {"30 layers of formula parameters declared from the top", layers, "<PARAM_TEXT param_id='a30'/>", 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        maps.clear();
        graphs.clear();
        surfaces.clear();
        const std::string path =
            host.Write("formula.xml", "<SKIN>\n<MODEL>" + c.model + "\n</MODEL>\n" + c.body + "</SKIN>");
        const std::uint64_t announcedBefore =
            window.GetSkinData().GetSkinModel().GetFormulaObjectsBudget()->GetAnnouncementCount();
        EXPECT_EQ(host.Open(window, path), c.reported == nullptr);
        const std::string report = Report(host);
        if (c.reported != nullptr) {
            EXPECT_NE(report.find("- error: " + path + c.reported + "\n"), std::string::npos) << report;
            window.Unload();
            continue;
        }
        EXPECT_EQ(report, "");
        // Only the curve graphs need drawing to say what they do (AColourMapDrawsTheCellsItCounts
        // shows that a map draws what it counts).
        if (!graphs.empty()) {
            host.window->SetSize(window.GetSize());
            host.desktop->Display();
        }
        const std::vector<std::uint64_t> work = ViewWork();
        const std::uint64_t share = window.GetSkinData().GetLoadBudget().GetDrawWorkShare()->GetViewBound();
        EXPECT_EQ(share, std::min(kMaxDrawWork, kMaxWindowDrawWork / std::uint64_t(std::max(c.views, 1))));
        std::uint64_t total = 0;
        for (const std::uint64_t view : work) {
            EXPECT_GT(view, 0u);
            EXPECT_LE(view, share);
            total += view;
        }
        EXPECT_EQ(int(work.size()), c.views);
        EXPECT_LE(total, kMaxWindowDrawWork);
        // The formula objects announced each binding once: the layers are bound from the bottom up.
        EXPECT_LE(window.GetSkinData().GetSkinModel().GetFormulaObjectsBudget()->GetAnnouncementCount() -
                      announcedBefore,
                  120u);
        window.Unload();
    }
}

// A colour map draws the cells it counts, each evaluating the surface once: the work it reports is
// what its counts and the formula's cost say, within the bound of one drawing.
TEST_F(FormulaHostileSkinsTest, AColourMapDrawsTheCellsItCounts)
{
    const std::string path = host.Write(
        "formula.xml", "<SKIN><MODEL>" + Surface(6) +
                           "</MODEL><SURFACE_COLORMAP_2DPLOT surface_id='s' width='1000' height='1000'/></SKIN>");
    ASSERT_TRUE(host.Open(window, path)) << Report(host);
    host.window->SetSize(window.GetSize());
    host.desktop->Display();
    ASSERT_EQ(maps.size(), 1u);
    auto& map = dynamic_cast<CGUISurfaceColorMap&>(*maps[0].widget.second);
    const Core::C2DSize cells = map.GetGraphics()->GetCellCounts();
    const std::uint64_t cost = EvaluationWork(map.GetViewer().GetSurface());
    EXPECT_EQ(cost, 64u * 4 + 63 * 2);  // each product 4 operations, each sum 2
    // A million cells would cost 318 million operations: the drawing takes fewer, evenly.
    EXPECT_LT(cells.width, 1000);
    EXPECT_EQ(cells.width, cells.height);
    EXPECT_EQ(map.GetGraphics()->GetDrawWork(), std::uint64_t(cells.width) * std::uint64_t(cells.height) * cost);
    EXPECT_LE(map.GetGraphics()->GetDrawWork(), kMaxDrawWork);
    EXPECT_GT(map.GetGraphics()->GetDrawWork(), kMaxDrawWork * 99 / 100);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine::Testing
