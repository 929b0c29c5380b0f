#pragma once

#include <string>

namespace Zephal::Desktop {

// The user's home folder: HOME when it names an absolute folder, else the home folder the password
// database gives for the user running the process; "" when the user has none. Any thread.
std::string GetHomeFolder();

}  // namespace Zephal::Desktop
