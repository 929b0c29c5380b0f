#pragma once

#include "Core/Color.h"
#include "Desktop/ViewEvent.h"

namespace Zephal::Desktop {
class CPlatformCursor;
struct CDesktopColor;
}  // namespace Zephal::Desktop

namespace Zephal::GUI {

// The framework key code of a desktop key event (EKeyCode): 1 Return, 2 Space, 4 Escape, 7 to 10
// the arrows, 11 and 12 the page keys, 6 the Menu key; 0 only for a key that types one printable
// character; 15 for every other key (function keys, Home, End, Delete, ...) and for no event. A
// modifier change gives 6 while Alt is held, else 5 while Shift is, else 15.
int TranslateKeyCode(const Desktop::CViewEvent* event);
// 0 Alt, 1 Shift, 2 Control; false for other numbers and for no event.
bool IsModifierKeyDown(int key, const Desktop::CViewEvent* event);
// The cursor the current desktop shows (not retained; null before one was set).
Desktop::CPlatformCursor* GetCurrentCursor();
// Shows cursor on the current desktop when it is not the one shown; nothing for null.
void SetCurrentCursor(Desktop::CPlatformCursor* cursor);

// A control colour as a framework colour: each component x 255, truncated (0.5 gives 127), limited
// to 0...255 (NaN gives 0); no colour gives black.
Graphics::CColor NSColorToFrameworkColor(const Desktop::CDesktopColor* colour);
// A framework colour as a control colour: each component / 255.
Desktop::CDesktopColor CreateNSColorFromRGB(const Graphics::CColor& colour);

}  // namespace Zephal::GUI
