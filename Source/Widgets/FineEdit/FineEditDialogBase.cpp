#include "Widgets/FineEdit/FineEditDialogBase.h"

#include "GUI/LayoutOptions.h"
#include "GUI/LightWidget.h"
#include "GUI/WidgetLayoutCell.h"
#include "Platform/NativeWindow.h"

#include <algorithm>
#include <cstdint>

namespace Zephal::DataModel::GUIWidgets {

namespace {

// The panel's content lies in a row: the field, 2 pixels, then its neighbour.
constexpr int kContentSpacing = 2;
constexpr int kHorizontalLayout = 0;
constexpr int kVerticalLayout = 1;
constexpr int kCentred = 1;
// How far a panel set beside the pointer keeps from it (the arrow's size).
constexpr int kPointerClearance = 16;
// How far a panel keeps from the control: the border a window manager's frame adds around the panel
// stays clear of it too.
constexpr int kControlClearance = 4;

// Adds a cell for the widget, at its current size, centred both ways.
void AddWidgetCell(GUI::CWidgetLayoutCell& row, GUI::IWidget& widget)
{
    auto* cell = new GUI::CWidgetLayoutCell(widget, 0, 0, 0, kVerticalLayout);
    cell->ComputeSize();
    Layout::CLayoutOptions options;
    options.SetHAlign(kCentred);
    options.SetVAlign(kCentred);
    options.SetRelativeWidth(-1.0f);
    options.SetRelativeHeight(-1.0f);
    options.SetFlex(0.0f);
    row.AddCell(cell, options, true);
}

}  // namespace

// Runs the window's close later, unless the dialog has gone meanwhile.
class CFineEditDialogBase::CPostedClose : public Core::ICommand
{
public:
    CPostedClose(CFineEditDialogBase& dialog, std::weak_ptr<bool> alive) : m_Window(dialog), m_Alive(std::move(alive))
    {
    }
    void Execute() override
    {
        if (!m_Alive.expired())
            m_Window.DestroyNativeView();
    }

private:
    GUI::ISystemObject& m_Window;
    std::weak_ptr<bool> m_Alive;
};

CFineEditDialogBase::CFineEditDialogBase(Core::ICapture& gesture)
    : CWidgetEventsTarget(*CWindow::GetEventsHandler()), m_Gesture(gesture)
{
}

// The derived dialog has run Shutdown already; nothing virtual is called from here.
CFineEditDialogBase::~CFineEditDialogBase()
{
    m_Alive.reset();
    EndGesture();
}

void CFineEditDialogBase::Shutdown()
{
    m_Alive.reset();
    ListenToClosingEvents(false);
    EndGesture();
}

bool CFineEditDialogBase::OnOpen(const GUI::IWindowCreateEvent& event)
{
    m_Gesture.BeginCapture();
    m_Editing = true;
    SetCloseOnEscape(true);
    if (!CWidgetEventsTarget::OnOpen(event))
        return false;
    ListenToClosingEvents(false);
    SetTitle(GetEditedName());
    GUI::IWidget* content = GetContentWidget();
    if (content == nullptr || !CreateContent(*content))
        return false;
    LayOutContent(*content);
    GetEditBox().SetFocus(true);
    ListenToClosingEvents(true);
    return true;
}

void CFineEditDialogBase::LayOutContent(GUI::IWidget& content)
{
    // The layout is made once: the cells go when the content has its size.
    GUI::CWidgetLayoutCell row(content, 0, 0, kContentSpacing, kHorizontalLayout);
    row.SetAutoWidth(true);
    row.SetAutoHeight(true);
    AddWidgetCell(row, GetEditBox());
    if (GUI::IWidget* neighbour = GetFieldNeighbour())
        AddWidgetCell(row, *neighbour);
    row.Relayout();
}

void CFineEditDialogBase::OnDestroy(const GUI::IEvent& event)
{
    ListenToClosingEvents(false);
    EndGesture();
    CWidgetEventsTarget::OnDestroy(event);
}

void CFineEditDialogBase::DestroyNativeView()
{
    if (m_Closing)
        return;
    m_Closing = true;
    ListenToClosingEvents(false);
    CWindow::DestroyNativeView();
    m_Closing = false;
}

void CFineEditDialogBase::OnWindowFocusChanged()
{
    if (HasFocus())
        return;
    if (System::IThreadInvoker* invoker = GetThreadInvoker())
        invoker->Post(new CPostedClose(*this, m_Alive), true);
}

void CFineEditDialogBase::ListenToClosingEvents(bool listen)
{
    if (listen == m_Listening)
        return;
    m_Listening = listen;
    const auto follow = [listen](Core::IEventProvider& event, Core::ICommand& command) {
        if (listen)
            event.AddListener(&command);
        else
            event.RemoveListener(&command);
    };
    follow(GetEditBox().GetFocusChangedEvent(), m_CloseCommand);
    follow(GetEditBox().GetReturnEvent(), m_CloseCommand);
    follow(GetFocusChangedEvent(), m_DeactivationCommand);
}

void CFineEditDialogBase::EndGesture()
{
    if (!m_Editing)
        return;
    m_Editing = false;
    m_Gesture.EndCapture();
}

namespace {

// Across, for a panel of the width beside a control within [left, right): right of the control,
// else left of it, else right of the point, else left of the point.
std::int64_t BesideAcross(const Core::C2DRectangle& control, int pointX, std::int64_t width, std::int64_t left,
                          std::int64_t right)
{
    const std::int64_t after = std::int64_t(control.x) + control.width + kControlClearance;
    const std::int64_t before = std::int64_t(control.x) - kControlClearance - width;
    const std::int64_t pastPoint = std::int64_t(pointX) + kPointerClearance;
    if (after + width <= right)
        return after;
    if (before >= left)
        return before;
    if (pastPoint + width <= right)
        return pastPoint;
    return std::int64_t(pointX) - kPointerClearance - width;
}

}  // namespace

Core::C2DPoint PlaceFineEditPanel(const Core::C2DRectangle& control, const Core::C2DPoint& point,
                                  const Core::C2DSize& panel, const Core::C2DRectangle& screen)
{
    const std::int64_t top = screen.y;
    const std::int64_t bottom = top + screen.height;
    const std::int64_t left = screen.x;
    const std::int64_t right = left + screen.width;
    const std::int64_t width = std::max(panel.width, 0);
    const std::int64_t height = std::max(panel.height, 0);
    const std::int64_t below = std::int64_t(control.y) + control.height + kControlClearance;
    const std::int64_t above = std::int64_t(control.y) - kControlClearance - height;
    std::int64_t x = point.x;
    std::int64_t y = below;
    if (below + height > bottom)
        y = above;
    if (below + height > bottom && above < top) {
        // No room under or over the control: level with the point, beside the control.
        y = point.y - height / 2;
        x = BesideAcross(control, point.x, width, left, right);
    }
    // Whole on the screen where it fits; a larger panel keeps its top-left corner on it.
    x = std::max(std::min(x, right - width), left);
    y = std::max(std::min(y, bottom - height), top);
    return {static_cast<int>(x), static_cast<int>(y)};
}

void OpenFineEditDialog(CFineEditDialogBase& dialog, GUI::ILightWidget& control, const Core::C2DPoint& screenPoint)
{
    dialog.SetVisible(false);
    dialog.CreateNative(control.GetWindow());
    const Core::C2DPoint origin = GUI::CLightWidget::GetScreenOrigin(control);
    const Core::C2DSize size = control.GetSize();
    const Core::C2DRectangle controlOnScreen(origin.x, origin.y, size.width, size.height);
    dialog.SetPosition(PlaceFineEditPanel(controlOnScreen, screenPoint, dialog.GetSize(), GUI::GetMainScreenFrame()));
    dialog.BringToFront();
    dialog.SetVisible(true);
}

}  // namespace Zephal::DataModel::GUIWidgets
