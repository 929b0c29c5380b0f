#pragma once

#include "Core/Command.h"
#include "DataModel/ParamControl.h"
#include "GUI/LightWidgetAdapter.h"
#include "Widgets/FineEdit/FineEditDialogBase.h"
#include "Widgets/Texts/GUISysParamTextEditBox.h"
#include "Widgets/Texts/ParamTextWidget.h"

#include <memory>

namespace Zephal::DataModel::GUIWidgets {

// The panel in which the user types a parameter's value: the bare number in a native field, all
// selected, followed by the parameter's unit. Its gesture is the opening control's edit, from the
// opening to the closing (the host's touch and release); the text is read into the parameter when
// the field ends editing. Follows the control when it is connected to another parameter.
class CGUISysParamFineEditDialog : public CFineEditDialogBase
{
public:
    // The control (not owned) must outlive the dialog. Nothing is shown yet.
    explicit CGUISysParamFineEditDialog(Controls::IParamControl& control);
    ~CGUISysParamFineEditDialog() override;

    GUI::Widgets::CTextEditBoxBase& GetEditBox() override { return m_EditBox; }
    CGUISysParamTextEditBox& GetParamEditBox() { return m_EditBox; }
    CGUIParamTextWidget& GetUnitLabel() { return m_UnitLabel; }
    GUI::CLightWidgetAdapter& GetUnitLabelHost() { return m_UnitLabelHost; }
    // The reconnect command: the field and the label follow the control's current parameter.
    void OnParamInfoChanged();

protected:
    const char* GetEditedName() override;
    bool CreateContent(GUI::IWidget& content) override;
    GUI::IWidget* GetFieldNeighbour() override { return &m_UnitLabelHost; }

private:
    CGUISysParamTextEditBox m_EditBox;
    CGUIParamTextWidget m_UnitLabel;
    GUI::CLightWidgetAdapter m_UnitLabelHost{&m_UnitLabel, false};
    Core::TCommand<CGUISysParamFineEditDialog> m_ReconnectCommand{this,
                                                                  &CGUISysParamFineEditDialog::OnParamInfoChanged};
    Controls::IParamControl& m_Control;
};

// What every opener of a parameter dialog does: the slot's previous dialog is deleted, a new one on
// the control is made, kept in the slot and shown for the screen point by the widget
// (OpenFineEditDialog), its panel made with the widget's native window as parent.
void OpenParamFineEditDialog(std::unique_ptr<CGUISysParamFineEditDialog>& slot, GUI::ILightWidget& widget,
                             Controls::IParamControl& control, const Core::C2DPoint& screenPoint);

}  // namespace Zephal::DataModel::GUIWidgets
