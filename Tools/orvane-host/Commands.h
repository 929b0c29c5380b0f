#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace OrvaneHost {

// Each command takes the arguments after its name, writes its report to out (warnings and progress
// to warnings, standard error by default) and answers the exit status; failures throw CToolError.
// "--help" among the arguments prints the command's usage instead.
int Describe(const std::vector<std::string>& arguments, std::ostream& out);
int Render(const std::vector<std::string>& arguments, std::ostream& out, bool showProgress);
int Render(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& warnings, bool showProgress);
int Validate(const std::vector<std::string>& arguments, std::ostream& out);
// The plug-in's window after the input played: a PNG, or shown on an X display.
int Window(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& warnings);

// The whole tool: the command line after the program's name; prints errors to errors.
int RunTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& errors, bool terminal);

}  // namespace OrvaneHost
