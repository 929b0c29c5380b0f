#include "GUIHost/AudioPluginSkinGUI.h"

namespace Zephal::Audio::Plugin {

// The history restores the whole plug-in state, the window's skin choice and skin state with it.

void CAudioPluginSkinGUI::Undo()
{
    if (Serialization::IHistoryManager* history = m_Connections.GetHistoryManager(); history && history->CanUndo())
        history->Undo();
}

void CAudioPluginSkinGUI::Redo()
{
    if (Serialization::IHistoryManager* history = m_Connections.GetHistoryManager(); history && history->CanRedo())
        history->Redo();
}

}  // namespace Zephal::Audio::Plugin
