/*
 * Adapts one desktop view event to the framework's event interfaces. The wrappers read location,
 * wheel turn, typed text and modifiers through the shared COSXNativeEvent. Each gives a neutral
 * value when it carries no view event.
 */
#include "Platform/NativeEvent.h"

#include "Platform/WidgetBase.h"

#include <cmath>
#include <limits>

namespace Zephal::GUI::Private {

void COSXNativeEvent::CallDefault()
{
    // Without a receiver, default handling does nothing.
    if (m_Receiver != nullptr)
        m_Receiver->DefaultWindowProc(*this);
}

Core::C2DPoint COSXMouseEvent::GetPosition() const
{
    const Desktop::CViewEvent* event = m_Native.GetViewEvent();
    return event != nullptr ? event->m_Location : Core::C2DPoint();
}

bool COSXMouseEvent::IsButtonDown(int button) const
{
    // Without a view event, every button reads as up, whatever flags were passed.
    if (m_Native.GetViewEvent() == nullptr)
        return false;
    switch (button) {
    case kButtonLeft:
        return m_Left;
    case kButtonRight:
        return m_Right;
    case kButtonMiddle:
        return m_Middle;
    default:
        return false;
    }
}

int COSXMouseWheelEvent::GetDelta() const
{
    const Desktop::CViewEvent* event = m_Native.GetViewEvent();
    if (event == nullptr || std::isnan(event->m_WheelDelta))
        return 0;
    // Truncated toward zero; turns beyond the int range saturate instead of being undefined.
    const double delta = std::trunc(event->m_WheelDelta);
    // The range checks come before the cast: 2.9 gives 2, -2.9 gives -2, and 1e12 gives INT_MAX.
    if (delta >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (delta <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(delta);
}

int COSXKeyEvent::GetKeyCode() const
{
    return TranslateKeyCode(m_Native.GetViewEvent());
}

int COSXKeyEvent::GetCharacter() const
{
    const Desktop::CViewEvent* event = m_Native.GetViewEvent();
    if (event == nullptr)
        return -1;
    const Desktop::CKeyText text = event->GetTypedText();
    if (text.GetLength() != 1)
        return -1;
    // Only single-unit text yields a character. The byte is read as a signed char, so 0x41 gives
    // 65 and 0xE9 gives -23.
    return static_cast<signed char>(static_cast<unsigned char>(text[0] & 0xFFu));
}

}  // namespace Zephal::GUI::Private
