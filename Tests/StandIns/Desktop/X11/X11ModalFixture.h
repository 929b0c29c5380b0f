#pragma once

#include "Desktop/Controls/FilePanel.h"
#include "Desktop/Controls/MessageBox.h"
#include "X11Fixture.h"

#include <stdlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace Zephal::Desktop::Testing {

// The fixture's window shown on the shared display, with the thread's alert journal and file panel
// script cleared; helpers for the modal windows the desktop opens over it.
class X11ModalTest : public X11PresenterTest
{
public:
    void SetUp() override
    {
        X11PresenterTest::SetUp();
        WaitUntilShown(*m_Window);
        CAlertJournal::ForThisThread().Clear();
        CFilePanelScript::ForThisThread().Clear();
    }

    // The window the desktop opened besides the fixture's, null for none.
    CDesktopWindow* OtherWindow() const
    {
        for (CDesktopWindow* window : m_Desktop->GetWindows()) {
            if (window != m_Window && !window->IsClosed())
                return window;
        }
        return nullptr;
    }

    // The other window once it shows its pixels on the display, else null.
    CDesktopWindow* ShownPanel()
    {
        CDesktopWindow* panel = OtherWindow();
        return panel != nullptr && ShowsItsPixels(*panel) && m_Presenter->GetXWindow(*panel) != 0 ? panel : nullptr;
    }

    void ClickAt(CDesktopWindow& window, const Core::C2DPoint& point, int clicks = 1)
    {
        const Core::C2DPoint screen = window.ConvertToScreen(point);
        m_Client->MovePointer(screen.x, screen.y);
        for (int i = 0; i < clicks; ++i)
            Click(*m_Client, 1);
        m_Client->Sync();
    }

    void SendCloseBox(CDesktopWindow& window) { m_Client->SendCloseBox(m_Presenter->GetXWindow(window)); }

    void GiveUp()
    {
        if (CDesktopWindow* panel = OtherWindow())
            panel->Close();
    }

    // Whether the display gives the window's X window the keyboard (keys typed now reach it).
    bool HasXFocus(CDesktopWindow& window)
    {
        std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> focus(
            xcb_get_input_focus_reply(m_Client->Get(), xcb_get_input_focus(m_Client->Get()), nullptr), &std::free);
        return focus != nullptr && focus->focus == m_Presenter->GetXWindow(window);
    }
};

// A folder of the test's own: sub/ (with e.wav), a.wav, b.txt, C.WAV, d.wav.
class CScratchFolder
{
public:
    CScratchFolder()
    {
        char pattern[] = "/tmp/x11panel-XXXXXX";
        m_Path = mkdtemp(pattern);
        std::filesystem::create_directory(m_Path + "/sub");
        for (const char* name : {"a.wav", "b.txt", "C.WAV", "d.wav", "sub/e.wav"})
            std::ofstream(m_Path + "/" + name) << "x";
    }
    ~CScratchFolder() { std::filesystem::remove_all(m_Path); }
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

// The list's rows are 18 pixels from y = 57 of the panel; rows: .., sub, C.WAV, a.wav (b.txt is

}  // namespace Zephal::Desktop::Testing
