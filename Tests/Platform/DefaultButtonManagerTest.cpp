// The default-button manager, over small buttons that log what they are told.
#include "Platform/DefaultButtonManager.h"
#include "support/TestButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Zephal::PlatformTest {
namespace {
namespace ZEPHAL_UNITY_ID {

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

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::PlatformTest
