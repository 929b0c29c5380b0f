/*
 * Checks the image file loaders. LoadImageFile picks the PNG reader or the platform reader by the
 * name's final extension, and both give a 32-bit image of premultiplied words with a has-alpha
 * flag that the loader writes. The tests read the pixels back through Words, compare them with
 * fixed words for each fixture, and free each image with ReleaseNativeObject. Failing paths must
 * return null and leave no file open. CreateImageFromContext either borrows or adopts a context's
 * pixels, and allocation counters bound the reader's peak memory for large pictures.
 */
#include "Graphics/ImageFile.h"
#include "Drawing/NativeImage.h"
#include "Support/AllocationCounter.h"
#include "Support/ImageFixtures.h"
#include "Support/TestFiles.h"
#include "support/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

namespace Zephal::Graphics {
namespace {
namespace ZEPHAL_UNITY_ID {

using GraphicsTest::CountOpenFiles;
using GraphicsTest::DataPath;

// Reads a 32-bit image's pixels as words in row order, stepping each row by GetBytesPerRow so that
// row padding is skipped; memcpy reads each 4-byte pixel whatever its alignment. Only meaningful
// for 32 bits per pixel.
std::vector<std::uint32_t> Words(const CNativeImage* image)
{
    std::vector<std::uint32_t> words;
    for (int y = 0; y < image->GetHeight(); ++y)
        for (int x = 0; x < image->GetWidth(); ++x) {
            std::uint32_t word = 0;
            std::memcpy(&word, image->GetPixels() + std::size_t(y) * image->GetBytesPerRow() + 4 * std::size_t(x), 4);
            words.push_back(word);
        }
    return words;
}

// Every fixture through LoadImageFile: the decoded premultiplied words and the has-alpha flag.
TEST(PngReader, FixturesDecodeToPremultipliedWords)
{
    struct CCase
    {
        const char* file;
        bool hasAlpha;
        std::vector<std::uint32_t> words;
    };
    // Words hold alpha in the top byte, then red, green and blue, premultiplied: 0x80643219 has
    // alpha 0x80 with its colours already scaled by it, and a fully transparent pixel is 0. The
    // rgba_opaque and palette_trns_unused cases decode only opaque words, so they expect no alpha.
    const std::vector<CCase> cases = {
        {"rgb.png", false, {0xFF00004D, 0xFF14004D, 0xFF28004D, 0xFF00144D, 0xFF14144D, 0xFF28144D}},
        {"rgba.png", true, {0x80643219, 0x00000000}},
        {"rgba_opaque.png", false, {0xFF010203, 0xFF040506}},
        {"palette.png", false, {0xFFFF0000, 0xFF0000FF}},
        {"palette_trns.png", true, {0xFFFF0000, 0x00000000}},
        {"palette_trns_unused.png", false, {0xFFFF0000, 0xFF0000FF}},
        {"grey16.png", false, {0xFF121212, 0xFFFFFFFF}},
        {"grey2.png", false, {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF}},
    };
    for (const CCase& c : cases) {
        // Starting the flag at the opposite of the expected value proves the loader writes it
        // rather than leaving it as it was.
        bool hasAlpha = !c.hasAlpha;
        CNativeImage* image = LoadImageFile(DataPath(c.file).c_str(), &hasAlpha);
        ASSERT_NE(image, nullptr) << c.file;
        EXPECT_EQ(image->GetBitsPerPixel(), 32) << c.file;
        EXPECT_EQ(hasAlpha, c.hasAlpha) << c.file;
        EXPECT_EQ(Words(image), c.words) << c.file;
        ReleaseNativeObject(image);
    }
}

TEST(PngReader, InterlacedMatchesTheSameImageStraight)
{
    CNativeImage* image = LoadImageFile(DataPath("interlaced.png").c_str(), nullptr);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(GetNativeImageSize(image), Core::C2DSize(9, 9));
    const std::vector<std::uint32_t> words = Words(image);
    // The fixture is a gradient of red x * 20 and green y * 20 over blue 0x4D, so (3, 2) is
    // 0xFF3C284D; each pixel must land in its place once the interlace passes are merged.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(words[std::size_t(y * 9 + x)], 0xFF00004Du | std::uint32_t(x * 20) << 16 | (y * 20) << 8);
    ReleaseNativeObject(image);
}

// Damaged and hostile files give null, close the file and free everything (the sanitizer checks
// the memory).
TEST(PngReader, DamagedAndHostileFilesGiveNull)
{
    TestSupport::CScratchFolder scratch;
    // A directory with a .png name must fail like a missing file.
    std::filesystem::create_directory(scratch.Path("folder.png"));
    const std::string paths[] = {DataPath("truncated.png"), DataPath("oversized.png"),  DataPath("large_header.png"),
                                 DataPath("missing.png"),   scratch.Path("folder.png"), ""};
    // Open files are counted before the loop and compared after it, so every failure path must
    // close what it opened.
    const int openFiles = CountOpenFiles();
    for (const std::string& path : paths) {
        // Starts true so the check below shows that ReadPNGImage clears the flag when it fails.
        bool hasAlpha = true;
        EXPECT_EQ(ReadPNGImage(path.c_str(), &hasAlpha), nullptr) << path;
        EXPECT_FALSE(hasAlpha) << path;
        EXPECT_EQ(LoadImageFile(path.c_str(), &hasAlpha), nullptr) << path;
        EXPECT_EQ(LoadPlatformImageFile(path.c_str(), &hasAlpha), nullptr) << path;
    }
    // A null path with a null flag pointer must also give null.
    EXPECT_EQ(LoadImageFile(nullptr, nullptr), nullptr);
    EXPECT_EQ(CountOpenFiles(), openFiles);
}

// The PNG reader reports an opaque RGBA file as opaque; the platform reader reports every 32-bit
// image as transparent: so the flag tells which reader a name went to.
TEST(ImageFile, ExtensionChoosesTheReader)
{
    TestSupport::CScratchFolder scratch;
    std::filesystem::create_directory(scratch.Path("dir.png"));
    struct CCase
    {
        const char* name;
        bool pngReader;
    };
    // Only the last extension counts, and it matches in any case; a .png folder earlier in the
    // path, or a name without an extension, goes to the platform reader.
    const CCase cases[] = {{"picture.png", true},      {"picture.PNG", true}, {"picture.pNg", true},
                           {"picture.png.bak", false}, {"png.bak", false},    {"dir.png/picture", false},
                           {"picture", false}};
    for (const CCase& c : cases) {
        // Every name holds the same bytes, so only the name can change which reader runs, and both
        // readers must give the same words.
        std::filesystem::copy_file(DataPath("rgba_opaque.png"), scratch.Path(c.name));
        bool hasAlpha = false;
        CNativeImage* image = LoadImageFile(scratch.Path(c.name).c_str(), &hasAlpha);
        ASSERT_NE(image, nullptr) << c.name;
        // The flag starts false, so true afterwards means the platform reader ran.
        EXPECT_EQ(hasAlpha, !c.pngReader) << c.name;
        EXPECT_EQ(Words(image), (std::vector<std::uint32_t>{0xFF010203, 0xFF040506})) << c.name;
        ReleaseNativeObject(image);
    }
}

TEST(ImageFile, PlatformReaderGivesOpaqueImagesThirtyTwoBits)
{
    bool hasAlpha = true;
    // The same rgb.png as the PNG fixture: the platform reader must give the same words and report
    // no alpha, starting from true.
    CNativeImage* image = LoadPlatformImageFile(DataPath("rgb.png").c_str(), &hasAlpha);
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(hasAlpha);
    EXPECT_EQ(image->GetBitsPerPixel(), 32);
    EXPECT_EQ(Words(image),
              (std::vector<std::uint32_t>{0xFF00004D, 0xFF14004D, 0xFF28004D, 0xFF00144D, 0xFF14144D, 0xFF28144D}));
    ReleaseNativeObject(image);
}

// Skins name pictures of other formats too: each loads through the platform reader as a 32-bit
// image of its pixels, opaque ones reported without alpha.
TEST(ImageFile, SkinsPicturesOfEveryFormatLoad)
{
    TestSupport::CScratchFolder scratch;
    // One colour, (11, 90, 200), which JPEG keeps within a level or two; the transparent picture
    // starts with a transparent pixel.
    const TestSupport::CTestPicture opaque = TestSupport::MakePalettePicture(3, 2, 1, false);
    const TestSupport::CTestPicture transparent = TestSupport::MakePalettePicture(3, 2, 2, true);
    struct CCase
    {
        const char* name;
        std::function<bool(const std::string&)> write;
        bool hasAlpha;
        int loss;
    };
    const CCase cases[] = {
        {"picture.jpg",
         [&](const std::string& path) { return TestSupport::WriteJpegFile(path, opaque, 100, false, false); }, false,
         2},
        {"picture.gif", [&](const std::string& path) { return TestSupport::WriteGifFile(path, transparent, false, 0); },
         true, 0},
        {"picture.tif", [&](const std::string& path) { return TestSupport::WriteTiffFile(path, opaque, {}); }, false,
         0},
        {"picture.BMP", [&](const std::string& path) { return TestSupport::WriteBmpFile(path, opaque, {}); }, false, 0},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The writer must succeed before the load, else the case stops here.
        ASSERT_TRUE(c.write(scratch.Path(c.name)));
        bool hasAlpha = !c.hasAlpha;
        CNativeImage* image = LoadImageFile(scratch.Path(c.name).c_str(), &hasAlpha);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetBitsPerPixel(), 32);
        EXPECT_EQ(hasAlpha, c.hasAlpha);
        EXPECT_EQ(GetNativeImageSize(image), Core::C2DSize(3, 2));
        const std::uint32_t first = Words(image)[0];
        // A transparent first pixel is all zero once premultiplied; the opaque one is (11, 90,
        // 200), that is 0xFF0B5AC8.
        const std::uint32_t expected = c.hasAlpha ? 0u : 0xFF0B5AC8u;
        // Each of the four bytes is compared on its own, within loss levels: 2 for JPEG, 0 for the
        // lossless formats.
        for (int shift = 0; shift < 32; shift += 8)
            EXPECT_NEAR(int(first >> shift & 0xFF), int(expected >> shift & 0xFF), c.loss) << shift;
        ReleaseNativeObject(image);
    }
}

TEST(ImageFile, ImageFromContextAdoptsOrBorrowsThePixels)
{
    CNativeContext* context = CreateFlippedBitmapContext(Core::C2DSize(2, 2), 8);
    // Marks a byte so that the borrowed image can be shown to read the context's own memory.
    GetBitmapContextData(context)[1] = 42;
    // Borrowing comes first: releasing the borrowed image leaves the context alive, so it can
    // still be adopted below. In the reverse order the context would already be freed.
    CNativeImage* borrowed = CreateImageFromContext(context, false, nullptr, nullptr);
    ASSERT_NE(borrowed, nullptr);
    EXPECT_EQ(borrowed->GetBitsPerPixel(), 8);
    EXPECT_EQ(borrowed->GetPixels()[1], 42);
    ReleaseNativeObject(borrowed);
    CNativeImage* adopted = CreateImageFromContext(context, true, nullptr, nullptr);
    // Two 8-bit pixels a row take 4 bytes, so the rows are padded.
    EXPECT_EQ(adopted->GetBytesPerRow(), 4);
    ReleaseNativeObject(adopted);  // frees the pixels and the context
    EXPECT_EQ(CreateImageFromContext(nullptr, true, nullptr, nullptr), nullptr);
}

// A large picture of every format is decoded once, straight into the 32-bit pixels the image keeps:
// the reader's peak stays near that one copy, with no 24-bit copy redrawn into a second one.
TEST(ImageFile, LargePicturesAreDecodedOnceIntoTheirPixels)
{
    TestSupport::CScratchFolder scratch;
    using Writer = std::function<bool(const std::string&, const TestSupport::CTestPicture&)>;
    struct CCase
    {
        const char* name;
        int side;
        bool alpha;
        Writer write;
    };
    const CCase cases[] = {
        {"opaque.png", 4000, false, TestSupport::WritePngFile},
        {"opaque.bmp", 4000, false,
         [](const std::string& path, const TestSupport::CTestPicture& picture) {
             return TestSupport::WriteBmpFile(path, picture, {});
         }},
        {"transparent.png", 2000, true, TestSupport::WritePngFile},
        {"opaque.jpg", 2000, false,
         [](const std::string& path, const TestSupport::CTestPicture& picture) {
             return TestSupport::WriteJpegFile(path, picture, 90, false, false);
         }},
        {"opaque.tif", 2000, false,
         [](const std::string& path, const TestSupport::CTestPicture& picture) {
             return TestSupport::WriteTiffFile(path, picture, {});
         }},
        {"opaque.gif", 2000, false,
         [](const std::string& path, const TestSupport::CTestPicture& picture) {
             return TestSupport::WriteGifFile(path, picture, false, 0);
         }},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        // GIF stores palette colours, so it gets a palette picture; the other formats get a ramp
        // picture, with alpha where the case asks for it.
        const TestSupport::CTestPicture picture = std::string(c.name).ends_with(".gif")
                                                      ? TestSupport::MakePalettePicture(c.side, c.side, 200, false)
                                                      : TestSupport::MakeRampPicture(c.side, c.side, c.alpha);
        ASSERT_TRUE(c.write(scratch.Path(c.name), picture));
        // For a 4000 x 4000 picture this is 64,000,000 bytes. The bound below is 72,000,000, and a
        // second 24-bit copy would add 48,000,000, so it would fail.
        const std::int64_t pixelBytes = std::int64_t(c.side) * c.side * 4;
        // The baseline and the peak reset bracket only the load, so the peak counts only what the
        // reader allocates, the kept pixels included.
        const std::int64_t before = TestSupport::GetAllocatedBytes();
        TestSupport::ResetPeakAllocatedBytes();
        bool hasAlpha = !c.alpha;
        CNativeImage* image = LoadImageFile(scratch.Path(c.name).c_str(), &hasAlpha);
        const std::int64_t peak = TestSupport::GetPeakAllocatedBytes() - before;
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(hasAlpha, c.alpha);
        EXPECT_EQ(image->GetBitsPerPixel(), 32);
        EXPECT_EQ(GetNativeImageSize(image), Core::C2DSize(c.side, c.side));
        EXPECT_LT(peak, pixelBytes + pixelBytes / 8) << peak;
        std::uint32_t corner = 0;
        std::memcpy(&corner, image->GetPixels(), 4);
        // Only the alpha byte of the first pixel is checked: the picture's first alpha for the
        // transparent PNG, 255 otherwise.
        EXPECT_EQ(corner >> 24, c.alpha ? picture.rgba[3] : 0xFFu);
        ReleaseNativeObject(image);
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Graphics
