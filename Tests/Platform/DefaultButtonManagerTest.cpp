// The default-button manager, over small buttons that log what they are told.
#include "Platform/DefaultButtonManager.h"
#include "Platform/ButtonInterface.h"
#include "Platform/WidgetBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Zephal::PlatformTest {
namespace {

// A button that writes "A+" / "A-" for SetDefault(true / false) into a shared log.
class CLoggingButton : public GUI::CWidget, public virtual GUI::IButton
{
public:
    CLoggingButton(const char* name, std::string& log) : m_Name(name), m_Log(log) {}
    bool CreateInParent(GUI::IWidget* parent) override { return CreateIn(parent); }
    void SetDefault(bool isDefault) override { m_Log += m_Name + (isDefault ? "+ " : "- "); }
    void Click() override {}
    Core::IEventProvider& GetDestroyedEvent() override { return CWidgetRoot::GetDestroyedEvent(); }
    // What the native side does when the button gains or loses the keyboard focus.
    void ChangeFocus() { m_FocusChanged.Notify(); }

private:
    std::string m_Name;
    std::string& m_Log;
};

class DefaultButtonManager : public ::testing::Test
{
protected:
    std::string log;
    CLoggingButton a{"A", log};
    CLoggingButton b{"B", log};
    GUI::CDefaultButtonManager manager;
};

TEST_F(DefaultButtonManager, FocusMakesTheDefaultAndTheOldOneIsTold)
{
    manager.SetDefaultButton(&a);
    manager.SetDefaultButton(&b);
    EXPECT_EQ(log, "A+ A- B+ ");
    EXPECT_EQ(manager.GetDefaultButton(), &b);
    log.clear();
    a.ChangeFocus();
    EXPECT_EQ(log, "B- A+ ");
    EXPECT_EQ(manager.GetDefaultButton(), &a);
    log.clear();
    manager.SetDefaultButton(nullptr);
    EXPECT_EQ(log, "A- ");
    EXPECT_EQ(manager.GetDefaultButton(), nullptr);
}

TEST_F(DefaultButtonManager, TheSameButtonAgainIsToldOffThenOn)
{
    manager.SetDefaultButton(&a);
    manager.SetDefaultButton(&a);
    EXPECT_EQ(log, "A+ A- A+ ");
}

TEST_F(DefaultButtonManager, AddedButtonsBecomeDefaultOnlyByFocus)
{
    manager.AddButton(&a);
    EXPECT_EQ(manager.GetDefaultButton(), nullptr);
    EXPECT_TRUE(manager.IsRegistered(&a));
    a.ChangeFocus();
    EXPECT_EQ(manager.GetDefaultButton(), &a);
    b.ChangeFocus();  // not registered: nothing happens
    EXPECT_EQ(log, "A+ ");
}

TEST_F(DefaultButtonManager, RemoveAllButtonsStopsListeningAndKeepsTheDefault)
{
    manager.SetDefaultButton(&a);
    manager.AddButton(&b);
    manager.RemoveAllButtons();
    b.ChangeFocus();
    EXPECT_EQ(manager.GetDefaultButton(), &a);
    EXPECT_FALSE(manager.IsRegistered(&a));
    EXPECT_EQ(log, "A+ ");
}

// A button deleted before its manager leaves it: nothing touches the freed button afterwards
// (AddressSanitizer watches), and it is no longer the default button.
TEST_F(DefaultButtonManager, ADestroyedButtonLeavesTheManager)
{
    auto c = std::make_unique<CLoggingButton>("C", log);
    manager.AddButton(&a);
    manager.SetDefaultButton(c.get());
    c.reset();
    EXPECT_EQ(manager.GetDefaultButton(), nullptr);
    a.ChangeFocus();
    EXPECT_EQ(log, "C+ A+ ");
    manager.RemoveAllButtons();
}

}  // namespace
}  // namespace Zephal::PlatformTest
