// The text field edited as desktop fields are, by scripted mouse and keys on the headless desktop:
// the caret placed by a click, selections by drags, Shift and double clicks, the clipboard and the
// primary selection through the desktop's own, and pasted text cleaned and bounded.
#include "Desktop/Controls/DesktopControls.h"
#include "Desktop/Views/Desktop.h"
#include "support/ViewRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Desktop;
using namespace Zephal::Desktop::Testing;
using Zephal::Core::C2DPoint;
using Zephal::Core::C2DRectangle;

// The field's frame in the fixture's window: its text starts 4 pixels in (border and padding) and
// is drawn in the controls' font for its inside, 22 pixels high.
const C2DRectangle kField{10, 10, 180, 24};
const char* const kPath = "Skins/default.xml";

// The window's x of the boundary after the text's first bytes.
int XAfter(const std::string& prefix)
{
    return kField.x + 4 + static_cast<int>(MeasureControlTitle(prefix, kField.height - 2) + 0.5);
}

class CEditLog : public IControlListener
{
public:
    void OnTextBeginEditing(CDesktopTextField&) override { m_Log.push_back("begin"); }
    void OnTextChanged(CDesktopTextField& field) override { m_Log.push_back("\"" + field.GetText() + "\""); }
    void OnTextEndEditing(CDesktopTextField& field) override { m_Log.push_back("end \"" + field.GetText() + "\""); }
    CCallLog m_Log;
};

class DesktopTextFieldEditingTest : public ::testing::Test, public CDesktopFixture
{
public:
    DesktopTextFieldEditingTest()
    {
        m_Window->GetContentView()->AddSubview(&m_Field->GetView());
        m_Field->SetListener(&m_Edits);
        m_Field->SetText(kPath);
        m_Window->MakeKey();
        m_Window->MakeFirstResponder(&m_Field->GetView());
    }

    void Press(int x, EMouseButton button = EMouseButton::Left, int clicks = 1)
    {
        m_Desktop->PostMouseDown(*m_Window, {x, kField.y + 12}, button, clicks);
    }
    void Release(int x, EMouseButton button = EMouseButton::Left, int clicks = 1)
    {
        m_Desktop->PostMouseUp(*m_Window, {x, kField.y + 12}, button, clicks);
    }
    void Click(int x, EMouseButton button = EMouseButton::Left)
    {
        Press(x, button);
        Release(x, button);
    }
    void DoubleClick(int x)
    {
        Click(x);
        Press(x, EMouseButton::Left, 2);
        Release(x, EMouseButton::Left, 2);
    }
    void Drag(int from, int to)
    {
        Press(from);
        m_Desktop->PostMouseMove(*m_Window, {(from + to) / 2, kField.y + 12});
        m_Desktop->PostMouseMove(*m_Window, {to, kField.y + 12});
        Release(to);
    }
    // A key with modifiers held, released afterwards.
    void Key(EKey key, unsigned modifiers = 0, char32_t character = 0)
    {
        m_Desktop->PostModifiers(modifiers);
        m_Desktop->PostKeyDown(key, character);
        m_Desktop->PostKeyUp(key, character);
        m_Desktop->PostModifiers(0);
    }
    void Control(char letter) { Key(EKey::Character, kControlModifier, static_cast<char32_t>(letter)); }
    std::string Selected() const
    {
        return m_Field->GetText().substr(m_Field->GetSelectionStart(), m_Field->GetSelectionLength());
    }
    const std::string* Held(ESelection selection) const { return m_Desktop->GetSelectionText(selection); }

    CEditLog m_Edits;
    std::unique_ptr<CDesktopTextField> m_Field = std::make_unique<CDesktopTextField>(kField);
};

struct CEditCase
{
    const char* name;
    std::function<void(DesktopTextFieldEditingTest&)> script;
    std::string text;      // the field's text afterwards
    std::string selected;  // the selection afterwards
    std::size_t caret;     // where the caret is afterwards
};

class DesktopTextFieldEditScript : public DesktopTextFieldEditingTest, public ::testing::WithParamInterface<CEditCase>
{
};

TEST_P(DesktopTextFieldEditScript, EndsWithTheTextAndSelection)
{
    GetParam().script(*this);
    Pump();
    EXPECT_EQ(m_Field->GetText(), GetParam().text);
    EXPECT_EQ(Selected(), GetParam().selected);
    EXPECT_EQ(m_Field->GetCaret(), GetParam().caret);
}

const CEditCase kEditCases[] = {
    // A click places the caret at the nearest boundary; typing goes there.
    {"AClickPlacesTheCaret",
     [](auto& t) {
         t.Click(XAfter("Skins/") + 2);
         t.m_Desktop->PostTyping("my-");
     },
     "Skins/my-default.xml", "", 9},
    {"AClickLeftOfTheTextPutsItFirst", [](auto& t) { t.Click(kField.x + 2); }, kPath, "", 0},
    {"AClickRightOfTheTextPutsItLast",
     [](auto& t) {
         t.Key(EKey::Home);
         t.Click(kField.x + kField.width - 3);
     },
     kPath, "", 17},
    // A drag selects from the press to the pointer; typing replaces the selection.
    {"ADragSelectsAndTypingReplacesIt",
     [](auto& t) {
         t.Drag(XAfter("Skins/"), XAfter("Skins/default"));
         t.m_Desktop->PostTyping("own");
     },
     "Skins/own.xml", "", 9},
    {"ADragLeftwardsSelectsToo", [](auto& t) { t.Drag(XAfter("Skins/default"), XAfter("Skins/")); }, kPath, "default",
     6},
    {"ADragPastTheFieldSelectsToTheEnd", [](auto& t) { t.Drag(XAfter("Skins/"), 199); }, kPath, "default.xml", 17},
    {"AShiftClickExtendsFromTheCaret",
     [](auto& t) {
         t.Click(XAfter("Skins/"));
         t.m_Desktop->PostModifiers(kShiftModifier);
         t.Click(XAfter("Skins/default"));
     },
     kPath, "default", 13},
    // Shift with the arrows, Home and End moves the caret and keeps the other end.
    {"ShiftLeftSelectsBackwards",
     [](auto& t) {
         t.Key(EKey::End);
         for (int i = 0; i < 4; ++i)
             t.Key(EKey::Left, kShiftModifier);
     },
     kPath, ".xml", 13},
    {"ShiftHomeSelectsToTheStart",
     [](auto& t) {
         t.Click(XAfter("Skins/"));
         t.Key(EKey::Home, kShiftModifier);
     },
     kPath, "Skins/", 0},
    {"ShiftEndSelectsToTheEnd",
     [](auto& t) {
         t.Click(XAfter("Skins/default"));
         t.Key(EKey::End, kShiftModifier);
     },
     kPath, ".xml", 17},
    {"ShiftRightThenBackUnselects",
     [](auto& t) {
         t.Key(EKey::Home);
         t.Key(EKey::Right, kShiftModifier);
         t.Key(EKey::Right, kShiftModifier);
         t.Key(EKey::Left, kShiftModifier);
         t.Key(EKey::Left, kShiftModifier);
     },
     kPath, "", 0},
    // Without Shift an arrow ends the selection at its side.
    {"LeftGoesToTheSelectionsStart",
     [](auto& t) {
         t.m_Field->SelectAll();
         t.Key(EKey::Left);
     },
     kPath, "", 0},
    {"RightGoesToTheSelectionsEnd",
     [](auto& t) {
         t.Drag(XAfter("Skins/default"), XAfter("Skins/"));
         t.Key(EKey::Right);
     },
     kPath, "", 13},
    // A double click selects the word under the pointer, or the run of other characters.
    {"ADoubleClickSelectsAWord", [](auto& t) { t.DoubleClick(XAfter("Skins/de") + 1); }, kPath, "default", 13},
    {"ADoubleClickOnASlashSelectsIt", [](auto& t) { t.DoubleClick(XAfter("Skins") + 2); }, kPath, "/", 6},
    {"ADoubleClickPastTheTextSelectsTheLastWord", [](auto& t) { t.DoubleClick(kField.x + kField.width - 3); }, kPath,
     "xml", 17},
    {"ADoubleClickSelectsAccentedLettersAsWord",
     [](auto& t) {
         t.m_Field->SetText("r\xC3\xA9glages et");
         t.DoubleClick(XAfter("r") + 1);
     },
     "r\xC3\xA9glages et", "r\xC3\xA9glages", 9},
    // Control+A selects all; typing then replaces everything: the skin path's replacement.
    {"ControlASelectsAllAndTypingReplacesIt",
     [](auto& t) {
         t.Click(XAfter("Skins/"));
         t.Control('a');
         t.m_Desktop->PostTyping("/new/skin.xml");
     },
     "/new/skin.xml", "", 13},
    // What an X keyboard types for Control+A: the control character.
    {"TheControlCharacterOfALetterIsItsShortcut", [](auto& t) { t.Key(EKey::Character, kControlModifier, 0x01); },
     kPath, kPath, 17},
    // Other keys with Control, Alt or Command type nothing.
    {"OtherShortcutsTypeNothing",
     [](auto& t) {
         t.Click(XAfter("Skins/"));
         t.Control('b');
         t.Key(EKey::Character, kAltModifier, U'q');
         t.Key(EKey::Character, kCommandModifier, U'w');
         t.Key(EKey::Space, kControlModifier, U' ');
     },
     kPath, "", 6},
    // The clipboard.
    {"CopyThenPasteAtTheEnd",
     [](auto& t) {
         t.DoubleClick(XAfter("Skins/de"));
         t.Control('c');
         t.Key(EKey::End);
         t.Control('v');
     },
     "Skins/default.xmldefault", "", 24},
    {"CutRemovesTheSelection",
     [](auto& t) {
         t.Drag(XAfter("Skins"), XAfter("Skins/default"));
         t.Control('x');
         t.Key(EKey::Home);
         t.Control('v');
     },
     "/defaultSkins.xml", "", 8},
    {"APasteReplacesTheSelection",
     [](auto& t) {
         t.m_Desktop->SetSelectionText(ESelection::Clipboard, "/elsewhere/mine.xml");
         t.Click(XAfter("Skins/"));
         t.Control('a');
         t.Control('v');
     },
     "/elsewhere/mine.xml", "", 19},
    {"APasteOfNothingChangesNothing",
     [](auto& t) {
         t.Click(XAfter("Skins/"));
         t.Control('v');
     },
     kPath, "", 6},
    // A middle click pastes the primary selection where it is pressed.
    {"AMiddleClickPastesThePrimarySelection",
     [](auto& t) {
         t.m_Desktop->SetSelectionText(ESelection::Primary, "old-");
         t.Click(XAfter("Skins/"), EMouseButton::Other);
     },
     "Skins/old-default.xml", "", 10},
    {"AMiddleClickPastesTheFieldsOwnSelection",
     [](auto& t) {
         t.DoubleClick(XAfter("Skins/de"));
         t.Click(kField.x + kField.width - 3, EMouseButton::Other);
     },
     "Skins/default.xmldefault", "", 24},
};

INSTANTIATE_TEST_SUITE_P(Scripts, DesktopTextFieldEditScript, ::testing::ValuesIn(kEditCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopTextFieldEditingTest, ThePrimarySelectionHoldsTheFieldsSelectionWhileItHasOne)
{
    Click(XAfter("Skins/"));
    Pump();
    EXPECT_EQ(Held(ESelection::Primary), nullptr);
    DoubleClick(XAfter("Skins/de"));
    Pump();
    ASSERT_NE(Held(ESelection::Primary), nullptr);
    EXPECT_EQ(*Held(ESelection::Primary), "default");
    EXPECT_EQ(m_Desktop->GetSelectionOwner(ESelection::Primary), m_Field.get());
    // Copying leaves the primary selection as it is and fills the clipboard.
    Control('c');
    Key(EKey::Left, kShiftModifier);
    Pump();
    EXPECT_EQ(*Held(ESelection::Primary), "defaul");
    ASSERT_NE(Held(ESelection::Clipboard), nullptr);
    EXPECT_EQ(*Held(ESelection::Clipboard), "default");
    // A caret alone lets the primary selection go.
    Key(EKey::Right);
    Pump();
    EXPECT_EQ(Held(ESelection::Primary), nullptr);
    EXPECT_EQ(*Held(ESelection::Clipboard), "default");
}

TEST_F(DesktopTextFieldEditingTest, EditingWithoutSelectingLeavesAnotherOwnersPrimarySelection)
{
    m_Desktop->SetSelectionText(ESelection::Primary, "theirs");
    Click(XAfter("Skins/"));
    m_Desktop->PostTyping("a\x08\x08");
    Key(EKey::Delete);
    Key(EKey::Home);
    Pump();
    m_Field->SetText("other");
    ASSERT_NE(Held(ESelection::Primary), nullptr);
    EXPECT_EQ(*Held(ESelection::Primary), "theirs");
    EXPECT_EQ(m_Field->GetText(), "other");
}

// A paste is one change of the edit; cutting is one too, and copying none.
TEST_F(DesktopTextFieldEditingTest, APasteIsOneChangeOfTheEdit)
{
    m_Desktop->SetSelectionText(ESelection::Clipboard, "/a/b.xml");
    Click(XAfter("Skins/"));
    Control('a');
    Control('c');
    Control('v');
    Pump();
    Key(EKey::Home);
    Key(EKey::End, kShiftModifier);
    Control('x');
    Key(EKey::Return, 0, U'\r');
    Pump();
    EXPECT_EQ(m_Edits.m_Log, (CCallLog{"begin", "\"Skins/default.xml\"", "\"\"", "end \"\""}));
    EXPECT_EQ(*Held(ESelection::Clipboard), kPath);
}

// Text from another program is untrusted: it is made one clean line of valid UTF-8, or refused
// whole when the field could not hold it.
TEST_F(DesktopTextFieldEditingTest, PastedTextIsCleanedIntoOneLine)
{
    const struct
    {
        const char* name;
        std::string pasted;
        std::string result;
    } cases[] = {
        {"plain", "a.xml", "a.xml"},
        {"NULs go", std::string("a\0b\0", 4), "ab"},
        {"line breaks at the ends go", "\r\n/my/skin.xml\n", "/my/skin.xml"},
        {"line breaks within become a space", "one\r\ntwo\n\nthree\rfour", "one two three four"},
        {"tabs become spaces", "a\tb", "a b"},
        {"control characters go", "\x1B[31mred\x07\x7F", "[31mred"},
        {"C1 controls go", "a\xC2\x85z", "az"},
        {"invalid UTF-8 shows as U+FFFD", "\xFF\xC3(", "\xEF\xBF\xBD\xEF\xBF\xBD("},
        {"a truncated sequence at the end", "ab\xE2\x82", "ab\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"nothing but controls changes nothing", "\n\x01\r\n", ""},
        {"too long for the field changes nothing", std::string(CDesktopTextField::kMaxTextBytes + 1, 'x'), ""},
        {"what fits whole goes in", std::string(CDesktopTextField::kMaxTextBytes, 'y'),
         std::string(CDesktopTextField::kMaxTextBytes, 'y')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_Field->SetText("");
        m_Window->MakeFirstResponder(&m_Field->GetView());
        m_Desktop->SetSelectionText(ESelection::Clipboard, c.pasted);
        Control('v');
        Pump();
        EXPECT_EQ(m_Field->GetText(), c.result);
    }
    // Typing keeps to the bound as well.
    m_Desktop->PostTyping("z");
    Pump();
    EXPECT_EQ(m_Field->GetText().size(), CDesktopTextField::kMaxTextBytes);
}

// The text arrives on a later pass: a field gone, disabled or without the keyboard by then takes none.
TEST_F(DesktopTextFieldEditingTest, APasteArrivingLateFindsTheFieldAsItIsThen)
{
    m_Desktop->SetSelectionText(ESelection::Clipboard, "late");
    const struct
    {
        const char* name;
        std::function<void(DesktopTextFieldEditingTest&)> meanwhile;
    } cases[] = {
        {"disabled", [](auto& t) { t.m_Field->SetEnabled(false); }},
        {"left", [](auto& t) { t.m_Window->MakeFirstResponder(nullptr); }},
        {"destroyed", [](auto& t) { t.m_Field.reset(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!m_Field) {
            m_Field = std::make_unique<CDesktopTextField>(kField);
            m_Window->GetContentView()->AddSubview(&m_Field->GetView());
        }
        m_Field->SetEnabled(true);
        m_Field->SetText(kPath);
        m_Window->MakeFirstResponder(&m_Field->GetView());
        Control('v');
        m_Loop->RunOnce();  // the key: the text is asked for
        c.meanwhile(*this);
        Pump();
        if (m_Field) {
            EXPECT_EQ(m_Field->GetText(), kPath);
        }
    }
}

TEST_F(DesktopTextFieldEditingTest, AMiddleClickGivesTheFieldTheKeyboardAndAnEditThatEnds)
{
    CDesktopButton other(C2DRectangle{10, 60, 60, 24});
    m_Window->GetContentView()->AddSubview(&other.GetView());
    m_Window->MakeFirstResponder(&other.GetView());
    m_Desktop->SetSelectionText(ESelection::Primary, "x");
    Click(kField.x + 2, EMouseButton::Other);
    Pump();
    EXPECT_EQ(m_Window->GetFirstResponder(), &m_Field->GetView());
    EXPECT_EQ(m_Field->GetText(), std::string("x") + kPath);
    m_Window->MakeFirstResponder(&other.GetView());
    EXPECT_EQ(m_Edits.m_Log, (CCallLog{"begin", "\"xSkins/default.xml\"", "end \"xSkins/default.xml\""}));
    // A disabled field takes no middle click.
    m_Field->SetEnabled(false);
    Click(kField.x + 2, EMouseButton::Other);
    Pump();
    EXPECT_EQ(m_Window->GetFirstResponder(), &other.GetView());
    EXPECT_EQ(m_Field->GetText(), std::string("x") + kPath);
}

// The desktop's own selections, as fields and a presenter use them.
class CSelectionPresenter : public IDesktopPresenter
{
public:
    void OnWindowDrawn(CDesktopWindow&, std::span<const C2DRectangle>) override {}
    void OnWindowRemoved(CDesktopWindow&) override {}
    void OnDisplayPassEnded() override {}
    void OnDesktopGone() override {}
    void OnSelectionTaken(ESelection selection) override { m_Log.push_back(Name(selection) + " taken"); }
    void OnSelectionReleased(ESelection selection) override { m_Log.push_back(Name(selection) + " released"); }
    bool RequestSelection(ESelection selection, const CSelectionReceiver& receiver) override
    {
        m_Log.push_back(Name(selection) + " asked");
        if (m_Answer)
            receiver(*m_Answer);
        return m_Answers;
    }
    static std::string Name(ESelection selection)
    {
        return selection == ESelection::Clipboard ? "clipboard" : "primary";
    }
    CCallLog m_Log;
    bool m_Answers = true;
    std::optional<std::string> m_Answer;
};

TEST_F(DesktopTextFieldEditingTest, TheDesktopHoldsSelectionsForTheirOwnersAndTellsItsPresenter)
{
    CSelectionPresenter presenter;
    m_Desktop->SetPresenter(&presenter);
    int owner = 0, stranger = 0;
    m_Desktop->SetSelectionText(ESelection::Primary, "p", &owner);
    m_Desktop->ReleaseSelection(ESelection::Primary, &stranger);
    EXPECT_EQ(*Held(ESelection::Primary), "p");
    m_Desktop->ReleaseSelection(ESelection::Primary, &owner);
    EXPECT_EQ(Held(ESelection::Primary), nullptr);
    m_Desktop->ReleaseSelection(ESelection::Primary, &owner);
    m_Desktop->SetSelectionText(ESelection::Clipboard, "c");
    m_Desktop->LoseSelection(ESelection::Clipboard);
    EXPECT_EQ(Held(ESelection::Clipboard), nullptr);
    EXPECT_EQ(presenter.m_Log, (CCallLog{"primary taken", "primary released", "clipboard taken"}));

    // A paste reads what the desktop holds, on a later pass; else it asks the presenter, and when
    // that cannot ask, it gets none.
    std::vector<std::optional<std::string>> received;
    const auto receive = [&received](std::optional<std::string> text) { received.push_back(std::move(text)); };
    presenter.m_Log.clear();
    m_Desktop->SetSelectionText(ESelection::Clipboard, "held");
    m_Desktop->RequestSelectionText(ESelection::Clipboard, receive);
    m_Desktop->SetSelectionText(ESelection::Clipboard, "changed");
    EXPECT_TRUE(received.empty());
    Pump();
    presenter.m_Answer = "display's";
    m_Desktop->RequestSelectionText(ESelection::Primary, receive);
    presenter.m_Answers = false;
    presenter.m_Answer.reset();
    m_Desktop->RequestSelectionText(ESelection::Primary, receive);
    Pump();
    EXPECT_EQ(received, (std::vector<std::optional<std::string>>{"held", "display's", std::nullopt}));
    EXPECT_EQ(presenter.m_Log, (CCallLog{"clipboard taken", "clipboard taken", "primary asked", "primary asked"}));
    m_Desktop->SetPresenter(nullptr);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
