/*
 * Converts between the desktop layer's types and the framework's: key events become framework key
 * codes and modifier tests, colour components move between the 0…1 range and bytes, and message
 * boxes are routed by style to the desktop's three box kinds. The cursor and pointer functions
 * read or change the current desktop. GetFlippedClass makes a view class whose isFlipped answers
 * yes, through the module's run-time class registry. The functions share no state of their own.
 */
#include "Platform/PlatformUtilities.h"

#include "Desktop/Controls/DesktopControls.h"
#include "Desktop/Controls/MessageBox.h"
#include "Desktop/Views/Desktop.h"
#include "Platform/EventInterfaces.h"
#include "Platform/RuntimeClassRegistry.h"

namespace Zephal::GUI {

using Desktop::CViewEvent;
using Desktop::EKey;
using Desktop::EViewEventType;

namespace {

// Each desktop key listed maps to exactly one framework code, and the Menu key reports as Alt;
// every other key, such as function or editing keys, gives kKeyNone.
int TranslateKey(const CViewEvent& event)
{
    switch (event.m_Key) {
    case EKey::Return:
        return kKeyReturn;
    case EKey::Space:
        return kKeySpace;
    case EKey::Escape:
        return kKeyEscape;
    case EKey::Up:
        return kKeyUp;
    case EKey::Down:
        return kKeyDown;
    case EKey::Left:
        return kKeyLeft;
    case EKey::Right:
        return kKeyRight;
    case EKey::PageUp:
        return kKeyPageUp;
    case EKey::PageDown:
        return kKeyPageDown;
    case EKey::Menu:
        return kKeyAlt;
    case EKey::Character:
        // Only a printable character counts as a typed one: a control character or none would
        // otherwise read as a character key.
        return event.m_Character >= 0x20 && event.m_Character != 0x7F ? kKeyCharacter : kKeyNone;
    default:
        return kKeyNone;
    }
}

}  // namespace

// A null event gives kKeyNone, and only key-down, key-up and modifier-change events can give any
// other code.
int TranslateKeyCode(const CViewEvent* event)
{
    if (event == nullptr)
        return kKeyNone;
    switch (event->m_Type) {
    case EViewEventType::KeyDown:
    case EViewEventType::KeyUp:
        // A key that types several characters at once (a composed input) is no key of the table.
        return event->GetTypedText().GetLength() > 1 ? kKeyNone : TranslateKey(*event);
    // Alt is tested before Shift, so an event with both held gives kKeyAlt.
    case EViewEventType::ModifiersChanged:
        if ((event->m_Modifiers & Desktop::kAltModifier) != 0)
            return kKeyAlt;
        if ((event->m_Modifiers & Desktop::kShiftModifier) != 0)
            return kKeyShift;
        return kKeyNone;
    default:
        return kKeyNone;
    }
}

// key must be one of the kModifier constants; each one tests a single bit of the event's modifier
// mask, so other modifiers held at the same time don't change the answer.
bool IsModifierKeyDown(int key, const CViewEvent* event)
{
    if (event == nullptr)
        return false;
    switch (key) {
    case kModifierAlt:
        return (event->m_Modifiers & Desktop::kAltModifier) != 0;
    case kModifierShift:
        return (event->m_Modifiers & Desktop::kShiftModifier) != 0;
    case kModifierControl:
        return (event->m_Modifiers & Desktop::kControlModifier) != 0;
    default:
        return false;
    }
}

Desktop::CPlatformCursor* GetCurrentCursor()
{
    return Desktop::CDesktop::GetCurrent().GetCursor();
}

void SetCurrentCursor(Desktop::CPlatformCursor* cursor)
{
    // The cursor is set only when it differs from the one shown, so repeated calls with the same
    // cursor don't set it again; null leaves the shown cursor as it is.
    if (cursor != nullptr && cursor != GetCurrentCursor())
        Desktop::CDesktop::GetCurrent().SetCursor(cursor);
}

namespace {

// Truncates component × 255 to a byte, for example 0.5 gives 127.5 + 1e-6, truncated to 127;
// anything at or below 0 gives 0, and anything at or above 1 gives 255.
unsigned char ComponentToByte(double component)
{
    // Written so that NaN fails both tests and reads 0.
    if (!(component > 0.0))
        return 0;
    if (!(component < 1.0))
        return 255;
    // The small allowance keeps byte / 255 read back as that byte despite rounding on the way.
    return static_cast<unsigned char>(component * 255.0 + 1e-6);
}

}  // namespace

Graphics::CColor NSColorToFrameworkColor(const Desktop::CDesktopColor* colour)
{
    if (colour == nullptr)
        return Graphics::CColor(0, 0, 0);
    return Graphics::CColor(ComponentToByte(colour->red), ComponentToByte(colour->green),
                            ComponentToByte(colour->blue));
}

Desktop::CDesktopColor CreateNSColorFromRGB(const Graphics::CColor& colour)
{
    // Each byte b becomes b / 255. For example 128 gives about 0.50196, and ComponentToByte turns
    // that back into 128.
    return Desktop::CDesktopColor{colour.r / 255.0, colour.g / 255.0, colour.b / 255.0};
}

void ShowMessageBox(const void* owner, const char* message, const char* title, int style)
{
    CAutoreleasePoolScope pool;
    // Only the informational and critical styles are matched, so every other number,
    // kWarningAlertStyle included, shows a warning box.
    if (style == kInformationalAlertStyle)
        Desktop::ShowInformationMessageBox(owner, message, title);
    else if (style == kCriticalAlertStyle)
        Desktop::ShowErrorMessageBox(owner, message, title);
    else
        Desktop::ShowWarningMessageBox(owner, message, title);
}

void ShowErrorMessageBox(const void* owner, const char* message, const char* title)
{
    ShowMessageBox(owner, message, title, kCriticalAlertStyle);
}

void ShowWarningMessageBox(const void* owner, const char* message, const char* title)
{
    ShowMessageBox(owner, message, title, kWarningAlertStyle);
}

void ShowInformationMessageBox(const void* owner, const char* message, const char* title)
{
    ShowMessageBox(owner, message, title, kInformationalAlertStyle);
}

Core::C2DPoint GetMouseScreenPosition()
{
    // The desktop keeps its screen top-down already, as the framework counts.
    return Desktop::CDesktop::GetCurrent().GetPointerScreenLocation();
}

std::string CreateNSStringFromUTF8(const char* text)
{
    // A null pointer gives an empty string, because std::string cannot be built from a null
    // pointer.
    return text != nullptr ? std::string(text) : std::string();
}

namespace {

// The isFlipped implementation installed on every flipped class: it answers yes for any instance.
bool AnswerFlipped()
{
    return true;
}

}  // namespace

CRuntimeClass* GetFlippedClass(CRuntimeClassRegistry& registry, const char* baseClassName)
{
    if (baseClassName == nullptr)
        return nullptr;
    // The name becomes prefix + "OSXGUIUtils_Flipped_" + base name, made on the base class. The
    // lambda runs only when that class is first made, so isFlipped is added to it once.
    return registry.FindOrCreate("OSXGUIUtils_Flipped", baseClassName, true, [](CRuntimeClass& made) {
        made.AddMethod("isFlipped", "c@:", reinterpret_cast<const void*>(&AnswerFlipped));
    });
}

}  // namespace Zephal::GUI
