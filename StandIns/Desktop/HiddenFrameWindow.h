#pragma once

#include <memory>

namespace Zephal::Desktop {

// A headless native view: what a native view handle points at on this desktop stand-in.
class CDesktopView
{
public:
    int m_Width = 0;
    int m_Height = 0;
};

// A top-level window that is never shown on a display: built without a native window, which
// Create makes; its content view can parent other views. Main thread.
class CHiddenFrameWindow
{
public:
    CHiddenFrameWindow() = default;
    CHiddenFrameWindow(const CHiddenFrameWindow&) = delete;
    CHiddenFrameWindow& operator=(const CHiddenFrameWindow&) = delete;

    bool HasNativeWindow() const { return m_ContentView != nullptr; }
    // Creates the native window (once); the number of creations is kept for tests.
    void Create();
    // The native content view, null before Create.
    void* GetContentView() const { return m_ContentView.get(); }
    void SetVisible(bool visible) { m_Visible = visible; }
    bool IsVisible() const { return m_Visible; }
    int GetCreationCount() const { return m_Creations; }

private:
    std::unique_ptr<CDesktopView> m_ContentView;
    bool m_Visible = true;
    int m_Creations = 0;
};

}  // namespace Zephal::Desktop
