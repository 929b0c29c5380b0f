#pragma once

#include "Core/2DRectangle.h"
#include "Desktop/Controls/DesktopMenu.h"
#include "Desktop/Views/DesktopView.h"
#include "Desktop/Views/Selection.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Zephal::Desktop {

class CDesktop;
class CDesktopControl;
class CDesktopList;
class CDesktopPopUpList;
class CDesktopTextField;
class CDesktopWindow;

// A colour of the desktop's controls: red, green and blue, each 0 to 1.
struct CDesktopColor
{
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    bool operator==(const CDesktopColor&) const = default;
};

// The ring around the control that has the keys.
constexpr CDesktopColor kFocusRingColour{0.22, 0.52, 0.95};

// Where a control's title lies in its box.
enum class ETitleAlign
{
    Left,
    Centre
};

// Draws a control's title as the text field draws its text: one line of the controls' font,
// vertically centred in box (control coordinates), clipped to it; black, or grey while the control
// is disabled. Bytes that are not UTF-8 show as U+FFFD.
void DrawControlTitle(cairo_t* cairo, const std::string& title, const Core::C2DRectangle& box, ETitleAlign align,
                      bool enabled, bool bold = false);
// The width a title takes when drawn in a box of the given height.
double MeasureControlTitle(const std::string& title, int boxHeight, bool bold = false);

// What a control tells its client (the platform's widget over it) when the user acts on it. Calls
// come on the control's thread; the control may be destroyed from inside them.
class IControlListener
{
public:
    // A button was clicked, or a check box (its state already toggled).
    virtual void OnControlClicked(CDesktopControl&) {}
    // An item of a pop-up list was chosen; it is selected already.
    virtual void OnItemChosen(CDesktopPopUpList&, int) {}
    // Editing of a text field: its first change, each change (the text already holds it), and the
    // end (Return, Tab, or the field giving up the keyboard), once per edit.
    virtual void OnTextBeginEditing(CDesktopTextField&) {}
    virtual void OnTextChanged(CDesktopTextField&) {}
    virtual void OnTextEndEditing(CDesktopTextField&) {}
    // The user moved a list's highlight (it is there already), or opened a row (a double click).
    virtual void OnListHighlightChanged(CDesktopList&) {}
    virtual void OnListRowOpened(CDesktopList&, int) {}

protected:
    virtual ~IControlListener() = default;
};

// A native control of the headless desktop: a view of its own (made with the control, which holds
// a reference on it and is its owner at first) with the control's look and its reactions to the
// user. A client that makes itself the view's owner hands the control whatever it leaves to the
// native control by calling the control's view-owner operations (its default handling): input,
// drawing, the first-responder questions. Keys a control does not take go on to its window
// (CDesktopWindow::PassKeyOn). Settings made from code raise nothing; only the user's actions
// reach the listener. One thread, the desktop's.
class CDesktopControl : public IViewOwner
{
public:
    CDesktopControl(const CDesktopControl&) = delete;
    CDesktopControl& operator=(const CDesktopControl&) = delete;
    // Lets go of the view (and stops being its owner when it still is).
    ~CDesktopControl() override;

    CDesktopView& GetView() const { return *m_View; }
    void SetListener(IControlListener* listener) { m_Listener = listener; }

    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_Enabled; }
    // The user can act on the control: enabled, shown, in a window that is not closed.
    bool TakesUserInput() const;
    // A click of the user as the control's look takes it (nothing unless it takes user input).
    virtual void UserClick() {}

    // Default handling. A left press and its release inside the view are a click (UserClick), and
    // so is Space while the control has the keyboard. A control with the keys in the key window
    // draws a focus ring over its look.
    void OnViewInput(CDesktopView& view, const CViewEvent& event) override;
    void OnViewDraw(CDesktopView& view, cairo_surface_t* surface, std::span<const Core::C2DRectangle> rects) override;
    bool AcceptsFirstResponder(CDesktopView&) override { return m_Focusable && TakesUserInput(); }
    bool BecomeFirstResponder(CDesktopView& view) override;
    bool ResignFirstResponder(CDesktopView& view) override;
    void OnViewDestroyed(CDesktopView&) override {}

protected:
    CDesktopControl(const Core::C2DRectangle& frame, bool focusable);
    // Keys are passed on unless the control takes them (true); Space clicks.
    virtual bool TakeKey(const CViewEvent& event);
    // The frame behind the look: a light grey face with a dark border.
    virtual void DrawFrame(cairo_t* cairo, const Core::C2DRectangle& bounds);
    // The look, drawn over the frame.
    virtual void DrawFace(cairo_t*, const Core::C2DRectangle&) {}
    // The focus ring, drawn over the look: a blue band along the inside of a box (the bounds).
    virtual void DrawFocusRing(cairo_t* cairo, const Core::C2DRectangle& bounds);
    IControlListener* GetListener() const { return m_Listener; }
    static bool IsAlive(const std::shared_ptr<bool>& alive) { return *alive; }

    std::shared_ptr<bool> m_Alive;

private:
    friend class CDesktop;

    CDesktopView* m_View;
    IControlListener* m_Listener = nullptr;
    bool m_Enabled = true;
    bool m_Focusable;
    bool m_Pressed = false;
};

// A push button with a title. Return clicks the default button of the key window
// (CDesktopWindow::SetDefaultButton); PerformClick clicks from code as if the user had.
class CDesktopButton : public CDesktopControl
{
public:
    explicit CDesktopButton(const Core::C2DRectangle& frame = {0, 0, 80, 25});
    ~CDesktopButton() override;

    // Null is ""; the button draws again.
    void SetTitle(const char* title);
    const std::string& GetTitle() const { return m_Title; }
    // The window whose default button this is, null for none.
    CDesktopWindow* GetDefaultOf() const { return m_DefaultOf; }
    // Highlights and tells the listener once; nothing while disabled.
    void PerformClick();
    int GetHighlightCount() const { return m_Highlights; }
    void UserClick() override;
    // Where the title draws, centred: the face inside the border and the default button's ring.
    Core::C2DRectangle GetTitleRect() const;

protected:
    void DrawFace(cairo_t* cairo, const Core::C2DRectangle& bounds) override;

private:
    friend class CDesktopWindow;

    std::string m_Title;
    CDesktopWindow* m_DefaultOf = nullptr;
    int m_Highlights = 0;
};

// A check box, or with the push look an on/off push button; its state is on or off (no mixed
// state). A user click toggles the state, then tells the listener.
class CDesktopCheckBox : public CDesktopControl
{
public:
    explicit CDesktopCheckBox(const Core::C2DRectangle& frame = {0, 0, 18, 18});

    // Null is ""; the box draws again.
    void SetTitle(const char* title);
    const std::string& GetTitle() const { return m_Title; }
    void SetChecked(bool checked);
    bool IsChecked() const { return m_Checked; }
    void SetPushLook(bool pushLook);
    bool HasPushLook() const { return m_PushLook; }
    void UserClick() override;

    // The square box at the left (the check box look), in control coordinates.
    Core::C2DRectangle GetBoxRect() const;
    // Where the title draws: right of the box, or the whole face with the push look.
    Core::C2DRectangle GetTitleRect() const;

protected:
    // The check box look draws no frame of its own: its box and title lie on what is behind.
    void DrawFrame(cairo_t* cairo, const Core::C2DRectangle& bounds) override;
    void DrawFace(cairo_t* cairo, const Core::C2DRectangle& bounds) override;

private:
    static constexpr int kBoxSide = 14;
    static constexpr int kTitleGap = 5;

    void DrawPushFace(cairo_t* cairo, const Core::C2DRectangle& bounds);
    void DrawBoxFace(cairo_t* cairo);

    std::string m_Title;
    bool m_Checked = false;
    bool m_PushLook = false;
};

// A pop-up list: a closed button showing the selected item that opens its items as a pop-up menu
// when clicked. Items are appended and addressed by index; the selection is one item or none
// (-1). A user choice selects the item, then tells the listener.
class CDesktopPopUpList : public CDesktopControl
{
public:
    explicit CDesktopPopUpList(const Core::C2DRectangle& frame = {0, 0, 80, 25});

    // Null titles are empty. Returns the new item's index; the first item added is selected.
    int AddItem(const char* title);
    int GetItemCount() const { return static_cast<int>(m_Items.size()); }
    // The item's title, "" outside the list.
    const std::string& GetItemTitle(int index) const;
    // An index outside the list selects nothing.
    void SelectItem(int index);
    int GetSelectedIndex() const { return m_Selected; }
    // The user chooses an item from the opened list (nothing for an index outside it).
    void UserChoose(int index);
    // Opens the items as a pop-up menu at the list's top-left corner, the selected item checked.
    void UserClick() override;
    // Where the selected item's title draws: left of the opening arrow.
    Core::C2DRectangle GetTitleRect() const;

protected:
    void DrawFace(cairo_t* cairo, const Core::C2DRectangle& bounds) override;

private:
    static constexpr int kTitlePadding = 6;
    static constexpr int kArrowWidth = 18;

    std::vector<std::string> m_Items;
    int m_Selected = -1;
};

// A one-line text field, edited as desktop fields are. Text set from code raises nothing. While the
// field is its window's first responder: typing inserts characters over the selection, Backspace
// and Delete remove, Left, Right, Home and End move the caret and select with Shift; a click places
// the caret, a drag or a Shift click selects, a double click selects a word; Ctrl+A selects all,
// Ctrl+C, Ctrl+X and Ctrl+V copy, cut and paste through the desktop's clipboard, and a middle click
// pastes the primary selection (which holds the field's selection while it has one). Pasted text
// is cleaned: invalid UTF-8 shows as U+FFFD, line breaks at its ends go and those within it become
// a space, tabs become spaces and other control characters go. The user's typing and pastes keep
// the text within kMaxTextBytes: one that would pass it changes nothing. The first change of an
// edit begins it; Return ends it and selects the whole text; Tab ends it and goes on to the window,
// which gives the keys to the next key view; giving up the keyboard ends it too. A field that gets
// the keys from Tab selects its whole text. Every other key (Escape, other shortcuts, key releases:
// Return's among them) goes on to the window. The field shows its text from its start while it has
// no keyboard, and when its whole text is selected from code; otherwise it scrolls so that the
// caret stays in sight.
class CDesktopTextField : public CDesktopControl
{
public:
    static constexpr std::size_t kMaxTextBytes = 4096;
    // How far the text stands in from the field's sides (inside the border).
    static constexpr int kFieldPadding = 3;

    explicit CDesktopTextField(const Core::C2DRectangle& frame = {0, 0, 75, 23});

    // Null is "". The caret goes to the end.
    void SetText(const char* text);
    const std::string& GetText() const { return m_Text; }
    // Selects the whole text, shown from its start, and makes the field its window's first responder.
    void SelectAll();
    // The selection in bytes of the UTF-8 text; an empty one is the caret.
    std::size_t GetSelectionStart() const { return std::min(m_Anchor, m_Caret); }
    std::size_t GetSelectionLength() const { return m_Anchor > m_Caret ? m_Anchor - m_Caret : m_Caret - m_Anchor; }
    // The end of the selection that Shift and a drag move (the caret when the selection is empty).
    std::size_t GetCaret() const { return m_Caret; }
    // How far the text is scrolled to the left, in pixels: 0 shows it from its start.
    double GetScrollOffset() const { return HasKeyboardFocus() && m_LineHeight <= 0 ? m_Scroll : 0.0; }
    bool IsEditing() const { return m_Editing; }
    // Ends the edit under way (the listener's OnTextEndEditing); nothing when none is.
    void EndEditing();
    // The look: black text on white inside a border unless set otherwise.
    void SetTextColor(const CDesktopColor& colour);
    const CDesktopColor& GetTextColor() const { return m_TextColour; }
    void SetBackgroundColor(const CDesktopColor& colour);
    const CDesktopColor& GetBackgroundColor() const { return m_BackgroundColour; }
    void SetBordered(bool bordered);
    bool IsBordered() const { return m_Bordered; }
    // Read-only, the text is the user's to select and copy, not to change: nothing is typed, cut,
    // pasted or erased, no caret shows, and the keys the field does not take (Return, Escape, Tab,
    // Space) go on to its window. Editable unless set.
    void SetEditable(bool editable);
    bool IsEditable() const { return m_Editable; }
    // Lines lineHeight pixels high, kFieldPadding in from the field's top and bottom (as from its
    // sides), in the controls' font at fontSize points:
    // the text wraps at spaces to the field's width (a word wider than that is cut) and breaks at
    // line feeds, and never scrolls; a field too low for every line shows those that fit, the last
    // ending in an ellipsis. A lineHeight of 0 gives one line, vertically centred, scrolled to the
    // caret (the default).
    void SetLines(int lineHeight, double fontSize);
    // The lines the text takes at the field's width (1 for a one-line field).
    std::size_t GetLineCount() const { return LineStarts().size(); }

    // The pointer places the caret and selects; keys go to the control's default handling.
    void OnViewInput(CDesktopView& view, const CViewEvent& event) override;
    bool ResignFirstResponder(CDesktopView& view) override;
    void OnSelectedAsKeyView(CDesktopView&) override { SelectWhole(); }

protected:
    bool TakeKey(const CViewEvent& event) override;
    void DrawFace(cairo_t* cairo, const Core::C2DRectangle& bounds) override;

private:
    static constexpr CDesktopColor kSelectionColour{0.70, 0.84, 1.0};

    bool HasKeyboardFocus() const;
    CDesktop* GetDesktop() const;
    // Keys with Control: the field's shortcuts (true when taken).
    bool TakeShortcut(const CViewEvent& event);
    bool TakeTyping(const CViewEvent& event);
    void TakeMouseDown(const CViewEvent& event);
    void Paste(ESelection selection);
    void InsertPasted(const std::string& text);
    void Copy();
    void ReplaceSelection(const std::string& text);
    void Erase(bool forward);
    // Moves the caret: with extend the anchor stays (a selection), else it follows.
    void MoveCaret(std::size_t position, bool extend = false);
    void Select(std::size_t anchor, std::size_t caret);
    void SelectWhole();
    void SelectWordAt(std::size_t character);
    // The primary selection holds the field's selection while it has one.
    void UpdatePrimary();
    void StoreText(std::string text);

    // Character boundaries (byte offsets, 0 and the text's size among them) and where each lies
    // from the text's start as drawn, measured with the font of the field's height when asked.
    std::size_t BoundaryIndex(std::size_t position) const;
    std::size_t PreviousBoundary(std::size_t position) const;
    std::size_t NextBoundary(std::size_t position) const;
    const std::vector<double>& Positions() const;
    double PositionOf(std::size_t position) const;
    // The line under a point of the view (its first and last boundary index) and the point's
    // distance from the text's start as the characters' positions count it.
    struct CLinePoint
    {
        std::size_t first;
        std::size_t last;
        double x;
    };
    CLinePoint LinePointAt(const Core::C2DPoint& point) const;
    // The boundary nearest to a point of the view, and the character under it (its index).
    std::size_t BoundaryAt(const Core::C2DPoint& point) const;
    std::size_t CharacterAt(const Core::C2DPoint& point) const;
    // The room the text shows in: from its left edge (view coordinates), that wide.
    // Where the first line starts: below the border and, in a field of lines, the padding (so that
    // a focus ring drawn inside the field stays clear of the text).
    double LinesTop() const;
    double TextLeft() const;
    double TextWidth() const;
    double InnerHeight() const;
    // The font as the field draws its text; the height of each line.
    cairo_font_extents_t SelectFont(cairo_t* cairo) const;
    double LineHeight() const;
    // Where each line starts (indices of m_Boundaries), the first at 0; the end of line k
    // (a boundary index, before the line feed that ends it); the line of the point, and the line
    // that holds a boundary (a boundary where a line wraps starts the next one).
    std::vector<std::size_t> LineStarts() const;
    std::size_t LineEnd(const std::vector<std::size_t>& starts, std::size_t line) const;
    std::size_t LineAt(const std::vector<std::size_t>& starts, double viewY) const;
    static std::size_t LineOf(const std::vector<std::size_t>& starts, std::size_t boundary);
    // One line of the text at a baseline, with the selection's highlight behind it while the field
    // has the keyboard, and an ellipsis after it when asked.
    void DrawLine(cairo_t* cairo, const cairo_font_extents_t& font, const std::vector<std::size_t>& starts,
                  std::size_t line, double x, double baseline, bool ellipsis) const;
    void RevealCaret();
    void ClampScroll();

    std::string m_Text;
    std::size_t m_Anchor = 0;
    std::size_t m_Caret = 0;
    double m_Scroll = 0.0;
    bool m_Dragging = false;
    bool m_Editing = false;
    CDesktopColor m_TextColour;
    CDesktopColor m_BackgroundColour{1.0, 1.0, 1.0};
    bool m_Bordered = true;
    bool m_Editable = true;
    int m_LineHeight = 0;
    double m_FontSize = 0.0;
    std::vector<std::size_t> m_Boundaries{0};
    mutable std::vector<double> m_Positions;
    mutable double m_PositionsHeight = -1.0;
};

}  // namespace Zephal::Desktop
