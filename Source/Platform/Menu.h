#pragma once

#include "Platform/MenuBase.h"

namespace Zephal::GUI {

// A menu whose chosen item runs its action (a sub-menu of a pop-up menu, say). Main thread.
class CMenu : public CMenuBase
{
public:
    // A null title is empty.
    explicit CMenu(const char* title) : CMenuBase(title) {}

    // Runs the item's action when it has one; nothing otherwise.
    void OnItemSelected(int index) override;
};

}  // namespace Zephal::GUI
