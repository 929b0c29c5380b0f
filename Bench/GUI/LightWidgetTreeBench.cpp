// A full redraw of an 800 x 500 tree of 300 light widgets in three levels (a root, ten panels,
// 290 leaves: fills and images) through the widgets' recursive drawing, paired in one run with the
// same fills and image copies made with Cairo directly. The counter "ratio" is the tree's CPU time
// over Cairo's.
#include "GUI/GraphicsLightWidget.h"
#include "Graphics/DrawSurface.h"
#include "Graphics/Image.h"
#include "Graphics/SharedBitmap.h"
#include "Support/PairedRun.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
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

constexpr int kWidth = 800, kHeight = 500;
constexpr int kPanels = 10, kLeavesPerPanel = 29;
constexpr int kPanelWidth = 160, kPanelHeight = 250;
constexpr int kLeafWidth = 28, kLeafHeight = 36;

// What both sides draw, in window coordinates.
struct CFill
{
    C2DRectangle rect;
    CColor colour;
};
struct CCopy
{
    C2DPoint at;
};
struct CScene
{
    std::vector<CFill> fills;
    std::vector<CCopy> copies;
};

CColor LeafColour(int i)
{
    return CColor((unsigned char)(40 + 7 * i % 200), (unsigned char)(90 + 3 * i % 150), (unsigned char)(200 - i % 120));
}

std::uint32_t ImageWord(int i)
{
    return 0xFF000000u | std::uint32_t(i * 2654435761u & 0x00FFFFFFu);
}

CScene MakeScene()
{
    CScene scene;
    scene.fills.push_back({C2DRectangle(0, 0, kWidth, kHeight), CColor(20, 20, 30)});
    for (int p = 0; p < kPanels; ++p) {
        const C2DPoint panel(p % 5 * kPanelWidth, p / 5 * kPanelHeight);
        scene.fills.push_back({C2DRectangle(panel.x, panel.y, kPanelWidth, kPanelHeight), CColor(30, 30, 45)});
        for (int l = 0; l < kLeavesPerPanel; ++l) {
            const C2DPoint leaf(panel.x + 5 + l % 5 * 31, panel.y + 5 + l / 5 * 40);
            if (l % 2 == 0)
                scene.fills.push_back({C2DRectangle(leaf.x, leaf.y, kLeafWidth, kLeafHeight), LeafColour(l)});
            else
                scene.copies.push_back({leaf});
        }
    }
    return scene;
}

// The light-widget tree of the scene: panels and leaves owned by the root.
class CTree
{
public:
    explicit CTree(const Graphics::ISharedImage& image)
        : m_Root(new Graphics::CColorDrawer(CColor(20, 20, 30), true), 1)
    {
        m_Root.SetSize(C2DSize(kWidth, kHeight));
        for (int p = 0; p < kPanels; ++p) {
            auto* panel = new CGraphicsLightWidget(new Graphics::CColorDrawer(CColor(30, 30, 45), true), 1);
            panel->SetSize(C2DSize(kPanelWidth, kPanelHeight));
            panel->SetPosition(C2DPoint(p % 5 * kPanelWidth, p / 5 * kPanelHeight));
            m_Root.AddChild(panel, true);
            for (int l = 0; l < kLeavesPerPanel; ++l)
                panel->AddChild(MakeLeaf(l, image), true);
        }
    }

    void Draw(Graphics::IDrawSurface& surface) { m_Root.GetRecursiveGraphics()->Draw(surface, nullptr); }

private:
    static GUI::ILightWidget* MakeLeaf(int l, const Graphics::ISharedImage& image)
    {
        GUI::CLightWidget* leaf = nullptr;
        if (l % 2 == 0) {
            leaf = new CGraphicsLightWidget(new Graphics::CColorDrawer(LeafColour(l), true), 1);
        } else {
            auto* bitmap = new CBitmapLightWidget();
            bitmap->GetGraphics()->SetImage(image, nullptr);
            leaf = bitmap;
        }
        leaf->SetSize(C2DSize(kLeafWidth, kLeafHeight));
        leaf->SetPosition(C2DPoint(5 + l % 5 * 31, 5 + l / 5 * 40));
        return leaf;
    }

    CGraphicsLightWidget m_Root;
};

void BM_LightWidgetTreeRedrawVersusCairo(benchmark::State& state)
{
    const CScene scene = MakeScene();

    Graphics::CDIBBitmap leafBitmap(C2DSize(kLeafWidth, kLeafHeight), 32);
    auto* leafWords = reinterpret_cast<std::uint32_t*>(leafBitmap.GetBits());
    for (int i = 0; i < kLeafWidth * kLeafHeight; ++i)
        leafWords[i] = ImageWord(i);
    std::unique_ptr<Graphics::ISharedImage> image(dynamic_cast<Graphics::ISharedImage*>(leafBitmap.CreateImage()));
    CTree tree(*image);
    Graphics::CDIBBitmap treeTarget(C2DSize(kWidth, kHeight), 32);
    std::unique_ptr<Graphics::IDrawSurface> surface(treeTarget.CreateDrawSurface());

    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cairo = cairo_create(target);
    cairo_surface_t* leafImage = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kLeafWidth, kLeafHeight);
    auto* cairoWords = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(leafImage));
    for (int i = 0; i < kLeafWidth * kLeafHeight; ++i)
        cairoWords[i] = ImageWord(i);
    cairo_surface_mark_dirty(leafImage);

    const auto drawTree = [&] {
        tree.Draw(*surface);
        benchmark::DoNotOptimize(treeTarget.GetBits());
    };
    const auto drawCairo = [&] {
        for (const CFill& fill : scene.fills) {
            cairo_set_source_rgb(cairo, fill.colour.r / 255.0, fill.colour.g / 255.0, fill.colour.b / 255.0);
            cairo_rectangle(cairo, fill.rect.x, fill.rect.y, fill.rect.width, fill.rect.height);
            cairo_fill(cairo);
        }
        for (const CCopy& copy : scene.copies) {
            cairo_set_source_surface(cairo, leafImage, copy.at.x, copy.at.y);
            cairo_rectangle(cairo, copy.at.x, copy.at.y, kLeafWidth, kLeafHeight);
            cairo_fill(cairo);
        }
        cairo_surface_flush(target);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
    };

    const Bench::CPairedSeconds seconds = Bench::RunPaired(state, 20, drawTree, drawCairo);
    state.counters["ratio"] = seconds.second > 0.0 ? seconds.first / seconds.second : 0.0;
    state.counters["tree_us"] = 1e6 * seconds.first / (20.0 * double(state.iterations()));
    state.counters["cairo_us"] = 1e6 * seconds.second / (20.0 * double(state.iterations()));

    cairo_surface_destroy(leafImage);
    cairo_destroy(cairo);
    cairo_surface_destroy(target);
}
BENCHMARK(BM_LightWidgetTreeRedrawVersusCairo)->Unit(benchmark::kMillisecond);

}  // namespace
