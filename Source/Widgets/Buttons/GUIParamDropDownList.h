#pragma once

#include "Core/Holder.h"
#include "DataModel/ParamControl.h"
#include "Widgets/Buttons/DropDownListButtonAction.h"
#include "Widgets/Buttons/SkinParamDropDownUserControl.h"

namespace Zephal::DataModel::GUIWidgets {

// A menu button: the action button TButton (image or invisible) over a built-in action that pops
// up the positions of a parameter, with the reset gestures in front of the button's handler. The
// action is held first, so that the button is built on it and destroyed before it. Main thread.
template <class TButton>
class TGUIParamDropDownList : public Core::TRefHolder<CDropDownListButtonAction>, public TButton
{
public:
    // The default parameter (not owned) stands in until the skin connects the real one.
    explicit TGUIParamDropDownList(Objects::ICaptureParam& defaultParam)
        : Core::TRefHolder<CDropDownListButtonAction>(nullptr, defaultParam), TButton(this->GetHeld())
    {
        this->GetHeld().SetWidget(this);
    }

    CDropDownListButtonAction& GetDropDownAction() { return this->GetHeld(); }
    Controls::CParamControl& GetParamControl() { return this->GetHeld().GetParamControl(); }
    GUI::IMouseTarget* GetUserMouseTarget() override { return &m_DropDownControl; }
    GUI::IKeyboardTarget* GetUserKeyboardTarget() override { return &m_DropDownControl; }

private:
    CSkinParamDropDownUserControl m_DropDownControl{&this->GetButtonControl(), &this->GetButtonControl(), *this,
                                                    this->GetHeld().GetParamControl()};
};

}  // namespace Zephal::DataModel::GUIWidgets
