#pragma once

// One widget tree hosted by a light-widget adapter in a shown 300 x 200 desktop window at (0, 0) of
// the screen.
#include "support/TestDesktop.h"

namespace Zephal::WidgetsTest {

class CHostedWidget : public CTestDesktop
{
public:
    // Hosts the root (owned by the adapter) at (0, 0) of the window's content view.
    explicit CHostedWidget(GUI::ILightWidget* root) : CTestDesktop({0, 0, 300, 200}) { Host(root); }
};

}  // namespace Zephal::WidgetsTest
