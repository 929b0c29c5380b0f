// The string viewers: the read-only viewer following its string, and the editable viewer opening
// the string fine-edit dialog on a click and resetting the string on a right press, driven through
// the desktop stand-in.
#include "Widgets/FineEdit/GUISysStringFineEditDialog.h"
#include "Widgets/Texts/GUIStringEditableViewer.h"
#include "Widgets/Texts/GUIStringViewer.h"

#include "DataModel/CaptureString.h"
#include "Support/EventRecorders.h"
#include "support/DialogDesktop.h"
#include "support/FontUser.h"
#include "support/InputEvents.h"
#include "support/RedrawRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace Zephal::DataModel::GUIWidgets {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DSize;
using WidgetsTest::CDialogDesktop;
using WidgetsTest::CTestMouseEvent;

// A model string named "Title" whose changes and capture events are counted.
class CCountedString : public Objects::CCaptureString
{
public:
    // The counters are subscribed after Set(text), so the initial text counts as no change. The
    // name "Title" becomes the fine-edit panel's title.
    explicit CCountedString(const char* text, const char* defaultText = "")
    {
        GetStringInfo().SetName("Title");
        GetStringInfo().SetDefault(defaultText);
        Set(text);
        GetValueChangedEvent().AddListener(&changes);
        GetBeginCaptureEvent().AddListener(&begins);
        GetEndCaptureEvent().AddListener(&ends);
    }
    // Listeners are removed here because the counters are members, destroyed before the base whose
    // events hold them.
    ~CCountedString() override
    {
        GetValueChangedEvent().RemoveListener(&changes);
        GetBeginCaptureEvent().RemoveListener(&begins);
        GetEndCaptureEvent().RemoveListener(&ends);
    }

    TestSupport::CChangeCounter changes;
    TestSupport::CChangeCounter begins;
    TestSupport::CChangeCounter ends;
};

TEST(StringViewer, RebindingAnnouncesOnlyADifferentText)
{
    const struct
    {
        const char* first;
        const char* second;
        int announced;
    } cases[] = {{"abc", "abc", 0}, {"abc", "xyz", 1}, {"", "", 0}, {"", "x", 1}};
    for (const auto& c : cases) {
        CCountedString first(c.first);
        CCountedString second(c.second);
        CGUIStringViewer viewer(first, true);
        TestSupport::CChangeCounter announced;
        // The listener is added after construction, so only the rebinding is counted.
        viewer.GetStringViewer().GetValueChangedEvent().AddListener(&announced);
        viewer.GetStringViewer().Connect(second);
        EXPECT_EQ(announced.GetCount(), c.announced) << c.first << " -> " << c.second;
        EXPECT_STREQ(viewer.GetStringViewer().Get(), c.second);
        viewer.GetStringViewer().GetValueChangedEvent().RemoveListener(&announced);
    }
}

class StringViewers : public WidgetsTest::CFontTest
{
protected:
    // The hosted widgets read string, so the desk's tree is destroyed in the body, before any
    // member is.
    ~StringViewers() override { desk.DestroyTree(); }

    CCountedString string{"abc"};
    CDialogDesktop desk;
};

TEST_F(StringViewers, BothViewersRedrawWhenTheStringChanges)
{
    CGUIStringViewer viewer(string, true);
    CGUIStringEditableViewer editable(string, true);
    WidgetsTest::CRedrawRecorder viewerRedraws(*viewer.GetGraphics());
    WidgetsTest::CRedrawRecorder editableRedraws(*editable.GetGraphics());
    // Both viewers follow the same string, so both redraw on the one change.
    string.Set("a longer text");
    EXPECT_GE(viewerRedraws.GetCount(), 1);
    EXPECT_GE(editableRedraws.GetCount(), 1);
    EXPECT_STREQ(viewer.GetStringViewer().Get(), "a longer text");
    EXPECT_STREQ(editable.GetStringControl().Get(), "a longer text");
}

// An editable viewer of 100 x 20 at (0, 0) of the plug-in window.
class EditableViewer : public StringViewers
{
protected:
    EditableViewer()
    {
        viewer = new CGUIStringEditableViewer(string, true);
        // Auto-size is off, so the viewer keeps 100 x 20 whatever its text. The new viewer is
        // handed to the desk, whose DestroyTree destroys it.
        viewer->GetDrawer().SetAutoSize(false);
        viewer->GetDrawer().SetSize(C2DSize(100, 20));
        desk.Host(viewer);
    }
    CGUISysStringFineEditDialog* Dialog() const { return viewer->GetUserMouseTarget()->GetDialog(); }
    // Converts a point in the plug-in window to screen coordinates by adding the window frame's
    // origin.
    static C2DPoint OnScreen(int x, int y)
    {
        return {CDialogDesktop::WindowFrame().x + x, CDialogDesktop::WindowFrame().y + y};
    }

    CGUIStringEditableViewer* viewer = nullptr;
};

TEST_F(EditableViewer, AClickOpensThePanelOnTheStringWhichTakesEachKeystrokeInOneCapture)
{
    desk.Click({10, 5});
    ASSERT_NE(Dialog(), nullptr);
    Desktop::CDesktopWindow* panel = CDialogDesktop::Panel(Dialog());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetTitle(), "Title");
    EXPECT_EQ(panel->GetStyle(), Desktop::EWindowStyle::Panel);
    // Under the viewer (a frame's border apart), at the pointer across: the string stays in view.
    EXPECT_EQ(panel->GetOuterFrame().x, OnScreen(10, 24).x);
    EXPECT_EQ(panel->GetOuterFrame().y, OnScreen(10, 24).y);
    Desktop::CDesktopTextField* field = CDialogDesktop::Field(*Dialog());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetText(), "abc");
    // The field opens with all three characters of "abc" selected, so the first keystroke replaces
    // them.
    EXPECT_EQ(field->GetSelectionLength(), 3u);
    EXPECT_EQ(string.begins.GetCount(), 1);

    const int before = string.changes.GetCount();
    desk.Type("xy");
    EXPECT_STREQ(string.Get(), "xy");
    EXPECT_EQ(string.changes.GetCount(), before + 2);  // "x", then "xy"
    // Return closes the panel and ends the one capture the click began.
    desk.Type("\r");
    EXPECT_FALSE(Dialog()->IsCreated());
    EXPECT_EQ(string.begins.GetCount(), 1);
    EXPECT_EQ(string.ends.GetCount(), 1);
    EXPECT_FALSE(string.IsCaptured());
}

TEST_F(EditableViewer, TwoClicksLeaveOnePanelByTheSecondPoint)
{
    desk.Click({10, 5});
    desk.Click({60, 12});
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(desk.OpenPanelCount(), 1);
    // The panel follows the second click across to 60, but stays at 24 down, below the viewer
    // rather than at the pointer's 12.
    EXPECT_EQ(CDialogDesktop::Panel(Dialog())->GetOuterFrame().x, OnScreen(60, 24).x);
    EXPECT_EQ(CDialogDesktop::Panel(Dialog())->GetOuterFrame().y, OnScreen(60, 24).y);
    // The first panel's capture ended when the click into the plug-in window deactivated it.
    EXPECT_EQ(string.begins.GetCount(), string.ends.GetCount() + 1);
}

// The second press of the double click goes to the plug-in window again, which deactivates the
// panel: it closes, but no second one opens.
TEST_F(EditableViewer, ADoubleClickOpensOnePanel)
{
    Desktop::CDesktop& d = desk.Desk();
    d.PostMouseMove(desk.Window(), {10, 5});
    d.PostMouseDown(desk.Window(), {10, 5}, Desktop::EMouseButton::Left, 1);
    d.PostMouseUp(desk.Window(), {10, 5}, Desktop::EMouseButton::Left, 1);
    desk.Pump();
    CGUISysStringFineEditDialog* opened = Dialog();
    ASSERT_NE(opened, nullptr);
    d.PostMouseDown(desk.Window(), {10, 5}, Desktop::EMouseButton::Left, 2);
    d.PostMouseUp(desk.Window(), {10, 5}, Desktop::EMouseButton::Left, 2);
    desk.Pump();
    // The second press closes the first panel, and no new dialog replaces it. Whether it still
    // shows decides whether one capture is left open.
    EXPECT_EQ(Dialog(), opened);
    EXPECT_LE(desk.OpenPanelCount(), 1);
    EXPECT_EQ(string.begins.GetCount(), 1);
    EXPECT_EQ(string.begins.GetCount(), string.ends.GetCount() + (Dialog()->IsCreated() ? 1 : 0));
}

// What the viewer's mouse events pass on to their inner target.
class CLoggingMouse : public GUI::CMouseTarget
{
public:
    CLoggingMouse() : CMouseTarget(nullptr) {}
    void OnLButtonClick(const GUI::IMouseEvent&) override { log += "click "; }
    void OnLButtonDblClick(const GUI::IMouseEvent&) override { log += "dblclick "; }
    void OnRButtonDown(const GUI::IMouseEvent&) override { log += "rdown "; }
    std::string log;
};

TEST_F(EditableViewer, ADoubleClickPassesOnOneClickAndOneDoubleClickAndOpensOnce)
{
    CLoggingMouse inner;
    // The viewer's mouse events are driven directly, with the logging target as the one they pass
    // events on to.
    CGUIStringEditableViewer::CMouseEvents events(&inner, *viewer);
    events.OnLButtonClick(CTestMouseEvent({3, 4}, {}, {GUI::kButtonLeft}));
    CGUISysStringFineEditDialog* opened = events.GetDialog();
    events.OnLButtonDblClick(CTestMouseEvent({3, 4}));
    // Both the click and the double click are passed on, but only the click opens a dialog; the
    // double click leaves the same one.
    EXPECT_EQ(inner.log, "click dblclick ");
    EXPECT_EQ(events.GetDialog(), opened);
    EXPECT_EQ(desk.OpenPanelCount(), 1);
}

TEST_F(EditableViewer, ARightPressWritesTheDefaultInOneCaptureAndIsNotPassedOn)
{
    CLoggingMouse inner;
    CGUIStringEditableViewer::CMouseEvents events(&inner, *viewer);
    for (int press = 1; press <= 2; ++press) {
        // Each right press writes the default "" within its own capture: after press n, begins and
        // ends both equal n and nothing stays captured.
        events.OnRButtonDown(CTestMouseEvent({3, 4}, {}, {GUI::kButtonRight}));
        EXPECT_STREQ(string.Get(), "") << press;
        EXPECT_EQ(string.begins.GetCount(), press);
        EXPECT_EQ(string.ends.GetCount(), press);
        EXPECT_FALSE(string.IsCaptured());
    }
    // No right press reaches the inner target.
    EXPECT_EQ(inner.log, "");
    // Through the desktop as well.
    string.Set("again");
    desk.Desk().PostMouseMove(desk.Window(), {10, 5});
    desk.Desk().PostMouseDown(desk.Window(), {10, 5}, Desktop::EMouseButton::Right);
    desk.Desk().PostMouseUp(desk.Window(), {10, 5}, Desktop::EMouseButton::Right);
    desk.Pump();
    EXPECT_STREQ(string.Get(), "");
    // Through the desktop, the right press is the third capture and opens no panel.
    EXPECT_EQ(string.begins.GetCount(), 3);
    EXPECT_EQ(string.ends.GetCount(), 3);
    EXPECT_EQ(desk.OpenPanelCount(), 0);
}

TEST_F(EditableViewer, DestroyingTheViewerDeletesItsOpenPanelAndEndsTheCapture)
{
    desk.Click({10, 5});
    // The typed "q" reaches the string while the panel is open.
    desk.Type("q");
    ASSERT_EQ(desk.OpenPanelCount(), 1);
    desk.DestroyTree();
    // The desk destroyed the viewer, so the pointer is cleared rather than left dangling.
    viewer = nullptr;
    desk.Pump();
    EXPECT_EQ(desk.OpenPanelCount(), 0);
    // Destroying the viewer keeps the typed text, deletes the panel once pumped, and ends the
    // capture exactly once.
    EXPECT_STREQ(string.Get(), "q");
    EXPECT_EQ(string.begins.GetCount(), 1);
    EXPECT_EQ(string.ends.GetCount(), 1);
    EXPECT_FALSE(string.IsCaptured());
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets
