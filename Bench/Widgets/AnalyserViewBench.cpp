// A full redraw of an 800 x 500 spectrum view: a curve grid, twelve anti-aliased curves of 800
// samples each on a logarithmic frequency axis and two curve scales, as a light-widget tree hosted
// by a light-widget adapter in a window of the desktop stand-in and drawn at its display pass
// through the adapter's off-screen bitmap (mode 2). Paired in one run with the same
// picture drawn with Cairo directly: the same curve functions and axis mappings give the points and
// the grid and label positions, with the same antialiasing and line widths; Cairo strokes each
// curve and each colour of grid lines as one path and writes the labels with its own text
// functions. The counter "ratio" is the tree's CPU time over Cairo's. A second run leaves the scales
// out on both sides, to set the curves and the grid apart from the labels' text.
#include "Core/SingletonInstance.h"
#include "DataModel/CaptureCurve.h"
#include "DataModel/ParamInfo.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopWindow.h"
#include "GUI/GraphicsLightWidget.h"
#include "GUI/LightWidgetAdapter.h"
#include "Graphics/DrawSurface.h"
#include "Graphics/Font.h"
#include "Graphics/FontDescription.h"
#include "Graphics/SharedFont.h"
#include "Support/PairedRun.h"
#include "Widgets/Curves/CurveGraphics.h"
#include "Widgets/Curves/GridGraphics.h"
#include "Widgets/Curves/RulerGraphics.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

using namespace Zephal;
using Core::C2DPoint;
using Core::C2DSize;
using DataModel::Controls::CCurveViewer;
using DataModel::Controls::IParamViewerConfig;
using DataModel::GUIWidgets::CGUICurveGridViewer;
using DataModel::GUIWidgets::CGUICurveViewer;
using DataModel::GUIWidgets::CGUIXCurveRuler;
using DataModel::GUIWidgets::CGUIYCurveRuler;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::kParamReal;
using Graphics::CColor;

namespace {

constexpr int kWidth = 800, kHeight = 500;
constexpr int kGraphHeight = 470, kScaleWidth = 44, kScaleHeight = 30;
constexpr int kCurves = 12;
constexpr int kFrequencySteps = 12, kLevelSteps = 7;
constexpr int kFontHeight = 11;

// A spectrum over 10 Hz to 22 kHz in dB: a slope, a resonance and ripples that differ per curve.
class CSpectrum : public Math::IFunction
{
public:
    explicit CSpectrum(int index) : m_Index(float(index)) {}
    float Evaluate(float hz) const override
    {
        const float octave = std::log2(hz / 10.0f);
        return -20.0f - 3.0f * octave - 4.0f * m_Index +
               18.0f * std::exp(-0.5f * (octave - 5.0f - 0.3f * m_Index) * (octave - 5.0f - 0.3f * m_Index)) +
               4.0f * std::sin((2.0f + 0.2f * m_Index) * octave);
    }
    Math::IFunction* Clone() const override { return new CSpectrum(int(m_Index)); }
    bool Serialize(Serialization::IWriteDataStream&) const override { return false; }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return false; }
    const char* GetTypeName() const override { return "bench spectrum"; }

private:
    float m_Index;
};

CColor CurveColour(int i)
{
    return CColor((unsigned char)(90 + 13 * i), (unsigned char)(220 - 11 * i), (unsigned char)(120 + 9 * i));
}

const CColor kBackground(16, 20, 28), kGridColour(52, 60, 76), kOriginColour(90, 100, 120), kText(200, 205, 215);

// Both axes as the skin would set them: a logarithmic frequency axis and a level axis, each shown
// at a number of positions for grid lines and labels.
void SetUpAxes(CCurveViewer& viewer, bool positions)
{
    viewer.GetXViewerConfig().SetLogScale(true);
    if (positions) {
        viewer.GetXViewerConfig().SetSteps(kFrequencySteps);
        viewer.GetYViewerConfig().SetSteps(kLevelSteps);
    }
}

void MakeCurve(DataModel::Objects::CCaptureCurve& curve, int index)
{
    curve.GetCurveInfo().SetXInfo(
        CParamInfo(kParamReal, 10.0f, 22000.0f, 10.0f, "Frequency", "Hz", nullptr, nullptr, 0));
    curve.GetCurveInfo().SetYInfo(CParamInfo(kParamReal, -120.0f, 0.0f, -120.0f, "Level", "dB", nullptr, nullptr, 0));
    curve.Set(CSpectrum(index));
}

// The light-widget side: a background root holding the grid, the curves and the two scales.
struct CTreeSide
{
    explicit CTreeSide(bool scales)
        : root(new Graphics::CColorDrawer(kBackground, true), 1), grid(curves[0]), xScale(curves[0]), yScale(curves[0])
    {
        Graphics::CFontDescription description;
        description.SetFaceName("DejaVu Sans");
        description.SetHeight(kFontHeight);
        font = std::make_unique<Graphics::CFont>(description);
        for (int i = 0; i < kCurves; ++i)
            MakeCurve(curves[i], i);
        root.SetSize(C2DSize(kWidth, kHeight));
        SetUpAxes(grid.GetViewer(), true);
        grid.GetGraphics()->SetColor(kGridColour);
        grid.GetGraphics()->SetOriginColor(kOriginColour);
        grid.SetSize(C2DSize(kWidth, kGraphHeight));
        root.AddChild(&grid, false);
        for (int i = 0; i < kCurves; ++i) {
            graphs.push_back(std::make_unique<CGUICurveViewer>(curves[i]));
            CGUICurveViewer& graph = *graphs.back();
            SetUpAxes(graph.GetViewer(), false);
            graph.GetGraphics()->SetAntiAlias(true);
            graph.GetGraphics()->SetColor(CurveColour(i));
            graph.SetSize(C2DSize(kWidth, kGraphHeight));
            root.AddChild(&graph, false);
        }
        for (DataModel::GUIWidgets::CGUIRulerGraphics* ruler : {xScale.GetGraphics(), yScale.GetGraphics()}) {
            ruler->SetFont(*font);
            ruler->SetTextColor(kText);
        }
        if (!scales)
            return;
        SetUpAxes(xScale.GetViewer(), true);
        xScale.GetGraphics()->SetMargin(0);
        xScale.SetSize(C2DSize(kWidth, kScaleHeight));
        xScale.SetPosition(C2DPoint(0, kGraphHeight));
        root.AddChild(&xScale, false);
        SetUpAxes(yScale.GetViewer(), true);
        yScale.SetSize(C2DSize(kScaleWidth, kGraphHeight));
        root.AddChild(&yScale, false);
    }

    ~CTreeSide() { root.RemoveAllChildren(); }

    std::unique_ptr<Graphics::IFont> font;
    DataModel::Objects::CCaptureCurve curves[kCurves];
    GUI::LightWidgets::CGraphicsLightWidget root;
    CGUICurveGridViewer grid;
    std::vector<std::unique_ptr<CGUICurveViewer>> graphs;
    CGUIXCurveRuler xScale;
    CGUIYCurveRuler yScale;
};

// Label positions and texts along one axis, as evenly spaced display positions.
void PlainLabels(cairo_t* cairo, const IParamViewerConfig& config, int steps, bool vertical)
{
    char text[32];
    for (int k = 0; k < steps; ++k) {
        const float p = float(k) / float(steps - 1);
        std::snprintf(text, sizeof text, "%.2f %s", double(config.PositionToValue(p)), vertical ? "dB" : "Hz");
        cairo_text_extents_t extents;
        cairo_text_extents(cairo, text, &extents);
        double x = 0, y = 0;
        if (vertical) {
            x = kScaleWidth - 1 - extents.x_advance;
            y = (kGraphHeight - 1) - p * (kGraphHeight - 1) + kFontHeight / 2.0;
        } else {
            x = p * (kWidth - 1) - extents.x_advance / 2;
            y = kGraphHeight + kFontHeight;
        }
        cairo_move_to(cairo, x, y);
        cairo_show_text(cairo, text);
    }
}

void BM_SpectrumViewVersusCairo(benchmark::State& state)
{
    Core::TSingletonInstance<Graphics::CFontManager> fonts;
    fonts.Acquire();
    const bool scales = state.range(0) != 0;
    CTreeSide tree(scales);
    Desktop::CDesktop desktop(std::make_shared<Desktop::CRunLoop>());
    Desktop::CDesktopWindow* window = Desktop::CDesktopWindow::Create({0, 0, kWidth, kHeight}, &desktop);
    window->Show(true);
    auto adapter = std::make_unique<GUI::CLightWidgetAdapter>(&tree.root, false);
    adapter->SetOffscreenMode(2);
    adapter->CreateNativeViewIn(window->GetContentView()->GetHandle());

    // The plain side evaluates the same curves through the same kind of configurations.
    CCurveViewer& mapping = tree.graphs[0]->GetViewer();
    const IParamViewerConfig& xConfig = mapping.GetXViewerConfigConst();
    const IParamViewerConfig& yConfig = mapping.GetYViewerConfigConst();
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cairo = cairo_create(target);
    cairo_select_font_face(cairo, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cairo, kFontHeight);
    const auto setColour = [&](const CColor& c) { cairo_set_source_rgb(cairo, c.r / 255.0, c.g / 255.0, c.b / 255.0); };

    const auto drawTree = [&] {
        adapter->InvalidateView();
        desktop.Display();
        benchmark::DoNotOptimize(cairo_image_surface_get_data(window->GetSurface()));
    };
    const auto drawPlain = [&] {
        setColour(kBackground);
        cairo_paint(cairo);
        cairo_set_line_width(cairo, 1.0);
        setColour(kGridColour);
        for (int k = 1; k < kFrequencySteps; ++k) {
            const double x = std::trunc(double(k) / (kFrequencySteps - 1) * (kWidth - 1) + 0.5) + 0.5;
            cairo_move_to(cairo, x, 0.5);
            cairo_line_to(cairo, x, kGraphHeight + 0.5);
        }
        for (int k = 1; k < kLevelSteps; ++k) {
            const double y =
                (kGraphHeight - 1) - std::trunc(double(k) / (kLevelSteps - 1) * (kGraphHeight - 1) + 0.5) + 0.5;
            cairo_move_to(cairo, 0.5, y);
            cairo_line_to(cairo, kWidth + 0.5, y);
        }
        cairo_stroke(cairo);
        setColour(kOriginColour);
        cairo_move_to(cairo, 0.5, kGraphHeight - 0.5);
        cairo_line_to(cairo, kWidth + 0.5, kGraphHeight - 0.5);
        cairo_move_to(cairo, 0.5, 0.5);
        cairo_line_to(cairo, 0.5, kGraphHeight + 0.5);
        cairo_stroke(cairo);
        const float k = 1.0f / float(kWidth - 1);
        for (int i = 0; i < kCurves; ++i) {
            const Math::IFunction& f = tree.curves[i].Get();
            for (int j = 0; j < kWidth; ++j) {
                const float p = yConfig.ValueToPosition(f.Evaluate(xConfig.PositionToValue(float(j) * k)), false);
                const double y = double(kGraphHeight - p * (kGraphHeight - 1) - 1) + 0.5;
                if (j == 0)
                    cairo_move_to(cairo, 0.5, y);
                else
                    cairo_line_to(cairo, j + 0.5, y);
            }
            setColour(CurveColour(i));
            cairo_stroke(cairo);
        }
        if (scales) {
            setColour(kText);
            PlainLabels(cairo, xConfig, kFrequencySteps, false);
            PlainLabels(cairo, yConfig, kLevelSteps, true);
        }
        cairo_surface_flush(target);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
    };

    constexpr int kTurnSteps = 3;
    const Bench::CPairedSeconds seconds = Bench::RunPaired(state, kTurnSteps, drawTree, drawPlain);
    Bench::SetPairedCounters(state, seconds, kTurnSteps, "tree_ms", "cairo_ms");

    cairo_destroy(cairo);
    cairo_surface_destroy(target);
    adapter.reset();
    window->Release();
}
// Argument 1: the whole view; 0: without the two scales (and without the plain side's labels).
BENCHMARK(BM_SpectrumViewVersusCairo)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
