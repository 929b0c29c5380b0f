/*
 * Tests for CGUIImageActionButton, driven by scripts of routed mouse and key input through a
 * CHostedWidget. A counting action records each run and whether the button still showed pushed
 * when it ran. The scripts check which gestures run the action, such as a click, leaving and
 * coming back, a double click or a held Return, and which do not. Further tests cover the pushed
 * state while held, following the action's enabled state, moving to another action,
 * TConnectablePointer's announcements, a posted action that destroys the tree, and the image drawn
 * for each state.
 */
#include "Widgets/Buttons/GUIImageActionButton.h"

#include "Core/AsyncCommand.h"
#include "Core/Connect.h"
#include "DataModel/Action.h"
#include "Desktop/Loop/RunLoopInvoker.h"
#include "Graphics/Bitmap.h"
#include "Support/PngOutput.h"
#include "Support/RecordingSurface.h"
#include "support/RoutedScript.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Zephal::DataModel::GUIWidgets {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DSize;
using Desktop::EKey;
using Graphics::CColor;
using Objects::CAction;
using namespace WidgetsTest;

// The five state images: disabled grey, normal blue, focus cyan, hover green, pushed red.
const CColor kStateColours[] = {CColor(128, 128, 128), CColor(0, 0, 200), CColor(0, 200, 200), CColor(0, 200, 0),
                                CColor(200, 0, 0)};

void LoadStateImages(CPushableImageWidgetGraphics& graphics, CTestImages& images, C2DSize size)
{
    // Slot s gets an image of kStateColours[s], so the colour table's order must match the state
    // slots. Fitting the size to the 40 x 20 images is what puts (10, 10) inside the button and
    // (100, 100) outside.
    for (int slot = 0; slot < CPushableImageWidgetGraphics::kStateCount; ++slot)
        graphics.SetImage(slot, images.Make(size, kStateColours[slot]), nullptr);
    graphics.FitSizeToImages();
}

// An action that counts its runs and notes whether its button showed pushed when it ran.
class CCountingAction : public CAction
{
public:
    CCountingAction() : CAction(&m_Command, false) {}
    void Watch(CGUIActionButtonBase* button) { m_Button = button; }
    int runs = 0;
    bool ranWhilePushed = false;

private:
    // Tests expect ranWhilePushed to stay false, meaning the button must leave the pushed state
    // before the action runs.
    void OnRun()
    {
        ++runs;
        if (m_Button != nullptr && m_Button->GetPushableState().Get() == PushableWidget::kPushed)
            ranWhilePushed = true;
    }
    Core::TCommand<CCountingAction> m_Command{this, &CCountingAction::OnRun};
    CGUIActionButtonBase* m_Button = nullptr;
};

// A 40 x 20 image button as the root of a hosted tree.
class CActionButtonFixture
{
public:
    // Members initialise in declaration order: the images, then the action, then the button, then
    // the host. The button therefore exists before the host takes it, and reordering the members
    // would break that.
    CActionButtonFixture() : m_Button(new CGUIImageActionButton(m_Action)), m_Host(m_Button)
    {
        LoadStateImages(*m_Button->GetGraphics(), m_Images, C2DSize(40, 20));
        m_Action.Watch(m_Button);
    }

    CGUIImageActionButton& Button() { return *m_Button; }
    CCountingAction& Action() { return m_Action; }
    CHostedWidget& Host() { return m_Host; }
    // Steps are routed through the host to the button.
    void Run(const std::vector<CRouted>& steps) { RunRouted(m_Host, *m_Button, steps); }

private:
    CTestImages m_Images;
    CCountingAction m_Action;
    CGUIImageActionButton* m_Button;
    CHostedWidget m_Host;
};

struct CButtonScript
{
    const char* name;
    std::vector<CRouted> steps;
    int runs;
};

// Runs expected per script: a double click runs twice, releasing outside runs nothing, and
// returning over the button before release still runs. Repeated Return presses run once, while the
// right button, Space and a press outside followed by a release inside run nothing.
const CButtonScript kScripts[] = {
    {"Click", Click(10, 10), 1},
    {"ReleasedOutside", {Move(10, 10), Press(10, 10), Move(100, 100), Release(100, 100)}, 0},
    {"OutAndBack", {Move(10, 10), Press(10, 10), Move(100, 100), Move(12, 12), Release(12, 12)}, 1},
    {"DoubleClick", DoubleClick(10, 10), 2},
    {"RightClick", {Move(10, 10), RightPress(10, 10), RightRelease(10, 10)}, 0},
    {"Space", {Focus(), KeyPress(EKey::Space), KeyRelease(EKey::Space)}, 0},
    {"ReturnHeld",
     {Focus(), KeyPress(EKey::Return), KeyPress(EKey::Return), KeyPress(EKey::Return), KeyRelease(EKey::Return)},
     1},
    {"PressOutsideReleaseInside", {Move(100, 100), Press(100, 100), Move(10, 10), Release(10, 10)}, 0},
};

TEST(ActionButton, ScriptsOfRoutedInput)
{
    for (const CButtonScript& script : kScripts) {
        // A fresh fixture per script, so no press or focus carries over.
        CActionButtonFixture fixture;
        fixture.Run(script.steps);
        EXPECT_EQ(fixture.Action().runs, script.runs) << script.name;
        EXPECT_FALSE(fixture.Action().ranWhilePushed) << script.name;
        EXPECT_FALSE(fixture.Button().GetPushableState().IsPushed()) << script.name;
    }
}

// Pushed while held, released (and shown so) when the pointer leaves, pushed again on return.
TEST(ActionButton, ShowsPushedOnlyWhileHeldOverIt)
{
    CActionButtonFixture fixture;
    CPushableWidgetState& state = fixture.Button().GetPushableState();
    fixture.Run({Move(10, 10), Press(10, 10)});
    EXPECT_EQ(state.Get(), PushableWidget::kPushed);
    // Moving off while held shows the button released.
    fixture.Run({Move(100, 100)});
    EXPECT_FALSE(state.IsPushed());
    fixture.Run({Move(10, 10)});
    EXPECT_EQ(state.Get(), PushableWidget::kPushed);
    fixture.Run({Release(10, 10)});
    // A release over the button leaves it in the mouse-over state and runs the action once.
    EXPECT_EQ(state.Get(), PushableWidget::kMouseOver);
    EXPECT_EQ(fixture.Action().runs, 1);
}

TEST(ActionButton, FollowsItsActionsEnabledState)
{
    CActionButtonFixture fixture;
    // The button follows the action: disabled, it shows kDisabled and ignores both clicks and
    // Return.
    fixture.Action().SetEnabled(false);
    EXPECT_FALSE(fixture.Button().IsEnabled());
    EXPECT_EQ(fixture.Button().GetPushableState().Get(), PushableWidget::kDisabled);
    fixture.Run(Click(10, 10));
    fixture.Run({Focus(), KeyPress(EKey::Return), KeyRelease(EKey::Return)});
    EXPECT_EQ(fixture.Action().runs, 0);
    fixture.Action().SetEnabled(true);
    EXPECT_TRUE(fixture.Button().IsEnabled());
    fixture.Run(Click(10, 10));
    EXPECT_EQ(fixture.Action().runs, 1);
}

// Disabling a held button lets it go: re-enabled, it neither shows pushed nor runs on release.
TEST(ActionButton, DisablingAHeldButtonReleasesIt)
{
    CActionButtonFixture fixture;
    CPushableWidgetState& state = fixture.Button().GetPushableState();
    // The mouse press is held while the action is disabled and re-enabled; the later release must
    // neither show pushed nor run.
    fixture.Run({Move(10, 10), Press(10, 10)});
    fixture.Action().SetEnabled(false);
    fixture.Action().SetEnabled(true);
    EXPECT_FALSE(state.IsPushed());
    fixture.Run({Move(100, 100), Move(10, 10), Release(10, 10)});
    EXPECT_FALSE(state.IsPushed());
    EXPECT_EQ(fixture.Action().runs, 0);

    // The same again with Return: pushed while held, and no run after a disable cycle.
    fixture.Run({Focus(), KeyPress(EKey::Return)});
    EXPECT_TRUE(state.IsPushed());
    fixture.Action().SetEnabled(false);
    fixture.Action().SetEnabled(true);
    fixture.Run({KeyRelease(EKey::Return)});
    EXPECT_EQ(fixture.Action().runs, 0);
    // A press while disabled takes nothing either.
    fixture.Action().SetEnabled(false);
    fixture.Run({Press(10, 10)});
    fixture.Action().SetEnabled(true);
    EXPECT_FALSE(state.IsPushed());
    fixture.Run({Release(10, 10)});
    EXPECT_EQ(fixture.Action().runs, 0);
}

// Connecting another action moves the enabled subscription to it and takes its state at once.
TEST(ActionButton, ConnectingAnotherActionMovesTheSubscription)
{
    // The old action is disabled before the switch, so the button turning enabled shows that it
    // took the new action's state at once. Afterwards the old action's changes no longer reach it.
    CActionButtonFixture fixture;
    CCountingAction other;
    fixture.Action().SetEnabled(false);
    fixture.Button().GetAction().Connect(other);
    EXPECT_TRUE(fixture.Button().IsEnabled());
    fixture.Action().SetEnabled(true);
    fixture.Action().SetEnabled(false);
    EXPECT_TRUE(fixture.Button().IsEnabled());
    fixture.Run(Click(10, 10));
    EXPECT_EQ(other.runs, 1);
    EXPECT_EQ(fixture.Action().runs, 0);
    other.SetEnabled(false);
    EXPECT_FALSE(fixture.Button().IsEnabled());
    other.SetEnabled(true);
    // Connecting back takes the old action's disabled state, and the other action keeps no
    // listener from the button.
    fixture.Button().GetAction().Connect(fixture.Action());
    EXPECT_FALSE(fixture.Button().IsEnabled());
    EXPECT_FALSE(dynamic_cast<Core::CEventProvider&>(other.GetEnableChangedEventProvider()).HasListeners());
}

// The holder announces every connection, the same object again included.
TEST(ConnectablePointer, AnnouncesBeforeAndAfterEachConnection)
{
    // Both events call the same note, which records the held value: before connecting b it sees 1,
    // after it sees 2. Connecting b again still announces both, giving 2, 2.
    int a = 1, b = 2;
    Core::TConnectablePointer<int> holder(a);
    std::vector<int> seen;
    class CNote : public Core::ICommand
    {
    public:
        CNote(Core::TConnectablePointer<int>& holder, std::vector<int>& seen) : m_Holder(holder), m_Seen(seen) {}
        void Execute() override { m_Seen.push_back(m_Holder.Get()); }

    private:
        Core::TConnectablePointer<int>& m_Holder;
        std::vector<int>& m_Seen;
    } note(holder, seen);
    holder.GetBeforeChangeEvent().AddListener(&note);
    holder.GetAfterChangeEvent().AddListener(&note);
    holder.Connect(b);
    holder.Connect(b);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 2, 2}));
}

// The window's actions are posted: one that destroys the button's tree runs after the handler has
// returned, so nothing touches the destroyed widgets (AddressSanitizer watches).
TEST(ActionButton, APostedActionMayDestroyTheTree)
{
    auto fixture = std::make_unique<CActionButtonFixture>();
    // Commands given to the invoker are posted to the host's loop rather than run at once.
    Desktop::CRunLoopInvoker invoker(fixture->Host().Loop());
    struct CDestroyer
    {
        CHostedWidget* host;
        int runs = 0;
        void Destroy()
        {
            ++runs;
            host->DestroyTree();
        }
    } destroyer{&fixture->Host()};
    System::TAsyncCommand<CDestroyer> posted(&destroyer, &CDestroyer::Destroy, &invoker);
    CAction closeAction(&posted, false);
    fixture->Button().GetAction().Connect(closeAction);
    // The press is routed directly; the release is posted to the desk and pumped, so the action
    // runs from the loop and the destroyer deletes the tree only after the button's handler has
    // returned.
    fixture->Run({Move(10, 10), Press(10, 10)});
    fixture->Host().Desk().PostMouseUp(fixture->Host().Window(), {10, 10});
    fixture->Host().Pump();
    EXPECT_EQ(destroyer.runs, 1);
    EXPECT_FALSE(fixture->Host().HasTree());
    // Input after the tree went reaches nothing.
    fixture->Host().Desk().PostMouseMove(fixture->Host().Window(), {11, 11});
    fixture->Host().Pump();
}

// Pictures to look at: the button drawn in each of its states; the recorded draw calls copy the
// state's image.
TEST(ActionButton, DrawsTheImageOfItsState)
{
    CActionButtonFixture fixture;
    struct CCase
    {
        const char* file;
        std::vector<CRouted> steps;
        bool enabled;
        int slot;
    };
    const CCase cases[] = {
        {"action_button_normal.png", {}, true, PushableWidget::kNormal},
        {"action_button_hover.png", {Move(10, 10)}, true, PushableWidget::kMouseOver},
        {"action_button_pushed.png", {Press(10, 10)}, true, PushableWidget::kPushed},
        {"action_button_disabled.png", {Release(10, 10)}, false, PushableWidget::kDisabled},
    };
    // The cases run in order on one fixture, each building on the last. The disabled case first
    // releases the press left from the pushed case, then disables the action.
    for (const CCase& c : cases) {
        fixture.Run(c.steps);
        fixture.Action().SetEnabled(c.enabled);
        EXPECT_EQ(fixture.Button().GetPushableState().Get(), c.slot) << c.file;
        // The surface lives in an inner scope so it is released before the bitmap is written and
        // read.
        Graphics::CDIBBitmap target(C2DSize(40, 20), 32);
        {
            std::unique_ptr<Graphics::IDrawSurface> surface(target.CreateDrawSurface());
            fixture.Button().GetRecursiveGraphics()->Draw(*surface, nullptr);
        }
        EXPECT_FALSE(TestSupport::WritePng(target, c.file).empty());
        const CColor& colour = kStateColours[c.slot];
        // The centre pixel must be the state's colour, opaque, as 0xAARRGGBB.
        EXPECT_EQ(TestSupport::PixelAt(target, 20, 10),
                  0xFF000000u | std::uint32_t(colour.r) << 16 | std::uint32_t(colour.g) << 8 | colour.b)
            << c.file;
        TestSupport::CRecordingSurface recording;
        // The button's own graphics alone make one draw call covering its whole 40 x 20 rectangle.
        fixture.Button().GetGraphics()->Draw(recording, nullptr);
        ASSERT_EQ(recording.GetCalls().size(), 1u) << c.file;
        EXPECT_EQ(recording.GetCalls()[0].rect, Core::C2DRectangle(0, 0, 40, 20)) << recording.Describe();
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets
