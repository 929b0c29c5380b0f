// The native controls bound to parameters and strings, driven through the desktop's controls: the
// check box, the drop-down list, the parameter and string edit boxes and both tooltips.
#include "Widgets/Texts/GUISysParamCheckBox.h"
#include "Widgets/Texts/GUISysParamDropDownList.h"
#include "Widgets/Texts/GUISysParamTextEditBox.h"
#include "Widgets/Texts/GUISysParamTooltip.h"
#include "Widgets/Texts/GUISysStringEditBox.h"
#include "Widgets/Texts/GUISysStringTooltip.h"

#include "Core/SingletonInstance.h"
#include "Graphics/SharedFont.h"
#include "support/RecordingParam.h"

#include "DataModel/CaptureString.h"
#include "Desktop/Controls/DesktopControls.h"
#include "Platform/WidgetAdapter.h"
#include "Platform/support/PlatformDesktop.h"

#include "Support/EventRecorders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Zephal::DataModel::GUIWidgets {
namespace {
namespace ZEPHAL_UNITY_ID {

using Log = std::vector<std::string>;
using WidgetsTest::CRecordingParam;

// The platform tests' desktop, whose window's content view is the controls' parent; the window is
// the key window.
class NativeParamControls : public testing::Test
{
protected:
    // desktop, window and parent are all bound from desk, which is declared first and so is
    // constructed before them. The key window is set here because the typing and key presses
    // posted later name no window.
    NativeParamControls()
        : desktop(desk.desktop), window(desk.window), parent(GUI::GetWidgetForNativeView(desk.ContentView()))
    {
        desktop->SetKeyWindow(window);
    }
    // Posted events are only handled when pumped, so each test pumps before checking what the
    // handlers wrote.
    void Pump() { desk.Pump(); }

    PlatformTest::CPlatformDesktop desk;
    // A reference to the desk's owning pointer, so desktop always sees whatever desk holds.
    std::unique_ptr<Desktop::CDesktop>& desktop;
    Desktop::CDesktopWindow* window = nullptr;
    GUI::IWidget* parent = nullptr;
};

// Test subclasses that let the test reach the desktop control.
template <class TWidget, class TControl>
class TSeen : public TWidget
{
public:
    using TWidget::TWidget;
    // The template keyword is needed because GetControlAs comes from the dependent base TWidget.
    TControl* Control() const { return this->template GetControlAs<TControl>(); }
};
using CSeenCheckBox = TSeen<CGUISysParamCheckBox, Desktop::CDesktopCheckBox>;
using CSeenList = TSeen<CGUISysParamDropDownList, Desktop::CDesktopPopUpList>;
using CSeenParamEditBox = TSeen<CGUISysParamTextEditBox, Desktop::CDesktopTextField>;
using CSeenStringEditBox = TSeen<CGUISysStringEditBox, Desktop::CDesktopTextField>;

// --- check box ---

TEST_F(NativeParamControls, TheCheckBoxIsOnlyCheckedAboveHalf)
{
    // The threshold is strict: 0.5 stays unchecked, while 0.5001 checks. The last case, 0.3 after
    // 1.0, checks that the box also unchecks on the way down.
    const struct
    {
        float value;
        bool checked;
    } cases[] = {{0.0f, false}, {0.5f, false}, {0.5001f, true}, {1.0f, true}, {0.3f, false}};
    // The arguments are type, minimum, maximum, default and value: a parameter from 0 to 1 whose
    // value is 0.
    CRecordingParam param(Objects::kParamReal, 0.0f, 1.0f, 0.0f, 0.0f);
    CSeenCheckBox box(param);
    ASSERT_TRUE(box.CreateInParent(parent));
    for (const auto& c : cases) {
        param.Set(c.value);
        EXPECT_EQ(box.IsChecked(), c.checked) << c.value;
    }
    // Made over a parameter already on, the box shows it from its creation.
    CRecordingParam on(Objects::kParamReal, 0.0f, 1.0f, 0.0f, 0.8f);
    CSeenCheckBox later(on);
    ASSERT_TRUE(later.CreateInParent(parent));
    EXPECT_TRUE(later.IsChecked());
}

// From 0.25 the box is unchecked. A click first writes the current 0.25 and then 1, all within one
// begin/end. From 1, the next click writes 1 and then 0.
TEST_F(NativeParamControls, ACheckBoxClickWritesTheCurrentPositionThenTheNewOneInOneGesture)
{
    CRecordingParam param(Objects::kParamReal, 0.0f, 1.0f, 0.0f, 0.25f);
    CSeenCheckBox box(param);
    ASSERT_TRUE(box.CreateInParent(parent));
    // Clearing after creation leaves only the click's writes in the log.
    param.ClearLog();
    desktop->PostClick(*box.Control());
    Pump();
    EXPECT_EQ(param.GetLog(), (Log{"begin", "set 0.25", "set 1", "end"}));
    param.ClearLog();
    desktop->PostClick(*box.Control());
    Pump();
    EXPECT_EQ(param.GetLog(), (Log{"begin", "set 1", "set 0", "end"}));
    EXPECT_FALSE(box.IsChecked());
}

// --- drop-down list ---

class DropDownList : public NativeParamControls
{
protected:
    // A list of count items made over the parameter.
    void Make(int count)
    {
        // Items are added after creation, then InvalidateAll shows the parameter's position. The
        // log is cleared last so setup writes do not count in the tests.
        list = std::make_unique<CSeenList>(param);
        ASSERT_TRUE(list->CreateInParent(parent));
        for (int i = 0; i < count; ++i)
            list->AddItem(("item " + std::to_string(i)).c_str());
        list->InvalidateAll();
        param.ClearLog();
    }

    CRecordingParam param{Objects::kParamReal, 0.0f, 1.0f, 0.0f, 0.0f};
    std::unique_ptr<CSeenList> list;
};

// The shown item is the position times (count - 1), rounded, with halves going up. With 5 items,
// 0.37 gives 1.48 and item 1, while 0.375 gives 1.5 and item 2. Likewise 0.874 gives 3.496 and
// item 3, while 0.875 gives 3.5 and item 4.
TEST_F(DropDownList, ShowsTheRoundedItemOfThePosition)
{
    const struct
    {
        float position;
        int item;
    } cases[] = {{0.37f, 1}, {0.375f, 2}, {0.0f, 0}, {1.0f, 4}, {0.874f, 3}, {0.875f, 4}};
    Make(5);
    for (const auto& c : cases) {
        param.Set(c.position);
        EXPECT_EQ(list->GetSelectedItem(), c.item) << c.position;
    }
}

TEST_F(DropDownList, ChoosingAnItemWritesItsPositionInOneGesture)
{
    Make(5);
    // Item 3 of 5 is at 3 / (5 - 1) = 0.75.
    desktop->PostChoose(*list->Control(), 3);
    Pump();
    EXPECT_EQ(param.GetLog(), (Log{"begin", "set 0.75", "end"}));
    EXPECT_EQ(list->GetSelectedItem(), 3);
}

// With one item, every position shows item 0. Choosing it writes 1 rather than dividing by count -
// 1 = 0.
TEST_F(DropDownList, AOneItemListShowsItAndChoosingItWritesPositionOne)
{
    Make(1);
    param.Set(0.3f);
    EXPECT_EQ(list->GetSelectedItem(), 0);
    param.ClearLog();
    desktop->PostChoose(*list->Control(), 0);
    Pump();
    EXPECT_EQ(param.GetLog(), (Log{"begin", "set 1", "end"}));
}

TEST_F(DropDownList, ItemsAddedLaterShowAtTheNextChange)
{
    // The parameter is already at 1 before the list exists. An empty list reports -1.
    param.Set(1.0f);
    Make(0);
    EXPECT_EQ(list->GetSelectedItem(), -1);
    for (int i = 0; i < 3; ++i)
        list->AddItem("x");
    // Adding items does not reselect from the parameter. Only the next change does: 0.9 times (3 -
    // 1) = 1.8 rounds to item 2.
    EXPECT_EQ(list->GetSelectedItem(), 0);  // the desktop shows the first item added
    param.Set(0.9f);
    EXPECT_EQ(list->GetSelectedItem(), 2);
}

TEST_F(DropDownList, SelectingFromCodeCallsNoHandlerAndAListWithoutViewHoldsNothing)
{
    Make(4);
    // SelectItem from code changes the shown item but writes nothing to the parameter.
    list->SelectItem(2);
    EXPECT_EQ(list->GetSelectedItem(), 2);
    EXPECT_TRUE(param.GetLog().empty());
    // Never created in a parent: AddItem returns -1, the count stays 0, and the remaining calls
    // must not fail without a view.
    CSeenList idle(param);
    EXPECT_EQ(idle.AddItem("x"), -1);
    EXPECT_EQ(idle.GetItemCount(), 0);
    idle.SetDroppedListSize(13, 40);
    idle.InvalidateAll();
}

TEST_F(DropDownList, TheUsersClickOpensTheItemsAsAMenu)
{
    Make(3);
    // The queued choice answers the menu the click opens. (5, 5) falls on the list at the content
    // view's origin. Choice 2 of 3 is position 2 / 2 = 1.
    Desktop::CMenuScript::ForThisThread().QueueChoice(2);
    desktop->PostMouseDown(*window, {5, 5});
    desktop->PostMouseUp(*window, {5, 5});
    Pump();
    EXPECT_EQ(param.GetLog(), (Log{"begin", "set 1", "end"}));
    // Cleared so the script holds nothing for later tests on this thread.
    Desktop::CMenuScript::ForThisThread().Clear();
}

// --- edit boxes ---

class ParamEditBox : public NativeParamControls
{
protected:
    void SetUp() override
    {
        // Fonts are held for the whole test before the first box is made.
        fonts.Acquire();
        Reset();
    }
    // A new parameter from 0 to 100 dB at 50 and a new box over it.
    void Reset()
    {
        // The box refers to *param, so the old box is destroyed before its parameter is replaced.
        box.reset();
        param = std::make_unique<CRecordingParam>(Objects::kParamReal, 0.0f, 100.0f, 0.0f, 50.0f);
        // The name "Level" and unit "dB" come from this info; the formatted text checked below
        // must contain " dB".
        param->GetParamInfo().CopyFrom(
            Objects::CParamInfo(Objects::kParamReal, 0.0f, 100.0f, 0.0f, "Level", "dB", nullptr, nullptr, 0));
        box = std::make_unique<CSeenParamEditBox>(*param);
        ASSERT_TRUE(box->CreateInParent(parent));
        param->ClearLog();
    }
    // Begins an edit with one typed character, puts the text in the field and presses Return.
    void Enter(const std::string& text)
    {
        // Typing one character after SelectAll starts the edit and its begin. SetText then
        // replaces the field's text directly, and Return ends the edit.
        box->SelectAll();
        desktop->PostTyping("x");
        Pump();
        box->Control()->SetText(text.c_str());
        desktop->PostKeyDown(Desktop::EKey::Return, '\r');
        desktop->PostKeyUp(Desktop::EKey::Return, '\r');
        Pump();
    }

    Core::TSingletonInstance<Graphics::CFontManager> fonts;
    std::unique_ptr<CRecordingParam> param;
    std::unique_ptr<CSeenParamEditBox> box;
};

TEST_F(ParamEditBox, ReadsTypedNumbersAndAlwaysShowsTheFormattedValue)
{
    // 1 << 20 gives a string of 1048576 sevens, far too large for the range.
    const std::string huge(1 << 20, '7');
    const struct
    {
        std::string typed;
        float value;
    } cases[] = {{"1e3", 100.0f}, {"12.5 dB", 12.5f}, {"word", 50.0f}, {"nan", 50.0f},
                 {"", 50.0f},     {huge, 50.0f},      {"-3", 0.0f}};
    for (const auto& c : cases) {
        Reset();
        Enter(c.typed);
        // Only the first 10 characters go into failure messages, so the huge case does not flood
        // the output.
        const std::string label = c.typed.substr(0, 10);
        EXPECT_FLOAT_EQ(param->Get(), c.value) << label;
        EXPECT_EQ(param->CountOf("begin"), 1) << label;
        EXPECT_TRUE(param->GesturesPaired()) << label;
        // The field shows the formatted value, also after unreadable text.
        EXPECT_EQ(box->Control()->GetText(), box->GetTextControl().Get()) << label;
        EXPECT_NE(box->Control()->GetText().find(" dB"), std::string::npos) << label;
    }
}

TEST_F(ParamEditBox, WritesNothingWhileTypingAndNotifiesReturn)
{
    TestSupport::CChangeCounter returns;
    box->GetReturnEvent().AddListener(&returns);
    // Without update-while-typing, the typed "42" only begins the edit. Return writes 42 once,
    // ends the edit and fires the return event once.
    EXPECT_FALSE(box->IsUpdateWhileTyping());
    box->SelectAll();
    desktop->PostTyping("42");
    Pump();
    EXPECT_EQ(param->GetLog(), Log{"begin"});
    desktop->PostTyping("\r");
    Pump();
    EXPECT_EQ(param->GetLog(), (Log{"begin", "set 42", "end"}));
    EXPECT_EQ(returns.GetCount(), 1);
    box->GetReturnEvent().RemoveListener(&returns);
}

TEST_F(ParamEditBox, ABoxDestroyedDuringAnEditReleasesTheParameter)
{
    box->SelectAll();
    desktop->PostTyping("7");
    Pump();
    // Destroying the box mid-edit ends the gesture without writing, so the value stays 50.
    box.reset();
    EXPECT_EQ(param->GetLog(), (Log{"begin", "end"}));
    EXPECT_FLOAT_EQ(param->Get(), 50.0f);
}

// A string that logs its gestures and the texts it is given.
class CRecordingString : public Objects::CCaptureString
{
public:
    // Each override logs and then forwards to the base, so the string still behaves as a
    // CCaptureString.
    void Set(const char* text) override
    {
        log.push_back(std::string("set ") + text);
        CCaptureString::Set(text);
    }
    void BeginCapture() override
    {
        log.push_back("begin");
        CCaptureString::BeginCapture();
    }
    void EndCapture() override
    {
        log.push_back("end");
        CCaptureString::EndCapture();
    }
    Log log;
};

TEST_F(NativeParamControls, TheStringEditBoxWritesEachKeystrokeWithinOneCapture)
{
    CRecordingString string;
    string.Set("old");
    // The log is cleared after setting "old", leaving only the box's writes.
    string.log.clear();
    CSeenStringEditBox box(string);
    ASSERT_TRUE(box.CreateInParent(parent));
    EXPECT_EQ(box.Control()->GetText(), "old");
    EXPECT_TRUE(box.IsUpdateWhileTyping());
    box.SelectAll();
    desktop->PostTyping("ab\t");
    Pump();
    // With update-while-typing, each keystroke writes at once: "a", then "ab". The tab writes "ab"
    // once more and ends the capture.
    EXPECT_EQ(string.log, (Log{"begin", "set a", "set ab", "set ab", "end"}));
    EXPECT_STREQ(string.Get(), "ab");
    // A change of the string from elsewhere shows at once.
    string.Set("new");
    EXPECT_EQ(box.Control()->GetText(), "new");
}

// --- tooltips ---

TEST_F(NativeParamControls, TooltipsShowTheTextOfTheMomentTheyShow)
{
    Core::TSingletonInstance<Graphics::CFontManager> fonts;
    fonts.Acquire();
    // A parameter from 0 to 10 dB at 2, shown by the parameter tooltip with two decimals.
    CRecordingParam param(Objects::kParamReal, 0.0f, 10.0f, 0.0f, 2.0f);
    param.GetParamInfo().CopyFrom(
        Objects::CParamInfo(Objects::kParamReal, 0.0f, 10.0f, 0.0f, "Gain", "dB", nullptr, nullptr, 0));
    param.Set(2.0f);
    Objects::CCaptureString string;
    string.Set("Left");
    CSeenCheckBox left(param), right(param);
    // The right box starts at x = 100, so (105, 5) falls on it and (50, 50) falls on neither box.
    right.SetPosition({100, 0});
    ASSERT_TRUE(left.CreateInParent(parent));
    ASSERT_TRUE(right.CreateInParent(parent));
    CGUISysParamTooltip paramTip(param, true);
    CGUISysStringTooltip stringTip(string, false);
    ASSERT_TRUE(paramTip.CreateInWidget(&left));
    ASSERT_TRUE(stringTip.CreateInWidget(&right));
    const auto ask = [&](Core::C2DPoint point) {
        std::string text;
        // A point with no tooltip gives "(none)".
        return desktop->AskTooltip(*window, point, text) ? text : "(none)";
    };
    EXPECT_EQ(ask({5, 5}), "2.00 dB");
    // The text is read when the tooltip is asked for, not when it is made, so the new value and
    // string show.
    param.Set(7.25f);
    string.Set("Right");
    EXPECT_EQ(ask({5, 5}), "7.25 dB");
    EXPECT_EQ(ask({105, 5}), "Right");
    EXPECT_EQ(ask({50, 50}), "(none)");
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets
