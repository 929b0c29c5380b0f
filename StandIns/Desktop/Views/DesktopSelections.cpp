// The desktop's selections: the texts it holds of its own and the pastes that read them, or read the
// display's through the presenter.
#include "Desktop/Views/Desktop.h"

#include <utility>

namespace Zephal::Desktop {

// Replaces any held text and owner, even one another owner set, and tells the presenter on every
// call, not only the first.
void CDesktop::SetSelectionText(ESelection selection, std::string text, const void* owner)
{
    CHeldSelection& held = m_Selections[SelectionIndex(selection)];
    held.text = std::move(text);
    held.owner = owner;
    if (m_Presenter != nullptr)
        m_Presenter->OnSelectionTaken(selection);
}

// Only the owner that set the text can let it go; any other owner, or nothing held, leaves
// everything as it is and tells the presenter nothing.
void CDesktop::ReleaseSelection(ESelection selection, const void* owner)
{
    CHeldSelection& held = m_Selections[SelectionIndex(selection)];
    if (!held.text || held.owner != owner)
        return;
    held = {};
    if (m_Presenter != nullptr)
        m_Presenter->OnSelectionReleased(selection);
}

const std::string* CDesktop::GetSelectionText(ESelection selection) const
{
    const CHeldSelection& held = m_Selections[SelectionIndex(selection)];
    return held.text ? &*held.text : nullptr;
}

const void* CDesktop::GetSelectionOwner(ESelection selection) const
{
    return m_Selections[SelectionIndex(selection)].owner;
}

void CDesktop::LoseSelection(ESelection selection)
{
    // Clears text and owner without telling the presenter.
    m_Selections[SelectionIndex(selection)] = {};
}

void CDesktop::RequestSelectionText(ESelection selection, CSelectionReceiver receiver)
{
    if (!receiver)
        return;
    const CHeldSelection& held = m_Selections[SelectionIndex(selection)];
    // The presenter is asked only when the desktop holds no text; once it keeps the receiver,
    // nothing is posted here.
    if (!held.text && m_Presenter != nullptr && m_Presenter->RequestSelection(selection, receiver))
        return;
    // The capture copies the text as it is now (empty when none), so later changes do not reach
    // this receiver.
    Post([receiver = std::move(receiver), text = held.text] { receiver(text); });
}

}  // namespace Zephal::Desktop
