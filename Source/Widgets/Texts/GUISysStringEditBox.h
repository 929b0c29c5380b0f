#pragma once

#include "Core/Holder.h"
#include "DataModel/CaptureString.h"
#include "DataModel/StringControl.h"
#include "Platform/TextEditBoxBase.h"

namespace Zephal::DataModel::GUIWidgets {

// A native text field bound to a string: every change the user makes is written at once, and the
// string's capture runs from the first change of an edit to its end. Main thread.
class CGUISysStringEditBox : public Core::TRefHolder<Controls::CStringControl, 0>, public GUI::Widgets::CTextEditBoxBase
{
public:
    // The string is not owned and must outlive the box (or be replaced first through the control).
    explicit CGUISysStringEditBox(Objects::ICaptureString& defaultString)
        : Core::TRefHolder<Controls::CStringControl, 0>(defaultString), CTextEditBoxBase(GetHeld())
    {
        SetUpdateWhileTyping(true);
    }
    ~CGUISysStringEditBox() override = default;

    Controls::CStringControl& GetStringControl() { return GetHeld(); }
};

}  // namespace Zephal::DataModel::GUIWidgets
