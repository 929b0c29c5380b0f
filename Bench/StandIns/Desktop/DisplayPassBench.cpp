#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopView.h"
#include "Desktop/Views/DesktopWindow.h"
#include "Support/PairedRun.h"
#include "Support/SamePixels.h"

#include <cairo.h>

#include <benchmark/benchmark.h>

namespace {

using namespace Zephal::Desktop;
using Zephal::Core::C2DRectangle;

constexpr int kWidth = 800;
constexpr int kHeight = 500;
const C2DRectangle kChanged{380, 230, 40, 40};

// The picture both sides draw: a background and a 40 by 40 square whose shade changes each time.
void DrawPicture(cairo_t* cairo, int frame)
{
    cairo_set_source_rgb(cairo, 0.1, 0.2, 0.3);
    cairo_paint(cairo);
    cairo_set_source_rgb(cairo, (frame % 256) / 255.0, 0.5, 0.2);
    cairo_rectangle(cairo, kChanged.x, kChanged.y, kChanged.width, kChanged.height);
    cairo_fill(cairo);
}

void ClipTo(cairo_t* cairo, std::span<const C2DRectangle> rects)
{
    for (const C2DRectangle& rect : rects)
        cairo_rectangle(cairo, rect.x, rect.y, rect.width, rect.height);
    cairo_clip(cairo);
}

// A view covering the window that draws the picture (opaque) inside the rectangles it is given.
class CPictureOwner : public IViewOwner
{
public:
    bool IsViewOpaque(CDesktopView&) override { return true; }
    void OnViewDraw(CDesktopView&, cairo_surface_t* surface, std::span<const C2DRectangle> rects) override
    {
        cairo_t* cairo = cairo_create(surface);
        ClipTo(cairo, rects);
        DrawPicture(cairo, m_Frame);
        cairo_destroy(cairo);
    }
    int m_Frame = 0;
};

// One view of 800 by 500 changing a 40 by 40 rectangle: marking it and the display pass (the view's
// drawing, the copy into the window) against Cairo drawing the same picture into an 800 by 500
// surface clipped to the same rectangle; both must end with the same pixels.
void DisplayPassOverPlainCairo(benchmark::State& state)
{
    constexpr int kChangesPerTurn = 200;
    auto loop = std::make_shared<CRunLoop>();
    CDesktop desktop(loop);
    CDesktopWindow* window = CDesktopWindow::Create({0, 0, kWidth, kHeight}, &desktop);
    CPictureOwner owner;
    CDesktopView* view = CDesktopView::Create({0, 0, kWidth, kHeight});
    view->SetOwner(&owner);
    window->GetContentView()->AddSubview(view);
    view->Release();
    window->Display();

    cairo_surface_t* plain = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    int plainFrame = 0;
    {
        // The plain surface starts from the window's first picture.
        cairo_t* cairo = cairo_create(plain);
        DrawPicture(cairo, 0);
        cairo_destroy(cairo);
    }
    const C2DRectangle changed[] = {kChanged};
    const auto seconds = Zephal::Bench::RunPaired(
        state, kChangesPerTurn,
        [&] {
            cairo_t* cairo = cairo_create(plain);
            ClipTo(cairo, changed);
            DrawPicture(cairo, ++plainFrame);
            cairo_destroy(cairo);
            cairo_surface_flush(plain);
        },
        [&] {
            ++owner.m_Frame;
            view->SetNeedsDisplayInRect(kChanged);
            window->Display();
        });
    const auto changes = static_cast<double>(state.iterations()) * kChangesPerTurn;
    state.counters["cairo_us"] = benchmark::Counter(1e6 * seconds.first / changes);
    state.counters["desktop_us"] = benchmark::Counter(1e6 * seconds.second / changes);
    state.counters["ratio"] = benchmark::Counter(seconds.second / seconds.first);
    // Both sides drew as many frames: the window must hold the plain surface's pixels.
    cairo_surface_t* shown = window->GetSurface();
    cairo_surface_flush(shown);
    cairo_surface_flush(plain);
    if (!Zephal::Bench::SamePixels(cairo_image_surface_get_data(shown), cairo_image_surface_get_stride(shown),
                                   cairo_image_surface_get_data(plain), cairo_image_surface_get_stride(plain), kWidth,
                                   kHeight))
        state.SkipWithError("the two sides drew different pixels");
    cairo_surface_destroy(plain);
    view->SetOwner(nullptr);
    window->Release();
}
BENCHMARK(DisplayPassOverPlainCairo)->Unit(benchmark::kMillisecond);

}  // namespace
