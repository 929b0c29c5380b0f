/*
 * Tests CStringViewer and CStringControl, which both act on a string object that can be swapped
 * with Connect. The viewer reads the string through, re-announces its changes, and announces on
 * Connect only when the text differs. The viewer's own capture state is separate from the
 * string's. The control writes through, pairs its gestures with gestures on the string, moves an
 * open gesture when it is connected to another string, and ends that gesture when the control is
 * destroyed.
 */
#include "DataModel/StringViewer.h"
#include "DataModel/CaptureString.h"
#include "DataModel/StringControl.h"

#include "Support/EventRecorders.h"

#include <memory>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::DataModel::Objects;
using Zephal::DataModel::Controls::CStringControl;
using Zephal::DataModel::Controls::CStringViewer;
using Zephal::TestSupport::CEventSequence;
using Zephal::TestSupport::Names;

std::unique_ptr<CCaptureString> MakeString(const char* text)
{
    auto string = std::make_unique<CCaptureString>();
    string->Set(text);
    return string;
}

// A read-only string whose owner changes the text without announcing it.
class CSilentString : public CConstCaptureString
{
public:
    explicit CSilentString(const char* text) : CConstCaptureString(text) {}
    // Writes m_Value directly, so no event fires.
    void ChangeSilently(const char* text) { m_Value.SetString(text); }
};

TEST(StringViewerTest, ReadsThroughToTheString)
{
    CSilentString string("first");
    string.GetStringInfo().SetName("Title");
    CStringViewer viewer(string);
    EXPECT_STREQ(viewer.Get(), "first");
    string.ChangeSilently("second");
    // The viewer reads the string's current text on each Get and does not keep its own copy.
    EXPECT_STREQ(viewer.Get(), "second");
    // The viewer returns the string's own info object, compared by address.
    EXPECT_EQ(&viewer.GetInfo(), &string.GetInfo());
    EXPECT_STREQ(viewer.GetInfo().GetName(), "Title");
}

TEST(StringViewerTest, ReNotifiesChangesOfTheString)
{
    auto string = MakeString("a");
    CStringViewer viewer(*string);
    CEventSequence events;
    events.Listen(viewer.GetValueChangedEvent(), "text");
    string->Set("b");
    string->Set("b");  // the string ignores an equal text
    string->Set("c");
    // The changes a to b and b to c give two announcements.
    EXPECT_EQ(events.Count("text"), 2);
    EXPECT_STREQ(viewer.Get(), "c");
}

TEST(StringViewerTest, ConnectAnnouncesOnlyADifferentText)
{
    struct Case
    {
        const char* name;
        const char* from;
        const char* to;
        int notifications;
    };
    const Case cases[] = {
        {"empty to empty", "", "", 0},   {"same text", "abc", "abc", 0},       {"empty to text", "", "abc", 1},
        {"text to empty", "abc", "", 1}, {"text to another", "abc", "abd", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto from = MakeString(c.from);
        auto to = MakeString(c.to);
        CStringViewer viewer(*from);
        CEventSequence events;
        events.Listen(viewer.GetValueChangedEvent(), "text");
        viewer.Connect(*to);
        EXPECT_EQ(events.Count("text"), c.notifications);
        EXPECT_STREQ(viewer.Get(), c.to);

        // Only the new string is followed.
        events.Clear();
        // After Connect, the old string's changes no longer reach the viewer.
        from->Set("old string moved");
        EXPECT_TRUE(events.GetNames().empty());
        to->Set("new string moved");
        EXPECT_EQ(events.Count("text"), 1);
    }
}

TEST(StringViewerTest, OwnCaptureIsNotTheStrings)
{
    auto string = MakeString("a");
    CStringViewer viewer(*string);
    CEventSequence events;
    events.Listen(viewer.GetBeginCaptureEvent(), "begin");
    string->BeginCapture();
    // A gesture on the string neither captures the viewer nor fires the viewer's begin event.
    EXPECT_FALSE(viewer.IsCaptured());
    string->EndCapture();
    EXPECT_TRUE(events.GetNames().empty());
}

TEST(StringControlTest, WritesThroughTheString)
{
    auto string = MakeString("a");
    CStringControl control(*string);
    CEventSequence events;
    events.Listen(control.GetValueChangedEvent(), "text");
    control.Set("a");
    // Setting the same text announces nothing.
    EXPECT_TRUE(events.GetNames().empty());
    control.Set("typed");
    EXPECT_STREQ(string->Get(), "typed");
    EXPECT_STREQ(control.Get(), "typed");
    control.Set(nullptr);
    EXPECT_STREQ(control.Get(), "");
    // The changes to "typed" and to the empty text from nullptr give two announcements.
    EXPECT_EQ(events.Count("text"), 2);
}

TEST(StringControlTest, GesturesArePairedOnTheString)
{
    auto string = MakeString("a");
    std::unique_ptr<CStringControl> holder;
    CEventSequence events;
    events.Listen(string->GetBeginCaptureEvent(), "string begin");
    events.Listen(string->GetEndCaptureEvent(), "string end");
    holder = std::make_unique<CStringControl>(*string);
    CStringControl& control = *holder;
    events.Listen(control.GetBeginCaptureEvent(), "control begin");
    events.Listen(control.GetEndCaptureEvent(), "control end");

    // An EndCapture with no open gesture does nothing.
    control.EndCapture();
    control.BeginCapture();
    EXPECT_TRUE(control.IsCaptured());
    EXPECT_TRUE(string->IsCaptured());
    // A second BeginCapture while captured adds nothing, and the first EndCapture after it closes
    // the gesture on both the control and the string.
    control.BeginCapture();
    control.EndCapture();
    control.EndCapture();
    EXPECT_FALSE(string->IsCaptured());
    // On each edge the control's event fires before the string's.
    EXPECT_EQ(events.GetNames(), (Names{"control begin", "string begin", "control end", "string end"}));
}

TEST(StringControlTest, AnOpenGestureNeverOutlivesTheControlsHoldOnAString)
{
    auto first = MakeString("first");
    auto second = MakeString("second");
    CEventSequence events;
    events.Listen(first->GetBeginCaptureEvent(), "first begin");
    events.Listen(first->GetEndCaptureEvent(), "first end");
    events.Listen(second->GetBeginCaptureEvent(), "second begin");
    events.Listen(second->GetEndCaptureEvent(), "second end");
    auto control = std::make_unique<CStringControl>(*first);

    control->BeginCapture();
    // Connect moves the open gesture: first ends, second begins, and the control stays captured.
    control->Connect(*second);
    EXPECT_TRUE(control->IsCaptured());
    EXPECT_FALSE(first->IsCaptured());
    EXPECT_TRUE(second->IsCaptured());
    control->EndCapture();
    control->BeginCapture();
    // Destroying the control ends its open gesture on the string it holds.
    control.reset();
    EXPECT_FALSE(second->IsCaptured());
    EXPECT_EQ(events.GetNames(),
              (Names{"first begin", "first end", "second begin", "second end", "second begin", "second end"}));
}

TEST(StringControlTest, ConnectMovesWritesAndListeners)
{
    auto first = MakeString("first");
    auto second = MakeString("second");
    auto control = std::make_unique<CStringControl>(*first);
    control->Connect(*second);
    control->Set("typed");
    control->BeginCapture();
    EXPECT_STREQ(second->Get(), "typed");
    EXPECT_TRUE(second->IsCaptured());
    EXPECT_STREQ(first->Get(), "first");
    EXPECT_FALSE(first->IsCaptured());
    control->EndCapture();
    // Under AddressSanitizer: the old string, then the control, may go before the new string.
    first.reset();
    control.reset();
    // Changes the remaining string after the control is destroyed, so no freed listener may still
    // be attached to it.
    second->Set("after");
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
