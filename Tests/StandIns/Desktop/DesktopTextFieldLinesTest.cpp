// A read-only text field of wrapped lines, as an alert shows its message: the user selects (by a
// drag across lines, a double click, Ctrl+A) and copies (Ctrl+C), but types, cuts, pastes and erases
// nothing, and the keys it does not take go on to its window; its text wraps at spaces to its width,
// cuts a word wider than that and breaks at line feeds.
#include "Desktop/Controls/ControlText.h"
#include "Desktop/Controls/DesktopControls.h"
#include "Desktop/Views/Desktop.h"
#include "support/ViewRecorder.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Desktop;
using namespace Zephal::Desktop::Testing;
using Zephal::Core::C2DPoint;
using Zephal::Core::C2DRectangle;

// The field in the fixture's window: no border, its text 3 pixels in, lines of 16 pixels in the
// controls' font at 12 points.
const C2DRectangle kField{10, 10, 300, 112};
constexpr int kLine = 16;
const std::string kMessage = "The program that opens documents could not be started.\n\nOpen this yourself:\n"
                             "https://maker.example/?plugin";

// The window's x where the text of a line reaches after its first bytes.
int XAfter(const std::string& prefix)
{
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cairo = cairo_create(scratch);
    SelectControlFont(cairo, kLine);
    cairo_set_font_size(cairo, 12.0);
    cairo_text_extents_t extents;
    cairo_text_extents(cairo, prefix.c_str(), &extents);
    cairo_destroy(cairo);
    cairo_surface_destroy(scratch);
    return kField.x + 3 + static_cast<int>(extents.x_advance + 0.5);
}

class CKeysPassedOn : public IWindowOwner
{
public:
    void OnWindowKey(CDesktopWindow&, const CViewEvent& event) override
    {
        if (event.m_Type == EViewEventType::KeyDown)
            m_Keys.push_back(event.m_Key);
    }
    std::vector<EKey> m_Keys;
};

class DesktopTextFieldLinesTest : public ::testing::Test, public CDesktopFixture
{
public:
    DesktopTextFieldLinesTest()
    {
        m_Window->SetSize({340, 140});
        m_Window->GetContentView()->AddSubview(&m_Field->GetView());
        m_Window->SetOwner(&m_Passed);
        m_Field->SetEditable(false);
        m_Field->SetBordered(false);
        m_Field->SetLines(kLine, 12.0);
        m_Field->SetText(kMessage.c_str());
        m_Window->MakeKey();
        m_Window->MakeFirstResponder(&m_Field->GetView());
    }
    ~DesktopTextFieldLinesTest() override { m_Window->SetOwner(nullptr); }

    // The middle of a line of the field, in the window (the lines start below the field's padding).
    static int LineY(int line) { return kField.y + CDesktopTextField::kFieldPadding + line * kLine + kLine / 2; }
    void Drag(C2DPoint from, C2DPoint to)
    {
        m_Desktop->PostMouseDown(*m_Window, from);
        m_Desktop->PostMouseMove(*m_Window, {(from.x + to.x) / 2, (from.y + to.y) / 2});
        m_Desktop->PostMouseMove(*m_Window, to);
        m_Desktop->PostMouseUp(*m_Window, to);
        Pump();
    }
    void Key(EKey key, unsigned modifiers = 0, char32_t character = 0)
    {
        m_Desktop->PostModifiers(modifiers);
        m_Desktop->PostKeyDown(key, character);
        m_Desktop->PostKeyUp(key, character);
        m_Desktop->PostModifiers(0);
        Pump();
    }
    std::string Selected() const
    {
        return m_Field->GetText().substr(m_Field->GetSelectionStart(), m_Field->GetSelectionLength());
    }
    std::size_t LastLine() const { return m_Field->GetLineCount() - 1; }

    CKeysPassedOn m_Passed;
    std::unique_ptr<CDesktopTextField> m_Field = std::make_unique<CDesktopTextField>(kField);
};

TEST_F(DesktopTextFieldLinesTest, TheTextWrapsAtSpacesToTheWidthAndBreaksAtLineFeeds)
{
    struct CCase
    {
        std::string text;
        int width;
        std::size_t lines;
    };
    const std::string word(40, 'w');
    const CCase cases[] = {
        {"", 300, 1},
        {"one line", 300, 1},
        {"a\nb\n\nc", 300, 4},
        {"a\n", 300, 2},
        // Each word on a line of its own, the spaces after them hanging past the edge.
        {"alpha beta gamma", XAfter("gamma") - kField.x + 3, 3},
        {"alpha beta gamma", XAfter("alpha beta") - kField.x + 3, 2},
        // A word wider than the room is cut where the room ends.
        {word, XAfter(std::string(20, 'w')) - kField.x + 3, 2},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.text + " in " + std::to_string(c.width));
        m_Field->GetView().SetFrame({kField.x, kField.y, c.width, kField.height});
        m_Field->SetText(c.text.c_str());
        EXPECT_EQ(m_Field->GetLineCount(), c.lines);
    }
}

TEST_F(DesktopTextFieldLinesTest, TheUserSelectsAcrossLinesAndCopiesWhatIsSelected)
{
    // The sentence on its line (or two), an empty line, a line of text and the address.
    ASSERT_GE(m_Field->GetLineCount(), 4u);
    // Along the last line, from left of it to past its end: the address, on the primary selection.
    Drag({kField.x + 1, LineY(int(LastLine()))}, {kField.x + kField.width - 2, LineY(int(LastLine()))});
    EXPECT_EQ(Selected(), "https://maker.example/?plugin");
    ASSERT_NE(m_Desktop->GetSelectionText(ESelection::Primary), nullptr);
    EXPECT_EQ(*m_Desktop->GetSelectionText(ESelection::Primary), "https://maker.example/?plugin");
    // From the start of the line above it down into the address: across the line feed.
    Drag({kField.x + 1, LineY(int(LastLine()) - 1)}, {XAfter("https://"), LineY(int(LastLine()))});
    EXPECT_EQ(Selected(), "Open this yourself:\nhttps://");
    // A double click takes the word under it.
    m_Desktop->PostMouseDown(*m_Window, {XAfter("The pr"), LineY(0)}, EMouseButton::Left, 1);
    m_Desktop->PostMouseUp(*m_Window, {XAfter("The pr"), LineY(0)}, EMouseButton::Left, 1);
    m_Desktop->PostMouseDown(*m_Window, {XAfter("The pr"), LineY(0)}, EMouseButton::Left, 2);
    m_Desktop->PostMouseUp(*m_Window, {XAfter("The pr"), LineY(0)}, EMouseButton::Left, 2);
    Pump();
    EXPECT_EQ(Selected(), "program");
    // Ctrl+A, Ctrl+C: the whole text on the clipboard, line feeds as they were.
    Key(EKey::Character, kControlModifier, U'a');
    Key(EKey::Character, kControlModifier, U'c');
    ASSERT_NE(m_Desktop->GetSelectionText(ESelection::Clipboard), nullptr);
    EXPECT_EQ(*m_Desktop->GetSelectionText(ESelection::Clipboard), kMessage);
    EXPECT_EQ(m_Passed.m_Keys, std::vector<EKey>{});
}

TEST_F(DesktopTextFieldLinesTest, NothingChangesTheTextAndTheOtherKeysGoOnToTheWindow)
{
    m_Desktop->SetSelectionText(ESelection::Clipboard, "pasted");
    Key(EKey::Character, kControlModifier, U'a');
    Key(EKey::Character, 0, U'z');
    Key(EKey::Backspace);
    Key(EKey::Delete);
    Key(EKey::Character, kControlModifier, U'x');
    Key(EKey::Character, kControlModifier, U'v');
    m_Desktop->PostMouseDown(*m_Window, {kField.x + 20, LineY(0)}, EMouseButton::Other);
    m_Desktop->PostMouseUp(*m_Window, {kField.x + 20, LineY(0)}, EMouseButton::Other);
    Pump();
    EXPECT_EQ(m_Field->GetText(), kMessage);
    EXPECT_FALSE(m_Field->IsEditing());
    EXPECT_EQ(*m_Desktop->GetSelectionText(ESelection::Clipboard), "pasted");
    // Tab passes the field by too, to the window's key-view loop, which its owner does not hear.
    for (const EKey key : {EKey::Return, EKey::Escape, EKey::Tab, EKey::Space})
        Key(key, 0, key == EKey::Space ? U' ' : 0);
    EXPECT_EQ(m_Passed.m_Keys, (std::vector<EKey>{EKey::Character, EKey::Backspace, EKey::Delete, EKey::Character,
                                                  EKey::Character, EKey::Return, EKey::Escape, EKey::Space}));
    // Editable again, it takes typing as any field.
    m_Field->SetEditable(true);
    m_Field->SetText("x");
    Key(EKey::Character, 0, U'y');
    EXPECT_EQ(m_Field->GetText(), "xy");
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
