#pragma once

#include "Core/ContainerInterfaces.h"
#include "Core/SingletonInstance.h"
#include "Core/Value.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/CaptureText.h"
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopWindow.h"
#include "Graphics/SharedFont.h"
#include "Platform/support/PlatformDesktop.h"
#include "Plugin/AutomationSetting.h"
#include "Plugin/MIDICCMessage.h"
#include "Plugin/MIDICCSetting.h"
#include "Settings/PluginSettingsDialog.h"
#include "Settings/SettingsLearnMessage.h"
#include "Support/EventRecorders.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zephal::SettingsTest {

using Audio::Plugin::CAutomationSettings;
using Audio::Plugin::CMIDICCSettings;
using Audio::Plugin::CPluginSettingsDialog;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::IConstCaptureParam;

// Parameters by name and unit, real from 0 to 10, as the rows' names and descriptions.
class CParamList : public Containers::IConstVector<IConstCaptureParam>
{
public:
    void Add(const char* name, const char* unit = "")
    {
        auto param = std::make_unique<CCaptureParam>();
        param->GetParamInfo().CopyFrom(
            DataModel::Objects::CParamInfo(2, 0.0f, 10.0f, 0.0f, name, unit, "", nullptr, 1));
        m_Params.push_back(std::move(param));
    }
    int GetCount() const override { return static_cast<int>(m_Params.size()); }
    const IConstCaptureParam& GetAt(int index) const override { return *m_Params[static_cast<std::size_t>(index)]; }

private:
    std::vector<std::unique_ptr<CCaptureParam>> m_Params;
};

// Everything a dialog edits, held as the window's host holds its working copies, on a desktop with
// a manual clock; the dialog's learn message polls a message the test sets.
class CDialogFixture
{
public:
    CDialogFixture(int inputs, int outputs) : midiInput(inputs), midiOutput(outputs), automation(outputs)
    {
        fonts.Acquire();
        for (int i = 0; i < inputs; ++i)
            inputParams.Add(("In " + std::to_string(i)).c_str());
        for (int i = 0; i < outputs; ++i)
            outputParams.Add(("Out " + std::to_string(i)).c_str(), i == 0 ? "dB" : "");
        learn = std::make_unique<Audio::Plugin::CSettingsLearnMessage>(lastMessage);
    }
    ~CDialogFixture()
    {
        dialog.reset();
        learn.reset();
    }

    // The preset dialog (the four flags) or the global one (the rate), its window made and shown.
    CPluginSettingsDialog& Open(bool presetDialog)
    {
        dialog = std::make_unique<CPluginSettingsDialog>(
            &learn->GetProxy(), &skinPath, &inputParams, &midiInput, &outputParams, &midiOutput, &automation,
            presetDialog ? nullptr : ratePointer, presetDialog ? &useGlobalSkin : nullptr,
            presetDialog ? &inputUsesGlobal : nullptr, presetDialog ? &outputUsesGlobal : nullptr,
            presetDialog ? &automationUsesGlobal : nullptr);
        dialog->CreateInWindow(nullptr);
        dialog->SetVisible(true);
        desk.desktop->SetKeyWindow(Native());
        return *dialog;
    }
    Desktop::CDesktopWindow* Native() const { return Desktop::AsDesktopWindow(dialog->GetNativeHandle()); }
    // Queues a step that runs inside the modal run (calls run in every mode).
    void During(std::function<void()> step)
    {
        desk.loop->PerformCall(new TestSupport::CChangeCounter(std::move(step)));
    }
    // A click of the user in the middle of a native widget's view (delivered at the next pass).
    void PostClick(GUI::IWidget& widget)
    {
        Desktop::CDesktopView* view = Desktop::AsDesktopView(widget.GetNativeHandle());
        const Core::C2DPoint origin = view->GetOriginInWindow();
        const Core::C2DPoint at(origin.x + view->GetSize().width / 2, origin.y + view->GetSize().height / 2);
        desk.desktop->PostMouseDown(*Native(), at);
        desk.desktop->PostMouseUp(*Native(), at);
    }
    void Click(GUI::IWidget& widget)
    {
        PostClick(widget);
        desk.Pump();
    }
    // Writes the dialog's window to <build>/Tests/png/<name>; the path, empty when that failed.
    std::string WritePng(const char* name) const
    {
        std::error_code error;
        std::filesystem::create_directories(ZEPHAL_SETTINGS_PNG_DIR, error);
        const std::string path = std::string(ZEPHAL_SETTINGS_PNG_DIR) + "/" + name;
        return Native() != nullptr && Native()->WriteToPNG(path.c_str()) ? path : std::string();
    }

    // The labels' fonts, as the window's host holds them.
    Core::TSingletonInstance<Graphics::CFontManager> fonts;
    PlatformTest::CPlatformDesktop desk;
    Audio::Plugin::CMIDICCMessage lastMessage;
    std::unique_ptr<Audio::Plugin::CSettingsLearnMessage> learn;
    DataModel::CCaptureText skinPath{"/nowhere/skin.xml"};
    CParamList inputParams;
    CParamList outputParams;
    CMIDICCSettings midiInput;
    CMIDICCSettings midiOutput;
    CAutomationSettings automation;
    Core::TValue<double> rate{50.0};
    // The rate the global dialog gets (a test may give one made with a value Set refuses).
    Core::TValue<double>* ratePointer = &rate;
    Core::TValue<bool> useGlobalSkin{false};
    Core::TValue<bool> inputUsesGlobal{false};
    Core::TValue<bool> outputUsesGlobal{false};
    Core::TValue<bool> automationUsesGlobal{false};
    std::unique_ptr<CPluginSettingsDialog> dialog;
};

// Types text into a parameter edit box as an edit ending would: one capture around the text.
template <class TBox>
void Type(TBox& box, const char* text)
{
    auto& control = box.GetTextControl();
    control.BeginCapture();
    control.Set(text);
    control.EndCapture();
}

}  // namespace Zephal::SettingsTest
