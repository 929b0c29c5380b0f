#pragma once

// Scripts of input posted to the desktop stand-in and delivered through the light-widget adapter's
// routing: each step is one posted event (or a focus change made at once), and the loop runs after
// every step, so that a table can say what each row expects at its end.
#include "support/HostedWidget.h"

#include "Desktop/Views/ViewEvent.h"
#include "Platform/LightWidgetInterfaces.h"

#include <vector>

namespace Zephal::WidgetsTest {

enum class ERouted
{
    kMove,
    kDown,
    kUp,
    kSecondDown,  // the second press and release of a double click
    kSecondUp,
    kRightDown,
    kRightUp,
    kModifiers,  // the modifier keys now held (the point's x)
    kKeyDown,
    kKeyUp,
    kFocus,  // the widget takes the keyboard focus (and its view the window's)
};

struct CRouted
{
    ERouted act;
    Core::C2DPoint at{};
    Desktop::EKey key = Desktop::EKey::None;
    char32_t character = 0;
};

inline CRouted Move(int x, int y)
{
    return {ERouted::kMove, {x, y}};
}
inline CRouted Press(int x, int y)
{
    return {ERouted::kDown, {x, y}};
}
inline CRouted Release(int x, int y)
{
    return {ERouted::kUp, {x, y}};
}
inline CRouted RightPress(int x, int y)
{
    return {ERouted::kRightDown, {x, y}};
}
inline CRouted RightRelease(int x, int y)
{
    return {ERouted::kRightUp, {x, y}};
}
inline CRouted Modifiers(unsigned held)
{
    return {ERouted::kModifiers, {int(held), 0}};
}
inline CRouted KeyPress(Desktop::EKey key, char32_t character = 0)
{
    return {ERouted::kKeyDown, {}, key, character};
}
inline CRouted KeyRelease(Desktop::EKey key, char32_t character = 0)
{
    return {ERouted::kKeyUp, {}, key, character};
}
inline CRouted Focus()
{
    return {ERouted::kFocus};
}
// A click at a point (the pointer moved there first).
inline std::vector<CRouted> Click(int x, int y)
{
    return {Move(x, y), Press(x, y), Release(x, y)};
}
inline std::vector<CRouted> DoubleClick(int x, int y)
{
    return {Move(x, y), Press(x, y), Release(x, y), {ERouted::kSecondDown, {x, y}}, {ERouted::kSecondUp, {x, y}}};
}

// Posts each step (window coordinates) and runs the loop after it; focus goes to widget.
inline void RunRouted(CHostedWidget& host, GUI::ILightWidget& widget, const std::vector<CRouted>& steps)
{
    Desktop::CDesktop& desk = host.Desk();
    Desktop::CDesktopWindow& window = host.Window();
    for (const CRouted& step : steps) {
        switch (step.act) {
        case ERouted::kMove:
            desk.PostMouseMove(window, step.at);
            break;
        case ERouted::kDown:
            desk.PostMouseDown(window, step.at);
            break;
        case ERouted::kUp:
            desk.PostMouseUp(window, step.at);
            break;
        case ERouted::kSecondDown:
            desk.PostMouseDown(window, step.at, Desktop::EMouseButton::Left, 2);
            break;
        case ERouted::kSecondUp:
            desk.PostMouseUp(window, step.at, Desktop::EMouseButton::Left, 2);
            break;
        case ERouted::kRightDown:
            desk.PostMouseDown(window, step.at, Desktop::EMouseButton::Right);
            break;
        case ERouted::kRightUp:
            desk.PostMouseUp(window, step.at, Desktop::EMouseButton::Right);
            break;
        case ERouted::kModifiers:
            desk.PostModifiers(unsigned(step.at.x));
            break;
        case ERouted::kKeyDown:
            desk.PostKeyDown(step.key, step.character);
            break;
        case ERouted::kKeyUp:
            desk.PostKeyUp(step.key, step.character);
            break;
        case ERouted::kFocus:
            widget.SetFocus(true);
            break;
        }
        host.Pump();
    }
}

}  // namespace Zephal::WidgetsTest
