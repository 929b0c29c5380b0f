// The settings dialogs opened from the plug-in window: what they are given, what Ok applies and
// Cancel leaves, the remembered layouts, Learn during the modal run, the global settings shared by
// two windows, and the copy rule of MIDI mappings.
#include "Core/DynamicCollection.h"
#include "Core/MemDataObject.h"
#include "DataModel/ParamInfo.h"
#include "DataModel/ProductInfo.h"
#include "Desktop/Controls/DesktopMenu.h"
#include "Desktop/Controls/DesktopTabView.h"
#include "Desktop/Views/Desktop.h"
#include "GUIHost/support/FakePlugin.h"
#include "GUIHost/support/SkinGUIHarness.h"
#include "Settings/PluginSettingsDialog.h"
#include "Support/EventRecorders.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zephal::Audio::Plugin::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

using CStep = std::function<void(CPluginSettingsDialog&)>;
using CParamInfos =
    CoreUtilities::TDynamicCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo>;

std::string PngPath(const char* name)
{
    // The error_code overload keeps a failed creation from throwing; a directory that already
    // exists is no failure, and a path that cannot be written fails the WriteToPNG check instead.
    std::error_code error;
    std::filesystem::create_directories(ZEPHAL_GUIHOST_PNG_DIR, error);
    return std::string(ZEPHAL_GUIHOST_PNG_DIR) + "/" + name;
}

// An empty list is returned when the tab widget has no view yet, so a comparison against the
// expected labels fails rather than dereferencing null.
std::vector<std::string> TabLabels(CPluginSettingsDialog& dialog)
{
    std::vector<std::string> labels;
    if (Desktop::CDesktopTabView* view = dialog.GetTabWidget().GetTabView())
        for (int i = 0; i < view->GetItemCount(); ++i)
            labels.push_back(view->GetItemLabel(i));
    return labels;
}

// Types text as an edit ending would: one capture around it.
template <class TBox>
void Type(TBox& box, const char* text)
{
    // BeginCapture and EndCapture around the single Set make the text arrive as one edit, as when
    // a field loses focus, rather than as a change outside any gesture.
    auto& control = box.GetTextControl();
    control.BeginCapture();
    control.Set(text);
    control.EndCapture();
}

// Ticks or clears a check box as a click would.
void SetChecked(DataModel::GUIWidgets::CGUISysParamCheckBox& box, bool checked)
{
    // Position 1.0 ticks the box and 0.0 clears it; BeginEdit and EndEdit frame the change as one
    // user gesture.
    auto& control = box.GetControl();
    control.BeginEdit();
    control.SetPosition(checked ? 1.0f : 0.0f);
    control.EndEdit();
}

// Runs the steps one after the other inside the open dialog's modal run (each in a pass of its
// own, so timers and input between them are delivered). A run that ends early drops the rest.
class CStepCall : public Core::ICommand
{
public:
    // waits counts the passes already spent looking for the dialog; a fresh call starts at 0.
    CStepCall(CAudioPluginSkinGUI& gui, Desktop::CRunLoop& loop, std::vector<CStep> steps, int waits = 0)
        : m_Gui(gui), m_Loop(loop), m_Steps(std::move(steps)), m_Waits(waits)
    {
    }
    void Execute() override
    {
        // The dialog is looked up again on every pass, since the call is queued before the dialog
        // exists.
        CPluginSettingsDialog* dialog = m_Gui.GetOpenSettingsDialog();
        if (dialog == nullptr) {
            // Not open yet (a menu still tracks): wait a few passes, never for ever.
            if (m_Waits < 20)
                m_Loop.PerformCall(new CStepCall(m_Gui, m_Loop, std::move(m_Steps), m_Waits + 1));
            return;
        }
        // The list is assumed non-empty; the rest is taken before the step runs because the step
        // may end the modal run.
        CStep step = m_Steps.front();
        std::vector<CStep> rest(m_Steps.begin() + 1, m_Steps.end());
        step(*dialog);
        // Only the same dialog still being open lets the next step run, so steps after kOk or
        // kCancel are dropped; passing 20 as waits means a later pass that finds no dialog stops
        // at once instead of waiting again.
        if (!rest.empty() && m_Gui.GetOpenSettingsDialog() == dialog)
            m_Loop.PerformCall(new CStepCall(m_Gui, m_Loop, std::move(rest), 20));
    }

private:
    // The window asked for its open dialog on each pass.
    CAudioPluginSkinGUI& m_Gui;
    // The loop each follow-up call is queued on.
    Desktop::CRunLoop& m_Loop;
    // Consumed from the front, one step per pass.
    std::vector<CStep> m_Steps;
    int m_Waits;
};

// kOk and kCancel end the modal run, which lets the Open call that started it return to the test.
const CStep kOk = [](CPluginSettingsDialog& dialog) { dialog.OnOk(); };
const CStep kCancel = [](CPluginSettingsDialog& dialog) { dialog.OnCancel(); };

// Indices 0 and 1 of mapping rows and automation boxes in the tests rely on these two inputs and
// two outputs.
CFakePluginShape TwoByTwo()
{
    CFakePluginShape shape;
    shape.inputs = {{"Gain"}, {"Tilt"}};
    shape.outputs = {{"Level"}, {"Peak"}};
    return shape;
}

// A window over a small plug-in with two inputs and two outputs, the preset following the global
// MIDI and automation settings, global settings sized to the plug-in.
class CSettingsFixture
{
public:
    // The harness's connections take the fake plug-in's parameters and MIDI controller, and the
    // three default flags point at this fixture's own values, so tests can set them before and
    // read them after a dialog; the product name gives the titles checked later, for example
    // "Orvane Test Global Settings".
    explicit CSettingsFixture(const CFakePluginShape& shape = TwoByTwo())
        : plugin(shape), product("Orvane Test", "2.5", "(c) Someone.", "")
    {
        CGUIConnections& fake = plugin.Connections();
        h.connections.m_InputParams = fake.m_InputParams;
        h.connections.m_OutputParams = fake.m_OutputParams;
        h.connections.m_MIDIController = fake.m_MIDIController;
        h.connections.m_MIDIInputDefault = &inputDefault;
        h.connections.m_MIDIOutputDefault = &outputDefault;
        h.connections.m_AutomationOutputDefault = &automationDefault;
        h.connections.m_ProductInfo = &product;
        // The global settings get the same input and output counts as the plug-in, so the global
        // dialog has as many rows as the preset dialog.
        CParamInfos inputs(int(shape.inputs.size()));
        CParamInfos outputs(int(shape.outputs.size()));
        h.settings.SetParameters(inputs, outputs);
        // Each state-changed notification from the window is counted; the apply tests expect
        // exactly one after Ok and none after Cancel.
        h.gui->GetStateChangedEvent().AddListener(&stateChanges);
    }
    // The window goes before the plug-in whose objects its skin shows.
    ~CSettingsFixture()
    {
        // The listener is removed first so the event never holds the counter while the window is
        // being torn down.
        h.gui->GetStateChangedEvent().RemoveListener(&stateChanges);
        h.gui.reset();
    }

    // ownSkin: the preset's own skin file, "" for the global skin.
    void ConnectAndOpen(const std::string& ownSkin = "")
    {
        // Connect must come before the skin choice and the Open call; an ASSERT failing here
        // returns only from this helper, and the test goes on.
        h.Connect();
        if (!ownSkin.empty())
            h.gui->SetSkinChoice(false, ownSkin.c_str());
        ASSERT_TRUE(h.gui->Open(h.HostView()));
        // Alerts raised by opening are taken here, so an alert check later in a test sees only
        // what follows.
        TakeAlerts();
    }
    // Opens the dialog (global or preset) and runs the steps inside its modal run.
    void Run(bool global, std::vector<CStep> steps)
    {
        // The dialog runs on the loop of the thread's current desktop (the last one made).
        Desktop::CRunLoop& loop = *Desktop::CDesktop::GetCurrent().GetRunLoop();
        // The step call is queued before the dialog opens; it then runs inside the modal run that
        // the Open call starts, and the Open call returns only when that run ends, so checks after
        // Run see what Ok or Cancel left.
        loop.PerformCall(new CStepCall(*h.gui, loop, std::move(steps)));
        if (global)
            h.gui->OpenGlobalSettings();
        else
            h.gui->OpenPresetSettings();
    }

    // Built before the plug-in, since members are made in declaration order.
    CSkinGUIHarness h;
    CFakePlugin plugin;
    DataModel::Objects::CProductInfo product;
    // All three start true: the preset follows the global MIDI input, MIDI output and automation
    // settings.
    Core::TValue<bool> inputDefault{true};
    Core::TValue<bool> outputDefault{true};
    Core::TValue<bool> automationDefault{true};
    // Counts the window's state-changed notifications from construction onwards.
    TestSupport::CChangeCounter stateChanges;
};

TEST(SettingsFromWindowTest, TheMenuEntriesOpenTitledDialogsOverTheWindow)
{
    CSettingsFixture f;
    f.ConnectAndOpen();
    struct
    {
        const char* entry;
        const char* title;
        const char* picture;
        // Only the global dialog shows the refresh rate box, and only the preset dialog shows the
        // use-global box.
        bool rateShown;
        bool useGlobalShown;
    } cases[] = {
        {"Preset Settings...", "Orvane Test Current Preset Settings", "preset-settings-dialog.png", false, true},
        {"Global Settings...", "Orvane Test Global Settings", "global-settings-dialog.png", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // The menu script is per thread, so it is cleared before each case and after it, and no
        // choice carries over to the next case or test.
        auto& menus = Desktop::CMenuScript::ForThisThread();
        menus.Clear();
        const std::string entry = c.entry;
        // The chooser answers with the index of the item whose title matches, or -1 when none
        // matches.
        menus.SetChooser([entry](const Desktop::CDesktopMenu& menu) {
            for (int i = 0; i < menu.GetItemCount(); ++i)
                if (menu.GetItem(i)->m_Title == entry)
                    return i;
            return -1;
        });
        bool seen = false;
        // The step goes on the host loop before the menu opens; while the menu still tracks, the
        // call finds no dialog and waits a pass.
        f.h.host.loop->PerformCall(new CStepCall(
            *f.h.gui, *f.h.host.loop,
            {[&](CPluginSettingsDialog& dialog) {
                 seen = true;
                 EXPECT_STREQ(dialog.GetTitle(), c.title);
                 // The dialog must be modal; the step runs inside its modal run.
                 EXPECT_TRUE(dialog.IsModal());
                 EXPECT_EQ(TabLabels(dialog),
                           (std::vector<std::string>{"General", "MIDI Input", "MIDI Output", "Automation Output"}));
                 EXPECT_EQ(dialog.GetGeneralPane().GetRefreshRateEditBox() != nullptr, c.rateShown);
                 EXPECT_EQ(dialog.GetGeneralPane().GetUseGlobalCheckBox() != nullptr, c.useGlobalShown);
                 Desktop::CDesktopWindow* window = Desktop::AsDesktopWindow(dialog.GetNativeHandle());
                 ASSERT_NE(window, nullptr);
                 // The dialog's window is owned by the plug-in window's host window.
                 EXPECT_EQ(window->GetParentWindow(), f.h.host.window);
                 // The rendered dialog is written out as a picture for inspection.
                 EXPECT_TRUE(window->WriteToPNG(PngPath(c.picture).c_str()));
                 // The dialog, its controls and the menu that opened it use the window's registry.
                 const GUI::TRuntimeClassRegistryRef& classes = f.h.gui->GetRuntimeClassRegistry();
                 EXPECT_EQ(dialog.GetRuntimeClassRegistry(), classes);
                 EXPECT_NE(dialog.GetWindowClass(), nullptr);
                 const std::string prefix = classes->GetRuntimeClassPrefix().GetString();
                 // Each class kind must be registered under the window's own prefix, not under a
                 // shared name.
                 for (const char* kind : {"CTabWidget_NSTabView", "CTabWidget_COSXTabWidgetTarget", "CButton_NSButton",
                                          "COSXActionTarget", "CPopupMenu_CMenuItemTarget"})
                     EXPECT_NE(classes->GetClassByName((prefix + kind).c_str()), nullptr) << kind;
             },
             kCancel}));
        // OpenMenu returns only after the chosen dialog has closed, so seen proves the step ran
        // and the null check proves Cancel closed it.
        f.h.gui->OpenMenu();
        EXPECT_TRUE(seen);
        EXPECT_EQ(f.h.gui->GetOpenSettingsDialog(), nullptr);
        menus.Clear();
    }
}

TEST(SettingsFromWindowTest, WithoutTheirSourcesTheDialogsDoNotOpen)
{
    CFakePluginShape shape = TwoByTwo();
    // Without MIDI and without default settings, neither dialog has what it shows.
    shape.midi = false;
    CSettingsFixture f(shape);
    f.h.connections.m_DefaultSettings = nullptr;
    f.ConnectAndOpen();
    bool opened = false;
    // Both step calls stay queued because neither dialog opens; pumping runs them, they look for a
    // dialog up to 20 times and then drop their steps.
    f.Run(false, {[&](CPluginSettingsDialog&) { opened = true; }});
    f.Run(true, {[&](CPluginSettingsDialog&) { opened = true; }});
    f.h.host.Pump();
    EXPECT_FALSE(opened);
}

// --- Applying the preset dialog ----------------------------------------------------------------

TEST(SettingsFromWindowTest, CancelAfterChoosingAnotherSkinKeepsEverything)
{
    CSettingsFixture f;
    // The two skins differ in size, 70 by 50 against 90 by 60, so a reload would show in the
    // window's size.
    const std::string own = f.h.Write("own.xml", SizedSkin(70, 50));
    const std::string other = f.h.Write("other.xml", SizedSkin(90, 60));
    f.ConnectAndOpen(own);
    CLoadCounter loads(f.h.gui->GetSkinWindow());
    auto& panels = Desktop::CFilePanelScript::ForThisThread();
    // The queued choice answers the file panel that OnBrowse shows.
    panels.QueueChoice(other);
    f.Run(false, {[](CPluginSettingsDialog& dialog) {
                      dialog.GetGeneralPane().OnBrowse();
                      SetChecked(*dialog.GetMIDIInputPane().GetUseGlobalCheckBox(), false);
                  },
                  kCancel});
    // The single panel is the one OnBrowse showed, titled for the preset's skin.
    ASSERT_EQ(panels.GetShownPanels().size(), 1u);
    EXPECT_EQ(panels.GetShownPanels()[0].m_Title, "Choose skin for current preset");
    // After Cancel the skin path, the input flag, loads, history stores and state changes are all
    // as before the dialog.
    EXPECT_EQ(std::string(f.h.gui->GetSkinFilePath()), own);
    EXPECT_FALSE(f.h.gui->IsUsingDefaultSkin());
    EXPECT_TRUE(f.inputDefault.Get());
    EXPECT_EQ(loads.loads, 0);
    EXPECT_EQ(f.h.history.stores, 0);
    EXPECT_EQ(f.stateChanges.GetCount(), 0);
}

TEST(SettingsFromWindowTest, OkWithoutChangesStoresASnapshotAndNotifiesButDoesNotReload)
{
    CSettingsFixture f;
    f.ConnectAndOpen();
    CLoadCounter loads(f.h.gui->GetSkinWindow());
    // Saves are read after opening, since opening can itself save the global settings.
    const int saves = f.h.settings.saves;
    f.Run(false, {kOk});
    // Ok with nothing changed still stores one history snapshot and sends one notification, but
    // neither reloads the skin nor saves the global settings.
    EXPECT_EQ(f.h.history.stores, 1);
    EXPECT_EQ(f.stateChanges.GetCount(), 1);
    EXPECT_EQ(loads.loads, 0);
    EXPECT_EQ(f.h.settings.saves, saves);
    EXPECT_TRUE(f.h.gui->IsUsingDefaultSkin());
    EXPECT_TRUE(f.inputDefault.Get());
}

TEST(SettingsFromWindowTest, OkAppliesTheEditedCopiesOfThePreset)
{
    CSettingsFixture f;
    // The global mapping the output follows; the live one differs until Ok fills it.
    CMIDICCSettings global(2);
    // Element 1 gets channel 9 globally while the live output mapping keeps its own value.
    global.GetAt(1).SetChannel(9);
    f.h.settings.SetOutputCCSettings(global);
    f.outputDefault.Set(true);
    const std::string other = f.h.Write("other.xml", SizedSkin(90, 60));
    f.ConnectAndOpen();
    CLoadCounter loads(f.h.gui->GetSkinWindow());
    f.Run(false, {[&other](CPluginSettingsDialog& dialog) {
                      CGeneralSettingsPane& general = dialog.GetGeneralPane();
                      // The steps turn off use-global for the skin and choose another skin, turn
                      // off use-global for MIDI input and type channel 5 into row 0, then turn off
                      // use-global for automation and clear row 1.
                      SetChecked(*general.GetUseGlobalCheckBox(), false);
                      Desktop::CFilePanelScript::ForThisThread().QueueChoice(other);
                      general.OnBrowse();
                      SetChecked(*dialog.GetMIDIInputPane().GetUseGlobalCheckBox(), false);
                      Type(*dialog.GetMIDIInputPane().GetRows()[0].channel, "5");
                      SetChecked(*dialog.GetAutomationPane().GetUseGlobalCheckBox(), false);
                      SetChecked(*dialog.GetAutomationPane().GetRowBoxes()[1], false);
                  },
                  kOk});
    IMIDIController& midi = f.plugin.MIDI();
    EXPECT_FALSE(f.inputDefault.Get());
    // The output flag stayed true, so Ok filled the live output mapping from the global one:
    // element 1 reads channel 9.
    EXPECT_TRUE(f.outputDefault.Get());
    EXPECT_FALSE(f.automationDefault.Get());
    EXPECT_EQ(midi.GetInputCCSettings().GetAt(0).GetChannel(), 5);
    EXPECT_EQ(midi.GetOutputCCSettings().GetAt(1).GetChannel(), 9);
    EXPECT_TRUE(midi.GetAutomationSettings().GetAt(0).IsEnabled());
    EXPECT_FALSE(midi.GetAutomationSettings().GetAt(1).IsEnabled());
    EXPECT_FALSE(f.h.gui->IsUsingDefaultSkin());
    EXPECT_EQ(std::string(f.h.gui->GetSkinFilePath()), other);
    // The new skin loads exactly once, and the window takes its size of 90 by 60.
    EXPECT_EQ(loads.loads, 1);
    EXPECT_EQ(f.h.gui->GetSkinWindow().GetSize(), Core::C2DSize(90, 60));
    EXPECT_EQ(f.h.history.stores, 1);
    EXPECT_EQ(f.stateChanges.GetCount(), 1);
}

TEST(SettingsFromWindowTest, ASkinChosenWhileTheWindowIsClosedShowsAtTheNextOpening)
{
    CSettingsFixture f;
    const std::string other = f.h.Write("other.xml", SizedSkin(90, 60));
    // Only connected, not opened: the dialog runs on the current desktop's loop with no plug-in
    // window shown.
    f.h.Connect();
    f.Run(false, {[&other](CPluginSettingsDialog& dialog) {
                      SetChecked(*dialog.GetGeneralPane().GetUseGlobalCheckBox(), false);
                      Desktop::CFilePanelScript::ForThisThread().QueueChoice(other);
                      dialog.GetGeneralPane().OnBrowse();
                  },
                  kOk});
    EXPECT_FALSE(f.h.gui->IsUsingDefaultSkin());
    EXPECT_EQ(std::string(f.h.gui->GetSkinFilePath()), other);
    // Opening now loads the skin chosen earlier, at its 90 by 60 size, and raises no alert.
    ASSERT_TRUE(f.h.gui->Open(f.h.HostView()));
    EXPECT_EQ(f.h.gui->GetSkinWindow().GetSize(), Core::C2DSize(90, 60));
    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{});
}

TEST(SettingsFromWindowTest, AControlChangeDuringTheModalRunReachesTheLearningRow)
{
    CSettingsFixture f;
    // The preset starts off the global input mapping, so the input rows are its own when Ok
    // applies them.
    f.inputDefault.Set(false);
    f.ConnectAndOpen();
    // A reference to the controller's last CC message, which the poll reads; the cast throws if it
    // is not a CMIDICCMessage.
    auto& last = dynamic_cast<CMIDICCMessage&>(f.plugin.MIDI().GetLastCCMessage());
    f.Run(false, {[](CPluginSettingsDialog& dialog) { dialog.GetMIDIInputPane().GetRows()[1].learnSwitch->Set(1.0f); },
                  [&](CPluginSettingsDialog&) {
                      // The host's MIDI arrives while the dialog is open; one poll later...
                      last.Set(3, 21, 64, false);
                      // Advancing the clock by 50 ms lets the poll timer fire; the empty step that
                      // follows gives a pass in which it does.
                      f.h.host.clock.AdvanceMs(50);
                  },
                  [](CPluginSettingsDialog&) {}, kOk});
    // ...the learning row took it, and Ok applied it.
    EXPECT_EQ(f.plugin.InputMapping(1).GetChannel(), 3);
    // Row 1, which was learning, took channel 3 and number 21; row 0 did not learn and keeps
    // number 0.
    EXPECT_EQ(f.plugin.InputMapping(1).GetNumber(), 21);
    EXPECT_EQ(f.plugin.InputMapping(0).GetNumber(), 0);
}

TEST(SettingsFromWindowTest, EachKindOfDialogReopensOnTheTabLastShown)
{
    CSettingsFixture f;
    f.ConnectAndOpen();
    auto readTab = [](const Serialization::CMemDataObject& state) {
        // Starting at -9 means a missing "tab" key fails both the read check and the comparison.
        int tab = -9;
        EXPECT_TRUE(state.ReadInt("tab", tab));
        return tab;
    };
    f.Run(false, {[](CPluginSettingsDialog& dialog) { dialog.GetTabWidget().SelectTab(2); }, kCancel});
    // The tab is remembered even after Cancel.
    EXPECT_EQ(readTab(f.h.gui->GetPresetDialogState()), 2);
    f.Run(true, {[](CPluginSettingsDialog& dialog) { dialog.GetTabWidget().SelectTab(3); }, kOk});
    EXPECT_EQ(readTab(f.h.gui->GetGlobalDialogState()), 3);
    int shown = -1;
    f.Run(false, {[&shown](CPluginSettingsDialog& dialog) {
                      shown = dialog.GetTabWidget().GetSelectedIndex();
                      dialog.GetTabWidget().SelectTab(0);
                  },
                  kCancel});
    // The preset dialog reopens on tab 2, and changing it to 0 leaves the global dialog's
    // remembered tab 3 as it was.
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(readTab(f.h.gui->GetPresetDialogState()), 0);
    EXPECT_EQ(readTab(f.h.gui->GetGlobalDialogState()), 3);
}

// --- Applying the global dialog ----------------------------------------------------------------

TEST(SettingsFromWindowTest, TheGlobalDialogSavesItsSettingsAndReloadsOnlyAWindowOnTheGlobalSkin)
{
    struct
    {
        const char* name;
        bool presetUsesGlobal;
        int loads;
        int stores;
        // The dialog's Ok saves once in both cases.
        int saves;  // the window's load on the global skin saves the settings again
    } cases[] = {
        {"the preset has its own skin", false, 0, 0, 1},
        {"the preset uses the global skin", true, 1, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSettingsFixture f;
        const std::string own = f.h.Write("own.xml", SizedSkin(70, 50));
        const std::string newGlobal = f.h.Write("new-global.xml", SizedSkin(110, 70));
        // An empty skin name keeps the preset on the global skin.
        f.ConnectAndOpen(c.presetUsesGlobal ? "" : own);
        CLoadCounter loads(f.h.gui->GetSkinWindow());
        const int saves = f.h.settings.saves;
        f.Run(true, {[&newGlobal](CPluginSettingsDialog& dialog) {
                         Desktop::CFilePanelScript::ForThisThread().QueueChoice(newGlobal);
                         dialog.GetGeneralPane().OnBrowse();
                         Type(*dialog.GetGeneralPane().GetRefreshRateEditBox(), "30");
                         Type(*dialog.GetMIDIOutputPane().GetRows()[0].channel, "12");
                     },
                     kOk});
        // back() is the last panel shown, the one this case's OnBrowse opened.
        EXPECT_EQ(Desktop::CFilePanelScript::ForThisThread().GetShownPanels().back().m_Title, "Choose global skin");
        EXPECT_EQ(f.h.settings.saves, saves + c.saves);
        EXPECT_EQ(f.h.settings.SkinFile(), newGlobal);
        // The typed "30" is stored as a refresh rate of 30.0.
        EXPECT_EQ(f.h.settings.GetOutputRefreshRate(), 30.0);
        CMIDICCSettings output(2);
        f.h.settings.GetOutputCCSettings(output);
        EXPECT_EQ(output.GetAt(0).GetChannel(), 12);
        // Only a window on the global skin reloads, and only that reload stores a history
        // snapshot.
        EXPECT_EQ(loads.loads, c.loads);
        EXPECT_EQ(f.h.history.stores, c.stores);
        // A preset with its own skin keeps it; one on the global skin now shows the new global
        // skin.
        EXPECT_EQ(std::string(f.h.gui->GetSkinFilePath()), c.presetUsesGlobal ? newGlobal : own);
        // The preset's live mapping is the instance's business, not the global dialog's.
        EXPECT_EQ(f.plugin.OutputMapping(0).GetChannel(), 0);
    }
}

// The skin path replaced as a user replaces a field's text, by the mouse and keys: the stored path
// is exactly the new one (not the new one appended to the old).
TEST(SettingsFromWindowTest, ASkinPathReplacedInTheFieldIsStoredExactly)
{
    using Desktop::EKey;
    // The skin path field's native view, found again for each use rather than kept across passes.
    const auto field = [](CPluginSettingsDialog& dialog) {
        return Desktop::AsDesktopView(dialog.GetGeneralPane().GetSkinPathEditBox().GetNativeHandle());
    };
    // A press and release at a point of the field (its own coordinates).
    const auto click = [field](CPluginSettingsDialog& dialog, int x, int clicks = 1) {
        Desktop::CDesktopView* view = field(dialog);
        Desktop::CDesktopWindow* window = view->GetWindow();
        const Core::C2DPoint at = view->GetOriginInWindow();
        // The point is x pixels into the field, at half its height.
        const Core::C2DPoint point(at.x + x, at.y + view->GetSize().height / 2);
        window->GetDesktop()->PostMouseDown(*window, point, Desktop::EMouseButton::Left, clicks);
        window->GetDesktop()->PostMouseUp(*window, point, Desktop::EMouseButton::Left, clicks);
    };
    const auto control = [field](CPluginSettingsDialog& dialog, char32_t letter) {
        Desktop::CDesktop& desktop = *field(dialog)->GetWindow()->GetDesktop();
        // The Control modifier is set only around the key, then cleared so that later typing is
        // not read as shortcuts.
        desktop.PostModifiers(Desktop::kControlModifier);
        desktop.PostKeyDown(EKey::Character, letter);
        desktop.PostKeyUp(EKey::Character, letter);
        desktop.PostModifiers(0);
    };
    // One press, move and release from x = from to x = to, selecting the text they span.
    const auto drag = [field](CPluginSettingsDialog& dialog, int from, int to) {
        Desktop::CDesktopView* view = field(dialog);
        Desktop::CDesktopWindow* window = view->GetWindow();
        const Core::C2DPoint at = view->GetOriginInWindow();
        const int y = at.y + view->GetSize().height / 2;
        window->GetDesktop()->PostMouseDown(*window, {at.x + from, y});
        window->GetDesktop()->PostMouseMove(*window, {at.x + to, y});
        window->GetDesktop()->PostMouseUp(*window, {at.x + to, y});
    };
    struct
    {
        const char* name;
        std::function<void(CPluginSettingsDialog&, const std::string&)> replace;
    } cases[] = {
        {"select all and type",
         [&](CPluginSettingsDialog& dialog, const std::string& path) {
             click(dialog, 100);
             control(dialog, U'a');
             // With everything selected by Control+A, typing replaces the old path.
             field(dialog)->GetWindow()->GetDesktop()->PostTyping(path.c_str());
         }},
        // As copied from a terminal's line, with its line break.
        {"select all and paste",
         [&](CPluginSettingsDialog& dialog, const std::string& path) {
             Desktop::CDesktop& desktop = *field(dialog)->GetWindow()->GetDesktop();
             // The clipboard holds the path plus a trailing line break, and the stored path must
             // not keep that break.
             desktop.SetSelectionText(Desktop::ESelection::Clipboard, path + "\n");
             click(dialog, 100);
             control(dialog, U'a');
             control(dialog, U'v');
         }},
        {"drag over it and type",
         [&](CPluginSettingsDialog& dialog, const std::string& path) {
             // The drag from 440 to 1 selects the text it crosses from right to left before the
             // typing replaces it.
             drag(dialog, 440, 1);
             field(dialog)->GetWindow()->GetDesktop()->PostTyping(path.c_str());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSettingsFixture f;
        const std::string newGlobal = f.h.Write("new-global.xml", SizedSkin(110, 70));
        // A current path already equal to the new one would let the case pass without any
        // replacement.
        ASSERT_NE(f.h.settings.SkinFile(), newGlobal);
        f.ConnectAndOpen();
        const CStep replace = [&](CPluginSettingsDialog& dialog) { c.replace(dialog, newGlobal); };
        // The empty step gives a pass in which the posted mouse and key events are delivered
        // before Ok.
        f.Run(true, {replace, [](CPluginSettingsDialog&) {}, kOk});
        EXPECT_EQ(f.h.settings.SkinFile(), newGlobal);
        // The window is on the global skin, so it now shows the new path too.
        EXPECT_EQ(std::string(f.h.gui->GetSkinFilePath()), newGlobal);
    }
}

TEST(SettingsFromWindowTest, CancellingTheGlobalDialogSavesNothing)
{
    CSettingsFixture f;
    f.ConnectAndOpen();
    const int saves = f.h.settings.saves;
    f.Run(true, {[](CPluginSettingsDialog& dialog) { Type(*dialog.GetGeneralPane().GetRefreshRateEditBox(), "30"); },
                 kCancel});
    EXPECT_EQ(f.h.settings.saves, saves);
    // The typed 30 is dropped, and the rate stays at the 50 it had before the dialog.
    EXPECT_EQ(f.h.settings.GetOutputRefreshRate(), 50.0);
}

// The framework's holder of the global settings as the test models it: made and read from the
// file by the first window that needs it, gone with the last.
class CSharedGlobalSettings
{
public:
    class CPaths : public CAudioPluginFilePathsBase
    {
    public:
        // The default skin lies at Skins/default.xml under the data folder, and the settings file
        // is global.pref under the preferences folder.
        CPaths(const std::string& dataFolder, const std::string& preferences)
        {
            m_DataFolder.SetString(dataFolder.c_str());
            m_DefaultSkinFile.SetString((dataFolder + "/Skins/default.xml").c_str());
            m_GlobalSettingsFile.SetString((preferences + "/global.pref").c_str());
        }
    };

    CSharedGlobalSettings(const std::string& dataFolder, const std::string& preferences)
        : m_Paths(dataFolder, preferences)
    {
    }
    // Only the first user creates the settings, sized to two inputs and two outputs, and reads the
    // file; later users get the same object.
    CAudioPluginDefaultSettings* Acquire()
    {
        if (m_Users++ == 0) {
            m_Settings = std::make_unique<CAudioPluginDefaultSettings>(&m_Paths);
            CParamInfos infos(2);
            m_Settings->SetParameters(infos, infos);
            m_Settings->Load();
        }
        return m_Settings.get();
    }
    // The last release destroys the object, so the next Acquire reads the file again.
    void Release()
    {
        if (--m_Users == 0)
            m_Settings.reset();
    }

private:
    // The settings hold the address of these paths; m_Paths is declared first and therefore
    // outlives m_Settings.
    CPaths m_Paths;
    // The number of windows using the settings; Acquire and Release must be paired.
    int m_Users = 0;
    std::unique_ptr<CAudioPluginDefaultSettings> m_Settings;
};

TEST(SettingsFromWindowTest, TwoWindowsShareTheGlobalSettingsAndANewOneReadsTheFile)
{
    auto first = std::make_unique<CSettingsFixture>();
    auto second = std::make_unique<CSettingsFixture>();
    CSharedGlobalSettings shared(first->h.dataFolder, first->h.ScratchPath("prefs"));
    // The folder must exist for the settings to be saved into it.
    std::filesystem::create_directories(first->h.ScratchPath("prefs"));
    first->h.connections.m_DefaultSettings = shared.Acquire();
    // Both windows point at the one settings object.
    second->h.connections.m_DefaultSettings = shared.Acquire();
    first->ConnectAndOpen();
    second->ConnectAndOpen();

    first->Run(true, {[](CPluginSettingsDialog& dialog) {
                          Type(*dialog.GetGeneralPane().GetRefreshRateEditBox(), "25");
                          // The first window's global dialog sets rate 25 and channel 7 in input
                          // row 1; the second window's dialog must show both.
                          Type(*dialog.GetMIDIInputPane().GetRows()[1].channel, "7");
                      },
                      kOk});
    std::string shownRate;
    std::string shownChannel;
    auto look = [&shownRate, &shownChannel](CPluginSettingsDialog& dialog) {
        shownRate = dialog.GetGeneralPane().GetRefreshRateEditBox()->GetTextControl().Get();
        shownChannel = dialog.GetMIDIInputPane().GetRows()[1].channel->GetTextControl().Get();
    };
    second->Run(true, {look, kCancel});
    EXPECT_EQ(shownRate, "25");
    EXPECT_EQ(shownChannel, "7");

    // Both windows go; the holder with them. A new window reads what the first one saved.
    for (auto* fixture : {first.get(), second.get()})
        fixture->h.gui->SetConnections(nullptr);
    shared.Release();
    // Two releases match the two acquires; the count reaches 0 and the holder is destroyed.
    shared.Release();
    CSettingsFixture third;
    // A fresh Acquire reads the file that Ok saved.
    third.h.connections.m_DefaultSettings = shared.Acquire();
    third.ConnectAndOpen();
    shownRate.clear();
    shownChannel.clear();
    third.Run(true, {look, kCancel});
    EXPECT_EQ(shownRate, "25");
    EXPECT_EQ(shownChannel, "7");
    third.h.gui->SetConnections(nullptr);
    shared.Release();
}

// Each element becomes "channel/number/curve", so two lists compare as strings of text.
std::vector<std::string> Describe(const CMIDICCSettings& settings)
{
    std::vector<std::string> all;
    for (int i = 0; i < settings.GetCount(); ++i) {
        const IMIDICCSetting& setting = settings.GetAt(i);
        all.push_back(std::to_string(setting.GetChannel()) + "/" + std::to_string(setting.GetNumber()) + "/" +
                      std::to_string(setting.GetCurve()));
    }
    return all;
}

TEST(SettingsFromWindowTest, AHostileGlobalPrefOpensAsReadAndOkWithoutChangesWritesItBack)
{
    CSettingsFixture f;
    const std::string prefs = f.h.ScratchPath("prefs");
    std::filesystem::create_directories(prefs);
    // Out-of-range numbers, a curve no name gives, counts far beyond the items present, no rate.
    const std::string mapping = "<channel>999</channel><version>1</version><number>-1</number><enabled>1</enabled>"
                                "<curve>1e9</curve><min>0</min><max>1</max>";
    const std::string items = "<item0>" + mapping + "</item0>";
    f.h.Write("prefs/global.pref", "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<GlobalSettings><version>3"
                                   "</version><inputCCSettings><itemCount>1000000</itemCount>" +
                                       items + "</inputCCSettings><outputCCSettings><itemCount>-5</itemCount>" + items +
                                       "</outputCCSettings><outputRefreshRate>nan</outputRefreshRate>"
                                       "</GlobalSettings>");
    CSharedGlobalSettings shared(f.h.dataFolder, prefs);
    // Loading happens in Acquire, so the hostile file is read here.
    f.h.connections.m_DefaultSettings = shared.Acquire();
    f.ConnectAndOpen();
    CMIDICCSettings read(2);
    // The settings as read, kept to be compared with what is read back after writing.
    f.h.connections.m_DefaultSettings->GetInputCCSettings(read);
    std::string shownChannel;
    f.Run(true, {[&shownChannel](CPluginSettingsDialog& dialog) {
                     shownChannel = dialog.GetMIDIInputPane().GetRows()[0].channel->GetTextControl().Get();
                 },
                 kOk});
    // The dialog shows the channel exactly as read, 999, without bringing it into range.
    EXPECT_EQ(shownChannel, "999");
    f.h.gui->SetConnections(nullptr);
    shared.Release();

    CMIDICCSettings again(2);
    // The file written by Ok is read again by a fresh holder, and must give the same values as the
    // first read.
    shared.Acquire()->GetInputCCSettings(again);
    EXPECT_EQ(Describe(again), Describe(read));
    EXPECT_EQ(Describe(again)[0], "999/-1/6");  // an unknown curve reads as "Linear"
    shared.Release();
}

// --- Skin edits of the preset's mappings ----------------------------------------------------------

TEST(SettingsFromWindowTest, OnlyAnEditGestureInTheSkinTurnsThePresetsUseOfTheGlobalMappingOff)
{
    CSettingsFixture f;
    f.ConnectAndOpen();
    CAudioPluginSkinGUI& gui = *f.h.gui;
    // Outside a gesture (a preset load, say): the flags stay.
    gui.GetMIDIInputEditListener().Execute();
    gui.GetMIDIOutputEditListener().Execute();
    EXPECT_TRUE(f.inputDefault.Get());
    EXPECT_TRUE(f.outputDefault.Get());
    // Inside one: each listener turns its own flag off.
    Core::IConstCapture* object = &f.plugin.Input(0);
    SkinEngine::CGUISkinData& data = gui.GetSkinWindow().GetSkinData();
    data.AddCaptureObject(object);
    f.plugin.Input(0).BeginCapture();
    gui.GetMIDIInputEditListener().Execute();
    // The input listener turns off only the input flag; the output flag changes only when its own
    // listener runs.
    EXPECT_FALSE(f.inputDefault.Get());
    EXPECT_TRUE(f.outputDefault.Get());
    gui.GetMIDIOutputEditListener().Execute();
    EXPECT_FALSE(f.outputDefault.Get());
    // The capture is ended and the object removed, so nothing of the gesture outlives the test.
    f.plugin.Input(0).EndCapture();
    data.RemoveCaptureObject(object);
}

// --- The copy rule ----------------------------------------------------------------------------

// Settings that record which elements were read.
class CRecordingSettings : public Containers::IVector<IMIDICCSetting>
{
public:
    // Every call reaches m_Settings, a real list of count elements.
    explicit CRecordingSettings(int count) : m_Settings(count) {}
    int GetCount() const override { return m_Settings.GetCount(); }
    const IMIDICCSetting& GetAt(int index) const override
    {
        // The index is recorded before the element is returned, even for an index out of range.
        reads.push_back(index);
        return m_Settings.GetAt(index);
    }
    IMIDICCSetting& GetAt(int index) override
    {
        reads.push_back(index);
        return m_Settings.GetAt(index);
    }
    // Mutable so that the const GetAt can record reads too.
    mutable std::vector<int> reads;
    CMIDICCSettings m_Settings;
};

TEST(CopyMIDICCSettingsTest, CopiesOverTheShorterCountAndNeverReadsBeyondIt)
{
    CRecordingSettings source(3);
    // Each element gets distinct values, for example channel 2, number 21 and max 1.5 for i = 1,
    // so a misplaced copy would show.
    for (int i = 0; i < 3; ++i) {
        IMIDICCSetting& setting = source.m_Settings.GetAt(i);
        setting.SetChannel(i + 1);
        setting.SetEnabled(true);
        setting.SetNumber(20 + i);
        setting.SetCurve(2 + i);
        setting.SetMax(0.5f + float(i));
        setting.SetMin(0.25f);
    }
    CMIDICCSettings destination(2);
    // The source has 3 elements and the destination 2, so 2 elements are copied.
    CopyMIDICCSettings(source, destination);
    for (int i = 0; i < 2; ++i) {
        const IMIDICCSetting& copied = destination.GetAt(i);
        EXPECT_EQ(copied.GetChannel(), i + 1);
        EXPECT_TRUE(copied.IsEnabled());
        EXPECT_EQ(copied.GetNumber(), 20 + i);
        EXPECT_EQ(copied.GetCurve(), 2 + i);
        EXPECT_EQ(copied.GetMax(), 0.5f + float(i));
        EXPECT_EQ(copied.GetMin(), 0.25f);
    }
    // The source's element 2 is never read.
    for (int index : source.reads)
        EXPECT_LT(index, 2);

    // Into a longer list: the elements beyond the source stay as they are.
    CMIDICCSettings longer(3);
    longer.GetAt(2).SetChannel(15);
    CMIDICCSettings shorter(1);
    // A 1-element source copies only element 0; element 2 of the 3-element list keeps channel 15.
    CopyMIDICCSettings(shorter, longer);
    EXPECT_EQ(longer.GetAt(2).GetChannel(), 15);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Audio::Plugin::Testing
