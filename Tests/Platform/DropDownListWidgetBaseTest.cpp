// The native drop-down list over the desktop's pop-up list: append-only items, selection from code
// and the user's choice reported to the handler in three calls.
#include "Platform/DropDownListWidgetBase.h"
#include "Graphics/Font.h"
#include "Graphics/FontDescription.h"
#include "Platform/WidgetAdapter.h"
#include "support/PlatformDesktop.h"

#include <gtest/gtest.h>

#include <string>

namespace Zephal::PlatformTest {
namespace {
namespace ZEPHAL_UNITY_ID {

// This drop-down list is its own events handler and writes each handler call as one line in the
// shared log. Control exposes the underlying pop-up list, so tests can read item titles and post
// choices to it.
class CLoggingList : public GUI::Widgets::CDropDownListWidgetBase, private GUI::IDropDownListEventsHandler
{
public:
    explicit CLoggingList(CCallLog& log) : m_Log(log) {}
    GUI::IDropDownListEventsHandler* GetListEventsHandler() override { return this; }
    Desktop::CDesktopPopUpList* Control() const { return GetControlAs<Desktop::CDesktopPopUpList>(); }

private:
    // The handler reads the selection at the start, which shows whether the item was already
    // selected when the handler was first told.
    void OnSelectionBegin() override { m_Log.push_back("begin " + std::to_string(GetSelectedItem())); }
    void OnSelectionChanged(int index) override { m_Log.push_back("changed " + std::to_string(index)); }
    void OnSelectionEnd(int index) override { m_Log.push_back("end " + std::to_string(index)); }
    CCallLog& m_Log;
};

class DropDownListWidgetBase : public testing::Test
{
protected:
    // Each test first checks the default size of 80 by 25, then creates the list inside the
    // desktop's content view.
    DropDownListWidgetBase() : list(log)
    {
        EXPECT_EQ(list.GetSize(), Core::C2DSize(80, 25));
        EXPECT_TRUE(list.CreateInParent(GUI::GetWidgetForNativeView(desk.ContentView())));
    }

    // The list is declared last, so it is destroyed first, while the log it writes to and the
    // desktop it lives in still exist.
    CPlatformDesktop desk;
    CCallLog log;
    CLoggingList list;
};

TEST_F(DropDownListWidgetBase, ItemsAreAppendedAndCounted)
{
    EXPECT_EQ(list.AddItem("Fast 5"), 0);
    // A null title still takes the next index and shows as an empty title.
    EXPECT_EQ(list.AddItem(nullptr), 1);
    EXPECT_EQ(list.AddItem("Linear"), 2);
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.Control()->GetItemTitle(1), "");
    // Changing the dropped size leaves the item count untouched.
    list.SetDroppedListSize(13, 12);
    EXPECT_EQ(list.GetItemCount(), 3);
}

TEST_F(DropDownListWidgetBase, ACodeSelectionCallsNothingAndAChoiceCallsTheHandlerThreeTimes)
{
    for (const char* title : {"a", "b", "c"})
        list.AddItem(title);
    list.SelectItem(2);
    EXPECT_EQ(list.GetSelectedItem(), 2);
    EXPECT_TRUE(log.empty());
    // The choice goes through the desktop's queue and reaches the handler only when the queue is
    // pumped.
    desk.desktop->PostChoose(*list.Control(), 1);
    desk.Pump();
    // The item is selected before the handler hears of it.
    EXPECT_EQ(log, (CCallLog{"begin 1", "changed 1", "end 1"}));
    desk.desktop->PostChoose(*list.Control(), 7);  // no such item
    desk.Pump();
    // The log still holds just the three lines from the first choice.
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(DropDownListWidgetBase, AFontSetTwiceKeepsOnlyTheSecondCopyAndMayBeItsOwn)
{
    EXPECT_EQ(list.GetFont(), nullptr);
    Graphics::CFontDescription first, second;
    first.SetHeight(10);
    second.SetHeight(14);
    list.SetFont(Graphics::CFont(first));
    list.SetFont(Graphics::CFont(second));
    // The list's own current font is passed back in; the call must not lose it, and the height
    // stays 14.
    list.SetFont(*list.GetFont());
    ASSERT_NE(list.GetFont(), nullptr);
    EXPECT_EQ(list.GetFont()->GetHeight(), 14);
}

TEST_F(DropDownListWidgetBase, ALateChoiceAfterDestructionReachesNothing)
{
    auto late = std::make_unique<CLoggingList>(log);
    ASSERT_TRUE(late->CreateInParent(GUI::GetWidgetForNativeView(desk.ContentView())));
    late->AddItem("x");
    desk.desktop->PostChoose(*late->Control(), 0);
    // The list is destroyed while its choice is still queued, so pumping afterwards must log
    // nothing.
    late.reset();
    desk.Pump();
    EXPECT_TRUE(log.empty());
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::PlatformTest
