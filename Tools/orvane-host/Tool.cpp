#include "orvane-host/Commands.h"
#include "orvane-host/Session.h"

#include <algorithm>
#include <cstdlib>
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

// A script that runs the tool for the user (scripts/analyse) names in this variable the command that
// shows its own usage, so that a usage error points to what the user ran and can run again.
constexpr const char* kHelpCommandVariable = "ORVANE_HOST_HELP_COMMAND";

// The help command a script named, or "" when none (or one that is not a line of plain text).
std::string ScriptHelpCommand()
{
    const char* named = std::getenv(kHelpCommandVariable);
    if (named == nullptr)
        return {};
    const std::string command = named;
    const bool plain = std::all_of(command.begin(), command.end(),
                                   [](char c) { return static_cast<unsigned char>(c) >= 0x20 && c != 0x7f; });
    return plain ? command : std::string();
}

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
        // One pointer to the usage: none after a message that is this tool's usage line itself, unless
        // the user ran the tool through a script, whose own usage differs.
        const std::string scriptHelp = ScriptHelpCommand();
        const bool isUsageLine = error.m_Message.rfind("usage:", 0) == 0;
        if (error.m_Status == 2 && !AsksForHelp(rest) && (!isUsageLine || !scriptHelp.empty()))
            errors << "("
                   << (scriptHelp.empty() ? "orvane-host " + (command.empty() ? "" : command + " ") + "--help"
                                          : scriptHelp)
                   << " shows the usage)\n";
        return error.m_Status;
    } catch (const std::exception& error) {
        errors << "orvane-host: " << error.what() << "\n";
    }
    return 1;
}

}  // namespace OrvaneHost
