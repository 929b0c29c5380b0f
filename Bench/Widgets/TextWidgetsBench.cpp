// 200 texts that all change, in an 800 x 500 view of 80 x 25 cells: 100 text light widgets and 100
// parameter text displays (a real parameter formatted as "%.2f Hz"), hosted by a light-widget adapter
// in a window of the desktop stand-in and drawn at its display pass through the adapter's off-screen
// bitmap (mode 2). Paired in one run with the same texts made the same way (100 texts set, 100
// parameters formatted by the same text viewers) and drawn by the graphics library's text drawer
// straight onto a Cairo image surface, each in its cell. The counter "ratio" is the tree's CPU time
// over the plain side's.
#include "Core/SingletonInstance.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/CaptureText.h"
#include "DataModel/ParamInfo.h"
#include "DataModel/ParamTextViewer.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopWindow.h"
#include "Drawing/NativeContext.h"
#include "GUI/GraphicsLightWidget.h"
#include "GUI/LightWidgetAdapter.h"
#include "GUI/TextLightWidget.h"
#include "Graphics/BitmapSurface.h"
#include "Graphics/DrawSurface.h"
#include "Graphics/SharedFont.h"
#include "Graphics/TextDrawer.h"
#include "Support/PairedRun.h"
#include "Support/SamePixels.h"
#include "Widgets/Texts/ParamTextWidget.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdio>
#include <deque>
#include <memory>
#include <vector>

using namespace Zephal;
using Core::C2DPoint;
using Core::C2DSize;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CParamInfo;
using Graphics::CColor;

namespace {

constexpr int kWidth = 800, kHeight = 500;
constexpr int kCellWidth = 80, kCellHeight = 25;
constexpr int kColumns = kWidth / kCellWidth;
constexpr int kTexts = kColumns * (kHeight / kCellHeight);  // 200
const CColor kBackground(230, 230, 230);

C2DPoint CellOrigin(int index)
{
    return C2DPoint(index % kColumns * kCellWidth, index / kColumns * kCellHeight);
}

void Describe(CCaptureParam& param)
{
    param.GetParamInfo().CopyFrom(
        CParamInfo(DataModel::Objects::kParamReal, 0.0f, 20000.0f, 0.0f, "Frequency", "Hz", nullptr, nullptr, 0));
}

// The new texts of step n: the even cells hold plain texts, the odd ones parameters.
void PlainText(char* text, std::size_t size, int index, int step)
{
    std::snprintf(text, size, "Band %d: %d", index, step % 1000);
}

float ParamValue(int index, int step)
{
    return float((step * 37 + index * 101) % 20000) + 0.25f;
}

// The toolkit side: a background root holding the 200 text widgets.
struct CTreeSide
{
    CTreeSide() : params(kTexts / 2), root(new Graphics::CColorDrawer(kBackground, true), 1)
    {
        root.SetSize(C2DSize(kWidth, kHeight));
        for (int i = 0; i < kTexts; ++i) {
            GUI::CLightWidget* widget = nullptr;
            if (i % 2 == 0) {
                auto* text = new GUI::LightWidgets::CTextLightWidget(false);
                text->GetDrawer().SetAutoSize(false);
                texts.push_back(text);
                widget = text;
            } else {
                CCaptureParam& param = params[std::size_t(i / 2)];
                Describe(param);
                auto* display = new DataModel::GUIWidgets::CGUIParamTextWidget(param, false);
                display->GetDrawer().SetAutoSize(false);
                widget = display;
            }
            widget->SetSize(C2DSize(kCellWidth, kCellHeight));
            widget->SetPosition(CellOrigin(i));
            root.AddChild(widget, true);
        }
    }
    ~CTreeSide() { root.RemoveAllChildren(); }

    void Change(int step)
    {
        char text[48];
        for (std::size_t k = 0; k < texts.size(); ++k) {
            PlainText(text, sizeof text, int(2 * k), step);
            texts[k]->GetText().SetText(text);
        }
        for (std::size_t k = 0; k < params.size(); ++k)
            params[k].Set(ParamValue(int(2 * k + 1), step));
    }

    std::deque<CCaptureParam> params;
    GUI::LightWidgets::CGraphicsLightWidget root;
    std::vector<GUI::LightWidgets::CTextLightWidget*> texts;
};

// The plain side: the same text values and viewers, each drawn by its own text drawer.
struct CPlainSide
{
    CPlainSide() : texts(kTexts / 2), params(kTexts / 2)
    {
        for (std::size_t k = 0; k < params.size(); ++k) {
            Describe(params[k]);
            viewers.push_back(std::make_unique<DataModel::Controls::CParamTextViewer>(params[k]));
        }
        for (int i = 0; i < kTexts; ++i) {
            Core::TIConstValue<const char*>& value =
                i % 2 == 0 ? static_cast<Core::TIConstValue<const char*>&>(texts[std::size_t(i / 2)])
                           : *viewers[std::size_t(i / 2)];
            drawers.push_back(std::make_unique<Graphics::CTextDrawer>(value));
            Graphics::CTextDrawer& drawer = *drawers.back();
            drawer.SetAutoSize(false);
            drawer.SetSize(C2DSize(kCellWidth, kCellHeight));
            drawer.SetBackgroundColor(CColor(255, 255, 255));
        }
    }

    void Change(int step)
    {
        char text[48];
        for (std::size_t k = 0; k < texts.size(); ++k) {
            PlainText(text, sizeof text, int(2 * k), step);
            texts[k].SetText(text);
        }
        for (std::size_t k = 0; k < params.size(); ++k)
            params[k].Set(ParamValue(int(2 * k + 1), step));
    }

    void Draw(Graphics::IDrawSurface& surface)
    {
        surface.SetFillColor(kBackground);
        surface.FillRectangle(Core::C2DRectangle(0, 0, kWidth, kHeight));
        for (int i = 0; i < kTexts; ++i) {
            surface.SaveState();
            surface.Translate(CellOrigin(i));
            surface.ClipToRectangle(Core::C2DRectangle(0, 0, kCellWidth, kCellHeight));
            drawers[std::size_t(i)]->Draw(surface, nullptr);
            surface.RestoreState();
        }
    }

    std::deque<DataModel::CCaptureText> texts;
    std::deque<CCaptureParam> params;
    std::vector<std::unique_ptr<DataModel::Controls::CParamTextViewer>> viewers;
    std::vector<std::unique_ptr<Graphics::CTextDrawer>> drawers;
};

void BM_TextWidgetsVersusTextDrawer(benchmark::State& state)
{
    Core::TSingletonInstance<Graphics::CFontManager> fonts;
    fonts.Acquire();
    CTreeSide tree;
    Desktop::CDesktop desktop(std::make_shared<Desktop::CRunLoop>());
    Desktop::CDesktopWindow* window = Desktop::CDesktopWindow::Create({0, 0, kWidth, kHeight}, &desktop);
    window->Show(true);
    auto adapter = std::make_unique<GUI::CLightWidgetAdapter>(&tree.root, false);
    adapter->SetOffscreenMode(2);
    adapter->CreateNativeViewIn(window->GetContentView()->GetHandle());
    desktop.Display();

    CPlainSide plain;
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    // The context's device space grows upwards: flipped once, as a view's drawing is.
    Drawing::CNativeContext* context = Drawing::CNativeContext::CreateOverSurface(target, kHeight);
    context->Translate(0, kHeight);
    context->Scale(1, -1);
    context->SetTextMatrixFlipped(true);
    std::unique_ptr<Graphics::IDrawSurface> surface(Graphics::CreateContextSurface(context));

    int treeStep = 0, plainStep = 0;
    const auto drawTree = [&] {
        tree.Change(++treeStep);
        desktop.Display();
        benchmark::DoNotOptimize(cairo_image_surface_get_data(window->GetSurface()));
    };
    const auto drawPlain = [&] {
        plain.Change(++plainStep);
        plain.Draw(*surface);
        cairo_surface_flush(target);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
    };

    constexpr int kTurnSteps = 3;
    const Bench::CPairedSeconds seconds = Bench::RunPaired(state, kTurnSteps, drawTree, drawPlain);
    Bench::SetPairedCounters(state, seconds, kTurnSteps, "tree_ms", "plain_ms");
    // Both sides drew the same texts of the same last step.
    cairo_surface_t* shown = window->GetSurface();
    cairo_surface_flush(shown);
    cairo_surface_flush(target);
    if (!Bench::SamePixels(cairo_image_surface_get_data(shown), cairo_image_surface_get_stride(shown),
                           cairo_image_surface_get_data(target), cairo_image_surface_get_stride(target), kWidth,
                           kHeight))
        state.SkipWithError("the two sides drew different pixels");

    surface.reset();
    cairo_surface_destroy(target);
    adapter.reset();
    window->Release();
}
BENCHMARK(BM_TextWidgetsVersusTextDrawer)->Unit(benchmark::kMillisecond);

}  // namespace
