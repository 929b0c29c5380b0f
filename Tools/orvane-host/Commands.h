#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace OrvaneHost {

// Each command takes the arguments after its name, writes its report to out and answers the exit
// status; failures throw CToolError.
int Describe(const std::vector<std::string>& arguments, std::ostream& out);
int Render(const std::vector<std::string>& arguments, std::ostream& out, bool showProgress);
int Validate(const std::vector<std::string>& arguments, std::ostream& out);

}  // namespace OrvaneHost
