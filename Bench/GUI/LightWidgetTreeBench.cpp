// A full redraw of an 800 x 500 tree of 300 light widgets in three levels (a root, ten panels,
// 290 leaves: fills and images) through the widgets' recursive drawing, paired in one run with the
// same fills and image copies made with Cairo directly: once as bare fills and copies, once with
// each widget's drawing saved and clipped to the widget as the tree's drawing rule does. Both sides
// draw the same pixels (checked before timing). The counter "ratio" is the tree's CPU time over
// Cairo's.
#include "GUI/GraphicsLightWidget.h"
#include "Graphics/DrawSurface.h"
#include "Graphics/Image.h"
#include "Graphics/SharedBitmap.h"
#include "LightWidgetScene.h"
#include "Support/PairedRun.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

using namespace Zephal;
using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using Graphics::CColor;
using GUI::LightWidgets::CBitmapLightWidget;
using GUI::LightWidgets::CGraphicsLightWidget;

namespace {

using namespace Bench::LightWidgetScene;

// Both sides' targets and the image they copy, with the tree.
class CSides
{
public:
    CSides() : m_Scene(MakeScene()), m_TreeTarget(C2DSize(kWidth, kHeight), 32), m_LeafImage(m_Images.GetCairoImage())
    {
        m_Tree = std::make_unique<CTree>(m_Images.GetImage());
        m_Surface.reset(m_TreeTarget.CreateDrawSurface());
        m_Target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
        m_Cairo = cairo_create(m_Target);
    }
    CSides(const CSides&) = delete;
    CSides& operator=(const CSides&) = delete;
    ~CSides()
    {
        cairo_destroy(m_Cairo);
        cairo_surface_destroy(m_Target);
    }

    void DrawTree()
    {
        m_Tree->Draw(*m_Surface);
        benchmark::DoNotOptimize(m_TreeTarget.GetBits());
    }

    // The scene's fills, then its copies.
    void DrawCairo()
    {
        for (const CFill& fill : m_Scene.fills)
            Fill(fill.rect, fill.colour);
        for (const CCopy& copy : m_Scene.copies)
            Copy(copy.at);
        Finish();
    }

    // The tree's order, each widget drawn in a saved state clipped to it, children inside their
    // parent's state.
    void DrawCairoClipped()
    {
        BeginWidget(C2DRectangle(0, 0, kWidth, kHeight));
        Fill(C2DRectangle(0, 0, kWidth, kHeight), CColor(20, 20, 30));
        for (int p = 0; p < kPanels; ++p) {
            const C2DPoint panel(p % 5 * kPanelWidth, p / 5 * kPanelHeight);
            BeginWidget(C2DRectangle(panel.x, panel.y, kPanelWidth, kPanelHeight));
            Fill(C2DRectangle(panel.x, panel.y, kPanelWidth, kPanelHeight), CColor(30, 30, 45));
            for (int l = 0; l < kLeavesPerPanel; ++l) {
                const C2DPoint leaf(panel.x + 5 + l % 5 * 31, panel.y + 5 + l / 5 * 40);
                BeginWidget(C2DRectangle(leaf.x, leaf.y, kLeafWidth, kLeafHeight));
                if (l % 2 == 0)
                    Fill(C2DRectangle(leaf.x, leaf.y, kLeafWidth, kLeafHeight), LeafColour(l));
                else
                    Copy(leaf);
                cairo_restore(m_Cairo);
            }
            cairo_restore(m_Cairo);
        }
        cairo_restore(m_Cairo);
        Finish();
    }

    // True when the tree's target and Cairo's hold the same pixels.
    bool SamePixels()
    {
        cairo_surface_flush(m_Target);
        return std::memcmp(m_TreeTarget.GetBits(), cairo_image_surface_get_data(m_Target),
                           std::size_t(kWidth) * kHeight * 4) == 0;
    }
    void ClearTargets()
    {
        std::memset(m_TreeTarget.GetBits(), 0, std::size_t(kWidth) * kHeight * 4);
        cairo_surface_flush(m_Target);
        std::memset(cairo_image_surface_get_data(m_Target), 0, std::size_t(kWidth) * kHeight * 4);
        cairo_surface_mark_dirty(m_Target);
    }

private:
    void BeginWidget(const C2DRectangle& rect)
    {
        cairo_save(m_Cairo);
        cairo_rectangle(m_Cairo, rect.x, rect.y, rect.width, rect.height);
        cairo_clip(m_Cairo);
    }
    void Fill(const C2DRectangle& rect, const CColor& colour)
    {
        cairo_set_source_rgb(m_Cairo, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0);
        cairo_rectangle(m_Cairo, rect.x, rect.y, rect.width, rect.height);
        cairo_fill(m_Cairo);
    }
    void Copy(const C2DPoint& at)
    {
        cairo_set_source_surface(m_Cairo, m_LeafImage, at.x, at.y);
        cairo_rectangle(m_Cairo, at.x, at.y, kLeafWidth, kLeafHeight);
        cairo_fill(m_Cairo);
    }
    void Finish()
    {
        cairo_surface_flush(m_Target);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(m_Target));
    }

    CScene m_Scene;
    const CSceneImages m_Images;
    std::unique_ptr<CTree> m_Tree;
    Graphics::CDIBBitmap m_TreeTarget;
    std::unique_ptr<Graphics::IDrawSurface> m_Surface;
    cairo_surface_t* m_Target;
    cairo_t* m_Cairo;
    cairo_surface_t* m_LeafImage;
};

template <class TDrawCairo>
void RunTreeVersusCairo(benchmark::State& state, TDrawCairo drawCairo)
{
    CSides sides;
    sides.ClearTargets();
    sides.DrawTree();
    drawCairo(sides);
    if (!sides.SamePixels()) {
        state.SkipWithError("the tree and Cairo draw different pixels");
        return;
    }
    const Bench::CPairedSeconds seconds = Bench::RunPaired(
        state, 20, [&] { sides.DrawTree(); }, [&] { drawCairo(sides); });
    state.counters["ratio"] = seconds.second > 0.0 ? seconds.first / seconds.second : 0.0;
    state.counters["tree_us"] = 1e6 * seconds.first / (20.0 * double(state.iterations()));
    state.counters["cairo_us"] = 1e6 * seconds.second / (20.0 * double(state.iterations()));
}

void BM_LightWidgetTreeRedrawVersusCairo(benchmark::State& state)
{
    RunTreeVersusCairo(state, [](CSides& sides) { sides.DrawCairo(); });
}
BENCHMARK(BM_LightWidgetTreeRedrawVersusCairo)->Unit(benchmark::kMillisecond);

void BM_LightWidgetTreeRedrawVersusClippedCairo(benchmark::State& state)
{
    RunTreeVersusCairo(state, [](CSides& sides) { sides.DrawCairoClipped(); });
}
BENCHMARK(BM_LightWidgetTreeRedrawVersusClippedCairo)->Unit(benchmark::kMillisecond);

}  // namespace
