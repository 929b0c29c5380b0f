/*
 * Stress tests that push CLightWidget with non-finite and out-of-range opacities, zero and
 * negative drawer sizes, huge translucent or buffered widgets, positions at the int limits and a
 * very flat tree. Each test builds its own CTestWidget tree, usually with a CFakeHost whose
 * invalidated list records the rectangles sent up. It then draws through GetRecursiveGraphics onto
 * a CRecordingSurface and checks the recorded calls, counts, and that the surface's state depth is
 * back to zero. Trees made on the stack are taken apart at the end with SetParent(nullptr) or
 * RemoveAllChildren.
 */
#include "GUI/LightWidget.h"
#include "Graphics/Simple2DRegion.h"
#include "Support/AllocationCounter.h"
#include "Support/EventRecorders.h"
#include "Support/RecordingSurface.h"
#include "support/FakeHost.h"
#include "support/TestWidgets.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace Zephal::GUITest {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using TestSupport::CDrawCall;
using TestSupport::CRecordingSurface;

// NaN and every value below one, even -1e-30, count as transparent and go through the cache at
// alpha 0. Infinity and every value above one draw straight, with no alpha copy.
TEST(LightWidgetHostile, OpacitiesOutsideZeroToOneGiveAClampedAlpha)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const struct
    {
        float opacity;
        bool transparent;
        bool straight;
        int alpha;
    } cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), true, false, 0},
        {kInf, false, true, 255},
        {-kInf, true, false, 0},
        {-1.0f, true, false, 0},
        {2.0f, false, true, 255},
        {1e30f, false, true, 255},
        {-1e-30f, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opacity);
        CTestWidget widget({0, 0}, {10, 10});
        widget.SetOpacity(c.opacity);
        EXPECT_EQ(widget.IsTransparent(), c.transparent);
        CRecordingSurface surface;
        widget.GetRecursiveGraphics()->Draw(surface, nullptr);
        const auto copies = surface.GetCallsNamed("DrawBitmapAlpha");
        if (c.straight) {
            EXPECT_TRUE(copies.empty());
            // A straight draw hands the recording surface itself to the drawer.
            EXPECT_EQ(widget.drawer.surfaces.at(0), &surface);
        } else {
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_EQ(copies[0].alpha, c.alpha);
        }
    }
}

// NaN never equals itself, so a plain compare of old and new opacity would notify on every set.
// Two NaN sets must give one change event.
TEST(LightWidgetHostile, NaNOpacityIsStoredOnceAndNotifiedOnce)
{
    CTestWidget widget({0, 0}, {10, 10});
    int changes = 0;
    TestSupport::CChangeCounter counter([&changes] { ++changes; });
    widget.GetOpacityChangedEvent().AddListener(&counter);
    widget.SetOpacity(std::numeric_limits<float>::quiet_NaN());
    widget.SetOpacity(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(changes, 1);
}

// For each size, down to a height of int min, the widget must report a non-negative size and never
// send an empty rectangle to the host. Neither a straight nor a cached draw may reach the drawer,
// the hit test must fail and the visible rectangle must be empty.
TEST(LightWidgetHostile, ZeroAndNegativeDrawerSizes)
{
    const C2DSize sizes[] = {{0, 0}, {0, 50}, {50, 0}, {-5, -5}, {-100000, 20}, {20, std::numeric_limits<int>::min()}};
    for (const C2DSize& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        CFakeHost host;
        CTestWidget root({0, 0}, {100, 100});
        root.SetHost(&host, nullptr);
        CTestWidget child({10, 10}, {20, 20});
        root.AddChild(&child, false);
        // Cleared here so only the rectangles from the resize and InvalidateAll are checked.
        host.invalidated.clear();
        child.drawer.SetSize(size);
        EXPECT_GE(child.GetSize().width, 0);
        EXPECT_GE(child.GetSize().height, 0);
        child.InvalidateAll();
        for (const C2DRectangle& rect : host.invalidated)
            EXPECT_TRUE(rect.width > 0 && rect.height > 0) << rect.width << "x" << rect.height;
        for (const bool buffered : {false, true}) {
            child.SetBuffered(buffered);
            child.SetOpacity(buffered ? 0.5f : 1.0f);
            CRecordingSurface surface;
            root.GetRecursiveGraphics()->Draw(surface, nullptr);
            EXPECT_EQ(child.drawer.GetDrawCount(), 0);
            EXPECT_EQ(surface.GetStateDepth(), 0);
        }
        EXPECT_FALSE(child.GetRecursiveGraphics()->HitTest({0, 0}));
        const C2DRectangle visible = GUI::GetVisibleRectangleInHost(child);
        EXPECT_TRUE(visible.width == 0 || visible.height == 0);
        child.SetParent(nullptr, false);
    }
}

// Both widgets are translucent and buffered at 100000 x 100000, so no cache bitmap can be made.
// The root's drawer never runs, and the two passes together still give two alpha copies with
// balanced state.
TEST(LightWidgetHostile, AHugeTranslucentWidgetFailsItsCacheCleanly)
{
    CFakeHost host;
    CTestWidget root({0, 0}, {100000, 100000});
    root.SetHost(&host, nullptr);
    CTestWidget child({-50000, 20}, {100000, 100000});
    root.AddChild(&child, false);
    for (CTestWidget* widget : {&root, &child}) {
        widget->SetOpacity(0.25f);
        widget->SetBuffered(true);
    }
    CRecordingSurface surface(C2DRectangle(0, 0, 800, 500));
    const Graphics::CSimple2DRegion region(C2DRectangle(0, 0, 800, 500));
    for (int pass = 0; pass < 2; ++pass)
        root.GetRecursiveGraphics()->Draw(surface, &region);
    EXPECT_EQ(root.drawer.GetDrawCount(), 0);
    EXPECT_EQ(surface.GetCallsNamed("DrawBitmapAlpha").size(), 2u);
    EXPECT_EQ(surface.GetStateDepth(), 0);
    child.InvalidateAll();
    // The child spans x -50000..50000 and y 20..100020. Clipped to the root's 0..100000 on each
    // axis, that leaves (0, 20, 50000, 99980).
    EXPECT_EQ(host.invalidated.back(), C2DRectangle(0, 20, 50000, 99980));
    child.SetParent(nullptr, false);
}

// A translucent widget far larger than what is drawn of it draws that part through a scratch of
// that part's size, and keeps nothing once drawn, however often and however many such widgets.
TEST(LightWidgetHostile, AHugeTranslucentWidgetDrawsThePartAskedAndKeepsNothing)
{
    CFakeHost host;
    CTestWidget root({0, 0}, {100000, 100000});
    root.SetHost(&host, nullptr);
    std::vector<std::unique_ptr<CTestWidget>> layers;
    for (int i = 0; i < 20; ++i) {
        layers.push_back(std::make_unique<CTestWidget>(C2DPoint(0, 0), C2DSize(100000, 100000)));
        layers.back()->SetOpacity(0.5f);
        root.AddChild(layers.back().get(), false);
    }
    // The baseline is taken after the tree is built, so only what drawing allocates is counted.
    const std::int64_t before = TestSupport::GetAllocatedBytes();
    TestSupport::ResetPeakAllocatedBytes();
    CRecordingSurface surface(C2DRectangle(0, 0, 800, 500));
    const Graphics::CSimple2DRegion region(C2DRectangle(0, 0, 800, 500));
    for (int pass = 0; pass < 2; ++pass)
        root.GetRecursiveGraphics()->Draw(surface, &region);
    for (const auto& layer : layers)
        EXPECT_EQ(layer->drawer.GetDrawCount(), 2);
    const std::vector<CDrawCall> copies = surface.GetCallsNamed("DrawBitmapAlpha");
    ASSERT_EQ(copies.size(), 40u);
    EXPECT_EQ(copies[0].rect, C2DRectangle(0, 0, 800, 500));
    // One scratch of the part at a time (with the recording's own calls), none kept.
    EXPECT_LT(TestSupport::GetPeakAllocatedBytes() - before, 800LL * 500 * 4 * 2);
    // Under 400000 bytes may remain, less than a quarter of one scratch, so no scratch may be
    // kept.
    EXPECT_LT(TestSupport::GetAllocatedBytes() - before, 800LL * 500);
    root.RemoveAllChildren();
}

TEST(LightWidgetHostile, ExtremePositionsSaturate)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    CFakeHost host;
    CTestWidget root({0, 0}, {100, 100});
    root.SetHost(&host, nullptr);
    CTestWidget middle({kMax - 5, kMin + 5}, {50, 50});
    CTestWidget leaf({kMax, kMin}, {10, 10});
    root.AddChild(&middle, false);
    middle.AddChild(&leaf, false);
    // Adding 100 to kMax - 5, and -100 to kMin + 5, would overflow, so the position clamps to
    // (kMax, kMin).
    middle.Move({100, -100});
    EXPECT_EQ(middle.GetPosition(), C2DPoint(kMax, kMin));
    // kMax + kMax saturates to kMax and kMin + kMin to kMin.
    EXPECT_EQ(leaf.GetPositionInHost(), C2DPoint(kMax, kMin));
    leaf.SetPosition({kMin, kMax});
    // The leaf's (kMin, kMax) plus the middle's (kMax, kMin) gives -1 on each axis, with no
    // saturation needed.
    EXPECT_EQ(leaf.GetPositionInHost(), C2DPoint(-1, -1));
    leaf.InvalidateAll();
    middle.InvalidateAll();
    C2DPoint point(kMax, kMax);
    GUI::CLightWidget::ClientToScreen(leaf, point);
    // Adding the leaf's host offset of -1 per axis to kMax gives kMax - 1.
    EXPECT_EQ(point, C2DPoint(kMax - 1, kMax - 1));
    EXPECT_FALSE(root.GetRecursiveGraphics()->HitTest({kMin, kMin}));
    CRecordingSurface surface;
    root.GetRecursiveGraphics()->Draw(surface, nullptr);
    // A second draw from the far negative corner must also leave the state balanced.
    middle.SetPosition({kMin, kMin});
    root.GetRecursiveGraphics()->Draw(surface, nullptr);
    EXPECT_EQ(surface.GetStateDepth(), 0);
    leaf.SetParent(nullptr, false);
    middle.SetParent(nullptr, false);
}

TEST(LightWidgetHostile, TenThousandSiblings)
{
    constexpr int kCount = 10000;
    CFakeHost host;
    CFakeInputManager manager;
    // The root is made on the heap because children added with true are owned and destroyed with
    // it.
    auto* root = new CTestWidget({0, 0}, {1000, 1000});
    root->SetHost(&host, &manager);
    std::vector<CTestWidget*> children;
    int destroyed = 0;
    for (int i = 0; i < kCount; ++i) {
        // A 100 x 100 grid at a pitch of 10 with 12 x 12 children, so each child overlaps its
        // right and lower neighbours by 2.
        auto* child = new CTestWidget({i % 100 * 10, i / 100 * 10}, {12, 12});
        child->destroyed = &destroyed;
        root->AddChild(child, true);
        children.push_back(child);
    }
    children.front()->InvalidateAll();  // the neighbours drawn above cut its right and bottom bands
    EXPECT_EQ(host.invalidated.back(), C2DRectangle(0, 0, 10, 10));
    children[kCount / 2]->BringToFront();
    children[10]->SetFocus(true);
    EXPECT_TRUE(root->RemoveChild(children[20]));
    // Once removed, the child is no longer owned by the root, so it is deleted here. Its
    // destruction still counts toward kCount.
    delete children[20];

    CRecordingSurface surface;
    const Graphics::CSimple2DRegion region(C2DRectangle(0, 0, 55, 55));
    root->GetRecursiveGraphics()->Draw(surface, &region);
    // Children at x and y 0, 10, ..., 50 meet the 55 x 55 region, with the one at 50 spanning
    // 50..62. That is six per axis. The removed child at (200, 0) and the one brought to the front
    // at (0, 500) lie outside it.
    EXPECT_EQ(surface.GetCalls().size(), 1u + 36u);  // the root and the 6 x 6 children that meet the region
    // Child 9999 sits at (990, 990) and covers this point.
    EXPECT_TRUE(root->GetRecursiveGraphics()->HitTest({995, 995}));

    delete root;
    EXPECT_EQ(destroyed, kCount);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::GUITest
