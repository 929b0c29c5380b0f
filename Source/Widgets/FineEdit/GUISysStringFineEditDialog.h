#pragma once

#include "DataModel/CaptureString.h"
#include "Widgets/FineEdit/FineEditDialogBase.h"
#include "Widgets/Texts/GUISysStringEditBox.h"

#include <memory>

namespace Zephal::DataModel::GUIWidgets {

// The panel in which the user edits a model string: the string in a native field, all selected;
// every change of the field is written to the string at once. Its gesture is the string's capture,
// from the opening to the closing.
class CGUISysStringFineEditDialog : public CFineEditDialogBase
{
public:
    // The string (not owned) must outlive the dialog. Nothing is shown yet.
    explicit CGUISysStringFineEditDialog(Objects::ICaptureString& string);
    ~CGUISysStringFineEditDialog() override;

    GUI::Widgets::CTextEditBoxBase& GetEditBox() override { return m_EditBox; }
    CGUISysStringEditBox& GetStringEditBox() { return m_EditBox; }

protected:
    const char* GetEditedName() override { return m_String.GetInfo().GetName(); }
    bool CreateContent(GUI::IWidget& content) override;

private:
    CGUISysStringEditBox m_EditBox;
    Objects::ICaptureString& m_String;
};

}  // namespace Zephal::DataModel::GUIWidgets
