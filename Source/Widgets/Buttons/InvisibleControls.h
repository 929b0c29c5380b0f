#pragma once

#include "Widgets/Buttons/GUIActionButtonBase.h"
#include "Widgets/Buttons/GUIParamButtonBase.h"
#include "Widgets/Buttons/GUIParamDropDownList.h"
#include "Widgets/Buttons/GUIToggleSwitchBase.h"
#include "Widgets/Common/EmptyGraphics.h"

// The invisible twins of the action button, the parameter button, the menu button and the toggle
// switch: the same widgets and handlers over a drawer that paints nothing and is hit over its whole
// rectangle, so that they have only the size the skin gives them. Main thread.
namespace Zephal::DataModel::GUIWidgets {

// The widget TBase with the empty drawer.
template <class TBase>
class TGUIInvisible : public TBase
{
public:
    // The default action or parameter of TBase.
    template <class TDefault>
    explicit TGUIInvisible(TDefault& defaultObject) : TBase(defaultObject)
    {
        this->ConnectGraphics();
    }
    ~TGUIInvisible() override { this->DisconnectGraphics(); }

    Graphics::C2DEmptyGraphics* GetGraphics() override { return &m_Graphics; }

private:
    Graphics::C2DEmptyGraphics m_Graphics{true, true};
};

class CGUIInvisibleActionButton : public TGUIInvisible<CGUIActionButtonBase>
{
public:
    using TGUIInvisible<CGUIActionButtonBase>::TGUIInvisible;
};

class CGUIInvisibleParamButton : public TGUIInvisible<CGUIParamButtonBase>
{
public:
    using TGUIInvisible<CGUIParamButtonBase>::TGUIInvisible;
};

class CGUIInvisibleParamDropDownList : public TGUIParamDropDownList<CGUIInvisibleActionButton>
{
public:
    using TGUIParamDropDownList<CGUIInvisibleActionButton>::TGUIParamDropDownList;
};

class CGUIInvisibleParamToggleSwitch : public TGUIInvisible<CGUIToggleSwitchBase>
{
public:
    using TGUIInvisible<CGUIToggleSwitchBase>::TGUIInvisible;
};

}  // namespace Zephal::DataModel::GUIWidgets
