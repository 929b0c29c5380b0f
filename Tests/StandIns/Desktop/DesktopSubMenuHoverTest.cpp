// A menu shown as a pop-up window (on a desktop with a presenter that shows nothing, so that the
// run stays headless) opens an item's sub-menu when the pointer rests on the item for the delay,
// by the run loop's manual clock, and closes it when the pointer rests on another item.
#include "Desktop/Controls/DesktopMenu.h"
#include "Desktop/Views/DesktopPresenter.h"
#include "support/BlindPresenter.h"
#include "support/ViewRecorder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Desktop;
using namespace Zephal::Desktop::Testing;
using Zephal::Core::C2DPoint;

class CChoiceLog : public IMenuTarget
{
public:
    void OnMenuItemChosen(CDesktopMenu& menu, int index) override { m_Chosen.push_back(menu.GetItem(index)->m_Title); }
    std::vector<std::string> m_Chosen;
};

// Runs one step in each pass of whatever loop runs (the menu's tracking) until the last is done;
// a step returns whether it is done. After kMaxPasses passes it gives up, closing the menus.
class CPassScript
{
public:
    static constexpr int kMaxPasses = 1000;

    CPassScript(CRunLoop& loop, std::vector<std::function<bool()>> steps, std::function<void()> giveUp)
        : m_Loop(loop), m_Steps(std::move(steps)), m_GiveUp(std::move(giveUp))
    {
        Post();
    }
    ~CPassScript() { *m_Alive = false; }
    bool IsDone() const { return m_Next == m_Steps.size(); }

private:
    void Post()
    {
        m_Loop.PerformCall(new CDelegateCommandForTest([this, alive = m_Alive] {
            if (!*alive || IsDone())
                return;
            if (m_Steps[m_Next]())
                ++m_Next;
            if (IsDone())
                return;
            if (++m_Passes < kMaxPasses)
                Post();
            else
                m_GiveUp();
        }));
    }

    CRunLoop& m_Loop;
    std::vector<std::function<bool()>> m_Steps;
    std::function<void()> m_GiveUp;
    std::size_t m_Next = 0;
    int m_Passes = 0;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

// The centre of a row of a menu without separators: items 20 pixels high from y = 1.
C2DPoint Row(int index)
{
    return {30, 11 + 20 * index};
}

// "Factory Presets" (sub-menu "Quiet", "Loud"), "Colours" (sub-menu "Red", "Green"), "About",
// "Locked" (a disabled item with a sub-menu).
class DesktopSubMenuHoverTest : public ::testing::Test, public CDesktopFixture
{
protected:
    DesktopSubMenuHoverTest()
    {
        CMenuScript::ForThisThread().Clear();
        m_Desktop->SetPresenter(&m_Presenter);
        for (const char* title : {"Quiet", "Loud"})
            m_Presets.AddItem(title);
        for (const char* title : {"Red", "Green"})
            m_Colours.AddItem(title);
        m_Locked.AddItem("Hidden");
        m_Presets.SetTarget(&m_Log);
        m_Colours.SetTarget(&m_Log);
        m_Menu.SetTarget(&m_Log);
        m_Menu.AddSubMenuItem(nullptr, &m_Presets);
        m_Menu.AddSubMenuItem(nullptr, &m_Colours);
        m_Menu.AddItem("About");
        m_Menu.AddSubMenuItem(nullptr, &m_Locked);
        m_Menu.SetItemEnabled(3, false);
    }
    ~DesktopSubMenuHoverTest() override
    {
        m_Desktop->SetPresenter(nullptr);
        CMenuScript::ForThisThread().Clear();
    }

    // The sub-menu's window while one shows, else null.
    CDesktopWindow* SubMenuWindow() const
    {
        for (CDesktopWindow* window : m_Desktop->GetWindows()) {
            if (window->GetPopUpKind() == EPopUpKind::Menu && !window->IsClosed() &&
                window != m_Menu.GetDisplayWindow())
                return window;
        }
        return nullptr;
    }

    // A step that moves the pointer to a row of the menu.
    std::function<bool()> MoveTo(int row)
    {
        return [this, row] {
            m_Desktop->PostMouseMove(*m_Menu.GetDisplayWindow(), Row(row));
            return true;
        };
    }
    // A step that lets time pass.
    std::function<bool()> Wait(int ms)
    {
        return [this, ms] {
            m_Clock.AdvanceMs(static_cast<std::uint64_t>(ms));
            return true;
        };
    }
    // A step that checks which sub-menu shows (its first item's title, "" for none).
    std::function<bool()> Expect(std::string firstItem)
    {
        return [this, firstItem] {
            CDesktopWindow* sub = SubMenuWindow();
            std::string shown;
            if (sub != nullptr) {
                const auto& record = CMenuScript::ForThisThread().GetShownMenus().back();
                // The sub-menu opens beside the menu, level with its item.
                const Zephal::Core::C2DRectangle menu = m_Menu.GetDisplayWindow()->GetFrame();
                EXPECT_EQ(sub->GetFrame().x, menu.x + menu.width);
                for (const auto& [index, items] : record.m_SubMenuItems) {
                    if (sub->GetFrame().y == menu.y + Row(index).y - 11)
                        shown = items.front().m_Title;
                }
            }
            EXPECT_EQ(shown, firstItem) << "at step " << m_Step;
            ++m_Step;
            return true;
        };
    }

    int Show(std::vector<std::function<bool()>> steps)
    {
        CPassScript script(*m_Loop, std::move(steps), [this] {
            for (CDesktopWindow* window : m_Desktop->GetWindows())
                if (window->GetPopUpKind() == EPopUpKind::Menu)
                    window->Close();
        });
        const int chosen = m_Menu.Show({300, 200}, m_Desktop.get());
        EXPECT_TRUE(script.IsDone());
        return chosen;
    }

    CBlindPresenter m_Presenter;
    CChoiceLog m_Log;
    CDesktopMenu m_Presets{"Factory Presets"};
    CDesktopMenu m_Colours{"Colours"};
    CDesktopMenu m_Locked{"Locked"};
    CDesktopMenu m_Menu{"Plug-in"};
    int m_Step = 0;
};

TEST_F(DesktopSubMenuHoverTest, RestingOnAnItemOpensItsSubMenuAndRestingElsewhereClosesIt)
{
    const std::vector<std::function<bool()>> steps = {
        [this] { return m_Menu.GetDisplayWindow() != nullptr; },
        MoveTo(0),
        Wait(kSubMenuHoverDelayMs - 1),
        Expect(""),
        Wait(1),
        Expect("Quiet"),
        // Another item with a sub-menu: its own replaces the one shown.
        MoveTo(1),
        Wait(kSubMenuHoverDelayMs),
        Expect("Red"),
        // An item without one closes it.
        MoveTo(2),
        Wait(kSubMenuHoverDelayMs - 1),
        Expect("Red"),
        Wait(1),
        Expect(""),
        // A disabled item opens nothing.
        MoveTo(3),
        Wait(kSubMenuHoverDelayMs),
        Expect(""),
        // Passing over an item for less than the delay opens nothing: the time starts anew on the next.
        MoveTo(1),
        Wait(kSubMenuHoverDelayMs / 2),
        MoveTo(0),
        Wait(kSubMenuHoverDelayMs / 2),
        Expect(""),
        Wait(kSubMenuHoverDelayMs / 2),
        Expect("Quiet"),
        // Into the sub-menu (the menu's item loses the pointer, the sub-menu stays) and a click on "Loud".
        [this] {
            if (CDesktopWindow* sub = SubMenuWindow())
                m_Desktop->PostMouseMove(*sub, Row(1));
            return true;
        },
        Wait(kSubMenuHoverDelayMs),
        Expect("Quiet"),
        [this] {
            if (CDesktopWindow* sub = SubMenuWindow()) {
                m_Desktop->PostMouseDown(*sub, Row(1));
                m_Desktop->PostMouseUp(*sub, Row(1));
            } else {
                m_Menu.GetDisplayWindow()->Close();
            }
            return true;
        },
    };
    EXPECT_EQ(Show(steps), -1);
    EXPECT_EQ(CMenuScript::ForThisThread().GetShownMenus().back().m_ChosenPath, (std::vector<int>{0, 1}));
    EXPECT_EQ(m_Log.m_Chosen, std::vector<std::string>{"Loud"});
    EXPECT_EQ(SubMenuWindow(), nullptr);
}

// With a sub-menu shown, a click on another item of the menu chooses that item.
TEST_F(DesktopSubMenuHoverTest, AClickOnTheMenuWhileASubMenuShowsChoosesTheItem)
{
    const std::vector<std::function<bool()>> steps = {
        [this] { return m_Menu.GetDisplayWindow() != nullptr; },
        MoveTo(0),
        Wait(kSubMenuHoverDelayMs),
        Expect("Quiet"),
        [this] {
            m_Desktop->PostMouseDown(*m_Menu.GetDisplayWindow(), Row(2));
            m_Desktop->PostMouseUp(*m_Menu.GetDisplayWindow(), Row(2));
            return true;
        },
    };
    EXPECT_EQ(Show(steps), 2);
    EXPECT_EQ(m_Log.m_Chosen, std::vector<std::string>{"About"});
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
