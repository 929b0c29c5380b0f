// The adapter as a native widget: size and enabled state both ways, drawing in both modes, the
// cursor, focus, lifetime of the widgets it points at, and the custom and isolation widgets.
#include "GUI/CustomWidget.h"
#include "Graphics/SharedBitmap.h"
#include "Graphics/Simple2DRegion.h"
#include "Platform/NativeView.h"
#include "Platform/WidgetAdapter.h"
#include "Support/AllocationCounter.h"
#include "support/DesktopHost.h"
#include "support/InputEvents.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <string>

namespace Zephal::GUITest {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using Desktop::EKey;
using Desktop::EMouseButton;
using Graphics::CColor;

class CAdapterFixture : public CDesktopHost
{
public:
    CAdapterFixture()
    {
        root = new CLoggingWidget("R", log, {0, 0}, {200, 100}, CColor(10, 20, 30));
        a = new CLoggingWidget("A", log, {10, 10}, {40, 40}, CColor(200, 0, 0));
        b = new CLoggingWidget("B", log, {60, 10}, {40, 40}, CColor(0, 200, 0));
        a->targets.logPositions = false;
        b->targets.logPositions = false;
        root->targets.logPositions = false;
        c = new CLoggingWidget("C", log, {25, 25}, {10, 10}, CColor(0, 0, 200));
        c->targets.logPositions = false;
        root->AddChild(a, true);
        root->AddChild(b, true);
        b->AddChild(c, true);
        Host(root);
        Pump();
        log.clear();
    }
    void Click(int x, int y)
    {
        Desk().PostMouseDown(Window(), {x, y});
        Desk().PostMouseUp(Window(), {x, y});
    }
    CCallLog log;
    CLoggingWidget* root = nullptr;
    CLoggingWidget* a = nullptr;
    CLoggingWidget* b = nullptr;
    CLoggingWidget* c = nullptr;
};

TEST(LightWidgetAdapter, SizeAndEnabledStateGoBothWays)
{
    CAdapterFixture f;
    GUI::CLightWidgetAdapter& adapter = *f.adapter;
    auto* view = Desktop::AsDesktopView(adapter.GetNativeHandle());
    EXPECT_EQ(view->GetSize(), C2DSize(200, 100));
    f.root->SetSize({150, 80});  // the root's drawer decides
    EXPECT_EQ(view->GetSize(), C2DSize(150, 80));
    view->SetSize({120, 60});  // a resize from outside reaches the root
    EXPECT_EQ(f.root->GetSize(), C2DSize(120, 60));
    EXPECT_EQ(adapter.GetSize(), C2DSize(120, 60));
    f.root->SetEnabled(false);
    EXPECT_FALSE(adapter.IsEnabled());
    adapter.SetEnabled(true);
    EXPECT_TRUE(f.root->IsEnabled());
    adapter.SetMouseSensitive(false);
    EXPECT_FALSE(f.root->IsMouseSensitive());
    EXPECT_FALSE(adapter.HitTestPoint({20, 20}));
}

TEST(LightWidgetAdapter, HitTestFindsTheChildUnderThePointUpToItsEdges)
{
    CAdapterFixture f;
    struct CCase
    {
        C2DPoint point;
        GUI::ILightWidget* found;
    };
    // A sits at (10, 10) and B at (60, 10), both 40 x 40, on a root of 200 x 100.
    const CCase cases[] = {
        {{10, 10}, f.a},    {{9, 10}, f.root},   {{10, 9}, f.root}, {{49, 49}, f.a},
        {{50, 49}, f.root}, {{49, 50}, f.root},  {{60, 10}, f.b},   {{59, 30}, f.root},
        {{99, 49}, f.b},    {{100, 49}, f.root}, {{0, 0}, f.root},  {{199, 99}, f.root},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(GUI::CLightWidgetAdapter::HitTest(f.root, c.point), c.found);
    }
    f.a->SetVisible(false);
    EXPECT_EQ(GUI::CLightWidgetAdapter::HitTest(f.root, {10, 10}), f.root);
}

// The hit test and the translation read positions from what each parent keeps of its children,
// and ask sizes and visibility afresh: moves, resizes, order changes and new parents must all show.
TEST(LightWidgetAdapter, HitTestAndTranslationFollowTheTreeAsItChanges)
{
    struct CCase
    {
        const char* name;
        std::function<void(CAdapterFixture&)> change;
        C2DPoint point;
        const char* found;  // "R", "A", "B" or "C"
        C2DPoint cInHost;
    };
    // C, 10 x 10, sits at (25, 25) in B: at (85, 35) in the root.
    const CCase cases[] = {
        {"nothing changed", [](CAdapterFixture&) {}, {86, 36}, "C", {85, 35}},
        {"B moved onto A",
         [](CAdapterFixture& f) {
             f.b->SetPosition({10, 10});
         },
         {20, 20},
         "B",
         {35, 35}},
        {"A brought to the front",
         [](CAdapterFixture& f) {
             f.b->SetPosition({10, 10});
             f.a->BringToFront();
         },
         {20, 20},
         "A",
         {35, 35}},
        {"B moved by a delta",
         [](CAdapterFixture& f) {
             f.b->Move({1, 2});
         },
         {85, 36},
         "B",
         {86, 37}},
        {"B moved by a delta, C hit",
         [](CAdapterFixture& f) {
             f.b->Move({1, 2});
         },
         {86, 37},
         "C",
         {86, 37}},
        {"B hidden", [](CAdapterFixture& f) { f.b->SetVisible(false); }, {86, 36}, "R", {85, 35}},
        {"B shrunk away from C",
         [](CAdapterFixture& f) {
             f.b->drawer.SetSize({5, 5});
         },
         {86, 36},
         "R",
         {85, 35}},
        {"A removed from before B",
         [](CAdapterFixture& f) {
             f.root->RemoveChild(f.a);
             delete f.a;
         },
         {86, 36},
         "C",
         {85, 35}},
        {"B moved into A",
         [](CAdapterFixture& f) {
             f.b->SetParent(f.a, true);
             f.b->SetPosition({0, 0});
         },
         {36, 36},
         "C",
         {35, 35}},
        {"C moved to the root", [](CAdapterFixture& f) { f.c->SetParent(f.root, true); }, {26, 26}, "C", {25, 25}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CAdapterFixture f;
        // Named before the change, which may delete A.
        const std::map<std::string, GUI::ILightWidget*> names = {{"R", f.root}, {"A", f.a}, {"B", f.b}, {"C", f.c}};
        c.change(f);
        EXPECT_EQ(GUI::CLightWidgetAdapter::HitTest(f.root, c.point), names.at(c.found));
        EXPECT_EQ(f.c->GetPositionInHost(), c.cInHost);
    }
}

TEST(LightWidgetAdapter, CursorIsTheHoveredWidgetsElseTheArrow)
{
    CAdapterFixture f;
    std::unique_ptr<GUI::CCursor> beam(GUI::CCursor::CreateSystemCursor(12));
    f.a->SetCursor(beam.get());
    f.b->SetCursor(nullptr);
    f.Desk().PostMouseMove(f.Window(), {20, 20});
    f.Pump();
    EXPECT_EQ(f.Desk().GetCursorShape(), Desktop::ECursorShape::IBeam);
    f.Desk().PostMouseMove(f.Window(), {70, 20});
    f.Pump();
    EXPECT_EQ(f.Desk().GetCursorShape(), Desktop::ECursorShape::Arrow);
    f.Desk().PostMouseMove(f.Window(), {20, 21});
    f.Pump();
    EXPECT_EQ(f.Desk().GetCursorShape(), Desktop::ECursorShape::IBeam);
    f.Desk().PostMouseMove(f.Window(), {150, 80});  // the root's own area: its arrow
    f.Pump();
    EXPECT_EQ(f.Desk().GetCursorShape(), Desktop::ECursorShape::Arrow);
}

TEST(LightWidgetAdapter, KeysGoToTheFocusedWidget)
{
    CAdapterFixture f;
    f.Desk().PostKeyDown(EKey::Character, 'q');  // nobody focused yet: the view is no first responder
    f.Click(20, 20);
    f.Desk().PostKeyDown(EKey::Character, 'q');
    f.Desk().PostModifiers(Desktop::kShiftModifier);
    f.Pump();
    f.a->targets.acceptsKeys = false;
    f.Desk().PostKeyUp(EKey::Character, 'q');
    f.Pump();
    EXPECT_EQ(f.log, (CCallLog{"A enter", "A move", "A down", "A setfocus", "A up", "A click", "A keydown 0 113",
                               "A keydown 5 -1"}));
}

TEST(LightWidgetAdapter, GivingUpTheFocus)
{
    CAdapterFixture f;
    f.Click(20, 20);
    f.Pump();
    f.log.clear();
    f.a->SetFocus(false);
    EXPECT_EQ(f.adapter->GetInputManager()->GetFocus(), nullptr);
    EXPECT_FALSE(f.adapter->HasFocus());
    EXPECT_EQ(f.Window().GetFirstResponder(), nullptr);
    EXPECT_EQ(f.log, (CCallLog{"A killfocus"}));
    f.b->SetFocus(false);  // not focused: nothing
    EXPECT_EQ(f.log.size(), 1u);
    // The view losing the keyboard focus takes it from the widget.
    f.Click(70, 20);
    f.Pump();
    f.log.clear();
    f.Window().MakeFirstResponder(nullptr);
    EXPECT_EQ(f.log, (CCallLog{"B killfocus"}));
    EXPECT_EQ(f.adapter->GetInputManager()->GetFocus(), nullptr);
}

// Drawing -------------------------------------------------------------------------------------------

std::vector<std::uint32_t> WindowPixels(Desktop::CDesktopWindow& window)
{
    cairo_surface_t* surface = window.GetSurface();
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<std::uint32_t> pixels(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        std::memcpy(&pixels[std::size_t(y) * width], cairo_image_surface_get_data(surface) + std::size_t(y) * stride,
                    std::size_t(width) * 4);
    return pixels;
}

std::string PngPath(const char* name)
{
    std::filesystem::create_directories(ZEPHAL_GUI_PNG_DIR);
    return std::string(ZEPHAL_GUI_PNG_DIR) + "/" + name;
}

TEST(LightWidgetAdapter, OpaqueTreeDrawsTheSamePixelsInBothModes)
{
    std::vector<std::uint32_t> pictures[2];
    const int modes[] = {0, 2};
    for (int i = 0; i < 2; ++i) {
        CAdapterFixture f;
        f.adapter->SetOffscreenMode(modes[i]);
        f.adapter->InvalidateView();
        const std::string path = PngPath(modes[i] == 0 ? "adapter_mode0.png" : "adapter_mode2.png");
        ASSERT_TRUE(f.Window().WriteToPNG(path.c_str()));
        pictures[i] = WindowPixels(f.Window());
        // A change of one widget draws again only what it covers.
        f.a->drawer.SetColour(CColor(0, 0, 250));
        f.Desk().Display();
        EXPECT_EQ(f.a->drawer.drawnRegions.back(), C2DRectangle(0, 0, 40, 40));
        EXPECT_EQ(WindowPixels(f.Window())[std::size_t(20) * 300 + 20], 0xFF0000FAu);
        // Mode 2 makes its bitmap for the part of the view.
        EXPECT_EQ(f.adapter->GetOffscreenBitmapForTest() != nullptr, modes[i] == 2);
    }
    EXPECT_EQ(pictures[0], pictures[1]);
    EXPECT_EQ(pictures[0][std::size_t(20) * 300 + 20], 0xFFC80000u);    // A
    EXPECT_EQ(pictures[0][std::size_t(5) * 300 + 5], 0xFF0A141Eu);      // the root
    EXPECT_EQ(pictures[0][std::size_t(150) * 300 + 250], 0xFFFFFFFFu);  // the window outside the view
}

// A partial redraw (a dirty square within one widget, or two squares apart) leaves the window as a
// full redraw of the changed tree draws it, in both modes.
TEST(LightWidgetAdapter, APartialRedrawGivesThePixelsOfAFullOne)
{
    struct CCase
    {
        const char* name;
        bool changeA;  // besides C, inside B; A and C apart make a dirty region of two rectangles
        int mode;
        const char* picture;
    };
    const CCase cases[] = {
        {"one square, mode 0", false, 0, nullptr},
        {"one square, mode 2", false, 2, "adapter_partial_one.png"},
        {"two squares, mode 0", true, 0, nullptr},
        {"two squares, mode 2", true, 2, "adapter_partial_two.png"},
    };
    const CColor newA(250, 200, 0), newC(0, 240, 240);
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CAdapterFixture partial;
        partial.adapter->SetOffscreenMode(c.mode);
        partial.adapter->InvalidateView();
        partial.Desk().Display();
        partial.c->drawer.SetColour(newC);
        if (c.changeA)
            partial.a->drawer.SetColour(newA);
        partial.Desk().Display();
        EXPECT_EQ(partial.root->drawer.drawnRegions.back(),
                  c.changeA ? C2DRectangle(10, 10, 85, 40) : C2DRectangle(85, 35, 10, 10));

        CAdapterFixture full;
        full.adapter->SetOffscreenMode(c.mode);
        full.c->drawer.SetColour(newC);
        if (c.changeA)
            full.a->drawer.SetColour(newA);
        full.adapter->InvalidateView();
        full.Desk().Display();

        const std::vector<std::uint32_t> pixels = WindowPixels(partial.Window());
        EXPECT_EQ(pixels, WindowPixels(full.Window()));
        EXPECT_EQ(pixels[std::size_t(40) * 300 + 90], 0xFF00F0F0u);                            // C
        EXPECT_EQ(pixels[std::size_t(20) * 300 + 20], c.changeA ? 0xFFFAC800u : 0xFFC80000u);  // A
        EXPECT_EQ(pixels[std::size_t(20) * 300 + 70], 0xFF00C800u);                            // B
        if (c.picture != nullptr) {
            EXPECT_TRUE(partial.Window().WriteToPNG(PngPath(c.picture).c_str()));
        }
    }
}

TEST(LightWidgetAdapter, InvalidationReachesTheViewUnchanged)
{
    CAdapterFixture f;
    auto* view = Desktop::AsDesktopView(f.adapter->GetNativeHandle());
    ASSERT_FALSE(view->NeedsDisplay());
    f.a->Invalidate({3, 4, 5, 6});
    ASSERT_EQ(view->GetDirtyRects().size(), 1u);
    EXPECT_EQ(view->GetDirtyRects()[0], C2DRectangle(13, 14, 5, 6));
    f.Desk().Display();
    f.a->Invalidate({0, 0, 0, 5});  // no area: nothing
    f.a->Invalidate({0, 0, -4, 5});
    EXPECT_FALSE(view->NeedsDisplay());
}

// A fill and anti-aliased lines, drawn by the bitmap surface's own line drawing.
class CLinesDrawer : public Graphics::C2DGraphicsBase
{
public:
    CLinesDrawer(C2DSize size, bool transparent) : m_Transparent(transparent) { SetSize(size); }
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) override
    {
        const C2DSize size = GetSize();
        surface.SetFillColor(CColor(10, 20, 30));
        if (hole.width > 0) {  // left of, above, below and right of the hole
            for (const C2DRectangle& part :
                 {C2DRectangle(0, 0, hole.x, size.height), C2DRectangle(hole.x, 0, hole.width, hole.y),
                  C2DRectangle(hole.x, hole.y + hole.height, hole.width, size.height),
                  C2DRectangle(hole.x + hole.width, 0, size.width, size.height)})
                surface.FillRectangle(part);
        } else {
            surface.FillRectangle(C2DRectangle(0, 0, size.width, size.height));
        }
        const Graphics::C2DFloatPoint points[] = {{3.5f, 80.2f}, {60.3f, 12.7f}, {120.8f, 70.1f}, {197.2f, 5.5f}};
        surface.SetColor(lineColour);
        surface.DrawPolylineF(points, int(std::size(points)));
    }
    bool HitTest(const C2DPoint&) override { return true; }
    bool IsTransparent() override { return m_Transparent; }

    CColor lineColour = CColor(250, 180, 40);
    C2DRectangle hole;  // a part left undrawn, though the drawer calls itself opaque

private:
    bool m_Transparent;
};

class CLinesWidget : public GUI::CLightWidget
{
public:
    CLinesWidget(C2DSize size, bool transparent) : drawer(size, transparent) { ConnectGraphics(); }
    ~CLinesWidget() override { DisconnectGraphics(); }
    Graphics::I2DGraphics* GetGraphics() override { return &drawer; }
    CLinesDrawer drawer;
};

// In mode 2 an opaque tree asked for all of the view draws straight into the window's pixels (rows
// longer than the view is wide); a transparent one goes through the off-screen bitmap. Either way
// the window holds the pixels of the tree drawn into a 24-bit bitmap, lines included.
TEST(LightWidgetAdapter, ModeTwoGivesTheOffscreenBitmapsPixelsWithOrWithoutIt)
{
    struct CCase
    {
        const char* name;
        bool transparent;
    };
    const CCase cases[] = {{"opaque", false}, {"transparent", true}};
    const C2DSize size(200, 100);
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDesktopHost host;
        auto* root = new CLinesWidget(size, c.transparent);
        host.Host(root).SetOffscreenMode(2);
        host.adapter->InvalidateView();
        host.Desk().Display();
        EXPECT_EQ(host.adapter->GetOffscreenBitmapForTest() != nullptr, c.transparent);

        Graphics::CDIBBitmap expected(size, 24);
        {
            const std::unique_ptr<Graphics::IDrawSurface> surface(expected.CreateDrawSurface());
            ASSERT_NE(surface, nullptr);
            root->drawer.Draw(*surface, nullptr);
        }
        const std::vector<std::uint32_t> pixels = WindowPixels(host.Window());
        int different = 0;
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                std::uint32_t want;
                std::memcpy(&want, expected.GetBits() + (std::size_t(y) * size.width + x) * 4, 4);
                different += pixels[std::size_t(y) * 300 + x] != (want | 0xFF000000u);
            }
        EXPECT_EQ(different, 0);
    }
}

// In mode 2 a part of an opaque tree is drawn into the off-screen bitmap and copied onto the window,
// wherever the view lies in it: the part then holds the pixels of the changed tree drawn for that
// part into a 24-bit bitmap (lines crossing the part's edges as the bitmap draws them), the rest those
// of the tree before. Pixels the drawer left undrawn in the bitmap let the window's own show through.
TEST(LightWidgetAdapter, APartialRedrawInModeTwoCopiesThePartOfTheChangedPicture)
{
    struct CCase
    {
        const char* name;
        C2DPoint viewAt;
        C2DRectangle hole;
        std::vector<C2DRectangle> parts;
    };
    const CCase cases[] = {
        {"at the window's corner", {0, 0}, {}, {{50, 10, 30, 30}}},
        {"moved in the window", {30, 20}, {}, {{50, 10, 30, 30}}},
        {"at the view's edges", {30, 20}, {}, {{0, 0, 25, 100}, {180, 60, 20, 40}}},
        {"with a hole", {30, 20}, {44, 44, 8, 8}, {{30, 30, 30, 30}}},
    };
    const C2DSize size(200, 100);
    const int width = 300;  // the host's window
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDesktopHost host;
        auto* root = new CLinesWidget(size, false);
        root->drawer.hole = c.hole;
        host.Host(root).SetOffscreenMode(2);
        host.adapter->SetPosition(c.viewAt);
        host.adapter->InvalidateView();
        host.Desk().Display();
        const std::vector<std::uint32_t> before = WindowPixels(host.Window());
        root->drawer.lineColour = CColor(40, 200, 250);
        for (const C2DRectangle& part : c.parts)
            root->Invalidate(part);
        host.Desk().Display();
        const std::vector<std::uint32_t> after = WindowPixels(host.Window());

        Graphics::CSimple2DRegion region(c.parts.front());
        for (std::size_t i = 1; i < c.parts.size(); ++i)
            region.UnionWithRectangle(c.parts[i]);
        Graphics::CDIBBitmap picture(size, 24);
        {
            const std::unique_ptr<Graphics::IDrawSurface> surface(picture.CreateDrawSurface());
            ASSERT_NE(surface, nullptr);
            root->GetRecursiveGraphics()->Draw(*surface, &region);
        }
        const auto inPart = [&](int x, int y) {
            return std::any_of(c.parts.begin(), c.parts.end(), [&](const C2DRectangle& part) {
                return x >= part.x && x < part.x + part.width && y >= part.y && y < part.y + part.height;
            });
        };
        int different = 0, shownThrough = 0;
        for (std::size_t i = 0; i < after.size(); ++i) {
            const int x = int(i % width) - c.viewAt.x, y = int(i / width) - c.viewAt.y;
            std::uint32_t want = before[i];
            if (inPart(x, y)) {
                std::uint32_t drawn;
                std::memcpy(&drawn, picture.GetBits() + (std::size_t(y) * size.width + x) * 4, 4);
                ASSERT_TRUE(drawn >> 24 == 0xFF || drawn == 0) << x << ", " << y;
                shownThrough += drawn == 0;
                want = drawn == 0 ? before[i] : drawn;
            }
            different += after[i] != want;
        }
        EXPECT_EQ(different, 0);
        EXPECT_EQ(shownThrough, c.hole.width * c.hole.height);
        EXPECT_NE(after, before);
    }
}

// Records the rectangles the root is asked to invalidate.
class CRootRects : public Core::TIArgCommand<const C2DRectangle&>
{
public:
    std::vector<C2DRectangle> rects;
    void Execute(const C2DRectangle& rect) override { rects.push_back(rect); }
};

// Trimming by the opaque siblings above only narrows what the view draws again: a host without a
// view yet (a window being built) or whose view waits to be drawn whole gets the rectangle untrimmed;
// a view drawn already gets it trimmed.
TEST(LightWidgetAdapter, InvalidationsAreTrimmedOnlyForAViewDrawnAlready)
{
    struct CCase
    {
        const char* name;
        bool view;
        bool displayed;
        C2DRectangle atRoot;
    };
    // A (10, 10, 40 x 40) changes; the opaque sibling D above it covers its right half.
    const CCase cases[] = {
        {"no view yet", false, false, {10, 10, 40, 40}},
        {"view not drawn yet", true, false, {10, 10, 40, 40}},
        {"view drawn", true, true, {10, 10, 20, 40}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDesktopHost host;
        auto* root = new CTestWidget({0, 0}, {200, 100}, CColor(10, 20, 30));
        auto* a = new CTestWidget({10, 10}, {40, 40}, CColor(200, 0, 0));
        root->AddChild(a, true);
        root->AddChild(new CTestWidget({30, 0}, {50, 100}, CColor(0, 200, 0)), true);
        host.adapter = std::make_unique<GUI::CLightWidgetAdapter>(root, true);
        if (c.view)
            host.adapter->CreateNativeViewIn(host.ContentView());
        if (c.displayed)
            host.Desk().Display();
        CRootRects recorder;
        root->GetInvalidateRectEvent().AddListener(&recorder);
        a->InvalidateAll();
        root->GetInvalidateRectEvent().RemoveListener(&recorder);
        EXPECT_EQ(recorder.rects, std::vector<C2DRectangle>{c.atRoot});
    }
}

TEST(LightWidgetAdapter, EmptyAdapterKeepsNoBitmap)
{
    CDesktopHost host;
    auto* root = new CTestWidget({0, 0}, {0, 0}, {}, true);  // transparent: drawn through the bitmap
    host.Host(root);
    host.adapter->InvalidateView();
    host.Desk().Display();
    EXPECT_EQ(host.adapter->GetOffscreenBitmapForTest(), nullptr);
    root->SetSize({10, 10});
    host.Desk().Display();
    const Graphics::IBitmap* first = host.adapter->GetOffscreenBitmapForTest();
    ASSERT_NE(first, nullptr);
    root->SetSize({12, 10});
    host.Desk().Display();
    ASSERT_NE(host.adapter->GetOffscreenBitmapForTest(), nullptr);
    EXPECT_EQ(host.adapter->GetOffscreenBitmapForTest()->GetSize(), C2DSize(12, 10));
}

// Lifetime ------------------------------------------------------------------------------------------

struct CLifetimeCase
{
    const char* name;
    bool remove;  // removed from the tree (kept alive) rather than deleted
    bool fromInsideHandler;
};

class AdapterLifetime : public testing::TestWithParam<CLifetimeCase>
{
};

// A widget that is hovered, captured and focused leaves the tree mid-script; the script goes on over
// where it was. ASan sees any use of a stale pointer.
TEST_P(AdapterLifetime, WidgetsLeavingMidScript)
{
    CAdapterFixture f;
    CLoggingWidget* gone = f.a;
    const auto takeOut = [&f, gone, remove = GetParam().remove] {
        if (remove) {
            f.root->RemoveChild(gone);
            delete gone;  // the test owns it now
        } else {
            delete gone;
        }
    };
    f.Desk().PostMouseDown(f.Window(), {20, 20});
    f.Desk().PostMouseMove(f.Window(), {25, 25});
    f.Pump();
    ASSERT_EQ(f.adapter->GetInputManager()->GetCapture(), gone);
    ASSERT_EQ(f.adapter->GetInputManager()->GetFocus(), gone);
    // The adapter's listeners see every event of its view once it is handled: the next drag deletes
    // the widget from there, between two events of one script.
    struct CHook : Core::TIArgCommand<const GUI::IEvent&>
    {
        std::function<void()> kill;
        void Execute(const GUI::IEvent&) override
        {
            if (kill)
                std::exchange(kill, nullptr)();
        }
    } hook;
    if (GetParam().fromInsideHandler) {
        hook.kill = takeOut;
        f.adapter->GetEventProvider().AddListener(&hook);
        f.Desk().PostMouseMove(f.Window(), {26, 26});
        f.Pump();
        f.adapter->GetEventProvider().RemoveListener(&hook);
    } else {
        takeOut();
    }
    EXPECT_EQ(f.adapter->GetInputManager()->GetCapture(), nullptr);
    EXPECT_EQ(f.adapter->GetInputManager()->GetFocus(), nullptr);
    EXPECT_EQ(f.adapter->GetCursor(), nullptr);
    f.Desk().PostMouseMove(f.Window(), {30, 30});
    f.Desk().PostMouseUp(f.Window(), {30, 30});
    f.Desk().PostWheel(f.Window(), {30, 30}, 2.0);
    f.Desk().PostKeyDown(EKey::Return, '\r');
    f.Desk().PostMouseMove(f.Window(), {70, 20});
    f.Pump();
    EXPECT_EQ(f.adapter->GetInputManager()->GetCapture(), nullptr);
    EXPECT_EQ(f.log.back(), "B enter");
}

const CLifetimeCase kLifetimeCases[] = {
    {"Deleted", false, false},
    {"Removed", true, false},
    {"DeletedFromAViewCallback", false, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, AdapterLifetime, testing::ValuesIn(kLifetimeCases),
                         [](const testing::TestParamInfo<CLifetimeCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(LightWidgetAdapter, AnUnownedRootOutlivesItsAdapter)
{
    CCallLog log;
    CLoggingWidget root("R", log, {0, 0}, {50, 50});
    {
        CDesktopHost host;
        GUI::CLightWidgetAdapter adapter(&root, false);
        ASSERT_TRUE(adapter.CreateNativeViewIn(host.ContentView()));
        EXPECT_EQ(root.GetHost(), &adapter);
    }
    EXPECT_EQ(root.GetHost(), nullptr);
    EXPECT_EQ(root.GetInputManager(), nullptr);
    root.SetFocus(true);  // no host to ask any more
    EXPECT_FALSE(root.HasFocus());
}

TEST(LightWidgetAdapter, RoutingAllocatesNothing)
{
    CAdapterFixture f;
    f.log.reserve(64);
    GUI::IMouseTarget* target = f.adapter->GetMouseTarget();
    Desktop::CViewEvent event;
    event.m_Type = Desktop::EViewEventType::MouseMove;
    event.m_Location = {20, 20};
    GUI::Private::COSXNativeEvent native(f.adapter.get(), &event);
    const GUI::Private::COSXMouseEvent mouse(native, false, false, false);
    f.a->targets.logPositions = false;
    std::vector<std::string> scratch;
    scratch.reserve(64);
    std::swap(scratch, f.log);
    const std::int64_t before = TestSupport::GetAllocationCount();
    // Logging names are short enough for the strings' own buffers.
    target->OnMouseMove(mouse);
    target->OnMouseMove(mouse);
    target->OnLButtonDown(mouse);
    target->OnMouseDrag(mouse);
    target->OnLButtonUp(mouse);
    target->OnMouseLeave(mouse);
    const std::int64_t after = TestSupport::GetAllocationCount();
    EXPECT_EQ(after - before, 0);
    std::swap(scratch, f.log);
    EXPECT_FALSE(scratch.empty());
}

// A chain of 40 widgets, each at (1, 1) in the one before, deeper than the walk keeps on its stack,
// with refusing children laid over the chain at depth 6 (two levels of them) and at depth 31: the
// walk backs out of them, resumes the scan where it left it and reaches the deepest widget.
TEST(LightWidgetAdapter, DeepTreesAndRefusingSubtrees)
{
    CDesktopHost host;
    CCallLog log;
    auto* root = new CLoggingWidget("R", log, {0, 0}, {300, 200});
    std::vector<GUI::CLightWidget*> chain;
    GUI::CLightWidget* parent = root;
    constexpr int kDepth = 40;
    for (int k = 0; k < kDepth; ++k) {
        GUI::CLightWidget* link = k + 1 < kDepth ? new CTestWidget({1, 1}, {120 - 2 * k, 120 - 2 * k})
                                                 : new CLoggingWidget("Z", log, {1, 1}, {42, 42});
        parent->AddChild(link, true);
        chain.push_back(link);
        parent = link;
    }
    const auto refusing = [](C2DSize size) {
        auto* widget = new CTestWidget({0, 0}, size);
        widget->drawer.hitRule = [](const C2DPoint&) { return false; };
        return widget;
    };
    CTestWidget* q = refusing({100, 100});
    q->AddChild(refusing({90, 90}), true);
    chain[5]->AddChild(q, true);
    chain[30]->AddChild(refusing({50, 50}), true);
    host.Host(root);
    host.Pump();
    log.clear();

    // Z lies at (40, 40) in the window.
    EXPECT_EQ(GUI::CLightWidgetAdapter::HitTest(root, {50, 50}), chain.back());
    host.Desk().PostMouseMove(host.Window(), {50, 50});
    host.Desk().PostMouseMove(host.Window(), {51, 53});
    host.Pump();
    EXPECT_EQ(log, CCallLog({"Z enter (10,10)", "Z move (10,10)", "Z move (11,13)"}));
    chain[20]->SetVisible(false);
    EXPECT_EQ(GUI::CLightWidgetAdapter::HitTest(root, {50, 50}), chain[19]);
}

// Widgets whose corner lies at the int limit: a move gives the widget the window point less its
// position in the host (the opposite of that position saturating), whether the pointer enters it
// or moves over it, as the hit test's own sums of the same positions may differ there.
TEST(LightWidgetAdapter, MovesAtTheIntLimitCarryThePointLessThePositionInTheHost)
{
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    struct CCase
    {
        const char* name;
        int cornerX;
        bool nested;  // X at (1, 0) in a widget at the corner, else X at the corner
    };
    const CCase cases[] = {
        {"child at the limit", kMin, false},
        {"child next to the limit", kMin + 1, false},
        {"grandchild under a child at the limit", kMin, true},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDesktopHost host;
        CCallLog log;
        auto* root = new CLoggingWidget("R", log, {0, 0}, {300, 200});
        auto* x = new CLoggingWidget("X", log, {c.nested ? 1 : c.cornerX, 0}, {kMax - 1, 100});
        if (c.nested) {
            auto* parent = new CTestWidget({c.cornerX, 0}, {kMax, 100});
            parent->AddChild(x, true);
            root->AddChild(parent, true);
        } else {
            root->AddChild(x, true);
        }
        host.Host(root);
        GUI::IMouseTarget& routing = *host.adapter->GetMouseTarget();
        routing.OnMouseMove(CFakeMouseEvent({-5, 10}));  // the pointer enters X
        routing.OnMouseMove(CFakeMouseEvent({-5, 10}));
        // -5 less the corner (at least kMin + 1 once saturated) is kMax - 5.
        EXPECT_EQ(log, CCallLog({"X enter (2147483642,10)", "X move (2147483642,10)"}));
    }
}

// Custom and isolation widgets ------------------------------------------------------------------------

TEST(IsolationWidget, MovesIntoAnotherHostViewWithItsSubtree)
{
    CDesktopHost host;
    Desktop::CDesktopView first({0, 0, 100, 100});
    Desktop::CDesktopView second({0, 0, 100, 100});
    host.Window().GetContentView()->AddSubview(&first);
    host.Window().GetContentView()->AddSubview(&second);
    GUI::CIsolationWidget isolation;
    isolation.SetPosition({0, 0});
    isolation.SetSize({80, 60});
    ASSERT_TRUE(isolation.CreateInNativeView(first.GetHandle()));
    GUI::CCustomWidget window;
    window.SetPosition({5, 5});
    window.SetSize({50, 40});
    ASSERT_TRUE(window.CreateInParent(&isolation));
    GUI::CCustomWidget inner;
    inner.SetSize({10, 10});
    ASSERT_TRUE(inner.CreateInParent(&window));
    void* const windowView = window.GetNativeHandle();
    GUI::ReparentWidgetView(isolation.GetNativeHandle(), second.GetHandle());
    EXPECT_EQ(GUI::GetParentNativeView(isolation.GetNativeHandle()), second.GetHandle());
    EXPECT_EQ(window.GetNativeHandle(), windowView);
    EXPECT_EQ(GUI::GetParentNativeView(windowView), isolation.GetNativeHandle());
    EXPECT_EQ(GUI::GetParentNativeView(inner.GetNativeHandle()), windowView);
    EXPECT_EQ(window.GetPosition(), C2DPoint(5, 5));
    EXPECT_TRUE(first.GetSubviews().empty());
    isolation.DestroyNativeView();
    EXPECT_FALSE(window.IsCreated());
    EXPECT_FALSE(inner.IsCreated());
    EXPECT_TRUE(second.GetSubviews().empty());
}

TEST(IsolationWidget, DestroyingItRemovesEveryViewBelow)
{
    CDesktopHost host;
    auto isolation = std::make_unique<GUI::CIsolationWidget>();
    isolation->SetSize({80, 60});
    ASSERT_TRUE(isolation->CreateInNativeView(host.ContentView()));
    GUI::CCustomWidget child;
    ASSERT_TRUE(child.CreateInParent(isolation.get()));
    GUI::CLightWidgetAdapter* adapter = nullptr;
    auto* root = new CTestWidget({0, 0}, {10, 10});
    adapter = new GUI::CLightWidgetAdapter(root, true);
    ASSERT_TRUE(adapter->CreateInParent(&child));
    isolation.reset();
    EXPECT_FALSE(child.IsCreated());
    EXPECT_FALSE(adapter->IsCreated());
    EXPECT_TRUE(host.Window().GetContentView()->GetSubviews().empty());
    delete adapter;
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::GUITest
