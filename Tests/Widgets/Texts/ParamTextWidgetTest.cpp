/*
 * Tests the parameter text widget, a light widget that draws a parameter's value as text and takes
 * no mouse input. Describe gives a parameter its type, a range from 0 to max and a unit, which the
 * widget's value-to-text formatting reads. The tests show that the number format is fixed by the
 * parameter the widget is built on and kept after connecting another one. They also check that a
 * redraw happens only when the formatted text changes and that hit tests fall through to the
 * widget underneath. Finally, they check that destroying the widget removes its listeners from the
 * parameter.
 */
#include "Widgets/Texts/ParamTextWidget.h"

#include "support/FontUser.h"
#include "support/RedrawRecorder.h"

#include "GUI/GraphicsLightWidget.h"
#include "GUI/LightWidgetAdapter.h"
#include "GUI/support/FakeHost.h"
#include "Platform/SystemColor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Zephal::DataModel::GUIWidgets {
namespace {
namespace ZEPHAL_UNITY_ID {

using ParamTextWidget = WidgetsTest::CFontTest;

using Graphics::CColor;
using WidgetsTest::CRedrawRecorder;

// The name is always "p"; only the type, maximum and unit vary between tests.
void Describe(Objects::CCaptureParam& param, int type, float max, const char* unit)
{
    param.GetParamInfo().CopyFrom(Objects::CParamInfo(type, 0.0f, max, 0.0f, "p", unit, nullptr, nullptr, 0));
}

// The integer placeholder fixes the format to "%.0f". Connecting the real parameter keeps that
// format, so 1.26 shows as "1", and with the unit the text is "1 dB".
TEST_F(ParamTextWidget, BuiltOnAnIntegerDefaultItKeepsWholeNumbersAfterConnecting)
{
    Objects::CCaptureParam placeholder;
    Describe(placeholder, Objects::kParamInteger, 10.0f, "");
    Objects::CCaptureParam real;
    Describe(real, Objects::kParamReal, 10.0f, "dB");
    real.Set(1.26f);
    CGUIParamTextWidget widget(placeholder, true);
    widget.GetViewer().Connect(real);
    EXPECT_STREQ(widget.GetViewer().GetValueToText().GetFormat(), "%.0f");
    widget.GetViewer().GetValueToText().SetTemplate("{value} {unit}");
    EXPECT_EQ(std::string(widget.GetViewer().Get()), "1 dB");
}

TEST_F(ParamTextWidget, OnlyATextChangeRedraws)
{
    Objects::CCaptureParam real;
    Describe(real, Objects::kParamReal, 10.0f, "");
    real.Set(1.01f);
    CGUIParamTextWidget widget(real, true);
    // With this template a real value shows one decimal: 1.01 and 1.04 both format to "1.0", while
    // 1.26 formats to "1.3".
    widget.GetViewer().GetValueToText().SetTemplate("{value}");
    CRedrawRecorder redraws(widget.GetDrawer());
    real.Set(1.04f);  // still "1.0"
    EXPECT_EQ(redraws.GetCount(), 0);
    real.Set(1.26f);
    EXPECT_GE(redraws.GetCount(), 1);
    // rfind with position 0 checks that the text starts with "1.3".
    EXPECT_EQ(std::string(widget.GetViewer().Get()).rfind("1.3", 0), 0u);
}

TEST_F(ParamTextWidget, ShowsTheDesktopsTextColoursAndTakesNoInput)
{
    Objects::CCaptureParam param;
    CGUIParamTextWidget widget(param, true);
    EXPECT_EQ(widget.GetDrawer().GetTextColor(), GUI::GetSystemColor(0));
    // The widget's graphics are its text drawer itself, not a separate object.
    EXPECT_EQ(widget.GetGraphics(), &widget.GetDrawer());
    // Not mouse-sensitive: hit testing passes over it to the widgets below.
    EXPECT_FALSE(widget.IsMouseSensitive());
    EXPECT_GT(widget.GetSize().width, 0);  // sized to its text
}

// A 60 x 60 knob is placed at the origin of a 100 x 100 root, and the text is added after it at
// (5, 5). The point (8, 8) lies inside both, yet the hit test returns the knob because the text is
// not mouse sensitive.
TEST_F(ParamTextWidget, AClickPassesToTheWidgetBelow)
{
    Objects::CCaptureParam param;
    GUI::LightWidgets::CGraphicsLightWidget root(new Graphics::CColorDrawer(CColor(0, 0, 0), false), 1);
    root.SetSize(Core::C2DSize(100, 100));
    GUITest::CFakeHost host;
    root.SetHost(&host, nullptr);
    auto* knob = new GUI::LightWidgets::CGraphicsLightWidget(new Graphics::CColorDrawer(CColor(1, 1, 1), true), 1);
    knob->SetSize(Core::C2DSize(60, 60));
    root.AddChild(knob, true);
    auto* text = new CGUIParamTextWidget(param, true);
    text->SetPosition(Core::C2DPoint(5, 5));
    root.AddChild(text, true);
    // A width above 4 makes the text span x = 8, so the hit test really passes over it.
    ASSERT_GT(text->GetSize().width, 4);
    EXPECT_EQ(GUI::CLightWidgetAdapter::HitTest(&root, Core::C2DPoint(8, 8)), knob);
    // The host is declared after root and is destroyed first, so root drops its children and its
    // host before either goes out of scope.
    root.RemoveAllChildren();
    root.SetHost(nullptr, nullptr);
}

bool Listened(Core::IEventProvider& event)
{
    // The interface is cast to the concrete provider to ask HasListeners, so this expects every
    // event passed in to be a CEventProvider.
    return static_cast<Core::CEventProvider&>(event).HasListeners();
}

TEST_F(ParamTextWidget, LeavesNoListenerOnItsParameter)
{
    Objects::CCaptureParam param;
    Describe(param, Objects::kParamReal, 10.0f, "");
    EXPECT_FALSE(Listened(param.GetValueChangedEvent()));
    {
        auto widget = std::make_unique<CGUIParamTextWidget>(param, true);
        EXPECT_TRUE(Listened(param.GetValueChangedEvent()));
        param.Set(2.0f);
    }
    EXPECT_FALSE(Listened(param.GetValueChangedEvent()));
    EXPECT_FALSE(Listened(param.GetBeginCaptureEvent()));
    // Written after the widget is gone: with no listener left, nothing reaches the destroyed
    // widget.
    param.Set(3.0f);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets
