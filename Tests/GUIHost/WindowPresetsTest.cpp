// Presets from the plug-in window: a preset file saved and loaded back, the panels and the error
// boxes, factory presets, the reset of the preset's MIDI mappings, and hostile preset files.
#include "Core/MemDataObject.h"
#include "Desktop/Controls/DesktopList.h"
#include "Desktop/Controls/DesktopMenu.h"
#include "Desktop/Controls/MessageBox.h"
#include "GUIHost/support/PluginInstance.h"
#include "Support/ScopedVariable.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Zephal::Audio::Plugin::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

using Desktop::CFilePanelScript;

// The alert as TakeAlerts reports it: title, message and a last field, joined by bars. Every
// failed preset load below expects exactly this text.
const char* const kLoadError = "Load Preset Error|Could not load preset file. Invalid preset file.|2";
const char* const kSaveError = "Save Preset Error|Could not save preset file.|2";

// A plug-in state of one program name whose write can be made to fail; it counts its reads.
class CSmallState : public Serialization::ISerializable
{
public:
    // The name is written first; clearing writes then makes the whole save report failure even
    // though the stream got data. The "could not be written" case relies on this to expect
    // kSaveError.
    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        return stream.WriteString("progName", name.c_str()) && writes;
    }
    // This always reports success. A stream without progName leaves the name as it was, so a load
    // that carries no name keeps "Start". A name read as null becomes empty.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        ++reads;
        char* text = nullptr;
        if (stream.ReadString("progName", text))
            name = text != nullptr ? text : "";
        // The text read from the stream belongs to this method and is freed here. When the read
        // failed it is still null, and delete[] on null does nothing.
        delete[] text;
        return true;
    }
    std::string name = "Start";
    bool writes = true;
    int reads = 0;
};

// Replaces only the first match. A missing marker fails the current test through EXPECT_NE and
// returns the text unchanged, so later checks run on an unmodified preset.
std::string Replaced(std::string text, const std::string& what, const std::string& with)
{
    const std::size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    if (at != std::string::npos)
        text.replace(at, what.size(), with);
    return text;
}

TEST(WindowPresetsTest, APresetSavedAndLoadedBackGivesTheValuesTheMIDISettingsAndTheSkinChoice)
{
    CPluginInstance plugin;
    const std::string ownSkin = plugin.Write("own.xml", ControlsSkin("#C02010"));
    ASSERT_TRUE(plugin.Open());
    CFilePanelScript& panels = CFilePanelScript::ForThisThread();
    panels.QueueChoice(ownSkin);
    plugin.gui->ChoosePresetSkin();
    plugin.Input(kOffsetInput).Set(17.0f);
    plugin.internals->GetMIDIInputDefault().Set(false);
    IMIDICCSetting& mapping = plugin.internals->GetMIDIController().GetInputCCSettings().GetAt(kOffsetInput);
    mapping.SetChannel(3);
    mapping.SetNumber(74);
    mapping.SetEnabled(true);
    const std::string saved = plugin.StateText();

    // The chosen name has no extension; the save adds ".preset", which is why the file is read at
    // path + ".preset".
    const std::string path = plugin.Path("mine");  // the panel adds the extension
    panels.QueueChoice(path);
    plugin.gui->SavePresetAs();
    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{});
    Serialization::CXmlDataObject file("Other");
    ASSERT_TRUE(file.LoadFile((path + ".preset").c_str()));
    EXPECT_NE(TestSupport::ReadTestFile(path + ".preset").find("<Preset>"), std::string::npos);

    // Everything changed, then the file loaded back.
    plugin.gui->UseGlobalSkin();
    // Each saved setting is changed away from its saved value, so the load must restore every one:
    // the skin, the offset, the mapping number and the MIDI default flag.
    plugin.Input(kOffsetInput).Set(-3.0f);
    mapping.SetNumber(1);
    plugin.internals->GetMIDIInputDefault().Set(true);
    panels.QueueChoice(path + ".preset");
    plugin.gui->LoadPreset();
    // Pump runs the work the load posted to the host's loop, so the checks below see its result.
    plugin.host.Pump();
    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{});
    EXPECT_FLOAT_EQ(plugin.Input(kOffsetInput).Get(), 17.0f);
    EXPECT_FALSE(plugin.internals->GetMIDIInputDefault().Get());
    EXPECT_EQ(mapping.GetChannel(), 3);
    EXPECT_EQ(mapping.GetNumber(), 74);
    EXPECT_FALSE(plugin.gui->IsUsingDefaultSkin());
    EXPECT_EQ(std::string(plugin.gui->GetSkinFilePath()), ownSkin);
    EXPECT_TRUE(plugin.gui->GetSkinWindow().IsLoaded());
    EXPECT_EQ(plugin.StateText(), saved);

    // The two panels as the user saw them.
    const std::vector<Desktop::CShownFilePanel>& shown = panels.GetShownPanels();
    // Three panels: the skin choice at index 0, then the save and the load checked here.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].m_Kind, Desktop::EFilePanelKind::Save);
    EXPECT_EQ(shown[1].m_Title, "Save Preset As");
    EXPECT_EQ(shown[1].m_Types, std::vector<std::string>{"preset"});
    EXPECT_EQ(shown[2].m_Kind, Desktop::EFilePanelKind::Open);
    EXPECT_EQ(shown[2].m_Title, "Load Preset");
    EXPECT_EQ(shown[2].m_Types, std::vector<std::string>{"preset"});
}

// The preset panels played as the user played them: in a folder whose name holds a dot
// ("my.presets", a home such as "j.smith"), "mine" and Return saves "mine.preset", which the load
// panel lists and a double click loads; Return on the folder the save panel shows writes nothing;
// "mine" again asks before replacing and keeps the file on Cancel.
TEST(WindowPresetsTest, PresetsTypedIntoThePanelsAreSavedAsPresetsAndListed)
{
    // Both folder names hold a dot in a path component; the second also nests it one level deeper.
    for (const char* folderName : {"my.presets", "home/j.smith"}) {
        SCOPED_TRACE(folderName);
        CPluginInstance plugin;
        ASSERT_TRUE(plugin.Open());
        const std::string folder = plugin.Write(std::string(folderName) + "/keep", "x");
        const std::string presets = folder.substr(0, folder.rfind('/'));
        // The panels open at home: there.
        const TestSupport::CScopedVariable home("HOME", presets.c_str());
        // The remembered folder from earlier panels is dropped, so the panels open at HOME, which
        // now points to the preset folder.
        Desktop::ForgetLastPanelFolder();
        CFilePanelScript& panels = CFilePanelScript::ForThisThread();
        Desktop::CAlertJournal& journal = Desktop::CAlertJournal::ForThisThread();
        // Each panel: the user's typing, then nothing more.
        const auto typing = [&](const char* text) {
            // std::exchange flips typed on the first call, so the text is posted once per panel
            // however often the panel user is called.
            panels.SetPanelUser([&plugin, text, typed = false](Desktop::CDesktopWindow&) mutable {
                if (!std::exchange(typed, true))
                    plugin.host.desktop->PostTyping(text);
                return false;
            });
        };
        const auto save = [&](const char* text) {
            typing(text);
            plugin.gui->SavePresetAs();
        };
        plugin.Input(kOffsetInput).Set(12.0f);
        save("mine\r");
        save("\r");
        plugin.Input(kOffsetInput).Set(-7.0f);
        journal.QueueAnswer(false);
        save("mine\r");
        // No file is written under the bare name, and none named ".preset" from the empty entry.
        EXPECT_EQ(std::filesystem::exists(presets + "/mine"), false);
        EXPECT_EQ(std::filesystem::exists(presets + "/.preset"), false);
        ASSERT_TRUE(std::filesystem::exists(presets + "/mine.preset"));

        std::vector<std::string> listed;
        // Only the first list found in the panel is used, because step counts the lists. Its rows
        // are recorded, then row 1 is clicked and double-clicked, which loads it.
        panels.SetPanelUser([&, step = 0](Desktop::CDesktopWindow& panel) mutable {
            for (Desktop::CDesktopView* view : panel.GetContentView()->GetSubviews()) {
                auto* list = dynamic_cast<Desktop::CDesktopList*>(view->GetOwner());
                if (list == nullptr || step++ > 0)
                    continue;
                for (int row = 0; row < list->GetRowCount(); ++row)
                    listed.push_back(list->GetRow(row));
                // Row 1 is the second row, "mine.preset", after the parent entry "../". The click
                // lands 10 by 5 pixels inside its box.
                const Core::C2DRectangle box = list->GetRowRect(1);
                const Core::C2DPoint at = view->ConvertToWindow({box.x + 10, box.y + 5});
                plugin.host.desktop->PostMouseDown(panel, at);
                plugin.host.desktop->PostMouseUp(panel, at);
                // A click count of 2 makes this press a double click.
                plugin.host.desktop->PostMouseDown(panel, at, Desktop::EMouseButton::Left, 2);
                plugin.host.desktop->PostMouseUp(panel, at, Desktop::EMouseButton::Left, 2);
            }
            return false;
        });
        plugin.gui->LoadPreset();
        plugin.host.Pump();
        panels.Clear();
        // The placeholder "keep" is not listed: only the parent entry and the one preset appear.
        EXPECT_EQ(listed, (std::vector<std::string>{"../", "mine.preset"}));
        // 12 and not -7 proves the declined replace kept the first save.
        EXPECT_FLOAT_EQ(plugin.Input(kOffsetInput).Get(), 12.0f);
        // The only alert is the replace question, recorded as declined.
        ASSERT_EQ(journal.GetAlerts().size(), 1u);
        EXPECT_EQ(journal.GetAlerts()[0].m_Title, "\u201Cmine.preset\u201D already exists.");
        EXPECT_FALSE(journal.GetAlerts()[0].m_Confirmed);
        // The journal and the remembered folder are per thread, so both are cleared before the
        // next folder's round.
        journal.Clear();
        Desktop::ForgetLastPanelFolder();
    }
}

// One preset operation and what it must leave: the exact alerts, the number of undo steps asked
// for (stores), the panels shown and the program name afterwards.
struct CPresetCase
{
    const char* name;
    std::function<void(CSkinGUIHarness&, CSmallState&)> act;
    std::vector<std::string> alerts;
    int stores;
    int panels;
    const char* programAfter;
};

// "Load Preset..." and "Save Preset..." of the plug-in's menu name no folder: their panels open at
// the user's home, then in the folder of the preset last chosen in a panel; never at "/".
TEST(WindowPresetsTest, ThePresetPanelsOpenAtHomeThenWhereTheLastPresetWas)
{
    CPluginInstance plugin;
    const TestSupport::CScratchFolder home;
    const TestSupport::CScopedVariable homeVariable("HOME", home.GetPath().c_str());
    Desktop::ForgetLastPanelFolder();
    ASSERT_TRUE(plugin.Open());
    Desktop::CMenuScript& menus = Desktop::CMenuScript::ForThisThread();
    // The chooser returns the index of the entry with this title, or -1. Pump then lets the chosen
    // entry run before the next step.
    const auto chooseInMenu = [&](const std::string& entry) {
        menus.SetChooser([entry](const Desktop::CDesktopMenu& menu) {
            for (int i = 0; i < menu.GetItemCount(); ++i)
                if (menu.GetItem(i)->m_Title == entry)
                    return i;
            return -1;
        });
        plugin.gui->OpenMenu();
        plugin.host.Pump();
    };
    CFilePanelScript& panels = CFilePanelScript::ForThisThread();
    // The first panel opens at home. Cancelling it remembers no folder, so the save also opens at
    // home.
    panels.QueueCancel();
    chooseInMenu("Load Preset...");
    // Writing old.preset creates the Presets folder that the save below chooses.
    home.Write("Presets/old.preset", "<Preset/>");
    // Saving into Presets makes it the remembered folder. Both cancelled panels after it open
    // there, so a cancel does not reset the folder.
    panels.QueueChoice(home.Path("Presets/mine"));
    chooseInMenu("Save Preset...");
    panels.QueueCancel();
    chooseInMenu("Load Preset...");
    panels.QueueCancel();
    chooseInMenu("Save Preset...");
    menus.Clear();

    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{});
    // The save added the ".preset" extension to "mine".
    EXPECT_FALSE(TestSupport::ReadTestFile(home.Path("Presets/mine.preset")).empty());
    const std::vector<Desktop::CShownFilePanel>& shown = panels.GetShownPanels();
    ASSERT_EQ(shown.size(), 4u);
    const std::pair<const char*, std::string> expected[] = {
        {"Load Preset", home.GetPath() + "/"},
        {"Save Preset As", home.GetPath() + "/"},
        {"Load Preset", home.GetPath() + "/Presets/"},
        {"Save Preset As", home.GetPath() + "/Presets/"},
    };
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].m_Title, expected[i].first) << i;
        EXPECT_EQ(shown[i].m_Folder, expected[i].second) << i;
        // Panels opened from the menu propose no file name.
        EXPECT_EQ(shown[i].m_File, "") << i;
    }
    Desktop::ForgetLastPanelFolder();
}

TEST(WindowPresetsTest, PresetFileOperationsShowTheirErrorsAndAskForTheirUndoSteps)
{
    // Builds a case action: the content is written to "p.preset", chosen in the panel, then
    // loaded.
    auto load = [](const std::string& content) {
        return [content](CSkinGUIHarness& h, CSmallState&) {
            CFilePanelScript::ForThisThread().QueueChoice(h.Write("p.preset", content));
            h.gui->LoadPreset();
        };
    };
    // The first case stores an undo step and still fails with the load error. The second shows
    // that a root other than Preset still loads its progName.
    const CPresetCase cases[] = {
        {"a document without a root element",
         load("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"),
         {kLoadError},
         1,
         1,
         "Start"},
        {"a root other than Preset", load("<Other><progName>Other root</progName></Other>"), {}, 1, 1, "Other root"},
        {"a cancelled load",
         [](CSkinGUIHarness& h, CSmallState&) {
             CFilePanelScript::ForThisThread().QueueCancel();
             h.gui->LoadPreset();
         },
         {},
         0,
         1,
         "Start"},
        {"a cancelled save",
         [](CSkinGUIHarness& h, CSmallState&) {
             CFilePanelScript::ForThisThread().QueueCancel();
             h.gui->SavePresetAs();
         },
         {},
         0,
         1,
         "Start"},
        {"a save into a folder that is not there",
         [](CSkinGUIHarness& h, CSmallState&) {
             // The chosen file's folder does not exist, so the save fails with kSaveError and asks
             // for no undo step.
             CFilePanelScript::ForThisThread().QueueChoice(h.ScratchPath("missing/p.preset"));
             h.gui->SavePresetAs();
         },
         {kSaveError},
         0,
         1,
         "Start"},
        {"a save of a state that could not be written",
         [](CSkinGUIHarness& h, CSmallState& state) {
             // With writes cleared, Serialize returns false after writing the name, so the save
             // reports kSaveError.
             state.writes = false;
             CFilePanelScript::ForThisThread().QueueChoice(h.ScratchPath("p.preset"));
             h.gui->SavePresetAs();
         },
         {kSaveError},
         0,
         1,
         "Start"},
        {"load and save without the internals",
         [](CSkinGUIHarness& h, CSmallState&) {
             // With no plug-in state connected, both commands show no panel, raise no alert and
             // ask for no undo step.
             h.connections.m_PluginState = nullptr;
             h.Connect();
             h.gui->LoadPreset();
             h.gui->SavePresetAs();
         },
         {},
         0,
         0,
         "Start"},
    };
    // Each case gets a fresh harness and a fresh state, so "Start" is always where a case begins.
    for (const CPresetCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSkinGUIHarness h;
        CSmallState state;
        h.connections.m_PluginState = &state;
        h.Connect();
        c.act(h, state);
        EXPECT_EQ(TakeAlerts(), c.alerts);
        // stores counts the undo steps the window asked the history to record.
        EXPECT_EQ(h.history.stores, c.stores);
        EXPECT_EQ(CFilePanelScript::ForThisThread().GetShownPanels().size(), std::size_t(c.panels));
        EXPECT_EQ(state.name, c.programAfter);
    }
}

TEST(WindowPresetsTest, AFactoryPresetLoadsByIndexWithAnUndoStepAndAnIndexOutsideDoesNothing)
{
    // Two factory presets differ in name and in param8, 5 for "Quiet" and -7 for "Loud".
    CPluginInstance plugin(ControlsSkin("#203040"),
                           "<PresetCount>2</PresetCount>"
                           "<Preset0><version>2</version><progName>Quiet</progName><inputParams><paramCount>12"
                           "</paramCount><param8>5</param8></inputParams></Preset0>"
                           "<Preset1><version>2</version><progName>Loud</progName><inputParams><paramCount>12"
                           "</paramCount><param8>-7</param8></inputParams></Preset1>");
    ASSERT_TRUE(plugin.Open());
    ASSERT_EQ(plugin.internals->GetPresets().GetCount(), 2);
    const struct
    {
        int index;
        const char* program;
        float offset;
        int steps;
    } cases[] = {{1, "Loud", -7.0f, 1}, {0, "Quiet", 5.0f, 1}, {2, "Quiet", 5.0f, 0}, {-1, "Quiet", 5.0f, 0}};
    for (const auto& c : cases) {
        const int before = plugin.History().GetCount();
        plugin.gui->LoadFactoryPreset(c.index);
        EXPECT_STREQ(plugin.internals->GetProgramName(), c.program) << c.index;
        EXPECT_FLOAT_EQ(plugin.Input(kOffsetInput).Get(), c.offset) << c.index;
        EXPECT_EQ(plugin.History().GetCount() - before, c.steps) << c.index;
    }
    // Without a factory preset list nothing loads.
    CSkinGUIHarness h;
    h.Connect();
    h.gui->LoadFactoryPreset(0);
    EXPECT_EQ(h.history.stores, 0);
}

TEST(WindowPresetsTest, ResettingThePresetsMIDISettingsTakesTheGlobalOnesAndLeavesTheAutomation)
{
    CPluginInstance plugin;
    ASSERT_TRUE(plugin.Open());
    CMIDIController& midi = plugin.internals->GetMIDIController();
    // The instance gets its own settings: all three default flags off and input mapping number 20.
    plugin.internals->GetMIDIInputDefault().Set(false);
    plugin.internals->GetMIDIOutputDefault().Set(false);
    plugin.internals->GetAutomationOutputDefault().Set(false);
    midi.GetInputCCSettings().GetAt(kOffsetInput).SetNumber(20);
    // Global mappings that the instance, with settings of its own, does not follow.
    CMIDIController global(midi.GetInputCCSettings().GetCount(), midi.GetOutputCCSettings().GetCount());
    global.GetInputCCSettings().GetAt(kOffsetInput).SetChannel(9);
    global.GetInputCCSettings().GetAt(kOffsetInput).SetNumber(64);
    IAudioPluginDefaultSettings& settings = plugin.internals->GetDefaultSettings();
    settings.SetInputCCSettings(global.GetInputCCSettings());
    // Setting the global mappings did not change the instance, which keeps its own 20.
    ASSERT_EQ(midi.GetInputCCSettings().GetAt(kOffsetInput).GetNumber(), 20);
    const int before = plugin.History().GetCount();

    // The reset copies the global input mapping, turns the MIDI input and output defaults on,
    // leaves the automation flag off, and records one undo step.
    plugin.gui->ResetPresetMIDISettings();
    EXPECT_EQ(midi.GetInputCCSettings().GetAt(kOffsetInput).GetChannel(), 9);
    EXPECT_EQ(midi.GetInputCCSettings().GetAt(kOffsetInput).GetNumber(), 64);
    EXPECT_TRUE(plugin.internals->GetMIDIInputDefault().Get());
    EXPECT_TRUE(plugin.internals->GetMIDIOutputDefault().Get());
    EXPECT_FALSE(plugin.internals->GetAutomationOutputDefault().Get());
    EXPECT_EQ(plugin.History().GetCount() - before, 1);
    // The flags must also reach the saved state, as 1, 1 and 0.
    const std::string state = plugin.StateText();
    EXPECT_NE(state.find("<MIDIInputDefault>1</MIDIInputDefault>"), std::string::npos) << state;
    EXPECT_NE(state.find("<MIDIOutputDefault>1</MIDIOutputDefault>"), std::string::npos) << state;
    EXPECT_NE(state.find("<AutomationOutputDefault>0</AutomationOutputDefault>"), std::string::npos) << state;

    // Without the MIDI controller (or the settings, or a flag) nothing happens.
    CSkinGUIHarness h;
    // This harness connects no MIDI controller, so the reset records nothing.
    h.Connect();
    h.gui->ResetPresetMIDISettings();
    EXPECT_EQ(h.history.stores, 0);
}

// --- Hostile preset files ---------------------------------------------------------------------------

using CMaker = std::function<std::string(CPluginInstance&)>;

struct CHostileCase
{
    const char* name;
    CMaker make;
};

// Depth pairs of <a> inside the root. For example, depth 2 gives
// "<Preset><a><a></a></a></Preset>".
std::string Nested(int depth)
{
    std::string text = "<Preset>";
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text + "</Preset>";
}

// truncate extends the short file to the given size, and the added part reads as zero bytes. The
// file is "<Preset>" followed by zeros.
std::string Sparse(CPluginInstance& plugin, const char* name, off_t size)
{
    const std::string path = plugin.Write(name, "<Preset>");
    EXPECT_EQ(::truncate(path.c_str(), size), 0);
    return path;
}

// No process writes to this pipe; the case expects the load to return with the error anyway.
std::string Fifo(CPluginInstance& plugin, const char* name)
{
    const std::string path = plugin.Path(name);
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
}

// 37 shares no factor with 256, so every 256 bytes go through all byte values. For example, i=0
// gives 11, i=1 gives 48 and i=7 gives 270 & 255 = 14.
std::string Garbage()
{
    std::string bytes;
    for (int i = 0; i < 4096; ++i)
        bytes += char((i * 37 + 11) & 0xFF);
    return bytes;
}

TEST(WindowPresetsTest, HostilePresetFilesGiveTheErrorBoxAndLeaveTheInstanceAsItWas)
{
    const CHostileCase cases[] = {
        {"truncated XML", [](CPluginInstance& p) { return p.Write("cut.preset", "<Preset><version>2</vers"); }},
        {"100,000 nested elements", [](CPluginInstance& p) { return p.Write("deep.preset", Nested(100000)); }},
        {"a 2 GB file", [](CPluginInstance& p) { return Sparse(p, "huge.preset", off_t(2) << 30); }},
        {"a FIFO", [](CPluginInstance& p) { return Fifo(p, "fifo.preset"); }},
        {"/dev/zero", [](CPluginInstance&) { return std::string("/dev/zero"); }},
        {"a directory", [](CPluginInstance& p) { return p.Path(""); }},
        {"binary garbage", [](CPluginInstance& p) { return p.Write("garbage.preset", Garbage()); }},
        {"a file that is not there", [](CPluginInstance& p) { return p.Path("gone.preset"); }},
    };
    CPluginInstance plugin;
    ASSERT_TRUE(plugin.Open());
    plugin.Drag({100, 15}, {100, 2});
    for (const CHostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must leave the state text, the undo count and the loaded skin exactly as the
        // case found them.
        const std::string before = plugin.StateText();
        const int steps = plugin.History().GetCount();
        CFilePanelScript::ForThisThread().QueueChoice(c.make(plugin));
        plugin.gui->LoadPreset();
        plugin.host.Pump();
        EXPECT_EQ(TakeAlerts(), std::vector<std::string>{kLoadError});
        EXPECT_EQ(plugin.StateText(), before);
        EXPECT_EQ(plugin.History().GetCount(), steps);
        EXPECT_TRUE(plugin.gui->GetSkinWindow().IsLoaded());
    }
}

TEST(WindowPresetsTest, ValuesOutOfEveryRangeAndHugeStringsLoadAsSafeValues)
{
    CPluginInstance plugin;
    ASSERT_TRUE(plugin.Open());
    // The test starts from the instance's own saved state, so every other field stays valid.
    std::string preset = plugin.StateText();
    const char* const values[] = {"nan", "inf", "-inf", "1e300", "-1e300", "NaN"};
    for (int i = 0; i < 6; ++i) {
        const std::string param = "param" + std::to_string(i + 1);
        const std::size_t at = preset.find("<" + param + ">");
        ASSERT_NE(at, std::string::npos) << param;
        const std::size_t end = preset.find("</" + param + ">", at);
        // Everything from the opening tag up to the closing tag is replaced, so the closing tag
        // stays. For example, "<param1>0.5</param1>" becomes "<param1>nan</param1>".
        preset.replace(at, end - at, "<" + param + ">" + values[i]);
    }
    preset = Replaced(preset, "<bypass>0</bypass>", "<bypass>1e300</bypass>");
    // A program name of 1,048,576 characters.
    const std::string huge(1 << 20, 'x');
    preset = Replaced(preset, "<progName>User</progName>", "<progName>" + huge + "</progName>");
    CFilePanelScript::ForThisThread().QueueChoice(plugin.Write("wild.preset", preset));
    plugin.gui->LoadPreset();
    plugin.host.Pump();
    // No alert: these values load rather than being refused.
    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{});
    // Every input, not just the six edited, must end finite and within its own minimum and
    // maximum.
    for (int i = 0; i < plugin.inputs->GetCount(); ++i) {
        const DataModel::Objects::CCaptureParam& param = plugin.Input(i);
        EXPECT_TRUE(std::isfinite(param.Get())) << i;
        EXPECT_GE(param.Get(), param.GetInfo().GetMin()) << i;
        EXPECT_LE(param.Get(), param.GetInfo().GetMax()) << i;
    }
    // The huge name is kept whole.
    EXPECT_EQ(std::string(plugin.internals->GetProgramName()), huge);
    EXPECT_TRUE(plugin.gui->GetSkinWindow().IsLoaded());
}

TEST(WindowPresetsTest, APresetNamingAHostileSkinFallsBackToTheGlobalSkin)
{
    const CHostileCase cases[] = {
        {"a FIFO", [](CPluginInstance& p) { return Fifo(p, "fifo.xml"); }},
        {"/dev/zero", [](CPluginInstance&) { return std::string("/dev/zero"); }},
        {"a directory", [](CPluginInstance& p) { return p.Path(""); }},
        {"a 2 GB skin", [](CPluginInstance& p) { return Sparse(p, "huge.xml", off_t(2) << 30); }},
        {"a path of 1 MB", [](CPluginInstance&) { return "/" + std::string(1 << 20, 'd'); }},
        {"a broken skin", [](CPluginInstance& p) { return p.Write("broken.xml", kBrokenSkin); }},
    };
    CPluginInstance plugin;
    ASSERT_TRUE(plugin.Open());
    const std::string state = plugin.StateText();
    for (const CHostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The state uses the global skin. The preset switches that off and names the hostile path
        // as its own skin.
        const std::string preset = Replaced(state, "<useDefault>1</useDefault>",
                                            "<useDefault>0</useDefault><skinFile>" + c.make(plugin) + "</skinFile>");
        CFilePanelScript::ForThisThread().QueueChoice(plugin.Write("skin.preset", preset));
        plugin.gui->LoadPreset();
        plugin.host.Pump();
        std::vector<std::string> alerts = TakeAlerts();
        // A broken skin's parser reports it first, at the read and at the fallbacks' first try.
        while (!alerts.empty() && alerts.front().rfind("Skin Parsing Error|", 0) == 0)
            alerts.erase(alerts.begin());
        EXPECT_EQ(alerts, (std::vector<std::string>{"Error|Could not load skin. Please choose a valid skin file.|2",
                                                    "Information|Loading global skin.|1"}));
        EXPECT_TRUE(plugin.gui->GetSkinWindow().IsLoaded());
        EXPECT_TRUE(plugin.gui->IsUsingDefaultSkin());
        // After the fallback the instance is back on the global skin, so its state equals the
        // state from before the load.
        EXPECT_EQ(std::string(plugin.gui->GetSkinFilePath()), plugin.globalSkinFile);
        EXPECT_EQ(plugin.StateText(), state);
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Audio::Plugin::Testing
