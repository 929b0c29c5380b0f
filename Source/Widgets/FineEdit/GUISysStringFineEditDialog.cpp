/*
 * Builds the string fine-edit panel on the base dialog: one string serves as both the gesture and
 * the field's source, and the field opens with all its text selected.
 */
#include "Widgets/FineEdit/GUISysStringFineEditDialog.h"

namespace Zephal::DataModel::GUIWidgets {

CGUISysStringFineEditDialog::CGUISysStringFineEditDialog(Objects::ICaptureString& string)
    : CFineEditDialogBase(string), m_EditBox(string), m_String(string)
{
}

CGUISysStringFineEditDialog::~CGUISysStringFineEditDialog()
{
    Shutdown();
}

bool CGUISysStringFineEditDialog::CreateContent(GUI::IWidget& content)
{
    if (!m_EditBox.CreateInParent(&content))
        return false;
    m_EditBox.SelectAll();
    return true;
}

}  // namespace Zephal::DataModel::GUIWidgets
