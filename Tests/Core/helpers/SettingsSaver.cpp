// Saves one settings file again and again, as a plug-in process does at each window opening:
// settings_saver PATH WRITER ROUNDS. Exit status 0 when every save succeeded.
#include "SettingsVersion.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const int writer = std::atoi(argv[2]);
    const int rounds = std::atoi(argv[3]);
    int failures = 0;
    for (int round = 0; round < rounds; ++round) {
        Zephal::Serialization::CXmlDataObject document("GlobalSettings");
        Zephal::TestSupport::WriteSettingsVersion(document, writer, round);
        if (!document.SaveFile(argv[1]))
            ++failures;
    }
    if (failures != 0)
        std::fprintf(stderr, "%d of %d saves failed\n", failures, rounds);
    return failures == 0 ? 0 : 1;
}
