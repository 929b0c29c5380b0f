#pragma once

namespace Zephal::Desktop {

// The desktop's document opener.
constexpr const char* kDocumentOpenerPath = "/usr/bin/xdg-open";

// The alert shown when the opener cannot be started.
constexpr const char* kOpenerFailedTitle = "Could Not Open";

// Asks the desktop to open a file or a web address with the application registered for it: starts
// xdg-open with the target as its single argument, without a shell, through the thread's program
// runner, and does not wait for it: the current desktop's run loop collects it once it has ended
// (an opener may keep a browser in the foreground for long). True once the opener runs. A target
// enclosed in double quotes loses them; an empty target, or one starting with '-' (which the opener
// would take for an option), is refused (false) and nothing runs. When the opener cannot be started
// (it is missing, or not executable), a warning names the target and the cause, so that the user
// can open it another way, and the answer is false. The warning serves the window the owner names
// (a native view or window handle, or null), as a message box's owner does.
// Called on the thread that runs the window; never waits for the opener (the warning is modal).
bool OpenDocument(const char* target, const void* owner = nullptr);

}  // namespace Zephal::Desktop
