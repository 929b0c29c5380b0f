#pragma once

#include "Core/Command.h"
#include "Core/Value.h"
#include "DataModel/CaptureText.h"
#include "DataModel/MultipleCaptureParamLink.h"
#include "GUI/LightWidgetAdapter.h"
#include "GUI/TextLightWidget.h"
#include "Platform/Button.h"
#include "Platform/ScrollablePane.h"
#include "Platform/TextEditBoxBase.h"
#include "Platform/WidgetEventsTarget.h"
#include "Settings/SettingsValueWrappers.h"
#include "Settings/SkinFileChooser.h"
#include "Widgets/Texts/GUISysParamCheckBox.h"
#include "Widgets/Texts/GUISysParamTextEditBox.h"

#include <memory>
#include <vector>

namespace Zephal::Audio::Plugin {

// The "General" tab: the skin file path (typed, or chosen with "Browse..."), and either the preset's
// "Use global skin" switch (given a flag) or the output data refresh rate in Hz (given a rate).
// Every edit goes straight into the values given, which the caller owns and keeps alive as long as
// the pane. While the global skin is used, the path box and "Browse..." are disabled. The content is
// built when the pane's view is made. Main thread.
class CGeneralSettingsPane : public GUI::Widgets::CScrollablePane, public GUI::CWidgetEventsTarget
{
public:
    CGeneralSettingsPane(DataModel::CCaptureText& skinPath, Core::TValue<bool>* useGlobalSkin,
                         Core::TValue<double>* refreshRate);
    ~CGeneralSettingsPane() override;

    GUI::IWidgetEventsTarget* GetEventsHandler() override { return this; }
    // Builds and lays out the content; true.
    bool OnOpen(const GUI::IWindowCreateEvent& event) override;
    // Drops the enable coupling and the labels.
    void OnDestroy(const GUI::IEvent& event) override;
    // Lets the user choose a skin file through the chooser (nothing without one); a confirmed choice
    // replaces the path text, the same file too.
    void OnBrowse();
    // Makes the control enabled exactly while the global skin is not used; nothing without a flag.
    void AddUseGlobalDependent(Core::IEnable& control);
    // Not owned; null for none.
    void SetFileChooser(ISkinFileChooser* chooser) { m_FileChooser = chooser; }

    GUI::Widgets::CTextEditBoxBase& GetSkinPathEditBox() { return m_PathEditBox; }
    GUI::Widgets::CButton& GetBrowseButton() { return m_BrowseButton; }
    DataModel::GUIWidgets::CGUISysParamCheckBox* GetUseGlobalCheckBox() const { return m_UseGlobalCheckBox.get(); }
    DataModel::GUIWidgets::CGUISysParamTextEditBox* GetRefreshRateEditBox() const { return m_RateEditBox.get(); }
    GUI::CLightWidgetAdapter& GetContentAdapter() { return m_Content; }

private:
    void TearDown();

    std::unique_ptr<Core::TCommand<CGeneralSettingsPane>> m_BrowseCommand;
    GUI::CLightWidgetAdapter m_Content;
    DataModel::CCaptureText& m_SkinPath;
    GUI::Widgets::CTextEditBoxBase m_PathEditBox;
    GUI::LightWidgets::CTextLightWidget m_PathLabel{true};
    GUI::Widgets::CButton m_BrowseButton;
    GUI::LightWidgets::CTextLightWidget m_UseGlobalLabel{true};
    GUI::LightWidgets::CTextLightWidget m_RateLabel{true};
    GUI::LightWidgets::CTextLightWidget m_UnitLabel{true};
    std::unique_ptr<DataModel::Objects::CMultipleCaptureParamLink> m_UseGlobalLink;
    std::unique_ptr<CBoolValueWrapper> m_UseGlobalWrapper;
    std::unique_ptr<DataModel::GUIWidgets::CGUISysParamCheckBox> m_UseGlobalCheckBox;
    std::unique_ptr<CDoubleValueWrapper> m_RateWrapper;
    std::unique_ptr<DataModel::GUIWidgets::CGUISysParamTextEditBox> m_RateEditBox;
    std::vector<std::unique_ptr<CEnableWrapper>> m_EnableWrappers;
    ISkinFileChooser* m_FileChooser = nullptr;
};

}  // namespace Zephal::Audio::Plugin
