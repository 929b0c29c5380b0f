#pragma once

#include "Core/Command.h"
#include "Desktop/Controls/DesktopControls.h"

namespace Zephal::GUI {

// What a native button or check box calls when the user acts on it: runs a framework command (not
// owned; nothing for null). Main thread.
class CActionTarget : public Desktop::IControlListener
{
public:
    explicit CActionTarget(Core::ICommand* command) : m_Command(command) {}
    CActionTarget(const CActionTarget&) = delete;
    CActionTarget& operator=(const CActionTarget&) = delete;
    ~CActionTarget() override = default;

    void SetCommand(Core::ICommand* command) { m_Command = command; }
    void OnControlClicked(Desktop::CDesktopControl&) override
    {
        if (m_Command != nullptr)
            m_Command->Execute();
    }

private:
    Core::ICommand* m_Command;
};

// What a native pop-up list calls when the user chooses an item: runs a framework command (not
// owned; nothing for null) with the item's index. The list has selected the item already. The
// desktop's list reports its choices itself, so this takes the place of a menu-item target on it.
// Main thread.
class CListItemTarget : public Desktop::IControlListener
{
public:
    explicit CListItemTarget(Core::TIArgCommand<int>* command) : m_Command(command) {}
    CListItemTarget(const CListItemTarget&) = delete;
    CListItemTarget& operator=(const CListItemTarget&) = delete;
    ~CListItemTarget() override = default;

    void SetCommand(Core::TIArgCommand<int>* command) { m_Command = command; }
    void OnItemChosen(Desktop::CDesktopPopUpList&, int index) override
    {
        if (m_Command != nullptr)
            m_Command->Execute(index);
    }

private:
    Core::TIArgCommand<int>* m_Command;
};

}  // namespace Zephal::GUI
