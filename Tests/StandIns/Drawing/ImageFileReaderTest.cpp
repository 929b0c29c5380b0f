#include "Drawing/ImageFileReader.h"
#include "Drawing/NativeContext.h"
#include "Drawing/NativeImage.h"
#include "Support/AllocationCounter.h"
#include "Support/ImageFixtures.h"
#include "Support/TestFiles.h"
#include "support/ImageReaderCases.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zephal::Drawing {
namespace {
namespace ZEPHAL_UNITY_ID {

using DrawingTest::CHostileCase;
using DrawingTest::CTwinCase;
using TestSupport::CScratchFolder;

struct CImageRelease
{
    void operator()(CNativeImage* image) const { image->Release(); }
};
using CImageHolder = std::unique_ptr<CNativeImage, CImageRelease>;

CImageHolder Read(const std::string& path)
{
    return CImageHolder(ReadImageFile(path.c_str()));
}

// The image drawn over a transparent 32-bit bitmap of its size, as a skin shows it.
std::vector<std::uint32_t> Drawn(const CNativeImage& image)
{
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height), 0);
    CNativeContext* context =
        CNativeContext::CreateBitmap(pixels.data(), width, height, 4 * width, EPixelLayout::Argb32);
    context->DrawImage(image, CDrawingRect{0, 0, double(width), double(height)});
    context->Release();
    return pixels;
}

int LargestChannelDifference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    int largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            largest = std::max(largest, std::abs(int(a[i] >> shift & 0xFF) - int(b[i] >> shift & 0xFF)));
    return largest;
}

// Each format's fixture decodes, as its PNG twin does, to premultiplied 32-bit pixels (alpha 255
// when opaque, with no transparency reported) and draws its pixels, exactly or within the format's
// loss.
TEST(ImageFileReader, EveryFormatDrawsItsPngTwinsPixels)
{
    CScratchFolder scratch;
    for (const CTwinCase& c : DrawingTest::MakeTwinCases()) {
        SCOPED_TRACE(c.name);
        const std::string twinPath = scratch.Path((c.name + ".png").c_str());
        ASSERT_TRUE(TestSupport::WritePngFile(twinPath, c.picture));
        ASSERT_TRUE(c.write(scratch.Path(c.name.c_str()), c.picture));
        bool twinAlpha = !c.picture.HasAlpha();
        bool alpha = !c.picture.HasAlpha();
        CImageHolder twin(ReadImageFile(twinPath.c_str(), &twinAlpha));
        CImageHolder image(ReadImageFile(scratch.Path(c.name.c_str()).c_str(), &alpha));
        ASSERT_NE(twin, nullptr);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetLayout(), EPixelLayout::Argb32);
        EXPECT_EQ(twin->GetLayout(), EPixelLayout::Argb32);
        EXPECT_EQ(image->GetBytesPerRow(), 4 * c.picture.width);
        EXPECT_EQ(alpha, c.picture.HasAlpha());
        EXPECT_EQ(twinAlpha, c.picture.HasAlpha());
        if (!c.picture.HasAlpha()) {
            for (int y = 0; y < image->GetHeight(); ++y)
                for (int x = 0; x < image->GetWidth(); ++x)
                    ASSERT_EQ(image->GetPixels()[std::size_t(y) * std::size_t(image->GetBytesPerRow()) + 4 * x + 3],
                              0xFF)
                        << x << ", " << y;
        }
        ASSERT_EQ(image->GetWidth(), c.picture.width);
        ASSERT_EQ(image->GetHeight(), c.picture.height);
        EXPECT_LE(LargestChannelDifference(Drawn(*image), Drawn(*twin)), c.tolerance);
    }
}

// Bytes as they stand in memory, for the cases that must match exactly: the decoded pixels, not
// only what drawing makes of them.
TEST(ImageFileReader, LosslessFormatsDecodeToTheTwinsBytes)
{
    CScratchFolder scratch;
    for (const CTwinCase& c : DrawingTest::MakeTwinCases()) {
        if (c.tolerance != 0)
            continue;
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TestSupport::WritePngFile(scratch.Path("twin.png"), c.picture));
        ASSERT_TRUE(c.write(scratch.Path("fixture"), c.picture));
        CImageHolder twin = Read(scratch.Path("twin.png"));
        CImageHolder image = Read(scratch.Path("fixture"));
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->GetBytesPerRow(), twin->GetBytesPerRow());
        const std::size_t size = std::size_t(image->GetBytesPerRow()) * std::size_t(image->GetHeight());
        EXPECT_EQ(std::vector<unsigned char>(image->GetPixels(), image->GetPixels() + size),
                  std::vector<unsigned char>(twin->GetPixels(), twin->GetPixels() + size));
    }
}

// Damaged and hostile files of every format give no image, and sizes beyond the limits are refused
// from the header, before the pixel memory is made (the sanitizers check the rest).
TEST(ImageFileReader, DamagedAndHostileFilesGiveNoImage)
{
    CScratchFolder scratch;
    for (const CHostileCase& c : DrawingTest::MakeHostileCases(scratch.GetPath())) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        const std::string path = scratch.Write(c.name, c.bytes);
        TestSupport::ResetPeakAllocatedBytes();
        const std::int64_t before = TestSupport::GetAllocatedBytes();
        EXPECT_EQ(Read(path), nullptr);
        EXPECT_LT(TestSupport::GetPeakAllocatedBytes() - before, 1 << 20);
    }
}

// The side limit holds for valid files of every format: one pixel more than kMaxImageSide is
// refused, kMaxImageSide itself is read.
TEST(ImageFileReader, EveryFormatKeepsTheSideLimit)
{
    CScratchFolder scratch;
    using Writer = std::function<bool(const std::string&, const TestSupport::CTestPicture&)>;
    const std::pair<const char*, Writer> writers[] = {
        {"png", TestSupport::WritePngFile},
        {"jpeg",
         [](const std::string& path, const auto& p) { return TestSupport::WriteJpegFile(path, p, 50, false, false); }},
        {"gif", [](const std::string& path, const auto& p) { return TestSupport::WriteGifFile(path, p, false, 0); }},
        {"tiff", [](const std::string& path, const auto& p) { return TestSupport::WriteTiffFile(path, p, {}); }},
        {"bmp", [](const std::string& path, const auto& p) { return TestSupport::WriteBmpFile(path, p, {}); }},
    };
    for (const auto& [format, write] : writers)
        for (int side : {kMaxImageSide, kMaxImageSide + 1}) {
            SCOPED_TRACE(std::string(format) + " " + std::to_string(side));
            const std::string wide = scratch.Path("wide"), high = scratch.Path("high");
            ASSERT_TRUE(write(wide, TestSupport::MakePalettePicture(side, 1, 3, false)));
            ASSERT_TRUE(write(high, TestSupport::MakePalettePicture(1, side, 3, false)));
            EXPECT_EQ(Read(wide) != nullptr, side == kMaxImageSide);
            EXPECT_EQ(Read(high) != nullptr, side == kMaxImageSide);
        }
}

// The content decides the format, never the name; unknown content and unreadable paths give
// nothing.
TEST(ImageFileReader, TheFirstBytesChooseTheDecoder)
{
    CScratchFolder scratch;
    const TestSupport::CTestPicture picture = TestSupport::MakePalettePicture(6, 4, 3, false);
    ASSERT_TRUE(TestSupport::WritePngFile(scratch.Path("twin.png"), picture));
    const std::vector<std::uint32_t> expected = Drawn(*Read(scratch.Path("twin.png")));
    struct CCase
    {
        const char* name;
        std::function<bool(const std::string&)> write;
    };
    const CCase cases[] = {
        {"gif.png", [&](const std::string& path) { return TestSupport::WriteGifFile(path, picture, false, 0); }},
        {"bmp.jpg", [&](const std::string& path) { return TestSupport::WriteBmpFile(path, picture, {8}); }},
        {"tiff", [&](const std::string& path) { return TestSupport::WriteTiffFile(path, picture, {}); }},
        {"png.bmp", [&](const std::string& path) { return TestSupport::WritePngFile(path, picture); }},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.write(scratch.Path(c.name)));
        CImageHolder image = Read(scratch.Path(c.name));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(Drawn(*image), expected);
    }
    // The older GIF signature reads as well.
    std::string gif = TestSupport::ReadTestFile(scratch.Path("gif.png"));
    gif.replace(0, 6, "GIF87a");
    EXPECT_NE(Read(scratch.Write("old.gif", gif)), nullptr);
    for (const char* content : {"", "B", "GIF88a", "II*", "not an image.jpg"})
        EXPECT_EQ(Read(scratch.Write("content.jpg", content)), nullptr) << content;
    EXPECT_EQ(Read(scratch.GetPath()), nullptr);
    EXPECT_EQ(Read(scratch.Path("missing.bmp")), nullptr);
    EXPECT_EQ(ReadImageFile(nullptr), nullptr);
}

// Only regular files of at most kMaxImageFileBytes are read, opened without waiting: a FIFO with
// no writer, a device, a folder and a file one byte too long give nothing at once.
TEST(ImageFileReader, OnlyRegularFilesWithinTheLimitAreRead)
{
    CScratchFolder scratch;
    const std::string fifo = scratch.Path("fifo.gif");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(Read(fifo), nullptr);
    EXPECT_EQ(Read("/dev/zero"), nullptr);
    EXPECT_EQ(Read(scratch.GetPath()), nullptr);
    const TestSupport::CTestPicture picture = TestSupport::MakePalettePicture(6, 4, 3, false);
    const std::string bmp = scratch.Path("long.bmp");
    ASSERT_TRUE(TestSupport::WriteBmpFile(bmp, picture, {8}));
    EXPECT_NE(Read(bmp), nullptr);
    // Padding after the pixels is allowed, up to the limit.
    std::filesystem::resize_file(bmp, std::uintmax_t(kMaxImageFileBytes));
    EXPECT_NE(Read(bmp), nullptr);
    std::filesystem::resize_file(bmp, std::uintmax_t(kMaxImageFileBytes) + 1);
    EXPECT_EQ(Read(bmp), nullptr);
}

// A header that promises more pixels than its data holds is refused before the pixel memory is
// made; a GIF's canvas is its picture, whatever logical screen it declares.
TEST(ImageFileReader, HeadersArePinnedToTheirData)
{
    CScratchFolder scratch;
    const TestSupport::CTestPicture picture = TestSupport::MakePalettePicture(6, 4, 3, false);
    ASSERT_TRUE(TestSupport::WriteGifFile(scratch.Path("small.gif"), picture, false, 0));
    std::string gif = TestSupport::ReadTestFile(scratch.Path("small.gif"));
    gif[6] = gif[8] = char(0x40), gif[7] = gif[9] = char(0x1F);  // an 8000 x 8000 screen
    TestSupport::ResetPeakAllocatedBytes();
    std::int64_t before = TestSupport::GetAllocatedBytes();
    CImageHolder image = Read(scratch.Write("screen.gif", gif));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 6);
    EXPECT_EQ(image->GetHeight(), 4);
    EXPECT_LT(TestSupport::GetPeakAllocatedBytes() - before, 1 << 20);
    // A picture placed inside a larger screen reads as the picture alone, pixel for pixel.
    ASSERT_TRUE(TestSupport::WritePngFile(scratch.Path("twin.png"), picture));
    ASSERT_TRUE(TestSupport::WriteGifFile(scratch.Path("placed.gif"), TestSupport::WithTransparentMargin(picture, 3),
                                          false, 3));
    image = Read(scratch.Path("placed.gif"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Drawn(*image), Drawn(*Read(scratch.Path("twin.png"))));

    // Sides within every limit, but a thousand times more pixels than the data can make.
    const auto promise = [](std::string bytes, std::size_t widthAt, std::size_t heightAt, bool bigEndian) {
        for (std::size_t at : {widthAt, heightAt})
            for (int i = 0; i < 2; ++i)
                bytes[at + std::size_t(bigEndian ? 3 - i : i)] = char(i == 0 ? 0x40 : 0x1F);
        return bytes;
    };
    ASSERT_TRUE(TestSupport::WriteBmpFile(scratch.Path("small.bmp"), picture, {24}));
    const std::string bmp = promise(TestSupport::ReadTestFile(scratch.Path("small.bmp")), 18, 22, false);
    for (const std::string& path : {scratch.Write("lying.bmp", bmp)}) {
        TestSupport::ResetPeakAllocatedBytes();
        before = TestSupport::GetAllocatedBytes();
        EXPECT_EQ(Read(path), nullptr) << path;
        EXPECT_LT(TestSupport::GetPeakAllocatedBytes() - before, 1 << 20) << path;
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Drawing
