// The native text field bound to a captured text: following the text, typing with and without live
// update, the capture around an edit, the Return release, colours and the font copy.
#include "Platform/TextEditBoxBase.h"
#include "Graphics/Font.h"
#include "Graphics/FontDescription.h"
#include "Graphics/TextDrawer.h"
#include "Platform/WidgetAdapter.h"
#include "support/LongTextCases.h"
#include "support/PlatformDesktop.h"
#include "support/TextValueProbe.h"

#include "Support/EventRecorders.h"
#include <cairo.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Zephal::PlatformTest {
namespace {
namespace ZEPHAL_UNITY_ID {

using Desktop::EKey;

// The window's pixel (ARGB) after a display pass.
std::uint32_t PixelAt(Desktop::CDesktopWindow& window, int x, int y)
{
    window.GetDesktop()->Display();
    cairo_surface_t* surface = window.GetSurface();
    cairo_surface_flush(surface);
    const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

class CTestEditBox : public GUI::Widgets::CTextEditBoxBase
{
public:
    using CTextEditBoxBase::CTextEditBoxBase;
    Desktop::CDesktopTextField* Field() const { return GetControlAs<Desktop::CDesktopTextField>(); }
};

class TextEditBoxBase : public testing::Test
{
protected:
    TextEditBoxBase() : text(log), box(text)
    {
        text.SetText("abc");
        box.SetPosition({10, 10});
        EXPECT_TRUE(box.CreateInParent(GUI::GetWidgetForNativeView(desk.ContentView())));
        desk.desktop->SetKeyWindow(desk.window);
        log.clear();
    }
    // Clicks into the field right of its text, so that it takes the keyboard with the caret at the end.
    void Focus() { Click(80); }
    // A click at x of the window, on the field's line.
    void Click(int x, int clicks = 1)
    {
        desk.desktop->PostMouseDown(*desk.window, {x, 20}, Desktop::EMouseButton::Left, clicks);
        desk.desktop->PostMouseUp(*desk.window, {x, 20}, Desktop::EMouseButton::Left, clicks);
        desk.Pump();
    }
    void Control(char32_t letter)
    {
        desk.desktop->PostModifiers(Desktop::kControlModifier);
        desk.desktop->PostKeyDown(EKey::Character, letter);
        desk.desktop->PostKeyUp(EKey::Character, letter);
        desk.desktop->PostModifiers(0);
        desk.Pump();
    }
    Desktop::CDesktopTextField& Field() { return *box.Field(); }

    CPlatformDesktop desk;
    CCallLog log;
    CTextValueProbe text;
    CTestEditBox box;
};

TEST_F(TextEditBoxBase, StartsWithItsLookAndTheBoundText)
{
    CTextValueProbe other(log);
    CTestEditBox fresh(other);
    EXPECT_EQ(fresh.GetSize(), Core::C2DSize(75, 23));
    EXPECT_TRUE(fresh.CanBecomeKeyView());
    ASSERT_NE(fresh.GetCursor(), nullptr);
    EXPECT_TRUE(fresh.IsUpdateWhileTyping());
    EXPECT_EQ(Field().GetText(), "abc");
    EXPECT_TRUE(Field().IsBordered());
    EXPECT_EQ(&box.GetTextValue(), &text);
}

TEST_F(TextEditBoxBase, FollowsTheTextButLeavesAFieldThatShowsItAlone)
{
    Field().SelectAll();
    text.SetText("abc");  // same text: selection kept
    EXPECT_EQ(Field().GetSelectionLength(), 3u);
    text.SetText("xyz");
    EXPECT_EQ(Field().GetText(), "xyz");
    EXPECT_EQ(Field().GetSelectionLength(), 0u);
}

// A long bound text shows its first bytes in the field, as a text drawer would draw them.
TEST_F(TextEditBoxBase, ALongTextShowsItsFirstBytesCutAtACharacter)
{
    for (const CLongTextCase& c : LongTextCases()) {
        SCOPED_TRACE(c.name);
        text.SetText(c.text.c_str());
        EXPECT_EQ(Field().GetText().size(), c.shown.size());
        EXPECT_TRUE(Field().GetText() == c.shown);
    }
}

TEST_F(TextEditBoxBase, TypingWithLiveUpdateWritesEachChangeInOneCapture)
{
    Focus();
    Field().SelectAll();
    desk.desktop->PostTyping("12\r");
    desk.Pump();
    // The end of the edit writes the final text again.
    EXPECT_EQ(log, (CCallLog{"begin", "set 1", "set 12", "set 12", "end"}));
    EXPECT_STREQ(text.GetText(), "12");
}

TEST_F(TextEditBoxBase, TypingWithoutLiveUpdateWritesOnceWhenTheEditEnds)
{
    box.SetUpdateWhileTyping(false);
    Focus();
    Field().SelectAll();
    desk.desktop->PostTyping("12");
    desk.Pump();
    EXPECT_EQ(log, CCallLog{"begin"});
    desk.desktop->PostKeyDown(EKey::Tab, '\t');
    desk.Pump();
    EXPECT_EQ(log, (CCallLog{"begin", "set 12", "end"}));
}

TEST_F(TextEditBoxBase, LeavingTheFieldEndsTheEdit)
{
    box.SetUpdateWhileTyping(false);
    Focus();
    desk.desktop->PostTyping("d");
    desk.Pump();
    desk.window->MakeFirstResponder(nullptr);
    EXPECT_EQ(log, (CCallLog{"begin", "set abcd", "end"}));
}

// A composed input (J and a combining acute accent, which no single character is) types both
// characters in one change; an oversize one types what the key carries, and no more.
TEST_F(TextEditBoxBase, AComposedInputTypesAllItsCharactersInOneChange)
{
    Focus();
    const Desktop::CKeyText composed = Desktop::CKeyText::FromUTF8("J\xCC\x81");
    desk.desktop->PostKeyDown(EKey::Character, composed);
    desk.desktop->PostKeyUp(EKey::Character, composed);
    desk.Pump();
    EXPECT_EQ(log, (CCallLog{"begin", "set abcJ\xCC\x81"}));
    EXPECT_EQ(Field().GetText(), "abcJ\xCC\x81");

    Field().SelectAll();
    desk.desktop->PostKeyDown(EKey::Character, Desktop::CKeyText::FromUTF8(std::string(100, 'w')));
    desk.Pump();
    EXPECT_EQ(Field().GetText(), std::string(Desktop::CKeyText::kCapacity, 'w'));
}

TEST_F(TextEditBoxBase, TheReturnReleaseNotifiesTheReturnEventOnce)
{
    TestSupport::CChangeCounter returns;
    box.GetReturnEvent().AddListener(&returns);
    Focus();
    desk.desktop->PostKeyDown(EKey::Return, '\r');
    desk.desktop->PostKeyUp(EKey::Return, '\r');
    desk.desktop->PostKeyDown(EKey::Character, 'a');
    desk.desktop->PostKeyUp(EKey::Character, 'a');
    desk.desktop->PostKeyUp(EKey::Escape, 0x1B);
    desk.Pump();
    EXPECT_EQ(returns.GetCount(), 1);
    box.GetReturnEvent().RemoveListener(&returns);
}

TEST_F(TextEditBoxBase, KeysTheFieldLeavesReachTheWindowOnce)
{
    struct COwner : Desktop::IWindowOwner
    {
        CCallLog* log;
        void OnWindowKey(Desktop::CDesktopWindow&, const Desktop::CViewEvent& event) override
        {
            log->push_back(event.m_Type == Desktop::EViewEventType::KeyDown ? "window down" : "window up");
        }
    } owner;
    owner.log = &log;
    desk.window->SetOwner(&owner);
    Focus();
    desk.desktop->PostKeyDown(EKey::Escape, 0x1B);
    desk.desktop->PostKeyUp(EKey::Escape, 0x1B);
    desk.desktop->PostKeyDown(EKey::Character, 'z');  // taken by the field
    desk.Pump();
    EXPECT_EQ(log, (CCallLog{"window down", "window up", "begin", "set abcz"}));
    desk.window->SetOwner(nullptr);
}

TEST_F(TextEditBoxBase, ColoursAndBorderReachTheFieldAtOnceOrAtCreation)
{
    box.SetBackgroundColor(Graphics::CColor(255, 0, 0));
    EXPECT_EQ(Field().GetBackgroundColor(), (Desktop::CDesktopColor{1.0, 0.0, 0.0}));
    box.SetTextColor(Graphics::CColor(0, 0, 255));
    EXPECT_EQ(Field().GetTextColor(), (Desktop::CDesktopColor{0.0, 0.0, 1.0}));
    box.SetEditBackgroundColor(Graphics::CColor(1, 2, 3));
    EXPECT_EQ(box.GetEditBackgroundColor(), Graphics::CColor(1, 2, 3));
    box.SetBordered(false);
    EXPECT_FALSE(Field().IsBordered());
    // The field paints its new background.
    EXPECT_EQ(PixelAt(*desk.window, 40, 20), 0xFFFF0000u);

    CTextValueProbe other(log);
    CTestEditBox later(other);
    later.SetBackgroundColor(Graphics::CColor(0, 255, 0));
    later.SetBordered(false);
    ASSERT_TRUE(later.CreateInParent(GUI::GetWidgetForNativeView(desk.ContentView())));
    EXPECT_EQ(later.Field()->GetBackgroundColor(), (Desktop::CDesktopColor{0.0, 1.0, 0.0}));
    EXPECT_FALSE(later.Field()->IsBordered());
}

TEST_F(TextEditBoxBase, TheFontKeptMayBeGivenBackToIt)
{
    Graphics::CFontDescription description;
    description.SetHeight(20);
    box.SetFont(Graphics::CFont(description));
    ASSERT_NE(box.GetFont(), nullptr);
    box.SetFont(*box.GetFont());  // its own copy: copied before the old one goes
    EXPECT_EQ(box.GetFont()->GetHeight(), 20);
}

TEST_F(TextEditBoxBase, SelectAllSelectsTheTextAndTakesTheKeyboard)
{
    box.SelectAll();
    EXPECT_EQ(Field().GetSelectionLength(), 3u);
    EXPECT_TRUE(box.HasFocus());
}

// The widget hands the second press of a double click to no target of its own: the field still
// takes it and selects the word under the pointer.
TEST_F(TextEditBoxBase, ADoubleClickSelectsTheWordUnderThePointer)
{
    text.SetText("abc def");
    const int def = 10 + 4 + static_cast<int>(Desktop::MeasureControlTitle("abc d", 21));
    Click(def);
    Click(def, 2);
    EXPECT_EQ(Field().GetSelectionStart(), 4u);
    EXPECT_EQ(Field().GetSelectionLength(), 3u);
    EXPECT_TRUE(log.empty());
}

// A paste replaces the selection as one change of the edit, written to the text at once, and the
// edit ends as a typed one does.
TEST_F(TextEditBoxBase, APasteIsOneChangeOfTheEdit)
{
    desk.desktop->SetSelectionText(Desktop::ESelection::Clipboard, "/new/skin.xml\n");
    Focus();
    Control(U'a');
    Control(U'v');
    EXPECT_EQ(log, (CCallLog{"begin", "set /new/skin.xml"}));
    desk.desktop->PostKeyDown(EKey::Tab, '\t');
    desk.Pump();
    EXPECT_EQ(log, (CCallLog{"begin", "set /new/skin.xml", "set /new/skin.xml", "end"}));
    EXPECT_STREQ(text.GetText(), "/new/skin.xml");
    // Copying the selection puts the text on the clipboard, and changes nothing.
    desk.desktop->SetSelectionText(Desktop::ESelection::Clipboard, "");
    Control(U'c');
    EXPECT_EQ(*desk.desktop->GetSelectionText(Desktop::ESelection::Clipboard), "/new/skin.xml");
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(TextEditBoxBase, ABoxWithoutViewOnlyKeepsItsSettings)
{
    CTextValueProbe other(log);
    CTestEditBox idle(other);
    idle.SelectAll();
    idle.SetBordered(false);
    other.SetText("x");
    EXPECT_EQ(idle.Field(), nullptr);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::PlatformTest
