// TOOLTIP and PARAM_TOOLTIP: what each builds, the font it starts from, that it pushes nothing, and
// the texts the desktop asks of the tooltips of a loaded skin.
#include "DataModel/ParamTextViewer.h"
#include "GUI/LayoutCell.h"
#include "GUI/Tooltip.h"
#include "SkinUI/SkinElementsTesting.h"
#include "Widgets/Texts/GUISysParamTooltip.h"
#include "Widgets/Texts/GUISysStringTooltip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Zephal::SkinEngine::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

using DataModel::GUIWidgets::CGUISysParamTooltip;
using DataModel::GUIWidgets::CGUISysStringTooltip;
using GUI::Widgets::CTooltip;
using GUI::Widgets::CTooltipBase;
using H = CSkinUIElementsHandler;
using CElement = bool (H::*)(const Containers::IConstNamedAttributes&);

// An open list that keeps what was registered, so that a test can look at the tooltips.
class CRecordingOpenList : public ISkinWidgetOpenList
{
public:
    // The list keeps each key and takes ownership of each command through a unique_ptr, so the
    // commands are deleted along with the list; the keys are not owned.
    void Add(GUI::IChildCreate* key, Core::ICommand* command) override
    {
        keys.push_back(key);
        commands.emplace_back(command);
    }
    // Remove does nothing, so a key stays on record and the tests can still inspect it.
    void Remove(GUI::IChildCreate*) override {}

    std::vector<GUI::IChildCreate*> keys;
    std::vector<std::unique_ptr<Core::ICommand>> commands;
};

class TooltipElements : public testing::Test
{
protected:
    // The handler registers into this list for the fixture's whole life. The destructor body
    // unhooks it before the members are destroyed, so the handler never points at a list that is
    // gone.
    TooltipElements() { bench.handler.SetWidgetOpenList(&opened); }
    ~TooltipElements() override { bench.handler.SetWidgetOpenList(nullptr); }

    // The tooltip the element registered for opening, null when it registered none.
    CTooltipBase* Open(CElement element, const Containers::CNamedAttributes& attributes)
    {
        // The size is compared before and after the call, so a tooltip counts only when this call
        // added a key. The last key is the one taken, and the dynamic_cast gives null if that key
        // is not a tooltip.
        const size_t before = opened.keys.size();
        // The element call must succeed even when it registers nothing, as it does outside every
        // widget.
        EXPECT_TRUE((bench.handler.*element)(attributes));
        return opened.keys.size() > before ? dynamic_cast<CTooltipBase*>(opened.keys.back()) : nullptr;
    }
    // The font manager's default font is the font that every tooltip is expected to start from.
    static int DefaultHeight() { return Graphics::CFontManager::GetInstance()->GetDefaultFont().GetHeight(); }

    CHandlerBench bench;
    CRecordingOpenList opened;
};

TEST_F(TooltipElements, EachFormTakesItsSourceAndTheBalloonStyle)
{
    // Each case holds the element to call, its attributes, the expected tooltip kind, the balloon
    // flag, and the fixed text, which is null for the string and parameter kinds.
    const struct
    {
        CElement element;
        std::initializer_list<std::pair<const char*, const char*>> attributes;
        const char* kind;
        bool balloon;
        const char* text;  // of the fixed-text form
    } cases[] = {
        {&H::OnTooltipElement, {{"text", "fixed"}}, "text", false, "fixed"},
        {&H::OnTooltipElement, {{"text", "fixed"}, {"tip_style", "balloon"}}, "text", true, "fixed"},
        {&H::OnTooltipElement, {}, "text", false, ""},
        {&H::OnTooltipElement, {{"tip_style", "Balloon"}}, "text", false, ""},
        // "string_id" wins: "text" is not read.
        {&H::OnTooltipElement, {{"string_id", "s"}, {"text", "fixed"}}, "string", false, nullptr},
        {&H::OnTooltipElement, {{"string_id", "s"}, {"tip_style", "balloon"}}, "string", true, nullptr},
        {&H::OnParamTooltipElement, {{"param_id", "p"}, {"tip_style", "balloon"}}, "param", true, nullptr},
        {&H::OnParamTooltipElement, {{"param_id", "p"}, {"tip_style", "plain"}}, "param", false, nullptr},
    };
    for (const auto& c : cases) {
        CTooltipBase* tooltip = Open(c.element, Attributes(c.attributes));
        ASSERT_NE(tooltip, nullptr) << c.kind;
        // The chain of casts maps the dynamic type onto the kind names of the case table; any
        // other type gives "?", which fails the comparison.
        const std::string kind = dynamic_cast<CTooltip*>(tooltip) != nullptr               ? "text"
                                 : dynamic_cast<CGUISysStringTooltip*>(tooltip) != nullptr ? "string"
                                 : dynamic_cast<CGUISysParamTooltip*>(tooltip) != nullptr  ? "param"
                                                                                           : "?";
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(tooltip->IsBalloonStyle(), c.balloon) << c.kind;
        if (c.text != nullptr) {
            // The reference cast would throw on any type other than CTooltip; only the cases of
            // the fixed-text kind have a text, so only they reach it.
            EXPECT_STREQ(dynamic_cast<CTooltip&>(*tooltip).GetText(), c.text);
        }
    }
}

TEST_F(TooltipElements, TheFontStartsFromTheDefaultWhateverTheStyleAround)
{
    // A positive default height keeps the expected heights meaningful, since at 0 a doubled or
    // scaled height would match trivially.
    ASSERT_GT(DefaultHeight(), 0);
    // The surrounding row doubles the size and makes the font bold, so a tooltip that inherited
    // this style would show twice the height and weight 700.
    ASSERT_TRUE(bench.handler.OnRowElement(Attributes({{"font_size", "200%"}, {"font_weight", "bold"}})));
    ASSERT_EQ(bench.handler.GetCurrentFont().GetHeight(), DefaultHeight() * 2);

    const struct
    {
        CElement element;
        std::initializer_list<std::pair<const char*, const char*>> attributes;
        int height;
        int weight;
    } cases[] = {
        {&H::OnTooltipElement, {}, DefaultHeight(), 400},
        {&H::OnTooltipElement, {{"font_size", "150%"}}, DefaultHeight() * 150 / 100, 400},
        {&H::OnParamTooltipElement, {{"param_id", "p"}, {"font_size", "150%"}}, DefaultHeight() * 150 / 100, 400},
        {&H::OnTooltipElement, {{"string_id", "s"}, {"font_size", "9"}, {"font_weight", "bold"}}, 9, 700},
    };
    for (const auto& c : cases) {
        CTooltipBase* tooltip = Open(c.element, Attributes(c.attributes));
        ASSERT_NE(tooltip, nullptr);
        ASSERT_NE(tooltip->GetFont(), nullptr);
        EXPECT_EQ(tooltip->GetFont()->GetHeight(), c.height);
        EXPECT_EQ(tooltip->GetFont()->GetWeight(), c.weight);
    }
    // The tooltips changed neither the style around them nor the base font of the next one.
    EXPECT_EQ(bench.handler.GetCurrentFont().GetHeight(), DefaultHeight() * 2);
    // The 150% tooltips are expected to leave the base font of the next tooltip at the default
    // height.
    EXPECT_EQ(bench.handler.GetTooltipBaseFont().GetHeight(), DefaultHeight());
    // Closing the row pops its text style.
    EXPECT_TRUE(bench.handler.OnRowElementEnd());
}

TEST_F(TooltipElements, TheElementAfterATooltipSeesWhatTheTooltipSaw)
{
    // The row gives a colour and a size, and the image opened inside it gives the tooltips a
    // current widget to attach to.
    ASSERT_TRUE(bench.handler.OnRowElement(Attributes({{"text_color", "#102030"}, {"font_size", "20"}})));
    ASSERT_TRUE(bench.handler.OnImageElement(Attributes({{"width", "10"}, {"height", "10"}})));
    // The snapshot collects every stack depth and every current value into one tuple, so a single
    // == compares them all.
    const auto snapshot = [&](CSkinUIElementsHandler& h) {
        return std::tuple(h.GetCurrentWidget(), h.GetLastClosed(), h.GetCurrentGroup(), h.GetWidgetDepth(),
                          h.GetCellDepth(), h.GetTextStyleDepth(), h.Get3DDepth(), h.GetCurrentFont().GetHeight(),
                          h.GetCurrentTextColor());
    };
    const auto before = snapshot(bench.handler);
    // Both tooltip elements get the same attributes. The state must equal the snapshot after the
    // open and again after the end: a tooltip pushes nothing, so its end must pop nothing.
    for (CElement element : {&H::OnTooltipElement, &H::OnParamTooltipElement}) {
        ASSERT_NE(Open(element, Attributes({{"font_size", "30"}, {"text_color", "#FF0000"}, {"param_id", "p"}})),
                  nullptr);
        EXPECT_EQ(snapshot(bench.handler), before);
        EXPECT_TRUE(element == &H::OnTooltipElement ? bench.handler.OnTooltipElementEnd()
                                                    : bench.handler.OnParamTooltipElementEnd());
        EXPECT_EQ(snapshot(bench.handler), before);
    }
    // The image widget is ended before the row, in the order they were opened, and both depths
    // then return to 0.
    EXPECT_TRUE(bench.handler.OnWidgetElementEnd());
    EXPECT_TRUE(bench.handler.OnRowElementEnd());
    EXPECT_EQ(bench.handler.GetTextStyleDepth(), 0);
    EXPECT_EQ(bench.handler.GetCellDepth(), 0);
}

// A value_format of ".1" becomes the printf format "%.1f". An unreadable one, such as "x1", falls
// back to the viewer's default format and must log a warning that quotes it.
TEST_F(TooltipElements, ValueFormatOfAParameterTooltip)
{
    const struct
    {
        const char* valueFormat;
        const char* format;
        bool warned;
    } cases[] = {{".1", "%.1f", false},
                 {".3", "%.3f", false},
                 {"x1", DataModel::Controls::CBaseParamTextViewer::kDefaultFormat, true}};
    for (const auto& c : cases) {
        // The log is cleared for each case, so a warning from an earlier case cannot count for
        // this one.
        bench.window.GetLog().Clear();
        auto* tooltip = dynamic_cast<CGUISysParamTooltip*>(
            Open(&H::OnParamTooltipElement, Attributes({{"param_id", "p"}, {"value_format", c.valueFormat}})));
        ASSERT_NE(tooltip, nullptr);
        EXPECT_STREQ(tooltip->GetViewer().GetValueToText().GetFormat(), c.format) << c.valueFormat;
        const auto warnings = bench.Messages(Core::IMessageLog::kWarning);
        // Any warning with the quoted value and this message counts, so other warnings from the
        // same element do not affect the check.
        const bool warned = std::any_of(warnings.begin(), warnings.end(), [&](const std::string& text) {
            return text.find(std::string("'") + c.valueFormat + "' : Invalid value format. Using default.") !=
                   std::string::npos;
        });
        EXPECT_EQ(warned, c.warned) << c.valueFormat;
    }
}

TEST_F(TooltipElements, ATooltipOutsideEveryWidgetIsNeverOpened)
{
    // A fresh state with the root group but no current widget leaves the tooltips with no widget
    // to attach to.
    CSkinUIElementsHandler::CHandlerState state;
    state.group = bench.root;
    bench.handler.SetHandlerState(state);
    // The count before the calls: the two extra widgets expected after them show that both
    // tooltips were still built and handed to the skin data.
    const int owned = bench.window.GetSkinData().GetNativeWidgetCount();
    EXPECT_EQ(Open(&H::OnTooltipElement, Attributes({{"text", "lost"}})), nullptr);
    EXPECT_EQ(Open(&H::OnParamTooltipElement, Attributes({{"param_id", "p"}})), nullptr);
    // The skin still owns both and deletes them at close (the leak checker watches).
    EXPECT_EQ(bench.window.GetSkinData().GetNativeWidgetCount(), owned + 2);
}

// The text the desktop shows where the pointer rests, "(none)" without a tooltip there.
std::string Ask(CSkinHost& host, const Core::C2DPoint& point)
{
    // AskTooltip fills in the text and says whether a tooltip answered at that point.
    std::string text;
    return host.desktop->AskTooltip(*host.window, point, text) ? text : "(none)";
}

TEST(TooltipSkin, TheDesktopAsksTheTextOfTheStringOrTheParameter)
{
    CSkinHost host;
    CGUISkinWindow window;
    std::vector<COpened> images;
    // Each T_IMAGE that opens is recorded in images, which later give the cells the points are
    // taken from.
    AddRecordedElement(window, "T_IMAGE", &H::OnImageElement, &H::OnWidgetElementEnd, images);
    CopyFixtures(host);
    const std::string path = host.Write(
        "tooltips.xml",
        "<SKIN><MODEL><STRING id='s' default='first'/><PARAM id='p' min='0' max='10' default='2.5'/></MODEL>"
        "<T_IMAGE image='plain.png' stretch='true' width='40' height='30' mouse_sensitive='true'>"
        "<TOOLTIP text='one'/><TOOLTIP string_id='s' text='ignored'/></T_IMAGE>"
        "<T_IMAGE image='plain.png' stretch='true' width='40' height='30' mouse_sensitive='true'><PARAM_TOOLTIP "
        "param_id='p' value_format='.2'/>"
        "</T_IMAGE><T_IMAGE image='plain.png' stretch='true' width='40' height='30' mouse_sensitive='true'/></SKIN>");
    // If the open fails, the host's report is printed to explain the failure.
    ASSERT_TRUE(host.Open(window, path)) << Report(host);
    ASSERT_EQ(images.size(), 3u);
    // Two tooltips over the first picture, each its own, and one over the second.
    EXPECT_EQ(host.desktop->GetTooltipCount(), 3u);
    // Each picture is 40 by 30, so (20, 15) from its cell's top-left corner is its centre, for
    // example a corner at (40, 0) gives (60, 15).
    const auto centre = [&](size_t i) {
        const Core::C2DPoint corner = dynamic_cast<Layout::CLayoutCell&>(*images[i].cell).GetPosition();
        return Core::C2DPoint(corner.x + 20, corner.y + 15);
    };
    // Over the first picture the string tooltip, registered last, answers.
    EXPECT_EQ(Ask(host, centre(0)), "first");
    CString* text = FindString(&window.GetSkinData().GetSkinModel().GetObjects(), "s", false);
    ASSERT_NE(text, nullptr);
    // After the string changes, the same point gives the new text, so the tooltip reads the string
    // each time it is asked.
    text->Set("second");
    EXPECT_EQ(Ask(host, centre(0)), "second");

    // rfind with position 0 only checks the start of the text: the '.2' format shows the default
    // 2.5 as "2.50", and anything after it is allowed.
    EXPECT_EQ(Ask(host, centre(1)).rfind("2.50", 0), 0u) << Ask(host, centre(1));
    CParameter* parameter = FindParameter(&window.GetSkinData().GetSkinModel().GetObjects(), "p", false);
    ASSERT_NE(parameter, nullptr);
    // Setting the parameter to 7.25 changes the next answer to start with "7.25".
    parameter->Set(7.25f);
    EXPECT_EQ(Ask(host, centre(1)).rfind("7.25", 0), 0u) << Ask(host, centre(1));

    // The third picture has no tooltip, so the desktop gives no text there.
    EXPECT_EQ(Ask(host, centre(2)), "(none)");
    // Unloading the skin must remove all three tooltips from the desktop.
    window.Unload();
    EXPECT_EQ(host.desktop->GetTooltipCount(), 0u);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine::Testing
