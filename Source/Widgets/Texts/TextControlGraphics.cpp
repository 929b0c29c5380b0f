/*
 * Keeps a text drawer's colour in step with a pushable widget's state and its size in step with
 * this graphics both ways. The constructor subscribes to the drawer's size events and the state's
 * value events, and the destructor unsubscribes from both.
 */
#include "Widgets/Texts/TextControlGraphics.h"

namespace Zephal::DataModel::GUIWidgets {

CTextControlGraphics::CTextControlGraphics(Core::TIConstValue<const char*>& text, CPushableWidgetState& state)
    : m_TextDrawer(text), m_State(state)
{
    m_TextDrawer.GetSizeChangedEvent().AddListener(&m_SizeListener);
    m_State.GetValueChangedEvent().AddListener(&m_StateListener);
    // The listeners fire only on later changes, so the current size and the colour of the current
    // state are taken here once.
    SetSize(m_TextDrawer.GetSize());
    OnStateChanged();
}

CTextControlGraphics::~CTextControlGraphics()
{
    m_TextDrawer.GetSizeChangedEvent().RemoveListener(&m_SizeListener);
    m_State.GetValueChangedEvent().RemoveListener(&m_StateListener);
}

void CTextControlGraphics::SetTextColor(int state, const Graphics::CColor& colour)
{
    // A skin's index outside the five states would write past the colours.
    if (state < 0 || state >= kStateCount || m_Colours[state] == colour)
        return;
    m_Colours[state] = colour;
    // Reapplies the colour of the current state, which may not be the state just changed.
    OnStateChanged();
}

void CTextControlGraphics::OnStateChanged()
{
    const int state = m_State.Get();
    // A state value outside 0 to 4 keeps whatever colour the drawer already has.
    if (state >= 0 && state < kStateCount)
        m_TextDrawer.SetTextColor(m_Colours[state]);
}

void CTextControlGraphics::SetSize(const Core::C2DSize& size)
{
    m_TextDrawer.SetSize(size);
    C2DGraphicsBase::SetSize(size);
}

}  // namespace Zephal::DataModel::GUIWidgets
