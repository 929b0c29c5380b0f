#include "Desktop/Controls/DesktopControls.h"

#include "Desktop/Controls/ControlText.h"
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopGeometry.h"
#include "Desktop/Views/DesktopRef.h"
#include "Desktop/Views/DesktopWindow.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Zephal::Desktop {

using Core::C2DPoint;
using Core::C2DRectangle;

void DrawControlTitle(cairo_t* cairo, const std::string& title, const C2DRectangle& box, ETitleAlign align,
                      bool enabled, bool bold)
{
    if (title.empty() || box.width <= 0 || box.height <= 0)
        return;
    // The clip, font and colour changes stay between save and restore, so the caller's context is
    // unchanged.
    cairo_save(cairo);
    cairo_rectangle(cairo, box.x, box.y, box.width, box.height);
    cairo_clip(cairo);
    const cairo_font_extents_t font = SelectControlFont(cairo, box.height, bold);
    const std::string shown = ValidUTF8(title);
    cairo_text_extents_t extents;
    cairo_text_extents(cairo, shown.c_str(), &extents);
    // A title wider than its box starts at the box's left edge, so its beginning stays readable.
    const double spare = box.width - extents.x_advance;
    // Example: box x 3, width 100, advance 41 gives spare 59, offset 29, x 32.
    const double x = box.x + (align == ETitleAlign::Centre && spare > 0.0 ? std::floor(spare / 2.0) : 0.0);
    SetGrey(cairo, enabled ? 0.0 : 0.55);
    cairo_move_to(cairo, x, std::round(CentredBaseline(font, box.y, box.height)));
    cairo_show_text(cairo, shown.c_str());
    cairo_restore(cairo);
}

// The control base.

CDesktopControl::CDesktopControl(const C2DRectangle& frame, bool focusable)
    : m_Alive(std::make_shared<bool>(true)), m_View(CDesktopView::Create(frame)), m_Focusable(focusable)
{
    // The alive flag is shared, so copies held by posted calls or menu tracking see it turn false
    // when the control goes.
    m_View->SetOwner(this);
}

CDesktopControl::~CDesktopControl()
{
    *m_Alive = false;
    // The owner is cleared only if the view still points at this control; the view is then
    // released.
    if (m_View->GetOwner() == this)
        m_View->SetOwner(nullptr);
    m_View->Release();
}

void CDesktopControl::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    m_Enabled = enabled;
    // Dropping the press means a press begun before disabling cannot click on release.
    m_Pressed = false;
    m_View->SetNeedsDisplay();
}

bool CDesktopControl::TakesUserInput() const
{
    const CDesktopWindow* window = m_View->GetWindow();
    // Enabled is not enough: the view must be in an open window and neither it nor any ancestor
    // hidden.
    return m_Enabled && window != nullptr && !window->IsClosed() && !m_View->IsHiddenOrHasHiddenAncestor();
}

void CDesktopControl::OnViewInput(CDesktopView& view, const CViewEvent& event)
{
    switch (event.m_Type) {
    case EViewEventType::MouseDown:
        if (event.m_Button == EMouseButton::Left)
            m_Pressed = TakesUserInput();
        return;
    case EViewEventType::MouseUp:
        // std::exchange clears the press either way. A click needs a counted press and a release
        // inside the bounds, so dragging off cancels.
        if (event.m_Button == EMouseButton::Left && std::exchange(m_Pressed, false) &&
            ContainsPoint(view.GetBounds(), event.m_Location))
            UserClick();
        return;
    case EViewEventType::KeyDown:
    case EViewEventType::KeyUp:
        break;
    default:
        return;
    }
    // Copies of the alive flag and a TDesktopRef on the view are held for the length of the key
    // handling, which may run listener code.
    const std::shared_ptr<bool> alive = m_Alive;
    const TDesktopRef<CDesktopView> keep(&view);
    if (TakesUserInput() && TakeKey(event))
        return;
    // Keys the control does not take go on to its window.
    if (CDesktopWindow* window = view.GetWindow())
        window->PassKeyOn(event);
}

bool CDesktopControl::TakeKey(const CViewEvent& event)
{
    // Space is taken on both down and up, so neither reaches the window, but only key-down clicks.
    if (event.m_Key != EKey::Space)
        return false;
    if (event.m_Type == EViewEventType::KeyDown)
        UserClick();
    return true;
}

void CDesktopControl::OnViewDraw(CDesktopView& view, cairo_surface_t* surface, std::span<const C2DRectangle>)
{
    cairo_t* cairo = cairo_create(surface);
    const C2DRectangle bounds = view.GetBounds();
    cairo_set_line_width(cairo, 1.0);
    DrawFrame(cairo, bounds);
    // Saving around DrawFace keeps its line width and colour out of the focus ring.
    cairo_save(cairo);
    DrawFace(cairo, bounds);
    cairo_restore(cairo);
    if (view.IsFocused() && TakesUserInput())
        DrawFocusRing(cairo, bounds);
    cairo_destroy(cairo);
}

void CDesktopControl::DrawFocusRing(cairo_t* cairo, const C2DRectangle& bounds)
{
    // With a 2-pixel line on a rectangle inset by 1, the ring covers the outer two pixels.
    cairo_rectangle(cairo, bounds.x + 1.0, bounds.y + 1.0, bounds.width - 2.0, bounds.height - 2.0);
    cairo_set_source_rgb(cairo, kFocusRingColour.red, kFocusRingColour.green, kFocusRingColour.blue);
    cairo_set_line_width(cairo, 2.0);
    cairo_stroke(cairo);
}

bool CDesktopControl::BecomeFirstResponder(CDesktopView& view)
{
    // Focus changes always succeed and redraw, so the ring appears or goes.
    view.SetNeedsDisplay();
    return true;
}

bool CDesktopControl::ResignFirstResponder(CDesktopView& view)
{
    view.SetNeedsDisplay();
    return true;
}

void CDesktopControl::DrawFrame(cairo_t* cairo, const C2DRectangle& bounds)
{
    // The border's lines lie on pixel centres, so they draw crisp.
    cairo_rectangle(cairo, 0, 0, bounds.width, bounds.height);
    // Disabled controls get a darker fill and a lighter border.
    SetGrey(cairo, m_Enabled ? 0.9 : 0.8);
    cairo_fill(cairo);
    cairo_rectangle(cairo, 0.5, 0.5, bounds.width - 1.0, bounds.height - 1.0);
    SetGrey(cairo, m_Enabled ? 0.3 : 0.6);
    cairo_stroke(cairo);
}

double MeasureControlTitle(const std::string& title, int boxHeight, bool bold)
{
    // A 1×1 scratch surface only supplies a context for the font. The same font choice and
    // ValidUTF8 as DrawControlTitle keep the measured width equal to the drawn one for the same
    // box height.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cairo = cairo_create(scratch);
    SelectControlFont(cairo, boxHeight, bold);
    const std::string shown = ValidUTF8(title);
    cairo_text_extents_t extents;
    cairo_text_extents(cairo, shown.c_str(), &extents);
    cairo_destroy(cairo);
    cairo_surface_destroy(scratch);
    return extents.x_advance;
}

// Push button.

CDesktopButton::CDesktopButton(const C2DRectangle& frame) : CDesktopControl(frame, true)
{
}

CDesktopButton::~CDesktopButton()
{
    // Unlinks from its window so the window keeps no pointer to a destroyed button.
    if (m_DefaultOf != nullptr)
        m_DefaultOf->SetDefaultButton(nullptr);
}

void CDesktopButton::SetTitle(const char* title)
{
    m_Title = title != nullptr ? title : "";
    GetView().SetNeedsDisplay();
}

void CDesktopButton::PerformClick()
{
    // Checks only enabled, not TakesUserInput; the default-button path has already checked, and
    // UserClick checks before calling.
    if (!IsEnabled())
        return;
    ++m_Highlights;
    GetView().SetNeedsDisplay();
    if (IControlListener* listener = GetListener())
        listener->OnControlClicked(*this);
}

void CDesktopButton::UserClick()
{
    if (TakesUserInput())
        PerformClick();
}

C2DRectangle CDesktopButton::GetTitleRect() const
{
    const Core::C2DSize size = GetView().GetSize();
    // Example: an 80×24 button gives {3, 2, 74, 20}, with both sides clamped at 0.
    return {3, 2, std::max(0, size.width - 6), std::max(0, size.height - 4)};
}

void CDesktopButton::DrawFace(cairo_t* cairo, const C2DRectangle& bounds)
{
    // The default button gets a blue ring just inside the frame, with the 1-pixel width set in
    // OnViewDraw.
    if (m_DefaultOf != nullptr) {
        cairo_set_source_rgb(cairo, 0.2, 0.4, 0.9);
        cairo_rectangle(cairo, 1.5, 1.5, bounds.width - 3.0, bounds.height - 3.0);
        cairo_stroke(cairo);
    }
    DrawControlTitle(cairo, m_Title, GetTitleRect(), ETitleAlign::Centre, IsEnabled());
}

// Check box.

CDesktopCheckBox::CDesktopCheckBox(const C2DRectangle& frame) : CDesktopControl(frame, true)
{
}

void CDesktopCheckBox::SetTitle(const char* title)
{
    m_Title = title != nullptr ? title : "";
    GetView().SetNeedsDisplay();
}

void CDesktopCheckBox::SetChecked(bool checked)
{
    if (checked == m_Checked)
        return;
    m_Checked = checked;
    GetView().SetNeedsDisplay();
}

void CDesktopCheckBox::SetPushLook(bool pushLook)
{
    m_PushLook = pushLook;
    GetView().SetNeedsDisplay();
}

void CDesktopCheckBox::UserClick()
{
    if (!TakesUserInput())
        return;
    // The state flips before the listener is told, so the listener sees the new value.
    SetChecked(!m_Checked);
    if (IControlListener* listener = GetListener())
        listener->OnControlClicked(*this);
}

C2DRectangle CDesktopCheckBox::GetBoxRect() const
{
    const Core::C2DSize size = GetView().GetSize();
    // A view smaller than kBoxSide shrinks the box to fit; it is centred vertically at the left
    // edge.
    const int side = std::max(0, std::min({kBoxSide, size.width, size.height}));
    return {0, (size.height - side) / 2, side, side};
}

C2DRectangle CDesktopCheckBox::GetTitleRect() const
{
    const Core::C2DSize size = GetView().GetSize();
    if (m_PushLook)
        return {3, 2, std::max(0, size.width - 6), std::max(0, size.height - 4)};
    // Without push look, the title starts after the box and kTitleGap.
    const int left = GetBoxRect().width + kTitleGap;
    return {left, 0, std::max(0, size.width - left), size.height};
}

void CDesktopCheckBox::DrawFrame(cairo_t* cairo, const C2DRectangle& bounds)
{
    // The box look draws no frame or background fill.
    if (m_PushLook)
        CDesktopControl::DrawFrame(cairo, bounds);
}

void CDesktopCheckBox::DrawFace(cairo_t* cairo, const C2DRectangle& bounds)
{
    if (m_PushLook)
        DrawPushFace(cairo, bounds);
    else
        DrawBoxFace(cairo);
    DrawControlTitle(cairo, m_Title, GetTitleRect(), m_PushLook ? ETitleAlign::Centre : ETitleAlign::Left, IsEnabled());
}

void CDesktopCheckBox::DrawPushFace(cairo_t* cairo, const C2DRectangle& bounds)
{
    // On: the button stays pressed in, a darker face inside the border; the title stays readable.
    if (!m_Checked)
        return;
    cairo_rectangle(cairo, 1, 1, bounds.width - 2.0, bounds.height - 2.0);
    SetGrey(cairo, IsEnabled() ? 0.7 : 0.75);
    cairo_fill(cairo);
}

void CDesktopCheckBox::DrawBoxFace(cairo_t* cairo)
{
    const C2DRectangle box = GetBoxRect();
    if (box.width <= 0)
        return;
    cairo_rectangle(cairo, box.x + 0.5, box.y + 0.5, box.width - 1.0, box.height - 1.0);
    SetGrey(cairo, IsEnabled() ? 1.0 : 0.85);
    // fill_preserve keeps the path, so the same rectangle is stroked as the border.
    cairo_fill_preserve(cairo);
    SetGrey(cairo, IsEnabled() ? 0.3 : 0.6);
    cairo_stroke(cairo);
    if (!m_Checked)
        return;
    SetGrey(cairo, IsEnabled() ? 0.1 : 0.55);
    // The check mark is a polyline placed at fixed fractions of the box, so it scales with it.
    cairo_move_to(cairo, box.x + box.width * 0.2, box.y + box.height * 0.5);
    cairo_line_to(cairo, box.x + box.width * 0.45, box.y + box.height * 0.78);
    cairo_line_to(cairo, box.x + box.width * 0.8, box.y + box.height * 0.22);
    cairo_set_line_width(cairo, 2.0);
    cairo_stroke(cairo);
}

// Pop-up list.

CDesktopPopUpList::CDesktopPopUpList(const C2DRectangle& frame) : CDesktopControl(frame, true)
{
}

int CDesktopPopUpList::AddItem(const char* title)
{
    m_Items.emplace_back(title != nullptr ? title : "");
    // The first item added is selected automatically; the return value is the new item's index.
    if (m_Selected < 0)
        SelectItem(0);
    return GetItemCount() - 1;
}

const std::string& CDesktopPopUpList::GetItemTitle(int index) const
{
    // A static empty string keeps the returned reference valid for an out-of-range index,
    // including -1 for no selection.
    static const std::string kNone;
    return index >= 0 && index < GetItemCount() ? m_Items[static_cast<std::size_t>(index)] : kNone;
}

void CDesktopPopUpList::SelectItem(int index)
{
    // Any out-of-range index means no selection (-1).
    const int selected = index >= 0 && index < GetItemCount() ? index : -1;
    if (selected == m_Selected)
        return;
    m_Selected = selected;
    GetView().SetNeedsDisplay();
}

void CDesktopPopUpList::UserChoose(int index)
{
    if (!TakesUserInput() || index < 0 || index >= GetItemCount())
        return;
    SelectItem(index);
    // The listener is told even when the chosen item was already selected.
    if (IControlListener* listener = GetListener())
        listener->OnItemChosen(*this, index);
}

void CDesktopPopUpList::UserClick()
{
    if (!TakesUserInput() || m_Items.empty())
        return;
    // The menu is rebuilt from the items on each click, with the current item checked.
    CDesktopMenu menu;
    for (const std::string& item : m_Items)
        menu.AddItem(item.c_str());
    menu.SetItemChecked(m_Selected, true);
    C2DPoint corner;
    // The view's corner (0, 0) is converted to screen coordinates, so the menu opens over the
    // list.
    GetView().ConvertToScreen(corner);
    const Core::C2DSize size = GetView().GetSize();
    // The list may go while its menu shows (a call run by the tracking).
    const std::shared_ptr<bool> alive = m_Alive;
    const int chosen = menu.ShowForButton({corner.x, corner.y, size.width, size.height}, m_Selected,
                                          GetView().GetWindow()->GetDesktop());
    // A negative result means nothing was chosen.
    if (chosen >= 0 && IsAlive(alive))
        UserChoose(chosen);
}

C2DRectangle CDesktopPopUpList::GetTitleRect() const
{
    const Core::C2DSize size = GetView().GetSize();
    // kArrowWidth is left free at the right for the arrow.
    return {kTitlePadding, 2, std::max(0, size.width - kTitlePadding - kArrowWidth), std::max(0, size.height - 4)};
}

void CDesktopPopUpList::DrawFace(cairo_t* cairo, const C2DRectangle& bounds)
{
    DrawControlTitle(cairo, GetItemTitle(m_Selected), GetTitleRect(), ETitleAlign::Left, IsEnabled());
    // The opening arrow at the right.
    SetGrey(cairo, IsEnabled() ? 0.2 : 0.55);
    // Example: a 100×20 list gets a triangle at (88,8), (94,8), (91,12).
    const double x = bounds.width - 12.0;
    const double y = bounds.height * 0.5;
    cairo_move_to(cairo, x, y - 2.0);
    cairo_line_to(cairo, x + 6.0, y - 2.0);
    cairo_line_to(cairo, x + 3.0, y + 2.0);
    cairo_close_path(cairo);
    cairo_fill(cairo);
}

// A window's default button: defined with the buttons, since the window and the desktop know
// buttons only by name.

void CDesktopWindow::SetDefaultButton(CDesktopButton* button)
{
    if (button == m_DefaultButton)
        return;
    // The link is kept both ways: the old button forgets this window first.
    if (CDesktopButton* old = std::exchange(m_DefaultButton, nullptr))
        old->m_DefaultOf = nullptr;
    if (button == nullptr)
        return;
    // A button that was default elsewhere is taken from that window, so a button is default of at
    // most one window.
    if (button->m_DefaultOf != nullptr)
        button->m_DefaultOf->m_DefaultButton = nullptr;
    button->m_DefaultOf = this;
    m_DefaultButton = button;
}

bool CDesktop::ClickDefaultButtonFor(CDesktopWindow& window, const CViewEvent& event)
{
    // Only a Return key-down reaches the default button.
    if (event.m_Type != EViewEventType::KeyDown || event.m_Key != EKey::Return || window.m_DefaultButton == nullptr)
        return false;
    CDesktopButton& button = *window.m_DefaultButton;
    // The button must still take input and still be in this very window.
    if (!button.TakesUserInput() || button.GetView().GetWindow() != &window)
        return false;
    button.PerformClick();
    return true;
}

// Scripted input on controls: the desktop posts it, and it reaches a control that is still alive and
// not blocked by a modal window.

void CDesktop::PostClick(CDesktopControl& control)
{
    // The alive flag is captured by value and checked when the call runs, so a control destroyed
    // meanwhile is never touched; modal blocking is also judged at run time.
    Post([this, alive = control.m_Alive, &control] {
        if (*alive && !IsControlBlocked(control))
            control.UserClick();
    });
}

void CDesktop::PostChoose(CDesktopPopUpList& list, int index)
{
    Post([this, alive = list.m_Alive, &list, index] {
        if (*alive && !IsControlBlocked(list))
            list.UserChoose(index);
    });
}

bool CDesktop::IsControlBlocked(const CDesktopControl& control) const
{
    const CDesktopWindow* window = control.GetView().GetWindow();
    // A control with no window is not blocked here, but UserClick then refuses it through
    // TakesUserInput.
    return window != nullptr && IsBlockedByModal(*window);
}

}  // namespace Zephal::Desktop
