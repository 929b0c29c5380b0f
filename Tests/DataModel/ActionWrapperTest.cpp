#include "DataModel/ActionWrapper.h"

#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Loop/RunLoopInvoker.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Zephal::DataModel::Objects {
namespace {
namespace ZEPHAL_UNITY_ID {

// An object with a member to run, an enabled state with its own changed event, and a count of what
// happened to it.
class CHost
{
public:
    void Run() { ++runs; }
    bool IsOn() const { return on; }
    void SetOn(bool value)
    {
        on = value;
        changed.Notify();
    }
    Core::IEventProvider& Changed() { return changed; }

    int runs = 0;
    bool on = true;
    Core::CEventProvider changed;
};

class CCounter : public Core::ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

// Which members the action is bound to, and what SetEnabled(false) then leaves.
struct CBindingCase
{
    const char* name;
    bool getter, setter, event;
    int notifications;
    bool enabled;
    bool objectOn;
    int runs;
};

class ActionWrapperBindingTest : public ::testing::TestWithParam<CBindingCase>
{
};

TEST_P(ActionWrapperBindingTest, DisablingFollowsTheBoundMembers)
{
    const CBindingCase& c = GetParam();
    CHost host;
    TActionWrapper<CHost> action("Undo", &host, &CHost::Run, c.getter ? &CHost::IsOn : nullptr,
                                 c.setter ? &CHost::SetOn : nullptr, c.event ? &CHost::Changed : nullptr);
    CCounter notified;
    action.GetEnableChangedEventProvider().AddListener(&notified);
    EXPECT_TRUE(action.IsEnabled());
    EXPECT_STREQ(action.GetInfo().GetName(), "Undo");

    action.SetEnabled(false);
    EXPECT_EQ(notified.count, c.notifications);
    EXPECT_EQ(action.IsEnabled(), c.enabled);
    EXPECT_EQ(host.on, c.objectOn);
    action.Execute();
    EXPECT_EQ(host.runs, c.runs);
    action.GetEnableChangedEventProvider().RemoveListener(&notified);
}

const CBindingCase kBindings[] = {
    {"FlagOnly", false, false, false, 1, false, true, 0},
    {"TheGetterDecides", true, false, false, 1, true, true, 1},
    {"SetterOnly", false, true, false, 1, false, false, 0},
    {"GetterAndSetter", true, true, false, 1, false, false, 0},
    {"SetterAndEventAnnounceOnce", false, true, true, 1, false, false, 0},
    {"AllThree", true, true, true, 1, false, false, 0},
    {"EventWithoutSetter", false, false, true, 1, false, true, 0},
};

INSTANTIATE_TEST_SUITE_P(Bindings, ActionWrapperBindingTest, ::testing::ValuesIn(kBindings),
                         [](const auto& info) { return std::string(info.param.name); });

// The object's own announcements reach the action's listeners, until the action goes.
TEST(ActionWrapperTest, TheObjectsEventIsRelayedWhileTheActionLives)
{
    CHost host;
    CCounter notified;
    {
        TActionWrapper<CHost> action("Redo", &host, &CHost::Run, &CHost::IsOn, nullptr, &CHost::Changed);
        action.GetEnableChangedEventProvider().AddListener(&notified);
        host.SetOn(false);
        EXPECT_EQ(notified.count, 1);
        EXPECT_FALSE(action.IsEnabled());
        host.SetOn(true);
        EXPECT_TRUE(action.IsEnabled());
        action.Execute();
        action.Execute();
        EXPECT_EQ(host.runs, 2);
        action.GetEnableChangedEventProvider().RemoveListener(&notified);
    }
    // No listener of the action is left on the object.
    EXPECT_FALSE(host.changed.HasListeners());
}

// A loop of the test thread with its invoker: posted calls run on a later pass.
class AsyncActionTest : public ::testing::Test
{
protected:
    std::shared_ptr<Desktop::CRunLoop> m_Loop = std::make_shared<Desktop::CRunLoop>();
    Desktop::CRunLoopInvoker m_Invoker{m_Loop};
    CHost m_Host;
};

TEST_F(AsyncActionTest, RunningPostsTheCallForLater)
{
    TConstAsyncActionWrapper<CHost> action("Load Preset...", &m_Invoker, &m_Host, &CHost::Run);
    action.Execute();
    action.Execute();
    EXPECT_EQ(m_Host.runs, 0);
    EXPECT_EQ(m_Invoker.GetPendingCount(), 2u);
    m_Loop->RunOnce();
    EXPECT_EQ(m_Host.runs, 2);
    EXPECT_TRUE(action.IsEnabled());
    EXPECT_STREQ(action.GetInfo().GetName(), "Load Preset...");
}

// Each post carries its own command: the call still runs after the action went, and a dropped
// call is deleted unrun.
TEST_F(AsyncActionTest, PostedCallsOutliveTheActionAndCancellationDropsThem)
{
    {
        TConstAsyncActionWrapper<CHost> action("Undo", &m_Invoker, &m_Host, &CHost::Run);
        action.Execute();
    }
    m_Loop->RunOnce();
    EXPECT_EQ(m_Host.runs, 1);

    TConstAsyncActionWrapper<CHost> action("Undo", &m_Invoker, &m_Host, &CHost::Run);
    action.Execute();
    m_Invoker.CancelPending();
    m_Loop->RunOnce();
    EXPECT_EQ(m_Host.runs, 1);
}

TEST_F(AsyncActionTest, TheGetterAndEventDecideTheEnabledState)
{
    CCounter notified;
    {
        TConstAsyncActionWrapper<CHost> action("Undo", &m_Invoker, &m_Host, &CHost::Run, &CHost::IsOn, &CHost::Changed);
        action.GetEnableChangedEventProvider().AddListener(&notified);
        m_Host.SetOn(false);
        EXPECT_EQ(notified.count, 1);
        EXPECT_FALSE(action.IsEnabled());
        action.Execute();
        EXPECT_EQ(m_Invoker.GetPendingCount(), 0u);
        action.GetEnableChangedEventProvider().RemoveListener(&notified);
    }
    EXPECT_FALSE(m_Host.changed.HasListeners());
    TConstAsyncActionWrapper<CHost> withoutInvoker("Undo", nullptr, &m_Host, &CHost::Run);
    m_Host.on = true;
    withoutInvoker.Execute();
    m_Loop->RunOnce();
    EXPECT_EQ(m_Host.runs, 0);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::Objects
