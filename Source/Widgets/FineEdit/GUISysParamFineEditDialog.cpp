/*
 * Builds the parameter fine-edit panel on top of the base dialog. The constructor makes the
 * control's edit the gesture and listens for the control's parameter being replaced. CreateContent
 * makes the field and the unit label inside the panel and formats them. The opener swaps whatever
 * dialog a slot holds for a new one. The destructor drops the listener before Shutdown, so no
 * reconnect reaches a dialog that is being torn down.
 */
#include "Widgets/FineEdit/GUISysParamFineEditDialog.h"

#include "DataModel/ParamInfo.h"

namespace Zephal::DataModel::GUIWidgets {

namespace {

// The field shows the bare number: real parameters in full ("0.500000"); the others keep the edit
// box's whole-number format.
constexpr const char* kFieldTemplate = "{value}";
constexpr const char* kRealFormat = "%f";
constexpr const char* kUnitTemplate = "{unit}";

}  // namespace

CGUISysParamFineEditDialog::CGUISysParamFineEditDialog(Controls::IParamControl& control)
    : CFineEditDialogBase(control), m_EditBox(control.GetParam()), m_UnitLabel(control.GetParam(), true),
      m_Control(control)
{
    m_Control.GetParamInfoReplacedEvent().AddListener(&m_ReconnectCommand);
}

CGUISysParamFineEditDialog::~CGUISysParamFineEditDialog()
{
    m_Control.GetParamInfoReplacedEvent().RemoveListener(&m_ReconnectCommand);
    Shutdown();
}

const char* CGUISysParamFineEditDialog::GetEditedName()
{
    return m_Control.GetParam().GetInfo().GetName();
}

bool CGUISysParamFineEditDialog::CreateContent(GUI::IWidget& content)
{
    m_UnitLabel.GetDrawer().SetTransparent(true);
    if (!m_EditBox.CreateInParent(&content))
        return false;
    Objects::CParamDataToText& fieldFormat = m_EditBox.GetTextControl().GetValueToText();
    fieldFormat.SetTemplate(kFieldTemplate);
    // Only real parameters get the full decimal format; every other type keeps the edit box's own
    // format.
    if (m_Control.GetParam().GetInfo().GetType() == Objects::kParamReal)
        fieldFormat.SetFormat(kRealFormat);
    m_EditBox.SelectAll();
    m_UnitLabel.GetViewer().GetValueToText().SetTemplate(kUnitTemplate);
    m_UnitLabel.GetDrawer().SetAutoSize(true);
    // The label is made through its adapter, because the adapter is the widget the base lays out
    // beside the field (GetFieldNeighbour).
    return m_UnitLabelHost.CreateInParent(&content);
}

void CGUISysParamFineEditDialog::OnParamInfoChanged()
{
    // Both the label and the field connect again to whatever parameter the control holds now.
    m_UnitLabel.GetViewer().Connect(m_Control.GetParam());
    m_EditBox.GetTextControl().Connect(m_Control.GetParam());
}

void OpenParamFineEditDialog(std::unique_ptr<CGUISysParamFineEditDialog>& slot, GUI::ILightWidget& widget,
                             Controls::IParamControl& control, const Core::C2DPoint& screenPoint)
{
    // The old dialog is deleted before the new one is made, so its gesture ends, through its
    // destructor's Shutdown, before the new dialog exists.
    slot.reset();
    slot = std::make_unique<CGUISysParamFineEditDialog>(control);
    OpenFineEditDialog(*slot, widget, screenPoint);
}

}  // namespace Zephal::DataModel::GUIWidgets
