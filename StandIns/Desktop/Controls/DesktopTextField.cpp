// The text field: editing, selecting, the clipboard and the primary selection, scrolling, the
// lines of a field that wraps, and drawing.
#include "Desktop/Controls/ControlText.h"
#include "Desktop/Controls/DesktopControls.h"
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopRef.h"
#include "Desktop/Views/DesktopWindow.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

namespace Zephal::Desktop {

using Core::C2DRectangle;

namespace {

bool IsControlCharacter(char32_t character)
{
    return character < 0x20 || (character >= 0x7F && character <= 0x9F);
}

// The letter of a shortcut typed with Control held: the letter itself, or the control character
// the keyboard makes of it (Control+A types U+0001); 0 for any other key.
char ShortcutLetter(const CViewEvent& event)
{
    const char32_t typed = event.GetTypedText()[0];
    if (typed >= 1 && typed <= 26)
        return static_cast<char>('a' + typed - 1);
    if (typed >= U'A' && typed <= U'Z')
        return static_cast<char>(typed - U'A' + 'a');
    if (typed >= U'a' && typed <= U'z')
        return static_cast<char>(typed);
    return 0;
}

// A text another program pasted, fit for one line: see CDesktopTextField.
std::string CleanPastedText(std::string_view text)
{
    std::string clean;
    bool lineBreak = false;
    while (!text.empty()) {
        const char32_t character = TakeUTF8Character(text);
        if (character == U'\r' || character == U'\n') {
            lineBreak = true;
            continue;
        }
        if (character != U'\t' && IsControlCharacter(character))
            continue;
        if (lineBreak && !clean.empty())
            clean += ' ';
        lineBreak = false;
        clean += character == U'\t' ? std::string(" ") : EncodeUTF8(character);
    }
    return clean;
}

// What a double click takes together: a run of one kind.
enum class ECharacterKind
{
    Word,
    Space,
    Other,
};

ECharacterKind KindOf(std::string_view character)
{
    const char32_t value = TakeUTF8Character(character);
    if (value == U' ' || value == U'\t' || value == 0xA0)
        return ECharacterKind::Space;
    if (value >= 0x80 || value == U'_' || (value >= U'0' && value <= U'9') || (value >= U'a' && value <= U'z') ||
        (value >= U'A' && value <= U'Z'))
        return ECharacterKind::Word;
    return ECharacterKind::Other;
}

}  // namespace

CDesktopTextField::CDesktopTextField(const C2DRectangle& frame) : CDesktopControl(frame, true)
{
}

void CDesktopTextField::SetText(const char* text)
{
    StoreText(text != nullptr ? text : "");
    MoveCaret(m_Text.size());
}

void CDesktopTextField::StoreText(std::string text)
{
    m_Text = std::move(text);
    m_Boundaries.clear();
    for (std::size_t i = 0; i < m_Text.size(); i += std::max<std::size_t>(1, UTF8SequenceLength(m_Text, i)))
        m_Boundaries.push_back(i);
    m_Boundaries.push_back(m_Text.size());
    m_PositionsHeight = -1.0;
    GetView().SetNeedsDisplay();
}

void CDesktopTextField::SelectAll()
{
    SelectWhole();
    if (CDesktopWindow* window = GetView().GetWindow())
        window->MakeFirstResponder(&GetView());
}

void CDesktopTextField::SelectWhole()
{
    Select(0, m_Text.size());
    // Shown from its start, as desktop fields show a text they select whole.
    m_Scroll = 0.0;
}

void CDesktopTextField::EndEditing()
{
    if (!std::exchange(m_Editing, false))
        return;
    if (IControlListener* listener = GetListener())
        listener->OnTextEndEditing(*this);
}

bool CDesktopTextField::ResignFirstResponder(CDesktopView& view)
{
    // The caret and the selection's highlight go with the keyboard, and the text shows from its start.
    CDesktopControl::ResignFirstResponder(view);
    m_Scroll = 0.0;
    m_Dragging = false;
    EndEditing();
    return true;
}

CDesktop* CDesktopTextField::GetDesktop() const
{
    const CDesktopWindow* window = GetView().GetWindow();
    return window != nullptr ? window->GetDesktop() : nullptr;
}

bool CDesktopTextField::HasKeyboardFocus() const
{
    const CDesktopWindow* window = GetView().GetWindow();
    return window != nullptr && window->GetFirstResponder() == &GetView();
}

// The pointer.

void CDesktopTextField::OnViewInput(CDesktopView& view, const CViewEvent& event)
{
    switch (event.m_Type) {
    case EViewEventType::MouseDown:
        if (TakesUserInput())
            TakeMouseDown(event);
        return;
    case EViewEventType::MouseDrag:
        if (m_Dragging && event.m_Button == EMouseButton::Left && HasKeyboardFocus())
            MoveCaret(BoundaryAt(event.m_Location), true);
        return;
    case EViewEventType::MouseUp:
        if (event.m_Button == EMouseButton::Left)
            m_Dragging = false;
        return;
    default:
        CDesktopControl::OnViewInput(view, event);
        return;
    }
}

void CDesktopTextField::TakeMouseDown(const CViewEvent& event)
{
    if (event.m_Button == EMouseButton::Other) {
        if (!m_Editable)
            return;
        // The middle button pastes the primary selection where it is pressed. The field takes the
        // keyboard first (its edit ends when it gives it up); the text is asked for before the
        // caret moves, as moving it may let the field's own selection go.
        // The field the keyboard leaves ends its edit, whose listener may destroy this one.
        const std::shared_ptr<bool> alive = m_Alive;
        CDesktopWindow* window = GetView().GetWindow();
        if (window == nullptr || !window->MakeFirstResponder(&GetView()) || !IsAlive(alive) || !HasKeyboardFocus())
            return;
        Paste(ESelection::Primary);
        MoveCaret(BoundaryAt(event.m_Location));
        return;
    }
    // A left press gave the field the keyboard already when it takes it.
    if (event.m_Button != EMouseButton::Left || !HasKeyboardFocus())
        return;
    m_Dragging = true;
    if (event.m_ClickCount >= 2)
        SelectWordAt(CharacterAt(event.m_Location));
    else
        MoveCaret(BoundaryAt(event.m_Location), (event.m_Modifiers & kShiftModifier) != 0);
}

void CDesktopTextField::SelectWordAt(std::size_t character)
{
    if (character + 1 >= m_Boundaries.size()) {
        MoveCaret(m_Text.size());
        return;
    }
    const auto kindAt = [this](std::size_t index) {
        return KindOf(
            std::string_view(m_Text).substr(m_Boundaries[index], m_Boundaries[index + 1] - m_Boundaries[index]));
    };
    const ECharacterKind kind = kindAt(character);
    std::size_t first = character, last = character + 1;
    while (first > 0 && kindAt(first - 1) == kind)
        --first;
    while (last + 1 < m_Boundaries.size() && kindAt(last) == kind)
        ++last;
    Select(m_Boundaries[first], m_Boundaries[last]);
    if (HasKeyboardFocus())
        RevealCaret();
}

// Keys.

bool CDesktopTextField::TakeKey(const CViewEvent& event)
{
    if (event.m_Type != EViewEventType::KeyDown)
        return false;
    const bool shift = (event.m_Modifiers & kShiftModifier) != 0;
    // A read-only field takes the keys that select and copy, and no other.
    if (!m_Editable && (event.m_Key == EKey::Return || event.m_Key == EKey::Tab || event.m_Key == EKey::Backspace ||
                        event.m_Key == EKey::Delete))
        return false;
    switch (event.m_Key) {
    case EKey::Return: {
        const std::shared_ptr<bool> alive = m_Alive;
        EndEditing();
        if (IsAlive(alive))
            SelectWhole();
        return true;
    }
    case EKey::Tab:
        // The edit ends here; the window gives the keys to the next key view.
        EndEditing();
        return false;
    case EKey::Backspace:
    case EKey::Delete:
        Erase(event.m_Key == EKey::Delete);
        return true;
    case EKey::Left:
        MoveCaret(shift || m_Anchor == m_Caret ? PreviousBoundary(m_Caret) : GetSelectionStart(), shift);
        return true;
    case EKey::Right:
        MoveCaret(shift || m_Anchor == m_Caret ? NextBoundary(m_Caret) : GetSelectionStart() + GetSelectionLength(),
                  shift);
        return true;
    case EKey::Home:
        MoveCaret(0, shift);
        return true;
    case EKey::End:
        MoveCaret(m_Text.size(), shift);
        return true;
    case EKey::Character:
    case EKey::Space:
        if ((event.m_Modifiers & kControlModifier) != 0)
            return TakeShortcut(event);
        // Keys with Alt or Command are another's shortcuts.
        if ((event.m_Modifiers & (kAltModifier | kCommandModifier)) != 0 || !m_Editable)
            return false;
        return TakeTyping(event);
    default:
        return false;
    }
}

bool CDesktopTextField::TakeTyping(const CViewEvent& event)
{
    // Every character the key types goes in (a composed input types several); control
    // characters type nothing, and a key of nothing else is not the field's.
    std::string typed;
    for (const char32_t character : event.GetTypedText()) {
        if (character >= 0x20 && character != 0x7F)
            typed += EncodeUTF8(character);
    }
    if (typed.empty())
        return false;
    if (m_Text.size() - GetSelectionLength() + typed.size() <= kMaxTextBytes)
        ReplaceSelection(typed);
    return true;
}

bool CDesktopTextField::TakeShortcut(const CViewEvent& event)
{
    if (event.m_Key != EKey::Character)
        return false;
    switch (ShortcutLetter(event)) {
    case 'a':
        SelectWhole();
        return true;
    case 'c':
        Copy();
        return true;
    case 'x':
        if (!m_Editable)
            return false;
        Copy();
        if (m_Anchor != m_Caret)
            ReplaceSelection({});
        return true;
    case 'v':
        if (!m_Editable)
            return false;
        Paste(ESelection::Clipboard);
        return true;
    default:
        return false;
    }
}

// The clipboard and the primary selection.

void CDesktopTextField::Copy()
{
    CDesktop* desktop = GetDesktop();
    if (desktop != nullptr && m_Anchor != m_Caret)
        desktop->SetSelectionText(ESelection::Clipboard, m_Text.substr(GetSelectionStart(), GetSelectionLength()));
}

void CDesktopTextField::Paste(ESelection selection)
{
    CDesktop* desktop = GetDesktop();
    if (desktop == nullptr)
        return;
    desktop->RequestSelectionText(selection, [this, alive = m_Alive](std::optional<std::string> text) {
        if (*alive && text)
            InsertPasted(*text);
    });
}

void CDesktopTextField::InsertPasted(const std::string& text)
{
    // The text comes later: the field may have been disabled or left meanwhile.
    if (!TakesUserInput() || !HasKeyboardFocus() || !m_Editable)
        return;
    const std::string clean = CleanPastedText(text);
    if (clean.empty() || m_Text.size() - GetSelectionLength() + clean.size() > kMaxTextBytes)
        return;
    ReplaceSelection(clean);
}

void CDesktopTextField::UpdatePrimary()
{
    CDesktop* desktop = GetDesktop();
    if (desktop == nullptr)
        return;
    if (m_Anchor != m_Caret)
        desktop->SetSelectionText(ESelection::Primary, m_Text.substr(GetSelectionStart(), GetSelectionLength()), this);
    else
        desktop->ReleaseSelection(ESelection::Primary, this);
}

// Editing.

void CDesktopTextField::ReplaceSelection(const std::string& text)
{
    if (text.empty() && m_Anchor == m_Caret)
        return;
    const std::size_t start = GetSelectionStart();
    std::string edited = m_Text;
    edited.replace(start, GetSelectionLength(), text);
    StoreText(std::move(edited));
    MoveCaret(start + text.size());
    const std::shared_ptr<bool> alive = m_Alive;
    IControlListener* listener = GetListener();
    if (!std::exchange(m_Editing, true) && listener != nullptr) {
        listener->OnTextBeginEditing(*this);
        if (!IsAlive(alive))
            return;
        listener = GetListener();
    }
    if (listener != nullptr)
        listener->OnTextChanged(*this);
}

void CDesktopTextField::Erase(bool forward)
{
    // The character erased is no selection of the user's: the primary selection stays as it is.
    if (m_Anchor == m_Caret) {
        m_Anchor = forward ? m_Caret : PreviousBoundary(m_Caret);
        m_Caret = forward ? NextBoundary(m_Caret) : m_Caret;
    }
    ReplaceSelection({});
}

void CDesktopTextField::MoveCaret(std::size_t position, bool extend)
{
    const std::size_t caret = std::min(position, m_Text.size());
    Select(extend ? m_Anchor : caret, caret);
    if (HasKeyboardFocus())
        RevealCaret();
    else
        m_Scroll = 0.0;
}

void CDesktopTextField::Select(std::size_t anchor, std::size_t caret)
{
    m_Anchor = std::min(anchor, m_Text.size());
    m_Caret = std::min(caret, m_Text.size());
    UpdatePrimary();
    GetView().SetNeedsDisplay();
}

// Character boundaries and positions.

std::size_t CDesktopTextField::BoundaryIndex(std::size_t position) const
{
    return static_cast<std::size_t>(std::lower_bound(m_Boundaries.begin(), m_Boundaries.end(), position) -
                                    m_Boundaries.begin());
}

std::size_t CDesktopTextField::PreviousBoundary(std::size_t position) const
{
    const std::size_t index = BoundaryIndex(position);
    return index == 0 ? 0 : m_Boundaries[index - 1];
}

std::size_t CDesktopTextField::NextBoundary(std::size_t position) const
{
    const auto next = std::upper_bound(m_Boundaries.begin(), m_Boundaries.end(), position);
    return next != m_Boundaries.end() ? *next : m_Text.size();
}

double CDesktopTextField::InnerHeight() const
{
    return GetView().GetSize().height - (m_Bordered ? 2.0 : 0.0);
}

double CDesktopTextField::LineHeight() const
{
    return m_LineHeight > 0 ? m_LineHeight : InnerHeight();
}

cairo_font_extents_t CDesktopTextField::SelectFont(cairo_t* cairo) const
{
    if (m_LineHeight <= 0)
        return SelectControlFont(cairo, InnerHeight());
    SelectControlFont(cairo, m_LineHeight);
    cairo_set_font_size(cairo, m_FontSize);
    cairo_font_extents_t font;
    cairo_font_extents(cairo, &font);
    return font;
}

double CDesktopTextField::LinesTop() const
{
    return (m_Bordered ? 1.0 : 0.0) + (m_LineHeight > 0 ? kFieldPadding : 0.0);
}

double CDesktopTextField::TextLeft() const
{
    return (m_Bordered ? 1.0 : 0.0) + kFieldPadding;
}

double CDesktopTextField::TextWidth() const
{
    return GetView().GetSize().width - 2.0 * TextLeft();
}

const std::vector<double>& CDesktopTextField::Positions() const
{
    const double height = LineHeight();
    if (m_PositionsHeight == height && m_Positions.size() == m_Boundaries.size())
        return m_Positions;
    // Each character as the field draws it (Cairo places a line's glyphs one advance after the
    // other), so that the sums fall where the drawn characters meet.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cairo = cairo_create(scratch);
    SelectFont(cairo);
    m_Positions.assign(1, 0.0);
    for (std::size_t i = 0; i + 1 < m_Boundaries.size(); ++i) {
        const std::string shown =
            ValidUTF8(std::string_view(m_Text).substr(m_Boundaries[i], m_Boundaries[i + 1] - m_Boundaries[i]));
        cairo_text_extents_t extents;
        cairo_text_extents(cairo, shown.c_str(), &extents);
        m_Positions.push_back(m_Positions.back() + extents.x_advance);
    }
    cairo_destroy(cairo);
    cairo_surface_destroy(scratch);
    m_PositionsHeight = height;
    return m_Positions;
}

double CDesktopTextField::PositionOf(std::size_t position) const
{
    return Positions()[std::min(BoundaryIndex(position), m_Boundaries.size() - 1)];
}

CDesktopTextField::CLinePoint CDesktopTextField::LinePointAt(const Core::C2DPoint& point) const
{
    const std::vector<std::size_t> starts = LineStarts();
    const std::size_t line = LineAt(starts, point.y);
    const std::size_t first = starts[line];
    return {first, LineEnd(starts, line), point.x - TextLeft() + GetScrollOffset() + Positions()[first]};
}

std::size_t CDesktopTextField::BoundaryAt(const Core::C2DPoint& point) const
{
    const std::vector<double>& positions = Positions();
    const auto [first, last, x] = LinePointAt(point);
    const std::size_t after = static_cast<std::size_t>(
        std::lower_bound(positions.begin() + first, positions.begin() + last + 1, x) - positions.begin());
    if (after == first)
        return m_Boundaries[first];
    if (after > last)
        return m_Boundaries[last];
    // The nearer of the two boundaries around the point.
    return m_Boundaries[x - positions[after - 1] < positions[after] - x ? after - 1 : after];
}

std::size_t CDesktopTextField::CharacterAt(const Core::C2DPoint& point) const
{
    const std::vector<double>& positions = Positions();
    const auto [first, last, x] = LinePointAt(point);
    const std::size_t after = static_cast<std::size_t>(
        std::upper_bound(positions.begin() + first, positions.begin() + last + 1, x) - positions.begin());
    // Left of the line: its first character; right of it: its last.
    return std::clamp(after == 0 ? std::size_t{0} : after - 1, first, last > first ? last - 1 : first);
}

// Lines.

void CDesktopTextField::SetLines(int lineHeight, double fontSize)
{
    m_LineHeight = std::max(lineHeight, 0);
    m_FontSize = fontSize;
    m_PositionsHeight = -1.0;
    m_Scroll = 0.0;
    GetView().SetNeedsDisplay();
}

void CDesktopTextField::SetEditable(bool editable)
{
    m_Editable = editable;
    GetView().SetNeedsDisplay();
}

std::vector<std::size_t> CDesktopTextField::LineStarts() const
{
    std::vector<std::size_t> starts{0};
    if (m_LineHeight <= 0)
        return starts;
    const std::vector<double>& positions = Positions();
    const double room = TextWidth();
    // The first character after the line's last space: where the line breaks when the room ends.
    std::size_t afterSpace = 0;
    for (std::size_t i = 0; i + 1 < m_Boundaries.size(); ++i) {
        const char byte = m_Text[m_Boundaries[i]];
        if (byte == '\n') {
            starts.push_back(i + 1);
            continue;
        }
        // Spaces stay at the end of the line they end, past its edge if need be.
        if (byte == ' ') {
            afterSpace = i + 1;
            continue;
        }
        while (i > starts.back() && positions[i + 1] - positions[starts.back()] > room)
            starts.push_back(afterSpace > starts.back() ? afterSpace : i);
    }
    return starts;
}

std::size_t CDesktopTextField::LineEnd(const std::vector<std::size_t>& starts, std::size_t line) const
{
    if (line + 1 >= starts.size())
        return m_Boundaries.size() - 1;
    const std::size_t next = starts[line + 1];
    return m_Text[m_Boundaries[next - 1]] == '\n' ? next - 1 : next;
}

std::size_t CDesktopTextField::LineAt(const std::vector<std::size_t>& starts, double viewY) const
{
    const double line = std::floor((viewY - LinesTop()) / LineHeight());
    if (!(line > 0.0))
        return 0;
    return std::min(static_cast<std::size_t>(std::min(line, 1e9)), starts.size() - 1);
}

std::size_t CDesktopTextField::LineOf(const std::vector<std::size_t>& starts, std::size_t boundary)
{
    return static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), boundary) - starts.begin()) - 1;
}

// Scrolling: the caret stays in the room the text shows in, and the text fills that room as far as
// it reaches.

void CDesktopTextField::RevealCaret()
{
    // Lines never scroll.
    if (m_LineHeight > 0)
        return;
    const double caret = PositionOf(m_Caret);
    const double room = TextWidth();
    // The caret's line is a pixel wide.
    if (caret + 1.0 - m_Scroll > room)
        m_Scroll = caret + 1.0 - room;
    if (caret < m_Scroll)
        m_Scroll = caret;
    ClampScroll();
}

void CDesktopTextField::ClampScroll()
{
    m_Scroll = std::clamp(m_Scroll, 0.0, std::max(0.0, Positions().back() + 1.0 - TextWidth()));
}

void CDesktopTextField::SetTextColor(const CDesktopColor& colour)
{
    m_TextColour = colour;
    GetView().SetNeedsDisplay();
}

void CDesktopTextField::SetBackgroundColor(const CDesktopColor& colour)
{
    m_BackgroundColour = colour;
    GetView().SetNeedsDisplay();
}

void CDesktopTextField::SetBordered(bool bordered)
{
    m_Bordered = bordered;
    m_PositionsHeight = -1.0;
    GetView().SetNeedsDisplay();
}

// As a platform field: the text on one line, vertically centred (or on its lines from the top),
// from a small padding on; the selection's highlight behind it and the caret (an empty selection,
// in an editable field) only while the field has the keyboard; clipped to the inside of the border.
void CDesktopTextField::DrawFace(cairo_t* cairo, const C2DRectangle& bounds)
{
    const double inset = m_Bordered ? 1.0 : 0.0;
    const double innerWidth = bounds.width - 2.0 * inset, innerHeight = bounds.height - 2.0 * inset;
    cairo_rectangle(cairo, inset, inset, innerWidth, innerHeight);
    cairo_set_source_rgb(cairo, m_BackgroundColour.red, m_BackgroundColour.green, m_BackgroundColour.blue);
    cairo_fill_preserve(cairo);
    cairo_clip(cairo);

    const cairo_font_extents_t font = SelectFont(cairo);
    const double lineHeight = LineHeight();
    const bool focused = HasKeyboardFocus();
    // The size may have changed since the scroll was set.
    if (focused)
        ClampScroll();
    const double x = TextLeft() - GetScrollOffset();
    const std::vector<std::size_t> starts = LineStarts();
    const double top = LinesTop();
    const std::size_t fitting =
        m_LineHeight > 0
            ? static_cast<std::size_t>(std::max(1.0, std::floor((innerHeight - 2.0 * kFieldPadding) / lineHeight)))
            : 1;
    const std::size_t shown = std::min(starts.size(), fitting);
    for (std::size_t line = 0; line < shown; ++line) {
        const double baseline = CentredBaseline(font, top + double(line) * lineHeight, lineHeight);
        DrawLine(cairo, font, starts, line, x, baseline, line + 1 == shown && shown < starts.size());
    }
    if (!focused || m_Anchor != m_Caret || !m_Editable)
        return;
    const std::size_t caret = BoundaryIndex(m_Caret);
    const std::size_t line = LineOf(starts, caret);
    if (line >= shown)
        return;
    const double baseline = CentredBaseline(font, top + double(line) * lineHeight, lineHeight);
    const double at = std::floor(x + Positions()[caret] - Positions()[starts[line]]) + 0.5;
    cairo_set_source_rgb(cairo, m_TextColour.red, m_TextColour.green, m_TextColour.blue);
    cairo_move_to(cairo, at, baseline - font.ascent);
    cairo_line_to(cairo, at, baseline + font.descent);
    cairo_set_line_width(cairo, 1.0);
    cairo_stroke(cairo);
}

void CDesktopTextField::DrawLine(cairo_t* cairo, const cairo_font_extents_t& font,
                                 const std::vector<std::size_t>& starts, std::size_t line, double x, double baseline,
                                 bool ellipsis) const
{
    const std::vector<double>& positions = Positions();
    const std::size_t first = starts[line], last = LineEnd(starts, line);
    const double left = x - positions[first];
    const std::size_t from = std::max(BoundaryIndex(GetSelectionStart()), first);
    const std::size_t to = std::min(BoundaryIndex(GetSelectionStart() + GetSelectionLength()), last);
    if (HasKeyboardFocus() && from < to) {
        cairo_rectangle(cairo, left + positions[from], baseline - font.ascent, positions[to] - positions[from],
                        font.ascent + font.descent);
        cairo_set_source_rgb(cairo, kSelectionColour.red, kSelectionColour.green, kSelectionColour.blue);
        cairo_fill(cairo);
    }
    std::string shown =
        ValidUTF8(std::string_view(m_Text).substr(m_Boundaries[first], m_Boundaries[last] - m_Boundaries[first]));
    if (ellipsis)
        shown += "\xE2\x80\xA6";
    cairo_set_source_rgb(cairo, m_TextColour.red, m_TextColour.green, m_TextColour.blue);
    cairo_move_to(cairo, x, baseline);
    cairo_show_text(cairo, shown.c_str());
}

}  // namespace Zephal::Desktop
