// Reads arbitrary bytes as a sound file, as the render command does: the header is checked and the
// audio read block by block to its real end, or the file is refused with a message.
#include "orvane-host/Session.h"
#include "orvane-host/Signal.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int descriptor = ::memfd_create("sound", 0);
    if (descriptor < 0 || ::write(descriptor, data, size) != ssize_t(size)) {
        if (descriptor >= 0)
            ::close(descriptor);
        return 0;
    }
    try {
        auto source = OrvaneHost::OpenSoundFile("/proc/self/fd/" + std::to_string(descriptor));
        std::vector<float> left(512);
        std::vector<float> right(512);
        float* const channels[2] = {left.data(), right.data()};
        while (const size_t read = source->Read(channels, 2, left.size())) {
            if (read > left.size())
                std::abort();
        }
    } catch (const OrvaneHost::CToolError&) {
    }
    ::close(descriptor);
    return 0;
}
