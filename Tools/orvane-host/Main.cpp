// orvane-host: loads the plug-in module into the stand-in host and describes, renders or validates it.
#include "orvane-host/Commands.h"
#include "orvane-host/OutputFile.h"

#include <fontconfig/fontconfig.h>

#include <csignal>
#include <iostream>
#include <unistd.h>

int main(int argc, char** argv)
{
    // A write beyond the file-size limit then fails with its reason instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    // Interrupted, the tool leaves no half-written temporary output behind.
    OrvaneHost::RemoveTemporaryOutputsOnSignals();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // The module's windows fill Fontconfig's process-wide configuration when they first look for a
    // font; the tool holds the library past the module's unload and releases the configuration at
    // the end. It loads no configuration itself: a command that opens no window never reads it.
    const int status = OrvaneHost::RunTool(arguments, std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
    FcFini();
    return status;
}
