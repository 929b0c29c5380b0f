#pragma once

namespace Zephal::Desktop {

// What a window shown outside the window manager's care is for: nothing (an ordinary window), a
// menu (it takes the pointer while shown, and a press outside it closes it) or a tooltip (it
// takes no input).
enum class EPopUpKind
{
    None,
    Menu,
    Tooltip,
};

}  // namespace Zephal::Desktop
