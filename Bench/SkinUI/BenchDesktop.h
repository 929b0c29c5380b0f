/*
 * Sets up a run loop driven by a manual clock, a desktop over that loop, one shown window of the
 * given size, and an isolation widget of that size built in the window's content view. The
 * destructor undoes this in reverse: widget first, then the window, then this thread's alert
 * journal is cleared. The accessors hand out references, and the object cannot be copied.
 */
#pragma once
// The skin benchmarks' desktop: a run loop with a manual clock, one shown window and a parent widget
// in its content view for the skin windows.

#include "Core/2DSize.h"
#include "Desktop/Controls/MessageBox.h"
#include "Desktop/Loop/ManualClock.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopWindow.h"
#include "GUI/CustomWidget.h"

#include <memory>

namespace Zephal::Bench {

class CBenchDesktop
{
public:
    explicit CBenchDesktop(const Core::C2DSize& size) : m_Loop(std::make_shared<Desktop::CRunLoop>())
    {
        m_Loop->SetClock(&m_Clock);
        m_Desktop = std::make_unique<Desktop::CDesktop>(m_Loop);
        m_Window = Desktop::CDesktopWindow::Create({0, 0, size.width, size.height}, m_Desktop.get());
        m_Window->Show(true);
        m_Parent = std::make_unique<GUI::CIsolationWidget>();
        m_Parent->SetSize(size);
        // Needs m_Window already created, since the widget is built in its content view.
        m_Parent->CreateInNativeView(GetContentView());
    }
    CBenchDesktop(const CBenchDesktop&) = delete;
    CBenchDesktop& operator=(const CBenchDesktop&) = delete;
    ~CBenchDesktop()
    {
        // The widget lives in the window's content view, so it goes before the window is released.
        m_Parent.reset();
        m_Window->Release();
        Desktop::CAlertJournal::ForThisThread().Clear();
    }

    GUI::CIsolationWidget& GetParent() { return *m_Parent; }
    Desktop::CRunLoop& GetLoop() { return *m_Loop; }
    Desktop::CDesktop& GetDesktop() { return *m_Desktop; }
    Desktop::CDesktopWindow& GetWindow() { return *m_Window; }
    void* GetContentView() { return m_Window->GetContentView()->GetHandle(); }

private:
    // Declared before m_Loop, so it outlives the loop that holds its address.
    Desktop::CManualClock m_Clock;
    std::shared_ptr<Desktop::CRunLoop> m_Loop;
    std::unique_ptr<Desktop::CDesktop> m_Desktop;
    Desktop::CDesktopWindow* m_Window = nullptr;
    std::unique_ptr<GUI::CIsolationWidget> m_Parent;
};

}  // namespace Zephal::Bench
