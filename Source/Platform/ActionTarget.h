#pragma once

#include "Core/Command.h"
#include "Desktop/DesktopControls.h"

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

}  // namespace Zephal::GUI
