// Hostile numbers for the buttons and pads: huge position counts, zooms and offsets that are
// infinite or not numbers, pads and selectors of no width, coordinates at the ends of the int
// range. Each row must end in bounded time and memory, with no undefined conversion (the
// sanitizers watch) and nothing but finite numbers written to any parameter.
#include "Widgets/Buttons/GUIImageParamButton.h"
#include "Widgets/Buttons/GUIImageParamDropDownList.h"
#include "Widgets/Pads/GUIParamMouseCoordinates.h"
#include "Widgets/Pads/GUIXYZoomSelector.h"

#include "Desktop/Controls/DesktopMenu.h"
#include "support/InputEvents.h"
#include "support/RecordingParam.h"
#include "support/RoutedScript.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace Zephal::DataModel::GUIWidgets {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DSize;
using Objects::kParamInteger;
using Objects::kParamReal;
using namespace WidgetsTest;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kMax = std::numeric_limits<float>::max();

// Every value the parameter was given is a number.
::testing::AssertionResult WroteOnlyNumbers(const CRecordingParam& param)
{
    for (const std::string& entry : param.GetLog()) {
        if (entry.rfind("set ", 0) == 0 && !std::isfinite(std::strtod(entry.c_str() + 4, nullptr)))
            return ::testing::AssertionFailure() << entry;
    }
    return ::testing::AssertionSuccess();
}

// A press at a point, a drag to another and the release there, straight to a mouse target.
void DragDirectly(GUI::IMouseTarget& target, C2DPoint from, C2DPoint to)
{
    target.OnLButtonDown(CTestMouseEvent(from, {}, {GUI::kButtonLeft}));
    target.OnMouseDrag(CTestMouseEvent(to, {}, {GUI::kButtonLeft}));
    target.OnLButtonUp(CTestMouseEvent(to));
}

// The six parameters of a zoom selector, zooms of [1, zoomMax].
struct CZoomParams
{
    explicit CZoomParams(float zoomMax = 10.0f)
        : x(kParamReal, 0, 1, 0, 0), y(kParamReal, 0, 1, 0, 0), xZoom(kParamReal, 1, zoomMax, 1, 1),
          xOffset(kParamReal, 0, 1, 0, 0), yZoom(kParamReal, 1, zoomMax, 1, 1), yOffset(kParamReal, 0, 1, 0, 0)
    {
    }
    std::vector<CRecordingParam*> All() { return {&x, &y, &xZoom, &xOffset, &yZoom, &yOffset}; }
    CRecordingParam x, y, xZoom, xOffset, yZoom, yOffset;
};

void ExpectOnlyNumbers(CZoomParams& params, const char* name)
{
    for (CRecordingParam* param : params.All()) {
        EXPECT_TRUE(WroteOnlyNumbers(*param)) << name;
        EXPECT_TRUE(std::isfinite(param->Get())) << name;
        EXPECT_TRUE(param->GesturesPaired()) << name;
        EXPECT_FALSE(param->IsCaptured()) << name;
    }
}

struct CZoomCase
{
    const char* name;
    float viewZoom, viewOffset;  // what the x display is asked to show
    float zoomMax;
    C2DSize size;
    C2DPoint from, to;
};

const CZoomCase kZoomCases[] = {
    {"InfiniteZoom", kInf, 0.5f, 10, {101, 51}, {20, 10}, {69, 40}},
    {"NaNZoom", kNaN, kNaN, 10, {101, 51}, {20, 10}, {69, 40}},
    {"MinusInfiniteOffset", 2, -kInf, 10, {101, 51}, {20, 10}, {69, 40}},
    {"LargestZoomUnbounded", kMax, 0.5f, kInf, {101, 51}, {20, 10}, {69, 40}},
    {"LargestZoomAndOffset", kMax, kMax, kMax, {101, 51}, {75, 20}, {75, 20}},
    {"HugeZoomClick", 1e30f, 0.999f, kMax, {101, 51}, {50, 20}, {50, 20}},
    {"NoWidth", 2, 0.5f, 10, {0, 0}, {0, 0}, {5, 5}},
    {"OnePixelWide", 2, 0.5f, 10, {1, 51}, {0, 10}, {0, 40}},
    {"OnePixelHigh", 2, 0.5f, 10, {101, 1}, {10, 0}, {60, 0}},
    {"CornersOfTheIntRange", 2, 0.5f, 10, {101, 51}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}},
    {"LargestSize", 1e6f, 0.5f, kMax, {INT_MAX, INT_MAX}, {0, INT_MAX - 1}, {INT_MAX - 1, 0}},
};

TEST(ButtonsAndPadsHostile, ZoomSelectorWritesOnlyNumbers)
{
    for (const CZoomCase& c : kZoomCases) {
        CZoomParams params(c.zoomMax);
        CGUIXYZoomSelector selector(params.x, params.y, params.xZoom, params.xOffset, params.yZoom, params.yOffset);
        selector.SetSize(c.size);
        selector.GetXControl().SetZoom(c.viewZoom);
        selector.GetXControl().SetOffset(c.viewOffset);
        selector.GetYControl().SetZoom(c.viewZoom);
        EXPECT_TRUE(std::isfinite(selector.GetXControl().GetZoom())) << c.name;
        EXPECT_TRUE(std::isfinite(selector.GetXControl().GetOffset())) << c.name;
        DragDirectly(*selector.GetUserMouseTarget(), c.from, c.to);
        selector.GetUserMouseTarget()->OnMouseMove(CTestMouseEvent(c.to));
        ExpectOnlyNumbers(params, c.name);
        EXPECT_EQ(selector.GetGraphics()->GetSelection().width, 0) << c.name;
        if (c.size.width <= 1 || c.size.height <= 1) {
            EXPECT_EQ(params.xZoom.CountOf("set 1"), 0) << c.name << ": a selector too small changes no zoom";
            EXPECT_EQ(params.xZoom.CountOf("begin"), 1) << c.name;
        }
    }
}

// The zoom and offset parameters themselves given infinities and NaN: limited to their ranges.
TEST(ButtonsAndPadsHostile, ZoomParametersTakeNoInfinity)
{
    for (float value : {kInf, -kInf, kNaN}) {
        CZoomParams params;
        CGUIXYZoomSelector selector(params.x, params.y, params.xZoom, params.xOffset, params.yZoom, params.yOffset);
        selector.SetSize(C2DSize(101, 51));
        for (CRecordingParam* param : {&params.xZoom, &params.xOffset, &params.yZoom, &params.yOffset})
            param->Set(value);
        params.xZoom.ClearLog();
        params.xOffset.ClearLog();
        params.yZoom.ClearLog();
        params.yOffset.ClearLog();
        DragDirectly(*selector.GetUserMouseTarget(), {20, 10}, {69, 40});
        ExpectOnlyNumbers(params, "parameters");
    }
}

// Pads of no width or one pixel, pointers at the ends of the int range.
TEST(ButtonsAndPadsHostile, PadsOfNoSize)
{
    const C2DSize sizes[] = {{0, 0}, {1, 1}, {0, 51}, {101, 0}, {INT_MAX, INT_MAX}};
    const C2DPoint points[] = {{0, 0}, {-1, -1}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}, {INT_MAX - 1, INT_MAX - 1}};
    for (const C2DSize& size : sizes) {
        CRecordingParam x(kParamReal, 0, 1, 0, 0.5f), y(kParamReal, 0, 1, 0, 0.5f);
        CGUIParamMouseCoordinates pad(x, y);
        pad.SetSize(size);
        for (const C2DPoint& at : points)
            pad.GetUserMouseTarget()->OnMouseMove(CTestMouseEvent(at));
        EXPECT_TRUE(WroteOnlyNumbers(x) && WroteOnlyNumbers(y)) << size.width;
        EXPECT_GE(x.Get(), 0.0f);
        EXPECT_LE(x.Get(), 1.0f);
        if (size.width <= 1) {
            EXPECT_EQ(x.Get(), 0.5f);
        }
    }
}

// A menu of a billion positions, and stepping buttons over huge counts.
TEST(ButtonsAndPadsHostile, HugePositionCounts)
{
    Desktop::CMenuScript::ForThisThread().Clear();
    {
        CRecordingParam param(kParamInteger, 0, 1e9f, 0, 7);
        auto* menu = new CGUIImageParamDropDownList(param);
        menu->SetSize(C2DSize(30, 16));
        CHostedWidget host(menu);
        Desktop::CMenuScript::ForThisThread().QueueChoice(3);
        param.ClearLog();
        menu->GetDropDownAction().Execute();
        EXPECT_TRUE(Desktop::CMenuScript::ForThisThread().GetShownMenus().empty());
        EXPECT_TRUE(param.GetLog().empty());
        EXPECT_FLOAT_EQ(param.Get(), 7.0f);
    }
    Desktop::CMenuScript::ForThisThread().Clear();
    for (int steps : {INT_MAX, 1000000000, 16777217}) {
        CRecordingParam param(kParamReal, 0, 1, 0, 0.999f);
        CGUIImageParamButton button(param);
        button.GetParamControl().SetSteps(steps);
        button.SetSize(C2DSize(20, 20));
        button.GetMouseTarget()->OnMouseEnter(CTestMouseEvent({5, 5}));
        for (int click = 0; click < 3; ++click) {
            button.GetMouseTarget()->OnLButtonDown(CTestMouseEvent({5, 5}, {GUI::kModifierShift}, {GUI::kButtonLeft}));
            button.GetMouseTarget()->OnLButtonUp(CTestMouseEvent({5, 5}, {GUI::kModifierShift}));
        }
        EXPECT_TRUE(WroteOnlyNumbers(param)) << steps;
        EXPECT_TRUE(param.GesturesPaired()) << steps;
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets
