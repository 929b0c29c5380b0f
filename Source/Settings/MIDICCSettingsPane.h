#pragma once

#include "Core/ContainerInterfaces.h"
#include "Core/Value.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/CaptureParamLink.h"
#include "DataModel/MultipleCaptureParamLink.h"
#include "GUI/LightWidgetAdapter.h"
#include "GUI/TextLightWidget.h"
#include "Graphics/Font.h"
#include "Platform/ScrollablePane.h"
#include "Platform/WidgetEventsTarget.h"
#include "Plugin/MIDICCMessage.h"
#include "Plugin/MIDICCSetting.h"
#include "Settings/SettingsValueWrappers.h"
#include "Widgets/Texts/GUIParamTextControl.h"
#include "Widgets/Texts/GUISysParamCheckBox.h"
#include "Widgets/Texts/GUISysParamDropDownList.h"
#include "Widgets/Texts/GUISysParamTextEditBox.h"

#include <memory>
#include <vector>

namespace Zephal::Layout {
class IGroupLayoutCell;
}

namespace Zephal::Audio::Plugin {

// The parameters whose rows the MIDI and automation panes show (names and descriptions).
using IConstSettingParams = Containers::IConstVector<DataModel::Objects::IConstCaptureParam>;

// The "MIDI Input" or "MIDI Output" tab: one row per parameter (the smaller of the two counts)
// editing its control-change mapping (channel, controller number, enable, response curve, the
// parameter values at the controller's ends) and a "Learn" switch that copies the channel and
// controller number of the last received control change into the row, at once and then on every
// new message; at most one row learns. An "All Parameters " row pushes a channel, an enable state
// or a curve into every row; it starts at its defaults and never shows the rows. Given a use-global
// flag, "Use global setting" disables the whole table while ticked. Edits go straight into the
// settings, which the caller owns and keeps alive as long as the pane. The table is built when the
// pane's view is made, and every link is taken down before any control or value goes. Main thread.
class CMIDICCSettingsPane : public GUI::Widgets::CScrollablePane, public GUI::CWidgetEventsTarget
{
public:
    // The controls of one parameter row (owned by the pane).
    struct CRow
    {
        DataModel::GUIWidgets::CGUISysParamTextEditBox* channel = nullptr;
        DataModel::GUIWidgets::CGUISysParamTextEditBox* number = nullptr;
        DataModel::GUIWidgets::CGUISysParamCheckBox* enable = nullptr;
        DataModel::GUIWidgets::CGUISysParamCheckBox* learn = nullptr;
        DataModel::GUIWidgets::CGUISysParamDropDownList* response = nullptr;
        DataModel::GUIWidgets::CGUIParamTextControl* min = nullptr;
        DataModel::GUIWidgets::CGUIParamTextControl* max = nullptr;
        DataModel::Objects::CCaptureParam* learnSwitch = nullptr;
    };

    // None of the arguments is owned; the learn message may be null (Learn then copies nothing).
    CMIDICCSettingsPane(IConstMIDICCMessage* learnMessage, const IConstSettingParams* parameters,
                        Containers::IVector<IMIDICCSetting>* settings, Core::TValue<bool>* useGlobal);
    ~CMIDICCSettingsPane() override;

    // Output channels run from 1 to 16, input channels from 0 (any) to 16. Set before opening.
    void SetOutputFlavour(bool output) { m_Output = output; }
    bool IsOutputFlavour() const { return m_Output; }

    GUI::IWidgetEventsTarget* GetEventsHandler() override { return this; }
    bool OnOpen(const GUI::IWindowCreateEvent& event) override;
    void OnDestroy(const GUI::IEvent& event) override;
    // Given a use-global flag, the control is enabled exactly while the flag is clear.
    void AddUseGlobalDependent(Core::IEnable& control);

    const std::vector<CRow>& GetRows() const { return m_Rows; }
    const CRow& GetAllParametersRow() const { return m_AllRow; }
    DataModel::GUIWidgets::CGUISysParamCheckBox* GetUseGlobalCheckBox() const { return m_UseGlobalCheckBox; }
    // The texts of the labels, in the order they were made.
    std::vector<const char*> GetLabelTexts() const;
    GUI::CLightWidgetAdapter& GetContentAdapter() { return m_Content; }

private:
    template <class T>
    T& Keep(std::unique_ptr<T> value);
    template <class T>
    T& KeepControl(std::unique_ptr<T> control);
    void BuildFonts();
    GUI::LightWidgets::CTextLightWidget& AddLabel(Layout::IGroupLayoutCell& cell, const char* text,
                                                  const Graphics::IFont& font, int hAlign, int vAlign);
    void AddHeaderRow(Layout::IGroupLayoutCell& table);
    void AddAllParametersRow(Layout::IGroupLayoutCell& table);
    void AddParameterRow(Layout::IGroupLayoutCell& table, int index);
    DataModel::GUIWidgets::CGUISysParamTextEditBox& AddNumberBox(Layout::IGroupLayoutCell& cell,
                                                                 DataModel::Objects::ICaptureParam& value);
    DataModel::GUIWidgets::CGUISysParamDropDownList& AddCurveList(Layout::IGroupLayoutCell& cell,
                                                                  DataModel::Objects::ICaptureParam& value);
    DataModel::GUIWidgets::CGUIParamTextControl&
    AddEndText(Layout::IGroupLayoutCell& cell, DataModel::Objects::ICaptureParam& value, const ISettingInfo& info);
    DataModel::Objects::CMultipleCaptureParamLink& AddMultiLink(bool onChangeOnly);
    void TearDown();

    Containers::IVector<IMIDICCSetting>* m_Settings;
    const IConstSettingParams* m_Parameters;
    IConstMIDICCMessage* m_LearnMessage;
    bool m_Output = false;
    Core::TValue<bool>* m_UseGlobal;
    GUI::CLightWidgetAdapter m_Content;
    std::vector<std::unique_ptr<GUI::Widgets::CNativeControl>> m_Controls;
    std::vector<std::unique_ptr<DataModel::Objects::IConstCaptureParam>> m_Values;
    std::vector<std::unique_ptr<DataModel::Objects::CCaptureParamLink>> m_LearnLinks;
    std::vector<std::unique_ptr<DataModel::Objects::CMultipleCaptureParamLink>> m_MultiLinks;

    // Built by OnOpen; all owned through the lists above (labels by the content).
    std::unique_ptr<Graphics::CFont> m_RegularFont;
    std::unique_ptr<Graphics::CFont> m_BoldFont;
    std::unique_ptr<Graphics::CFont> m_BoldItalicFont;
    DataModel::Objects::CMultipleCaptureParamLink* m_UseGlobalLink = nullptr;
    DataModel::Objects::CMultipleCaptureParamLink* m_LearnExclusionLink = nullptr;
    DataModel::Objects::CMultipleCaptureParamLink* m_AllChannelsLink = nullptr;
    DataModel::Objects::CMultipleCaptureParamLink* m_AllEnableLink = nullptr;
    DataModel::Objects::CMultipleCaptureParamLink* m_AllResponsesLink = nullptr;
    CLearnMessageWrapper* m_LearnChannel = nullptr;
    CLearnMessageWrapper* m_LearnNumber = nullptr;
    DataModel::GUIWidgets::CGUISysParamCheckBox* m_UseGlobalCheckBox = nullptr;
    CRow m_AllRow;
    std::vector<CRow> m_Rows;
    std::vector<GUI::LightWidgets::CTextLightWidget*> m_Labels;
};

}  // namespace Zephal::Audio::Plugin
