#pragma once

#include "Core/2DPoint.h"
#include "Core/2DRectangle.h"
#include "Desktop/Controls/DesktopControls.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Zephal::Desktop {

// A one-column list of text rows inside a border: the rows that fit show (only those are drawn),
// one row or none is highlighted, and a scroll bar at the right shows where the rows shown lie
// when they do not all fit. The wheel scrolls three rows per unit turned; the bar's thumb can be
// dragged, and a press in its track scrolls a page towards the press. A click on a row highlights
// it, and a double click on the row also opens it. With the keys, Up, Down, Page Up, Page Down,
// Home and End move the highlight and keep it in view, and typed characters highlight the next
// row that starts with them (without regard to ASCII case; characters typed within
// kTypeSelectIntervalNs of each other make one prefix). Rows, highlight and scrolling set from
// code raise nothing; the user's moves of the highlight and openings tell the listener. One
// thread, the desktop's.
class CDesktopList : public CDesktopControl
{
public:
    static constexpr int kRowHeight = 18;
    static constexpr int kScrollBarWidth = 14;
    static constexpr std::uint64_t kTypeSelectIntervalNs = 1'000'000'000;

    explicit CDesktopList(const Core::C2DRectangle& frame = {0, 0, 200, 200});

    // The rows replace those shown: nothing highlighted, scrolled to the top.
    void SetRows(std::vector<std::string> rows);
    int GetRowCount() const { return static_cast<int>(m_Rows.size()); }
    // The row's text, "" outside the list.
    const std::string& GetRow(int index) const;

    // -1 (or an index outside the list) highlights nothing; a highlighted row is scrolled into view.
    void SetHighlight(int row);
    int GetHighlight() const { return m_Highlight; }

    // The first row shown, and the rows that fit whole.
    int GetTopRow() const { return m_TopRow; }
    int GetVisibleRowCount() const;
    // Kept within the rows: the last row shows at the bottom at most.
    void ScrollToRow(int top);
    void ScrollBy(int rows) { ScrollToRow(m_TopRow + rows); }
    // The row under a point of the view, -1 for none.
    int RowAt(const Core::C2DPoint& point) const;
    // Where a row draws, in view coordinates (its part in sight or not).
    Core::C2DRectangle GetRowRect(int row) const;
    // The scroll bar's track and thumb (view coordinates); empty while every row fits.
    Core::C2DRectangle GetTrackRect() const;
    Core::C2DRectangle GetThumbRect() const;

    // The user highlights a row (as a click or a key would): the listener hears of a change.
    void UserHighlight(int row);

    void OnViewInput(CDesktopView& view, const CViewEvent& event) override;

protected:
    bool TakeKey(const CViewEvent& event) override;
    // White inside a grey border.
    void DrawFrame(cairo_t* cairo, const Core::C2DRectangle& bounds) override;
    void DrawFace(cairo_t* cairo, const Core::C2DRectangle& bounds) override;

private:
    // The room the rows show in, inside the border and left of the scroll bar when it shows.
    Core::C2DRectangle GetRowsRect() const;
    bool NeedsScrollBar() const;
    int MaxTopRow() const;
    void RevealRow(int row);
    void TakeMouseDown(const CViewEvent& event);
    void DragThumb(int y);
    // The move a navigation key makes from the highlight; false for another key.
    bool MoveForKey(EKey key);
    void TypeSelect(const CViewEvent& event);
    std::uint64_t Now() const;
    void DrawScrollBar(cairo_t* cairo);

    std::vector<std::string> m_Rows;
    int m_Highlight = -1;
    int m_TopRow = 0;
    // While the thumb is dragged: where in the thumb it was pressed; -1 otherwise.
    int m_ThumbGrip = -1;
    std::string m_Typed;
    std::uint64_t m_LastTyped = 0;
};

}  // namespace Zephal::Desktop
