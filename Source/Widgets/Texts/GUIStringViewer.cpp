/*
 * Shows a string as read-only text; the graphics stay connected for the viewer's whole lifetime.
 */
#include "Widgets/Texts/GUIStringViewer.h"

namespace Zephal::DataModel::GUIWidgets {

CGUIStringViewer::CGUIStringViewer(Objects::IConstCaptureString& string, bool transparent) : m_String(string)
{
    // Transparency is set before the graphics are connected.
    m_Drawer.SetTransparent(transparent);
    ConnectGraphics();
}

CGUIStringViewer::~CGUIStringViewer()
{
    DisconnectGraphics();
}

}  // namespace Zephal::DataModel::GUIWidgets
