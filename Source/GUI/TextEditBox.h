#pragma once

#include "Core/Holder.h"
#include "DataModel/CaptureText.h"
#include "Platform/TextEditBoxBase.h"

namespace Zephal::GUI::Widgets {

// A native text field over a text of its own (not a model object's): GetText is what the user
// typed, and setting it shows it. Main thread.
class CTextEditBox : public Core::THolder<DataModel::CCaptureText>, public CTextEditBoxBase
{
public:
    CTextEditBox() : Core::THolder<DataModel::CCaptureText>(""), CTextEditBoxBase(GetHeld()) {}
    ~CTextEditBox() override = default;

    DataModel::CCaptureText& GetText() { return GetHeld(); }
};

}  // namespace Zephal::GUI::Widgets
