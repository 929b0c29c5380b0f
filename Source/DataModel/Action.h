#pragma once

#include "Core/Command.h"
#include "Core/Enable.h"
#include "Core/Ownership.h"
#include "DataModel/ActionInfo.h"

namespace Zephal::DataModel::Objects {

// A command with a description and an enabled state; a disabled action does not execute.
class IConstAction : public virtual Core::IConstEnable, public virtual Core::ICommand
{
public:
    virtual const IConstActionInfo& GetInfo() = 0;
};

class IAction : public virtual IConstAction, public virtual Core::IEnable
{
};

class CAction : public virtual IAction
{
public:
    // owned: the action deletes the command. A null command makes an action that does nothing.
    CAction(Core::ICommand* command = nullptr, bool owned = false) : m_Command(command, owned ? 1 : 0) {}
    CAction(const CAction&) = delete;
    CAction& operator=(const CAction&) = delete;

    void Execute() override
    {
        if (m_Enabled && m_Command.Get() != nullptr)
            m_Command.Get()->Execute();
    }
    bool IsEnabled() const override { return m_Enabled; }
    Core::IEventProvider& GetEnableChangedEventProvider() override { return m_EnabledChangedEvent; }
    void SetEnabled(bool enabled) override
    {
        if (enabled == m_Enabled)
            return;
        m_Enabled = enabled;
        m_EnabledChangedEvent.Notify();
    }

    const IConstActionInfo& GetInfo() override { return m_Info; }
    // For the owner to write the name, the description and the picture.
    CActionInfo& GetActionInfo() { return m_Info; }

private:
    CActionInfo m_Info;
    Core::TOwnership<Core::ICommand> m_Command;
    Core::CEventProvider m_EnabledChangedEvent;
    bool m_Enabled = true;
};

}  // namespace Zephal::DataModel::Objects
