#pragma once

#include "Core/ContainerInterfaces.h"
#include "Core/Value.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/MultipleCaptureParamLink.h"
#include "GUI/LightWidgetAdapter.h"
#include "GUI/TextLightWidget.h"
#include "Graphics/Font.h"
#include "Platform/ScrollablePane.h"
#include "Platform/WidgetEventsTarget.h"
#include "Plugin/AutomationSetting.h"
#include "Settings/MIDICCSettingsPane.h"
#include "Widgets/Texts/GUISysParamCheckBox.h"

#include <memory>
#include <vector>

namespace Zephal::Audio::Plugin {

// The "Automation Output" tab: one switch per output parameter (the smaller of the two counts)
// turning its automation output on or off, an "All Parameters " switch that sets every row to its
// new state (it starts clear and never shows the rows) and, given a use-global flag, "Use global
// setting", which disables every switch of the table while ticked. Edits go straight into the
// settings, which the caller owns and keeps alive as long as the pane. Main thread.
class CAutomationSettingsPane : public GUI::Widgets::CScrollablePane, public GUI::CWidgetEventsTarget
{
public:
    // None of the arguments is owned.
    CAutomationSettingsPane(const IConstSettingParams* parameters, Containers::IVector<IAutomationSetting>* settings,
                            Core::TValue<bool>* useGlobal);
    ~CAutomationSettingsPane() override;

    GUI::IWidgetEventsTarget* GetEventsHandler() override { return this; }
    bool OnOpen(const GUI::IWindowCreateEvent& event) override;
    void OnDestroy(const GUI::IEvent& event) override;
    // Given a use-global flag, the control is enabled exactly while the flag is clear.
    void AddUseGlobalDependent(Core::IEnable& control);

    const std::vector<DataModel::GUIWidgets::CGUISysParamCheckBox*>& GetRowBoxes() const { return m_RowBoxes; }
    DataModel::GUIWidgets::CGUISysParamCheckBox* GetAllParametersBox() const { return m_AllBox; }
    DataModel::GUIWidgets::CGUISysParamCheckBox* GetUseGlobalCheckBox() const { return m_UseGlobalCheckBox; }
    GUI::CLightWidgetAdapter& GetContentAdapter() { return m_Content; }

private:
    GUI::LightWidgets::CTextLightWidget& AddLabel(Layout::IGroupLayoutCell& cell, const char* text,
                                                  const Graphics::IFont* font, int hAlign, int vAlign);
    DataModel::GUIWidgets::CGUISysParamCheckBox& AddCheckBox(Layout::IGroupLayoutCell& cell,
                                                             DataModel::Objects::ICaptureParam& value);
    void TearDown();

    Containers::IVector<IAutomationSetting>* m_Settings;
    const IConstSettingParams* m_Parameters;
    Core::TValue<bool>* m_UseGlobal;
    GUI::CLightWidgetAdapter m_Content;
    std::vector<std::unique_ptr<GUI::Widgets::CNativeControl>> m_Controls;
    std::vector<std::unique_ptr<DataModel::Objects::IConstCaptureParam>> m_Values;
    std::vector<std::unique_ptr<DataModel::Objects::CMultipleCaptureParamLink>> m_MultiLinks;

    std::unique_ptr<Graphics::CFont> m_RegularFont;
    std::unique_ptr<Graphics::CFont> m_BoldFont;
    std::unique_ptr<Graphics::CFont> m_BoldItalicFont;
    DataModel::Objects::CMultipleCaptureParamLink* m_UseGlobalLink = nullptr;
    DataModel::GUIWidgets::CGUISysParamCheckBox* m_UseGlobalCheckBox = nullptr;
    DataModel::GUIWidgets::CGUISysParamCheckBox* m_AllBox = nullptr;
    std::vector<DataModel::GUIWidgets::CGUISysParamCheckBox*> m_RowBoxes;
};

}  // namespace Zephal::Audio::Plugin
