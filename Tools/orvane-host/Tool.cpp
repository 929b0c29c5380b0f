#include "orvane-host/Commands.h"
#include "orvane-host/Session.h"

#include <ostream>

namespace OrvaneHost {

namespace {

const char* const kToolHelp = R"(usage: orvane-host COMMAND MODULE [arguments]

Loads a plug-in module (for example build/release/Module/OrvaneMulti.so) into a stand-in host.

commands:
  describe MODULE            what the plug-in registers: components, parameters (units, ranges,
                             defaults, value texts), presets and curves
  render MODULE [INPUT] ...  renders an audio file or a tone; prints each curve's strongest
                             frequency and level, writes the curves as CSV
  validate MODULE [--strict] checks the plug-in as host validators do
  window MODULE [INPUT] ...  plays an audio file or a tone and writes the plug-in's window as PNG
                             (--png FILE), or shows it on an X display (--show --display :N)

"orvane-host COMMAND --help" describes a command. Exit status: 0 done, 1 failed, 2 wrong usage.
)";

bool AsksForHelp(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h")
            return true;
    }
    return false;
}

}  // namespace

int RunTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& errors, bool terminal)
{
    const std::string command = arguments.empty() ? "" : arguments.front();
    const std::vector<std::string> rest(arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end());
    try {
        if (command == "--help" || command == "-h" || command == "help") {
            out << kToolHelp;
            return 0;
        }
        if (command == "describe")
            return Describe(rest, out);
        if (command == "render")
            return Render(rest, out, errors, terminal);
        if (command == "validate")
            return Validate(rest, out);
        if (command == "window")
            return Window(rest, out, errors);
        errors << (command.empty() ? std::string("orvane-host: no command given\n")
                                   : "orvane-host: unknown command '" + command + "'\n")
               << kToolHelp;
        return 2;
    } catch (const CToolError& error) {
        errors << "orvane-host: " << error.m_Message << "\n";
        // One pointer to the usage: none after a message that is the usage line itself.
        if (error.m_Status == 2 && !AsksForHelp(rest) && error.m_Message.rfind("usage:", 0) != 0)
            errors << "(orvane-host " << (command.empty() ? "" : command + " ") << "--help shows the usage)\n";
        return error.m_Status;
    } catch (const std::exception& error) {
        errors << "orvane-host: " << error.what() << "\n";
    }
    return 1;
}

}  // namespace OrvaneHost
