// Undo and redo of a plug-in instance from its window: which edits in the window become a step, the
// undo and redo actions that follow the history, the step a preset load takes (skin included), and a
// window without a history.
#include "GUIHost/support/PluginInstance.h"
#include "SkinModel/ModelInterfaces.h"
#include "Support/PngOutput.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Zephal::Audio::Plugin::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

class CEventCounter : public Core::ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

// Replaces the one occurrence of what in text; false when it is not there once.
bool ReplaceOnce(std::string& text, const std::string& what, const std::string& with)
{
    const std::size_t at = text.find(what);
    if (at == std::string::npos || text.find(what, at + 1) != std::string::npos)
        return false;
    text.replace(at, what.size(), with);
    return true;
}

// The host window's picture as a PNG named name; the colour of the pixel at (150, 10), right of the
// controls, where only the skin's background shows.
std::uint32_t SnapWindow(CPluginInstance& plugin, const char* name)
{
    plugin.host.desktop->Display();
    Graphics::CDIBBitmap picture(Core::C2DSize(300, 200), 32);
    CopyHostWindow(*plugin.host.window, Core::C2DSize(300, 200), picture);
    EXPECT_FALSE(TestSupport::WritePng(picture, name).empty());
    return TestSupport::PixelAt(picture, 150, 10) & 0xFFFFFFu;
}

TEST(WindowUndoTest, OnlyAnEditGestureInTheWindowThatChangedAValueBecomesAStep)
{
    CPluginInstance plugin;
    ASSERT_TRUE(plugin.Open());
    ASSERT_EQ(TakeAlerts(), std::vector<std::string>{});
    DataModel::Objects::IConstAction* undo = plugin.gui->GetUndoAction();
    DataModel::Objects::IConstAction* redo = plugin.gui->GetRedoAction();
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    EXPECT_STREQ(undo->GetInfo().GetName(), "Undo");
    EXPECT_STREQ(redo->GetInfo().GetName(), "Redo");
    // Opening took the first snapshot: nothing to undo yet.
    EXPECT_EQ(plugin.History().GetCount(), 1);
    EXPECT_FALSE(undo->IsEnabled());
    EXPECT_FALSE(redo->IsEnabled());
    CEventCounter undoChanges;
    undo->GetEnableChangedEventProvider().AddListener(&undoChanges);

    const float offset = plugin.Input(kOffsetInput).Get();
    const struct
    {
        const char* name;
        std::function<void()> act;
        int steps;
    } cases[] = {
        // Host automation and MIDI control changes set the parameter outside any gesture.
        {"automation or MIDI",
         [&] {
             plugin.Input(kOffsetInput).Set(12.0f);
             plugin.host.clock.AdvanceMs(120);
             plugin.host.Pump();
             plugin.Input(kOffsetInput).Set(offset);
             plugin.host.clock.AdvanceMs(120);
             plugin.host.Pump();
         },
         0},
        // ... and a later gesture that changes nothing does not take their change for its own.
        {"click that changes nothing",
         [&] {
             plugin.Click({100, 10});
         },
         0},
        {"click on the trigger Reset Peak",
         [&] {
             CEventCounter changes;
             plugin.Input(kResetPeakInput).GetValueChangedEvent().AddListener(&changes);
             plugin.Click({100, 30});
             plugin.Input(kResetPeakInput).GetValueChangedEvent().RemoveListener(&changes);
             EXPECT_GT(changes.count, 0) << "the click reached the switch";
         },
         0},
        {"drag of Offset",
         [&] {
             plugin.Drag({100, 15}, {100, 2});
         },
         1},
    };
    for (const auto& c : cases) {
        const int before = plugin.History().GetCount();
        c.act();
        plugin.host.clock.AdvanceMs(120);
        plugin.host.Pump();
        EXPECT_EQ(plugin.History().GetCount() - before, c.steps) << c.name;
    }
    EXPECT_NE(plugin.Input(kOffsetInput).Get(), offset) << "the drag moved Offset";
    EXPECT_TRUE(undo->IsEnabled());
    EXPECT_FALSE(redo->IsEnabled());
    EXPECT_EQ(undoChanges.count, 1);
    undo->GetEnableChangedEventProvider().RemoveListener(&undoChanges);
}

TEST(WindowUndoTest, TheSkinsUndoAndRedoRunAfterTheMouseHandlingAndMoveThroughTheHistory)
{
    CPluginInstance plugin(ControlsSkin("#203040",
                                        "<INVISIBLE_ACTION_BUTTON action='Undo' width='60' height='20'/>"
                                        "<INVISIBLE_ACTION_BUTTON action='Redo' width='60' height='20'/>",
                                        2));
    ASSERT_TRUE(plugin.Open());
    SkinEngine::ISkinModel& model = plugin.gui->GetSkinWindow().GetSkinData().GetSkinModel();
    EXPECT_NE(model.GetObjects().Find("Undo"), nullptr);
    EXPECT_NE(model.GetObjects().Find("Redo"), nullptr);
    const float offset = plugin.Input(kOffsetInput).Get();
    plugin.Drag({100, 15}, {100, 2});
    const float dragged = plugin.Input(kOffsetInput).Get();
    ASSERT_NE(dragged, offset);

    // Run as a mouse handler runs it: the step is only posted.
    plugin.gui->GetUndoAction()->Execute();
    EXPECT_EQ(plugin.Input(kOffsetInput).Get(), dragged);
    plugin.host.Pump();
    EXPECT_EQ(plugin.Input(kOffsetInput).Get(), offset);
    EXPECT_FALSE(plugin.gui->GetUndoAction()->IsEnabled());
    EXPECT_TRUE(plugin.gui->GetRedoAction()->IsEnabled());

    // The skin's own buttons: "Undo" at y = 40, "Redo" at y = 60.
    plugin.Click({100, 70});
    EXPECT_EQ(plugin.Input(kOffsetInput).Get(), dragged);
    plugin.Click({100, 50});
    EXPECT_EQ(plugin.Input(kOffsetInput).Get(), offset);
    // A disabled action posts nothing: a second undo has no step to take.
    plugin.gui->GetUndoAction()->Execute();
    plugin.host.Pump();
    EXPECT_EQ(plugin.Input(kOffsetInput).Get(), offset);
    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{});
}

TEST(WindowUndoTest, UndoAfterAPresetLoadBringsBackTheStateAndTheSkinBefore)
{
    CPluginInstance plugin;
    const std::string ownSkin = plugin.Write("own.xml", ControlsSkin("#C02010"));
    ASSERT_TRUE(plugin.Open());
    const std::string before = plugin.StateText();
    const float offset = plugin.Input(kOffsetInput).Get();
    const std::uint32_t globalColour = SnapWindow(plugin, "window-undo-global-skin.png");
    EXPECT_EQ(globalColour, 0x203040u);

    // A preset with a skin of its own and another Offset (inputParams' param8 is host input 9).
    std::string preset = before;
    ASSERT_TRUE(ReplaceOnce(preset, "<useDefault>1</useDefault>",
                            "<useDefault>0</useDefault><skinFile>" + ownSkin + "</skinFile>"));
    ASSERT_TRUE(ReplaceOnce(preset, "<param8>0</param8>", "<param8>25</param8>")) << preset;
    Desktop::CFilePanelScript::ForThisThread().QueueChoice(plugin.Write("own.preset", preset));
    plugin.gui->LoadPreset();
    plugin.host.Pump();
    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{});
    EXPECT_FLOAT_EQ(plugin.Input(kOffsetInput).Get(), 25.0f);
    EXPECT_FALSE(plugin.gui->IsUsingDefaultSkin());
    EXPECT_EQ(SnapWindow(plugin, "window-undo-preset-skin.png"), 0xC02010u);
    EXPECT_EQ(plugin.History().GetCount(), 2);

    plugin.gui->GetUndoAction()->Execute();
    plugin.host.Pump();
    EXPECT_FLOAT_EQ(plugin.Input(kOffsetInput).Get(), offset);
    EXPECT_TRUE(plugin.gui->IsUsingDefaultSkin());
    EXPECT_EQ(std::string(plugin.gui->GetSkinFilePath()), plugin.globalSkinFile);
    EXPECT_TRUE(plugin.gui->GetSkinWindow().IsLoaded());
    EXPECT_EQ(SnapWindow(plugin, "window-undo-back-to-global-skin.png"), globalColour);
    EXPECT_EQ(plugin.StateText(), before);

    plugin.gui->GetRedoAction()->Execute();
    plugin.host.Pump();
    EXPECT_FLOAT_EQ(plugin.Input(kOffsetInput).Get(), 25.0f);
    EXPECT_EQ(std::string(plugin.gui->GetSkinFilePath()), ownSkin);
    EXPECT_EQ(SnapWindow(plugin, "window-redo-preset-skin.png"), 0xC02010u);
}

TEST(WindowUndoTest, AFailedPresetLoadAsksForAStepThatTheHistoryDropsWhenNothingChanged)
{
    CPluginInstance plugin;
    ASSERT_TRUE(plugin.Open());
    const float offset = plugin.Input(kOffsetInput).Get();
    plugin.Drag({100, 15}, {100, 2});
    const float dragged = plugin.Input(kOffsetInput).Get();
    ASSERT_EQ(plugin.History().GetCount(), 2);

    Desktop::CFilePanelScript::ForThisThread().QueueChoice(plugin.Write("broken.preset", "<Preset><version>"));
    plugin.gui->LoadPreset();
    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{"Load Preset Error|Could not load preset file. Invalid preset "
                                                     "file.|2"});
    EXPECT_EQ(plugin.History().GetCount(), 2);
    EXPECT_FALSE(plugin.gui->GetRedoAction()->IsEnabled());
    // Undo still goes back over the drag, the last real change.
    plugin.gui->GetUndoAction()->Execute();
    plugin.host.Pump();
    EXPECT_EQ(plugin.Input(kOffsetInput).Get(), offset);
    plugin.gui->GetRedoAction()->Execute();
    plugin.host.Pump();
    EXPECT_EQ(plugin.Input(kOffsetInput).Get(), dragged);
}

TEST(WindowUndoTest, WithoutAHistoryThereAreNoActionsAndGesturesStoreNothing)
{
    CSkinGUIHarness h;
    h.connections.m_HistoryManager = nullptr;
    const std::string skin =
        h.Write("naming.xml", "<SKIN width='60' height='20'>"
                              "<INVISIBLE_ACTION_BUTTON action='Undo' width='30' height='20'/>"
                              "<INVISIBLE_ACTION_BUTTON action='Redo' width='30' height='20'/></SKIN>");
    h.Connect();
    EXPECT_EQ(h.gui->GetUndoAction(), nullptr);
    EXPECT_EQ(h.gui->GetRedoAction(), nullptr);
    EXPECT_EQ(h.gui->GetSkinWindow().GetHistoryManager(), nullptr);
    // A skin that names them finds no such objects and is refused; the global skin shows instead.
    h.gui->SetSkinChoice(false, skin.c_str());
    ASSERT_TRUE(h.gui->Open(h.HostView()));
    const std::vector<std::string> alerts = TakeAlerts();
    ASSERT_FALSE(alerts.empty());
    EXPECT_NE(alerts[0].find("Undo: Unknown identifier"), std::string::npos) << alerts[0];
    EXPECT_NE(alerts[0].find("Redo: Unknown identifier"), std::string::npos) << alerts[0];
    EXPECT_TRUE(h.gui->GetSkinWindow().IsLoaded());
    EXPECT_EQ(std::string(h.gui->GetSkinFilePath()), h.factorySkin);
    // A marked gesture has no history to store into; the window's own undo and redo do nothing.
    h.gui->GetSkinWindow().BeginEditGesture();
    h.gui->GetSkinWindow().GetGestureChangedMarker().Execute();
    h.gui->GetSkinWindow().EndEditGesture();
    h.gui->Undo();
    h.gui->Redo();
    EXPECT_FALSE(h.gui->GetSkinWindow().IsGestureChanged());
}

TEST(WindowUndoTest, TheWindowStoresAStepAtTheEndOfAMarkedGestureOnly)
{
    // The gesture of the skin's data: its first capture begins it, the end of its last ends it.
    CSkinGUIHarness h;
    h.Connect();
    ASSERT_TRUE(h.gui->Open(h.HostView()));
    SkinEngine::CGUISkinWindow& window = h.gui->GetSkinWindow();
    SkinEngine::CGUISkinData& data = window.GetSkinData();
    Core::CEventProvider& begin = dynamic_cast<Core::CEventProvider&>(data.GetBeginCaptureEvent());
    Core::CEventProvider& end = dynamic_cast<Core::CEventProvider&>(data.GetEndCaptureEvent());
    const struct
    {
        const char* name;
        bool markBefore;  // a change outside the gesture
        bool markDuring;
        int stores;
    } cases[] = {
        {"unmarked", false, false, 0},
        {"changed before the gesture only", true, false, 0},
        {"changed during the gesture", false, true, 1},
    };
    for (const auto& c : cases) {
        const int before = h.history.stores;
        if (c.markBefore)
            window.GetGestureChangedMarker().Execute();
        begin.Notify();
        if (c.markDuring)
            window.GetGestureChangedMarker().Execute();
        end.Notify();
        EXPECT_EQ(h.history.stores - before, c.stores) << c.name;
        EXPECT_FALSE(window.IsGestureChanged()) << c.name;
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Audio::Plugin::Testing
