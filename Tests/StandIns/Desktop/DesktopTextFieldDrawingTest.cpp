// The one-line text field draws as a platform field does: its text, the selection's highlight and
// the caret while it has the keyboard, scrolled to keep the caret in sight, inside its border.
#include "Desktop/Controls/DesktopControls.h"
#include "Desktop/Views/Desktop.h"
#include "support/ViewRecorder.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Desktop;
using namespace Zephal::Desktop::Testing;
using Zephal::Core::C2DRectangle;

const C2DRectangle kField{20, 30, 150, 24};

int Channel(std::uint32_t pixel, int shift)
{
    return int((pixel >> shift) & 0xFF);
}

// Dark enough to be the black text or caret, anti-aliased glyph edges left out.
bool IsInk(std::uint32_t pixel)
{
    return Channel(pixel, 16) < 110 && Channel(pixel, 8) < 110 && Channel(pixel, 0) < 110;
}

// The selection's light blue: blue clearly above red.
bool IsHighlight(std::uint32_t pixel)
{
    return Channel(pixel, 0) > 230 && Channel(pixel, 16) < 215 && Channel(pixel, 16) > 150;
}

class DesktopTextFieldDrawingTest : public ::testing::Test, public CDesktopFixture
{
protected:
    DesktopTextFieldDrawingTest()
    {
        m_Window->GetContentView()->AddSubview(&m_Field->GetView());
        m_Window->GetContentView()->AddSubview(&m_Other->GetView());
        m_Window->MakeKey();
    }

    // The window's pixels after a display pass, left as a PNG in the tests' picture folder.
    cairo_surface_t* Picture(const char* name)
    {
        Pump();
        m_Window->Display();
        std::error_code error;
        std::filesystem::create_directories(ZEPHAL_TEST_PNG_DIR, error);
        EXPECT_TRUE(m_Window->WriteToPNG((std::string(ZEPHAL_TEST_PNG_DIR) + "/" + name).c_str()));
        return m_Window->GetSurface();
    }
    // Pixels of the field's inside (its border left out) that pass the test, per column.
    template <class Test>
    int CountInside(cairo_surface_t* surface, Test test, int fromColumn = 0, int toColumn = kField.width)
    {
        int count = 0;
        for (int y = kField.y + 1; y < kField.y + kField.height - 1; ++y)
            for (int x = kField.x + std::max(1, fromColumn); x < kField.x + std::min(kField.width - 1, toColumn); ++x)
                count += test(PixelAt(surface, x, y)) ? 1 : 0;
        return count;
    }
    // The rightmost column of the field holding ink (-1: none), in field coordinates.
    int LastInkColumn(cairo_surface_t* surface)
    {
        for (int x = kField.width - 2; x > 0; --x)
            if (CountInside(surface, IsInk, x, x + 1) != 0)
                return x;
        return -1;
    }

    // The field's pixels of the columns from..to (field coordinates), its border's rows left out.
    std::vector<std::uint32_t> Columns(cairo_surface_t* surface, int from, int to)
    {
        std::vector<std::uint32_t> pixels;
        for (int y = kField.y + 1; y < kField.y + kField.height - 1; ++y)
            for (int x = kField.x + from; x < kField.x + to; ++x)
                pixels.push_back(PixelAt(surface, x, y));
        return pixels;
    }
    // The column (field coordinates) where the text's first bytes end as drawn from the start.
    static int TextEnd(const std::string& prefix)
    {
        return 4 + static_cast<int>(MeasureControlTitle(prefix, kField.height - 2));
    }

    std::unique_ptr<CDesktopTextField> m_Field = std::make_unique<CDesktopTextField>(kField);
    std::unique_ptr<CDesktopButton> m_Other = std::make_unique<CDesktopButton>(C2DRectangle{20, 65, 60, 24});
};

TEST_F(DesktopTextFieldDrawingTest, TheTextShowsWithoutCaretOrHighlightWhileTheFieldHasNoKeyboard)
{
    m_Field->SetText("50 %");
    cairo_surface_t* picture = Picture("desktop-text-field-value.png");
    EXPECT_GT(CountInside(picture, IsInk), 20);
    EXPECT_EQ(CountInside(picture, IsHighlight), 0);
    // The text starts a few pixels in, and takes less than half the field.
    EXPECT_EQ(CountInside(picture, IsInk, 0, 3), 0);
    EXPECT_EQ(CountInside(picture, IsInk, kField.width / 2), 0);
    // The text lies on the field's middle: ink in the middle row band, none on the top and bottom rows.
    int top = 0, bottom = 0;
    for (int x = 1; x < kField.width - 1; ++x) {
        top += IsInk(PixelAt(picture, kField.x + x, kField.y + 2)) ? 1 : 0;
        bottom += IsInk(PixelAt(picture, kField.x + x, kField.y + kField.height - 3)) ? 1 : 0;
    }
    EXPECT_EQ(top + bottom, 0);
}

TEST_F(DesktopTextFieldDrawingTest, TheSelectionIsHighlightedBehindTheTextAndTheCaretShowsAfterIt)
{
    m_Field->SetText("0.75");
    m_Field->SelectAll();
    cairo_surface_t* selected = Picture("desktop-text-field-selected.png");
    const int highlighted = CountInside(selected, IsHighlight);
    EXPECT_GT(highlighted, 60);
    EXPECT_GT(CountInside(selected, IsInk), 10);
    const int textEnd = LastInkColumn(selected);

    // End: the selection gives way to the caret, a line just after the text.
    m_Desktop->PostKeyDown(EKey::End);
    cairo_surface_t* caret = Picture("desktop-text-field-caret.png");
    EXPECT_EQ(CountInside(caret, IsHighlight), 0);
    const int caretColumn = LastInkColumn(caret);
    EXPECT_GT(caretColumn, textEnd - 1);
    EXPECT_LE(caretColumn, textEnd + 3);
    EXPECT_GE(CountInside(caret, IsInk, caretColumn, caretColumn + 1), 10) << "a full-height line";

    // The keyboard goes to another control: the caret goes, the text stays.
    m_Window->MakeFirstResponder(&m_Other->GetView());
    cairo_surface_t* left = Picture("desktop-text-field-unfocused.png");
    EXPECT_LT(LastInkColumn(left), caretColumn);
    EXPECT_GT(CountInside(left, IsInk), 10);
}

TEST_F(DesktopTextFieldDrawingTest, TypedTextScrollsToKeepTheCaretInsideTheBorder)
{
    m_Field->SelectAll();
    m_Desktop->PostTyping("0123456789 0123456789 0123456789 0123456789");
    cairo_surface_t* picture = Picture("desktop-text-field-scrolled.png");
    const int caretColumn = LastInkColumn(picture);
    EXPECT_GT(caretColumn, kField.width - 8);
    EXPECT_LT(caretColumn, kField.width - 1);
    // The border is left as it is drawn: the text is clipped inside it.
    const std::uint32_t border = PixelAt(picture, kField.x, kField.y + kField.height / 2);
    for (int y = kField.y + 1; y < kField.y + kField.height - 1; ++y)
        EXPECT_EQ(PixelAt(picture, kField.x + kField.width - 1, y), border) << y;
}

// A field that opens with its whole text selected shows that text from its start, as desktop fields
// do: the sign and leading digits of a long number, not its tail.
TEST_F(DesktopTextFieldDrawingTest, AWholeSelectionOfALongTextShowsItsStart)
{
    const std::string start = "-120.000000";
    m_Field->SetText((start + " dB, and more than the field shows").c_str());
    m_Field->SelectAll();
    cairo_surface_t* surface = Picture("desktop-text-field-long-selected.png");
    EXPECT_EQ(m_Field->GetScrollOffset(), 0.0);
    const std::vector<std::uint32_t> whole = Columns(surface, 1, TextEnd(start));
    // The same field holding only the start, selected too, draws those columns alike.
    m_Field->SetText(start.c_str());
    m_Field->SelectAll();
    surface = Picture("desktop-text-field-short-selected.png");
    EXPECT_TRUE(Columns(surface, 1, TextEnd(start)) == whole);
    EXPECT_GT(CountInside(surface, IsHighlight, 1, TextEnd(start)), 60);
}

// While the text is edited, the caret stays in sight: at the end of a long text, at its start after
// Home, and where a click puts it in a scrolled text.
TEST_F(DesktopTextFieldDrawingTest, TheCaretStaysInSightWhereverItGoes)
{
    const std::string text = "/home/someone/Music/Skins/with a long name/default.xml";
    m_Field->SetText(text.c_str());
    m_Field->SelectAll();
    m_Desktop->PostKeyDown(EKey::End);
    cairo_surface_t* surface = Picture("desktop-text-field-caret-at-end.png");
    const double scrolled = m_Field->GetScrollOffset();
    EXPECT_GT(scrolled, 0.0);
    const int caret = LastInkColumn(surface);
    EXPECT_GT(caret, kField.width - 8);
    EXPECT_LT(caret, kField.width - 1);

    // A click lands on the boundary nearest to it in the scrolled text, and scrolls nothing.
    const int clickX = kField.width / 2;
    m_Desktop->PostMouseDown(*m_Window, {kField.x + clickX, kField.y + 12});
    m_Desktop->PostMouseUp(*m_Window, {kField.x + clickX, kField.y + 12});
    Picture("desktop-text-field-clicked.png");
    EXPECT_EQ(m_Field->GetScrollOffset(), scrolled);
    const double caretX = 4 + MeasureControlTitle(text.substr(0, m_Field->GetCaret()), kField.height - 2) - scrolled;
    EXPECT_NEAR(caretX, clickX, 5.0);

    m_Desktop->PostKeyDown(EKey::Home);
    surface = Picture("desktop-text-field-caret-at-start.png");
    EXPECT_EQ(m_Field->GetScrollOffset(), 0.0);
    EXPECT_GE(CountInside(surface, IsInk, 3, 5), 10) << "the caret at the text's start";
}

TEST_F(DesktopTextFieldDrawingTest, MalformedTextStillDraws)
{
    m_Field->SetText("\xFF\xC3(12\xE2\x82");
    cairo_surface_t* picture = Picture("desktop-text-field-malformed.png");
    EXPECT_GT(CountInside(picture, IsInk), 20);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
