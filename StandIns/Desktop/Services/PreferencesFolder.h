#pragma once

namespace Zephal::Desktop {

// The folder where per-user settings live, as the XDG rule has it: XDG_CONFIG_HOME when it names an
// absolute folder, else ".config" in HOME when that is absolute, else ".config" in the home folder
// the password database gives for the user running the process (kPreferencesFolderVariable comes
// before all of these). Hands out a new array that the caller frees with delete[], or null when the
// user has no home folder.
void GetPreferencesFolder(char*& folder);

// Tests point the preferences folder elsewhere: a folder makes GetPreferencesFolder hand out that
// folder from now on, in the whole process; "" makes it report that there is none. A null folder
// returns to the folder of kPreferencesFolderVariable, or without it to the user's own. Any thread.
void SetPreferencesFolderOverride(const char* folder);

// Test runs name a scratch folder in this environment variable: it reaches every copy of this
// stand-in in the process (a module loaded with dlopen has its own) and the processes it starts.
// Read at every GetPreferencesFolder without an override; an empty value counts as unset.
constexpr const char* kPreferencesFolderVariable = "ZEPHAL_PREFERENCES_FOLDER";

}  // namespace Zephal::Desktop
