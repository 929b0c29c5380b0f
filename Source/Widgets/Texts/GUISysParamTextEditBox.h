#pragma once

#include "Core/Holder.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/ParamTextControl.h"
#include "Platform/TextEditBoxBase.h"

namespace Zephal::DataModel::GUIWidgets {

// A native text field bound to a parameter through its text control: it shows the formatted value
// and, when an edit ends, reads the typed text as a number (clamped to the range) inside one
// capture of the parameter; text without a usable number leaves the value. Either way the field
// then shows the formatted value. Nothing is written while typing. Main thread.
class CGUISysParamTextEditBox : public Core::TRefHolder<Controls::CParamTextControl, 0>,
                                public GUI::Widgets::CTextEditBoxBase
{
public:
    // The parameter is not owned and must outlive the box (or be replaced first through the control).
    explicit CGUISysParamTextEditBox(Objects::ICaptureParam& defaultParam)
        : Core::TRefHolder<Controls::CParamTextControl, 0>(defaultParam), CTextEditBoxBase(GetHeld())
    {
        SetUpdateWhileTyping(false);
    }
    ~CGUISysParamTextEditBox() override = default;

    Controls::CParamTextControl& GetTextControl() { return GetHeld(); }
};

}  // namespace Zephal::DataModel::GUIWidgets
