// orvane-host: loads the plug-in module into the stand-in host and describes, renders or validates it.
#include "orvane-host/Commands.h"
#include "orvane-host/Session.h"

#include <iostream>
#include <unistd.h>

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + (argc > 1 ? 2 : 1), argv + argc);
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "describe")
            return OrvaneHost::Describe(arguments, std::cout);
        if (command == "render")
            return OrvaneHost::Render(arguments, std::cout, isatty(STDERR_FILENO) != 0);
        if (command == "validate")
            return OrvaneHost::Validate(arguments, std::cout);
        std::cerr << "usage: orvane-host describe|render|validate MODULE ...\n";
        return 2;
    } catch (const OrvaneHost::CToolError& error) {
        std::cerr << "orvane-host: " << error.m_Message << "\n";
    } catch (const std::exception& error) {
        std::cerr << "orvane-host: " << error.what() << "\n";
    }
    return 1;
}
