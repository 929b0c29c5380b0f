#pragma once

#include "Core/Holder.h"
#include "DataModel/CaptureText.h"
#include "Platform/TooltipBase.h"

namespace Zephal::GUI::Widgets {

// A native tooltip over a text of its own; "" until SetText gives it one. The balloon style is
// accepted and changes nothing: the desktop shows every tooltip alike. Main thread.
class CTooltip : public Core::THolder<DataModel::CCaptureText>, public CTooltipBase
{
public:
    explicit CTooltip(bool balloonStyle = false)
        : Core::THolder<DataModel::CCaptureText>(""), CTooltipBase(GetHeld(), balloonStyle)
    {
    }
    ~CTooltip() override = default;

    void SetText(const char* text) { GetHeld().SetText(text); }
    const char* GetText() const { return GetHeld().GetText(); }
};

}  // namespace Zephal::GUI::Widgets
