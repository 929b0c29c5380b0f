#pragma once

namespace Zephal::Desktop {

// The folder where per-user settings live: ".config" in the home folder that the password database
// gives for the user running the process (the environment is not read). Hands out a new array
// that the caller frees with delete[], or null when the user has no home folder.
void GetPreferencesFolder(char*& folder);

// Tests point the preferences folder elsewhere: a folder makes GetPreferencesFolder hand out that
// folder from now on, in the whole process; "" makes it report that there is none. A null folder
// returns to the user's own folder. Any thread.
void SetPreferencesFolderOverride(const char* folder);

}  // namespace Zephal::Desktop
