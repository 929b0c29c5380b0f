#pragma once

// The 800 x 500 light-widget tree of the drawing benchmarks (a root, ten panels, 290 leaves: fills
// and images) and the same picture as plain fills and image copies, for the Cairo side.
#include "Desktop/Loop/ManualClock.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopWindow.h"
#include "GUI/GraphicsLightWidget.h"
#include "GUI/LightWidgetAdapter.h"
#include "Graphics/DrawSurface.h"
#include "Graphics/Image.h"
#include "Graphics/SharedBitmap.h"
#include "Support/PairedRun.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace Zephal::Bench::LightWidgetScene {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using Graphics::CColor;
using GUI::LightWidgets::CBitmapLightWidget;
using GUI::LightWidgets::CGraphicsLightWidget;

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

inline CColor LeafColour(int i)
{
    return CColor((unsigned char)(40 + 7 * i % 200), (unsigned char)(90 + 3 * i % 150), (unsigned char)(200 - i % 120));
}

inline std::uint32_t ImageWord(int i)
{
    return 0xFF000000u | std::uint32_t(i * 2654435761u & 0x00FFFFFFu);
}

inline CScene MakeScene()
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
    CGraphicsLightWidget& GetRoot() { return m_Root; }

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

// A shown window of the scene's size on a desktop of its own (manual clock) whose content view
// hosts a tree through a light-widget adapter; the tree is not owned and must outlive this object.
class CSceneWindow
{
public:
    explicit CSceneWindow(GUI::ILightWidget& root) : m_Adapter(std::make_unique<GUI::CLightWidgetAdapter>(&root, false))
    {
        m_Loop->SetClock(&m_Clock);
        m_Window->Show(true);
        m_Adapter->CreateNativeViewIn(m_Window->GetContentView()->GetHandle());
    }
    CSceneWindow(const CSceneWindow&) = delete;
    CSceneWindow& operator=(const CSceneWindow&) = delete;
    ~CSceneWindow()
    {
        m_Adapter.reset();
        m_Window->Release();
    }

    Desktop::CDesktop& GetDesktop() { return m_Desktop; }
    Desktop::CDesktopWindow& GetWindow() { return *m_Window; }
    GUI::CLightWidgetAdapter& GetAdapter() { return *m_Adapter; }

private:
    Desktop::CManualClock m_Clock;
    std::shared_ptr<Desktop::CRunLoop> m_Loop = std::make_shared<Desktop::CRunLoop>();
    Desktop::CDesktop m_Desktop{m_Loop};
    Desktop::CDesktopWindow* m_Window = Desktop::CDesktopWindow::Create({0, 0, kWidth, kHeight}, &m_Desktop);
    std::unique_ptr<GUI::CLightWidgetAdapter> m_Adapter;
};

// The leaf image, as the widgets' shared image and as a Cairo surface with the same pixels.
class CSceneImages
{
public:
    CSceneImages() : m_Bitmap(C2DSize(kLeafWidth, kLeafHeight), 32)
    {
        auto* words = reinterpret_cast<std::uint32_t*>(m_Bitmap.GetBits());
        for (int i = 0; i < kLeafWidth * kLeafHeight; ++i)
            words[i] = ImageWord(i);
        m_Image.reset(dynamic_cast<Graphics::ISharedImage*>(m_Bitmap.CreateImage()));
        m_Cairo = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kLeafWidth, kLeafHeight);
        auto* cairoWords = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(m_Cairo));
        for (int i = 0; i < kLeafWidth * kLeafHeight; ++i)
            cairoWords[i] = ImageWord(i);
        cairo_surface_mark_dirty(m_Cairo);
    }
    CSceneImages(const CSceneImages&) = delete;
    CSceneImages& operator=(const CSceneImages&) = delete;
    ~CSceneImages() { cairo_surface_destroy(m_Cairo); }
    const Graphics::ISharedImage& GetImage() const { return *m_Image; }
    cairo_surface_t* GetCairoImage() const { return m_Cairo; }

private:
    Graphics::CDIBBitmap m_Bitmap;
    std::unique_ptr<Graphics::ISharedImage> m_Image;
    cairo_surface_t* m_Cairo;
};

// The counters of a paired run against Cairo: "ratio" (the first side's CPU time over Cairo's) and
// the microseconds of one step of each side.
inline void SetCountersAgainstCairo(benchmark::State& state, const CPairedSeconds& seconds, int turnSteps,
                                    const char* firstName)
{
    const double steps = double(turnSteps) * double(state.iterations());
    state.counters["ratio"] = seconds.second > 0.0 ? seconds.first / seconds.second : 0.0;
    state.counters[firstName] = 1e6 * seconds.first / steps;
    state.counters["cairo_us"] = 1e6 * seconds.second / steps;
}

inline bool Meets(const C2DRectangle& a, const C2DRectangle& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The scene's fills and image copies drawn with Cairo directly: all of them, or only those that
// meet the dirty rectangle, as a plain program redrawing a part of its window does. Answers the
// number of items drawn.
inline int DrawSceneWithCairo(cairo_t* cairo, const CScene& scene, cairo_surface_t* leafImage,
                              const C2DRectangle* dirty = nullptr)
{
    int drawn = 0;
    for (const CFill& fill : scene.fills) {
        if (dirty != nullptr && !Meets(fill.rect, *dirty))
            continue;
        cairo_set_source_rgb(cairo, fill.colour.r / 255.0, fill.colour.g / 255.0, fill.colour.b / 255.0);
        cairo_rectangle(cairo, fill.rect.x, fill.rect.y, fill.rect.width, fill.rect.height);
        cairo_fill(cairo);
        ++drawn;
    }
    for (const CCopy& copy : scene.copies) {
        if (dirty != nullptr && !Meets(C2DRectangle(copy.at.x, copy.at.y, kLeafWidth, kLeafHeight), *dirty))
            continue;
        cairo_set_source_surface(cairo, leafImage, copy.at.x, copy.at.y);
        cairo_rectangle(cairo, copy.at.x, copy.at.y, kLeafWidth, kLeafHeight);
        cairo_fill(cairo);
        ++drawn;
    }
    return drawn;
}

// Whether two image surfaces of the scene's size hold the same pixels.
inline bool SamePixels(cairo_surface_t* a, cairo_surface_t* b)
{
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    if (cairo_image_surface_get_width(a) != kWidth || cairo_image_surface_get_width(b) != kWidth ||
        cairo_image_surface_get_height(a) != kHeight || cairo_image_surface_get_height(b) != kHeight)
        return false;
    for (int row = 0; row < kHeight; ++row) {
        const unsigned char* rowA = cairo_image_surface_get_data(a) + row * cairo_image_surface_get_stride(a);
        const unsigned char* rowB = cairo_image_surface_get_data(b) + row * cairo_image_surface_get_stride(b);
        if (std::memcmp(rowA, rowB, kWidth * 4) != 0)
            return false;
    }
    return true;
}

}  // namespace Zephal::Bench::LightWidgetScene
