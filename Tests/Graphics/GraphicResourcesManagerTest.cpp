/*
 * Tests the resource manager's caching of images, combined images, masks and alpha bitmaps read
 * from files, and the lifetime rules behind that cache. Each test copies fixture pictures into a
 * scratch folder, so it can create, replace or delete files between requests, and drives the one
 * manager its fixture owns. Reference counts and native image pointers show whether a request was
 * served from the cache or decoded again. Purge(false) drops entries nobody holds, while
 * Purge(true) also forgets remembered load failures. The last tests cover the lifetime of the
 * shared manager instance, cursor kinds and cursor copies.
 */
#include "Graphics/GraphicResourcesManager.h"
#include "Desktop/Services/PlatformCursor.h"
#include "Graphics/Cursor.h"
#include "Graphics/Image.h"
#include "Graphics/ImageConversion.h"
#include "Graphics/SharedBitmap.h"
#include "Support/AllocationCounter.h"
#include "Support/ImageFixtures.h"
#include "Support/TestFiles.h"
#include "support/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace Zephal::Graphics {
namespace {
namespace ZEPHAL_UNITY_ID {

using GraphicsTest::DataPath;

// Each test gets a fresh scratch folder and manager, so no cached entry or remembered failure
// carries over between tests.
class GraphicResourcesManagerTest : public testing::Test
{
protected:
    // Copies a data fixture into the scratch folder under the given name and returns the full
    // path; overwriting lets a test make a path that failed earlier exist later.
    std::string Copy(const char* fixture, const char* name)
    {
        const std::string path = m_Scratch.Path(name);
        std::filesystem::copy_file(DataPath(fixture), path, std::filesystem::copy_options::overwrite_existing);
        return path;
    }

    // Declared before m_Manager, so the manager is destroyed first and the folder after it.
    TestSupport::CScratchFolder m_Scratch;
    CGraphicResourcesManager m_Manager;
};

TEST_F(GraphicResourcesManagerTest, ImagesAreSharedAndPurgedWhenUnused)
{
    const std::string path = Copy("rgba.png", "a.png");
    bool hasAlpha = false;
    // Each request returns its own handle object over the one decoded image; hasAlpha reports
    // whether the picture has transparency.
    std::unique_ptr<ISharedImage> first(m_Manager.GetImage(path.c_str(), &hasAlpha));
    std::unique_ptr<ISharedImage> second(m_Manager.GetImage(path.c_str(), nullptr));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(hasAlpha);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->GetNativeImage(), second->GetNativeImage());
    // Three references: the two callers' handles and the cache's own.
    EXPECT_EQ(first->GetReferenceCount(), 3);

    // A partial purge keeps entries that still have users, so the third request gets the same
    // decoded image.
    m_Manager.Purge(false);  // still held: stays
    std::unique_ptr<ISharedImage> third(m_Manager.GetImage(path.c_str(), nullptr));
    EXPECT_EQ(third->GetNativeImage(), first->GetNativeImage());
    first.reset(), second.reset(), third.reset();
    m_Manager.Purge(false);
    // With every handle released, the purge dropped the entry; deleting the file proves the next
    // request reads from disk and fails.
    std::filesystem::remove(path);  // a new request has to read the file again
    EXPECT_EQ(m_Manager.GetImage(path.c_str(), nullptr), nullptr);
    // An empty path yields no image.
    EXPECT_EQ(m_Manager.GetImage("", nullptr), nullptr);
}

TEST_F(GraphicResourcesManagerTest, FailedLoadIsRememberedUntilAFullPurge)
{
    const std::string path = m_Scratch.Path("late.png");
    bool hasAlpha = true;
    // A missing file yields null and sets hasAlpha to false.
    EXPECT_EQ(m_Manager.GetImage(path.c_str(), &hasAlpha), nullptr);
    EXPECT_FALSE(hasAlpha);
    // The file now exists, but the earlier failure is still answered from the cache, even after a
    // partial purge.
    Copy("rgb.png", "late.png");
    EXPECT_EQ(m_Manager.GetImage(path.c_str(), nullptr), nullptr);
    m_Manager.Purge(false);
    EXPECT_EQ(m_Manager.GetImage(path.c_str(), nullptr), nullptr);
    // Only a full purge forgets the failure, so the file is finally read.
    m_Manager.Purge(true);
    std::unique_ptr<ISharedImage> image(m_Manager.GetImage(path.c_str(), nullptr));
    EXPECT_NE(image, nullptr);
}

TEST_F(GraphicResourcesManagerTest, CombinedImagesAndAMissingSecondFile)
{
    const std::string colour = Copy("rgb.png", "colour.png");
    const std::string grey = Copy("grey16.png", "grey.png");
    const std::string missing = m_Scratch.Path("missing.png");

    bool hasAlpha = true;
    // An empty second path gives the colour picture alone; rgb.png has no alpha, so hasAlpha is
    // false.
    std::unique_ptr<ISharedImage> plain(m_Manager.GetCombinedImage(colour.c_str(), "", &hasAlpha));
    EXPECT_FALSE(hasAlpha);
    // A missing second file falls back to the plain colour picture: the same native image as the
    // request with an empty second path.
    std::unique_ptr<ISharedImage> alone(m_Manager.GetCombinedImage(colour.c_str(), missing.c_str(), &hasAlpha));
    EXPECT_FALSE(hasAlpha);
    EXPECT_EQ(alone->GetNativeImage(), plain->GetNativeImage());

    // Not cached under the combined key, but the second file's failure is remembered under its own
    // path: the combination is made once a full purge let the new file in.
    Copy("grey16.png", "missing.png");
    std::unique_ptr<ISharedImage> still(m_Manager.GetCombinedImage(colour.c_str(), missing.c_str(), nullptr));
    EXPECT_EQ(still->GetNativeImage(), plain->GetNativeImage());
    // After the full purge the grey file is read and supplies alpha, giving a new image of the
    // same size as the colour picture.
    m_Manager.Purge(true);
    std::unique_ptr<ISharedImage> later(m_Manager.GetCombinedImage(colour.c_str(), missing.c_str(), &hasAlpha));
    EXPECT_TRUE(hasAlpha);
    EXPECT_NE(later->GetNativeImage(), plain->GetNativeImage());
    EXPECT_EQ(later->GetSize(), plain->GetSize());

    // A successful combination is cached under the pair of paths, so a repeat request shares its
    // native image.
    std::unique_ptr<ISharedImage> combined(m_Manager.GetCombinedImage(colour.c_str(), grey.c_str(), nullptr));
    std::unique_ptr<ISharedImage> again(m_Manager.GetCombinedImage(colour.c_str(), grey.c_str(), nullptr));
    EXPECT_EQ(combined->GetNativeImage(), again->GetNativeImage());
    // Without a first picture no combination is made.
    EXPECT_EQ(m_Manager.GetCombinedImage("", grey.c_str(), nullptr), nullptr);
}

// The bytes a combination would make, read from the files' headers, cover the most it holds while
// it is made: both pictures, the two copies it is made from and the result.
TEST_F(GraphicResourcesManagerTest, ACombinationsNewBytesCoverItsPeak)
{
    const std::string colour = m_Scratch.Path("large.png");
    const std::string mask = m_Scratch.Path("large_mask.png");
    ASSERT_TRUE(TestSupport::WriteUniformPngFile(colour, 400, 300, false, 200));
    ASSERT_TRUE(TestSupport::WriteUniformPngFile(mask, 400, 300, true, 100));
    // One 32-bit picture of 400 × 300 pixels: 480000 bytes.
    constexpr std::uint64_t kPicture = 400 * 300 * 4;
    const std::uint64_t bytes = m_Manager.GetNewImageBytes(colour.c_str(), mask.c_str());
    // Five pictures, 2400000 bytes, as the comment above lists: both decoded pictures, the two
    // working copies and the result.
    EXPECT_EQ(bytes, 5 * kPicture);
    const std::int64_t before = TestSupport::GetAllocatedBytes();
    TestSupport::ResetPeakAllocatedBytes();
    std::unique_ptr<ISharedImage> combined(m_Manager.GetCombinedImage(colour.c_str(), mask.c_str(), nullptr));
    ASSERT_NE(combined, nullptr);
    // The measured peak may exceed the estimate by at most an eighth of a picture (60000 bytes)
    // and must exceed four pictures, so the estimate stays close to the real peak.
    EXPECT_LE(TestSupport::GetPeakAllocatedBytes() - before, std::int64_t(bytes + kPicture / 8));
    EXPECT_GT(TestSupport::GetPeakAllocatedBytes() - before, std::int64_t(4 * kPicture));
    // Once the combination is cached nothing new would be allocated, so the estimate drops to
    // zero.
    EXPECT_EQ(m_Manager.GetNewImageBytes(colour.c_str(), mask.c_str()), 0u);
}

TEST_F(GraphicResourcesManagerTest, MasksAndAlphaBitmapsShareThePathKey)
{
    const std::string opaque = Copy("rgb.png", "opaque.png");
    const std::string clear = Copy("rgba.png", "clear.png");
    // A picture without transparency has no alpha bitmap.
    EXPECT_EQ(m_Manager.GetAlphaBitmap(opaque.c_str()), nullptr);
    std::unique_ptr<ISharedBitmap> alpha(m_Manager.GetAlphaBitmap(clear.c_str()));
    ASSERT_NE(alpha, nullptr);
    // The alpha bitmap is 8 bits per pixel and reads back as grey levels equal to the picture's
    // alpha.
    EXPECT_EQ(alpha->GetBitsPerPixel(), 8);
    EXPECT_EQ(GetBitmapPixel(*alpha, Core::C2DPoint(0, 0)), CColor(128, 128, 128));
    EXPECT_EQ(GetBitmapPixel(*alpha, Core::C2DPoint(1, 0)), CColor(0, 0, 0));

    std::unique_ptr<ISharedBitmap> mask(m_Manager.GetMaskBitmap(clear.c_str()));
    std::unique_ptr<ISharedImage> image(m_Manager.GetImage(clear.c_str(), nullptr));
    ASSERT_NE(mask, nullptr);
    // The mask and the alpha bitmap of one path are distinct objects even though they share the
    // path key.
    EXPECT_NE(static_cast<IBitmap*>(mask.get()), static_cast<IBitmap*>(alpha.get()));
    // Two references: the caller and the cache; each further request adds one.
    EXPECT_EQ(mask->GetReferenceCount(), 2);
    EXPECT_NE(image, nullptr);
    std::unique_ptr<ISharedBitmap> again(m_Manager.GetMaskBitmap(clear.c_str()));
    EXPECT_EQ(again->GetReferenceCount(), 3);
    // A path with no file gives no mask.
    EXPECT_EQ(m_Manager.GetMaskBitmap(m_Scratch.Path("none.png").c_str()), nullptr);
}

// A mask is read from its picture, which it shares: the picture's cache entry stays while a mask
// of it is used, so it is decoded once; a partial purge drops the unused masks before the pictures.
TEST_F(GraphicResourcesManagerTest, MasksHoldTheirPictureInTheCache)
{
    const std::string clear = Copy("rgba.png", "clear.png");
    std::unique_ptr<ISharedBitmap> alpha(m_Manager.GetAlphaBitmap(clear.c_str()));
    ASSERT_NE(alpha, nullptr);
    std::unique_ptr<ISharedImage> image(m_Manager.GetImage(clear.c_str(), nullptr));
    const CNativeImage* decoded = image->GetNativeImage();
    // The caller, the cache and the cached mask.
    EXPECT_EQ(image->GetReferenceCount(), 3);
    image.reset();
    // The caller released the picture, but the cached mask still holds it, so the partial purge
    // keeps it and the next request returns the same decoded image.
    m_Manager.Purge(false);
    image.reset(m_Manager.GetImage(clear.c_str(), nullptr));
    EXPECT_EQ(image->GetNativeImage(), decoded);
    image.reset();
    alpha.reset();
    // With the mask released too, a single partial purge drops the mask and then its picture,
    // leaving the cache empty.
    m_Manager.Purge(false);
    EXPECT_TRUE(m_Manager.GetCachedImages().empty());
}

// A picture decoded only to be combined with another is dropped as soon as nobody else holds it;
// one still shown, or read as a mask, stays; a remembered failure stays remembered.
TEST_F(GraphicResourcesManagerTest, UnusedImagesAreReleasedOneByOne)
{
    const std::string colour = Copy("rgb.png", "colour.png");
    const std::string grey = Copy("grey16.png", "grey.png");
    const std::string clear = Copy("rgba.png", "clear.png");
    const std::string late = m_Scratch.Path("late.png");
    // The combination decodes both colour and grey as its inputs.
    std::unique_ptr<ISharedImage> combined(m_Manager.GetCombinedImage(colour.c_str(), grey.c_str(), nullptr));
    std::unique_ptr<ISharedImage> shown(m_Manager.GetImage(grey.c_str(), nullptr));
    std::unique_ptr<ISharedBitmap> mask(m_Manager.GetMaskBitmap(clear.c_str()));
    // A missing file yields null; its failure is remembered.
    EXPECT_EQ(m_Manager.GetImage(late.c_str(), nullptr), nullptr);
    EXPECT_EQ(m_Manager.GetCachedImages().size(), 4u);
    // Every path is offered for release, including an empty one and null, which must be ignored;
    // only entries nobody else holds are dropped.
    for (const std::string& path : {colour, grey, clear, late, std::string()})
        m_Manager.ReleaseUnusedImage(path.c_str());
    m_Manager.ReleaseUnusedImage(nullptr);
    const auto cached = m_Manager.GetCachedImages();
    // The combination, the still-shown grey picture and the picture behind the mask stay; only the
    // colour input went.
    EXPECT_EQ(cached.size(), 3u);
    EXPECT_EQ(cached.count(combined->GetNativeImage()), 1u);
    EXPECT_EQ(cached.count(shown->GetNativeImage()), 1u);
    // The colour picture must be decoded again: the 3 × 2 fixture at 4 bytes per pixel is 24
    // bytes.
    EXPECT_EQ(m_Manager.GetNewImageBytes(colour.c_str(), ""), 3u * 2 * 4);  // to be decoded again
    EXPECT_EQ(m_Manager.GetNewImageBytes(grey.c_str(), ""), 0u);
    EXPECT_EQ(m_Manager.GetNewImageBytes(clear.c_str(), ""), 0u);
    // The remembered failure outlives ReleaseUnusedImage, so even with the file present the
    // request still fails.
    Copy("rgb.png", "late.png");
    EXPECT_EQ(m_Manager.GetImage(late.c_str(), nullptr), nullptr);
}

TEST(ResourcesManager, UsersOwnTheSharedInstance)
{
    // No shared instance exists before any user acquires it.
    EXPECT_EQ(GUI::CResourcesManager::GetInstance(), nullptr);
    {
        GUI::CResourcesManager::CUser first, second;
        // Each user acquires separately; the instance lives while either holds it and is gone once
        // both leave the scope.
        first.Acquire();
        second.Acquire();
        ASSERT_NE(GUI::CResourcesManager::GetInstance(), nullptr);
        GUI::CResourcesManager::GetInstance()->Purge(false);
    }
    EXPECT_EQ(GUI::CResourcesManager::GetInstance(), nullptr);
}

TEST(Cursor, KindsMapToPlatformShapes)
{
    using Desktop::ECursorShape;
    // Expected shape for each kind from 0 to 14, indexed by kind; several unmapped kinds fall back
    // to Arrow.
    const ECursorShape shapes[] = {
        ECursorShape::Arrow,           ECursorShape::PointingHand, ECursorShape::Crosshair,
        ECursorShape::Arrow,           ECursorShape::ResizeUp,     ECursorShape::ResizeLeftRight,
        ECursorShape::ResizeLeftRight, ECursorShape::ResizeUpDown, ECursorShape::Arrow,
        ECursorShape::Arrow,           ECursorShape::NotAllowed,   ECursorShape::Arrow,
        ECursorShape::IBeam,           ECursorShape::OpenHand,     ECursorShape::Arrow};
    for (int kind = 0; kind < 15; ++kind) {
        std::unique_ptr<GUI::CCursor> cursor(GUI::CCursor::CreateSystemCursor(kind));
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(cursor->GetNativeCursor()->GetShape(), shapes[kind]) << kind;
    }
    // A negative kind also gives an arrow, not a null cursor.
    std::unique_ptr<GUI::CCursor> negative(GUI::CCursor::CreateSystemCursor(-3));
    EXPECT_EQ(negative->GetNativeCursor()->GetShape(), ECursorShape::Arrow);
    // Loading a cursor from a file yields no cursor here.
    EXPECT_EQ(GUI::CCursor::CreateFromFile("/usr/share/cursor.cur"), nullptr);
}

TEST(Cursor, CopiesShareOnePlatformCursor)
{
    GUI::CCursor cursor(Desktop::GetCursorForShape(12));
    // The clone adds a reference to the same platform cursor, and deleting it takes the reference
    // away again.
    GUI::ICursor* copy = cursor.Clone();
    EXPECT_EQ(cursor.GetReferenceCount(), 2);
    EXPECT_EQ(copy->GetNativeCursor(), cursor.GetNativeCursor());
    delete copy;
    EXPECT_EQ(cursor.GetReferenceCount(), 1);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Graphics
