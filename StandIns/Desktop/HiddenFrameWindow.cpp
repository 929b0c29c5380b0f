#include "Desktop/HiddenFrameWindow.h"

namespace Zephal::Desktop {

void CHiddenFrameWindow::Create()
{
    if (m_ContentView)
        return;
    m_ContentView = std::make_unique<CDesktopView>();
    ++m_Creations;
}

}  // namespace Zephal::Desktop
