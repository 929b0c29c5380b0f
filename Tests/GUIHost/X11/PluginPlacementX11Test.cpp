// The plug-in's window moved on the display (under a window manager, by the manager), then used as
// a person would: the plug-in menu on a right click, the Stereo Mode list, a knob's tooltip and its
// fine-edit panel must each be mapped where the server says the window and the pointer are. These
// cases also run under a reparenting window manager.
#include "Desktop/Controls/DesktopMenu.h"
#include "Desktop/Controls/DesktopTooltip.h"
#include "Desktop/Display/X11Presenter.h"
#include "GUIHost/support/PluginInstance.h"
#include "X11Stepper.h"
#include "XServer.h"

#include <cairo.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Zephal::Audio::Plugin::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DRectangle;
using Desktop::Testing::CStepper;
using Desktop::Testing::CXClient;

constexpr int kWaitMs = 10000;

C2DPoint Plus(const C2DPoint& a, const C2DPoint& b)
{
    return {a.x + b.x, a.y + b.y};
}

// Under the two controls of every test skin: a knob of Offset with a tooltip, then the Stereo Mode
// list (124 x 22) as the factory skin has it.
std::string PlacementSkin()
{
    return ControlsSkin("#203040",
                        "<IMAGE_PARAM_KNOB param_id='dsp.input9' image='knob_strip.png' images_count='8' "
                        "positions_count='161' pixel_range='160'><TOOLTIP text='Offset'/></IMAGE_PARAM_KNOB>"
                        "<INVISIBLE_PARAM_MENU_BUTTON param_id='dsp.input12' width='124' height='22'/>",
                        3);
}

// Where the controls lie in the host window (the skin is 200 x 100), as the skin's column lays
// them out: a point of the knob, the list's frame, and a point of the ground.
const C2DPoint kKnob{100, 56};
const C2DRectangle kList{38, 71, 124, 22};
const C2DPoint kGround{10, 95};
// The knob's frame: the column's 86 pixels of controls centred in the skin's 100, the knob's 24 x 24
// picture centred across, after the text control and the toggle (20 each).
const C2DRectangle kKnobFrame{88, 47, 24, 24};
constexpr int kSkinWidth = 200;
constexpr int kSkinHeight = 100;

class PluginPlacementX11Test : public ::testing::Test
{
public:
    PluginPlacementX11Test() : plugin(PlacementSkin())
    {
        const std::filesystem::path skins = std::filesystem::path(plugin.globalSkinFile).parent_path();
        std::filesystem::copy_file(std::filesystem::path(ZEPHAL_SKINUI_FIXTURES) / "knob_strip.png",
                                   skins / "knob_strip.png", std::filesystem::copy_options::overwrite_existing);
        Desktop::CMenuScript::ForThisThread().Clear();
    }
    ~PluginPlacementX11Test() override { Desktop::CMenuScript::ForThisThread().Clear(); }

    void SetUp() override
    {
        std::string error;
        m_Display = Desktop::Testing::SharedDisplay(error);
        ASSERT_FALSE(m_Display.empty()) << error;
        m_Presenter = Desktop::CX11Presenter::Open(*plugin.host.desktop, m_Display, error);
        ASSERT_NE(m_Presenter, nullptr) << error;
        m_Client = std::make_unique<CXClient>(m_Display);
        ASSERT_TRUE(m_Client->IsConnected());
        ASSERT_TRUE(plugin.Open());
        ASSERT_TRUE(PumpUntil([&] {
            const std::uint32_t id = m_Presenter->GetXWindow(*plugin.host.window);
            return id != 0 && m_Client->IsViewable(id);
        }));
    }

    void TearDown() override
    {
        for (Desktop::CDesktopWindow* window : plugin.host.desktop->GetWindows())
            if (window != plugin.host.window)
                window->Close();
        m_Presenter.reset();
        plugin.host.loop->RunUntil([&] { return plugin.host.loop->GetPendingCallCount() == 0; },
                                   Desktop::ERunLoopMode::Default, 1000);
    }

    bool PumpUntil(const std::function<bool()>& done, int timeoutMs = kWaitMs)
    {
        return plugin.host.loop->RunUntil(done, Desktop::ERunLoopMode::Default, timeoutMs);
    }

    C2DPoint ServerPlace(std::uint32_t id)
    {
        int x = -1, y = -1;
        return m_Client->GetScreenPlace(id, x, y) ? C2DPoint(x, y) : C2DPoint(-1, -1);
    }

    // A window of the plug-in besides its own, of a pop-up kind, once the display shows it.
    Desktop::CDesktopWindow* Shown(Desktop::EPopUpKind kind)
    {
        for (Desktop::CDesktopWindow* window : plugin.host.desktop->GetWindows()) {
            if (window == plugin.host.window || window->IsClosed() || window->GetPopUpKind() != kind)
                continue;
            const std::uint32_t id = m_Presenter->GetXWindow(*window);
            if (id != 0 && m_Client->IsViewable(id))
                return window;
        }
        return nullptr;
    }

    // A stepper's way out when a case fails half way: no menu is left tracking, shown or not.
    void CloseMenus()
    {
        for (Desktop::CDesktopWindow* window : plugin.host.desktop->GetWindows())
            if (window->GetPopUpKind() == Desktop::EPopUpKind::Menu && !window->IsClosed())
                window->Close();
    }

    void PointAt(const C2DPoint& screen)
    {
        m_Client->MovePointer(screen.x, screen.y);
        m_Client->Sync();
        EXPECT_TRUE(PumpUntil([&] { return plugin.host.desktop->GetPointerScreenLocation() == screen; }))
            << screen.x << "," << screen.y;
    }

    // Clicks with a button at a screen point; the menu this opens is read where the server mapped
    // it, then dismissed. (-1, -1) when none came.
    C2DPoint MenuPlaceAfterClick(int button, const C2DPoint& screen)
    {
        C2DPoint place{-1, -1};
        CStepper stepper(
            *plugin.host.loop,
            [&] {
                Desktop::CDesktopWindow* menu = Shown(Desktop::EPopUpKind::Menu);
                if (menu == nullptr)
                    return false;
                place = ServerPlace(m_Presenter->GetXWindow(*menu));
                menu->Close();
                return true;
            },
            [&] { CloseMenus(); });
        PointAt(screen);
        m_Client->Button(button, true);
        m_Client->Button(button, false);
        m_Client->Sync();
        EXPECT_TRUE(PumpUntil([&] { return stepper.IsDone() && Shown(Desktop::EPopUpKind::Menu) == nullptr; }));
        return place;
    }

    // Another client moves the plug-in window (under a window manager, the manager does): where the
    // server then has it, once the desktop's frame followed.
    C2DPoint MoveWindowTo(const C2DPoint& place)
    {
        const std::uint32_t id = m_Presenter->GetXWindow(*plugin.host.window);
        const std::uint32_t values[] = {std::uint32_t(place.x), std::uint32_t(place.y)};
        xcb_configure_window(m_Client->Get(), id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
        m_Client->Sync();
        C2DPoint window;
        EXPECT_TRUE(PumpUntil([&] {
            window = ServerPlace(id);
            const C2DRectangle frame = plugin.host.window->GetFrame();
            return window == place && window == C2DPoint(frame.x, frame.y);
        })) << "the server has the window at "
            << window.x << "," << window.y;
        return window;
    }

    // A double click where the pointer is: the fine-edit panel it opens once the display shows it
    // where the desktop put it (null when none came).
    Desktop::CDesktopWindow* DoubleClickForPanel()
    {
        plugin.host.clock.AdvanceMs(1000);
        for (int i = 0; i < 2; ++i) {
            m_Client->Button(1, true);
            m_Client->Button(1, false);
        }
        m_Client->Sync();
        Desktop::CDesktopWindow* panel = nullptr;
        if (!PumpUntil([&] { return (panel = Shown(Desktop::EPopUpKind::None)) != nullptr; }))
            return nullptr;
        EXPECT_TRUE(PumpUntil([&] {
            return ServerPlace(m_Presenter->GetXWindow(*panel)) == C2DPoint(panel->GetFrame().x, panel->GetFrame().y);
        }));
        return panel;
    }

    // The panel's rectangle as a person sees it on the display: where the server has its content,
    // grown by the frame a window manager put around it (bare, by the desktop's title bar above).
    C2DRectangle VisiblePanel(Desktop::CDesktopWindow& panel)
    {
        const std::uint32_t id = m_Presenter->GetXWindow(panel);
        const C2DPoint content = ServerPlace(id);
        const C2DRectangle frame = panel.GetFrame();
        int left = 0, right = 0, top = Desktop::kTitleBarHeight, bottom = 0;
        m_Client->GetFrameExtents(id, left, right, top, bottom);
        return {content.x - left, content.y - top, frame.width + left + right, frame.height + top + bottom};
    }

    // Writes a part of the screen as the display shows it.
    void SaveScreenPart(const C2DRectangle& part, const std::string& name)
    {
        const int width = m_Presenter->GetScreenWidth();
        const std::vector<std::uint32_t> screen =
            m_Client->GetImage(m_Client->Root(), width, m_Presenter->GetScreenHeight());
        ASSERT_FALSE(screen.empty());
        std::vector<std::uint32_t> pixels;
        for (int y = part.y; y < part.y + part.height; ++y)
            for (int x = part.x; x < part.x + part.width; ++x)
                pixels.push_back(screen[std::size_t(y) * std::size_t(width) + std::size_t(x)]);
        const std::string folder = ZEPHAL_PNG_DIR;
        mkdir(folder.c_str(), 0777);
        cairo_surface_t* surface =
            cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_RGB24,
                                                part.width, part.height, part.width * 4);
        EXPECT_EQ(cairo_surface_write_to_png(surface, (folder + "/" + name).c_str()), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(surface);
    }

    CPluginInstance plugin;
    std::string m_Display;
    std::unique_ptr<Desktop::CX11Presenter> m_Presenter;
    std::unique_ptr<CXClient> m_Client;
};

TEST_F(PluginPlacementX11Test, MenuListTooltipAndPanelFollowTheMovedWindow)
{
    const C2DPoint window = MoveWindowTo({400, 327});
    ASSERT_EQ(window, C2DPoint(400, 327));

    // The plug-in menu's first item at the pointer.
    const C2DPoint ground = Plus(window, kGround);
    EXPECT_EQ(MenuPlaceAfterClick(3, ground), ground);

    // The Stereo Mode list: its checked item over the button, at the button's left edge.
    const C2DPoint list = MenuPlaceAfterClick(1, Plus(window, {kList.x + 60, kList.y + 11}));
    const auto& shown = Desktop::CMenuScript::ForThisThread().GetShownMenus();
    ASSERT_EQ(shown.size(), 2u);
    int checked = -1;
    for (std::size_t i = 0; i < shown[1].m_Items.size(); ++i)
        if (shown[1].m_Items[i].m_Checked)
            checked = static_cast<int>(i);
    ASSERT_GE(checked, 0);
    EXPECT_EQ(list, Plus(window, {kList.x, kList.y + (kList.height - 20) / 2 - (1 + 20 * checked)}));

    // The knob's tooltip below the pointer's tip.
    const C2DPoint knob = Plus(window, kKnob);
    PointAt(knob);
    plugin.host.loop->RunForMs(0);
    plugin.host.clock.AdvanceMs(Desktop::kTooltipDelayMs);
    C2DPoint tooltip{-1, -1};
    EXPECT_TRUE(PumpUntil([&] {
        Desktop::CDesktopWindow* tip = m_Presenter->GetTooltipWindow();
        if (tip == nullptr || m_Presenter->GetXWindow(*tip) == 0 ||
            !m_Client->IsViewable(m_Presenter->GetXWindow(*tip)))
            return false;
        tooltip = ServerPlace(m_Presenter->GetXWindow(*tip));
        return true;
    }));
    EXPECT_EQ(tooltip, Plus(knob, {8, 20}));

    // A double click on the knob: its fine-edit panel by the knob, in the window (not where the
    // window would be at the screen's origin), where the server maps it.
    Desktop::CDesktopWindow* panel = DoubleClickForPanel();
    ASSERT_NE(panel, nullptr);
    const C2DRectangle frame = panel->GetOuterFrame();
    EXPECT_GE(frame.x, window.x);
    EXPECT_LT(frame.x, window.x + kSkinWidth);
    EXPECT_GE(frame.y, window.y);
    EXPECT_LT(frame.y, window.y + kSkinHeight);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Audio::Plugin::Testing

namespace Zephal::Audio::Plugin::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

bool Overlap(const C2DRectangle& a, const C2DRectangle& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The plug-in window at the bottom of the screen: a double click on the knob opens its fine-edit
// panel above the knob (there is no room below), whole on the screen, its frame and title bar clear
// of the knob, and kept above the plug-in window as its utility panel. The picture shows both.
TEST_F(PluginPlacementX11Test, FineEditPanelAtTheScreensBottomEdgeStaysOnItAndLeavesTheKnobInView)
{
    ASSERT_TRUE(Overlap(kKnobFrame, {kKnob.x, kKnob.y, 1, 1}));
    const int screenWidth = m_Presenter->GetScreenWidth();
    const int screenHeight = m_Presenter->GetScreenHeight();
    const std::uint32_t id = m_Presenter->GetXWindow(*plugin.host.window);
    const C2DPoint window = MoveWindowTo({300, screenHeight - kSkinHeight});
    ASSERT_EQ(window, C2DPoint(300, screenHeight - kSkinHeight));

    PointAt(Plus(window, kKnob));
    Desktop::CDesktopWindow* panel = DoubleClickForPanel();
    ASSERT_NE(panel, nullptr);
    const std::uint32_t panelId = m_Presenter->GetXWindow(*panel);
    const bool managed = m_Client->HasWindowManager();
    int left = 0, right = 0, top = 0, bottom = 0;
    EXPECT_TRUE(!managed || PumpUntil([&] { return m_Client->GetFrameExtents(panelId, left, right, top, bottom); }));

    const C2DRectangle knob{window.x + kKnobFrame.x, window.y + kKnobFrame.y, kKnobFrame.width, kKnobFrame.height};
    const C2DRectangle outer = panel->GetOuterFrame();
    const C2DRectangle visible = VisiblePanel(*panel);
    for (const C2DRectangle& frame : {outer, visible}) {
        EXPECT_GE(frame.x, 0);
        EXPECT_GE(frame.y, 0);
        EXPECT_LE(frame.x + frame.width, screenWidth);
        EXPECT_LE(frame.y + frame.height, screenHeight);
        EXPECT_FALSE(Overlap(frame, knob)) << "the panel covers the knob";
    }
    EXPECT_LE(outer.y + outer.height, knob.y) << "the panel is not above the knob";
    EXPECT_EQ(m_Client->GetValues(panelId, "WM_TRANSIENT_FOR"), std::vector<std::uint32_t>{id});
    EXPECT_EQ(m_Client->GetAtomNames(panelId, "_NET_WM_WINDOW_TYPE"),
              std::vector<std::string>{"_NET_WM_WINDOW_TYPE_UTILITY"});

    const int partTop = std::min(visible.y, window.y) - 10;
    SaveScreenPart({window.x - 10, partTop, kSkinWidth + 20, screenHeight - partTop},
                   managed ? "x11-fine-edit-at-the-bottom-openbox.png" : "x11-fine-edit-at-the-bottom.png");
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Audio::Plugin::Testing
