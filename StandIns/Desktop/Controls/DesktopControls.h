#pragma once

#include "Core/2DRectangle.h"
#include "Desktop/Controls/DesktopMenu.h"
#include "Desktop/Views/DesktopView.h"

#include <memory>
#include <string>
#include <vector>

namespace Zephal::Desktop {

class CDesktopControl;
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
    // so is Space while the control has the keyboard.
    void OnViewInput(CDesktopView& view, const CViewEvent& event) override;
    void OnViewDraw(CDesktopView& view, cairo_surface_t* surface, std::span<const Core::C2DRectangle> rects) override;
    bool AcceptsFirstResponder(CDesktopView&) override { return m_Focusable && TakesUserInput(); }
    void OnViewDestroyed(CDesktopView&) override {}

protected:
    CDesktopControl(const Core::C2DRectangle& frame, bool focusable);
    // Keys are passed on unless the control takes them (true); Space clicks.
    virtual bool TakeKey(const CViewEvent& event);
    // The frame behind the look: a light grey face with a dark border.
    virtual void DrawFrame(cairo_t* cairo, const Core::C2DRectangle& bounds);
    // The look, drawn over the frame.
    virtual void DrawFace(cairo_t*, const Core::C2DRectangle&) {}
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

// A one-line text field. Text set from code raises nothing. Typing (keys while the field is its
// window's first responder) inserts characters over the selection, Backspace and Delete remove,
// Left, Right, Home and End move the caret; the first change of an edit begins it. Return and Tab
// end the edit and select the whole text; giving up the keyboard ends it too. Every other key
// (Escape, key releases: Return's release among them) goes on to the window.
class CDesktopTextField : public CDesktopControl
{
public:
    explicit CDesktopTextField(const Core::C2DRectangle& frame = {0, 0, 75, 23});

    // Null is "". The caret goes to the end.
    void SetText(const char* text);
    const std::string& GetText() const { return m_Text; }
    // Selects the whole text and makes the field its window's first responder.
    void SelectAll();
    // The selection in bytes of the UTF-8 text; an empty one is the caret.
    std::size_t GetSelectionStart() const { return m_SelectionStart; }
    std::size_t GetSelectionLength() const { return m_SelectionLength; }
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

    bool ResignFirstResponder(CDesktopView& view) override;

protected:
    bool TakeKey(const CViewEvent& event) override;
    void DrawFace(cairo_t* cairo, const Core::C2DRectangle& bounds) override;
    bool BecomeFirstResponder(CDesktopView& view) override;

private:
    static constexpr double kFieldPadding = 3.0;
    static constexpr CDesktopColor kSelectionColour{0.70, 0.84, 1.0};

    bool HasKeyboardFocus() const;
    // The width of the text's first bytes as drawn with the context's font.
    double TextAdvance(cairo_t* cairo, std::size_t bytes) const;
    void ReplaceSelection(const std::string& text);
    void Erase(bool forward);
    void MoveCaret(std::size_t position);
    std::size_t PreviousBoundary(std::size_t position) const;
    std::size_t NextBoundary(std::size_t position) const;

    std::string m_Text;
    std::size_t m_SelectionStart = 0;
    std::size_t m_SelectionLength = 0;
    bool m_Editing = false;
    CDesktopColor m_TextColour;
    CDesktopColor m_BackgroundColour{1.0, 1.0, 1.0};
    bool m_Bordered = true;
};

}  // namespace Zephal::Desktop
