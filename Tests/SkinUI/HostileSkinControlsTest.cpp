// Hostile skins and hosts against the controls a skin builds: a disabled element takes no write
// through its published position, a pixel range written as NaN keeps drags moving, and the widgets
// a failed load built stay readable until the window unloads.
#include "GUI/LightWidget.h"
#include "SkinUI/SkinElementsTesting.h"
#include "SkinUI/support/SkinHost.h"
#include "Widgets/Pads/ParamScratchPad.h"
#include "Widgets/support/InputEvents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace Zephal::SkinEngine::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

using H = CSkinUIElementsHandler;

class HostileSkinControlsTest : public ::testing::Test
{
protected:
    HostileSkinControlsTest() { CopyFixtures(host); }
    ~HostileSkinControlsTest() override { window.Unload(); }

    bool Load(const std::string& body)
    {
        window.Unload();
        return host.Open(window, host.Write("controls.xml", "<SKIN>" + body + "</SKIN>")) && window.IsLoaded();
    }

    CSkinHost host;
    CGUISkinWindow window;
};

struct CControlCase
{
    const char* element;   // with its id 'c' and its parameter 'p'
    const char* position;  // the published position that writes p
};

// Every element that edits a parameter, with the name of the position it publishes.
const CControlCase kControls[] = {
    {"IMAGE_PARAM_KNOB id='c' param_id='p' image='knob_strip.png' images_count='8'", "c.value"},
    {"IMAGE_PARAM_SLIDER id='c' param_id='p' image='bar_h.png' thumb_image='thumb_h.png'", "c.value"},
    {"PARAM_TEXT_CONTROL id='c' param_id='p'", "c.value"},
    {"XY_PARAM_PAD id='c' x_param_id='p' y_param_id='q' width='40' height='40'", "c.x_value"},
    {"XY_ZOOM_SELECT_PAD id='c' x_param_id='p' y_param_id='q' width='40' height='40'", "c.x_value"},
    {"XYZ_PARAM_SCRATCH_PAD id='c' x_param_id='p' y_param_id='q' width='40' height='40'", "c.x_value"},
};

std::string ControlSkin(const CControlCase& c, const char* enabled)
{
    std::string element = std::string("<") + c.element;
    if (enabled != nullptr)
        element += std::string(" enabled='") + enabled + "'";
    return std::string("<MODEL><PARAM id='p' min='0' max='10' default='2'/><PARAM id='q'/></MODEL><COLUMN>") + element +
           "/></COLUMN><PARAM_TEXT param_id='" + c.position + "'/><PARAM_TEXT param_id='c.enabled'/>";
}

// enabled='false' reaches the element's control: its published position writes nothing until the
// published enabled state turns it on again; an enabled element writes at once.
TEST_F(HostileSkinControlsTest, ADisabledElementTakesNoWriteThroughItsPublishedPosition)
{
    for (const CControlCase& c : kControls) {
        SCOPED_TRACE(c.element);
        for (const char* enabled : {"false", "true", static_cast<const char*>(nullptr)}) {
            SCOPED_TRACE(enabled != nullptr ? enabled : "(absent)");
            ASSERT_TRUE(Load(ControlSkin(c, enabled)));
            CParameter* p = Published(window, "p");
            CParameter* position = Published(window, c.position);
            CParameter* enabledState = Published(window, "c.enabled");
            ASSERT_NE(p, nullptr);
            ASSERT_NE(position, nullptr);
            ASSERT_NE(enabledState, nullptr);
            const bool disabled = enabled != nullptr && std::string(enabled) == "false";
            position->Set(1.0f);
            EXPECT_FLOAT_EQ(p->Get(), disabled ? 2.0f : 10.0f);
            if (!disabled)
                continue;
            enabledState->Set(1.0f);
            position->Set(1.0f);
            EXPECT_FLOAT_EQ(p->Get(), 10.0f);
            enabledState->Set(0.0f);
            position->Set(0.0f);
            EXPECT_FLOAT_EQ(p->Get(), 10.0f);
        }
    }
}

// A NaN written to a scratch pad's published pixel range reads 0 and locks that axis: a drag then
// leaves it where it was, and nothing divides by the range.
TEST_F(HostileSkinControlsTest, APublishedPixelRangeOfNaNOrZeroLocksTheAxis)
{
    std::vector<COpened> opened;
    AddRecordedElement(window, "T_XYZ_PARAM_SCRATCH_PAD", &H::OnXYZParamScratchPadElement, &H::OnWidgetElementEnd,
                       opened);
    // The PARAM_TEXT asks the model for p, which the recorded pad does not in the pre-pass.
    ASSERT_TRUE(Load("<MODEL><PARAM id='p'/></MODEL><PARAM_TEXT param_id='p'/><COLUMN><T_XYZ_PARAM_SCRATCH_PAD "
                     "id='sp' x_param_id='p' "
                     "x_pixel_range='75'/></COLUMN><PARAM_TEXT param_id='sp.x_pixel_range'/>"
                     "<PARAM_TEXT param_id='sp.y_pixel_range'/>"));
    ASSERT_EQ(opened.size(), 1u);
    auto& pad = dynamic_cast<DataModel::GUIWidgets::CParamScratchPad&>(*opened[0].widget.second);
    const struct
    {
        const char* name;
        float written;
        int range;
    } cases[] = {
        {"sp.x_pixel_range", std::numeric_limits<float>::quiet_NaN(), 0},
        {"sp.x_pixel_range", 0.0f, 0},
        {"sp.x_pixel_range", 120.0f, 120},
        {"sp.y_pixel_range", std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        CParameter* range = Published(window, c.name);
        ASSERT_NE(range, nullptr) << c.name;
        range->Set(c.written);
        const bool isX = std::string(c.name) == "sp.x_pixel_range";
        EXPECT_EQ(isX ? pad.GetXPixelRange() : pad.GetYPixelRange(), c.range) << c.name << " " << c.written;
        EXPECT_FLOAT_EQ(range->Get(), float(c.range)) << c.name;
        // A drag of 20 right and 10 down: a locked axis stays where it was, and nothing divides by 0.
        auto& axis = isX ? pad.GetXControl() : pad.GetYControl();
        const float before = axis.GetValue();
        GUI::IMouseTarget& mouse = *pad.GetMouseTarget();
        mouse.OnLButtonDown(WidgetsTest::CTestMouseEvent({50, 50}));
        mouse.OnMouseDrag(WidgetsTest::CTestMouseEvent({70, 60}));
        mouse.OnLButtonUp(WidgetsTest::CTestMouseEvent({70, 60}));
        EXPECT_TRUE(std::isfinite(axis.GetValue()));
        if (c.range == 0) {
            EXPECT_EQ(axis.GetValue(), before) << c.name << " " << c.written;
        }
        pad.SetXPixelRange(75);
        pad.SetYPixelRange(40);
    }
}

// A load that fails after its widgets were built keeps them until Unload (reading them is safe, also
// under the address checker), and the next load starts anew.
TEST_F(HostileSkinControlsTest, TheWidgetsOfAFailedLoadStayUntilUnload)
{
    std::vector<COpened> opened;
    AddRecordedElement(window, "T_TEXT", &H::OnTextElement, &H::OnWidgetElementEnd, opened);
    window.SetShowReport(false);
    EXPECT_FALSE(Load("<COLUMN><T_TEXT text='kept'/><T_TEXT text='also kept'/></COLUMN>"
                      "<MODEL><PARAM id='p' persistent='true'/><PARAM id='p'/></MODEL>"));
    EXPECT_FALSE(window.IsLoaded());
    ASSERT_EQ(opened.size(), 2u);
    for (const COpened& entry : opened) {
        GUI::ILightWidget* widget = entry.widget.second;
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(widget->IsVisible());
        // Read, not laid out: the build step never ran.
        EXPECT_GE(widget->GetSize().width, 0);
    }
    window.Unload();
    opened.clear();
    EXPECT_TRUE(Load("<COLUMN><T_TEXT text='next'/></COLUMN>"));
    EXPECT_EQ(opened.size(), 1u);
    // A failed load followed directly by another Create: what it kept goes first.
    opened.clear();
    EXPECT_FALSE(
        Load("<COLUMN><T_TEXT text='a'/></COLUMN><MODEL><PARAM id='p' persistent='true'/><PARAM id='p'/></MODEL>"));
    EXPECT_TRUE(host.Open(window, host.Write("again.xml", "<SKIN><COLUMN><T_TEXT text='b'/></COLUMN></SKIN>")));
    EXPECT_TRUE(window.IsLoaded());
    // As a host loads: the pre-pass of the next skin lets the kept load go, and what the host
    // exposes then stays for the load.
    window.Unload();
    EXPECT_FALSE(
        Load("<COLUMN><T_TEXT text='a'/></COLUMN><MODEL><PARAM id='p' persistent='true'/><PARAM id='p'/></MODEL>"));
    const std::string next = host.Write("next.xml", "<SKIN><MODEL><PARAM id='p'/></MODEL><COLUMN>"
                                                    "<T_TEXT text='c'/></COLUMN></SKIN>");
    ASSERT_NE(window.PreParse(next.c_str()), nullptr);
    EXPECT_TRUE(host.Open(window, next));
    EXPECT_TRUE(window.IsLoaded());
    EXPECT_NE(Published(window, "p"), nullptr);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine::Testing
