// Native tooltips on native widgets: the text asked when the tooltip shows, the rectangle following
// the owner's size, one registration per tooltip, and the empty text.
#include "Platform/TooltipBase.h"
#include "DataModel/CaptureText.h"
#include "Graphics/Font.h"
#include "Graphics/TextDrawer.h"
#include "Platform/WindowBase.h"
#include "support/LongTextCases.h"
#include "support/PlatformDesktop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zephal::PlatformTest {
namespace {
namespace ZEPHAL_UNITY_ID {

// A text source that counts how often it is read.
class CCountingText : public DataModel::CCaptureText
{
public:
    const char* Get() const override
    {
        ++reads;
        return nullText ? nullptr : CCaptureText::Get();
    }
    mutable int reads = 0;
    bool nullText = false;
};

class CTestTooltip : public GUI::Widgets::CTooltipBase
{
public:
    explicit CTestTooltip(Core::TIConstValue<const char*>& text) : CTooltipBase(text) {}
};

class TooltipBase : public testing::Test
{
protected:
    TooltipBase() : owner(log)
    {
        owner.SetPosition({10, 10});
        owner.SetSize({50, 40});
        EXPECT_TRUE(owner.CreateNativeViewIn(desk.ContentView()));
        text.SetText("gain");
    }
    // The tooltip's text at a window point, "(none)" when no tooltip shows.
    std::string Ask(Core::C2DPoint point)
    {
        std::string shown;
        return desk.desktop->AskTooltip(*desk.window, point, shown) ? shown : "(none)";
    }

    CPlatformDesktop desk;
    CCallLog log;
    CLoggingNativeWidget owner;
    CCountingText text;
};

TEST_F(TooltipBase, AsksItsTextWhenShownAndOnlyThen)
{
    CTestTooltip tooltip(text);
    EXPECT_EQ(tooltip.GetTag(), -1);
    ASSERT_TRUE(tooltip.CreateInWidget(&owner));
    EXPECT_NE(tooltip.GetTag(), -1);
    text.reads = 0;
    text.SetText("level");  // the change itself asks nothing
    EXPECT_EQ(text.reads, 0);
    EXPECT_EQ(Ask({20, 20}), "level");
    EXPECT_EQ(text.reads, 1);
    EXPECT_EQ(Ask({100, 100}), "(none)");
    text.nullText = true;
    EXPECT_EQ(Ask({20, 20}), "");
}

// A long text shows its first bytes, as a text drawer would draw them.
TEST_F(TooltipBase, ALongTextShowsItsFirstBytesCutAtACharacter)
{
    CTestTooltip tooltip(text);
    ASSERT_TRUE(tooltip.CreateInWidget(&owner));
    for (const CLongTextCase& c : LongTextCases()) {
        SCOPED_TRACE(c.name);
        text.SetText(c.text.c_str());
        const std::string shown = Ask({20, 20});
        EXPECT_EQ(shown.size(), c.shown.size());
        EXPECT_TRUE(shown == c.shown);
    }
}

TEST_F(TooltipBase, FollowsTheOwnersSize)
{
    CTestTooltip tooltip(text);
    ASSERT_TRUE(tooltip.CreateInWidget(&owner));
    EXPECT_EQ(Ask({70, 20}), "(none)");
    owner.SetSize({100, 40});
    EXPECT_EQ(Ask({70, 20}), "gain");
    EXPECT_EQ(desk.desktop->GetTooltipCount(), 1u);
}

TEST_F(TooltipBase, AttachingAgainLeavesOneRegistrationAndDestructionNone)
{
    {
        CTestTooltip tooltip(text);
        ASSERT_TRUE(tooltip.CreateInWidget(&owner));
        ASSERT_TRUE(tooltip.CreateInWidget(&owner));
        EXPECT_EQ(desk.desktop->GetTooltipCount(), 1u);
        EXPECT_FALSE(tooltip.CreateInWindow(nullptr));
        EXPECT_EQ(desk.desktop->GetTooltipCount(), 0u);
        ASSERT_TRUE(tooltip.CreateInWidget(&owner));
    }
    EXPECT_EQ(desk.desktop->GetTooltipCount(), 0u);
    // The owner no longer tells the tooltip of its size.
    owner.SetSize({10, 10});
}

TEST_F(TooltipBase, AnOwnerThatRefusesThePointShowsNoTooltip)
{
    CTestTooltip tooltip(text);
    owner.SetMouseSensitive(false);
    ASSERT_TRUE(tooltip.CreateInWidget(&owner));
    // The view under the point is the owner's only while it takes the point.
    EXPECT_EQ(Ask({20, 20}), "(none)");
}

TEST_F(TooltipBase, SettingsAreAcceptedAndTheFontCopyMayBeGivenBack)
{
    CTestTooltip tooltip(text);
    ASSERT_NE(tooltip.GetFont(), nullptr);
    tooltip.SetFont(*tooltip.GetFont());
    tooltip.SetBackgroundColor(Graphics::CColor(1, 2, 3));
    tooltip.SetTextColor(Graphics::CColor(1, 2, 3));
    tooltip.SetDelay(100);
    tooltip.SetShowTime(-1);
    tooltip.SetShowOnClick(false);
    EXPECT_EQ(tooltip.GetBackgroundColor(), Graphics::CColor(0, 0, 0));
    EXPECT_EQ(tooltip.GetTextColor(), Graphics::CColor(0, 0, 0));
}

TEST_F(TooltipBase, OnAWindowItCoversTheContentWidget)
{
    CTestTooltip tooltip(text);
    GUI::CFrameWindow window;
    EXPECT_FALSE(tooltip.CreateInWindow(&window));  // no native window: no content
    window.SetSize({120, 80});
    ASSERT_TRUE(window.CreateInWindow(nullptr));
    window.SetVisible(true);
    ASSERT_TRUE(tooltip.CreateInWindow(&window));
    EXPECT_EQ(desk.desktop->GetTooltipCount(), 1u);
    Desktop::CDesktopWindow* native = Desktop::AsDesktopWindow(window.GetNativeHandle());
    ASSERT_NE(native, nullptr);
    std::string shown;
    ASSERT_TRUE(desk.desktop->AskTooltip(*native, {30, 30}, shown));
    EXPECT_EQ(shown, "gain");
    tooltip.CreateInWidget(&owner);  // moving on leaves the window's content alone
    window.DestroyNativeView();
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::PlatformTest
