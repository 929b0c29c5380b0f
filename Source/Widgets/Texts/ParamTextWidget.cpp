/*
 * Builds the parameter text widget with system colours 2 and 0 as background and text colour,
 * connects its graphics and lets clicks through; the destructor disconnects the graphics.
 */
#include "Widgets/Texts/ParamTextWidget.h"

#include "Platform/SystemColor.h"

namespace Zephal::DataModel::GUIWidgets {

CGUIParamTextWidget::CGUIParamTextWidget(Objects::IConstCaptureParam& defaultParam, bool) : m_Viewer(defaultParam)
{
    m_Drawer.SetBackgroundColor(GUI::GetSystemColor(2));
    m_Drawer.SetTextColor(GUI::GetSystemColor(0));
    ConnectGraphics();
    SetMouseSensitive(false);
}

CGUIParamTextWidget::~CGUIParamTextWidget()
{
    DisconnectGraphics();
}

}  // namespace Zephal::DataModel::GUIWidgets
