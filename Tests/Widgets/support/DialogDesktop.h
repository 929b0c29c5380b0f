#pragma once

// The plug-in window of the fine-edit dialogs' tests: a shown 300 x 200 key window at (100, 50) of a
// desktop on the test thread's run loop (manual clock), hosting one light-widget tree, with the
// panels the widgets open and the text fields inside them.
#include "Desktop/Controls/DesktopControls.h"
#include "Platform/NativeControl.h"
#include "Widgets/FineEdit/FineEditDialogBase.h"
#include "support/TestDesktop.h"

namespace Zephal::WidgetsTest {

class CDialogDesktop : public CTestDesktop
{
public:
    // The plug-in window's content on the screen.
    static Core::C2DRectangle WindowFrame() { return {100, 50, 300, 200}; }

    CDialogDesktop() : CTestDesktop(WindowFrame()) { Desk().SetKeyWindow(&Window()); }

    void Click(const Core::C2DPoint& point)
    {
        Desk().PostMouseMove(Window(), point);
        Desk().PostMouseDown(Window(), point);
        Desk().PostMouseUp(Window(), point);
        Pump();
    }
    void DoubleClick(const Core::C2DPoint& point)
    {
        Desk().PostMouseMove(Window(), point);
        Desk().PostMouseDown(Window(), point, Desktop::EMouseButton::Left, 1);
        Desk().PostMouseUp(Window(), point, Desktop::EMouseButton::Left, 1);
        Desk().PostMouseDown(Window(), point, Desktop::EMouseButton::Left, 2);
        Desk().PostMouseUp(Window(), point, Desktop::EMouseButton::Left, 2);
        Pump();
    }
    void Type(const char* text)
    {
        Desk().PostTyping(text);
        Pump();
    }

    // The panels on the desktop that are not closed.
    int OpenPanelCount()
    {
        int count = 0;
        for (Desktop::CDesktopWindow* window : Desk().GetWindows())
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
};

}  // namespace Zephal::WidgetsTest
