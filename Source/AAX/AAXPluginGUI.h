#pragma once

#include "AAX/Library/EffectGUI.h"
#include "Core/Command.h"
#include "Platform/WindowBase.h"

namespace Zephal::Audio::Plugin {
class IPluginGUI;
}

namespace ZephalExt::AAXPlugin {

// The effect-GUI object the host creates when it opens the plug-in window. It finds the instance's
// window controller through the custom data "igui", opens it in the host's view, reports its size
// and follows its size changes. Main thread.
class CAAXPluginGUI : public AAX_CEffectGUI
{
public:
    CAAXPluginGUI();
    // Leaves nothing behind on the controller: its resize listener goes, and a controller this
    // object opened in its hidden window is closed.
    ~CAAXPluginGUI() override;

    // The largest view the host is asked for, in pixels per side: a skin may declare up to 16,384 x
    // 16,384 pixels, a view the host would back with a gigabyte. The window controller keeps its own
    // size; the host shows its top left part.
    static constexpr int kLargestViewSide = 4096;

    // The controller's size, each side kept within 0 and kLargestViewSide.
    int32_t GetPreferredSize(AAXHost::CHostPoint* size) const override;
    // The hidden window that the size query opens the controller in while the host shows no view.
    const Zephal::GUI::CFrameWindow& GetFrameWindow() const { return m_FrameWindow; }

protected:
    void CreateViewContents() override {}
    void AttachView() override;
    void DetachView() override;
    void OnSizeChanged();

private:
    Zephal::Audio::Plugin::IPluginGUI* FindWindowController() const;
    void RemoveResizeCommand(Zephal::Audio::Plugin::IPluginGUI& controller);

    mutable Zephal::GUI::CFrameWindow m_FrameWindow;
    Zephal::Core::ICommand* m_ResizeCommand = nullptr;
    Zephal::Audio::Plugin::IPluginGUI* m_ResizeTarget = nullptr;
    mutable Zephal::Audio::Plugin::IPluginGUI* m_OpenedInFrame = nullptr;
};

// The create-GUI procedure registered with the host.
AAXHost::IACFUnknown* CreateEffectGUI();

}  // namespace ZephalExt::AAXPlugin
