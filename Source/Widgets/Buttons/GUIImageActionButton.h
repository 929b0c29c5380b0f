#pragma once

#include "Widgets/Buttons/GUIActionButtonBase.h"
#include "Widgets/Images/PushableImageWidgetGraphics.h"

namespace Zephal::DataModel::GUIWidgets {

// An image button that runs an action: five state images, enabled exactly when its action is.
// Main thread.
class CGUIImageActionButton : public CGUIActionButtonBase
{
public:
    explicit CGUIImageActionButton(Objects::IConstAction& defaultAction);
    ~CGUIImageActionButton() override;

    CPushableImageWidgetGraphics* GetGraphics() override { return &m_Graphics; }

private:
    CPushableImageWidgetGraphics m_Graphics{GetPushableState()};
};

}  // namespace Zephal::DataModel::GUIWidgets
