// The list: its keys keep the highlight in view, typed letters find rows, the wheel and the scroll
// bar scroll, a double click opens a row.
#include "Desktop/Controls/DesktopList.h"
#include "support/ViewRecorder.h"

#include <cstdio>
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

// "p00.preset" ... for count rows.
std::vector<std::string> Presets(int count)
{
    std::vector<std::string> rows;
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "p%02d.preset", i);
        rows.emplace_back(name);
    }
    return rows;
}

// A list of 200 by 182 (ten rows in sight) in the fixture's key window, with the keys; what it
// tells its listener as "highlight N" and "open N".
class DesktopListTest : public ::testing::Test, public CDesktopFixture, public IControlListener
{
protected:
    DesktopListTest()
    {
        m_Window->SetSize({300, 300});
        m_Window->GetContentView()->AddSubview(&m_List.GetView());
        m_List.SetListener(this);
        m_List.SetRows(Presets(60));
        m_Window->MakeKey();
        m_Window->MakeFirstResponder(&m_List.GetView());
    }
    ~DesktopListTest() override { m_List.SetListener(nullptr); }

    void OnListHighlightChanged(CDesktopList& list) override
    {
        m_Told.push_back("highlight " + std::to_string(list.GetHighlight()));
    }
    void OnListRowOpened(CDesktopList&, int row) override { m_Told.push_back("open " + std::to_string(row)); }

    void Press(EKey key, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            m_Desktop->PostKeyDown(key);
            m_Desktop->PostKeyUp(key);
        }
        Pump();
    }
    // A point of the list in the window's coordinates.
    static C2DPoint At(int x, int y) { return {kLeft + x, kTop + y}; }
    // Whether the highlighted row lies whole in sight.
    bool HighlightInView() const
    {
        const int row = m_List.GetHighlight();
        return row >= m_List.GetTopRow() && row < m_List.GetTopRow() + m_List.GetVisibleRowCount();
    }

    static constexpr int kLeft = 20;
    static constexpr int kTop = 30;
    CDesktopList m_List{C2DRectangle{kLeft, kTop, 200, 182}};
    std::vector<std::string> m_Told;
};

struct CKeysCase
{
    const char* name;
    std::vector<std::pair<EKey, int>> keys;
    int highlight;
    int topRow;
};

class DesktopListKeysTest : public DesktopListTest, public ::testing::WithParamInterface<CKeysCase>
{
};

// Each key moves the highlight and scrolls just enough to keep it whole in sight (ten rows).
TEST_P(DesktopListKeysTest, KeysMoveTheHighlightAndKeepItInView)
{
    for (const auto& [key, times] : GetParam().keys)
        Press(key, times);
    EXPECT_EQ(m_List.GetHighlight(), GetParam().highlight);
    EXPECT_EQ(m_List.GetTopRow(), GetParam().topRow);
    EXPECT_TRUE(HighlightInView());
    EXPECT_EQ(m_Told.back(), "highlight " + std::to_string(GetParam().highlight));
}

const CKeysCase kKeysCases[] = {
    {"DownFromNothingTakesTheFirst", {{EKey::Down, 1}}, 0, 0},
    {"UpFromNothingTakesTheLast", {{EKey::Up, 1}}, 59, 50},
    {"DownPastTheBottomScrollsARow", {{EKey::Down, 12}}, 11, 2},
    {"UpAboveTheTopScrollsBack", {{EKey::Down, 12}, {EKey::Up, 4}}, 7, 2},
    {"UpAboveTheTopRow", {{EKey::Down, 12}, {EKey::Up, 10}}, 1, 1},
    {"PageDownMovesAPageLessOne", {{EKey::Down, 1}, {EKey::PageDown, 2}}, 18, 9},
    {"PageUpStopsAtTheFirst", {{EKey::End, 1}, {EKey::PageUp, 7}}, 0, 0},
    {"EndAndHome", {{EKey::End, 1}, {EKey::Home, 1}}, 0, 0},
    {"EndShowsTheLastAtTheBottom", {{EKey::End, 1}}, 59, 50},
    {"DownStopsAtTheLast", {{EKey::End, 1}, {EKey::Down, 3}}, 59, 50},
};

INSTANTIATE_TEST_SUITE_P(Keys, DesktopListKeysTest, ::testing::ValuesIn(kKeysCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Typed characters highlight the next row that starts with them: one character goes on to the
// next such row each time, characters typed in quick succession make a longer prefix, and after a
// pause a character starts afresh. ASCII case does not matter; nothing starts with "x".
TEST_F(DesktopListTest, TypedLettersFindTheNextRowStartingWithThem)
{
    m_List.SetRows({"../", "presets/", "Alpha.preset", "beta.preset", "p1.preset", "p2.preset", "p20.preset"});
    const struct
    {
        const char* typed;
        int pauseMs;  // before typing
        int highlight;
    } steps[] = {
        {"p", 0, 1}, {"p", 2000, 4}, {"p", 0, 5},    {"a", 2000, 2}, {"P2", 2000, 5},
        {"0", 0, 6}, {"B", 2000, 3}, {"x", 2000, 3}, {".", 2000, 0},
    };
    for (const auto& step : steps) {
        m_Clock.AdvanceMs(step.pauseMs);
        m_Desktop->PostTyping(step.typed);
        Pump();
        EXPECT_EQ(m_List.GetHighlight(), step.highlight) << step.typed;
    }
}

// The wheel scrolls three rows per unit (up for positive turns), within the rows.
TEST_F(DesktopListTest, TheWheelScrollsThreeRowsAUnitWithinTheRows)
{
    const struct
    {
        double delta;
        int topRow;
    } turns[] = {{-1.0, 3}, {-2.0, 9}, {1.0, 6}, {-0.1, 7}, {-100.0, 50}, {100.0, 0}};
    for (const auto& turn : turns) {
        m_Desktop->PostWheel(*m_Window, At(50, 50), turn.delta);
        Pump();
        EXPECT_EQ(m_List.GetTopRow(), turn.topRow) << turn.delta;
    }
    EXPECT_EQ(m_List.GetHighlight(), -1);
    EXPECT_TRUE(m_Told.empty());
}

// The thumb dragged to the middle of its track shows the middle rows, and to the end the last ones;
// a press in the track above or below the thumb scrolls a page.
TEST_F(DesktopListTest, TheScrollBarsThumbDragsAndItsTrackPages)
{
    const C2DRectangle track = m_List.GetTrackRect();
    const C2DRectangle thumb = m_List.GetThumbRect();
    ASSERT_GT(track.height, 0);
    ASSERT_LT(thumb.height, track.height);
    const int travel = track.height - thumb.height;
    const C2DPoint grip = At(thumb.x + thumb.width / 2, thumb.y + 5);
    m_Desktop->PostMouseDown(*m_Window, grip);
    m_Desktop->PostMouseMove(*m_Window, {grip.x, grip.y + travel / 2});
    Pump();
    EXPECT_EQ(m_List.GetTopRow(), 25);
    m_Desktop->PostMouseMove(*m_Window, {grip.x + 30, grip.y + travel + 40});
    m_Desktop->PostMouseUp(*m_Window, {grip.x + 30, grip.y + travel + 40});
    Pump();
    EXPECT_EQ(m_List.GetTopRow(), 50);
    // The thumb now stands at the bottom: a press above it scrolls up a page of nine rows.
    m_Desktop->PostMouseDown(*m_Window, At(track.x + 5, track.y + 5));
    m_Desktop->PostMouseUp(*m_Window, At(track.x + 5, track.y + 5));
    Pump();
    EXPECT_EQ(m_List.GetTopRow(), 41);
    EXPECT_TRUE(m_Told.empty());
}

// A click highlights the row under it (scrolled or not) and gives the list the keys; the second
// press of a double click opens the row.
TEST_F(DesktopListTest, AClickHighlightsADoubleClickOpens)
{
    m_Window->MakeFirstResponder(nullptr);
    m_List.ScrollToRow(20);
    m_Desktop->PostMouseDown(*m_Window, At(40, 2 * CDesktopList::kRowHeight + 5));
    m_Desktop->PostMouseUp(*m_Window, At(40, 2 * CDesktopList::kRowHeight + 5));
    m_Desktop->PostMouseDown(*m_Window, At(40, 2 * CDesktopList::kRowHeight + 5), EMouseButton::Left, 2);
    m_Desktop->PostMouseUp(*m_Window, At(40, 2 * CDesktopList::kRowHeight + 5), EMouseButton::Left, 2);
    Pump();
    EXPECT_EQ(m_Window->GetFirstResponder(), &m_List.GetView());
    EXPECT_EQ(m_Told, (std::vector<std::string>{"highlight 22", "open 22"}));
    // Below the last row of a short list: nothing.
    m_List.SetRows({"a", "b"});
    m_Desktop->PostMouseDown(*m_Window, At(40, 150));
    Pump();
    EXPECT_EQ(m_List.GetHighlight(), -1);
}

// Every row of a long list can be reached: End shows the ten-thousandth, and the rows drawn are
// those in sight (the picture shows the last rows).
TEST_F(DesktopListTest, EveryRowOfALongListCanBeReached)
{
    m_List.SetRows(Presets(10000));
    Press(EKey::End);
    EXPECT_EQ(m_List.GetHighlight(), 9999);
    EXPECT_EQ(m_List.GetTopRow(), 9990);
    EXPECT_EQ(m_List.RowAt({40, 9 * CDesktopList::kRowHeight + 5}), 9999);
    const C2DRectangle thumb = m_List.GetThumbRect();
    const C2DRectangle track = m_List.GetTrackRect();
    EXPECT_EQ(thumb.y + thumb.height, track.y + track.height);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
