// Images named by elements: IMAGE sizes and draw modes, state variants, masks and hit masks, and
// IMAGE_GROUP_BOX parts, with the fixture pictures beside the skin.
#include "GUI/GraphicsLightWidget.h"
#include "Graphics/ImageCatalog.h"
#include "Graphics/ImageConversion.h"
#include "Graphics/ImageFile.h"
#include "SkinUI/SkinElementsTesting.h"
#include "Support/ImageFixtures.h"
#include "Widgets/Images/ImageGroupBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace Zephal::SkinEngine::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

using H = CSkinUIElementsHandler;

// A window whose skin's T_IMAGE and T_BOX elements are recorded, and whose T_LOAD elements record
// the image each loads for the name parts of their "parts" attribute ("image" plus a suffix).
class ImageElementsTest : public ::testing::Test
{
protected:
    struct CLoaded
    {
        Core::C2DSize size{-1, -1};  // -1 without a picture
        bool alpha = false;
        bool hitMask = false;
    };

    ImageElementsTest()
    {
        CopyFixtures(host);
        AddRecordedElement(window, "T_IMAGE", &H::OnImageElement, &H::OnWidgetElementEnd, opened);
        AddRecordedElement(window, "T_BOX", &H::OnImageGroupBoxElement, &H::OnWidgetElementEnd, opened);
        window.GetFactory().GetHandler().AddElement(
            "T_LOAD",
            [this](H& handler, const Containers::IConstNamedAttributes& attributes) {
                const CNameParts parts = MakeNameParts({"image", attributes.GetValue("suffix")});
                Graphics::ISharedImage* image = nullptr;
                Graphics::ISharedBitmap* mask = nullptr;
                CLoaded result;
                result.alpha = handler.LoadImageAttributes(attributes, parts, image, mask);
                const std::unique_ptr<Graphics::ISharedImage> imageReference{image};
                const std::unique_ptr<Graphics::ISharedBitmap> maskReference{mask};
                if (image != nullptr)
                    result.size = image->GetSize();
                result.hitMask = mask != nullptr;
                loaded.push_back(result);
                return true;
            },
            [](H&) { return true; });
    }
    ~ImageElementsTest() override { window.Unload(); }

    bool Load(const std::string& body)
    {
        return host.Open(window, host.Write("images.xml", "<SKIN>" + body + "</SKIN>"));
    }
    Graphics::CImageGraphics& DrawerOf(size_t index)
    {
        return *dynamic_cast<GUI::LightWidgets::CBitmapLightWidget&>(*opened.at(index).widget.second).GetGraphics();
    }

    CSkinHost host;
    CGUISkinWindow window;
    std::vector<COpened> opened;
    std::vector<CLoaded> loaded;
};

TEST_F(ImageElementsTest, AnImageIsThePicturesSizeTiledToAWidthOrEmptyWithoutFile)
{
    ASSERT_TRUE(Load("<COLUMN><T_IMAGE image='bg.png'/><T_IMAGE image='bg.png' repeat='true' width='300'/>"
                     "<T_IMAGE image='bg.png' repeat='true' stretch='true'/><T_IMAGE image='missing.png'/>"
                     "<T_IMAGE image='missing.png' width='7' height='5'/></COLUMN>"));
    ASSERT_EQ(opened.size(), 5u);
    EXPECT_EQ(opened[0].cell->GetSize(), Core::C2DSize(60, 40));
    EXPECT_EQ(DrawerOf(0).GetDrawMode(), 0);
    // Tiled to 300 pixels; its automatic height is the picture's, as nothing taller is inside.
    EXPECT_EQ(opened[1].cell->GetSize(), Core::C2DSize(300, 40));
    EXPECT_EQ(DrawerOf(1).GetDrawMode(), 1);
    EXPECT_EQ(DrawerOf(2).GetDrawMode(), 2);
    EXPECT_EQ(opened[3].cell->GetSize(), Core::C2DSize(0, 0));
    EXPECT_EQ(opened[4].cell->GetSize(), Core::C2DSize(7, 5));
}

TEST_F(ImageElementsTest, StateImagesFallBackToThePlainImageButNotPastAnAttribute)
{
    ASSERT_TRUE(Load("<T_LOAD image='btn.png' suffix='_hover'/><T_LOAD image='btn.png' suffix='_pushed'/>"
                     "<T_LOAD image='btn.png' suffix='_disabled'/><T_LOAD image='btn.png' suffix='_focus'/>"
                     "<T_LOAD image='btn.png' image_pushed='missing.png' suffix='_pushed'/>"
                     "<T_LOAD suffix='_hover'/>"));
    ASSERT_EQ(loaded.size(), 6u);
    EXPECT_EQ(loaded[0].size, Core::C2DSize(14, 8));  // btn_hover.png
    for (int i : {1, 2, 3})
        EXPECT_EQ(loaded[i].size, Core::C2DSize(12, 10)) << i;  // btn.png
    EXPECT_EQ(loaded[4].size, Core::C2DSize(-1, -1));
    EXPECT_EQ(loaded[5].size, Core::C2DSize(-1, -1));
}

TEST_F(ImageElementsTest, MasksGiveAlphaAndHitMasksInTheirOrder)
{
    ASSERT_TRUE(Load("<T_IMAGE image='masked.png'/><T_IMAGE image='hmask.png'/><T_IMAGE image='alpha.png'/>"
                     "<T_IMAGE image='plain.png'/><T_LOAD image='plain.png' suffix=''/>"
                     "<T_LOAD image='masked.png' suffix=''/><T_LOAD image='hmask.png' suffix=''/>"));
    ASSERT_EQ(opened.size(), 4u);
    // The mask gives alpha (opaque in the top half), which serves as hit mask.
    EXPECT_TRUE(DrawerOf(0).HitTest({2, 2}));
    EXPECT_FALSE(DrawerOf(0).HitTest({2, 7}));
    // The mouse mask alone: hit in the right half only.
    EXPECT_TRUE(DrawerOf(1).HitTest({7, 2}));
    EXPECT_FALSE(DrawerOf(1).HitTest({2, 2}));
    // The picture's own alpha (opaque on the left) above the threshold.
    EXPECT_TRUE(DrawerOf(2).HitTest({2, 5}));
    EXPECT_FALSE(DrawerOf(2).HitTest({7, 5}));
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_FALSE(loaded[0].alpha);
    EXPECT_FALSE(loaded[0].hitMask);  // no alpha, no masks: no hit mask
    EXPECT_TRUE(loaded[1].alpha);
    EXPECT_TRUE(loaded[1].hitMask);
    EXPECT_FALSE(loaded[2].alpha);
    EXPECT_TRUE(loaded[2].hitMask);
}

// A 16 x 16 picture whose alpha takes every level once, running down the columns, with colours
// that differ in each channel; opaque when asked.
TestSupport::CTestPicture EveryLevelPicture(bool opaque)
{
    TestSupport::CTestPicture picture{16, 16, std::vector<unsigned char>(16 * 16 * 4)};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            unsigned char* pixel = picture.At(x, y);
            pixel[0] = (unsigned char)(x * 17);
            pixel[1] = (unsigned char)(y * 17);
            pixel[2] = (unsigned char)(255 - x * 8 - y * 7);
            pixel[3] = opaque ? 255 : (unsigned char)(x * 16 + y);
        }
    return picture;
}

// The hit mask a picture got before masks were read from the pictures: its alpha extracted, or
// its mouse mask drawn into an 8-bit grey bitmap, from the files decoded anew.
std::unique_ptr<Graphics::ISharedBitmap> DrawnHitMask(const std::string& picture, const std::string& mouseMask)
{
    bool alpha = false;
    if (!mouseMask.empty()) {
        const Graphics::CSharedImage image(Graphics::LoadImageFile(mouseMask.c_str(), nullptr));
        auto mask = std::make_unique<Graphics::CDIBBitmap>(image.GetSize(), 1);
        Graphics::DrawImageIntoBitmap(image, *mask, Core::C2DPoint(0, 0));
        return mask;
    }
    const Graphics::CSharedImage image(Graphics::LoadImageFile(picture.c_str(), &alpha));
    return std::unique_ptr<Graphics::ISharedBitmap>(alpha ? Graphics::ExtractAlphaBitmap(image) : nullptr);
}

// Every kind of picture answers hit tests at every point as with the grey bitmaps that were made
// for it before: transparent without a mouse mask (its alpha), with a mouse mask (also itself
// transparent), combined with a mask (the mask doubles as mouse mask), opaque (no hit mask).
TEST_F(ImageElementsTest, EveryKindOfPictureHitsWhereItsMaskDrawnAsBeforeDid)
{
    const std::string folder = std::filesystem::path(host.Write("marker.txt", "")).parent_path().string();
    ASSERT_TRUE(TestSupport::WritePngFile(folder + "/levels.png", EveryLevelPicture(false)));
    ASSERT_TRUE(TestSupport::WritePngFile(folder + "/opaque.png", EveryLevelPicture(true)));
    ASSERT_TRUE(TestSupport::WritePngFile(folder + "/pointer.png", TestSupport::ToGrey(EveryLevelPicture(false))));
    ASSERT_TRUE(TestSupport::WritePngFile(folder + "/opaque_mask.png", TestSupport::ToGrey(EveryLevelPicture(true))));
    const struct
    {
        const char* name;
        const char* element;
        const char* mouseMask;  // the file the hit mask was drawn from, if any
        bool anyMiss;
    } cases[] = {
        {"transparent", "<T_IMAGE image='levels.png'/>", "", true},
        {"mouse mask", "<T_IMAGE image='levels.png' image_mouse_mask='pointer.png'/>", "pointer.png", true},
        {"opaque with a mouse mask", "<T_IMAGE image='plain.png' image_mouse_mask='pointer.png'/>", "pointer.png",
         true},
        {"combined with a mask", "<T_IMAGE image='opaque.png'/>", "opaque_mask.png", true},
        {"opaque", "<T_IMAGE image='plain.png'/>", "", false},
    };
    std::string body;
    for (const auto& c : cases)
        body += c.element;
    ASSERT_TRUE(Load("<LAYER_STACK>" + body + "</LAYER_STACK>"));
    ASSERT_EQ(opened.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const std::string picture =
            std::string(cases[i].element).substr(std::string(cases[i].element).find("image='") + 7);
        const std::string file = folder + "/" + picture.substr(0, picture.find('\''));
        const std::string mouse = cases[i].mouseMask[0] != '\0' ? folder + "/" + cases[i].mouseMask : "";
        const std::unique_ptr<Graphics::ISharedBitmap> drawn = DrawnHitMask(file, mouse);
        EXPECT_EQ(drawn != nullptr, cases[i].anyMiss);
        const Graphics::CSharedImage image(Graphics::LoadImageFile(file.c_str(), nullptr));
        Graphics::CImageCatalog before(1);
        before.SetAlphaImage(0, image, drawn.get(), 255);
        int misses = 0;
        const Core::C2DSize size = DrawerOf(i).GetImageSize();
        for (int y = -1; y <= 17; ++y)
            for (int x = -1; x <= 17; ++x) {
                const bool hit = before.HitTest(0, Core::C2DPoint(x, y), 0.2f, Core::C2DPoint(0, 0));
                ASSERT_EQ(DrawerOf(i).HitTest(Core::C2DPoint(x, y)), hit) << x << "," << y;
                misses += !hit && x >= 0 && y >= 0 && x < size.width && y < size.height ? 1 : 0;
            }
        EXPECT_EQ(misses > 0, cases[i].anyMiss) << misses;
    }
}

TEST_F(ImageElementsTest, AGroupBoxUsesItsImageForEveryMissingPart)
{
    ASSERT_TRUE(Load("<T_BOX image='box.png' width='60' height='50'/><T_BOX image='box.png'/>"));
    ASSERT_EQ(opened.size(), 2u);
    auto& box = dynamic_cast<DataModel::GUIWidgets::CGUIImageGroupBox&>(*opened[0].widget.second);
    EXPECT_EQ(box.GetGraphics()->GetSize(), Core::C2DSize(60, 50));
    EXPECT_EQ(box.GetGraphics()->GetPartRectangle(0), Core::C2DRectangle(0, 0, 9, 9));
    EXPECT_EQ(box.GetGraphics()->GetPartRectangle(3), Core::C2DRectangle(51, 41, 9, 9));
    EXPECT_EQ(opened[0].cell->GetSize(), Core::C2DSize(60, 50));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine::Testing
