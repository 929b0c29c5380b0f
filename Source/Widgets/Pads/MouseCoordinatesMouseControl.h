#pragma once

#include "DataModel/2DGraphics.h"
#include "DataModel/ParamControl.h"
#include "Graphics/2DGraphicsBase.h"
#include "Platform/InputTarget.h"

namespace Zephal::DataModel::GUIWidgets {

// Writes the hovering pointer's place into two parameters as display positions: column 0 gives 0
// and the last column 1 on x, the bottom row 0 and the top row 1 on y, without any gesture. A
// pointer outside the size writes nothing, and an axis of one pixel writes nothing on that axis.
// Drags (a button held) are only passed on, so a press freezes the values. Main thread.
class CMouseCoordinatesMouseControl : public GUI::CMouseTarget
{
public:
    // The size source and the controls (not owned) must outlive this object; inner may be null.
    CMouseCoordinatesMouseControl(GUI::IMouseTarget* inner, const Graphics::IConst2DSize& size,
                                  Controls::IParamControl& x, Controls::IParamControl& y)
        : CMouseTarget(inner), m_Size(size), m_X(x), m_Y(y),
          m_SizeAsGraphics(dynamic_cast<const Graphics::C2DGraphicsBase*>(&size)),
          m_XAsParamControl(dynamic_cast<Controls::CParamControl*>(&x)),
          m_YAsParamControl(dynamic_cast<Controls::CParamControl*>(&y))
    {
    }

    void OnMouseMove(const GUI::IMouseEvent& event) override;

protected:
    Controls::IParamControl& GetXControl() const { return m_X; }
    Controls::IParamControl& GetYControl() const { return m_Y; }
    Core::C2DSize GetAreaSize() const
    {
        return m_SizeAsGraphics != nullptr ? m_SizeAsGraphics->GetSize() : m_Size.GetSize();
    }

private:
    // Writes a display position through the control's own class when it has one.
    static void SetPosition(Controls::IParamControl& control, Controls::CParamControl* asParamControl, float position)
    {
        asParamControl != nullptr ? asParamControl->SetPosition(position) : control.SetPosition(position);
    }

    const Graphics::IConst2DSize& m_Size;
    Controls::IParamControl& m_X;
    Controls::IParamControl& m_Y;
    // The same size source and controls as the graphics base and the parameter control, when they
    // are those (else null): every hover move reads and writes them, and a call through their
    // interfaces, virtual bases of those classes, first looks up where the object begins.
    const Graphics::C2DGraphicsBase* m_SizeAsGraphics;
    Controls::CParamControl* m_XAsParamControl;
    Controls::CParamControl* m_YAsParamControl;
};

}  // namespace Zephal::DataModel::GUIWidgets
