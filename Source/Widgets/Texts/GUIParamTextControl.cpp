/*
 * Builds an editable parameter text widget from a parameter control, a text viewer, a pushable
 * state, text graphics, and mouse and keyboard controls. The constructor makes the widget
 * focusable and mouse sensitive, connects the graphics and sets the desktop colours. The
 * destructor disconnects the graphics. The pixel range and the enabled state are passed on to the
 * parts that need them.
 */
#include "Widgets/Texts/GUIParamTextControl.h"

#include "Platform/SystemColor.h"

namespace Zephal::DataModel::GUIWidgets {

namespace {

constexpr int kSystemTextColour = 0;
constexpr int kSystemTextBackground = 2;

}  // namespace

CGUIParamTextControl::CGUIParamTextControl(Objects::ICaptureParam& defaultParam, bool transparent)
    : m_ParamControl(defaultParam), m_TextViewer(defaultParam)
{
    SetAutoFocus(true);
    SetMouseSensitive(true);
    // The graphics are connected before their text drawer is set up.
    ConnectGraphics();
    Graphics::CTextDrawer& text = m_Graphics.GetTextDrawer();
    text.SetTransparent(transparent);
    text.SetBackgroundColor(GUI::GetSystemColor(kSystemTextBackground));
    // Shown until the state first changes or a state colour is set.
    text.SetTextColor(GUI::GetSystemColor(kSystemTextColour));
}

CGUIParamTextControl::~CGUIParamTextControl()
{
    DisconnectGraphics();
}

void CGUIParamTextControl::SetPixelRange(int range)
{
    // The mouse and the keys share one pixel range, so a drag and a key step cover the same
    // distance.
    m_MouseControl.SetPixelRange(range);
    m_KeyboardControl.SetPixelRange(range);
}

void CGUIParamTextControl::SetEnabled(bool enabled)
{
    // The base widget changes first, then the parameter control.
    CLightWidget::SetEnabled(enabled);
    m_ParamControl.SetEnabled(enabled);
}

}  // namespace Zephal::DataModel::GUIWidgets
