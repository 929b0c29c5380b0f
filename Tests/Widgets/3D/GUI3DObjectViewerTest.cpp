/*
 * Tests for CGUI3DObjectViewer. CCountingViewer overrides InvalidateAll so each redraw request is
 * counted instead of invalidating a window. The tests check that changes in the visible tree
 * request redraws while a hidden part stays silent, that the viewer deletes the whole tree it was
 * given, and that a frame drawn off screen and copied into a cairo image shows the surface's
 * colour unless the root is hidden.
 */
#include "Widgets/3D/GUI3DObjectViewer.h"

#include "Widgets/3D/3DColorSurface.h"
#include "Widgets/3D/3DObjectBase.h"

#include "Support/GLFeedback.h"
#include "support/PlotFunctions.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Zephal::GUI::OpenGL {
namespace {
namespace ZEPHAL_UNITY_ID {

using WidgetsTest::CLambdaSurface;
using WidgetsTest::RealAxis;

class CCountingViewer : public CGUI3DObjectViewer
{
public:
    using CGUI3DObjectViewer::CGUI3DObjectViewer;
    int redraws = 0;
    // Each redraw request the viewer makes lands here.
    void InvalidateAll() override { ++redraws; }
    void DrawSceneNow() { DrawScene(); }
};

class CCountedObject : public C3DCompositeObject
{
public:
    explicit CCountedObject(int& destroyed) : m_Destroyed(destroyed) {}
    ~CCountedObject() override { ++m_Destroyed; }

private:
    int& m_Destroyed;
};

TEST(CGUI3DObjectViewer, ChangesInTheVisibleTreeRedrawAndAHiddenPartIsSilent)
{
    // The root is handed to the viewer, which owns it and deletes the tree with it.
    auto* root = new C3DCompositeObject;
    CCountingViewer viewer(root);
    int destroyed = 0;
    auto* child = new CCountedObject(destroyed);
    root->AddChild(child);
    // Adding a child to the root already requests one redraw.
    EXPECT_EQ(viewer.redraws, 1);
    child->SetOpacity(0.5f);
    EXPECT_EQ(viewer.redraws, 2);
    // Hiding the root requests one redraw; after that, changes below it request none.
    root->SetVisible(false);
    EXPECT_EQ(viewer.redraws, 3) << "hiding redraws once";
    child->SetOpacity(0.25f);
    child->SetPosition({1.0f, 1.0f, 1.0f});
    EXPECT_EQ(viewer.redraws, 3);
}

TEST(CGUI3DObjectViewer, DestroyingTheViewerDestroysTheWholeTree)
{
    int destroyed = 0;
    {
        // The root is counted as well: root, a, b and b's child make four, the hidden branch
        // included.
        auto* root = new CCountedObject(destroyed);
        CCountingViewer viewer(root);
        auto* a = new CCountedObject(destroyed);
        root->AddChild(a);
        auto* b = new CCountedObject(destroyed);
        a->AddChild(b);
        b->AddChild(new CCountedObject(destroyed));
        a->SetVisible(false);
    }
    EXPECT_EQ(destroyed, 4);
}

// A surface in front of the camera: a frame of the viewer has the surface's colours, and a
// hidden root draws nothing.
TEST(CGUI3DObjectViewer, AFrameDrawsTheTreeUnlessTheRootIsHidden)
{
    DataModel::Objects::CCaptureSurface surface;
    surface.GetSurfaceInfo().SetXInfo(RealAxis(0.0f, 1.0f, "x"));
    surface.GetSurfaceInfo().SetYInfo(RealAxis(0.0f, 1.0f, "y"));
    surface.GetSurfaceInfo().SetZInfo(RealAxis(0.0f, 1.0f, "z"));
    // Both colours are green, so every pixel the surface covers is green whatever its value.
    surface.Set(CLambdaSurface([](float x, float) { return x; }));
    auto* root = new C3DCompositeObject;
    CCountingViewer viewer(root);
    auto* colours = new DataModel::GUIWidgets::C3DColorSurface(surface);
    colours->SetLowColor({0, 255, 0});
    colours->SetHighColor({0, 255, 0});
    // Shifted by half in x and y, which centres the unit square on the origin.
    colours->SetPosition({-0.5f, -0.5f, 0.0f});
    root->AddChild(colours);
    viewer.SetSize(Core::C2DSize(64, 64));
    // The size is set before the context is opened; without a context nothing could be drawn,
    // hence ASSERT.
    ASSERT_TRUE(viewer.OpenContext());
    viewer.SetPositionZ(-2.0f);

    auto greenPixels = [&] {
        viewer.DrawFrame();
        cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
        viewer.CopyFrameTo(target, 0, 0);
        cairo_surface_flush(target);
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(target));
        int green = 0;
        for (int i = 0; i < 64 * 64; ++i)
            green += ((pixels[i] >> 8) & 0xFFu) > 200 ? 1 : 0;
        cairo_surface_destroy(target);
        return green;
    };
    // More than 400 of the 4096 pixels are green while the root is visible.
    EXPECT_GT(greenPixels(), 400);
    root->SetVisible(false);
    EXPECT_EQ(greenPixels(), 0);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::GUI::OpenGL
