// The common opening of widget elements: opacity, buffering, offscreen mode, cursors, visibility,
// mouse sensitivity, the adapter a light element gets of its own, and the common properties.
#include "Desktop/Services/PlatformCursor.h"
#include "GUI/LightWidgetAdapter.h"
#include "Graphics/Cursor.h"
#include "SkinUI/SkinElementsTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace Zephal::SkinEngine::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

// Opens an IMAGE (a light widget) with the attributes; its widget-stack entry.
CSkinUIElementsHandler::CWidgetEntry OpenImage(CHandlerBench& bench, const Containers::CNamedAttributes& attributes)
{
    // EXPECT rather than ASSERT, so a refused element still returns whatever entry is current. The
    // caller must close each opened image with OnWidgetElementEnd. In the returned entry, first
    // holds the image's own adapter or nullptr, and second holds the light widget.
    EXPECT_TRUE(bench.handler.OnImageElement(attributes));
    return bench.handler.GetCurrentWidget();
}

bool Contains(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Percentages are divided by 100, and finite values are clamped: 150% and 2 give 1, while -1 gives
// 0. Unreadable or non-finite text ("abc", "", "nan", "-inf", "1e999%") leaves the default of 1.
TEST(WidgetCommon, OpacityIsAFloatOrAPercentageKeptWithinZeroAndOne)
{
    const std::pair<const char*, float> cases[] = {{"0.5", 0.5f}, {"50%", 0.5f}, {"150%", 1.0f}, {"2", 1.0f},
                                                   {"-1", 0.0f},  {"abc", 1.0f}, {"nan", 1.0f},  {"1e999%", 1.0f},
                                                   {"", 1.0f},    {"-inf", 1.0f}};
    for (const auto& [text, opacity] : cases) {
        CHandlerBench bench;
        const auto entry = OpenImage(bench, Attributes({{"opacity", text}}));
        ASSERT_NE(entry.second, nullptr);
        EXPECT_FLOAT_EQ(entry.second->GetOpacity(), opacity) << text;
        bench.handler.OnWidgetElementEnd();
        // Closing the element pops it, so the widget stack is back to empty before the next case.
        EXPECT_EQ(bench.handler.GetWidgetDepth(), 0);
    }
}

// An explicit "buffered" decides on its own: "false" wins over anti_flicker=true. Anti_flicker is
// read only when buffered is absent, and with neither attribute the widget is unbuffered.
TEST(WidgetCommon, BufferingReadsAntiFlickerOnlyWithoutBuffered)
{
    const struct
    {
        const char* buffered;
        const char* antiFlicker;
        bool result;
    } cases[] = {{"false", "true", false}, {nullptr, "true", true}, {"true", nullptr, true}, {nullptr, nullptr, false}};
    for (const auto& c : cases) {
        CHandlerBench bench;
        Containers::CNamedAttributes attributes;
        if (c.buffered != nullptr)
            attributes.SetValue("buffered", c.buffered);
        if (c.antiFlicker != nullptr)
            attributes.SetValue("anti_flicker", c.antiFlicker);
        EXPECT_EQ(OpenImage(bench, attributes).second->IsBuffered(), c.result);
        bench.handler.OnWidgetElementEnd();
    }
}

// Traced through the cases: "card" gives mode 1, but 0 if buffered is false. "none" gives 0. An
// unknown type gives 2, as does buffered=true alone, and anti_flicker=no gives 0.
TEST(WidgetCommon, NativeOffscreenMode)
{
    const struct
    {
        std::initializer_list<std::pair<const char*, const char*>> attributes;
        int mode;
    } cases[] = {{{{"offscreen_type", "card"}, {"buffered", "false"}}, 0},
                 {{{"offscreen_type", "card"}}, 1},
                 {{{"offscreen_type", "none"}}, 0},
                 {{{"offscreen_type", "other"}}, 2},
                 {{{"anti_flicker", "no"}}, 0},
                 {{{"buffered", "true"}}, 2}};
    for (const auto& c : cases) {
        CHandlerBench bench;
        // A stand-alone adapter over a single colour-drawn light widget, so the native properties
        // are applied outside the handler's widget stack.
        Graphics::CColorDrawer drawer(Graphics::CColor(0, 0, 0), true);
        GUI::LightWidgets::CGraphicsLightWidget root(&drawer, 0);
        GUI::CLightWidgetAdapter adapter(&root, false);
        EXPECT_TRUE(bench.handler.ApplyNativeWidgetProperties(adapter, Attributes(c.attributes)));
        EXPECT_EQ(adapter.GetOffscreenMode(), c.mode);
    }
}

TEST(WidgetCommon, SystemCursorsAndCursorsThatGiveNone)
{
    CHandlerBench bench;
    // The returned cursor is taken into a unique_ptr, so the test deletes it.
    std::unique_ptr<GUI::CCursor> hand{bench.handler.LoadCursorAttribute(Attributes({{"cursor", "system::hand"}}))};
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->GetNativeCursor()->GetShape(), Desktop::ECursorShape::PointingHand);
    // Cursor names are case-sensitive: "Hand" gives no cursor and logs the warning checked below.
    // An absent attribute also gives nullptr.
    EXPECT_EQ(bench.handler.LoadCursorAttribute(Attributes({{"cursor", "system::Hand"}})), nullptr);
    EXPECT_EQ(bench.handler.LoadCursorAttribute(Attributes({})), nullptr);
    const auto warnings = bench.Messages(Core::IMessageLog::kWarning);
    EXPECT_TRUE(Contains(warnings, "'Hand': unknown system cursor. Using default cursor instead."));

    // A widget given an unknown name keeps its default cursor.
    const auto shapeOf = [](GUI::ILightWidget* widget) {
        GUI::ICursor* cursor = widget->GetCursor();
        return cursor != nullptr && cursor->GetNativeCursor() != nullptr ? cursor->GetNativeCursor()->GetShape()
                                                                         : Desktop::ECursorShape::Arrow;
    };
    const auto entry = OpenImage(bench, Attributes({{"cursor", "system::Hand"}}));
    EXPECT_EQ(shapeOf(entry.second), Desktop::ECursorShape::Arrow);
    bench.handler.OnWidgetElementEnd();
    const auto withHand = OpenImage(bench, Attributes({{"cursor", "system::hand"}}));
    EXPECT_EQ(shapeOf(withHand.second), Desktop::ECursorShape::PointingHand);
    bench.handler.OnWidgetElementEnd();
}

TEST(WidgetCommon, VisibilityAndMouseSensitivity)
{
    const struct
    {
        const char* visible;
        bool shown;
    } cases[] = {{"no", true}, {"false", false}, {"true", true}, {nullptr, true}};
    for (const auto& c : cases) {
        CHandlerBench bench;
        const auto attributes = c.visible != nullptr ? Attributes({{"visible", c.visible}}) : Attributes({});
        EXPECT_EQ(OpenImage(bench, attributes).second->IsVisible(), c.shown) << (c.visible ? c.visible : "absent");
        bench.handler.OnWidgetElementEnd();
    }
    CHandlerBench bench;
    // An IMAGE is not hit-tested unless asked.
    EXPECT_FALSE(OpenImage(bench, Attributes({})).second->IsMouseSensitive());
    bench.handler.OnWidgetElementEnd();
    EXPECT_TRUE(OpenImage(bench, Attributes({{"mouse_sensitive", "true"}})).second->IsMouseSensitive());
    bench.handler.OnWidgetElementEnd();
}

// An image opened directly in the bench has no adapter of its own, and its light widget is
// parented to the bench's container.
TEST(WidgetCommon, ALightElementGetsAnAdapterOfItsOwnWhereItHasNoLightContainer)
{
    {
        CHandlerBench bench;
        const auto entry = OpenImage(bench, Attributes({}));
        EXPECT_EQ(entry.first, nullptr);
        EXPECT_EQ(entry.second->GetParent(), &bench.container);
        bench.handler.OnWidgetElementEnd();
    }
    // With "system_widget" the elements inside become its light children; with light mode off
    // every light element gets an adapter of its own, opened inside the enclosing one.
    const auto ownAdapter = [](CHandlerBench& bench, const Containers::CNamedAttributes& attributes,
                               bool lightChildren) {
        const auto entry = OpenImage(bench, attributes);
        // The entry's first member must be the adapter made for this element, whose root is the
        // element's widget, and that widget has no light parent.
        auto* adapter = dynamic_cast<GUI::CLightWidgetAdapter*>(entry.first);
        ASSERT_NE(adapter, nullptr);
        EXPECT_EQ(adapter->GetRoot(), entry.second);
        EXPECT_EQ(entry.second->GetParent(), nullptr);
        // The elements inside it become its light children.
        const auto child = OpenImage(bench, Attributes({}));
        // With lightChildren the child gets no adapter and hangs under the outer widget. Otherwise
        // it is given one of its own.
        EXPECT_EQ(child.first == nullptr, lightChildren);
        EXPECT_EQ(child.second->GetParent() == entry.second, lightChildren);
        bench.handler.OnWidgetElementEnd();
        // Two ends: the first closes the child, the second the outer element.
        bench.handler.OnWidgetElementEnd();
    };
    {
        CHandlerBench bench;
        ownAdapter(bench, Attributes({{"system_widget", "true"}}), true);
    }
    {
        CHandlerBench bench;
        bench.handler.GetHandlerState().lightMode = false;
        ownAdapter(bench, Attributes({}), false);
    }
}

// Only "knob1.opacity" was requested, so the other common properties stay unpublished. The
// published opacity takes the attribute's 0.25 as its default, and setting it writes through to
// the widget.
TEST(WidgetCommon, OnlyTheCommonPropertiesTheSkinRefersToArePublished)
{
    CHandlerBench bench;
    bench.window.GetSkinData().GetSkinModel().GetExposureRequests().Request("knob1.opacity");
    const auto entry = OpenImage(bench, Attributes({{"id", "knob1"}, {"opacity", "0.25"}}));
    bench.handler.OnWidgetElementEnd();
    CParameter* opacity = Published(bench.window, "knob1.opacity");
    ASSERT_NE(opacity, nullptr);
    EXPECT_STREQ(opacity->GetInfo().GetName(), "knob1.opacity");
    EXPECT_FLOAT_EQ(opacity->GetInfo().GetDefault(), 0.25f);
    for (const char* other : {"knob1.focus", "knob1.mouse_over", "knob1.enabled", "knob1.visible", "knob1.h_align"})
        EXPECT_EQ(Published(bench.window, other), nullptr) << other;
    opacity->Set(0.75f);
    EXPECT_FLOAT_EQ(entry.second->GetOpacity(), 0.75f);
}

// Loads a whole skin in which the only reference to main.visible is the PARAM_TEXT's param_id, and
// that reference alone gets it published. T_IMAGE is recorded so the test can reach the opened
// widget.
TEST(WidgetCommon, WritingThePublishedVisibleHidesTheWidget)
{
    CSkinHost host;
    CGUISkinWindow window;
    std::vector<COpened> opened;
    AddRecordedElement(window, "T_IMAGE", &CSkinUIElementsHandler::OnImageElement,
                       &CSkinUIElementsHandler::OnWidgetElementEnd, opened);
    const std::string path = host.Write("visible.xml", "<SKIN><T_IMAGE id='main' width='10' height='10'/>"
                                                       "<PARAM_TEXT param_id='main.visible'/></SKIN>");
    ASSERT_TRUE(host.Open(window, path));
    CParameter* visible = Published(window, "main.visible");
    ASSERT_NE(visible, nullptr);
    EXPECT_STREQ(visible->GetInfo().GetName(), "main.visible");
    ASSERT_EQ(opened.size(), 1u);
    GUI::ILightWidget* widget = opened[0].widget.second;
    EXPECT_TRUE(widget->IsVisible());
    // Writing 0 to the published parameter hides the widget at once.
    visible->Set(0.0f);
    EXPECT_FALSE(widget->IsVisible());
    window.Unload();
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine::Testing
