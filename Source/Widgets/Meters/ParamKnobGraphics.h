#pragma once

#include "Widgets/Common/PushableWidgetState.h"
#include "Widgets/Meters/ParamFilmStripGraphics.h"

namespace Zephal::DataModel::GUIWidgets {

// The knob's film strips: one per pushable state (disabled, normal, focus, hover, pushed).
using CParamKnobGraphics = TParamFilmStripGraphics<PushableWidget::EStateValue, 5>;

}  // namespace Zephal::DataModel::GUIWidgets
