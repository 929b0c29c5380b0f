/*
 * Tests the CAction command wrapper in three ways. Disabling it blocks Execute, and the
 * enabled-changed event fires only when the state actually changes. The command is deleted with
 * the action only when it was handed over as owned. The action's info deletes an owned picture
 * when it is replaced or destroyed but leaves a borrowed one alone. The two tracked helpers set a
 * caller's flag in their destructors, so a test can see whether the object was deleted.
 */
#include "DataModel/Action.h"

#include "Support/EventRecorders.h"

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::DataModel::Objects;
using Zephal::TestSupport::CChangeCounter;

// A command and a picture that report their destruction.
class CTrackedCommand : public CChangeCounter
{
public:
    // The flag is held by reference, so it must outlive the object; each test keeps it on its own
    // stack.
    explicit CTrackedCommand(bool& destroyed) : m_Destroyed(destroyed) {}
    ~CTrackedCommand() override { m_Destroyed = true; }

private:
    bool& m_Destroyed;
};

// Drawing, hit testing and sizing do nothing; only the destructor matters to the tests.
class CTrackedPicture : public Zephal::Graphics::I2DGraphics
{
public:
    explicit CTrackedPicture(bool& destroyed) : m_Destroyed(destroyed) {}
    ~CTrackedPicture() override { m_Destroyed = true; }

    void Draw(Zephal::Graphics::IDrawSurface&, const Zephal::Graphics::ISimple2DRegion*) override {}
    bool HitTest(const Zephal::Core::C2DPoint&) override { return false; }
    Zephal::Core::C2DSize GetSize() const override { return {}; }
    Zephal::Core::IEventProvider& GetSizeChangedEvent() override { return m_SizeChanged; }
    void SetSize(const Zephal::Core::C2DSize&) override {}
    Zephal::Graphics::C2DRedrawEvent& GetRedrawEvent() override { return m_Redraw; }
    bool IsTransparent() override { return true; }

private:
    bool& m_Destroyed;
    Zephal::Core::CEventProvider m_SizeChanged;
    Zephal::Graphics::C2DRedrawEvent m_Redraw;
};

TEST(ActionTest, DisabledActionDoesNotExecute)
{
    CChangeCounter command;
    CAction action(&command, false);
    CChangeCounter enabledChanged;
    action.GetEnableChangedEventProvider().AddListener(&enabledChanged);

    // The second constructor argument is ownership, false because the counter lives on the stack.
    // The action starts enabled, so this first Execute runs the command.
    action.Execute();
    EXPECT_EQ(command.GetCount(), 1);
    action.SetEnabled(false);
    // The repeated SetEnabled(false) changes nothing, so the enabled-changed count stays at 1.
    action.SetEnabled(false);
    EXPECT_EQ(enabledChanged.GetCount(), 1);
    EXPECT_FALSE(action.IsEnabled());
    action.Execute();
    EXPECT_EQ(command.GetCount(), 1);
    action.SetEnabled(true);
    action.Execute();
    EXPECT_EQ(command.GetCount(), 2);
    EXPECT_EQ(enabledChanged.GetCount(), 2);

    // A null command with ownership on: Execute does nothing, and destruction has nothing to
    // delete.
    CAction empty(nullptr, true);
    empty.Execute();  // nothing, no failure
}

TEST(ActionTest, OwnsItsCommandOnlyWhenTold)
{
    // Both ownership modes use a command on the heap. When the action does not own it, the test
    // deletes it itself.
    for (const bool owned : {true, false}) {
        bool destroyed = false;
        auto* command = new CTrackedCommand(destroyed);
        {
            CAction action(command, owned);
            // Calls Execute through the IAction interface rather than the concrete class.
            IAction& face = action;
            face.Execute();
            EXPECT_EQ(command->GetCount(), 1);
        }
        EXPECT_EQ(destroyed, owned);
        if (!owned)
            delete command;
    }
}

TEST(ActionTest, PictureOwnershipAndSilentReplacement)
{
    CAction action;
    CChangeCounter changed;
    action.GetInfo().GetChangedEvent().AddListener(&changed);
    EXPECT_EQ(action.GetInfo().GetGraphics(), nullptr);

    bool firstDestroyed = false;
    bool secondDestroyed = false;
    bool borrowedDestroyed = false;
    auto* first = new CTrackedPicture(firstDestroyed);
    CTrackedPicture borrowed(borrowedDestroyed);
    action.GetActionInfo().SetGraphics(first, true);
    EXPECT_EQ(action.GetInfo().GetGraphics(), first);
    // Replacing an owned picture deletes it immediately.
    action.GetActionInfo().SetGraphics(&borrowed, false);
    EXPECT_TRUE(firstDestroyed);
    // Replacing a borrowed picture leaves it alive. The new picture is owned by the action.
    action.GetActionInfo().SetGraphics(new CTrackedPicture(secondDestroyed), true);
    EXPECT_FALSE(borrowedDestroyed);
    // None of the picture changes raise the info's changed event; only the name change below does.
    EXPECT_EQ(changed.GetCount(), 0);

    action.GetActionInfo().SetName("Get More Skins");
    EXPECT_EQ(changed.GetCount(), 1);
    EXPECT_STREQ(action.GetInfo().GetName(), "Get More Skins");
    // The counter is declared after the action, so it is destroyed first; the listener is removed
    // so the event keeps no pointer to it.
    action.GetInfo().GetChangedEvent().RemoveListener(&changed);

    {
        bool ownedDestroyed = false;
        {
            // An info built with an owned picture deletes that picture in its own destructor.
            CActionInfo info("n", "d", new CTrackedPicture(ownedDestroyed), true);
            EXPECT_STREQ(info.GetDescription(), "d");
        }
        EXPECT_TRUE(ownedDestroyed);
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
