#pragma once

#include "Core/Holder.h"
#include "DataModel/CaptureString.h"
#include "DataModel/StringViewer.h"
#include "Platform/TooltipBase.h"

namespace Zephal::DataModel::GUIWidgets {

// A native tooltip showing a string's text at the moment it shows. The balloon style is accepted
// and changes nothing. Main thread.
class CGUISysStringTooltip : public Core::TRefHolder<Controls::CStringViewer, 0>, public GUI::Widgets::CTooltipBase
{
public:
    // The string is not owned and must outlive the tooltip (or be replaced first through the viewer).
    CGUISysStringTooltip(Objects::IConstCaptureString& defaultString, bool balloon)
        : Core::TRefHolder<Controls::CStringViewer, 0>(defaultString), CTooltipBase(GetHeld(), balloon)
    {
    }
    ~CGUISysStringTooltip() override = default;

    Controls::CStringViewer& GetViewer() { return GetHeld(); }
};

}  // namespace Zephal::DataModel::GUIWidgets
