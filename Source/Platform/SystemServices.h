#pragma once

namespace Zephal::GUI {

// The per-user folder where the framework keeps its global settings: result becomes a new array
// that the caller frees with delete[], or null when the user has none. The folder is neither made
// nor checked here. Main thread.
void GetPreferencesFolder(char** result);

// Asks the system to open a file path or a web address with the application registered for it.
// The target reaches the opener as its single argument, never through a shell; one pair of
// enclosing double quotes is dropped. True once the opener runs; false for null, empty, or a target
// starting with '-' (nothing runs), and when the opener cannot be started, which a warning box that
// names the target tells the user; it serves the window of the owner (a native view or window
// handle; null: the key window). Main thread; never waits for the opener to end.
bool OpenDocument(const char* target, const void* owner = nullptr);

}  // namespace Zephal::GUI
