// Reads arbitrary bytes as a state file of the host tool: every chunk it answers lies within the
// bytes and carries a header whose size matches its data; anything else is refused with a message.
#include "orvane-host/Session.h"

#include "AAXHost/HostInterfaces.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const std::string contents(reinterpret_cast<const char*>(data), size);
        for (const auto& chunk : OrvaneHost::ParseStateFile(contents, "fuzz")) {
            int32_t declared = 0;
            std::memcpy(&declared, chunk.data(), sizeof declared);
            if (chunk.size() < size_t(ZephalExt::AAXHost::kChunkHeaderSize) ||
                size_t(declared) + size_t(ZephalExt::AAXHost::kChunkHeaderSize) != chunk.size())
                std::abort();
        }
    } catch (const OrvaneHost::CToolError&) {
    }
    return 0;
}
