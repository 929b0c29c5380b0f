// Buttons and switches: the pushed flag the image forms publish, the sizes of the image and the
// invisible forms, the parameter button's film strip and wrap, the action a button binds and the
// menu buttons' value format.
#include "SkinUI/ControlElementsTesting.h"
#include "SkinUI/SkinElementsTesting.h"
#include "Widgets/Buttons/GUIImageActionButton.h"
#include "Widgets/Buttons/GUIImageParamButton.h"
#include "Widgets/Buttons/GUIImageParamDropDownList.h"
#include "Widgets/Buttons/GUIImageParamToggleSwitch.h"
#include "Widgets/Buttons/InvisibleControls.h"

#include <gtest/gtest.h>

#include <string>

namespace Zephal::SkinEngine::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

using H = CSkinUIElementsHandler;
namespace W = DataModel::GUIWidgets;

// The model's parameter, which the PARAM_TEXT asks the model to make.
const char* const kModel = "<MODEL><PARAM id='p' type='integer' min='0' max='3'/></MODEL><PARAM_TEXT param_id='p'/>";

// A window whose skins' T_ elements are recorded: T_<name> runs the handler of <name>.
class ButtonElementsTest : public ::testing::Test
{
protected:
    // Copies the fixture files into the host's folder. Each T_ element is registered so that its
    // open runs the real element handler, its close runs OnWidgetElementEnd, and the resulting
    // widget and cell are recorded in opened.
    ButtonElementsTest()
    {
        CopyFixtures(host);
        const std::pair<const char*, bool (H::*)(const Containers::IConstNamedAttributes&)> elements[] = {
            {"T_IMAGE_ACTION_BUTTON", &H::OnImageActionButtonElement},
            {"T_INVISIBLE_ACTION_BUTTON", &H::OnInvisibleActionButtonElement},
            {"T_IMAGE_PARAM_BUTTON", &H::OnImageParamButtonElement},
            {"T_INVISIBLE_PARAM_BUTTON", &H::OnInvisibleParamButtonElement},
            {"T_IMAGE_PARAM_TOGGLE_SWITCH", &H::OnImageParamToggleSwitchElement},
            {"T_INVISIBLE_PARAM_TOGGLE_SWITCH", &H::OnInvisibleParamToggleSwitchElement},
            {"T_IMAGE_PARAM_MENU_BUTTON", &H::OnImageParamMenuButtonElement},
            {"T_INVISIBLE_PARAM_MENU_BUTTON", &H::OnInvisibleParamMenuButtonElement}};
        for (const auto& [name, open] : elements)
            AddRecordedElement(window, name, open, &H::OnWidgetElementEnd, opened);
    }
    ~ButtonElementsTest() override { window.Unload(); }

    bool Load(const std::string& body)
    {
        // Unloads the previous skin and clears opened, so indexes refer to this load only. The
        // body is wrapped with kModel, which supplies the integer parameter p from 0 to 3.
        window.Unload();
        opened.clear();
        return host.Open(window, host.Write("buttons.xml", std::string("<SKIN>") + kModel + body + "</SKIN>"));
    }
    template <class Widget>
    Widget& WidgetOf(size_t index)
    {
        // at() throws std::out_of_range on a bad index, and the reference dynamic_cast throws
        // std::bad_cast on a widget of another type.
        return dynamic_cast<Widget&>(*opened.at(index).widget.second);
    }
    // The pushable state of a recorded image form.
    W::CPushableWidgetState& StateOf(size_t index)
    {
        // The action and parameter button bases are tried in turn. Anything else is cast to the
        // toggle switch base, and that reference cast throws std::bad_cast if it fails.
        GUI::ILightWidget* widget = opened.at(index).widget.second;
        if (auto* button = dynamic_cast<W::CGUIActionButtonBase*>(widget))
            return button->GetPushableState();
        if (auto* button = dynamic_cast<W::CGUIParamButtonBase*>(widget))
            return button->GetPushableState();
        return dynamic_cast<W::CGUIToggleSwitchBase&>(*widget).GetPushableState();
    }
    std::string Warnings() { return Report(host); }

    CSkinHost host;
    CGUISkinWindow window;
    std::vector<COpened> opened;
};

const char* const kImageForms[] = {"IMAGE_ACTION_BUTTON", "IMAGE_PARAM_BUTTON", "IMAGE_PARAM_TOGGLE_SWITCH",
                                   "IMAGE_PARAM_MENU_BUTTON"};
const char* const kInvisibleForms[] = {"INVISIBLE_ACTION_BUTTON", "INVISIBLE_PARAM_BUTTON",
                                       "INVISIBLE_PARAM_TOGGLE_SWITCH", "INVISIBLE_PARAM_MENU_BUTTON"};

// The opening tag of a recorded element with the attribute text; parameter forms bind p.
std::string Tag(const std::string& name, const std::string& attributes)
{
    // Forms with ACTION in their name take no parameter; all others get param_id='p'. For example,
    // Tag("IMAGE_PARAM_BUTTON", "image='btn.png'") gives "<T_IMAGE_PARAM_BUTTON param_id='p'
    // image='btn.png'/>".
    const bool action = name.find("ACTION") != std::string::npos;
    return "<T_" + name + (action ? " " : " param_id='p' ") + attributes + "/>";
}

// --- The pushed property ------------------------------------------------------------------------------

TEST_F(ButtonElementsTest, APushedPropertyTheSkinNamesIsAReadOnlyUpDownFlagThatFollowsTheWidget)
{
    for (const char* form : kImageForms) {
        SCOPED_TRACE(form);
        // Three elements per form: sw1, which the PARAM_TEXT refers to; sw2, which has an id but
        // no reference; and one without id.
        ASSERT_TRUE(Load("<COLUMN>" + Tag(form, "id='sw1' image='btn.png'") + Tag(form, "id='sw2' image='btn.png'") +
                         Tag(form, "image='btn.png'") + "</COLUMN><PARAM_TEXT param_id='sw1.pushed'/>"));
        ASSERT_EQ(opened.size(), 3u);
        CConstParameter* pushed = PublishedConst(window, "sw1.pushed");
        ASSERT_NE(pushed, nullptr);
        // Read-only: the model offers no writable parameter under the name.
        EXPECT_EQ(Published(window, "sw1.pushed"), nullptr);
        const auto& info = pushed->GetInfo();
        EXPECT_STREQ(info.GetName(), "Pushed");
        EXPECT_EQ(info.GetType(), DataModel::Objects::kParamBoolean);
        EXPECT_FLOAT_EQ(info.GetMin(), 0.0f);
        EXPECT_FLOAT_EQ(info.GetMax(), 1.0f);
        EXPECT_FLOAT_EQ(info.GetDefault(), 0.0f);
        // 0 reads "up" and 1 reads "down". The converter hands back a new[] string, which is freed
        // with delete[].
        for (const auto& [value, text] : {std::pair{0.0f, "up"}, std::pair{1.0f, "down"}}) {
            char* written = nullptr;
            info.GetValueToText()->ValueToText(value, &written);
            EXPECT_STREQ(written, text);
            delete[] written;
        }
        // Pushing and then releasing the first widget must fire exactly two change events, and the
        // flag follows each change.
        CCountingCommand counter;
        pushed->GetValueChangedEvent().AddListener(&counter);
        EXPECT_FLOAT_EQ(pushed->Get(), 0.0f);
        StateOf(0).SetPushed(true);
        EXPECT_FLOAT_EQ(pushed->Get(), 1.0f);
        StateOf(0).SetPushed(false);
        EXPECT_FLOAT_EQ(pushed->Get(), 0.0f);
        EXPECT_EQ(counter.count, 2);
        pushed->GetValueChangedEvent().RemoveListener(&counter);
        // Never referred to, or without id: nothing published.
        EXPECT_EQ(PublishedConst(window, "sw2.pushed"), nullptr);
    }
}

TEST_F(ButtonElementsTest, APushedNameAlreadyTakenFailsTheElement)
{
    // Both elements open, but the second cannot publish the already-taken sw.pushed. The load
    // therefore fails, and the report names sw.pushed.
    EXPECT_FALSE(Load("<COLUMN><T_IMAGE_PARAM_TOGGLE_SWITCH id='sw' param_id='p' image='btn.png'/>"
                      "<T_IMAGE_PARAM_TOGGLE_SWITCH id='sw' param_id='p' image='btn.png'/></COLUMN>"
                      "<PARAM_TEXT param_id='sw.pushed'/>"));
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_NE(Warnings().find("sw.pushed"), std::string::npos);
}

// --- Sizes --------------------------------------------------------------------------------------------

TEST_F(ButtonElementsTest, InvisibleFormsTakeTheirPixelSizeAndAMissingSideFollowsTheContent)
{
    // Each element holds a 60 x 40 picture: an automatic side takes its size, a fixed one keeps its own.
    const struct
    {
        const char* attributes;
        Core::C2DSize size;
    } cases[] = {
        {"width='40'", {40, 40}},
        {"width='-5'", {0, 40}},
        {"height='12'", {60, 12}},
        {"width='30' height='20'", {30, 20}},
        {"", {60, 40}},
    };
    for (const char* form : kInvisibleForms) {
        std::string body = "<COLUMN>";
        for (const auto& c : cases) {
            const std::string tag = Tag(form, c.attributes);
            // The "/>" of Tag is cut to make an open tag, the 60 x 40 IMAGE goes inside, and the
            // element is closed, e.g. "<T_INVISIBLE_ACTION_BUTTON width='40'><IMAGE
            // image='bg.png'/></T_INVISIBLE_ACTION_BUTTON>".
            body += tag.substr(0, tag.size() - 2) + "><IMAGE image='bg.png'/></T_" + form + ">";
        }
        ASSERT_TRUE(Load(body + "</COLUMN>")) << form;
        ASSERT_EQ(opened.size(), std::size(cases));
        // Width -5 gives 0, not the picture's 60. A side that is not given takes the picture's
        // size.
        for (size_t i = 0; i < std::size(cases); ++i)
            EXPECT_EQ(opened[i].cell->GetSize(), cases[i].size) << form << " " << cases[i].attributes;
    }
}

TEST_F(ButtonElementsTest, ImageFormsAreTheirLargestStateImageWhateverPixelSizeTheyName)
{
    // IMAGE_PARAM_BUTTON is left out because its size depends on its frame count, which the next
    // test covers.
    for (const char* form : {"IMAGE_ACTION_BUTTON", "IMAGE_PARAM_TOGGLE_SWITCH", "IMAGE_PARAM_MENU_BUTTON"}) {
        ASSERT_TRUE(Load("<COLUMN>" + Tag(form, "image='btn.png' image_hover='btn_hover.png' width='50' height='3'") +
                         Tag(form, "image='missing.png'") + "</COLUMN>"))
            << form;
        // The first element takes the larger value on each side over its two images, 14 x 10, and
        // ignores width='50' and height='3'.
        ASSERT_EQ(opened.size(), 2u);
        // btn.png is 12 x 10, btn_hover.png 14 x 8.
        EXPECT_EQ(opened[0].cell->GetSize(), Core::C2DSize(14, 10)) << form;
        // A missing picture is no error: the element opens empty.
        EXPECT_EQ(opened[1].cell->GetSize(), Core::C2DSize(0, 0)) << form;
    }
}

// --- The parameter buttons ----------------------------------------------------------------------------

TEST_F(ButtonElementsTest, AParamButtonCutsEachStateImageIntoItsFramesStackedOrSideBySide)
{
    // Expected frame count, cell size for the 60 x 40 bg.png, and whether the report mentions
    // images_count.
    const struct
    {
        const char* attributes;
        int frames;
        Core::C2DSize size;
        bool warns;
    } cases[] = {
        {"", 2, {60, 20}, false},
        {"image_orientation='horizontal'", 2, {30, 40}, false},
        {"image_orientation='Horizontal'", 2, {60, 20}, false},
        {"images_count='4'", 4, {60, 10}, false},
        {"images_count='0'", 1, {60, 40}, true},
        {"images_count='-1'", 1, {60, 40}, true},
        {"images_count='many'", 2, {60, 20}, false},
    };
    // By default, two stacked frames halve the height (60 x 20), and horizontal halves the width
    // (30 x 40); 'Horizontal' is not recognised and stays stacked. A count of 0 or -1 falls back
    // to one frame with a warning. A count that is not a number keeps two frames without a
    // warning.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        ASSERT_TRUE(Load(Tag("IMAGE_PARAM_BUTTON", std::string("image='bg.png' ") + c.attributes)));
        ASSERT_EQ(opened.size(), 1u);
        auto& button = WidgetOf<W::CGUIImageParamButton>(0);
        EXPECT_EQ(button.GetGraphics()->GetImagesCount(), c.frames);
        EXPECT_EQ(opened[0].cell->GetSize(), c.size);
        EXPECT_EQ(Warnings().find("images_count") != std::string::npos, c.warns);
    }
}

TEST_F(ButtonElementsTest, ParamButtonsWrapUnlessLoopIsFalse)
{
    ASSERT_TRUE(Load("<COLUMN>" + Tag("IMAGE_PARAM_BUTTON", "image='btn.png'") +
                     Tag("IMAGE_PARAM_BUTTON", "image='btn.png' loop='false'") + Tag("INVISIBLE_PARAM_BUTTON", "") +
                     Tag("INVISIBLE_PARAM_BUTTON", "loop='false'") + Tag("INVISIBLE_PARAM_BUTTON", "loop='no'") +
                     "</COLUMN>"));
    // Only loop='false' stops the wrap; loop='no' wraps, like a missing loop attribute.
    const bool loops[] = {true, false, true, false, true};
    ASSERT_EQ(opened.size(), std::size(loops));
    for (size_t i = 0; i < std::size(loops); ++i) {
        auto& button = dynamic_cast<W::CGUIParamButtonBase&>(*opened[i].widget.second);
        EXPECT_EQ(button.GetUserMouseTarget()->GetLoop(), loops[i]) << i;
    }
}

// --- Bindings -----------------------------------------------------------------------------------------

TEST_F(ButtonElementsTest, AnActionButtonFollowsTheActionNamedByActionBeforeActionId)
{
    // The real button names the action so that the model makes it.
    ASSERT_TRUE(Load("<MODEL><FUNCTION_INVOKE_ACTION id='go' function='OpenUrl' arg_url=\"'http://x'\"/></MODEL>"
                     "<INVISIBLE_ACTION_BUTTON action='go'/>"
                     "<COLUMN><T_INVISIBLE_ACTION_BUTTON action='go' action_id='elsewhere'/>"
                     "<T_IMAGE_ACTION_BUTTON action_id='go'/></COLUMN>"));
    ASSERT_EQ(opened.size(), 2u);
    DataModel::Objects::IConstAction* placeholder = window.GetSkinData().GetSkinModel().GetActionPlaceholder();
    for (size_t i = 0; i < 2; ++i) {
        auto& button = dynamic_cast<W::CGUIActionButtonBase&>(*opened[i].widget.second);
        // Neither button is bound to the placeholder. The first takes action='go' over
        // action_id='elsewhere', and the second uses action_id alone.
        EXPECT_NE(&button.GetAction().Get(), placeholder) << i;
    }
    // No warning names 'elsewhere', even though the model defines no such action.
    EXPECT_EQ(Warnings().find("elsewhere"), std::string::npos);
}

TEST_F(ButtonElementsTest, AMenuButtonRefusesAFormatThatIsNoNumberFormatAndWarns)
{
    // '.1f%s' and '%n' are refused with a warning and the default format is used instead; '.2'
    // passes without one. A refused format does not fail the load.
    EXPECT_TRUE(Load("<COLUMN><T_INVISIBLE_PARAM_MENU_BUTTON param_id='p' value_format='.1f%s'/>"
                     "<T_IMAGE_PARAM_MENU_BUTTON param_id='p' value_format='%n'/>"
                     "<T_INVISIBLE_PARAM_MENU_BUTTON param_id='p' value_format='.2'/></COLUMN>"));
    const std::string report = Warnings();
    EXPECT_NE(report.find("'.1f%s' : Invalid value format. Using default."), std::string::npos) << report;
    EXPECT_NE(report.find("'%n' : Invalid value format. Using default."), std::string::npos) << report;
    EXPECT_EQ(report.find("'.2'"), std::string::npos) << report;
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine::Testing
