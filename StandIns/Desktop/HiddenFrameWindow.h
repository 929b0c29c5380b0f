#pragma once

#include "Desktop/DesktopRef.h"
#include "Desktop/DesktopView.h"
#include "Desktop/DesktopWindow.h"

namespace Zephal::Desktop {

// A top-level window that is never shown on a display: built without a native window, which
// Create makes on the thread's current desktop; its content view can parent other views. Main
// thread.
class CHiddenFrameWindow
{
public:
    CHiddenFrameWindow() = default;
    CHiddenFrameWindow(const CHiddenFrameWindow&) = delete;
    CHiddenFrameWindow& operator=(const CHiddenFrameWindow&) = delete;
    ~CHiddenFrameWindow();

    bool HasNativeWindow() const { return static_cast<bool>(m_Window); }
    // Creates the native window (once); the number of creations is kept for tests.
    void Create();
    // The native content view (a CDesktopView's handle), null before Create.
    void* GetContentView() const { return m_Window ? m_Window->GetContentView()->GetHandle() : nullptr; }
    CDesktopWindow* GetWindow() const { return m_Window.Get(); }
    // Whether the window would be shown; it stays off the screen until then.
    void SetVisible(bool visible);
    bool IsVisible() const { return m_Visible; }
    int GetCreationCount() const { return m_Creations; }

private:
    TDesktopRef<CDesktopWindow> m_Window;
    bool m_Visible = true;
    int m_Creations = 0;
};

}  // namespace Zephal::Desktop
