/*
 * Tests the nine-part frame graphics CImageGroupBoxGraphics: four corners, four edges and a
 * centre, indexed in the order top-left, top-right, bottom-left, bottom-right, top, left, right,
 * bottom, centre. Each test fills parts through FillFrame with solid images from CImages, then
 * calls SetSize, which is what lays the parts out, and only then draws, hit-tests or reads part
 * rectangles. The drawing checks read the DrawImage calls a recording surface keeps, where origin
 * is the part's corner and to is a tile's offset inside the part. The last tests go through the
 * CGUIImageGroupBox widget, which reaches the same graphics through GetGraphics.
 */
#include "Widgets/Images/ImageGroupBox.h"

#include "Support/PngOutput.h"
#include "Support/RecordingSurface.h"
#include "support/RedrawRecorder.h"

#include "Graphics/DrawSurface.h"
#include "Graphics/Image.h"
#include "Graphics/SharedBitmap.h"
#include "Graphics/Simple2DRegion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace Zephal::DataModel::GUIWidgets {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using Graphics::CColor;
using Box = CImageGroupBoxGraphics;

// Images of one colour, kept alive for the boxes that share them.
class CImages
{
public:
    // Paints a 32-bit bitmap with one colour, takes an image of it and stores it. The returned
    // reference stays valid for the life of this object.
    const Graphics::ISharedImage& Make(C2DSize size, CColor colour)
    {
        Graphics::CDIBBitmap bitmap(size, 32);
        {
            // The block ends the surface before CreateImage, so the image is taken from the
            // finished painting.
            std::unique_ptr<Graphics::IDrawSurface> paint(bitmap.CreateDrawSurface());
            paint->SetFillColor(colour);
            paint->FillRectangle(C2DRectangle(0, 0, size.width, size.height));
        }
        m_Images.emplace_back(dynamic_cast<Graphics::ISharedImage*>(bitmap.CreateImage()));
        return *m_Images.back();
    }

private:
    // The vector holds pointers, so growth moves only the pointers and never the images that
    // earlier references point to.
    std::vector<std::unique_ptr<Graphics::ISharedImage>> m_Images;
};

// 10 x 10 corners, edges 10 thick (4 long), an 8 x 8 centre; every part but those skipped.
void FillFrame(Box& box, CImages& images, const std::vector<int>& skipped = {})
{
    // Sizes are indexed by part: the top and bottom edges are 4 wide and 10 high, the left and
    // right edges 10 wide and 4 high.
    const C2DSize sizes[Box::kPartCount] = {{10, 10}, {10, 10}, {10, 10}, {10, 10}, {4, 10},
                                            {10, 4},  {10, 4},  {4, 10},  {8, 8}};
    // Every part has a distinct colour, so a pixel in the bitmap test tells which part was drawn
    // there.
    const CColor colours[Box::kPartCount] = {{200, 0, 0},   {0, 200, 0},   {0, 0, 200},   {200, 200, 0},  {90, 90, 90},
                                             {120, 120, 0}, {0, 120, 120}, {120, 0, 120}, {250, 250, 250}};
    // A skipped part gets no image, which the transparency and hit tests rely on.
    for (int part = 0; part < Box::kPartCount; ++part)
        if (std::find(skipped.begin(), skipped.end(), part) == skipped.end())
            box.SetImage(part, images.Make(sizes[part], colours[part]), nullptr);
}

// At 100 x 60 each corner keeps its image size at its own corner, and edges fill the gaps between
// them: the top edge runs from 10 to 100 - 10 = 90, so it is 80 wide, and the sides are 60 - 10 -
// 10 = 40 high.
TEST(ImageGroupBox, LaysTheNinePartsOutAroundTheCentre)
{
    CImages images;
    Box box;
    FillFrame(box, images);
    box.SetSize(C2DSize(100, 60));
    const C2DRectangle expected[Box::kPartCount] = {
        {0, 0, 10, 10},  {90, 0, 10, 10},  {0, 50, 10, 10},  {90, 50, 10, 10}, {10, 0, 80, 10},
        {0, 10, 10, 40}, {90, 10, 10, 40}, {10, 50, 80, 10}, {10, 10, 80, 40},
    };
    for (int part = 0; part < Box::kPartCount; ++part)
        EXPECT_EQ(box.GetPartRectangle(part), expected[part]) << Box::kPartSuffixes[part];
    // An index one past the last part, or a negative one, yields an empty rectangle rather than
    // failing.
    EXPECT_EQ(box.GetPartRectangle(9), C2DRectangle(0, 0, 0, 0));
    EXPECT_EQ(box.GetPartRectangle(-1), C2DRectangle(0, 0, 0, 0));
}

// At 15 x 15 the top edge would be 15 - 10 - 10 = -5 wide and ends up 0 wide. The right-hand
// corners start at 15 - 10 = 5, overlapping the left ones.
TEST(ImageGroupBox, ABoxSmallerThanItsCornersOverlapsThemInPartOrder)
{
    CImages images;
    Box box;
    FillFrame(box, images);
    box.SetSize(C2DSize(15, 15));
    EXPECT_EQ(box.GetPartRectangle(Box::kTop), C2DRectangle(10, 0, 0, 10));
    EXPECT_EQ(box.GetPartRectangle(Box::kTopRight), C2DRectangle(5, 0, 10, 10));
    EXPECT_EQ(box.GetPartRectangle(Box::kCenter), C2DRectangle(10, 10, 0, 0));
    TestSupport::CRecordingSurface surface;
    box.Draw(surface, nullptr);
    // Only the corners have area; each is drawn whole at its own origin, the top-right one over the
    // top-left one.
    const auto copies = surface.GetCallsNamed("DrawImage");
    // The edges and centre have no area, so they produce no DrawImage calls.
    ASSERT_EQ(copies.size(), 4u);
    const C2DPoint origins[] = {{0, 0}, {5, 0}, {0, 5}, {5, 5}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(copies[i].origin, origins[i]) << i;
        EXPECT_EQ(copies[i].rect, C2DRectangle(0, 0, 10, 10)) << i;
        EXPECT_EQ(copies[i].to, C2DPoint(0, 0)) << i;
    }
    // Draw leaves the surface's translation as it found it.
    EXPECT_EQ(surface.GetTranslation(), C2DPoint(0, 0));
}

// With only a centre image the centre takes the whole box. Its 30 x 25 tiles start at the centre's
// own top-left, and the last column and row are cut to what is left: 70 - 60 = 10 and 40 - 25 =
// 15.
TEST(ImageGroupBox, EdgesAndTheCentreTileFromTheirOwnCorner)
{
    CImages images;
    Box box;
    box.SetImage(Box::kCenter, images.Make(C2DSize(30, 25), CColor(1, 2, 3)), nullptr);
    box.SetSize(C2DSize(70, 40));
    EXPECT_EQ(box.GetPartRectangle(Box::kCenter), C2DRectangle(0, 0, 70, 40));
    TestSupport::CRecordingSurface surface;
    box.Draw(surface, nullptr);
    const auto copies = surface.GetCallsNamed("DrawImage");
    // The calls come row by row, so copies 0 to 2 are the top row and copy 5 is the bottom-right
    // tile.
    ASSERT_EQ(copies.size(), 6u);  // 3 columns (30, 30, 10) by 2 rows (25, 15)
    EXPECT_EQ(copies[0].to, C2DPoint(0, 0));
    EXPECT_EQ(copies[0].rect, C2DRectangle(0, 0, 30, 25));
    EXPECT_EQ(copies[2].to, C2DPoint(60, 0));
    EXPECT_EQ(copies[2].rect, C2DRectangle(0, 0, 10, 25));
    EXPECT_EQ(copies[5].to, C2DPoint(60, 25));
    EXPECT_EQ(copies[5].rect, C2DRectangle(0, 0, 10, 15));

    // In a full frame the top edge starts its tiles at its own left end, after the corner.
    Box frame;
    FillFrame(frame, images);
    frame.SetSize(C2DSize(100, 60));
    TestSupport::CRecordingSurface framed;
    frame.Draw(framed, nullptr);
    // Only the top edge has its origin at (10, 0); the left edge and centre start at y = 10.
    std::vector<TestSupport::CDrawCall> topTiles;
    for (const auto& call : framed.GetCallsNamed("DrawImage"))
        if (call.origin == C2DPoint(10, 0))
            topTiles.push_back(call);
    ASSERT_EQ(topTiles.size(), 20u);  // 80 pixels of 4-pixel tiles
    EXPECT_EQ(topTiles[0].to, C2DPoint(0, 0));
    EXPECT_EQ(topTiles[19].to, C2DPoint(76, 0));
}

// The region lies wholly inside the bottom-right corner, which spans 90..100 by 50..60, so no
// other part is drawn.
TEST(ImageGroupBox, DrawsOnlyThePartsTheRegionTouches)
{
    CImages images;
    Box box;
    FillFrame(box, images);
    box.SetSize(C2DSize(100, 60));
    const Graphics::CSimple2DRegion corner(C2DRectangle(92, 52, 5, 5));
    TestSupport::CRecordingSurface surface;
    box.Draw(surface, &corner);
    const auto copies = surface.GetCallsNamed("DrawImage");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].origin, C2DPoint(90, 50));
    // The source offset is the region's corner less the part's: 92 - 90 and 52 - 50.
    EXPECT_EQ(copies[0].from, C2DPoint(2, 2));  // the part of the corner inside the region
    EXPECT_EQ(copies[0].rect, C2DRectangle(2, 2, 5, 5));
}

// One missing corner (0), edge (4) or centre (8) each makes the box transparent. So does an alpha
// image on a part, even at alpha 255, and so does a box with no images.
TEST(ImageGroupBox, OpaqueOnlyWhenEveryPartIsAnOpaqueImage)
{
    CImages images;
    Box full;
    FillFrame(full, images);
    EXPECT_FALSE(full.IsTransparent());
    for (const int missing : {0, 4, 8}) {
        Box partial;
        FillFrame(partial, images, {missing});
        EXPECT_TRUE(partial.IsTransparent()) << missing;
    }
    Box blended;
    FillFrame(blended, images);
    blended.SetAlphaImage(Box::kTop, images.Make(C2DSize(4, 10), CColor(9, 9, 9)), nullptr, 255);
    EXPECT_TRUE(blended.IsTransparent());
    EXPECT_TRUE(Box().IsTransparent());
}

// A new image asks for a redraw of the whole box but leaves the part rectangles from the last
// SetSize.
TEST(ImageGroupBox, ANewImageRedrawsButKeepsTheLayoutUntilTheNextSize)
{
    CImages images;
    Box box;
    FillFrame(box, images);
    box.SetSize(C2DSize(100, 60));
    WidgetsTest::CRedrawRecorder redraws(box);
    box.SetImage(Box::kTopLeft, images.Make(C2DSize(20, 20), CColor(5, 5, 5)), nullptr);
    ASSERT_EQ(redraws.GetCount(), 1);
    EXPECT_EQ(redraws.GetRects()[0], C2DRectangle(0, 0, 100, 60));
    EXPECT_EQ(box.GetPartRectangle(Box::kTopLeft), C2DRectangle(0, 0, 10, 10));
    EXPECT_EQ(box.GetPartRectangle(Box::kTop), C2DRectangle(10, 0, 80, 10));
    // SetSize lays out again even when the size is unchanged. The 20 x 20 corner then pushes the
    // top edge to x = 20 with 100 - 20 - 10 = 70 width, and the left edge to y = 20 with 60 - 20 -
    // 10 = 30 height.
    box.SetSize(C2DSize(100, 60));  // the same size lays out again
    EXPECT_EQ(box.GetPartRectangle(Box::kTopLeft), C2DRectangle(0, 0, 20, 20));
    EXPECT_EQ(box.GetPartRectangle(Box::kTop), C2DRectangle(20, 0, 70, 10));
    EXPECT_EQ(box.GetPartRectangle(Box::kLeft), C2DRectangle(0, 20, 10, 30));
    // An out-of-range part index is ignored and causes no redraw.
    box.SetImage(42, images.Make(C2DSize(3, 3), CColor()), nullptr);  // no such part
    EXPECT_EQ(redraws.GetCount(), 1);
}

// Hit tests succeed only inside a part that has an image. Points at or past the box's width, or at
// negative coordinates, miss.
TEST(ImageGroupBox, HitsWhereAPartsImageIsAndTheWidgetNeverTakesTheMouse)
{
    CImages images;
    Box box;
    FillFrame(box, images, {Box::kCenter});
    box.SetSize(C2DSize(100, 60));
    EXPECT_TRUE(box.HitTest({0, 0}));
    EXPECT_TRUE(box.HitTest({99, 59}));
    EXPECT_TRUE(box.HitTest({55, 5}));    // the top edge, tiled
    EXPECT_FALSE(box.HitTest({50, 30}));  // no centre image
    EXPECT_FALSE(box.HitTest({100, 30}));
    EXPECT_FALSE(box.HitTest({-1, 0}));

    // The widget does not take the mouse, its SetSize lays out its graphics, and its transparency
    // follows the graphics' full frame.
    CGUIImageGroupBox widget;
    EXPECT_FALSE(widget.IsMouseSensitive());
    FillFrame(*widget.GetGraphics(), images);
    widget.SetSize(C2DSize(100, 60));
    EXPECT_EQ(widget.GetGraphics()->GetPartRectangle(Box::kBottomRight), C2DRectangle(90, 50, 10, 10));
    EXPECT_FALSE(widget.IsTransparent());
}

// A picture to look at: the frame of distinct colours around a tiled centre.
TEST(ImageGroupBox, DrawsOnABitmap)
{
    // The widget draws through its recursive graphics onto a bitmap the size of the box.
    CImages images;
    CGUIImageGroupBox widget;
    FillFrame(*widget.GetGraphics(), images);
    widget.SetSize(C2DSize(100, 60));
    Graphics::CDIBBitmap canvas(C2DSize(100, 60), 32);
    std::unique_ptr<Graphics::IDrawSurface> surface(canvas.CreateDrawSurface());
    ASSERT_NE(surface, nullptr);
    widget.GetRecursiveGraphics()->Draw(*surface, nullptr);
    // The surface is released before the pixels are read and the PNG is written.
    surface.reset();
    EXPECT_FALSE(TestSupport::WritePng(canvas, "image-group-box.png").empty());
    // Each point is the middle of one part, so its pixel must be that part's fill colour from
    // FillFrame. The centre's 8 x 8 tiles are all one colour, so tiling does not change the value
    // at (50, 30).
    const struct
    {
        C2DPoint at;
        std::uint32_t pixel;
    } cases[] = {{{5, 5}, 0xFFC80000u},   {{95, 5}, 0xFF00C800u},  {{5, 55}, 0xFF0000C8u},
                 {{95, 55}, 0xFFC8C800u}, {{50, 5}, 0xFF5A5A5Au},  {{5, 30}, 0xFF787800u},
                 {{95, 30}, 0xFF007878u}, {{50, 55}, 0xFF780078u}, {{50, 30}, 0xFFFAFAFAu}};
    for (const auto& c : cases)
        EXPECT_EQ(TestSupport::PixelAt(canvas, c.at.x, c.at.y), c.pixel) << c.at.x << "," << c.at.y;
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets
