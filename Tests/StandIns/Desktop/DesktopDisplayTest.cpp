/*
 * Checks how a window's display pass turns marked rectangles into draw calls and pixels. The
 * fixture holds two overlapping views, A below B. Each test runs Pump() to complete a pass and
 * then reads either the owners' logged "draw" calls or pixels of the window's surface. The log
 * lists each rectangle a view was asked to draw, in that view's own coordinates. Later cases cover
 * hiding, moving, children, drawing on request, changes made while drawing, extreme window sizes
 * and writing to PNG.
 */
#include "Support/TestFiles.h"
#include "support/ViewRecorder.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Desktop;
using namespace Zephal::Desktop::Testing;
using Zephal::Core::C2DRectangle;

// The window shows this where no view has drawn, as the (5, 5) and (90, 90) checks below show.
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;

// A (10, 10, 50, 50) under B (40, 40, 50, 50), both opaque red until a test says otherwise.
class DesktopDisplayTest : public ::testing::Test, public CDesktopFixture
{
protected:
    // Views are added back to front, so A lies below B. Their overlap is the window's (40, 40, 20,
    // 20), which is A's (30, 30, 20, 20) and B's (0, 0, 20, 20).
    void SetUp() override
    {
        m_A = AddView("A", {10, 10, 50, 50});
        m_B = AddView("B", {40, 40, 50, 50});
    }

    CDesktopView* m_A = nullptr;
    CDesktopView* m_B = nullptr;
};

TEST_F(DesktopDisplayTest, TheFirstPassDrawsEveryViewBackToFront)
{
    Pump();
    // On the first pass each view draws its whole bounds, in its own coordinates and in tree
    // order.
    EXPECT_EQ(m_Log, (std::vector<std::string>{"A draw (0,0,50,50)", "B draw (0,0,50,50)"}));
    EXPECT_FALSE(m_Window->NeedsDisplay());
    m_Log.clear();
    // Once a pass has run, nothing stays marked, so a second pass draws nothing.
    Pump();
    EXPECT_TRUE(m_Log.empty());
}

TEST_F(DesktopDisplayTest, AMarkedRectangleReachesItsViewUnchanged)
{
    Pump();
    m_Log.clear();
    m_A->SetNeedsDisplayInRect({2, 3, 4, 5});
    Pump();
    EXPECT_EQ(m_Log, (std::vector<std::string>{"A draw (2,3,4,5)"}));
}

TEST_F(DesktopDisplayTest, ViewsAboveAndBelowRedrawTheOverlap)
{
    Pump();
    m_Log.clear();
    // The window's (40, 40, 20, 20) is A's (30, 30, 20, 20), so A also redraws it below B. A's own
    // (0, 0, 5, 5) is the window's (10, 10, 5, 5), which B does not reach, so B draws only its own
    // rectangle.
    m_B->SetNeedsDisplayInRect({0, 0, 20, 20});  // the window's (40, 40, 20, 20)
    m_A->SetNeedsDisplayInRect({0, 0, 5, 5});
    Pump();
    EXPECT_EQ(m_Log, (std::vector<std::string>{"A draw (0,0,5,5) (30,30,20,20)", "B draw (0,0,20,20)"}));
}

TEST_F(DesktopDisplayTest, AnOpaqueViewCoveringARectangleDrawsItAlone)
{
    Pump();
    m_Log.clear();
    // An opaque B takes over any rectangle it covers completely, so A is not asked to draw there.
    Owner("B").m_Opaque = true;
    m_A->SetNeedsDisplayInRect({30, 30, 20, 20});  // all under B
    m_A->SetNeedsDisplayInRect({0, 0, 5, 5});      // B does not cover it
    m_B->SetNeedsDisplayInRect({45, 45, 5, 5});    // B covers it, but it lies above nothing else
    Pump();
    EXPECT_EQ(m_Log, (std::vector<std::string>{"A draw (0,0,5,5)", "B draw (0,0,20,20) (45,45,5,5)"}));
    // B is opaque and paints red, so the shared pixel shows B's red.
    EXPECT_EQ(PixelAt(m_Window->GetSurface(), 45, 45), kRed);
    Owner("B").m_Color = 0x00000000;  // lies about its opacity: what was there stays
    m_B->SetNeedsDisplayInRect({0, 0, 10, 10});
    Pump();
    EXPECT_EQ(PixelAt(m_Window->GetSurface(), 45, 45), kRed);
}

TEST_F(DesktopDisplayTest, OnlyTheRectanglesReachTheWindow)
{
    Pump();
    EXPECT_EQ(PixelAt(m_Window->GetSurface(), 5, 5), kWhite);
    EXPECT_EQ(PixelAt(m_Window->GetSurface(), 10, 10), kRed);
    EXPECT_EQ(PixelAt(m_Window->GetSurface(), 59, 59), kRed);
    EXPECT_EQ(PixelAt(m_Window->GetSurface(), 89, 89), kRed);
    EXPECT_EQ(PixelAt(m_Window->GetSurface(), 90, 90), kWhite);
    // The owner fills its whole view, but only the window's (10, 10, 5, 5) is copied, so (15, 15)
    // keeps A's earlier red.
    Owner("A").m_Color = kGreen;  // paints the whole view again
    m_A->SetNeedsDisplayInRect({0, 0, 5, 5});
    Pump();
    EXPECT_EQ(PixelAt(m_Window->GetSurface(), 10, 10), kGreen);
    EXPECT_EQ(PixelAt(m_Window->GetSurface(), 14, 14), kGreen);
    EXPECT_EQ(PixelAt(m_Window->GetSurface(), 15, 15), kRed);
    // Away from the view's origin: the surface still draws in view coordinates.
    Owner("A").m_Color = 0xFF0000FF;
    // A's (20, 25, 3, 2) is the window's (30, 35) up to but not including (33, 37). The pixels
    // just outside it on each side keep red.
    m_A->SetNeedsDisplayInRect({20, 25, 3, 2});
    Pump();
    EXPECT_EQ(PixelAt(m_Window->GetSurface(), 30, 35), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(m_Window->GetSurface(), 32, 36), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(m_Window->GetSurface(), 29, 35), kRed);
    EXPECT_EQ(PixelAt(m_Window->GetSurface(), 33, 36), kRed);
    EXPECT_EQ(PixelAt(m_Window->GetSurface(), 30, 37), kRed);
}

TEST_F(DesktopDisplayTest, TransparentViewsShowWhatLiesBelow)
{
    Owner("B").m_Color = 0x00000000;  // draws nothing visible
    Pump();
    EXPECT_EQ(PixelAt(m_Window->GetSurface(), 45, 45), kRed);    // A below B
    EXPECT_EQ(PixelAt(m_Window->GetSurface(), 80, 80), kWhite);  // the window below B
    Owner("B").m_Color = 0x80000000;                             // half black
    m_B->SetNeedsDisplay();
    Pump();
    // Half-black over white leaves about 255 - 128 = 127 in each colour channel. The mask removes
    // the top byte before comparing.
    EXPECT_EQ(PixelAt(m_Window->GetSurface(), 80, 80) & 0xFFFFFF, 0x7F7F7Fu);
}

TEST_F(DesktopDisplayTest, HidingAViewRedrawsWhatItCovered)
{
    Pump();
    m_Log.clear();
    m_B->SetHidden(true);
    Pump();
    // Hiding B marks the window's (40, 40, 50, 50). Only A lies below it there, and only in A's
    // (30, 30, 20, 20).
    EXPECT_EQ(m_Log, (std::vector<std::string>{"A draw (30,30,20,20)"}));
    EXPECT_EQ(PixelAt(m_Window->GetSurface(), 80, 80), kWhite);
    m_B->SetNeedsDisplay();  // a hidden view waits for nothing
    Pump();
    EXPECT_EQ(m_Log.size(), 1u);
}

TEST_F(DesktopDisplayTest, MovingAViewRedrawsBothPlaces)
{
    Pump();
    m_Log.clear();
    m_B->MoveBy({100, 0});
    Pump();
    // B's old area is redrawn below it, which means A's overlap, and B draws whole at the window's
    // (140, 40).
    EXPECT_EQ(m_Log, (std::vector<std::string>{"A draw (30,30,20,20)", "B draw (0,0,50,50)"}));
    EXPECT_EQ(PixelAt(m_Window->GetSurface(), 80, 80), kWhite);
    EXPECT_EQ(PixelAt(m_Window->GetSurface(), 145, 45), kRed);
}

TEST_F(DesktopDisplayTest, ChildrenAreClippedToTheirParent)
{
    AddView("C", {40, 40, 30, 30}, m_A);
    Pump();
    // C sits at A's (40, 40) inside a 50 by 50 parent, so only a 10 by 10 corner of it shows. C is
    // drawn right after A and before B.
    EXPECT_EQ(m_Log, (std::vector<std::string>{"A draw (0,0,50,50)", "C draw (0,0,10,10)", "B draw (0,0,50,50)"}));
}

TEST_F(DesktopDisplayTest, DisplayOnRequestDrawsWithoutTheLoop)
{
    Pump();
    m_Log.clear();
    m_A->SetNeedsDisplayInRect({1, 1, 1, 1});
    // DisplayIfNeeded draws the marked rectangle at once, without Pump.
    m_A->DisplayIfNeeded();
    EXPECT_EQ(m_Log, (std::vector<std::string>{"A draw (1,1,1,1)"}));
}

TEST_F(DesktopDisplayTest, MarkingWhileDrawingWaitsForTheNextPass)
{
    int draws = 0;
    Owner("A").m_OnDraw = [&](CDesktopView& view) {
        ++draws;
        view.SetNeedsDisplayInRect({0, 0, 1, 1});
        // Calling DisplayIfNeeded from inside a draw starts no second pass. The mark stays for the
        // next pass, which is why the window still needs display.
        view.DisplayIfNeeded();  // no nested pass
    };
    Pump();
    EXPECT_EQ(draws, 1);
    EXPECT_TRUE(m_Window->NeedsDisplay());
    Pump();
    EXPECT_EQ(draws, 2);
}

TEST_F(DesktopDisplayTest, AViewRemovedWhileDrawingIsNotDrawn)
{
    Owner("A").m_OnDraw = [&](CDesktopView&) { m_B->RemoveFromSuperview(); };
    Pump();
    // B is removed during A's draw, which comes earlier in the same pass, so B is never drawn.
    EXPECT_EQ(m_Log, (std::vector<std::string>{"A draw (0,0,50,50)"}));
}

TEST_F(DesktopDisplayTest, EmptyAndHugeWindowsDrawSafely)
{
    // A zero-sized window gets no surface at all.
    m_Window->SetSize({0, 0});
    Pump();
    EXPECT_EQ(m_Window->GetSurface(), nullptr);
    m_Window->SetSize({100000, 3});
    m_Log.clear();
    Pump();
    ASSERT_NE(m_Window->GetSurface(), nullptr);
    // A width of 100000 gives a surface 4096 pixels wide.
    EXPECT_EQ(cairo_image_surface_get_width(m_Window->GetSurface()), 4096);
}

TEST_F(DesktopDisplayTest, WritesTheWindowToAPNG)
{
    Zephal::TestSupport::CScratchFolder folder;
    const std::string path = folder.GetPath() + "/window.png";
    // No Pump comes before this, yet the file must hold A's red at (10, 10), so writing has to
    // draw the views itself.
    ASSERT_TRUE(m_Window->WriteToPNG(path.c_str()));
    cairo_surface_t* read = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(read), 200);
    EXPECT_EQ(PixelAt(read, 10, 10), kRed);
    EXPECT_EQ(PixelAt(read, 5, 5), kWhite);
    cairo_surface_destroy(read);
    // A null path and a path into a folder that does not exist both return false.
    EXPECT_FALSE(m_Window->WriteToPNG(nullptr));
    EXPECT_FALSE(m_Window->WriteToPNG((folder.GetPath() + "/missing/window.png").c_str()));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
