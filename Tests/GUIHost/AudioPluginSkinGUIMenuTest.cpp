// The plug-in window's menu: its entries in order for each kind of instance, the check mark, the
// factory presets, the posted opening; the About box's texts; the manual, legal and web links.
#include "Core/MemDataObject.h"
#include "DataModel/ProductInfo.h"
#include "Desktop/Controls/DesktopMenu.h"
#include "Desktop/Controls/OpenDocument.h"
#include "Desktop/Services/ProgramRunner.h"
#include "GUIHost/support/SkinGUIHarness.h"
#include "Plugin/AudioPluginPresets.h"
#include "SkinParser/ObjectLookup.h"
#include "StandIns/Desktop/support/BlindPresenter.h"
#include "Support/EventRecorders.h"
#include "Support/FakeThreading.h"
#include "Support/OpenerScript.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace Zephal::Audio::Plugin::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

// The data folder's paths with a manual and a legal folder at their usual places.
class CLinkPaths : public CAudioPluginFilePathsBase
{
public:
    // Each path is built by appending to dataFolder; for example, "/d" gives
    // "/d/Skins/default.xml", "/d/manual.pdf" and the folder "/d/Legal".
    explicit CLinkPaths(const std::string& dataFolder)
    {
        m_DataFolder.SetString(dataFolder.c_str());
        m_DefaultSkinFile.SetString((dataFolder + "/Skins/default.xml").c_str());
        m_ManualFile.SetString((dataFolder + "/manual.pdf").c_str());
        m_LegalFolder.SetString((dataFolder + "/Legal").c_str());
    }
};

// A factory preset that counts its loads.
class CCountingPreset : public IPreset
{
public:
    explicit CCountingPreset(std::string name) : m_Name(std::move(name)) {}
    const char* GetName() override { return m_Name.c_str(); }
    // Each call counts one load, so a test can see which preset a menu choice loaded.
    void Load() override { ++loads; }
    int loads = 0;

private:
    std::string m_Name;
};

class CFakePresets : public IPresets
{
public:
    // Presets keep the order of names, so GetAt(i) and the sub-menu's row i are the i-th name.
    explicit CFakePresets(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            m_Presets.push_back(std::make_unique<CCountingPreset>(name));
    }
    int GetCount() const override { return int(m_Presets.size()); }
    const IPreset& GetAt(int index) const override { return *m_Presets[std::size_t(index)]; }
    IPreset& GetAt(int index) override { return *m_Presets[std::size_t(index)]; }
    // Gives the concrete type, so a test can read loads.
    CCountingPreset& Preset(int index) { return *m_Presets[std::size_t(index)]; }

private:
    std::vector<std::unique_ptr<CCountingPreset>> m_Presets;
};

// The entries as the user saw them: titles, "---" for separators, "(off)" after a disabled entry
// and "(checked)" after a checked one.
std::vector<std::string> Entries(const std::vector<Desktop::CDesktopMenuItem>& items)
{
    std::vector<std::string> entries;
    for (const Desktop::CDesktopMenuItem& item : items) {
        // A separator gives only "---", whatever its title or flags.
        if (item.m_Separator) {
            entries.push_back("---");
            continue;
        }
        // Suffixes come in a fixed order, " (off)" before " (checked)": a disabled, checked "Use
        // Global Skin" reads "Use Global Skin (off) (checked)".
        std::string entry = item.m_Title;
        if (!item.m_Enabled)
            entry += " (off)";
        if (item.m_Checked)
            entry += " (checked)";
        entries.push_back(entry);
    }
    return entries;
}

// A picture of a shown menu as the user saw it: one row per item, a line for a separator, greyed
// text for a disabled item, a tick before a checked one, an arrow after one that opens a sub-menu,
// and the sub-menu beside it. The stand-in desktop records menus without drawing them.
constexpr int kMenuRow = 22;
// Each column is 200 pixels wide; the picture holds two columns, the menu and one level of
// sub-menu.
constexpr int kMenuWidth = 200;

// Draws items top down, one 22-pixel row each, starting at top; 3 items at top 1 cover y 1 to 66.
void DrawMenuColumn(cairo_t* cr, const std::vector<Desktop::CDesktopMenuItem>& items, double left, double top)
{
    // The light grey background reads back as 0xF5F5F5, which the picture test compares against.
    cairo_set_source_rgb(cr, 0.96, 0.96, 0.96);
    cairo_rectangle(cr, left, top, kMenuWidth, double(items.size()) * kMenuRow);
    cairo_fill(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 13);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Desktop::CDesktopMenuItem& item = items[i];
        const double y = top + double(i) * kMenuRow;
        if (item.m_Separator) {
            // A separator is a 1-pixel grey line (0x99 per channel) at the middle of its row,
            // inset 6 pixels on each side; for row 1 at top 1 it lies at y 1 + 22 + 11 = 34.
            cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
            cairo_rectangle(cr, left + 6, y + kMenuRow / 2, kMenuWidth - 12, 1);
            cairo_fill(cr);
            continue;
        }
        // Enabled text is black; disabled text uses the same grey as separators.
        const double shade = item.m_Enabled ? 0.0 : 0.6;
        cairo_set_source_rgb(cr, shade, shade, shade);
        if (item.m_Checked) {
            // The tick spans x left+5 to left+16 and y row+6 to row+16, to the left of the text.
            cairo_move_to(cr, left + 5, y + 12);
            cairo_line_to(cr, left + 9, y + 16);
            cairo_line_to(cr, left + 16, y + 6);
            cairo_stroke(cr);
        }
        // Text starts 22 pixels in, leaving room for the tick, on a baseline 16 pixels down the
        // row.
        cairo_move_to(cr, left + 22, y + 16);
        cairo_show_text(cr, item.m_Title.c_str());
        if (item.m_HasSubMenu) {
            // The arrow sits 14 pixels from the column's right edge.
            cairo_move_to(cr, left + kMenuWidth - 14, y + 16);
            cairo_show_text(cr, ">");
        }
    }
}

// Writes the picture to <build>/Tests/png/<name>; the image, owned by the caller.
cairo_surface_t* DrawShownMenu(const Desktop::CShownMenu& shown, const char* name)
{
    // A sub-menu opened from row index reaches row index + its size, so the picture is as tall as
    // the taller column; with 19 items and 3 sub-items at row 0, it is 19 rows high.
    std::size_t rows = shown.m_Items.size();
    for (const auto& [index, subItems] : shown.m_SubMenuItems)
        rows = std::max(rows, std::size_t(index) + subItems.size());
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, 2 * kMenuWidth + 2, int(rows) * kMenuRow + 2);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // The menu is drawn at (1, 1) and each sub-menu beside it at x 201, level with the row it
    // opens from.
    DrawMenuColumn(cr, shown.m_Items, 1, 1);
    for (const auto& [index, subItems] : shown.m_SubMenuItems)
        DrawMenuColumn(cr, subItems, kMenuWidth + 1, 1 + double(index) * kMenuRow);
    cairo_destroy(cr);
    std::error_code error;
    // An error from creating the folder is only held, not reported; a failure then shows up in the
    // write check below.
    std::filesystem::create_directories(ZEPHAL_GUIHOST_PNG_DIR, error);
    EXPECT_EQ(cairo_surface_write_to_png(surface, (std::string(ZEPHAL_GUIHOST_PNG_DIR) + "/" + name).c_str()),
              CAIRO_STATUS_SUCCESS);
    // The surface stays alive so that the test can read pixels; the caller destroys it.
    return surface;
}

// The colour of a pixel of an RGB24 image.
std::uint32_t PixelAt(cairo_surface_t* surface, int x, int y)
{
    // Flushing first makes cairo's pending drawing visible in the raw data.
    cairo_surface_flush(surface);
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + std::size_t(y) * std::size_t(cairo_image_surface_get_stride(surface));
    // Each RGB24 pixel takes 32 bits with an unused top byte, so x indexes 32-bit words in the row
    // and the mask keeps red, green and blue.
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
}

class CMenuFixture
{
public:
    // Gives the harness the link paths, clears this thread's menu script, and sets the recording
    // runner as this thread's program runner, whose m_Calls the tests read.
    CMenuFixture() : paths(h.dataFolder)
    {
        h.connections.m_DataPath = &paths;
        auto& menus = Desktop::CMenuScript::ForThisThread();
        menus.Clear();
        Desktop::SetProgramRunnerForThisThread(&runner);
    }
    ~CMenuFixture()
    {
        // Undoes the thread-wide settings, so the next fixture on this thread starts with no
        // runner and no recorded menus.
        Desktop::SetProgramRunnerForThisThread(nullptr);
        Desktop::CMenuScript::ForThisThread().Clear();
    }
    // Opens the menu, answers it with the path (empty: dismiss), and returns what it showed.
    Desktop::CShownMenu ShowMenu(std::vector<int> answer = {})
    {
        auto& menus = Desktop::CMenuScript::ForThisThread();
        // The queued answer is used by the next menu that shows.
        menus.QueueChoicePath(std::move(answer));
        const std::size_t before = menus.GetShownMenus().size();
        h.gui->OpenMenu();
        // Each OpenMenu must show exactly one menu; if none was recorded, an empty CShownMenu lets
        // the test go on after this check fails.
        EXPECT_EQ(menus.GetShownMenus().size(), before + 1);
        return menus.GetShownMenus().empty() ? Desktop::CShownMenu() : menus.GetShownMenus().back();
    }

    CSkinGUIHarness h;
    CLinkPaths paths;
    Desktop::CRecordingProgramRunner runner;
};

TEST(PluginMenuTest, TheEntriesFollowTheInstanceInOrderWithTheirSeparators)
{
    // Bits 0 to 3 of shape switch factory presets, plugin state, history and the documents on or
    // off, so all 16 combinations are run; shape 5 means factory presets and history only.
    for (int shape = 0; shape < 16; ++shape) {
        const bool factory = (shape & 1) != 0;
        const bool internals = (shape & 2) != 0;
        const bool history = (shape & 4) != 0;
        const bool documents = (shape & 8) != 0;
        SCOPED_TRACE("factory " + std::to_string(factory) + ", internals " + std::to_string(internals) + ", history " +
                     std::to_string(history) + ", documents " + std::to_string(documents));
        CMenuFixture f;
        CFakePresets presets({"Wide", "Narrow"});
        Serialization::CMemDataObject state;
        // Null connections switch the matching entries off.
        f.h.connections.m_Presets = factory ? &presets : nullptr;
        f.h.connections.m_PluginState = internals ? &state : nullptr;
        f.h.connections.m_HistoryManager = history ? &f.h.history : nullptr;
        // Writing the manual and a legal notice makes the "User Manual" and "Legal Information"
        // entries appear.
        if (documents) {
            f.h.Write("Orvane data/manual.pdf", "%PDF");
            f.h.Write("Orvane data/Legal/notice.txt", "text");
        }
        f.h.Connect();
        ASSERT_TRUE(f.h.gui->Open(f.h.HostView()));
        const Desktop::CShownMenu shown = f.ShowMenu();

        // Built in menu order; the separators belong to the blocks they close.
        std::vector<std::string> expected;
        if (factory)
            expected.insert(expected.end(), {"Factory Presets", "---"});
        // A new window uses the global skin: the entry that would choose it is off and checked.
        expected.insert(expected.end(), {"Set Preset Skin...", "Use Global Skin (off) (checked)", "---"});
        // An empty history: both entries shown, greyed.
        if (history)
            expected.insert(expected.end(), {"Undo (off)", "Redo (off)", "---"});
        if (internals)
            expected.insert(expected.end(), {"Load Preset...", "Save Preset..."});
        expected.insert(expected.end(), {"Preset Settings...", "Global Settings...", "---"});
        if (documents)
            expected.push_back("User Manual");
        expected.insert(expected.end(), {"Check for Updates", "Get More Skins", "---"});
        if (documents)
            expected.push_back("Legal Information");
        expected.push_back("About");
        EXPECT_EQ(Entries(shown.m_Items), expected);
        // The presets form the only sub-menu, hanging from row 0, "Factory Presets".
        if (factory) {
            ASSERT_EQ(shown.m_SubMenuItems.size(), 1u);
            EXPECT_EQ(shown.m_SubMenuItems[0].first, 0);
            EXPECT_EQ(Entries(shown.m_SubMenuItems[0].second), (std::vector<std::string>{"Wide", "Narrow"}));
        }
    }
}

TEST(PluginMenuTest, TheFullMenuAsAPicture)
{
    CMenuFixture f;
    CFakePresets presets({"Wide", "Narrow", "Slow Decay"});
    Serialization::CMemDataObject state;
    f.h.connections.m_Presets = &presets;
    f.h.connections.m_PluginState = &state;
    f.h.Write("Orvane data/manual.pdf", "%PDF");
    f.h.Write("Orvane data/Legal/notice.txt", "text");
    f.h.Connect();
    ASSERT_TRUE(f.h.gui->Open(f.h.HostView()));
    const Desktop::CShownMenu shown = f.ShowMenu();
    // 19 rows with the 3 presets beside row 0, so the picture is 19 rows high.
    ASSERT_EQ(shown.m_Items.size(), 19u);
    cairo_surface_t* picture = DrawShownMenu(shown, "plugin-menu.png");
    // The separator under "Factory Presets" is a grey line; "Use Global Skin" is greyed and ticked.
    EXPECT_EQ(PixelAt(picture, 100, kMenuRow + kMenuRow / 2 + 1), 0x999999u);
    // Row 3, "Use Global Skin", starts at y 67; at x 100 its top pixel lies above the text, so it
    // shows the background.
    EXPECT_EQ(PixelAt(picture, 100, 3 * kMenuRow + 1), 0xF5F5F5u);
    bool tick = false;
    // Searches x 2 to 19 of row 3, which covers the tick drawn from x 6 to 17; any pixel that is
    // not background counts.
    for (int y = 3 * kMenuRow; y < 4 * kMenuRow; ++y)
        for (int x = 2; x < 20; ++x)
            tick = tick || PixelAt(picture, x, y) != 0xF5F5F5u;
    EXPECT_TRUE(tick);
    cairo_surface_destroy(picture);
}

TEST(PluginMenuTest, TheCheckMarkSitsOnTheGlobalSkinEntryAndFollowsTheChoice)
{
    struct
    {
        const char* name;
        bool factory;
        bool useGlobal;
        // "Use Global Skin" is row 1 after "Set Preset Skin...", or row 3 when "Factory Presets"
        // and its separator come first.
        int markedIndex;  // -1: no mark anywhere
    } cases[] = {
        {"global skin, no factory presets", false, true, 1},
        {"global skin after the factory presets", true, true, 3},
        {"own skin", false, false, -1},
        {"own skin after the factory presets", true, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMenuFixture f;
        CFakePresets presets({"Only"});
        f.h.connections.m_Presets = c.factory ? &presets : nullptr;
        f.h.Connect();
        const std::string own = f.h.Write("own.xml", SizedSkin(60, 40));
        // The global choice passes the factory skin; the own choice passes a 60 x 40 skin written
        // for the case.
        f.h.gui->SetSkinChoice(c.useGlobal, c.useGlobal ? f.h.factorySkin.c_str() : own.c_str());
        const Desktop::CShownMenu shown = f.ShowMenu();
        for (int i = 0; i < int(shown.m_Items.size()); ++i)
            EXPECT_EQ(shown.m_Items[std::size_t(i)].m_Checked, i == c.markedIndex) << i;
        const Desktop::CDesktopMenuItem& useGlobal = shown.m_Items[c.factory ? 3u : 1u];
        EXPECT_EQ(useGlobal.m_Title, "Use Global Skin");
        // The entry is enabled only while the window uses its own skin, when choosing the global
        // one would change something.
        EXPECT_EQ(useGlobal.m_Enabled, !c.useGlobal);
    }
}

TEST(PluginMenuTest, AFactoryEntryLoadsItsPresetAndDismissingRunsNothing)
{
    CMenuFixture f;
    CFakePresets presets({"A", "B", "C"});
    f.h.connections.m_Presets = &presets;
    f.h.Connect();
    // The first menu is dismissed and loads nothing; the path {0, 2} then opens row 0's sub-menu
    // and picks its third preset, "C".
    f.ShowMenu();
    f.ShowMenu({0, 2});
    EXPECT_EQ(presets.Preset(0).loads, 0);
    EXPECT_EQ(presets.Preset(1).loads, 0);
    EXPECT_EQ(presets.Preset(2).loads, 1);
    EXPECT_EQ(Desktop::CMenuScript::ForThisThread().GetShownMenus().back().m_ChosenPath, (std::vector<int>{0, 2}));
}

TEST(PluginMenuTest, TheContextMenuGestureOpensTheMenuOnlyAfterTheMouseHandling)
{
    CMenuFixture f;
    f.h.Connect();
    ASSERT_TRUE(f.h.gui->Open(f.h.HostView()));
    auto& menus = Desktop::CMenuScript::ForThisThread();
    // -1 dismisses the menu, so the test checks only where and when it showed.
    menus.QueueChoice(-1);
    // The pointer is moved first so that its screen location is known before the gesture.
    f.h.host.desktop->PostMouseMove(*f.h.host.window, {40, 30});
    f.h.host.Pump();
    const Core::C2DPoint pointer = f.h.host.desktop->GetPointerScreenLocation();
    f.h.gui->GetSkinWindow().OnContextMenuGesture();
    // The gesture only posts the opening; the menu shows when the loop next runs posted calls.
    EXPECT_TRUE(menus.GetShownMenus().empty());  // posted, not run inside the gesture
    f.h.host.Pump();
    ASSERT_EQ(menus.GetShownMenus().size(), 1u);
    EXPECT_EQ(menus.GetShownMenus()[0].m_ScreenPoint, pointer);
    EXPECT_EQ(menus.GetShownMenus()[0].m_Items.front().m_Title, "Set Preset Skin...");
}

// A right press anywhere in the window, on whatever widget lies under it, is the gesture; a left
// press is not.
TEST(PluginMenuTest, ARightPressInTheWindowIsTheContextMenuGesture)
{
    CMenuFixture f;
    f.h.Connect();
    ASSERT_TRUE(f.h.gui->Open(f.h.HostView()));
    auto& menus = Desktop::CMenuScript::ForThisThread();
    f.h.gui->Show(true);
    menus.QueueChoice(-1);
    // A left press and release leave the queued -1 unused, which the right press below then
    // consumes.
    f.h.host.desktop->PostMouseDown(*f.h.host.window, {40, 30});
    f.h.host.desktop->PostMouseUp(*f.h.host.window, {40, 30});
    f.h.host.Pump();
    EXPECT_TRUE(menus.GetShownMenus().empty());
    f.h.host.desktop->PostMouseDown(*f.h.host.window, {40, 30}, Desktop::EMouseButton::Right);
    f.h.host.desktop->PostMouseUp(*f.h.host.window, {40, 30}, Desktop::EMouseButton::Right);
    f.h.host.Pump();
    ASSERT_EQ(menus.GetShownMenus().size(), 1u);
    EXPECT_EQ(menus.GetShownMenus()[0].m_Items.front().m_Title, "Set Preset Skin...");
}

TEST(PluginMenuTest, ChoosingEntriesRunsTheirActions)
{
    CMenuFixture f;
    f.h.Write("Orvane data/manual.pdf", "%PDF");
    f.h.Connect();
    ASSERT_TRUE(f.h.gui->Open(f.h.HostView()));
    // Clears the alerts raised by opening, so only About's alert is counted below.
    TakeAlerts();
    const std::vector<std::string> titles = Entries(f.ShowMenu().m_Items);
    // A missing title is reported as a failure and gives -1.
    auto indexOf = [&titles](const char* title) {
        for (std::size_t i = 0; i < titles.size(); ++i)
            if (titles[i] == title)
                return int(i);
        ADD_FAILURE() << title;
        return -1;
    };
    f.ShowMenu({indexOf("About")});
    const std::vector<std::string> alerts = TakeAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    // An alert is recorded as title, "|", then the text; rfind(…, 0) == 0 tests that the record
    // starts with the expected prefix.
    EXPECT_EQ(alerts[0].rfind("About This Plug-in|This Plug-in\nby Vellmar Audio\n", 0), 0u) << alerts[0];

    f.ShowMenu({indexOf("User Manual")});
    ASSERT_EQ(f.runner.m_Calls.size(), 1u);
    // The manual's path is the last argument passed to the runner.
    EXPECT_EQ(f.runner.m_Calls[0].back(), f.h.dataFolder + "/manual.pdf");

    // The product has no web address: the web entries open nothing.
    f.ShowMenu({indexOf("Check for Updates")});
    f.ShowMenu({indexOf("Get More Skins")});
    // Still only the manual's call, so neither web entry ran anything.
    EXPECT_EQ(f.runner.m_Calls.size(), 1u);

    // "Set Preset Skin..." runs inside the menu's tracking: its panel shows, cancelled.
    Desktop::CFilePanelScript::ForThisThread().QueueCancel();
    f.ShowMenu({indexOf("Set Preset Skin...")});
    ASSERT_EQ(Desktop::CFilePanelScript::ForThisThread().GetShownPanels().size(), 1u);
    EXPECT_EQ(Desktop::CFilePanelScript::ForThisThread().GetShownPanels()[0].m_Title, "Choose skin for current preset");
    EXPECT_TRUE(f.h.gui->IsUsingDefaultSkin());
}

TEST(PluginMenuTest, TheSkinGetsTheMenuActionsItNames)
{
    CMenuFixture f;
    Serialization::CMemDataObject state;
    f.h.connections.m_PluginState = &state;  // the internals: presets can be loaded
    auto button = [](const char* action) {
        // Each button is an invisible 5 x 5 button bound to one action id.
        return std::string("<INVISIBLE_ACTION_BUTTON action_id='") + action + "' width='5' height='5'/>";
    };
    const std::string naming =
        f.h.Write("naming.xml", "<SKIN width='50' height='20'>" + button("OpenMenu") + button("OpenManual") +
                                    button("LoadPreset") + button("ResetPresetMIDISettings") + "</SKIN>");
    f.h.Connect();
    f.h.gui->SetSkinChoice(false, naming.c_str());
    ASSERT_TRUE(f.h.gui->Open(f.h.HostView()));
    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{});
    SkinEngine::ISkinModel& model = f.h.gui->GetSkinWindow().GetSkinData().GetSkinModel();
    // The actions the skin names are found in its model, and the ones it does not name are absent.
    for (const char* named : {"OpenMenu", "OpenManual", "LoadPreset", "ResetPresetMIDISettings"})
        EXPECT_NE(model.GetObjects().Find(named), nullptr) << named;
    for (const char* unnamed : {"DisplayAbout", "OpenWebsite", "SavePreset"})
        EXPECT_EQ(model.GetObjects().Find(unnamed), nullptr) << unnamed;
}

// --- Links ---------------------------------------------------------------------------------------

TEST(PluginLinksTest, AMissingManualIsHiddenFromTheMenuButTheSkinsActionStillAsksForIt)
{
    CMenuFixture f;
    f.h.Connect();
    const std::vector<std::string> titles = Entries(f.ShowMenu().m_Items);
    // Without a manual file the entry is hidden, yet the calls below still run the opener with the
    // manual path and the legal folder.
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "User Manual"), 0);
    f.h.gui->OpenManual();
    f.h.gui->OpenLegalInformation();
    ASSERT_EQ(f.runner.m_Calls.size(), 2u);
    // Each call is the document opener followed by exactly one argument, the path.
    EXPECT_EQ(f.runner.m_Calls[0],
              (std::vector<std::string>{Desktop::kDocumentOpenerPath, f.paths.GetManualFilePath()}));
    EXPECT_EQ(f.runner.m_Calls[1],
              (std::vector<std::string>{Desktop::kDocumentOpenerPath, f.paths.GetLegalFolderPath()}));
}

TEST(PluginLinksTest, WithoutPathsOrAWebAddressNothingIsOpened)
{
    CMenuFixture f;
    // With no data paths the manual and legal links have nothing to open, and with no product
    // information there is no web address; OpenMakerWebPage reports false for a page or for null.
    f.h.connections.m_DataPath = nullptr;
    f.h.Connect();
    f.h.gui->OpenManual();
    f.h.gui->OpenLegalInformation();
    f.h.gui->OpenWebsite();
    f.h.gui->OpenSkinsWebPage();
    EXPECT_FALSE(f.h.gui->OpenMakerWebPage("/?plugin"));
    EXPECT_FALSE(f.h.gui->OpenMakerWebPage(nullptr));
    EXPECT_TRUE(f.runner.m_Calls.empty());
}

// The product information's description is the maker's web address when it is one.
TEST(PluginLinksTest, TheMakersAddressIsTheProductDescriptionWhenItIsAWebAddress)
{
    // A trailing "/" alone is dropped, while "/en" is kept; the scheme is checked without regard
    // to case. Other schemes, a missing or empty host, spaces, quotes, a newline, a leading
    // character, an empty string and null all give "".
    const std::pair<const char*, const char*> cases[] = {
        {"http://www.vellmaraudio.com", "http://www.vellmaraudio.com"},
        {"https://maker.example/", "https://maker.example"},
        {"HTTP://Maker.example/en", "HTTP://Maker.example/en"},
        {"Multi-Track Spectrum Analyzer", ""},
        {"www.maker.example", ""},
        {"ftp://maker.example", ""},
        {"javascript:alert(1)", ""},
        {"-http://maker.example", ""},
        {"http://", ""},
        {"http:///", ""},
        {"http:///etc/passwd", ""},
        {"http://maker.example/a b", ""},
        {"http://maker.example/\"x\"", ""},
        {"http://maker.example\n", ""},
        {"", ""},
        {nullptr, ""},
    };
    for (const auto& [description, address] : cases)
        EXPECT_EQ(MakerWebAddressOf(description), address) << (description != nullptr ? description : "(null)");
}

// "Check for Updates", "Get More Skins" and the skins' "OpenWebsite" open the maker's pages through
// the document opener, each as one argument (no shell); the About text names the address.
TEST(PluginLinksTest, TheWebEntriesOpenTheMakersPagesAndAboutNamesTheAddress)
{
    const DataModel::Objects::CProductInfo product("Orvane Test", "2.5", "(c) Someone.", "https://maker.example/");
    CMenuFixture f;
    f.h.connections.m_ProductInfo = &product;
    const std::string skin =
        f.h.Write("web.xml", "<SKIN width='50' height='20'>"
                             "<INVISIBLE_ACTION_BUTTON action_id='OpenWebsite' width='5' height='5'/></SKIN>");
    f.h.Connect();
    f.h.gui->SetSkinChoice(false, skin.c_str());
    ASSERT_TRUE(f.h.gui->Open(f.h.HostView()));
    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{});
    const std::vector<std::string> titles = Entries(f.ShowMenu().m_Items);
    const auto indexOf = [&titles](const char* title) {
        return int(std::find(titles.begin(), titles.end(), title) - titles.begin());
    };
    f.ShowMenu({indexOf("Check for Updates")});
    f.ShowMenu({indexOf("Get More Skins")});
    DataModel::Objects::IConstAction* action = SkinEngine::FindAction(
        &f.h.gui->GetSkinWindow().GetSkinData().GetSkinModel().GetObjects(), "OpenWebsite", false);
    ASSERT_NE(action, nullptr);
    action->Execute();
    const std::vector<std::vector<std::string>> expected = {
        {Desktop::kDocumentOpenerPath, "https://maker.example/?plugin"},
        {Desktop::kDocumentOpenerPath, "https://maker.example/Skins/?plugin"},
        {Desktop::kDocumentOpenerPath, "https://maker.example/?plugin"},
    };
    EXPECT_EQ(f.runner.m_Calls, expected);
    // The About text names the address without its trailing "/".
    EXPECT_EQ(std::string(f.h.gui->GetAboutText())
                  .rfind("Orvane Test (v2.5)\nby Vellmar Audio (https://maker.example)\n\n", 0),
              0u)
        << f.h.gui->GetAboutText();
}

// A plug-in window with the maker's web address, "Check for Updates" in its menu and a skin button
// bound to "OpenWebsite".
class CWebLinksFixture : public CMenuFixture
{
public:
    // Sets the product with the web address, then connects, chooses the one-button skin and opens;
    // the open must raise no alert.
    CWebLinksFixture()
    {
        h.connections.m_ProductInfo = &product;
        const std::string skin =
            h.Write("web.xml", "<SKIN width='50' height='20'>"
                               "<INVISIBLE_ACTION_BUTTON action_id='OpenWebsite' width='5' height='5'/></SKIN>");
        h.Connect();
        h.gui->SetSkinChoice(false, skin.c_str());
        EXPECT_TRUE(h.gui->Open(h.HostView()));
        EXPECT_EQ(TakeAlerts(), std::vector<std::string>{});
    }
    // Chooses "Check for Updates" in the menu; true once the menu returned with it chosen.
    bool CheckForUpdates()
    {
        const std::vector<std::string> titles = Entries(ShowMenu().m_Items);
        const int index = int(std::find(titles.begin(), titles.end(), "Check for Updates") - titles.begin());
        // m_Chosen equals the index only when the menu returned with that entry chosen.
        return ShowMenu({index}).m_Chosen == index;
    }
    // The skin's "OpenWebsite" action, as its button runs it.
    void SkinOpensWebsite()
    {
        DataModel::Objects::IConstAction* action = SkinEngine::FindAction(
            &h.gui->GetSkinWindow().GetSkinData().GetSkinModel().GetObjects(), "OpenWebsite", false);
        ASSERT_NE(action, nullptr);
        action->Execute();
    }

    const DataModel::Objects::CProductInfo product{"Orvane Test", "2.5", "(c) Someone.", "https://maker.example/"};
};

// An opener that keeps running (xdg-open with a browser in the foreground) leaves the window
// turning: the menu returns at once, the window's timers fire and its posted calls run while the
// openers run, and the window's loop collects them once they end, leaving no zombie.
TEST(PluginLinksTest, ASlowOpenerLeavesTheWindowTurningAndIsCollected)
{
    CWebLinksFixture f;
    // With the slow opener script the opener processes keep running until Release.
    TestSupport::COpenerScript opener(TestSupport::EOpenerKind::Slow);
    Desktop::CRunLoop& loop = *f.h.host.loop;
    TestSupport::CCountingCommand tick;
    TestSupport::CCountingCommand posted;
    // A repeating timer; the 100 ms clock advance below brings it due, so tick counts its firings.
    loop.AddTimer(loop.Now() + 20'000'000u, 20'000'000u, &tick);

    EXPECT_TRUE(f.CheckForUpdates());
    f.SkinOpensWebsite();
    // Returns true once both openers, from the menu and from the skin action, have started.
    ASSERT_TRUE(loop.RunUntil([&] { return opener.GetRuns().size() == 2; }));
    auto* call = new TestSupport::CCountingCommand;
    call->action = &posted;
    // A call posted while the openers still run must run on the next turn.
    loop.PerformCall(call);
    f.h.host.clock.AdvanceMs(100);
    loop.RunOnce();
    EXPECT_EQ(posted.runs, 1);
    EXPECT_GT(tick.runs, 0);
    const std::vector<TestSupport::COpenerScript::CRun> runs = opener.GetRuns();
    for (const TestSupport::COpenerScript::CRun& run : runs) {
        EXPECT_EQ(run.target, "https://maker.example/?plugin");
        EXPECT_EQ(run.argumentCount, 1);
        // A state of 0 means the process is gone, and 'Z' is a zombie; each opener must be alive
        // and not a zombie.
        EXPECT_NE(TestSupport::ProcessState(run.pid), 0);
        EXPECT_NE(TestSupport::ProcessState(run.pid), 'Z');
    }
    EXPECT_EQ(loop.GetChildCount(), 2u);

    opener.Release();
    // Waits, for at most 10000, until the loop has collected both children, after which neither
    // process exists.
    EXPECT_TRUE(loop.RunUntil([&] { return loop.GetChildCount() == 0; }, Desktop::ERunLoopMode::Default, 10000));
    for (const TestSupport::COpenerScript::CRun& run : runs)
        EXPECT_EQ(TestSupport::ProcessState(run.pid), 0);
    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{});
}

// On a machine without the opener, each asks the user, in one warning, to open the address
// themselves.
TEST(PluginLinksTest, WithoutTheOpenerTheUserIsToldTheAddressToOpen)
{
    for (const TestSupport::EOpenerKind kind :
         {TestSupport::EOpenerKind::Missing, TestSupport::EOpenerKind::NotExecutable}) {
        CWebLinksFixture f;
        TestSupport::COpenerScript opener(kind);
        // Each kind of opener failure is run through both links, with their alerts gathered
        // together.
        EXPECT_TRUE(f.CheckForUpdates());
        std::vector<std::string> alerts = TakeAlerts();
        f.SkinOpensWebsite();
        for (const std::string& alert : TakeAlerts())
            alerts.push_back(alert);
        ASSERT_EQ(alerts.size(), 2u);
        for (const std::string& alert : alerts) {
            EXPECT_EQ(alert.rfind(std::string(Desktop::kOpenerFailedTitle) + "|", 0), 0u) << alert;
            // The warning's text contains the address to open on a line of its own.
            EXPECT_NE(alert.find("\nhttps://maker.example/?plugin|0"), std::string::npos) << alert;
        }
        // The call reports false when the opener cannot run.
        EXPECT_FALSE(f.h.gui->OpenMakerWebPage("/?plugin"));
        TakeAlerts();
    }
}

// On a display, the warning of each link serves the plug-in's window, whatever window has the keys
// (here another one), and stands over it, centred across it; once answered, the keys are back where
// they were.
TEST(PluginLinksTest, OnADisplayTheWarningServesThePluginWindowAndStandsOverIt)
{
    const std::pair<const char*, std::function<void(CWebLinksFixture&)>> links[] = {
        {"Check for Updates", [](CWebLinksFixture& f) { EXPECT_TRUE(f.CheckForUpdates()); }},
        {"the skin's OpenWebsite", [](CWebLinksFixture& f) { f.SkinOpensWebsite(); }},
    };
    for (const auto& [name, open] : links) {
        SCOPED_TRACE(name);
        CWebLinksFixture f;
        TestSupport::COpenerScript opener(TestSupport::EOpenerKind::Missing);
        Desktop::CDesktop& desktop = *f.h.host.desktop;
        Desktop::CDesktopWindow& plugin = *f.h.host.window;
        // Moving the plugin window away from the other window at the origin makes centring over it
        // tell the two apart.
        plugin.SetPosition({900, 500});
        Desktop::CDesktopWindow* other = Desktop::CDesktopWindow::Create({0, 0, 100, 100}, &desktop);
        other->Show(true);
        other->MakeKey();
        Desktop::Testing::CBlindPresenter presenter;
        desktop.SetPresenter(&presenter);
        const Desktop::CDesktopWindow* served = nullptr;
        Core::C2DRectangle frame;
        int passes = 0;
        // Finds a new open key window (the warning), records the window it serves and its frame,
        // and answers it with Return; until the warning appears it re-posts itself, at most 1000
        // times.
        std::function<void()> step = [&] {
            for (Desktop::CDesktopWindow* window : desktop.GetWindows()) {
                if (window != &plugin && window != other && !window->IsClosed() && window->IsKey()) {
                    served = window->GetTransientFor();
                    frame = window->GetFrame();
                    desktop.PostKeyDown(Desktop::EKey::Return, U'\r');
                    return;
                }
            }
            // Not shown yet (the menu runs first); a warning that never shows ends the case by itself.
            if (++passes < 1000)
                f.h.host.loop->PerformCall(new TestSupport::CChangeCounter(step));
        };
        // Posted before the link opens, so that it runs from the loop while the link waits on its
        // warning.
        f.h.host.loop->PerformCall(new TestSupport::CChangeCounter(step));
        open(f);
        desktop.SetPresenter(nullptr);
        EXPECT_EQ(served, &plugin);
        const Core::C2DRectangle under = plugin.GetFrame();
        // The horizontal centres match, and the warning's top lies within the plugin window's
        // height.
        EXPECT_EQ(frame.x + frame.width / 2, under.x + under.width / 2);
        EXPECT_LT(frame.y, under.y + under.height);
        EXPECT_GE(frame.y, under.y);
        EXPECT_TRUE(other->IsKey());
        EXPECT_EQ(TakeAlerts().size(), 1u);
        // The extra window is closed and released on each pass, before the next fixture.
        other->Close();
        other->Release();
    }
}

// --- About ---------------------------------------------------------------------------------------

TEST(PluginAboutTest, TheTitleAndTextNameTheProductTheMakerAndTheSkin)
{
    // An empty description gives no web address, so the maker line has no address after it.
    const DataModel::Objects::CProductInfo product("Orvane Test", "2.5", "(c) Someone.", "");
    struct
    {
        const char* name;
        bool withProduct;
        const char* skinName;
        const char* author;
        const char* comment;
        const char* title;
        const char* text;
    } cases[] = {
        {"everything", true, "Night", "Ann", "Dark", "About Orvane Test",
         "Orvane Test (v2.5)\nby Vellmar Audio\n\nSkin: Night\nSkin design: Ann\nSkin comment: Dark"
         "\nSkinning engine version: 3.1\n\nCopyright (c) Someone."},
        {"no skin texts", true, "", "", "", "About Orvane Test",
         "Orvane Test (v2.5)\nby Vellmar Audio\n\nSkinning engine version: 3.1\n\nCopyright (c) Someone."},
        {"only a comment", true, "", "", "Dark", "About Orvane Test",
         "Orvane Test (v2.5)\nby Vellmar Audio\n\nSkin comment: Dark\nSkinning engine version: 3.1"
         "\n\nCopyright (c) Someone."},
        {"no product", false, "Night", "", "", "About This Plug-in",
         "This Plug-in\nby Vellmar Audio\n\nSkin: Night\nSkinning engine version: 3.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSkinGUIHarness h;
        h.connections.m_ProductInfo = c.withProduct ? &product : nullptr;
        h.Connect();
        SkinEngine::CGUISkinWindow& window = h.gui->GetSkinWindow();
        window.SetName(c.skinName);
        window.SetAuthor(c.author);
        window.SetComment(c.comment);
        window.SetEngineVersion("3.1");
        EXPECT_STREQ(h.gui->GetAboutTitle(), c.title);
        EXPECT_STREQ(h.gui->GetAboutText(), c.text);
        h.gui->DisplayAbout();
        // DisplayAbout raises exactly one alert, recorded as title, text and "1", each separated
        // by "|".
        EXPECT_EQ(TakeAlerts(), std::vector<std::string>{std::string(c.title) + "|" + c.text + "|1"});
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Audio::Plugin::Testing
