/*
 * Tests the desktop controls through a fixture window holding a button, a check box, a pop-up list
 * and a text field, each reporting to a CControlLog that writes every listener callback as one
 * line in the fixture's m_Log. Parameterised scripts post mouse, key, click and choose events,
 * pump the loop, then compare the log with the expected lines. Further tests check the pop-up
 * list's items and the menu it shows through the per-thread CMenuScript, caret keys in the field,
 * controls destroyed mid-event, drawing, tooltips registered on views, and a view owner that
 * forwards part of the input to the control.
 */
#include "Desktop/Controls/DesktopControls.h"
#include "Desktop/Controls/DesktopMenu.h"
#include "support/ViewRecorder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Desktop;
using namespace Zephal::Desktop::Testing;
using Zephal::Core::C2DPoint;
using Zephal::Core::C2DRectangle;

// Writes what the controls tell as "name what".
class CControlLog : public IControlListener, public IWindowOwner
{
public:
    // Only a reference to the log is kept, so the log must outlive this listener.
    explicit CControlLog(CCallLog& log) : m_Log(log) {}

    void OnControlClicked(CDesktopControl& control) override
    {
        // Check boxes are picked out so their line adds the state read during the callback: "box
        // clicked on" means the box had already toggled when it told the listener.
        auto* box = dynamic_cast<CDesktopCheckBox*>(&control);
        m_Log.push_back(Name(control) + " clicked" + (box != nullptr ? (box->IsChecked() ? " on" : " off") : ""));
    }
    void OnItemChosen(CDesktopPopUpList& list, int index) override
    {
        // Both the chosen index and the list's selection at callback time are logged, so a script
        // shows whether the selection had changed before the listener ran.
        m_Log.push_back(Name(list) + " chose " + std::to_string(index) + " selected " +
                        std::to_string(list.GetSelectedIndex()));
    }
    void OnTextBeginEditing(CDesktopTextField& field) override { m_Log.push_back(Name(field) + " begin"); }
    void OnTextChanged(CDesktopTextField& field) override
    {
        m_Log.push_back(Name(field) + " \"" + field.GetText() + "\"");
    }
    void OnTextEndEditing(CDesktopTextField& field) override
    {
        m_Log.push_back(Name(field) + " end \"" + field.GetText() + "\"");
    }
    void OnWindowKey(CDesktopWindow&, const CViewEvent& event) override
    {
        // The key is logged as its enum's integer value, which is what the expected lines such as
        // "window down 5" compare against.
        m_Log.push_back(std::string("window ") + (event.m_Type == EViewEventType::KeyDown ? "down " : "up ") +
                        std::to_string(static_cast<int>(event.m_Key)));
    }

    // Searches the names in the order Add registered them; a control never registered gives "?".
    std::string Name(const CDesktopControl& control) const
    {
        for (const auto& [name, known] : m_Names) {
            if (known == &control)
                return name;
        }
        return "?";
    }

    CCallLog& m_Log;
    // Filled by the fixture's Add; the pointers are only compared, never owned or dereferenced.
    std::vector<std::pair<std::string, const CDesktopControl*>> m_Names;
};

// The fixture's window (200 by 100 at (50, 60), key) holds a button at (10, 10), a check box at
// (100, 10), a pop-up list at (10, 50) and a text field at (100, 50).
class DesktopControlsTest : public ::testing::Test, public CDesktopFixture
{
protected:
    // The base fixture, and with it m_Log, is built before any member, so the listener can bind to
    // the log here; the controls' default member initialisers have also run before this body calls
    // Add.
    DesktopControlsTest() : m_Listener(m_Log)
    {
        Add("button", *m_Button);
        Add("box", *m_Box);
        Add("list", *m_List);
        Add("field", *m_Field);
        m_Button->SetTitle("Ok");
        m_List->AddItem("Stereo");
        m_List->AddItem("Mono");
        m_List->AddItem("Mid-Side");
        // With the listener as window owner, keys that no control takes reach OnWindowKey and show
        // up as "window" lines.
        m_Window->SetOwner(&m_Listener);
        m_Window->MakeKey();
        // Queued menu choices and recorded menus are per thread, so they are cleared to keep one
        // test's leftovers out of the next.
        CMenuScript::ForThisThread().Clear();
    }
    ~DesktopControlsTest() override
    {
        // m_Listener is destroyed before the base fixture that holds the window, so the window's
        // pointer to it is cleared first.
        m_Window->SetOwner(nullptr);
        CMenuScript::ForThisThread().Clear();
    }

    // Puts the control's view in the window, routes its callbacks to the log's listener and
    // records its name for the logged lines.
    void Add(const std::string& name, CDesktopControl& control)
    {
        m_Window->GetContentView()->AddSubview(&control.GetView());
        control.SetListener(&m_Listener);
        m_Listener.m_Names.emplace_back(name, &control);
    }

    // Both events are posted, so nothing is delivered until the test pumps the loop.
    void Click(const C2DPoint& point)
    {
        m_Desktop->PostMouseDown(*m_Window, point);
        m_Desktop->PostMouseUp(*m_Window, point);
    }

    // Declared before the controls, so members being destroyed in reverse order removes the
    // controls before the listener they point to.
    CControlLog m_Listener;
    // Frames are in window coordinates: the point (20, 20) lands 10 pixels inside this button,
    // (105, 15) inside the check box.
    std::unique_ptr<CDesktopButton> m_Button = std::make_unique<CDesktopButton>(C2DRectangle{10, 10, 80, 25});
    std::unique_ptr<CDesktopCheckBox> m_Box = std::make_unique<CDesktopCheckBox>(C2DRectangle{100, 10, 18, 18});
    std::unique_ptr<CDesktopPopUpList> m_List = std::make_unique<CDesktopPopUpList>(C2DRectangle{10, 50, 80, 25});
    std::unique_ptr<CDesktopTextField> m_Field = std::make_unique<CDesktopTextField>(C2DRectangle{100, 50, 75, 23});
};

// One parameterised case: the test's name, the script run on the fixture, and the exact log it
// must produce.
struct CControlScript
{
    const char* name;
    std::function<void(DesktopControlsTest&)> script;
    CCallLog calls;
};

// The using declarations make the fixture's protected members public, so a script lambda, given
// the fixture, can cast it to this class and reach them.
class DesktopControlScriptTest : public DesktopControlsTest, public ::testing::WithParamInterface<CControlScript>
{
public:
    using DesktopControlsTest::Click;
    using DesktopControlsTest::m_Box;
    using DesktopControlsTest::m_Button;
    using DesktopControlsTest::m_Desktop;
    using DesktopControlsTest::m_Field;
    using DesktopControlsTest::m_List;
    using DesktopControlsTest::m_Window;
};

TEST_P(DesktopControlScriptTest, TellsTheListener)
{
    GetParam().script(*this);
    // Delivers every event the script posted before the log is compared.
    Pump();
    EXPECT_EQ(m_Log, GetParam().calls);
}

const CControlScript kScripts[] = {
    // Push button.
    {"ButtonClickedByTheMouse",
     [](auto& t) {
         static_cast<DesktopControlScriptTest&>(t).Click({20, 20});
     },
     {"button clicked"}},
    {"ButtonReleasedOutside",
     [](auto& t) {
         auto& s = static_cast<DesktopControlScriptTest&>(t);
         s.m_Desktop->PostMouseDown(*s.m_Window, {20, 20});
         // The release at (150, 90) is outside the button's 10..89 columns, so no click is
         // reported.
         s.m_Desktop->PostMouseUp(*s.m_Window, {150, 90});
     },
     {}},
    {"ButtonRightClick",
     [](auto& t) {
         auto& s = static_cast<DesktopControlScriptTest&>(t);
         s.m_Desktop->PostMouseDown(*s.m_Window, {20, 20}, EMouseButton::Right);
         s.m_Desktop->PostMouseUp(*s.m_Window, {20, 20}, EMouseButton::Right);
     },
     {}},
    {"ButtonDisabled",
     [](auto& t) {
         auto& s = static_cast<DesktopControlScriptTest&>(t);
         // A disabled button ignores the mouse, a posted click and PerformClick alike.
         s.m_Button->SetEnabled(false);
         s.Click({20, 20});
         s.m_Desktop->PostClick(*s.m_Button);
         s.m_Button->PerformClick();
     },
     {}},
    {"ButtonPerformClickOnce",
     [](auto& t) { static_cast<DesktopControlScriptTest&>(t).m_Button->PerformClick(); },
     {"button clicked"}},
    {"ButtonPostedClick",
     [](auto& t) { t.m_Desktop->PostClick(*static_cast<DesktopControlScriptTest&>(t).m_Button); },
     {"button clicked"}},
    {"ButtonInAHiddenView",
     [](auto& t) {
         auto& s = static_cast<DesktopControlScriptTest&>(t);
         // A posted click to a control whose view is hidden is dropped.
         s.m_Button->GetView().SetHidden(true);
         s.m_Desktop->PostClick(*s.m_Button);
     },
     {}},
    {"ButtonSpaceWhenFocused",
     [](auto& t) {
         auto& s = static_cast<DesktopControlScriptTest&>(t);
         s.m_Window->MakeFirstResponder(&s.m_Button->GetView());
         // Space on the focused button clicks it and its release is taken too; only the Escape
         // key-down goes on to the window.
         s.m_Desktop->PostKeyDown(EKey::Space, U' ');
         s.m_Desktop->PostKeyUp(EKey::Space, U' ');
         s.m_Desktop->PostKeyDown(EKey::Escape, 0x1B);
     },
     {"button clicked", "window down 5"}},
    // Check box.
    {"CheckBoxTogglesBeforeTelling",
     [](auto& t) {
         auto& s = static_cast<DesktopControlScriptTest&>(t);
         // The click toggles the box on and the posted click toggles it off; each line shows the
         // state after that toggle.
         s.Click({105, 15});
         s.m_Desktop->PostClick(*s.m_Box);
     },
     {"box clicked on", "box clicked off"}},
    {"CheckBoxSetFromCodeTellsNothing",
     [](auto& t) {
         auto& s = static_cast<DesktopControlScriptTest&>(t);
         // Setting the state from code reports nothing, and the push look does not change how a
         // posted click toggles.
         s.m_Box->SetChecked(true);
         s.m_Box->SetPushLook(true);
         s.m_Desktop->PostClick(*s.m_Box);
     },
     {"box clicked off"}},
    // Pop-up list.
    {"ListChosen",
     [](auto& t) {
         auto& s = static_cast<DesktopControlScriptTest&>(t);
         s.m_Desktop->PostChoose(*s.m_List, 2);
         // With three items only indices 0 to 2 exist, so choosing 3 or -1 reports nothing.
         s.m_Desktop->PostChoose(*s.m_List, 3);
         s.m_Desktop->PostChoose(*s.m_List, -1);
     },
     {"list chose 2 selected 2"}},
    {"ListOpenedByAClick",
     [](auto& t) {
         // The queued choice answers the menu that the click at (20, 60), inside the list, opens.
         CMenuScript::ForThisThread().QueueChoice(1);
         static_cast<DesktopControlScriptTest&>(t).Click({20, 60});
     },
     {"list chose 1 selected 1"}},
    {"ListDismissed",
     [](auto& t) {
         // A choice of -1 dismisses the menu, and the list reports nothing.
         CMenuScript::ForThisThread().QueueChoice(-1);
         static_cast<DesktopControlScriptTest&>(t).Click({20, 60});
     },
     {}},
    // Text field.
    {"FieldTypingAfterSelectAll",
     [](auto& t) {
         auto& s = static_cast<DesktopControlScriptTest&>(t);
         // Typing replaces the selected text; edit-begin comes before the first change, each key
         // release goes on to the window, and the carriage return ends editing.
         s.m_Field->SetText("0.000000");
         s.m_Field->SelectAll();
         s.m_Desktop->PostTyping("30\r");
     },
     // Key releases go on to the window, Return's among them.
     {"field begin", "field \"3\"", "window up 1", "field \"30\"", "window up 1", "field end \"30\"", "window up 2"}},
    {"FieldEscapeGoesToTheWindow",
     [](auto& t) {
         auto& s = static_cast<DesktopControlScriptTest&>(t);
         // Escape with the field focused but not yet editing goes to the window and starts no
         // edit.
         s.m_Field->SelectAll();
         s.m_Desktop->PostKeyDown(EKey::Escape, 0x1B);
     },
     {"window down 5"}},
    {"FieldEndsWhenItLosesTheKeyboard",
     [](auto& t) {
         auto& s = static_cast<DesktopControlScriptTest&>(t);
         s.m_Field->SelectAll();
         s.m_Desktop->PostTyping("x");
         // Pressing on the button takes the keyboard from the field, which ends the edit with its
         // current text.
         s.m_Desktop->PostMouseDown(*s.m_Window, {20, 20});
     },
     {"field begin", "field \"x\"", "window up 1", "field end \"x\""}},
    {"FieldEditsUTF8ByCharacter",
     [](auto& t) {
         auto& s = static_cast<DesktopControlScriptTest&>(t);
         s.m_Field->SelectAll();
         // The two bytes after "a" form one character, so the first backspace removes both of them
         // and the second removes "a".
         s.m_Desktop->PostTyping("a\xC3\xA9\x08\x08");
     },
     {"field begin", "field \"a\"", "window up 1", "field \"a\xC3\xA9\"", "window up 1", "field \"a\"", "window up 6",
      "field \"\"", "window up 6"}},
    {"FieldTakesNoInvalidUTF8",
     [](auto& t) {
         auto& s = static_cast<DesktopControlScriptTest&>(t);
         s.m_Field->SelectAll();
         // An incomplete multi-byte sequence is not stored as typed; the expected line holds the
         // three-byte text the field keeps in its place.
         s.m_Desktop->PostTyping("\xC3");
     },
     {"field begin", "field \"\xEF\xBF\xBD\"", "window up 1"}},
    // A composed input types all its characters at once; its control characters type nothing, and a
    // key of control characters alone is left to the window.
    {"FieldTakesAComposedTextWhole",
     [](auto& t) {
         auto& s = static_cast<DesktopControlScriptTest&>(t);
         s.m_Field->SelectAll();
         // The combining sequence arrives in one key event, so the field reports a single change
         // holding all of it.
         s.m_Desktop->PostKeyDown(EKey::Character, CKeyText::FromUTF8("J\xCC\x81"));
         s.m_Desktop->PostKeyUp(EKey::Character, CKeyText::FromUTF8("J\xCC\x81"));
     },
     {"field begin", "field \"J\xCC\x81\"", "window up 1"}},
    {"FieldDropsTheControlCharactersOfAText",
     [](auto& t) {
         auto& s = static_cast<DesktopControlScriptTest&>(t);
         s.m_Field->SelectAll();
         // The literal is split because a hex escape takes every hex digit after it, and "\x7Fb"
         // would read as one escape; the control bytes are dropped, leaving "ab".
         s.m_Desktop->PostKeyDown(EKey::Character, CKeyText::FromUTF8("a\x01\x7F"
                                                                      "b"));
         // This text holds control characters only, so the field types nothing and the key-down
         // goes on to the window.
         s.m_Desktop->PostKeyDown(EKey::Character, CKeyText::FromUTF8("\x1B\x08"));
     },
     {"field begin", "field \"ab\"", "window down 1"}},
    {"FieldNotFocusedTakesNoKeys",
     [](auto& t) { static_cast<DesktopControlScriptTest&>(t).m_Desktop->PostTyping("a"); },
     {"window down 1", "window up 1"}},
};

// Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(Scripts, DesktopControlScriptTest, ::testing::ValuesIn(kScripts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopControlsTest, PopUpListItemsAndSelection)
{
    EXPECT_EQ(m_List->GetItemCount(), 3);
    // A null title adds an item with an empty title at the next index, 3; reading an index past
    // the end also gives "".
    EXPECT_EQ(m_List->AddItem(nullptr), 3);
    EXPECT_EQ(m_List->GetItemTitle(3), "");
    EXPECT_EQ(m_List->GetItemTitle(9), "");
    EXPECT_EQ(m_List->GetSelectedIndex(), 0);
    m_List->SelectItem(2);
    EXPECT_EQ(m_List->GetSelectedIndex(), 2);
    // An index out of range clears the selection to -1; selection from code reports nothing, as
    // the empty log confirms.
    m_List->SelectItem(7);
    EXPECT_EQ(m_List->GetSelectedIndex(), -1);
    Pump();
    EXPECT_TRUE(m_Log.empty());

    // A click opens the items as a menu over the list (at (60, 110) on the screen, 80 by 25), the
    // selection checked and its row (20 pixels, the first from y = 1) centred on the list.
    m_List->SelectItem(1);
    CMenuScript::ForThisThread().QueueChoice(-1);
    Click({20, 60});
    Pump();
    const auto& shown = CMenuScript::ForThisThread().GetShownMenus();
    ASSERT_EQ(shown.size(), 1u);
    // The window at (50, 60) plus the list at (10, 50) puts the list at (60, 110); the selected
    // row 1 starts at y = 1 + 20 = 21 in the menu, and the menu is moved up 21 and down 2 so that
    // row lies centred on the 25-pixel list.
    EXPECT_EQ(shown[0].m_ScreenPoint, C2DPoint(60, 110 + 2 - 21));
    // Four items, because the null title added earlier is still in the list.
    ASSERT_EQ(shown[0].m_Items.size(), 4u);
    EXPECT_EQ(shown[0].m_Items[1].m_Title, "Mono");
    EXPECT_TRUE(shown[0].m_Items[1].m_Checked);
    EXPECT_FALSE(shown[0].m_Items[0].m_Checked);
}

TEST_F(DesktopControlsTest, FieldSelectionAndCaret)
{
    m_Field->SetText(nullptr);
    EXPECT_EQ(m_Field->GetText(), "");
    m_Field->SetText("12.5 dB");
    EXPECT_EQ(m_Field->GetSelectionStart(), 7u);
    m_Field->SelectAll();
    EXPECT_EQ(m_Field->GetSelectionLength(), 7u);
    EXPECT_TRUE(m_Field->GetView().IsFocused());
    // From "12.5 dB" all selected: Home puts the caret at 0, Delete removes "1", End and Left put
    // it before "B", and Backspace removes "d", giving "2.5 B".
    m_Desktop->PostKeyDown(EKey::Home);
    m_Desktop->PostKeyDown(EKey::Delete);
    m_Desktop->PostKeyDown(EKey::End);
    m_Desktop->PostKeyDown(EKey::Left);
    m_Desktop->PostKeyDown(EKey::Backspace);
    Pump();
    EXPECT_EQ(m_Field->GetText(), "2.5 B");
    EXPECT_TRUE(m_Field->IsEditing());
    m_Field->EndEditing();
    // A second EndEditing reports nothing, as the single end line shows.
    m_Field->EndEditing();
    // SetText reports nothing; only the first edit begins the logged editing.
    EXPECT_EQ(m_Log, (CCallLog{"field begin", "field \"2.5 dB\"", "field \"2.5 B\"", "field end \"2.5 B\""}));
}

TEST_F(DesktopControlsTest, AControlDestroyedByItsListenerIsLeftAlone)
{
    class CDestroyer : public IControlListener
    {
    public:
        explicit CDestroyer(std::unique_ptr<CDesktopTextField>& field) : m_Field(field) {}
        // Resetting the fixture's unique_ptr destroys the field inside its own callback, so the
        // rest of the typing must not reach it.
        void OnTextBeginEditing(CDesktopTextField&) override { m_Field.reset(); }
        std::unique_ptr<CDesktopTextField>& m_Field;
    } destroyer(m_Field);
    m_Field->SetListener(&destroyer);
    m_Field->SelectAll();
    m_Desktop->PostTyping("ab");
    m_Desktop->PostClick(*m_Button);
    Pump();
    EXPECT_EQ(m_Field, nullptr);
    // The destroyer replaced the log's listener for the field, so only the button's click is
    // logged.
    EXPECT_EQ(m_Log, (CCallLog{"button clicked"}));
}

TEST_F(DesktopControlsTest, AListDestroyedWhileItsMenuShowsIsNotTold)
{
    // The click opens the menu; the call after it runs while the menu tracks.
    m_Desktop->PostClick(*m_List);
    // Runs while the menu tracks: it destroys the list, then queues a choice that answers the
    // still-open menu, which the gone list must not report.
    m_Loop->PerformCall(new CDelegateCommandForTest([this] {
        m_List.reset();
        CMenuScript::ForThisThread().QueueChoice(1);
    }));
    m_Desktop->PostClick(*m_Button);
    Pump();
    EXPECT_EQ(m_List, nullptr);
    // The menu was shown once, before the list was destroyed.
    EXPECT_EQ(CMenuScript::ForThisThread().GetShownMenus().size(), 1u);
    EXPECT_EQ(m_Log, (CCallLog{"button clicked"}));
}

TEST_F(DesktopControlsTest, PostedClicksOfAControlGoneDoNothing)
{
    m_Desktop->PostClick(*m_Box);
    m_Desktop->PostChoose(*m_List, 1);
    // Both controls are destroyed before the pump delivers their posted events, which must then do
    // nothing.
    m_Box.reset();
    m_List.reset();
    Pump();
    EXPECT_TRUE(m_Log.empty());
}

TEST_F(DesktopControlsTest, ControlsDrawTheirLook)
{
    m_Box->SetChecked(true);
    // Draws at once, without pumping the loop.
    m_Window->Display();
    // The check box's face is light grey with its mark; the button keeps the window's white out.
    EXPECT_NE(PixelAt(m_Window->GetSurface(), 20, 20), 0xFFFFFFFFu);
    // Two points inside the checked box differ because of its mark.
    EXPECT_NE(PixelAt(m_Window->GetSurface(), 103, 20), PixelAt(m_Window->GetSurface(), 113, 13));
    // (195, 95) lies inside the window but right of and below every control, so it stays white.
    EXPECT_EQ(PixelAt(m_Window->GetSurface(), 195, 95), 0xFFFFFFFFu);
}

// Tooltips.
class CTooltipText : public ITooltipOwner
{
public:
    // Records every argument on each call and returns m_Answers; the text is written even when it
    // answers false.
    bool GetTooltipText(CDesktopView&, int tag, const C2DPoint& point, void* userData, std::string& text) override
    {
        ++m_Asked;
        m_LastPoint = point;
        m_LastTag = tag;
        m_LastUserData = userData;
        text = m_Text;
        return m_Answers;
    }
    std::string m_Text = "Gain";
    bool m_Answers = true;
    int m_Asked = 0;
    int m_LastTag = 0;
    C2DPoint m_LastPoint;
    void* m_LastUserData = nullptr;
};

TEST_F(DesktopControlsTest, TooltipsAskTheirTextWhenShown)
{
    CTooltipText owner;
    CDesktopView& view = m_Button->GetView();
    int userData = 0;
    // The user data pointer is handed back unchanged to the owner when it is asked.
    const int tag = m_Desktop->AddTooltipRect(view, {0, 0, 80, 25}, owner, &userData);
    EXPECT_GT(tag, 0);
    EXPECT_EQ(owner.m_Asked, 0);

    std::string text;
    EXPECT_TRUE(m_Desktop->AskTooltip(*m_Window, {15, 12}, text));
    EXPECT_EQ(text, "Gain");
    // Window point (15, 12) minus the button's origin (10, 10) gives (5, 2) in the view, where the
    // rectangle starts.
    EXPECT_EQ(owner.m_LastPoint, C2DPoint(5, 2));
    EXPECT_EQ(owner.m_LastTag, tag);
    EXPECT_EQ(owner.m_LastUserData, &userData);

    // Asked afresh each time; a point outside the rectangle or the view gives none.
    owner.m_Text = "Level";
    // (89, 34) is the button's last pixel (10 + 80 - 1, 10 + 25 - 1); (90, 12) lies just outside
    // and does not ask the owner, so the count stays at 2.
    EXPECT_TRUE(m_Desktop->AskTooltip(*m_Window, {89, 34}, text));
    EXPECT_EQ(text, "Level");
    EXPECT_FALSE(m_Desktop->AskTooltip(*m_Window, {90, 12}, text));
    EXPECT_EQ(owner.m_Asked, 2);
    owner.m_Answers = false;
    EXPECT_FALSE(m_Desktop->AskTooltip(*m_Window, {15, 12}, text));

    // The last registered rectangle holding the point answers; removed ones do not.
    owner.m_Answers = true;
    CTooltipText inner;
    inner.m_Text = "";
    const int innerTag = m_Desktop->AddTooltipRect(view, {0, 0, 10, 10}, inner);
    EXPECT_NE(innerTag, tag);
    // The later rectangle answers even with an empty text, since it returns true.
    EXPECT_TRUE(m_Desktop->AskTooltip(*m_Window, {15, 15}, text));
    EXPECT_EQ(text, "");
    m_Desktop->RemoveTooltip(view, innerTag);
    EXPECT_TRUE(m_Desktop->AskTooltip(*m_Window, {15, 15}, text));
    EXPECT_EQ(text, "Level");
    // Only the first rectangle is left after removing the inner one.
    EXPECT_EQ(m_Desktop->GetTooltipCount(), 1u);

    // Hidden views show none; nor do closed windows.
    view.SetHidden(true);
    EXPECT_FALSE(m_Desktop->AskTooltip(*m_Window, {15, 15}, text));
    view.SetHidden(false);
    EXPECT_TRUE(m_Desktop->AskTooltip(*m_Window, {15, 15}, text));
    m_Desktop->RemoveAllTooltips(view);
    EXPECT_FALSE(m_Desktop->AskTooltip(*m_Window, {15, 15}, text));
    m_Desktop->AddTooltipRect(view, {0, 0, 80, 25}, owner);
    // Once the window is closed, even a freshly added rectangle gives no tooltip.
    m_Window->Close();
    EXPECT_FALSE(m_Desktop->AskTooltip(*m_Window, {15, 15}, text));
}

// A platform widget that owns the control's view handles what it wants and leaves the rest to the
// control's default handling.
TEST_F(DesktopControlsTest, AnOwnerOverTheControlHandsOnWhatItLeaves)
{
    class CWidgetOverControl : public CRecordingOwner
    {
    public:
        CWidgetOverControl(CDesktopControl& control, CCallLog& log) : CRecordingOwner("widget", log), m_Control(control)
        {
            // Drawing is not logged, keeping the expected log to input.
            m_LogsDraws = false;
        }
        void OnViewInput(CDesktopView& view, const CViewEvent& event) override
        {
            CRecordingOwner::OnViewInput(view, event);
            // Only left-button events are handed to the control, so the right click is logged by
            // the widget but clicks nothing.
            if (event.m_Button == EMouseButton::Left)
                m_Control.OnViewInput(view, event);
        }
        // Focus is left to the control, which is why "widget become" is logged and the box ends up
        // focused.
        bool AcceptsFirstResponder(CDesktopView& view) override { return m_Control.AcceptsFirstResponder(view); }
        CDesktopControl& m_Control;
    } widget(*m_Box, m_Log);
    m_Box->GetView().SetOwner(&widget);
    Click({105, 15});
    m_Desktop->PostMouseDown(*m_Window, {105, 15}, EMouseButton::Right);
    m_Desktop->PostMouseUp(*m_Window, {105, 15}, EMouseButton::Right);
    Pump();
    m_Box->GetView().SetOwner(nullptr);
    EXPECT_EQ(m_Log, (CCallLog{"widget enter (5,5) b0 m0", "widget move (5,5) b0 m0", "widget become",
                               "widget down L c1 (5,5) b1 m0", "widget up L c1 (5,5) b0 m0", "box clicked on",
                               "widget down R c1 (5,5) b2 m0", "widget up R c1 (5,5) b0 m0"}));
    EXPECT_TRUE(m_Box->GetView().IsFocused());
}

TEST_F(DesktopControlsTest, ATooltipKeepsItsViewUntilRemoved)
{
    CTooltipText owner;
    CDesktopView* view = CDesktopView::Create({0, 0, 10, 10});
    m_Desktop->AddTooltipRect(*view, {0, 0, 10, 10}, owner);
    // The view starts with a reference of its own; after releasing it, the one left is held by the
    // tooltip.
    view->Release();
    EXPECT_EQ(view->GetReferenceCount(), 1);
    // Removing the view's tooltips leaves the desktop with none registered.
    m_Desktop->RemoveAllTooltips(*view);
    EXPECT_EQ(m_Desktop->GetTooltipCount(), 0u);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
