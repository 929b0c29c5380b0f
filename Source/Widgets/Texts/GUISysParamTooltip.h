#pragma once

#include "Core/Holder.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/ParamTextViewer.h"
#include "Platform/TooltipBase.h"

namespace Zephal::DataModel::GUIWidgets {

// A native tooltip showing a parameter's formatted value at the moment it shows. The balloon style
// is accepted and changes nothing. Main thread.
class CGUISysParamTooltip : public Core::TRefHolder<Controls::CParamTextViewer, 0>, public GUI::Widgets::CTooltipBase
{
public:
    // The parameter is not owned and must outlive the tooltip (or be replaced first through the viewer).
    CGUISysParamTooltip(Objects::IConstCaptureParam& defaultParam, bool balloon)
        : Core::TRefHolder<Controls::CParamTextViewer, 0>(defaultParam), CTooltipBase(GetHeld(), balloon)
    {
    }
    ~CGUISysParamTooltip() override = default;

    Controls::CParamTextViewer& GetViewer() { return GetHeld(); }
};

}  // namespace Zephal::DataModel::GUIWidgets
