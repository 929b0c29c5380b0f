#pragma once

#include "Desktop/Controls/FilePanel.h"

#include <string>
#include <system_error>
#include <vector>

namespace Zephal::Desktop {

// What a file panel makes of folders and names, apart from its window.

// One entry of a panel's list.
struct CPanelEntry
{
    std::string name;
    bool folder = false;
};

// A folder's entries as a panel lists them: "..", unless it is the root, then the sub-folders, then
// the files of the panel's types (every file without a restriction), each part by name (byte
// order). Every entry is listed: a person must be able to reach each one. Only links are looked
// up beyond what the folder's listing says (whether they lead to a folder). error tells why a
// folder could not be read (the list then holds what was read).
std::vector<CPanelEntry> ListPanelFolder(const std::string& folder, const CShownFilePanel& shown,
                                         std::error_code& error);

// Whether a file's name ends in one of the panel's types ("wav" or ".wav", any ASCII case); every
// name without a restriction.
bool IsAllowedFileName(const std::string& name, const CShownFilePanel& shown);

// What a save panel answers for a path: its file name (what follows the last '/', never the
// folders) keeps an allowed extension, and a name without one gets the first type ("mine" becomes
// "mine.preset", "mine." too). Unchanged without a restriction.
std::string WithAllowedExtension(const std::string& path, const CShownFilePanel& shown);

}  // namespace Zephal::Desktop
