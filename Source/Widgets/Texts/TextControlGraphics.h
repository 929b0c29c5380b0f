#pragma once

#include "Core/Color.h"
#include "Core/Command.h"
#include "Core/Value.h"
#include "Graphics/TextDrawer.h"
#include "Widgets/Common/PushableWidgetState.h"
#include "Widgets/Images/PushableImageWidgetGraphics.h"

namespace Zephal::DataModel::GUIWidgets {

// A text in one colour per widget state (disabled, normal, focus, hover, pushed), kept the size of
// its text drawer both ways. Main thread.
class CTextControlGraphics : public Graphics::C2DGraphicsBase
{
public:
    static constexpr int kStateCount = 5;

    // The text and the state value (not owned) must outlive the graphics.
    CTextControlGraphics(Core::TIConstValue<const char*>& text, CPushableWidgetState& state);
    CTextControlGraphics(const CTextControlGraphics&) = delete;
    CTextControlGraphics& operator=(const CTextControlGraphics&) = delete;
    ~CTextControlGraphics() override;

    // The colour of a state 0 to 4; other indexes are ignored.
    void SetTextColor(int state, const Graphics::CColor& colour);
    void OnStateChanged();
    void OnDrawerSizeChanged() { SetSize(m_TextDrawer.GetSize()); }
    Graphics::CTextDrawer& GetTextDrawer() { return m_TextDrawer; }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override
    {
        m_TextDrawer.Draw(surface, region);
    }
    // The whole rectangle takes the mouse, also around the text.
    bool HitTest(const Core::C2DPoint&) override { return true; }
    bool IsTransparent() override { return m_TextDrawer.IsTransparent(); }
    // The text drawer first, then this graphics.
    void SetSize(const Core::C2DSize& size) override;

private:
    Graphics::CTextDrawer m_TextDrawer;
    Graphics::CColor m_Colours[kStateCount];
    CRedrawRelay m_RedrawRelay{m_TextDrawer, *this};
    Core::TCommand<CTextControlGraphics> m_StateListener{this, &CTextControlGraphics::OnStateChanged};
    Core::TCommand<CTextControlGraphics> m_SizeListener{this, &CTextControlGraphics::OnDrawerSizeChanged};
    CPushableWidgetState& m_State;
};

}  // namespace Zephal::DataModel::GUIWidgets
