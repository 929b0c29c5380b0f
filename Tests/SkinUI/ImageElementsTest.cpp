// Images named by elements: IMAGE sizes and draw modes, state variants, masks and hit masks, and
// IMAGE_GROUP_BOX parts, with the fixture pictures beside the skin.
#include "GUI/GraphicsLightWidget.h"
#include "SkinUI/SkinElementsTesting.h"
#include "Widgets/Images/ImageGroupBox.h"

#include <gtest/gtest.h>

#include <memory>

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
