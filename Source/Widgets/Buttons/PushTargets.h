#pragma once

#include "Platform/InputTarget.h"

namespace Zephal::DataModel::GUIWidgets {

// The mouse and keyboard faces shared by the push controls (buttons and switches), each passing
// what it does not handle to its inner target. The platform reports the second click of a double
// click as a release followed by a double click, without a press: the double click replays a press
// and a release, so that each click of it acts once. Main thread.
class CPushTargets : public GUI::CMouseTarget, public GUI::CKeyboardTarget
{
public:
    CPushTargets(GUI::IMouseTarget* mouseInner, GUI::IKeyboardTarget* keyboardInner)
        : CMouseTarget(mouseInner), CKeyboardTarget(keyboardInner)
    {
    }

    void OnLButtonDblClick(const GUI::IMouseEvent& event) override
    {
        OnLButtonDown(event);
        OnLButtonUp(event);
        CMouseTarget::OnLButtonDblClick(event);
    }
};

}  // namespace Zephal::DataModel::GUIWidgets
