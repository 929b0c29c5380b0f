#pragma once

#include "Platform/ButtonInterface.h"
#include "Platform/WidgetBase.h"

#include <string>

namespace Zephal::PlatformTest {

// A plain native widget that is a button for the default-button manager: it writes "A+" / "A-"
// for SetDefault(true / false) into a shared log, and takes the keyboard focus.
class CLoggingButton : public GUI::CWidget, public virtual GUI::IButton
{
public:
    CLoggingButton(const char* name, std::string& log) : m_Name(name), m_Log(log) {}
    bool CreateInParent(GUI::IWidget* parent) override { return CreateIn(parent); }
    void SetDefault(bool isDefault) override { m_Log += m_Name + (isDefault ? "+ " : "- "); }
    void Click() override { m_Log += m_Name + "! "; }
    Core::IEventProvider& GetDestroyedEvent() override { return CWidgetRoot::GetDestroyedEvent(); }
    // What the native side does when the button gains or loses the keyboard focus.
    void ChangeFocus() { m_FocusChanged.Notify(); }

protected:
    bool OnAcceptsFirstResponder() override { return true; }

private:
    std::string m_Name;
    std::string& m_Log;
};

}  // namespace Zephal::PlatformTest
