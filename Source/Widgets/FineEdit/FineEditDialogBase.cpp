#include "Widgets/FineEdit/FineEditDialogBase.h"

#include "GUI/LayoutOptions.h"
#include "GUI/WidgetLayoutCell.h"

namespace Zephal::DataModel::GUIWidgets {

namespace {

// The panel's content lies in a row: the field, 2 pixels, then its neighbour.
constexpr int kContentSpacing = 2;
constexpr int kHorizontalLayout = 0;
constexpr int kVerticalLayout = 1;
constexpr int kCentred = 1;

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

void OpenFineEditDialog(CFineEditDialogBase& dialog, void* parentWindow, const Core::C2DPoint& screenPoint)
{
    dialog.SetVisible(false);
    dialog.CreateNative(parentWindow);
    dialog.SetPosition(screenPoint);
    dialog.BringToFront();
    dialog.SetVisible(true);
}

}  // namespace Zephal::DataModel::GUIWidgets
