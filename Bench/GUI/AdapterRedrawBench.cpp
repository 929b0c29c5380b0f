// One 40 x 40 widget changing in the 800 x 500 light-widget tree, hosted by an adapter in a desktop
// window and drawn in off-screen mode 2: the widget's change (invalidation up to the view), the
// display pass (the tree drawn into the off-screen bitmap for the dirty rectangle, then copied to
// the window), paired in one run with a plain Cairo program redrawing the dirty square as such a
// program would: clipped to the square, it draws only the scene's items that meet it (seven of
// about 300) and the changed square. Both windows must hold the same pixels at the end, or the
// benchmark stops with an error. The counter "ratio" is the adapter's CPU time over Cairo's.
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopWindow.h"
#include "GUI/LightWidgetAdapter.h"
#include "Graphics/2DGraphicsBase.h"
#include "LightWidgetScene.h"
#include "Support/PairedRun.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <memory>

using namespace Zephal;

namespace {

using namespace Bench::LightWidgetScene;

constexpr int kChangeSize = 40;
const C2DPoint kChangeAt(400, 230);  // over two panels and the root

// A filled square whose colour changes, asking for a redraw of all of it.
class CChangingDrawer : public Graphics::C2DGraphicsBase
{
public:
    CChangingDrawer() { SetSize(C2DSize(kChangeSize, kChangeSize)); }
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) override
    {
        surface.SetFillColor(m_Colour);
        surface.FillRectangle(C2DRectangle(0, 0, kChangeSize, kChangeSize));
    }
    bool HitTest(const C2DPoint&) override { return true; }
    bool IsTransparent() override { return false; }
    void SetColour(const CColor& colour)
    {
        m_Colour = colour;
        NotifyRedrawAll();
    }
    const CColor& GetColour() const { return m_Colour; }

private:
    CColor m_Colour;
};

CColor ChangeColour(int step)
{
    return CColor((unsigned char)(step * 37), (unsigned char)(255 - step * 11), 120);
}

void BM_AdapterWidgetChangeVersusCairo(benchmark::State& state)
{
    const CScene scene = MakeScene();
    const CSceneImages images;
    CTree tree(images.GetImage());
    auto* drawer = new CChangingDrawer;
    auto* changing = new CGraphicsLightWidget(drawer, 1);
    changing->SetPosition(kChangeAt);
    tree.GetRoot().AddChild(changing, true);

    CSceneWindow sceneWindow(tree.GetRoot());
    Desktop::CDesktop& desktop = sceneWindow.GetDesktop();
    Desktop::CDesktopWindow* window = &sceneWindow.GetWindow();
    desktop.Display();

    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cairo = cairo_create(target);

    // The Cairo side starts from the same picture as the window: the whole scene and the square.
    const C2DRectangle square(kChangeAt.x, kChangeAt.y, kChangeSize, kChangeSize);
    const auto fillSquare = [&](const CColor& colour) {
        cairo_set_source_rgb(cairo, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0);
        cairo_rectangle(cairo, square.x, square.y, square.width, square.height);
        cairo_fill(cairo);
    };
    DrawSceneWithCairo(cairo, scene, images.GetCairoImage());
    fillSquare(drawer->GetColour());

    int adapterStep = 0, cairoStep = 0, itemsDrawn = 0;
    // Each side's step is a function of its own, so that a profiler can tell the sides apart.
    const auto changeInAdapter = [&]() __attribute__((noinline))
    {
        drawer->SetColour(ChangeColour(++adapterStep));
        desktop.Display();
        benchmark::DoNotOptimize(cairo_image_surface_get_data(window->GetSurface()));
    };
    const auto changeWithCairo = [&]() __attribute__((noinline))
    {
        const CColor colour = ChangeColour(++cairoStep);
        cairo_save(cairo);
        cairo_rectangle(cairo, square.x, square.y, square.width, square.height);
        cairo_clip(cairo);
        itemsDrawn = DrawSceneWithCairo(cairo, scene, images.GetCairoImage(), &square);
        fillSquare(colour);
        cairo_restore(cairo);
        cairo_surface_flush(target);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
    };
    const Bench::CPairedSeconds seconds = Bench::RunPaired(state, 50, changeInAdapter, changeWithCairo);
    SetCountersAgainstCairo(state, seconds, 50, "adapter_us");
    state.counters["cairo_items"] = itemsDrawn;
    // Both sides drew the same changes: the whole windows must be alike.
    if (!SamePixels(window->GetSurface(), target))
        state.SkipWithError("the two sides drew different pixels");

    cairo_destroy(cairo);
    cairo_surface_destroy(target);
}

BENCHMARK(BM_AdapterWidgetChangeVersusCairo)->Unit(benchmark::kMicrosecond);

}  // namespace
