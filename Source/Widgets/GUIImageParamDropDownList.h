#pragma once

#include "Widgets/GUIImageActionButton.h"
#include "Widgets/GUIParamDropDownList.h"

namespace Zephal::DataModel::GUIWidgets {

// The image menu button of a discrete parameter. Main thread.
class CGUIImageParamDropDownList : public TGUIParamDropDownList<CGUIImageActionButton>
{
public:
    using TGUIParamDropDownList<CGUIImageActionButton>::TGUIParamDropDownList;
};

}  // namespace Zephal::DataModel::GUIWidgets
