#pragma once

// The plug-in window of the fine-edit dialogs' tests: a shown 300 x 200 key window at (100, 50) of a
// desktop on the test thread's run loop (manual clock), hosting one light-widget tree, with the
// panels the widgets open and the text fields inside them.
#include "Desktop/Desktop.h"
#include "Desktop/DesktopControls.h"
#include "Desktop/DesktopWindow.h"
#include "Desktop/ManualClock.h"
#include "Desktop/RunLoop.h"
#include "GUI/LightWidgetAdapter.h"
#include "Platform/NativeControl.h"
#include "Widgets/FineEditDialogBase.h"

#include <memory>

namespace Zephal::WidgetsTest {

class CDialogDesktop
{
public:
    // The plug-in window's content on the screen.
    static Core::C2DRectangle WindowFrame() { return {100, 50, 300, 200}; }

    CDialogDesktop() : m_Loop(std::make_shared<Desktop::CRunLoop>())
    {
        m_Loop->SetClock(&m_Clock);
        m_Desktop = std::make_unique<Desktop::CDesktop>(m_Loop);
        m_Window = Desktop::CDesktopWindow::Create(WindowFrame(), m_Desktop.get());
        m_Window->Show(true);
        m_Desktop->SetKeyWindow(m_Window);
    }
    CDialogDesktop(const CDialogDesktop&) = delete;
    CDialogDesktop& operator=(const CDialogDesktop&) = delete;
    ~CDialogDesktop()
    {
        m_Adapter.reset();
        m_Window->Release();
        m_Desktop.reset();
    }

    // Hosts the root (owned by the adapter) at (0, 0) of the window's content view.
    void Host(GUI::ILightWidget* root)
    {
        m_Adapter = std::make_unique<GUI::CLightWidgetAdapter>(root, true);
        m_Adapter->CreateNativeViewIn(m_Window->GetContentView()->GetHandle());
        Pump();
    }
    // Deletes the hosted tree.
    void Unhost() { m_Adapter.reset(); }

    Desktop::CDesktop& Desk() { return *m_Desktop; }
    Desktop::CDesktopWindow& Window() { return *m_Window; }
    // Runs the loop until nothing waits.
    void Pump()
    {
        for (int i = 0; i < 100 && m_Loop->GetPendingCallCount() != 0; ++i)
            m_Loop->RunOnce();
        m_Loop->RunOnce();
    }
    // Runs what waits now, but not what that posts.
    void RunOnce() { m_Loop->RunOnce(); }

    void Click(const Core::C2DPoint& point)
    {
        m_Desktop->PostMouseMove(*m_Window, point);
        m_Desktop->PostMouseDown(*m_Window, point);
        m_Desktop->PostMouseUp(*m_Window, point);
        Pump();
    }
    void DoubleClick(const Core::C2DPoint& point)
    {
        m_Desktop->PostMouseMove(*m_Window, point);
        m_Desktop->PostMouseDown(*m_Window, point, Desktop::EMouseButton::Left, 1);
        m_Desktop->PostMouseUp(*m_Window, point, Desktop::EMouseButton::Left, 1);
        m_Desktop->PostMouseDown(*m_Window, point, Desktop::EMouseButton::Left, 2);
        m_Desktop->PostMouseUp(*m_Window, point, Desktop::EMouseButton::Left, 2);
        Pump();
    }
    void Type(const char* text)
    {
        m_Desktop->PostTyping(text);
        Pump();
    }

    // The panels on the desktop that are not closed.
    int OpenPanelCount() const
    {
        int count = 0;
        for (Desktop::CDesktopWindow* window : m_Desktop->GetWindows())
            count += window->GetStyle() == Desktop::EWindowStyle::Panel && !window->IsClosed() ? 1 : 0;
        return count;
    }
    static Desktop::CDesktopWindow* Panel(const DataModel::GUIWidgets::CFineEditDialogBase* dialog)
    {
        return dialog != nullptr ? Desktop::AsDesktopWindow(dialog->GetNativeHandle()) : nullptr;
    }
    // The desktop's text field under a dialog's edit box.
    static Desktop::CDesktopTextField* Field(DataModel::GUIWidgets::CFineEditDialogBase& dialog)
    {
        return CFieldAccess::Of(dialog.GetEditBox());
    }

private:
    // Reaches the control that a native control keeps to itself.
    struct CFieldAccess : GUI::Widgets::CNativeControl
    {
        static Desktop::CDesktopTextField* Of(GUI::Widgets::CNativeControl& control)
        {
            return dynamic_cast<Desktop::CDesktopTextField*>((control.*(&CFieldAccess::GetControl))());
        }
    };

    Desktop::CManualClock m_Clock;
    std::shared_ptr<Desktop::CRunLoop> m_Loop;
    std::unique_ptr<Desktop::CDesktop> m_Desktop;
    Desktop::CDesktopWindow* m_Window = nullptr;
    std::unique_ptr<GUI::CLightWidgetAdapter> m_Adapter;
};

}  // namespace Zephal::WidgetsTest
