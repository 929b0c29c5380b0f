/*
 * Keeps a five-slot image drawer showing the slot equal to the state value, listening for state
 * changes and relaying the inner drawer's redraws as its own.
 */
#include "Widgets/Images/PushableImageWidgetGraphics.h"

namespace Zephal::DataModel::GUIWidgets {

CRedrawRelay::CRedrawRelay(Graphics::I2DGraphics& inner, Graphics::I2DGraphics& outer) : m_Inner(inner), m_Outer(outer)
{
    // Removed in the destructor; the relay is declared after the inner drawer, so it is destroyed
    // first while that event still exists.
    m_Inner.GetRedrawEvent().AddListener(this);
}

CRedrawRelay::~CRedrawRelay()
{
    m_Inner.GetRedrawEvent().RemoveListener(this);
}

CPushableImageWidgetGraphics::CPushableImageWidgetGraphics(Core::TIConstValue<PushableWidget::EStateValue>& state)
    : m_State(state)
{
    // The slots exist before the first index is set; an initial state other than the stored index
    // redraws through the relay, which is already built.
    m_Inner.GetCatalog().SetCount(kStateCount);
    m_State.GetValueChangedEvent().AddListener(&m_StateListener);
    m_Inner.SetImageIndex(m_State.Get());
}

CPushableImageWidgetGraphics::~CPushableImageWidgetGraphics()
{
    m_State.GetValueChangedEvent().RemoveListener(&m_StateListener);
}

void CPushableImageWidgetGraphics::SetImage(int slot, const Graphics::ISharedImage& image,
                                            const Graphics::ISharedBitmap* mask)
{
    m_Inner.GetCatalog().SetImage(slot, image, mask);
}

void CPushableImageWidgetGraphics::SetAlphaImage(int slot, const Graphics::ISharedImage& image,
                                                 const Graphics::ISharedBitmap* mask, std::uint8_t opacity)
{
    m_Inner.GetCatalog().SetAlphaImage(slot, image, mask, opacity);
}

void CPushableImageWidgetGraphics::FitSizeToImages()
{
    m_Inner.FitSizeToImages();
    // The inner drawer is sized first, and the outer copies that size.
    SetSize(m_Inner.GetSize());
}

void CPushableImageWidgetGraphics::OnStateChanged()
{
    m_Inner.SetImageIndex(m_State.Get());
}

}  // namespace Zephal::DataModel::GUIWidgets
