/*
 * Checks the bitmap layer: the format table's stride and component sizes per depth, how a DIB
 * bitmap promotes depths and zeroes or drops its pixels, the exact bytes each depth stores through
 * a pixel accessor, and how shares, images and an adapter's detached context keep pixels alive by
 * reference count after the bitmap that made them is deleted.
 */
#include "Drawing/NativeImage.h"
#include "Graphics/Image.h"
#include "Graphics/PixelAccess.h"
#include "Graphics/SharedBitmap.h"
#include "support/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace Zephal::Graphics {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DSize;
using GraphicsTest::PixelWord;

TEST(BitmapFormat, TableGivesLayoutAndStridePerDepth)
{
    struct CCase
    {
        int bitsPerPixel;
        int width;
        unsigned info;
        int bytesPerRow;
        int bitsPerComponent;
    };
    // Rows are padded to four bytes: 8 bits at width 5 give 8 bytes, 16 bits at width 3 give 6
    // rounded up to 8, and 24 bits are laid out like 32 (width 5 gives 20). 12 bits, and a 32-bit
    // width of 0x40000000 whose row would need 2^32 bytes, both give an all-zero format.
    const CCase cases[] = {{1, 3, 0, 4, 8},       {8, 5, 0, 8, 8},          {16, 3, 0x1006, 8, 5},
                           {16, 4, 0x1006, 8, 5}, {24, 5, 0x2002, 20, 8},   {32, 5, 0x2002, 20, 8},
                           {12, 5, 0, 0, 0},      {32, 0x40000000, 0, 0, 0}};
    for (const CCase& c : cases) {
        const CBitmapFormat format = GetBitmapFormat(c.bitsPerPixel, c.width);
        EXPECT_EQ(format.bitmapInfo, c.info) << c.bitsPerPixel;
        EXPECT_EQ(format.bytesPerRow, c.bytesPerRow) << c.bitsPerPixel << " " << c.width;
        EXPECT_EQ(format.bitsPerComponent, c.bitsPerComponent) << c.bitsPerPixel;
    }
    EXPECT_EQ(GetBitmapFormat(8, 3).colorSpace, CBitmapFormat::kDeviceGrey);
}

TEST(DIBBitmap, DepthStrideAndZeroedPixels)
{
    // Depth 1 is stored as 8 bits per pixel, so 3 pixels take a 4-byte row and the two rows (8
    // bytes) start zeroed.
    CDIBBitmap grey(C2DSize(3, 2), 1);
    EXPECT_EQ(grey.GetBitsPerPixel(), 8);
    EXPECT_EQ(grey.GetSize(), C2DSize(3, 2));
    EXPECT_EQ(GetBitmapFormat(grey.GetBitsPerPixel(), 3).bytesPerRow, 4);
    EXPECT_EQ(std::vector<unsigned char>(grey.GetBits(), grey.GetBits() + 8), std::vector<unsigned char>(8, 0));

    // Depth 24 is stored as 32 bits per pixel.
    CDIBBitmap colour(C2DSize(5, 5), 24);
    EXPECT_EQ(colour.GetBitsPerPixel(), 32);
    EXPECT_EQ(PixelWord(colour, 4, 4), 0u);

    // A zero width empties the whole size yet keeps the asked depth; with no pixels there is no
    // accessor or surface, and Clear must still be callable.
    CDIBBitmap empty(C2DSize(0, 5), 16);
    EXPECT_EQ(empty.GetSize(), C2DSize(0, 0));
    EXPECT_EQ(empty.GetBits(), nullptr);
    EXPECT_EQ(empty.GetBitsPerPixel(), 16);
    EXPECT_EQ(empty.CreatePixelAccess(), nullptr);
    EXPECT_EQ(empty.CreateDrawSurface(), nullptr);
    empty.Clear();
}

TEST(DIBBitmap, SetSizeKeepsDepthAndEmptiesOnZero)
{
    CDIBBitmap bitmap(C2DSize(2, 2), 16);
    bitmap.GetBits()[0] = 7;
    // Resizing reallocates: the byte written before reads zero afterwards, and the depth survives
    // even a pass through an empty size.
    bitmap.SetSize(C2DSize(3, 1));
    EXPECT_EQ(bitmap.GetSize(), C2DSize(3, 1));
    EXPECT_EQ(bitmap.GetBitsPerPixel(), 16);
    EXPECT_EQ(bitmap.GetBits()[0], 0);
    bitmap.SetSize(C2DSize(0, 4));
    EXPECT_EQ(bitmap.GetNativeContext(), nullptr);
    bitmap.SetSize(C2DSize(1, 1));
    EXPECT_EQ(bitmap.GetBitsPerPixel(), 16);
}

// Golden bytes of one pixel per depth, written and read back through the pixel accessor.
TEST(PixelAccess, GoldenBytesPerDepth)
{
    struct CCase
    {
        int format;
        CColor written;
        std::vector<unsigned char> bytes;  // of pixel (1, 1)
        CColor read;
    };
    // The 16-bit case is X555: 200, 100, 7 shift right by 3 to 25, 12, 0, the word 25<<10 | 12<<5
    // = 0x6580 is stored low byte first, and reading shifts back to 200, 96, 0. The 32-bit pixel
    // is stored blue, green, red, then an opaque alpha.
    const CCase cases[] = {
        {8, CColor(255, 0, 255), {127}, CColor(127, 127, 127)},
        {16, CColor(200, 100, 7), {0x80, 0x65}, CColor(200, 96, 0)},
        {32, CColor(10, 20, 30), {30, 20, 10, 255}, CColor(10, 20, 30)},
    };
    for (const CCase& c : cases) {
        CDIBBitmap bitmap(C2DSize(3, 2), c.format);
        std::unique_ptr<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
        ASSERT_NE(access, nullptr);
        access->SetPixel(C2DPoint(1, 1), c.written);
        const CBitmapFormat format = GetBitmapFormat(c.format, 3);
        // bytes.size() equals the bytes per pixel in every case, so this skips one row and one
        // pixel to reach (1, 1).
        const unsigned char* pixel = bitmap.GetBits() + format.bytesPerRow + c.bytes.size();
        EXPECT_EQ(std::vector<unsigned char>(pixel, pixel + c.bytes.size()), c.bytes) << c.format;
        EXPECT_EQ(access->GetPixel(C2DPoint(1, 1)), c.read) << c.format;
    }
}

TEST(PixelAccess, PackedTwentyFourBitRows)
{
    // Three-byte pixels at width 2 make 6 bytes padded to 8, so pixel (1, 1) starts at 8 + 3 = 11
    // and holds blue, green, red.
    std::vector<unsigned char> memory(2 * 8, 0);  // width 2: rows of 8 bytes
    TDIBPixelAccess<CDIB24BGRIterator> access(memory.data(), 2, 2);
    access.SetPixel(C2DPoint(1, 1), CColor(1, 2, 3));
    EXPECT_EQ(std::vector<unsigned char>(memory.begin() + 11, memory.begin() + 14),
              (std::vector<unsigned char>{3, 2, 1}));
    EXPECT_EQ(access.GetPixel(C2DPoint(1, 1)), CColor(1, 2, 3));
}

TEST(SharedBitmap, SharesKeepPixelsAlive)
{
    auto* bitmap = new CDIBBitmap(C2DSize(2, 2), 32);
    std::unique_ptr<IRGBPixelAccess>(bitmap->CreatePixelAccess())->SetPixel(C2DPoint(1, 0), CColor(1, 2, 3));
    std::unique_ptr<ISharedBitmap> first(bitmap->Share());
    std::unique_ptr<ISharedBitmap> second(first->Share());
    // The bitmap and both shares each count once; deleting the bitmap only drops its reference, so
    // the pixels stay readable through the shares.
    EXPECT_EQ(bitmap->GetReferenceCount(), 3);
    EXPECT_EQ(second->GetReferenceCount(), 3);
    delete bitmap;
    EXPECT_EQ(first->GetReferenceCount(), 2);
    EXPECT_EQ(PixelWord(*second, 1, 0), 0xFF010203u);
    first.reset();
    EXPECT_EQ(second->GetReferenceCount(), 1);
}

TEST(SharedBitmap, ImagesKeepPixelsAliveAfterEveryBitmap)
{
    auto* bitmap = new CDIBBitmap(C2DSize(2, 1), 32);
    std::unique_ptr<IRGBPixelAccess>(bitmap->CreatePixelAccess())->SetPixel(C2DPoint(0, 0), CColor(9, 8, 7));
    std::unique_ptr<IImage> image(bitmap->CreateImage());
    // Creating an image adds a reference, and the image's share keeps the native pixels after the
    // bitmap is deleted; the word reads 0xFF090807 as alpha, red, green, blue.
    EXPECT_EQ(bitmap->GetReferenceCount(), 2);
    std::unique_ptr<ISharedImage> copy(static_cast<ISharedImage*>(dynamic_cast<CSharedImage*>(image.get()))->Share());
    delete bitmap;
    ASSERT_NE(copy->GetNativeImage(), nullptr);
    EXPECT_EQ(copy->GetSize(), C2DSize(2, 1));
    EXPECT_EQ(copy->GetBitsPerPixel(), 32);
    std::uint32_t word = 0;
    std::memcpy(&word, copy->GetNativeImage()->GetPixels(), 4);
    EXPECT_EQ(word, 0xFF090807u);
    image.reset();
    EXPECT_EQ(copy->GetReferenceCount(), 1);
}

TEST(SharedBitmap, ClearZeroesEveryDepth)
{
    for (int format : {8, 16, 32}) {
        CDIBBitmap bitmap(C2DSize(3, 3), format);
        const int rowBytes = GetBitmapFormat(format, 3).bytesPerRow;
        // Every row byte, padding included, is dirtied so that Clear is seen to zero the padding
        // too.
        std::memset(bitmap.GetBits(), 0xAB, std::size_t(rowBytes) * 3);
        bitmap.Clear();
        EXPECT_EQ(std::vector<unsigned char>(bitmap.GetBits(), bitmap.GetBits() + rowBytes * 3),
                  std::vector<unsigned char>(std::size_t(rowBytes) * 3, 0))
            << format;
    }
}

TEST(BitmapAdapter, DetachedContextOutlivesTheView)
{
    CNativeContext* context = CreateFlippedBitmapContext(C2DSize(2, 2), 32);
    auto* adapter = new CBitmapAdapter(context);
    EXPECT_EQ(adapter->GetSize(), C2DSize(2, 2));
    // Once detached, the adapter gives no pixels and deleting it leaves the context and its data
    // alone, so the test frees both itself.
    EXPECT_EQ(adapter->DetachNativeContext(), context);
    EXPECT_EQ(adapter->GetBits(), nullptr);
    delete adapter;
    EXPECT_EQ(GetBitmapContextSize(context), C2DSize(2, 2));
    delete[] GetBitmapContextData(context);
    ReleaseNativeObject(context);
}

TEST(SharedImage, NullImageSharesAFreshHolder)
{
    CSharedImage image(nullptr);
    EXPECT_EQ(image.GetSize(), C2DSize(0, 0));
    EXPECT_EQ(image.GetBitsPerPixel(), 0);
    std::unique_ptr<ISharedImage> copy(image.Share());
    EXPECT_EQ(image.GetReferenceCount(), 2);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Graphics
