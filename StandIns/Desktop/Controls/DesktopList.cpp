/*
 * A scrolling list of string rows with one highlighted row or none (-1), drawn with cairo, that
 * shows a scroll bar along its right side only when the rows overflow its height. All geometry
 * (rows area, track, thumb, row boxes) is worked out again from the view's size on each call, so
 * m_TopRow and m_Highlight are the only scroll and selection state. A left press grips or pages
 * through the track, or highlights a row and opens it on a double click; drags move the gripped
 * thumb, and the wheel scrolls. Keys move the highlight, or select by typing a row's prefix.
 * Settings from code (SetRows, SetHighlight) never reach the listener, while UserHighlight tells
 * it only when the highlight changes.
 */
#include "Desktop/Controls/DesktopList.h"

#include "Desktop/Controls/ControlText.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopGeometry.h"
#include "Desktop/Views/DesktopWindow.h"

#include <cairo.h>

#include <algorithm>
#include <utility>

namespace Zephal::Desktop {

using Core::C2DPoint;
using Core::C2DRectangle;

namespace {

// Rows scrolled per unit of wheel delta; any turn scrolls at least one row.
constexpr int kWheelRows = 3;
constexpr int kTextInset = 5;
constexpr int kMinThumbHeight = 16;

// Only A to Z are folded, so other bytes, UTF-8 sequences among them, must match exactly.
char LowerASCII(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix)
{
    if (prefix.size() > text.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (LowerASCII(text[i]) != LowerASCII(prefix[i]))
            return false;
    }
    return true;
}

}  // namespace

CDesktopList::CDesktopList(const C2DRectangle& frame) : CDesktopControl(frame, true)
{
}

// New rows drop the highlight, the scroll position, any thumb grip and the typed prefix, and tell
// no listener.
void CDesktopList::SetRows(std::vector<std::string> rows)
{
    m_Rows = std::move(rows);
    m_Highlight = -1;
    m_TopRow = 0;
    m_ThumbGrip = -1;
    m_Typed.clear();
    GetView().SetNeedsDisplay();
}

// Out of range, this returns a reference to one static empty string, which outlives the call.
const std::string& CDesktopList::GetRow(int index) const
{
    static const std::string kNone;
    return index >= 0 && index < GetRowCount() ? m_Rows[static_cast<std::size_t>(index)] : kNone;
}

// An index outside the rows clears the highlight. A valid row is scrolled into sight even when it
// was highlighted already.
void CDesktopList::SetHighlight(int row)
{
    const int highlight = row >= 0 && row < GetRowCount() ? row : -1;
    if (highlight != m_Highlight) {
        m_Highlight = highlight;
        GetView().SetNeedsDisplay();
    }
    if (highlight >= 0)
        RevealRow(highlight);
}

// Unlike SetHighlight, an index outside the rows is ignored rather than clearing the highlight.
// The state is updated before the listener is told, so it reads the new highlight.
void CDesktopList::UserHighlight(int row)
{
    if (!TakesUserInput() || row < 0 || row >= GetRowCount())
        return;
    const bool changed = row != m_Highlight;
    SetHighlight(row);
    if (!changed)
        return;
    if (IControlListener* listener = GetListener())
        listener->OnListHighlightChanged(*this);
}

// Geometry.

bool CDesktopList::NeedsScrollBar() const
{
    // Whole rows that fit inside the one-pixel border at top and bottom. This depends on the
    // height only, so the narrower rows area that the bar leaves cannot change the answer.
    return GetRowCount() > std::max(0, GetView().GetSize().height - 2) / kRowHeight;
}

C2DRectangle CDesktopList::GetRowsRect() const
{
    const Core::C2DSize size = GetView().GetSize();
    const int bar = NeedsScrollBar() ? kScrollBarWidth : 0;
    return WithoutNegativeSize({1, 1, size.width - 2 - bar, size.height - 2});
}

int CDesktopList::GetVisibleRowCount() const
{
    // A row cut off at the bottom is not counted.
    return GetRowsRect().height / kRowHeight;
}

int CDesktopList::MaxTopRow() const
{
    return std::max(0, GetRowCount() - GetVisibleRowCount());
}

void CDesktopList::ScrollToRow(int top)
{
    // Redraws only when the clamped top row actually changes.
    const int clamped = std::clamp(top, 0, MaxTopRow());
    if (clamped == m_TopRow)
        return;
    m_TopRow = clamped;
    GetView().SetNeedsDisplay();
}

// Keeps at least one visible row, so a list too short for any row still scrolls to it. For
// example, with top 0 and 5 visible rows, row 7 makes 3 the top, showing rows 3 to 7.
void CDesktopList::RevealRow(int row)
{
    const int visible = std::max(1, GetVisibleRowCount());
    if (row < m_TopRow)
        ScrollToRow(row);
    else if (row >= m_TopRow + visible)
        ScrollToRow(row - visible + 1);
}

C2DRectangle CDesktopList::GetRowRect(int row) const
{
    const C2DRectangle rows = GetRowsRect();
    return {rows.x, rows.y + (row - m_TopRow) * kRowHeight, rows.width, kRowHeight};
}

int CDesktopList::RowAt(const C2DPoint& point) const
{
    const C2DRectangle rows = GetRowsRect();
    if (!ContainsPoint(rows, point))
        return -1;
    // Points below the last row, in an unfilled part of the area, give -1.
    const int row = m_TopRow + (point.y - rows.y) / kRowHeight;
    return row < GetRowCount() ? row : -1;
}

C2DRectangle CDesktopList::GetTrackRect() const
{
    if (!NeedsScrollBar())
        return {};
    const Core::C2DSize size = GetView().GetSize();
    return WithoutNegativeSize({size.width - 1 - kScrollBarWidth, 1, kScrollBarWidth, size.height - 2});
}

C2DRectangle CDesktopList::GetThumbRect() const
{
    const C2DRectangle track = GetTrackRect();
    if (IsEmpty(track) || GetRowCount() == 0)
        return {};
    // In 64 bits: a list may hold many rows.
    const std::int64_t count = GetRowCount();
    // The thumb is as tall as the visible share of the track, but at least kMinThumbHeight unless
    // the track is shorter. For example, a track 200 high with 10 of 100 rows visible gives a
    // thumb 20 high and 180 of travel; with a maximum top of 90 and the top at 45, the offset is
    // 90.
    const int height = std::max<int>(std::min(kMinThumbHeight, track.height),
                                     static_cast<int>(std::int64_t(track.height) * GetVisibleRowCount() / count));
    const int travel = track.height - height;
    const int maxTop = MaxTopRow();
    const int offset = maxTop > 0 ? static_cast<int>(std::int64_t(travel) * m_TopRow / maxTop) : 0;
    return {track.x + 1, track.y + offset, track.width - 2, height};
}

// The pointer.

void CDesktopList::OnViewInput(CDesktopView& view, const CViewEvent& event)
{
    switch (event.m_Type) {
    case EViewEventType::MouseDown:
        if (event.m_Button == EMouseButton::Left && TakesUserInput())
            TakeMouseDown(event);
        return;
    case EViewEventType::MouseDrag:
        // m_ThumbGrip is -1 unless a press landed on the thumb, so drags elsewhere do nothing.
        if (m_ThumbGrip >= 0 && event.m_Button == EMouseButton::Left)
            DragThumb(event.m_Location.y);
        return;
    case EViewEventType::MouseUp:
        if (event.m_Button == EMouseButton::Left)
            m_ThumbGrip = -1;
        return;
    case EViewEventType::Wheel:
        // Positive turns are away from the user: the rows above come into view.
        if (TakesUserInput() && event.m_WheelDelta != 0.0) {
            const double rows = -event.m_WheelDelta * kWheelRows;
            // Fractions are truncated but never to zero. A delta of 0.1 gives -0.3 rows, which
            // becomes -1: one row up.
            ScrollBy(static_cast<int>(rows < 0.0 ? std::min(-1.0, rows) : std::max(1.0, rows)));
        }
        return;
    // Keys and the remaining events go to the control's default handling.
    default:
        CDesktopControl::OnViewInput(view, event);
        return;
    }
}

void CDesktopList::TakeMouseDown(const CViewEvent& event)
{
    const C2DPoint& point = event.m_Location;
    const C2DRectangle track = GetTrackRect();
    // A press on the track but off the thumb pages toward the press by the visible rows less one,
    // keeping one row in sight.
    if (ContainsPoint(track, point)) {
        const C2DRectangle thumb = GetThumbRect();
        if (ContainsPoint(thumb, point))
            m_ThumbGrip = point.y - thumb.y;
        else
            ScrollBy((point.y < thumb.y ? -1 : 1) * std::max(1, GetVisibleRowCount() - 1));
        return;
    }
    const int row = RowAt(point);
    if (row < 0)
        return;
    // The listener may destroy the list, so the shared flag is held first and no member is touched
    // after the call unless it is still set. A double click opens the row only if the highlight is
    // still on it.
    const std::shared_ptr<bool> alive = m_Alive;
    UserHighlight(row);
    if (!IsAlive(alive) || event.m_ClickCount < 2 || m_Highlight != row)
        return;
    if (IControlListener* listener = GetListener())
        listener->OnListRowOpened(*this, row);
}

void CDesktopList::DragThumb(int y)
{
    const C2DRectangle track = GetTrackRect();
    const C2DRectangle thumb = GetThumbRect();
    const int travel = track.height - thumb.height;
    if (travel <= 0)
        return;
    // Subtracting the grip keeps the pointer at the same place on the thumb as it moves.
    const int offset = std::clamp(y - m_ThumbGrip - track.y, 0, travel);
    // The nearest row to where the thumb is held.
    ScrollToRow(static_cast<int>((std::int64_t(offset) * MaxTopRow() + travel / 2) / travel));
}

// Keys.

bool CDesktopList::TakeKey(const CViewEvent& event)
{
    // Shortcuts with Control, Alt or Command go on to the window.
    if ((event.m_Modifiers & (kControlModifier | kAltModifier | kCommandModifier)) != 0)
        return false;
    switch (event.m_Key) {
    case EKey::Up:
    case EKey::Down:
    case EKey::PageUp:
    case EKey::PageDown:
    case EKey::Home:
    case EKey::End:
        // Releases of these keys are taken but do nothing, so they never reach the window.
        if (event.m_Type == EViewEventType::KeyDown)
            MoveForKey(event.m_Key);
        return true;
    case EKey::Character:
        if (event.m_Type == EViewEventType::KeyDown)
            TypeSelect(event);
        return true;
    default:
        return CDesktopControl::TakeKey(event);
    }
}

bool CDesktopList::MoveForKey(EKey key)
{
    // An empty list still takes the key.
    if (m_Rows.empty())
        return true;
    const int last = GetRowCount() - 1;
    const int page = std::max(1, GetVisibleRowCount() - 1);
    const int from = m_Highlight;
    int to = from;
    switch (key) {
    case EKey::Up:
        // With no highlight, Up starts from the last row, Down from the first, and PageDown a page
        // in.
        to = from < 0 ? last : from - 1;
        break;
    case EKey::Down:
        to = from < 0 ? 0 : from + 1;
        break;
    case EKey::PageUp:
        to = from < 0 ? 0 : from - page;
        break;
    case EKey::PageDown:
        to = from < 0 ? std::min(page, last) : from + page;
        break;
    case EKey::Home:
        to = 0;
        break;
    case EKey::End:
        to = last;
        break;
    default:
        return false;
    }
    // Moves past either end stop at the first or last row.
    UserHighlight(std::clamp(to, 0, last));
    return true;
}

std::uint64_t CDesktopList::Now() const
{
    const CDesktopWindow* window = GetView().GetWindow();
    const CDesktop* desktop = window != nullptr ? window->GetDesktop() : nullptr;
    // With no window or desktop the clock reads 0, so the typing pause is never measured.
    return desktop != nullptr ? desktop->GetRunLoop()->Now() : 0;
}

void CDesktopList::TypeSelect(const CViewEvent& event)
{
    std::string typed;
    for (const char32_t character : event.GetTypedText()) {
        // Control characters and DEL are dropped.
        if (character >= 0x20 && character != 0x7F)
            typed += EncodeUTF8(character);
    }
    if (typed.empty() || m_Rows.empty())
        return;
    const std::uint64_t now = Now();
    // The prefix starts over after a pause longer than kTypeSelectIntervalNs.
    if (now - m_LastTyped > kTypeSelectIntervalNs || now < m_LastTyped)
        m_Typed.clear();
    m_LastTyped = now;
    // The same character again goes on to the next row it starts; more characters make the prefix
    // longer, which the highlighted row may still start.
    const bool again = m_Typed == typed;
    if (!again)
        m_Typed += typed;
    const int count = GetRowCount();
    // A repeated character, or the first character of a new prefix, searches from the row after
    // the highlight; a longer prefix checks the highlighted row first. For example, with rows
    // apple, avocado and banana and apple highlighted, typing a again highlights avocado.
    const int start = m_Highlight < 0 ? 0 : (again || m_Typed.size() == typed.size() ? m_Highlight + 1 : m_Highlight);
    for (int i = 0; i < count; ++i) {
        // The search wraps past the last row back to the first.
        const int row = (start + i) % count;
        if (StartsWithIgnoringCase(m_Rows[static_cast<std::size_t>(row)], m_Typed)) {
            UserHighlight(row);
            return;
        }
    }
}

// Drawing.

void CDesktopList::DrawFrame(cairo_t* cairo, const C2DRectangle& bounds)
{
    cairo_rectangle(cairo, 0, 0, bounds.width, bounds.height);
    SetGrey(cairo, 1.0);
    cairo_fill(cairo);
    // Half-pixel offsets put the one-pixel border on whole pixels; it is lighter while the list is
    // disabled.
    cairo_rectangle(cairo, 0.5, 0.5, bounds.width - 1.0, bounds.height - 1.0);
    SetGrey(cairo, IsEnabled() ? 0.55 : 0.7);
    cairo_stroke(cairo);
}

void CDesktopList::DrawFace(cairo_t* cairo, const C2DRectangle&)
{
    const C2DRectangle rows = GetRowsRect();
    cairo_save(cairo);
    cairo_rectangle(cairo, rows.x, rows.y, rows.width, rows.height);
    cairo_clip(cairo);
    // Only the rows in sight, the one cut at the bottom among them.
    const int end = std::min(GetRowCount(), m_TopRow + GetVisibleRowCount() + 1);
    const bool focused = GetView().IsFocused();
    for (int row = m_TopRow; row < end; ++row) {
        const C2DRectangle box = GetRowRect(row);
        if (row == m_Highlight) {
            cairo_rectangle(cairo, box.x, box.y, box.width, box.height);
            // The highlight is light blue while the view has focus, and grey otherwise.
            if (focused)
                cairo_set_source_rgb(cairo, 0.70, 0.84, 1.0);
            else
                SetGrey(cairo, 0.85);
            cairo_fill(cairo);
        }
        DrawControlTitle(cairo, m_Rows[static_cast<std::size_t>(row)],
                         {box.x + kTextInset, box.y, std::max(0, box.width - 2 * kTextInset), box.height},
                         ETitleAlign::Left, IsEnabled());
    }
    // The clip is restored before the bar is drawn, since the bar lies outside the rows area.
    cairo_restore(cairo);
    if (NeedsScrollBar())
        DrawScrollBar(cairo);
}

void CDesktopList::DrawScrollBar(cairo_t* cairo)
{
    const C2DRectangle track = GetTrackRect();
    cairo_rectangle(cairo, track.x, track.y, track.width, track.height);
    SetGrey(cairo, 0.93);
    cairo_fill(cairo);
    cairo_move_to(cairo, track.x + 0.5, track.y);
    cairo_line_to(cairo, track.x + 0.5, track.y + track.height);
    SetGrey(cairo, 0.8);
    cairo_stroke(cairo);
    const C2DRectangle thumb = GetThumbRect();
    cairo_rectangle(cairo, thumb.x + 1, thumb.y + 1, thumb.width - 1, std::max(0, thumb.height - 2));
    // The thumb darkens while it is gripped.
    SetGrey(cairo, m_ThumbGrip >= 0 ? 0.45 : 0.62);
    cairo_fill(cairo);
}

}  // namespace Zephal::Desktop
