#pragma once

#include "Core/2DPoint.h"
#include "Core/Color.h"
#include "Desktop/Views/ViewEvent.h"

#include <string>

namespace Zephal::Desktop {
class CPlatformCursor;
struct CDesktopColor;
}  // namespace Zephal::Desktop

namespace Zephal::GUI {

class CRuntimeClass;
class CRuntimeClassRegistry;

// The framework key code of a desktop key event (EKeyCode): 1 Return, 2 Space, 4 Escape, 7 to 10
// the arrows, 11 and 12 the page keys, 6 the Menu key; 0 only for a key that types one printable
// character; 15 for every other key (function keys, Home, End, Delete, ...), for a key that types
// several characters (a composed input) and for no event. A modifier change gives 6 while Alt is
// held, else 5 while Shift is, else 15.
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

// Alert styles of ShowMessageBox.
constexpr int kWarningAlertStyle = 0;
constexpr int kInformationalAlertStyle = 1;
constexpr int kCriticalAlertStyle = 2;

// A modal message box: the title is its headline, the message its informative text (null texts
// show as empty); it returns once the user closed it. The owner (a native view or window handle,
// or null) is the window the box serves on a display. A style other than
// the three is shown as a warning. Recorded in the thread's alert journal; shown as the desktop's
// alert window when the desktop presents on a display (headless, it counts as closed at once).
// Main thread; allocates.
void ShowMessageBox(const void* owner, const char* message, const char* title, int style);
void ShowErrorMessageBox(const void* owner, const char* message, const char* title);
void ShowWarningMessageBox(const void* owner, const char* message, const char* title);
void ShowInformationMessageBox(const void* owner, const char* message, const char* title);

// The pointer's last position on the screen, in framework screen coordinates (top-left origin),
// as the current desktop last saw it.
Core::C2DPoint GetMouseScreenPosition();

// A platform string of UTF-8 text that the caller owns; "" for null.
std::string CreateNSStringFromUTF8(const char* text);

// The scope around a call that makes temporary platform objects: they are let go when it ends,
// also when it is left by an exception. The desktop makes none that outlive a call, so the scope
// only marks where they would be.
class CAutoreleasePoolScope
{
public:
    CAutoreleasePoolScope() {}
    CAutoreleasePoolScope(const CAutoreleasePoolScope&) = delete;
    CAutoreleasePoolScope& operator=(const CAutoreleasePoolScope&) = delete;
    ~CAutoreleasePoolScope() {}
};

// The flipped variant of a view class of the module (prefix + "OSXGUIUtils_Flipped_" + the base
// class's name, answering isFlipped with yes), made on first use; the same class on every later
// call. Null for a null base name. Main thread.
CRuntimeClass* GetFlippedClass(CRuntimeClassRegistry& registry, const char* baseClassName);

}  // namespace Zephal::GUI
