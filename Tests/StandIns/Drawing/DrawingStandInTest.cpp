#include "Drawing/NativeContext.h"
#include "Drawing/NativeImage.h"
#include "Drawing/NativeShape.h"
#include "Drawing/TextLine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Zephal::Drawing {
namespace {
namespace ZEPHAL_UNITY_ID {

TEST(DrawingStandIn, Utf8Validation)
{
    struct CCase
    {
        const char* text;
        bool valid;
    };
    // Each case pairs a byte string with the answer IsValidUtf8 must give; the empty string counts
    // as valid, and truncated or broken sequences are refused.
    const CCase cases[] = {{"", true},
                           {"plain", true},
                           {"Gr\xC3\xB6\xC3\x9F\x65", true},
                           {"\xF0\x9F\x8E\xB5", true},
                           {"\xC3", false},
                           {"\xC3(", false},
                           {"\xC0\xAF", false},          // overlong
                           {"\xED\xA0\x80", false},      // surrogate
                           {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
                           {"\xFF", false}};
    for (const CCase& c : cases)
        EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.text;
    const double black[4] = {0, 0, 0, 1};
    // The same broken bytes make CTextLine::Create return null, even with no font given.
    EXPECT_EQ(CTextLine::Create("\xC3(", nullptr, black, false), nullptr);
}

TEST(DrawingStandIn, UnbalancedRestoreKeepsTheContextUsable)
{
    // Four 4-byte pixels fill a 16-byte row exactly, so pixels[5] is row 1, column 1.
    std::vector<std::uint32_t> pixels(4 * 4, 0);
    CNativeContext* context = CNativeContext::CreateBitmap(pixels.data(), 4, 4, 16, EPixelLayout::Argb32);
    ASSERT_NE(context, nullptr);
    // A restore with no saved state before it; the fill that follows must still reach the pixels.
    context->RestoreState();
    context->SetFillColor(1, 1, 1, 1);
    context->FillRect(CDrawingRect{0, 0, 4, 4});
    EXPECT_EQ(pixels[5], 0xFFFFFFFFu);
    context->Release();
    EXPECT_EQ(CNativeContext::CreateBitmap(pixels.data(), 4, 4, 8, EPixelLayout::Argb32), nullptr);  // short rows
    // Twelve bytes would hold four 3-byte pixels, yet a Bgr24 bitmap context is still refused.
    EXPECT_EQ(CNativeContext::CreateBitmap(pixels.data(), 4, 4, 12, EPixelLayout::Bgr24), nullptr);
}

TEST(DrawingStandIn, GreyPixelsDrawThroughAThirtyTwoBitCopy)
{
    // Six pixels in 8-byte rows leave 2 padding bytes per row; every byte starts at 9.
    std::vector<unsigned char> grey(8 * 2, 9);
    CNativeContext* context = CNativeContext::CreateBitmap(grey.data(), 6, 2, 8, EPixelLayout::Grey8);
    context->SetFillColor(1, 0, 1, 1);
    context->FillRect(CDrawingRect{0, 0, 2, 2});
    // The filled 2 x 2 corner reads 127: grey[0] is row 0, column 0 and grey[8 + 1] is row 1,
    // column 1.
    EXPECT_EQ(grey[0], 127);
    EXPECT_EQ(grey[8 + 1], 127);
    EXPECT_EQ(grey[2], 9);  // untouched pixels keep their grey exactly
    EXPECT_EQ(grey[7], 9);  // and so does the padding
    context->Release();
}

TEST(DrawingStandIn, SubImagesAreClippedAndKeepTheirParent)
{
    // The vector is freed only by the release callback, so its pixels stay valid while any image
    // over them lives.
    std::vector<std::uint32_t>* pixels = new std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6};
    CNativeImage* image = CNativeImage::CreateOverPixels(
        3, 2, 12, EPixelLayout::Argb32, pixels->data(),
        [](void* argument, void*) { delete static_cast<std::vector<std::uint32_t>*>(argument); }, pixels);
    // Asked from x 2, y -5 at 10 x 10 over a 3 x 2 image, the rectangle clips to column 2 and both
    // rows, giving 1 x 2.
    CNativeImage* part = image->CreateSubImage(2, -5, 10, 10);
    // The parent goes first; the part must still read the same pixels.
    image->Release();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetWidth(), 1);
    EXPECT_EQ(part->GetHeight(), 2);
    // One row of bytes past the part's first pixel is parent row 1, column 2, which holds 6.
    EXPECT_EQ(*reinterpret_cast<const std::uint32_t*>(part->GetPixels() + part->GetBytesPerRow()), 6u);
    // x 5 lies wholly outside the 1-pixel-wide part, so no sub-image is made.
    EXPECT_EQ(part->CreateSubImage(5, 0, 1, 1), nullptr);
    part->Release();
}

TEST(DrawingStandIn, ShapesIgnoreRectanglesWithoutArea)
{
    // A negative width has no area, so the shape starts empty.
    CNativeShape shape(CDrawingRect{3, 3, -2, 5});
    EXPECT_TRUE(shape.IsEmpty());
    // The union is just the 1, 2, 3 x 4 rectangle; the offset moves it to 0, 3 and leaves its size
    // unchanged.
    shape.UniteWith(CNativeShape(CDrawingRect{1, 2, 3, 4}));
    shape.Offset(-1, 1);
    const CDrawingRect bounds = shape.GetBounds();
    EXPECT_EQ(bounds.x, 0);
    EXPECT_EQ(bounds.y, 3);
    EXPECT_EQ(bounds.width, 3);
    EXPECT_EQ(bounds.height, 4);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Drawing
