/*
 * Tests the image drawers by recording the draw calls they make on a recording surface and the
 * redraws they request. The film strip drawer shows one frame's slice of a strip image, and the
 * two-image bar splits its length into margins, a lit part and an unlit part. The multi-image
 * drawer sizes itself to its largest images, and the pushable graphics pick an image from a state
 * value. Hit tests read each image's mask, built here in grey 50 to miss and grey 52 to hit.
 * Hostile frame counts, values and margins must run through without failing, and a last test draws
 * onto a bitmap and writes it as a PNG.
 */
#include "Widgets/Images/MultiBitmapLinearDrawer.h"
#include "Widgets/Images/MultiFilmStripDrawer.h"
#include "Widgets/Images/MultiImageDrawer.h"
#include "Widgets/Images/PushableImageWidgetGraphics.h"

#include "Support/PngOutput.h"
#include "Support/RecordingSurface.h"
#include "support/RedrawRecorder.h"
#include "support/TestImages.h"

#include "Core/Value.h"
#include "Graphics/Simple2DRegion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace Zephal::DataModel::GUIWidgets {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using Graphics::CColor;
using Graphics::CMultiFilmStripDrawer;
using Graphics::CMultiImageDrawer;
using TestSupport::CRecordingSurface;
using WidgetsTest::CRedrawRecorder;
using WidgetsTest::CTestImages;

// The recording surface keeps each call's source as a plain pointer. Casting to the IImage base
// first gives the address it compares equal to, because a base pointer can sit at a different
// address than the derived one.
const void* AsImage(const Graphics::ISharedImage* image)
{
    return static_cast<const Graphics::IImage*>(image);
}

// ---- film strip ----

struct CStripCase
{
    // Height of the whole vertical strip, which holds five frames.
    int stripHeight;
    int frame;
    // Expected top row of the frame inside the strip.
    int sourceY;
};

TEST(MultiFilmStripDrawer, FrameKStartsAtKTimesTheStripOverTheCount)
{
    // Frame k starts at k times the strip height over the count, truncated. With 102 and frame 3
    // that is 306 / 5 = 61.2, so 61, not 3 * 20 = 60. Frame 4 gives 408 / 5 = 81.6, so 81.
    const CStripCase cases[] = {{100, 2, 40}, {102, 0, 0}, {102, 1, 20}, {102, 2, 40}, {102, 3, 61}, {102, 4, 81}};
    for (const CStripCase& c : cases) {
        CTestImages images;
        CMultiFilmStripDrawer drawer;
        drawer.GetCatalog().SetCount(1);
        drawer.GetCatalog().SetImage(0, images.Make(C2DSize(10, c.stripHeight), CColor(1, 2, 3)), nullptr);
        drawer.SetFramesCount(5);
        drawer.UpdateSize();
        // The frame height is also truncated: 102 / 5 = 20.
        EXPECT_EQ(drawer.GetSize(), C2DSize(10, c.stripHeight / 5));
        drawer.SetFrame(c.frame);
        CRecordingSurface surface;
        // With no region the whole frame goes out in a single call.
        drawer.Draw(surface, nullptr);
        ASSERT_EQ(surface.GetCalls().size(), 1u);
        const auto& call = surface.GetCalls()[0];
        EXPECT_EQ(call.from, C2DPoint(0, c.sourceY)) << c.stripHeight << " frame " << c.frame;
        EXPECT_EQ(call.to, C2DPoint(0, 0));
        EXPECT_EQ(call.rect.height, c.stripHeight / 5);
    }
}

TEST(MultiFilmStripDrawer, HorizontalStripsAndRegionsDrawOnlyTheBox)
{
    CTestImages images;
    CMultiFilmStripDrawer drawer;
    drawer.GetCatalog().SetCount(1);
    drawer.GetCatalog().SetImage(0, images.Make(C2DSize(80, 10), CColor(1, 2, 3)), nullptr);
    // A strip laid out across: the four frames sit side by side, each 80 / 4 = 20 wide.
    drawer.SetVertical(0);
    drawer.SetFramesCount(4);
    drawer.UpdateSize();
    EXPECT_EQ(drawer.GetSize(), C2DSize(20, 10));
    drawer.SetFrame(3);
    Graphics::CSimple2DRegion region(C2DRectangle(5, 2, 4, 3));
    CRecordingSurface surface;
    // Frame 3 starts at x 60 in the strip, so the region's box at (5, 2) reads from 60 + 5 = 65.
    // Only the box's 4 columns are drawn, not the frame's full 20.
    drawer.Draw(surface, &region);
    ASSERT_EQ(surface.GetCalls().size(), 1u);
    EXPECT_EQ(surface.GetCalls()[0].from, C2DPoint(65, 2));
    EXPECT_EQ(surface.GetCalls()[0].to, C2DPoint(5, 2));
    EXPECT_EQ(surface.GetCalls()[0].rect.width, 4);
}

TEST(MultiFilmStripDrawer, TheMaskOfTheFrameOnScreenDecidesHits)
{
    CTestImages images;
    CMultiFilmStripDrawer drawer;
    drawer.GetCatalog().SetCount(1);
    // Two 10 x 10 frames: the mask of frame 0 is grey 50 (miss), that of frame 1 grey 52 (hit).
    const auto& strip = images.Make(C2DSize(10, 20), CColor(9, 9, 9));
    Graphics::CDIBBitmap mask(C2DSize(10, 20), 32);
    {
        std::unique_ptr<Graphics::IDrawSurface> paint(mask.CreateDrawSurface());
        paint->SetFillColor(CColor(50, 50, 50));
        paint->FillRectangle(C2DRectangle(0, 0, 10, 10));
        paint->SetFillColor(CColor(52, 52, 52));
        paint->FillRectangle(C2DRectangle(0, 10, 10, 10));
    }
    // The mask spans the whole strip, so a hit at (5, 5) reads row 5 for frame 0 and row 15 for
    // frame 1.
    drawer.GetCatalog().SetImage(0, strip, &mask);
    drawer.SetFramesCount(2);
    EXPECT_FALSE(drawer.HitTest(C2DPoint(5, 5)));
    drawer.SetFrame(1);
    EXPECT_TRUE(drawer.HitTest(C2DPoint(5, 5)));
}

TEST(MultiFilmStripDrawer, SwitchingBetweenSlotsOfOneImageDoesNotRedraw)
{
    CTestImages images;
    CMultiFilmStripDrawer drawer;
    // Counts the redraws the drawer requests from here on.
    CRedrawRecorder redraws(drawer);
    const auto& shared = images.Make(C2DSize(10, 10), CColor(1, 1, 1));
    drawer.GetCatalog().SetCount(3);
    drawer.GetCatalog().SetImage(0, shared, nullptr);
    drawer.GetCatalog().SetImage(1, shared, nullptr);
    drawer.GetCatalog().SetImage(2, images.Make(C2DSize(10, 10), CColor(2, 2, 2)), nullptr);
    // Slot 1 holds the same image as slot 0, so the switch requests no redraw.
    drawer.SetImageIndex(1);
    EXPECT_EQ(redraws.GetCount(), 0);
    drawer.SetImageIndex(2);
    drawer.SetImageIndex(2);
    drawer.SetFrame(0);
    drawer.SetFrame(7);
    // Only two of the five calls above may redraw. The repeated index to slot 2 requests none.
    EXPECT_EQ(redraws.GetCount(), 2);
}

// ---- the two-image bar ----

struct CBarPart
{
    // Where the part landed, taken from the call's destination.
    C2DRectangle rect;
    // True when the part came from the on catalog's image.
    bool lit;
};

// The parts the bar drew, each with the catalog it came from.
std::vector<CBarPart> DrawnParts(CMultiBitmapLinearDrawer& bar, bool inPlace = true)
{
    CRecordingSurface surface;
    bar.Draw(surface, nullptr);
    std::vector<CBarPart> parts;
    for (const auto& call : surface.GetCalls()) {
        const bool lit = call.source == AsImage(bar.GetOnCatalog().GetImage(0));
        // Every call must draw one of the two catalogs' images and nothing else.
        EXPECT_TRUE(lit || call.source == AsImage(bar.GetOffCatalog().GetImage(0)));
        if (inPlace) {
            EXPECT_EQ(call.from, call.to) << "each part shows the pixels of its own place";
        }
        parts.push_back({C2DRectangle(call.to.x, call.to.y, call.rect.width, call.rect.height), lit});
    }
    return parts;
}

// Off is dark blue with a grey 50 mask, which misses hits. On is orange with a grey 52 mask, which
// hits. The bar is then sized to the images.
void FillBar(CMultiBitmapLinearDrawer& bar, CTestImages& images, C2DSize size, int offGrey = 50, int onGrey = 52)
{
    bar.GetOffCatalog().SetCount(1);
    bar.GetOnCatalog().SetCount(1);
    bar.GetOffCatalog().SetImage(0, images.Make(size, CColor(0, 0, 90)), &images.MakeMask(size, offGrey));
    bar.GetOnCatalog().SetImage(0, images.Make(size, CColor(250, 200, 0)), &images.MakeMask(size, onGrey));
    bar.FitSizeToImages();
}

struct CBarCase
{
    const char* name;
    bool horizontal;
    bool reversed;
    float value;
    std::vector<CBarPart> parts;
};

TEST(MultiBitmapLinearDrawer, DrawsMarginsLitAndUnlitParts)
{
    // Parts come in order: margin before, lit, unlit, margin after, and all four are drawn even at
    // zero length. The inner length is 100 - 10 - 10 = 80, so at 0.5 the lit part is 40 long and
    // starts at 10. In these cases the leading margin shows lit once the value is above zero, and
    // the trailing margin only when the value is full.
    const CBarCase cases[] = {
        {"half",
         true,
         false,
         0.5f,
         {{{0, 0, 10, 10}, true}, {{10, 0, 40, 10}, true}, {{50, 0, 40, 10}, false}, {{90, 0, 10, 10}, false}}},
        {"zero",
         true,
         false,
         0.0f,
         {{{0, 0, 10, 10}, false}, {{10, 0, 0, 10}, true}, {{10, 0, 80, 10}, false}, {{90, 0, 10, 10}, false}}},
        {"one",
         true,
         false,
         1.0f,
         {{{0, 0, 10, 10}, true}, {{10, 0, 80, 10}, true}, {{90, 0, 0, 10}, false}, {{90, 0, 10, 10}, true}}},
    };
    for (const CBarCase& c : cases) {
        CTestImages images;
        CMultiBitmapLinearDrawer bar;
        FillBar(bar, images, C2DSize(100, 10));
        bar.SetHorizontal(c.horizontal);
        bar.SetMarginBefore(10);
        bar.SetMarginAfter(10);
        bar.SetValue(c.value);
        const auto parts = DrawnParts(bar);
        ASSERT_EQ(parts.size(), c.parts.size()) << c.name;
        for (size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(parts[i].rect, c.parts[i].rect) << c.name << " part " << i;
            EXPECT_EQ(parts[i].lit, c.parts[i].lit) << c.name << " part " << i;
        }
    }
}

TEST(MultiBitmapLinearDrawer, AVerticalBarFillsFromTheBottomAndReversalSwapsTheImages)
{
    for (bool reversed : {false, true}) {
        CTestImages images;
        CMultiBitmapLinearDrawer bar;
        FillBar(bar, images, C2DSize(10, 100));
        bar.SetValue(0.25f);
        bar.SetReversed(reversed);
        const auto parts = DrawnParts(bar);
        ASSERT_EQ(parts.size(), 4u);
        // The bar is vertical here, so the length is the height of 100. At 0.25 the 25 lit pixels
        // lie at the bottom, from 75 down, and the 75 above them are the other part. Reversal
        // keeps this geometry and only swaps which image each part shows.
        EXPECT_EQ(parts[1].rect, C2DRectangle(0, 0, 10, 75));
        EXPECT_EQ(parts[1].lit, reversed);
        EXPECT_EQ(parts[2].rect, C2DRectangle(0, 75, 10, 25));
        EXPECT_EQ(parts[2].lit, !reversed);
        // Hits use the masks of the unreversed split: grey 52 (on) hits, grey 50 (off) misses.
        EXPECT_TRUE(bar.HitTest(C2DPoint(5, 80)));
        EXPECT_FALSE(bar.HitTest(C2DPoint(5, 10)));
    }
}

TEST(MultiBitmapLinearDrawer, LitLengthRoundsAHalfUp)
{
    struct
    {
        int length;
        float value;
        int lit;
    } const cases[] = {{7, 0.5f, 4}, {7, 0.07f, 0}, {100, 0.25f, 25}, {80, 1.0f, 80}};
    for (const auto& c : cases) {
        CMultiBitmapLinearDrawer bar;
        // Horizontal, so the length is the width of 7 and not the height of 3.
        bar.SetHorizontal(true);
        bar.SetSize(C2DSize(c.length, 3));
        bar.SetValue(c.value);
        EXPECT_EQ(bar.GetLitLength(), c.lit) << c.length << " x " << c.value;
    }
}

TEST(MultiBitmapLinearDrawer, EqualValuesAndNaNFireNothing)
{
    CMultiBitmapLinearDrawer bar;
    bar.SetSize(C2DSize(10, 50));
    CRedrawRecorder redraws(bar);
    // The value already starts at 0 and NaN is refused, so neither call redraws and the value
    // stays 0.
    bar.SetValue(0.0f);
    bar.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(redraws.GetCount(), 0);
    EXPECT_EQ(bar.GetValue(), 0.0f);
    bar.SetValue(0.3f);
    bar.SetValue(0.3f);
    bar.SetMarginBefore(0);
    bar.SetHorizontal(false);
    bar.SetReversed(false);
    bar.SetImageIndex(0);
    // The later setters write the settings the bar already has, so the single redraw comes from
    // the move to 0.3 and covers the whole 10 x 50 bar.
    ASSERT_EQ(redraws.GetCount(), 1);
    EXPECT_EQ(redraws.GetRects()[0], C2DRectangle(0, 0, 10, 50));
}

// ---- single image and state images ----

TEST(MultiImageDrawer, FitsToTheLargestWidthAndHeightSeparately)
{
    CTestImages images;
    CMultiImageDrawer drawer;
    drawer.GetCatalog().SetCount(3);
    drawer.GetCatalog().SetImage(0, images.Make(C2DSize(30, 10), CColor(1, 1, 1)), nullptr);
    drawer.GetCatalog().SetImage(2, images.Make(C2DSize(10, 30), CColor(1, 1, 1)), nullptr);
    drawer.FitSizeToImages();
    // The width comes from slot 0 and the height from slot 2. The empty slot 1 adds nothing.
    EXPECT_EQ(drawer.GetSize(), C2DSize(30, 30));
    // A drawer with no images measures 0 x 0.
    EXPECT_EQ(CMultiImageDrawer().GetMaxImageSize(), C2DSize(0, 0));
}

TEST(MultiImageDrawer, GreyFiftyMissesAndFiftyTwoHits)
{
    for (int grey : {50, 52}) {
        CTestImages images;
        CMultiImageDrawer drawer;
        drawer.GetCatalog().SetCount(1);
        drawer.GetCatalog().SetImage(0, images.Make(C2DSize(8, 8), CColor(1, 1, 1)),
                                     &images.MakeMask(C2DSize(8, 8), grey));
        EXPECT_EQ(drawer.HitTest(C2DPoint(3, 3)), grey == 52) << grey;
        // x 8 lies just past the 8-wide image, so it misses even over a grey 52 mask.
        EXPECT_FALSE(drawer.HitTest(C2DPoint(8, 3)));
    }
}

TEST(PushableImageWidgetGraphics, FollowsTheStateWithOneRedraw)
{
    CTestImages images;
    // The graphics follow this value: setting it below chooses the slot image and requests the
    // redraw.
    Core::TValue<PushableWidget::EStateValue> state(PushableWidget::kNormal);
    CPushableImageWidgetGraphics graphics(state);
    std::vector<const Graphics::ISharedImage*> slots;
    // One distinct red per state slot, 0 to 4.
    for (int slot : {0, 1, 2, 3, 4}) {
        slots.push_back(&images.Make(C2DSize(12, 6), CColor(40 * slot, 0, 0)));
        graphics.SetImage(slot, *slots.back(), nullptr);
    }
    graphics.FitSizeToImages();
    EXPECT_EQ(graphics.GetSize(), C2DSize(12, 6));
    CRedrawRecorder redraws(graphics);
    state.Set(PushableWidget::kMouseOver);
    ASSERT_EQ(redraws.GetCount(), 1);
    EXPECT_EQ(redraws.GetRects()[0], C2DRectangle(0, 0, 12, 6));
    CRecordingSurface surface;
    graphics.Draw(surface, nullptr);
    ASSERT_EQ(surface.GetCalls().size(), 1u);
    // The catalog keeps its own share of the image; the drawn one is the slot-3 share.
    EXPECT_NE(surface.GetCalls()[0].source, nullptr);
    EXPECT_TRUE(graphics.HitTest(C2DPoint(1, 1)));
    EXPECT_FALSE(graphics.IsTransparent());
}

TEST(PushableImageWidgetGraphics, AnEmptyStateSlotDrawsAndHitsNothing)
{
    CTestImages images;
    Core::TValue<PushableWidget::EStateValue> state(PushableWidget::kNormal);
    CPushableImageWidgetGraphics graphics(state);
    // Only slot 1 gets an image, while the mouse-over state shows a different slot, which is
    // empty.
    graphics.SetImage(1, images.Make(C2DSize(12, 6), CColor(1, 1, 1)), nullptr);
    graphics.FitSizeToImages();
    state.Set(PushableWidget::kMouseOver);
    CRecordingSurface surface;
    graphics.Draw(surface, nullptr);
    EXPECT_TRUE(surface.GetCalls().empty());
    EXPECT_FALSE(graphics.HitTest(C2DPoint(1, 1)));
    EXPECT_TRUE(graphics.IsTransparent());
}

// ---- hostile numbers ----

TEST(ImageDrawersHostile, FramesCountsAndValuesFromSkinsNeverDivideByZeroOrOverflow)
{
    CTestImages images;
    // Counts below one act as a single frame, so the size stays 10 x 40. A billion frames truncate
    // the height to 40 / 1000000000 = 0.
    for (int frames : {0, -1, 1000000000, std::numeric_limits<int>::min()}) {
        CMultiFilmStripDrawer drawer;
        drawer.GetCatalog().SetCount(1);
        drawer.GetCatalog().SetImage(0, images.Make(C2DSize(10, 40), CColor(1, 1, 1)), nullptr);
        drawer.SetFramesCount(frames);
        drawer.UpdateSize();
        EXPECT_EQ(drawer.GetSize(), frames < 1 ? C2DSize(10, 40) : C2DSize(10, 0)) << frames;
        // Extreme frame indexes and a far hit point check nothing. These calls only have to run
        // through.
        for (int frame : {0, 5, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
            drawer.SetFrame(frame);
            CRecordingSurface surface;
            drawer.Draw(surface, nullptr);
            drawer.HitTest(C2DPoint(std::numeric_limits<int>::max(), 3));
        }
    }
    const float values[] = {-1e30f, 1e30f, std::numeric_limits<float>::infinity(), 2.0f, -0.5f};
    // The margins cover several cases: larger than the bar, negative, and the int extremes.
    // Whatever they are, the bar still draws its four parts.
    const int margins[] = {0, 60, 200, -50, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    for (bool horizontal : {false, true})
        for (float value : values)
            for (int margin : margins) {
                CMultiBitmapLinearDrawer bar;
                FillBar(bar, images, C2DSize(100, 100));
                bar.SetHorizontal(horizontal);
                bar.SetMarginBefore(margin);
                bar.SetMarginAfter(margin);
                bar.SetValue(value);
                EXPECT_EQ(DrawnParts(bar, false).size(), 4u);
                bar.HitTest(C2DPoint(50, 50));
            }
}

// A picture to look at: a knob-like strip frame, a half-lit bar and a state image side by side.
TEST(ImageDrawersPicture, DrawsOnCairo)
{
    CTestImages images;
    Graphics::CDIBBitmap target(C2DSize(130, 40), 32);
    std::unique_ptr<Graphics::IDrawSurface> surface(target.CreateDrawSurface());
    surface->SetFillColor(CColor(255, 255, 255));
    surface->FillRectangle(C2DRectangle(0, 0, 130, 40));

    CMultiFilmStripDrawer strip;
    strip.GetCatalog().SetCount(1);
    strip.GetCatalog().SetImage(
        0, images.MakeStrip(C2DSize(30, 30), 8, true, [](int k) { return CColor(30 * k, 0, 255 - 30 * k); }), nullptr);
    strip.SetFramesCount(8);
    strip.UpdateSize();
    strip.SetFrame(7);
    strip.Draw(*surface, nullptr);

    CMultiBitmapLinearDrawer bar;
    FillBar(bar, images, C2DSize(60, 10));
    bar.SetHorizontal(true);
    bar.SetMarginBefore(5);
    bar.SetMarginAfter(5);
    bar.SetValue(0.5f);
    // The 60 x 10 bar is drawn at (40, 10). Its lit length is (60 - 5 - 5) * 0.5 = 25, so with the
    // lit leading margin, screen x 40 to 70 is orange and x 70 to 100 is dark blue.
    surface->Translate(C2DPoint(40, 10));
    bar.Draw(*surface, nullptr);
    // The surface is released before the bitmap is written and read back.
    surface.reset();
    EXPECT_FALSE(TestSupport::WritePng(target, "image_drawers.png").empty());
    EXPECT_EQ(TestSupport::PixelAt(target, 10, 10), 0xFFD2'002Du);  // frame 7: 210, 0, 45
    // 0xFFFAC800 is the on image's (250, 200, 0), and 0xFF00005A below is the off image's (0, 0,
    // 90).
    EXPECT_EQ(TestSupport::PixelAt(target, 50, 15), 0xFFFA'C800u);  // lit
    EXPECT_EQ(TestSupport::PixelAt(target, 90, 15), 0xFF00'005Au);  // unlit
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets
