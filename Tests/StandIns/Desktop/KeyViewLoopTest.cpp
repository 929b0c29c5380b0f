// Tab and Shift+Tab move the keys through a window's controls in reading order; a field that gets
// them selects its text, Space presses the button with the keys, Return the default button, and
// the control with the keys draws a focus ring.
#include "Desktop/Controls/DesktopControls.h"
#include "Desktop/Controls/DesktopTabView.h"
#include "support/ViewRecorder.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Desktop;
using namespace Zephal::Desktop::Testing;
using Zephal::Core::C2DRectangle;

// Names the views of a loop by the controls a test made.
class CNamedControls
{
public:
    void Add(const std::string& name, const CDesktopControl& control) { m_Names.emplace_back(name, &control); }
    std::string NameOf(const CDesktopView* view) const
    {
        for (const auto& [name, control] : m_Names) {
            if (&control->GetView() == view)
                return name;
        }
        return view == nullptr ? "none" : "?";
    }
    std::vector<std::string> Names(const std::vector<CDesktopView*>& views) const
    {
        std::vector<std::string> names;
        for (const CDesktopView* view : views)
            names.push_back(NameOf(view));
        return names;
    }

private:
    std::vector<std::pair<std::string, const CDesktopControl*>> m_Names;
};

class KeyViewLoopTest : public ::testing::Test, public CDesktopFixture
{
protected:
    KeyViewLoopTest()
    {
        m_Window->SetSize({400, 300});
        m_Window->MakeKey();
    }

    template <class TControl>
    TControl& Make(const std::string& name, const C2DRectangle& frame, CDesktopView* parent = nullptr)
    {
        auto control = std::make_unique<TControl>(frame);
        TControl& made = *control;
        (parent != nullptr ? parent : m_Window->GetContentView())->AddSubview(&made.GetView());
        m_Names.Add(name, made);
        m_Controls.push_back(std::move(control));
        return made;
    }

    std::vector<std::string> Loop() const { return m_Names.Names(m_Window->GetKeyViewLoop()); }
    std::string KeysAt() const { return m_Names.NameOf(m_Window->GetFirstResponder()); }
    void PressTab(unsigned modifiers = 0)
    {
        m_Desktop->PostModifiers(modifiers);
        m_Desktop->PostKeyDown(EKey::Tab, U'\t');
        m_Desktop->PostKeyUp(EKey::Tab, U'\t');
        m_Desktop->PostModifiers(0);
        Pump();
    }

    CNamedControls m_Names;
    std::vector<std::unique_ptr<CDesktopControl>> m_Controls;
};

// Lines of a settings table: controls of one row stand a few pixels apart in height (a 25-pixel
// toggle beside 20-pixel fields) and still read left to right; a tall view beside a row starts its
// own line, also when its centre falls in the row; hidden views, disabled controls and views that
// take no keys are not in the loop.
TEST_F(KeyViewLoopTest, TheLoopReadsLinesTopToBottomEachLeftToRight)
{
    Make<CDesktopButton>("Cancel", {200, 260, 80, 25});
    Make<CDesktopButton>("Ok", {100, 260, 80, 25});
    // A row: the toggle is highest, the fields lowest; placed right to left on purpose.
    Make<CDesktopPopUpList>("response", {250, 101, 72, 22});
    Make<CDesktopCheckBox>("learn", {180, 100, 60, 25});
    Make<CDesktopTextField>("cc", {90, 102, 30, 20});
    Make<CDesktopTextField>("channel", {50, 102, 30, 20});
    // A row above, and a tall list at the left whose top is above both rows.
    Make<CDesktopTextField>("all channels", {50, 60, 30, 20});
    // Its centre at y = 112, within the row's height.
    Make<CDesktopTextField>("tall", {5, 55, 30, 114});
    Make<CDesktopTextField>("hidden", {50, 20, 30, 20}).GetView().SetHidden(true);
    Make<CDesktopTextField>("disabled", {90, 20, 30, 20}).SetEnabled(false);
    CDesktopView* box = CDesktopView::Create({300, 10, 90, 80});
    m_Window->GetContentView()->AddSubview(box);
    box->Release();
    Make<CDesktopButton>("in a hidden box", {10, 10, 50, 20}, box);
    box->SetHidden(true);
    EXPECT_EQ(Loop(),
              (std::vector<std::string>{"tall", "all channels", "channel", "cc", "learn", "response", "Ok", "Cancel"}));
}

// The keystrokes in a table row: the Channel field clicked (the caret after its "0"), "5",
// Tab, "6". The Channel's edit ends with "05" when Tab leaves it; the CC field gets the keys with its
// text selected, so "6" replaces it; Shift+Tab goes back, selecting the Channel's text.
TEST_F(KeyViewLoopTest, TabEndsTheEditAndTheNextFieldTakesTheTypingInPlaceOfItsText)
{
    CDesktopTextField& channel = Make<CDesktopTextField>("channel", {50, 100, 60, 20});
    CDesktopTextField& cc = Make<CDesktopTextField>("cc", {120, 100, 60, 20});
    channel.SetText("0");
    cc.SetText("65");
    struct CEnds : IControlListener
    {
        void OnTextEndEditing(CDesktopTextField& field) override { ends.push_back(field.GetText()); }
        std::vector<std::string> ends;
    } listener;
    channel.SetListener(&listener);
    cc.SetListener(&listener);

    m_Desktop->PostMouseDown(*m_Window, {105, 110});
    m_Desktop->PostMouseUp(*m_Window, {105, 110});
    m_Desktop->PostTyping("5");
    Pump();
    EXPECT_EQ(KeysAt(), "channel");
    PressTab();
    m_Desktop->PostTyping("6");
    Pump();
    EXPECT_EQ(channel.GetText(), "05");
    EXPECT_EQ(cc.GetText(), "6");
    EXPECT_EQ(KeysAt(), "cc");
    EXPECT_EQ(listener.ends, std::vector<std::string>{"05"});

    PressTab(kShiftModifier);
    EXPECT_EQ(KeysAt(), "channel");
    EXPECT_EQ(listener.ends, (std::vector<std::string>{"05", "6"}));
    EXPECT_EQ(channel.GetSelectionStart(), 0u);
    EXPECT_EQ(channel.GetSelectionLength(), 2u);
    channel.SetListener(nullptr);
    cc.SetListener(nullptr);
}

// Tab goes round the loop and Shift+Tab back; without a first responder Tab starts at the first
// view and Shift+Tab at the last. Control+Tab is no move.
TEST_F(KeyViewLoopTest, TabGoesRoundTheLoopAndShiftTabBack)
{
    Make<CDesktopTextField>("name", {10, 10, 100, 20});
    Make<CDesktopPopUpList>("kind", {10, 40, 100, 25});
    Make<CDesktopButton>("Cancel", {10, 80, 80, 25});
    Make<CDesktopButton>("Ok", {100, 80, 80, 25});
    std::vector<std::string> visited;
    for (int i = 0; i < 5; ++i) {
        PressTab();
        visited.push_back(KeysAt());
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"name", "kind", "Cancel", "Ok", "name"}));
    m_Window->MakeFirstResponder(nullptr);
    visited.clear();
    for (int i = 0; i < 3; ++i) {
        PressTab(kShiftModifier);
        visited.push_back(KeysAt());
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"Ok", "Cancel", "kind"}));
    PressTab(kControlModifier);
    EXPECT_EQ(KeysAt(), "kind");
}

// Space presses the button with the keys; Return presses the default button wherever the keys are.
TEST_F(KeyViewLoopTest, SpacePressesTheButtonWithTheKeysReturnTheDefaultOne)
{
    CDesktopButton& cancel = Make<CDesktopButton>("Cancel", {10, 80, 80, 25});
    CDesktopButton& ok = Make<CDesktopButton>("Ok", {100, 80, 80, 25});
    CDesktopTextField& field = Make<CDesktopTextField>("name", {10, 10, 100, 20});
    m_Window->SetDefaultButton(&ok);
    struct CClicks : IControlListener
    {
        void OnControlClicked(CDesktopControl& control) override { clicked.push_back(&control); }
        std::vector<const CDesktopControl*> clicked;
    } listener;
    cancel.SetListener(&listener);
    ok.SetListener(&listener);
    m_Window->MakeFirstResponder(&field.GetView());
    PressTab();
    ASSERT_EQ(KeysAt(), "Cancel");
    m_Desktop->PostTyping(" ");
    Pump();
    m_Desktop->PostTyping("\r");
    Pump();
    EXPECT_EQ(listener.clicked, (std::vector<const CDesktopControl*>{&cancel, &ok}));
    cancel.SetListener(nullptr);
    ok.SetListener(nullptr);
}

// Whether the pixels along a control's edge are the focus ring's.
bool ShowsFocusRing(CDesktopWindow& window, const CDesktopControl& control)
{
    window.Display();
    const C2DRectangle frame = control.GetView().ConvertRectToWindow(control.GetView().GetBounds());
    const auto near = [](std::uint32_t pixel, int shift, double level) {
        return std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>(level * 255)) <= 2;
    };
    for (const auto& [x, y] :
         {std::pair{frame.x + frame.width / 2, frame.y + 1}, std::pair{frame.x + 1, frame.y + frame.height / 2},
          std::pair{frame.x + frame.width - 2, frame.y + frame.height / 2}}) {
        const std::uint32_t pixel = PixelAt(window.GetSurface(), x, y);
        if (!near(pixel, 16, kFocusRingColour.red) || !near(pixel, 8, kFocusRingColour.green) ||
            !near(pixel, 0, kFocusRingColour.blue))
            return false;
    }
    return true;
}

// The control with the keys draws the ring while its window is key; the one it leaves does not.
TEST_F(KeyViewLoopTest, TheControlWithTheKeysDrawsAFocusRingWhileItsWindowIsKey)
{
    CDesktopTextField& field = Make<CDesktopTextField>("name", {10, 10, 100, 20});
    CDesktopButton& button = Make<CDesktopButton>("Ok", {10, 40, 80, 25});
    CDesktopCheckBox& box = Make<CDesktopCheckBox>("box", {10, 80, 60, 20});
    CDesktopPopUpList& list = Make<CDesktopPopUpList>("list", {10, 110, 80, 25});
    const std::vector<const CDesktopControl*> controls{&field, &button, &box, &list};
    for (const CDesktopControl* control : controls) {
        PressTab();
        ASSERT_EQ(&control->GetView(), m_Window->GetFirstResponder());
        for (const CDesktopControl* other : controls)
            EXPECT_EQ(ShowsFocusRing(*m_Window, *other), other == control) << KeysAt();
    }
    m_Desktop->SetKeyWindow(nullptr);
    EXPECT_FALSE(ShowsFocusRing(*m_Window, list));
    m_Window->MakeKey();
    EXPECT_TRUE(ShowsFocusRing(*m_Window, list));
}

// A tab view is in the loop; with the keys, Left and Right choose the tab beside the selected one.
TEST_F(KeyViewLoopTest, ATabViewWithTheKeysTurnsItsTabsWithTheArrows)
{
    CDesktopTabView& tabs = Make<CDesktopTabView>("tabs", {10, 10, 300, 200});
    CDesktopView* first = CDesktopView::Create({0, 0, 100, 100});
    CDesktopView* second = CDesktopView::Create({0, 0, 100, 100});
    tabs.AddItem("General", first);
    tabs.AddItem("MIDI Input", second);
    first->Release();
    second->Release();
    CDesktopTextField& inSecond = Make<CDesktopTextField>("in second", {10, 10, 60, 20}, second);
    EXPECT_EQ(Loop(), std::vector<std::string>{"tabs"});
    PressTab();
    ASSERT_EQ(KeysAt(), "tabs");
    for (EKey key : {EKey::Right, EKey::Right, EKey::Left, EKey::Right}) {
        m_Desktop->PostKeyDown(key);
        m_Desktop->PostKeyUp(key);
    }
    Pump();
    EXPECT_EQ(tabs.GetSelectedIndex(), 1);
    EXPECT_EQ(Loop(), (std::vector<std::string>{"tabs", "in second"}));
    PressTab();
    EXPECT_EQ(m_Window->GetFirstResponder(), &inSecond.GetView());
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
