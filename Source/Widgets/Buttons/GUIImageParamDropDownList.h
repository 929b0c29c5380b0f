#pragma once

#include "Widgets/Buttons/GUIImageActionButton.h"
#include "Widgets/Buttons/GUIParamDropDownList.h"

namespace Zephal::DataModel::GUIWidgets {

// The image menu button of a discrete parameter. Main thread.
class CGUIImageParamDropDownList : public TGUIParamDropDownList<CGUIImageActionButton>
{
public:
    using TGUIParamDropDownList<CGUIImageActionButton>::TGUIParamDropDownList;
};

}  // namespace Zephal::DataModel::GUIWidgets
