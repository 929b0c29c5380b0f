/*
 * Tests the pushable state a widget carries, whose value follows the widget's enabled, pushed,
 * pointer-over and focused conditions in that order of precedence: disabled hides pushed, pushed
 * hides mouse over, and mouse over hides focused. A one-widget tree with a focus-only input
 * manager and a neutral mouse event lets the tests set each condition directly. A counter listens
 * for value changes.
 */
#include "Widgets/Common/PushableWidgetState.h"
#include "GUI/LightWidget.h"
#include "Graphics/2DGraphicsBase.h"
#include "Support/EventRecorders.h"

#include <gtest/gtest.h>

namespace Zephal::DataModel::GUIWidgets {
namespace {
namespace ZEPHAL_UNITY_ID {

using namespace PushableWidget;

// The input manager of a one-widget tree: it only records the focus.
class CFocusKeeper : public GUI::IInputManager
{
public:
    // Returns the previous focus, as a focus change would; capture is never granted.
    GUI::ILightWidget* SetFocus(GUI::ILightWidget* widget) override
    {
        GUI::ILightWidget* previous = m_Focus;
        m_Focus = widget;
        return previous;
    }
    GUI::ILightWidget* GetFocus() override { return m_Focus; }
    GUI::ILightWidget* SetCapture(GUI::ILightWidget*) override { return nullptr; }
    GUI::ILightWidget* GetCapture() override { return nullptr; }
    bool IsCaptured(GUI::ILightWidget*) override { return false; }

private:
    GUI::ILightWidget* m_Focus = nullptr;
};

class CEvent : public virtual GUI::IMouseEvent
{
public:
    GUI::INativeEvent* GetNativeEvent() const override { return nullptr; }
    Core::C2DPoint GetPosition() const override { return {}; }
    bool IsModifierDown(int) const override { return false; }
    bool IsButtonDown(int) const override { return false; }
    bool IsAnyButtonDown() const override { return false; }
};

// A pushable control: a light widget with a colour drawer and a pushable state.
class CControl : public GUI::CLightWidget
{
public:
    // The drawer is sized before the graphics are connected, and the destructor disconnects them.
    CControl()
    {
        drawer.SetSize({10, 10});
        ConnectGraphics();
    }
    ~CControl() override { DisconnectGraphics(); }
    Graphics::I2DGraphics* GetGraphics() override { return &drawer; }

    Graphics::CColorDrawer drawer{Graphics::CColor(), true};
    // Built over this control, so it follows the control's enabled, focus and pointer changes.
    CPushableWidgetState state{*this};
};

class PushableWidgetState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Hosted with no parent and with the focus keeper as input manager, so focus requests
        // reach the keeper.
        control.SetHost(nullptr, &manager);
        control.state.GetValueChangedEvent().AddListener(&changes);
    }
    void Enter() { control.GetMouseTarget()->OnMouseEnter(event); }
    void Leave() { control.GetMouseTarget()->OnMouseLeave(event); }
    int Value() { return control.state.Get(); }

    // Declared before the control, so the manager is destroyed after it.
    CFocusKeeper manager;
    CControl control;
    TestSupport::CChangeCounter changes;
    const CEvent event{};
};

TEST_F(PushableWidgetState, StartsNormal)
{
    EXPECT_EQ(Value(), kNormal);
    EXPECT_FALSE(control.state.IsPushed());
}

TEST_F(PushableWidgetState, DisabledHidesPushedAndPushedShowsAgainWhenReEnabled)
{
    control.state.SetPushed(true);
    EXPECT_EQ(Value(), kPushed);
    control.SetEnabled(false);
    EXPECT_EQ(Value(), kDisabled);
    control.SetEnabled(true);
    EXPECT_EQ(Value(), kPushed);
    Enter();  // pushed hides mouse over
    EXPECT_EQ(Value(), kPushed);
    control.state.SetPushed(false);
    EXPECT_EQ(Value(), kMouseOver);
}

TEST_F(PushableWidgetState, FocusAndPointerOverShowMouseOverThenFocusedOnLeave)
{
    control.SetFocus(true);
    // The focus keeper sends no notification, so the test delivers the focus event as an input
    // manager would.
    control.GetKeyboardTarget()->OnSetFocus(event);  // what the input manager sends
    EXPECT_EQ(Value(), kFocused);
    Enter();
    EXPECT_EQ(Value(), kMouseOver);
    Leave();
    EXPECT_EQ(Value(), kFocused);
}

TEST_F(PushableWidgetState, AnEqualPushedFlagIsSilent)
{
    control.state.SetPushed(false);
    EXPECT_EQ(changes.GetCount(), 0);
    control.state.SetPushed(true);
    control.state.SetPushed(true);
    // Only the change from false to true counts; repeating a flag the state already holds raises
    // no event.
    EXPECT_EQ(changes.GetCount(), 1);
}

TEST(PushableWidgetStateLifetime, StopsFollowingTheWidgetWhenDestroyed)
{
    CControl control;
    // A second state over the same control; once it is deleted, the control's enable change must
    // reach only the remaining state.
    auto* extra = new CPushableWidgetState(control);
    delete extra;
    control.SetEnabled(false);  // no listener left behind
    EXPECT_EQ(control.state.Get(), kDisabled);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets
