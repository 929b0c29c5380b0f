#pragma once

#include "Widgets/ParamFilmStripGraphics.h"
#include "Widgets/PushableWidgetState.h"

namespace Zephal::DataModel::GUIWidgets {

// The knob's film strips: one per pushable state (disabled, normal, focus, hover, pushed).
using CParamKnobGraphics = TParamFilmStripGraphics<PushableWidget::EStateValue, 5>;

}  // namespace Zephal::DataModel::GUIWidgets
