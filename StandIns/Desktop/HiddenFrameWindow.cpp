/*
 * Makes the desktop window on the first Create only, showing or hiding it as SetVisible last
 * asked; later SetVisible calls reach it directly, and destruction closes it.
 */
#include "Desktop/HiddenFrameWindow.h"

namespace Zephal::Desktop {

CHiddenFrameWindow::~CHiddenFrameWindow()
{
    if (m_Window)
        m_Window->Close();
}

void CHiddenFrameWindow::Create()
{
    if (m_Window)
        return;
    m_Window = TDesktopRef<CDesktopWindow>::Adopt(CDesktopWindow::Create({}));
    m_Window->Show(m_Visible);
    ++m_Creations;
}

void CHiddenFrameWindow::SetVisible(bool visible)
{
    m_Visible = visible;
    if (m_Window)
        m_Window->Show(visible);
}

}  // namespace Zephal::Desktop
