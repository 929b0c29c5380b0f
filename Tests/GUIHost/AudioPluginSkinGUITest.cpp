// The plug-in window's controller: the GUI state it writes and reads, the reloads a read causes,
// the window operations, the detach, and the skin choice with its fallbacks and message boxes.
#include "Core/MemDataObject.h"
#include "GUIHost/support/SkinGUIHarness.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Zephal::Audio::Plugin::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

// Returns "<absent>" when the key cannot be read, and an empty string when the read succeeds with
// a null text. Otherwise it copies the text and frees the buffer the read handed back with
// delete[], so the caller owns nothing.
std::string ReadString(const Serialization::CMemDataObject& state, const char* name)
{
    char* text = nullptr;
    if (!state.ReadString(name, text))
        return "<absent>";
    std::string result = text != nullptr ? text : "";
    delete[] text;
    return result;
}

// Counts Execute calls. It serves as a size-changed listener and as the context menu command, and
// each test reads count afterwards.
class CEventCounter : public Core::ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

// Each test gets a fresh harness in h, which holds the controller (gui), its settings, its history
// and the scratch folder.
class AudioPluginSkinGUITest : public ::testing::Test
{
protected:
    CSkinGUIHarness h;
};

// --- State -----------------------------------------------------------------------------------------

struct CStateCase
{
    // Labels the case for SCOPED_TRACE.
    const char* name;
    // The flag passed to SetSkinChoice and expected back after the read.
    bool useDefault;
    std::string file;     // below the scratch folder
    std::string written;  // "skinFile" as written ("<absent>": none); "<absolute>": the whole path
};

// Each case writes a skin, sets the choice and serializes it. It checks the flag, the stored path
// and version 2. Then it switches to the opposite choice and reads the state back, to prove the
// read restores it.
TEST_F(AudioPluginSkinGUITest, TheStateKeepsTheSkinChoiceRelativeInsideTheDataFolderOnly)
{
    // The data folder here is "Orvane data" under the scratch folder. Only a file below it is
    // written relative, with that prefix removed: "Orvane data/Skins/x.xml" is stored as
    // "Skins/x.xml". A global choice writes no skinFile at all.
    const CStateCase cases[] = {
        {"global skin", true, "Orvane data/Skins/default.xml", "<absent>"},
        {"skin of the data folder", false, "Orvane data/Skins/x.xml", "Skins/x.xml"},
        {"skin outside", false, "elsewhere/y.xml", "<absolute>"},
        // A folder that differs from the data folder in letter case alone is another folder.
        {"folder differing in case", false, "orvane data/Skins/x.xml", "<absolute>"},
    };
    // Connects once for all cases, so each case starts from the choice the previous case's
    // read-back left behind.
    h.Connect();
    for (const CStateCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = h.Write(c.file, SizedSkin(60, 40));
        h.gui->SetSkinChoice(c.useDefault, path.c_str());
        Serialization::CMemDataObject state;
        ASSERT_TRUE(h.gui->Serialize(state));
        // Starts from the opposite of the expected flag, so a read that left the variable
        // untouched would fail the next check.
        bool useDefault = !c.useDefault;
        EXPECT_TRUE(state.ReadBool("useDefault", useDefault));
        EXPECT_EQ(useDefault, c.useDefault);
        EXPECT_EQ(ReadString(state, "skinFile"), c.written == "<absolute>" ? path : c.written);
        int version = 0;
        EXPECT_TRUE(state.ReadInt("version", version));
        EXPECT_EQ(version, 2);

        // Read back by a controller that chose something else.
        h.gui->SetSkinChoice(!c.useDefault, "/nowhere/other.xml");
        ASSERT_TRUE(h.gui->DeSerialize(state));
        EXPECT_EQ(h.gui->IsUsingDefaultSkin(), c.useDefault);
        // A global choice reads back as the settings' skin file, not the file this case wrote.
        EXPECT_EQ(std::string(h.gui->GetSkinFilePath()), c.useDefault ? h.settings.SkinFile() : path);
    }
}

// A state holding only the flag, and a state holding nothing, both leave the current non-default
// choice and its path as they were.
TEST_F(AudioPluginSkinGUITest, AStateWithoutSkinFileOrFlagKeepsTheChoice)
{
    h.Connect();
    const std::string own = h.Write("own.xml", SizedSkin(60, 40));
    h.gui->SetSkinChoice(false, own.c_str());
    Serialization::CMemDataObject noFile;
    noFile.WriteBool("useDefault", false);
    h.gui->DeSerialize(noFile);
    EXPECT_FALSE(h.gui->IsUsingDefaultSkin());
    EXPECT_EQ(std::string(h.gui->GetSkinFilePath()), own);

    Serialization::CMemDataObject empty;
    h.gui->DeSerialize(empty);
    EXPECT_FALSE(h.gui->IsUsingDefaultSkin());
    EXPECT_EQ(std::string(h.gui->GetSkinFilePath()), own);
}

// CLoadCounter is attached after Open, so the load done by Open is not counted. The lambda writes
// skinFile only for a non-default state, mirroring what Serialize writes.
TEST_F(AudioPluginSkinGUITest, AReadWhileOpenReloadsOnlyWhenTheChoiceChanged)
{
    h.Connect();
    ASSERT_TRUE(h.gui->Open(h.HostView()));
    CLoadCounter counter(h.gui->GetSkinWindow());
    const std::string global = h.settings.SkinFile();

    auto state = [](bool useDefault, const std::string& file) {
        auto object = std::make_unique<Serialization::CMemDataObject>();
        object->WriteBool("useDefault", useDefault);
        if (!useDefault)
            object->WriteString("skinFile", file.c_str());
        return object;
    };
    // The same global skin: nothing reloads.
    h.gui->DeSerialize(*state(true, ""));
    EXPECT_EQ(counter.loads, 0);
    // The preset names the global skin's file as its own: the flag changed, so it reloads.
    h.gui->DeSerialize(*state(false, global));
    EXPECT_EQ(counter.loads, 1);
    h.gui->DeSerialize(*state(false, global));
    EXPECT_EQ(counter.loads, 1);
    // Back to the global skin with an equal path: reloaded.
    h.gui->DeSerialize(*state(true, ""));
    EXPECT_EQ(counter.loads, 2);
    EXPECT_TRUE(h.gui->GetSkinWindow().IsLoaded());
}

// --- Window operations ---------------------------------------------------------------------------------

TEST_F(AudioPluginSkinGUITest, OpensTheGlobalSkinHiddenAtItsSizeUntilShown)
{
    h.Connect();
    // Opening without a parent view fails and leaves no native view.
    EXPECT_FALSE(h.gui->Open(nullptr));
    EXPECT_EQ(h.gui->GetNativeView(), nullptr);

    ASSERT_TRUE(h.gui->Open(h.HostView()));
    EXPECT_NE(h.gui->GetNativeView(), nullptr);
    EXPECT_TRUE(h.gui->GetSkinWindow().IsLoaded());
    int width = 0, height = 0;
    // The harness's global skin is 120 by 80. Open sizes the isolation view to it, leaves it
    // hidden and triggers one history update.
    h.gui->GetSize(width, height);
    EXPECT_EQ(width, 120);
    EXPECT_EQ(height, 80);
    EXPECT_EQ(h.gui->GetIsolationView().GetSize(), Core::C2DSize(120, 80));
    EXPECT_FALSE(h.gui->GetIsolationView().IsVisible());
    EXPECT_EQ(h.history.updates, 1);
    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{});

    h.gui->Show(true);
    EXPECT_TRUE(h.gui->GetIsolationView().IsVisible());
    EXPECT_STREQ(h.gui->GetTitle(), "");
    EXPECT_FLOAT_EQ(h.gui->GetOpacity(), 1.0f);

    // The arguments are left, top, right and bottom. Width is 110 − 10 = 100 and height is 70 − 20
    // = 50, at position (10, 20).
    h.gui->SetRect(10, 20, 110, 70);
    EXPECT_EQ(h.gui->GetIsolationView().GetPosition(), Core::C2DPoint(10, 20));
    EXPECT_EQ(h.gui->GetIsolationView().GetSize(), Core::C2DSize(100, 50));
    h.gui->GetSize(width, height);
    EXPECT_EQ(width, 100);
    EXPECT_EQ(height, 50);

    // Close clears both the controller's native view and the skin window's handle.
    h.gui->Close();
    EXPECT_EQ(h.gui->GetNativeView(), nullptr);
    EXPECT_EQ(h.gui->GetSkinWindow().GetNativeHandle(), nullptr);
}

TEST_F(AudioPluginSkinGUITest, TheHostViewFollowsOnePostedSizeEvent)
{
    h.Connect();
    ASSERT_TRUE(h.gui->Open(h.HostView()));
    CEventCounter counter;
    int& events = counter.count;
    h.gui->GetSizeChangedEvent().AddListener(&counter);
    // Resizing the skin window resizes the isolation view at once. The size event is only posted
    // and reaches listeners when the host pumps.
    h.gui->GetSkinWindow().SetSize({200, 150});
    EXPECT_EQ(events, 0);  // posted, not sent
    EXPECT_EQ(h.gui->GetIsolationView().GetSize(), Core::C2DSize(200, 150));
    h.host.Pump();
    EXPECT_EQ(events, 1);
    // counter is a local, so it is removed before it goes out of scope.
    h.gui->GetSizeChangedEvent().RemoveListener(&counter);
}

// Connecting creates undo and redo actions and hands the harness history to the skin window.
// Passing null connections closes both views and drops all three.
TEST_F(AudioPluginSkinGUITest, ADetachClosesTheViewsAndDropsUndoAndRedo)
{
    h.Connect();
    EXPECT_NE(h.gui->GetUndoAction(), nullptr);
    EXPECT_NE(h.gui->GetRedoAction(), nullptr);
    EXPECT_EQ(h.gui->GetSkinWindow().GetHistoryManager(), &h.history);
    ASSERT_TRUE(h.gui->Open(h.HostView()));
    h.gui->SetConnections(nullptr);
    EXPECT_EQ(h.gui->GetNativeView(), nullptr);
    EXPECT_EQ(h.gui->GetSkinWindow().GetNativeHandle(), nullptr);
    EXPECT_EQ(h.gui->GetUndoAction(), nullptr);
    EXPECT_EQ(h.gui->GetRedoAction(), nullptr);
    EXPECT_EQ(h.gui->GetSkinWindow().GetHistoryManager(), nullptr);
}

// A second Open with another parent moves the loaded window without loading the skin again. The
// window root's parent becomes the new widget.
TEST_F(AudioPluginSkinGUITest, ReopeningMovesTheOpenWindowIntoTheNewView)
{
    h.Connect();
    ASSERT_TRUE(h.gui->Open(h.HostView()));
    CLoadCounter counter(h.gui->GetSkinWindow());
    GUI::CIsolationWidget other;
    ASSERT_TRUE(other.CreateInNativeView(h.HostView()));
    ASSERT_TRUE(h.gui->Open(other.GetNativeHandle()));
    EXPECT_EQ(counter.loads, 0);
    EXPECT_EQ(GUI::CWidgetRoot::FromNativeView(h.gui->GetNativeView())->GetParent(), &other);
    // Closes while other still exists, since the window now sits inside it.
    h.gui->Close();
}

// --- Skin choice and fallbacks -----------------------------------------------------------------------

enum class ESkin
{
    Good,
    Broken,
    // Makes the global skin the harness's factory skin path itself.
    Factory,  // the factory skin's own file
};

struct CFallbackCase
{
    const char* name;
    // Set means the preset names its own file, written good or broken.
    std::optional<ESkin> preset;  // none: the preset uses the global skin
    ESkin global;
    // False overwrites the data folder's Skins/default.xml with broken content.
    bool factoryOk;
    // Each chooser call consumes one entry. Calls past the end are treated as cancel.
    std::vector<std::optional<ESkin>> chooser;  // answers in order; none: cancel
    bool factoryRepairedByChooser;              // the factory file is mended while the chooser is up
    // Only boxes whose title is Error or Information, in the order raised.
    std::vector<std::string> alerts;            // "title|message|style"
    bool loaded;
    bool useDefault;
    const char* finalSkin;  // "preset", "global", "factory", "chosen"
    // How many times the settings are saved. When this is zero, the settings must still name the
    // original global skin.
    int saves;
};

// The trailing number is the box style: 2 goes with each Error and 1 with Information.
const std::string kChoose = "Error|Could not load skin. Please choose a valid skin file.|2";
const std::string kLoadingGlobal = "Information|Loading global skin.|1";
const std::string kGlobalFailed = "Error|Could not load global skin. Loading factory default skin instead.|2";
const std::string kFactoryFailed = "Error|Could not load factory default skin. Please reinstall the software.|2";

TEST(AudioPluginSkinGUIFallbackTest, BoxesComeInOrderAndTheFlagsAndGlobalSkinFollow)
{
    const std::optional<ESkin> cancel;
    // In these cases, "Loading global skin." and the global failure box appear only when the
    // preset had its own skin. A preset already on the global skin goes from the chooser straight
    // to the factory skin without them. Choosing the factory file as the preset's own leaves
    // useDefault false and saves nothing.
    const CFallbackCase cases[] = {
        {"preset fails, chooser cancelled, global works",
         ESkin::Broken,
         ESkin::Good,
         true,
         {cancel},
         false,
         {kChoose, kLoadingGlobal},
         true,
         true,
         "global",
         1},
        {"global fails, chooser cancelled: the factory",
         std::nullopt,
         ESkin::Broken,
         true,
         {cancel},
         false,
         {kChoose},
         true,
         true,
         "factory",
         1},
        {"preset and global fail: the factory",
         ESkin::Broken,
         ESkin::Broken,
         true,
         {cancel},
         false,
         {kChoose, kLoadingGlobal, kGlobalFailed},
         true,
         true,
         "factory",
         1},
        {"factory equal to the global skin becomes the preset's",
         std::nullopt,
         ESkin::Factory,
         false,
         {cancel},
         true,
         {kChoose},
         true,
         false,
         "factory",
         0},
        {"a broken file chosen, then a good one",
         ESkin::Broken,
         ESkin::Good,
         true,
         {ESkin::Broken, ESkin::Good},
         false,
         {kChoose, kChoose},
         true,
         false,
         "chosen",
         0},
        {"everything fails",
         std::nullopt,
         ESkin::Broken,
         false,
         {cancel},
         false,
         {kChoose, kFactoryFailed},
         false,
         true,
         "factory",
         0},
        {"the global skin works at once", std::nullopt, ESkin::Good, true, {}, false, {}, true, true, "global", 1},
    };
    for (const CFallbackCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh harness per case, so written files and settings do not leak between cases.
        CSkinGUIHarness harness;
        const std::string good = harness.Write("good.xml", SizedSkin(70, 30));
        const std::string broken = harness.Write("broken.xml", kBrokenSkin);
        const std::string chosenGood = harness.Write("chosen/good.xml", SizedSkin(90, 30));
        const std::string chosenBroken = harness.Write("chosen/broken.xml", kBrokenSkin);
        const std::string presetFile =
            harness.Write("preset/own.xml", c.preset == ESkin::Good ? SizedSkin(50, 30) : kBrokenSkin);
        if (!c.factoryOk)
            harness.Write("Orvane data/Skins/default.xml", kBrokenSkin);
        const std::string global = c.global == ESkin::Good     ? good
                                   : c.global == ESkin::Broken ? broken
                                                               : harness.factorySkin;
        harness.settings.SetSkinFile(global.c_str());
        harness.Connect();
        // Without a preset, this selects the global skin with an empty path.
        harness.gui->SetSkinChoice(!c.preset.has_value(), c.preset ? presetFile.c_str() : "");

        auto& script = Desktop::CFilePanelScript::ForThisThread();
        std::size_t answer = 0;
        // Each call may first mend the factory file. It then returns the next scripted answer. The
        // post-increment in the condition means answer − 1 indexes the entry just consumed, and a
        // cancel entry still advances answer.
        script.SetChooser([&](const Desktop::CShownFilePanel&) -> std::optional<std::string> {
            if (c.factoryRepairedByChooser)
                harness.Write("Orvane data/Skins/default.xml", SizedSkin(120, 80));
            if (answer >= c.chooser.size() || !c.chooser[answer++].has_value())
                return std::nullopt;
            return c.chooser[answer - 1] == ESkin::Good ? chosenGood : chosenBroken;
        });

        ASSERT_TRUE(harness.gui->Open(harness.HostView()));
        std::vector<std::string> alerts;
        // rfind(prefix, 0) == 0 is a prefix test. It keeps only the Error and Information boxes.
        for (const std::string& alert : TakeAlerts())
            if (alert.rfind("Error|", 0) == 0 || alert.rfind("Information|", 0) == 0)
                alerts.push_back(alert);  // the parser's own reports aside
        EXPECT_EQ(alerts, c.alerts);
        EXPECT_EQ(harness.gui->GetSkinWindow().IsLoaded(), c.loaded);
        EXPECT_EQ(harness.gui->IsUsingDefaultSkin(), c.useDefault);
        // Maps the case's name to the path expected as the final skin. Any other name means the
        // preset file.
        const std::string finalSkin = std::string(c.finalSkin) == "global"    ? global
                                      : std::string(c.finalSkin) == "factory" ? harness.factorySkin
                                      : std::string(c.finalSkin) == "chosen"  ? chosenGood
                                                                              : presetFile;
        EXPECT_EQ(std::string(harness.gui->GetSkinFilePath()), finalSkin);
        EXPECT_EQ(harness.settings.saves, c.saves);
        if (c.saves != 0)
            EXPECT_EQ(harness.settings.SkinFile(), finalSkin);
        else
            EXPECT_EQ(harness.settings.SkinFile(), global);
        // Checks that every scripted answer was taken. Calls past the end leave answer at the
        // size, so they do not show here.
        EXPECT_EQ(answer, c.chooser.size());
    }
}

TEST_F(AudioPluginSkinGUITest, TheChooserStartsAgainAtThePathBeforeItAfterABrokenChoice)
{
    // Both the preset's file and the chosen file are broken. The chooser therefore appears once
    // for the preset and once more after the broken choice, which is then cancelled.
    const std::string own = h.Write("preset/own.xml", kBrokenSkin);
    const std::string broken = h.Write("chosen/broken.xml", kBrokenSkin);
    h.Connect();
    h.gui->SetSkinChoice(false, own.c_str());
    auto& script = Desktop::CFilePanelScript::ForThisThread();
    script.QueueChoice(broken);
    script.QueueCancel();
    ASSERT_TRUE(h.gui->Open(h.HostView()));
    ASSERT_EQ(script.GetShownPanels().size(), 2u);
    for (const Desktop::CShownFilePanel& panel : script.GetShownPanels()) {
        EXPECT_EQ(panel.m_Kind, Desktop::EFilePanelKind::Open);
        EXPECT_EQ(panel.m_Title, "Choose skin for current preset");
        EXPECT_EQ(panel.m_Types, std::vector<std::string>{"xml"});
        // Both panels open at the preset's folder and file, not at the broken file chosen in
        // between.
        EXPECT_EQ(panel.m_Folder, h.ScratchPath("preset/"));
        EXPECT_EQ(panel.m_File, "own.xml");
    }
    // Drains the boxes this open raised, which this test does not check.
    TakeAlerts();
}

TEST_F(AudioPluginSkinGUITest, UsingTheGlobalSkinOnTheSameFileReloadsNothing)
{
    h.Connect();
    // The preset names the global file as its own. Switching to the global skin then changes only
    // the flag, with no load and no history snapshot.
    h.gui->SetSkinChoice(false, h.settings.SkinFile().c_str());
    ASSERT_TRUE(h.gui->Open(h.HostView()));
    CLoadCounter counter(h.gui->GetSkinWindow());
    h.gui->UseGlobalSkin();
    EXPECT_TRUE(h.gui->IsUsingDefaultSkin());
    EXPECT_EQ(counter.loads, 0);
    EXPECT_EQ(h.history.stores, 0);

    // Another global skin: the preset follows it, with a snapshot.
    const std::string other = h.Write("other.xml", SizedSkin(40, 40));
    // Pins the preset to the current global file before the settings move to other, so
    // UseGlobalSkin has a different file to load.
    h.gui->SetSkinChoice(false, h.settings.SkinFile().c_str());
    h.settings.SetSkinFile(other.c_str());
    h.gui->UseGlobalSkin();
    EXPECT_EQ(counter.loads, 1);
    EXPECT_EQ(h.history.stores, 1);
    EXPECT_EQ(std::string(h.gui->GetSkinFilePath()), other);
}

TEST_F(AudioPluginSkinGUITest, ASkinGetsOnlyTheActionsItNames)
{
    // A skin whose only action button names Undo.
    const std::string naming =
        h.Write("naming.xml", "<SKIN width='50' height='20'>"
                              "<INVISIBLE_ACTION_BUTTON action_id='Undo' width='10' height='10'/>"
                              "</SKIN>");
    h.Connect();
    h.gui->SetSkinChoice(false, naming.c_str());
    ASSERT_TRUE(h.gui->Open(h.HostView()));
    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{});
    SkinEngine::ISkinModel& model = h.gui->GetSkinWindow().GetSkinData().GetSkinModel();
    // Only the action the skin names is added to its model. Redo and LoadPreset are absent.
    EXPECT_NE(model.GetObjects().Find("Undo"), nullptr);
    EXPECT_EQ(model.GetObjects().Find("Redo"), nullptr);
    EXPECT_EQ(model.GetObjects().Find("LoadPreset"), nullptr);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Audio::Plugin::Testing

namespace Zephal::Audio::Plugin::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

// A skin file that no parser should see, made in the scratch folder; its path.
using CHostileMaker = std::function<std::string(CSkinGUIHarness&)>;

struct CHostileCase
{
    const char* name;
    // Builds the hostile path in the given harness and returns it.
    CHostileMaker make;
};

std::vector<CHostileCase> HostileSkins()
{
    return {
        {"a FIFO",
         [](CSkinGUIHarness& h) {
             const std::string path = h.ScratchPath("pipe.xml");
             // A named pipe with mode 0600.
             EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
             return path;
         }},
        {"a device", [](CSkinGUIHarness&) { return std::string("/dev/zero"); }},
        {"a folder", [](CSkinGUIHarness& h) { return h.ScratchPath("folder.xml"); }},
        {"a 1 GB file",
         [](CSkinGUIHarness& h) {
             const std::string path = h.Write("huge.xml", "<SKIN width='10' height='10'/>");
             // 1 << 30 is 1073741824 bytes. The file starts with a valid tag and is padded beyond
             // it.
             EXPECT_EQ(::truncate(path.c_str(), 1LL << 30), 0);  // sparse: costs no disk
             return path;
         }},
        {"a 4096-byte path", [](CSkinGUIHarness& h) { return h.ScratchPath("") + std::string(4096, 'a') + ".xml"; }},
        {"a newline in the path", [](CSkinGUIHarness& h) { return h.Write("new\nline.xml", kBrokenSkin); }},
        {"broken XML", [](CSkinGUIHarness& h) { return h.Write("broken.xml", kBrokenSkin); }},
    };
}

// For each hostile path, the state's path is kept verbatim by the read. Open then shows the
// chooser, which is cancelled, and falls back to the global skin, which loads.
TEST(AudioPluginSkinGUIHostileTest, ASkinNamedByTheStateTakesTheFallbackPath)
{
    for (const CHostileCase& c : HostileSkins()) {
        SCOPED_TRACE(c.name);
        CSkinGUIHarness h;
        if (std::string(c.name) == "a folder")
            h.Write("folder.xml/inside.txt", "x");
        const std::string hostile = c.make(h);
        h.Connect();
        Serialization::CMemDataObject state;
        state.WriteBool("useDefault", false);
        state.WriteString("skinFile", hostile.c_str());
        // The read only records the path; the file is first touched by Open.
        h.gui->DeSerialize(state);
        EXPECT_EQ(std::string(h.gui->GetSkinFilePath()), hostile);
        Desktop::CFilePanelScript::ForThisThread().QueueCancel();
        ASSERT_TRUE(h.gui->Open(h.HostView()));
        std::vector<std::string> boxes;
        for (const std::string& alert : TakeAlerts())
            if (alert.rfind("Error|", 0) == 0 || alert.rfind("Information|", 0) == 0)
                boxes.push_back(alert);
        EXPECT_EQ(boxes, (std::vector<std::string>{kChoose, kLoadingGlobal}));
        EXPECT_TRUE(h.gui->GetSkinWindow().IsLoaded());
        EXPECT_TRUE(h.gui->IsUsingDefaultSkin());
        // Detaches before the harness of this iteration is destroyed.
        h.gui->SetConnections(nullptr);
    }
}

// After a normal open, the hostile file is chosen and then the chooser is cancelled. This gives
// exactly one Error box and two panels. The controller stays on the default skin, whose path is
// the factory skin under the harness's untouched settings.
TEST(AudioPluginSkinGUIHostileTest, AHostileChoiceGivesAnErrorAndTheChooserAgain)
{
    for (const CHostileCase& c : HostileSkins()) {
        SCOPED_TRACE(c.name);
        CSkinGUIHarness h;
        if (std::string(c.name) == "a folder")
            h.Write("folder.xml/inside.txt", "x");
        const std::string hostile = c.make(h);
        h.Connect();
        ASSERT_TRUE(h.gui->Open(h.HostView()));
        TakeAlerts();
        auto& script = Desktop::CFilePanelScript::ForThisThread();
        script.QueueChoice(hostile);
        script.QueueCancel();
        h.gui->ChoosePresetSkin();
        std::vector<std::string> boxes;
        // Only Error boxes are kept here, unlike the state test, which also counts Information.
        for (const std::string& alert : TakeAlerts())
            if (alert.rfind("Error|", 0) == 0)
                boxes.push_back(alert);
        EXPECT_EQ(boxes, std::vector<std::string>{kChoose});
        EXPECT_EQ(script.GetShownPanels().size(), 2u);
        // The choice falls back to the skin shown before.
        EXPECT_TRUE(h.gui->IsUsingDefaultSkin());
        EXPECT_EQ(std::string(h.gui->GetSkinFilePath()), h.factorySkin);
        EXPECT_TRUE(h.gui->GetSkinWindow().IsLoaded());
        h.gui->SetConnections(nullptr);
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Audio::Plugin::Testing

namespace Zephal::Audio::Plugin::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

// A gesture with no change marker stores no snapshot, and one with the marker stores exactly one.
// Either way the flag is cleared by EndEditGesture. The context menu gesture runs the command only
// once one is set.
TEST(SkinWindowExtrasTest, AnEditGestureStoresASnapshotOnlyWhenAValueChangedAndTheMenuCommandRuns)
{
    CSkinGUIHarness h;
    h.Connect();
    SkinEngine::CGUISkinWindow& window = h.gui->GetSkinWindow();
    struct
    {
        const char* name;
        bool changed;
        int stores;
    } cases[] = {{"no change", false, 0}, {"a change", true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the snapshot count so each case is checked alone.
        h.history.stores = 0;
        window.BeginEditGesture();
        if (c.changed)
            window.GetGestureChangedMarker().Execute();
        window.EndEditGesture();
        EXPECT_EQ(h.history.stores, c.stores);
        EXPECT_FALSE(window.IsGestureChanged());
    }
    CEventCounter menu;
    window.OnContextMenuGesture();  // none yet: nothing
    window.SetContextMenuCommand(&menu);
    window.OnContextMenuGesture();
    EXPECT_EQ(menu.count, 1);
    // menu is a local, so the window is left without a command before it goes out of scope.
    window.SetContextMenuCommand(nullptr);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Audio::Plugin::Testing
