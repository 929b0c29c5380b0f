/*
 * Gives each registered button a CEntry holding two listeners. The first sits on the button's
 * focus-changed event and runs CButtonFocusCommand, which calls SetDefaultButton. The second sits
 * on the destroyed event and runs CDestroyedCommand, which calls ForgetButton and so erases the
 * entry. m_Buttons owns the entries, and destroying an entry unsubscribes both of its listeners.
 * Both events are held by reference from registration time, so unsubscribing never calls the
 * button.
 */
#include "Platform/DefaultButtonManager.h"

#include "Platform/ButtonInterface.h"

#include <algorithm>

namespace Zephal::GUI {

// One registered button: its focus command and the listener that forgets it on its destruction.
// Both events are kept at registration, so that leaving never calls the button itself.
class CDefaultButtonManager::CEntry
{
public:
    CEntry(CDefaultButtonManager& manager, IButton& button)
        : m_Button(button), m_FocusEvent(button.GetFocusChangedEvent()), m_DestroyedEvent(button.GetDestroyedEvent()),
          m_FocusCommand(manager, button), m_DestroyedCommand(manager, button)
    {
        // The commands are members of this entry, so they exist exactly as long as these
        // registrations, which the destructor removes.
        m_FocusEvent.AddListenerRef(m_FocusCommand);
        m_DestroyedEvent.AddListenerRef(m_DestroyedCommand);
    }
    CEntry(const CEntry&) = delete;
    CEntry& operator=(const CEntry&) = delete;
    ~CEntry()
    {
        // Removal goes through the events kept at construction, not through m_Button, which may
        // already be partly destroyed.
        m_FocusEvent.RemoveListener(&m_FocusCommand);
        m_DestroyedEvent.RemoveListener(&m_DestroyedCommand);
    }

    const IButton* GetButton() const { return &m_Button; }

private:
    // Runs while the button's root is being destroyed: the entry, this command included, is
    // deleted inside Execute, which touches nothing afterwards.
    class CDestroyedCommand : public Core::ICommand
    {
    public:
        CDestroyedCommand(CDefaultButtonManager& manager, const IButton& button) : m_Manager(manager), m_Button(button)
        {
        }
        // ForgetButton erases the entry that owns this command, so Execute must do nothing after
        // this call.
        void Execute() override { m_Manager.ForgetButton(&m_Button); }

    private:
        CDefaultButtonManager& m_Manager;
        const IButton& m_Button;
    };

    IButton& m_Button;
    Core::IEventProvider& m_FocusEvent;
    Core::IEventProvider& m_DestroyedEvent;
    CButtonFocusCommand m_FocusCommand;
    CDestroyedCommand m_DestroyedCommand;
};

void CDefaultButtonManager::CButtonFocusCommand::Execute()
{
    // The button already has an entry, so SetDefaultButton does not register it a second time.
    m_Manager.SetDefaultButton(&m_Button);
}

CDefaultButtonManager::CDefaultButtonManager() = default;

CDefaultButtonManager::~CDefaultButtonManager()
{
    // Clearing the entries only unsubscribes them; no button is told SetDefault(false).
    RemoveAllButtons();
}

void CDefaultButtonManager::SetDefaultButton(IButton* button)
{
    // Registration is checked by pointer identity, so calling this twice with the same button
    // creates only one entry.
    if (button != nullptr && !IsRegistered(button))
        AddButton(button);
    IButton* previous = m_DefaultButton;
    // The field is cleared before the old button is told, so while that button runs
    // SetDefault(false) the manager names no default.
    m_DefaultButton = nullptr;
    if (previous != nullptr)
        previous->SetDefault(false);
    if (button != nullptr) {
        button->SetDefault(true);
        // The button is recorded only after SetDefault(true) has returned.
        m_DefaultButton = button;
    }
}

void CDefaultButtonManager::AddButton(IButton* button)
{
    if (button != nullptr)
        m_Buttons.push_back(std::make_unique<CEntry>(*this, *button));
}

void CDefaultButtonManager::RemoveAllButtons()
{
    m_Buttons.clear();
}

bool CDefaultButtonManager::IsRegistered(const IButton* button) const
{
    return std::any_of(m_Buttons.begin(), m_Buttons.end(),
                       [button](const std::unique_ptr<CEntry>& entry) { return entry->GetButton() == button; });
}

void CDefaultButtonManager::ForgetButton(const IButton* button)
{
    // The field is cleared without calling SetDefault, since a button being destroyed must not
    // have its virtual operations called.
    if (m_DefaultButton == button)
        m_DefaultButton = nullptr;
    // Every entry whose button matches is erased, so duplicates from repeated AddButton calls go
    // too.
    std::erase_if(m_Buttons, [button](const std::unique_ptr<CEntry>& entry) { return entry->GetButton() == button; });
}

}  // namespace Zephal::GUI
