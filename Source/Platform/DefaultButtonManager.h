#pragma once

#include "Core/Command.h"
#include "Core/EventProvider.h"

#include <memory>
#include <vector>

namespace Zephal::GUI {

class IButton;

// Decides which of a window's buttons is the default button: a registered button becomes the
// default whenever its focus changes. Buttons are not owned; a button leaves the manager by itself
// when it is destroyed, so that neither the list nor the default button ever points at a deleted
// button. Main thread.
class CDefaultButtonManager
{
public:
    // Makes its button the default button when run.
    class CButtonFocusCommand : public Core::ICommand
    {
    public:
        CButtonFocusCommand(CDefaultButtonManager& manager, IButton& button) : m_Manager(manager), m_Button(button) {}
        void Execute() override;

    private:
        CDefaultButtonManager& m_Manager;
        IButton& m_Button;
    };

    CDefaultButtonManager();
    CDefaultButtonManager(const CDefaultButtonManager&) = delete;
    CDefaultButtonManager& operator=(const CDefaultButtonManager&) = delete;
    // Stops listening to every registered button; tells none of them anything.
    virtual ~CDefaultButtonManager();

    IButton* GetDefaultButton() const { return m_DefaultButton; }
    // Null clears the default button. Otherwise the button is registered when it is not yet; the
    // previous default button (even the same one) gets SetDefault(false), then the button
    // SetDefault(true).
    void SetDefaultButton(IButton* button);
    // Registers the button: its focus changes make it the default button. Null is ignored.
    void AddButton(IButton* button);
    // Stops listening to every button; the default button is kept.
    void RemoveAllButtons();
    bool IsRegistered(const IButton* button) const;

private:
    class CEntry;

    void ForgetButton(const IButton* button);

    IButton* m_DefaultButton = nullptr;
    std::vector<std::unique_ptr<CEntry>> m_Buttons;
};

}  // namespace Zephal::GUI
