/*
 * A mouse target for a string viewer: a left click replaces any earlier fine-edit dialog with a
 * new one placed at the click. A right press resets the string to its default inside one capture
 * and is not passed on. The viewer sets its drawer's transparency, becomes mouse sensitive and
 * connects its graphics, and disconnects them when it is destroyed.
 */
#include "Widgets/Texts/GUIStringEditableViewer.h"

#include "Widgets/FineEdit/GUISysStringFineEditDialog.h"

namespace Zephal::DataModel::GUIWidgets {

CGUIStringEditableViewer::CMouseEvents::CMouseEvents(GUI::IMouseTarget* inner, CGUIStringEditableViewer& viewer)
    : CMouseTarget(inner), m_Viewer(viewer)
{
}

CGUIStringEditableViewer::CMouseEvents::~CMouseEvents() = default;

void CGUIStringEditableViewer::CMouseEvents::OnLButtonClick(const GUI::IMouseEvent& event)
{
    // The previous dialog is destroyed before the new one is built, so two never exist at once.
    m_Dialog.reset();
    m_Dialog = std::make_unique<CGUISysStringFineEditDialog>(m_Viewer.GetStringControl());
    Core::C2DPoint point = event.GetPosition();
    // The click arrives in the viewer's client coordinates, and the dialog is placed in screen
    // coordinates.
    CLightWidget::ClientToScreen(m_Viewer, point);
    OpenFineEditDialog(*m_Dialog, m_Viewer, point);
    CMouseTarget::OnLButtonClick(event);
}

void CGUIStringEditableViewer::CMouseEvents::OnRButtonDown(const GUI::IMouseEvent&)
{
    Controls::CStringControl& string = m_Viewer.GetStringControl();
    string.BeginCapture();
    // A string with no default text is reset to the empty string.
    const char* defaultText = string.GetInfo().GetDefault();
    string.Set(defaultText != nullptr ? defaultText : "");
    string.EndCapture();
}

CGUIStringEditableViewer::CGUIStringEditableViewer(Objects::ICaptureString& string, bool transparent) : m_String(string)
{
    m_Drawer.SetTransparent(transparent);
    // Without this the viewer would receive no clicks.
    SetMouseSensitive(true);
    ConnectGraphics();
}

CGUIStringEditableViewer::~CGUIStringEditableViewer()
{
    DisconnectGraphics();
}

}  // namespace Zephal::DataModel::GUIWidgets
