// Reads arbitrary bytes as the text of the plug-in's state chunk through the host binding's chunk
// calls, then saves every chunk and compares them: nothing may crash, and the state saved after any
// restore must read back equal.
#include "AnalyserInstance.h"

#include <cstring>
#include <limits>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ZephalExt::AAXHost;
    using ZephalExt::AAXPlugin::CAAXPluginParameters;
    // A text whose size the header's 32-bit size cannot state is no chunk.
    if (size > size_t(std::numeric_limits<int32_t>::max() - CAAXPluginParameters::kStateSizeOverhead))
        return 0;
    CHostInstance& instance = ZephalExt::AAXPlugin::Fuzzing::AnalyserInstance();
    // The record is exactly as large as its header says: the text is the bytes, with no NUL added.
    std::vector<unsigned char> record(size_t(kChunkHeaderSize) + size);
    auto* header = reinterpret_cast<CHostChunkHeader*>(record.data());
    header->m_ChunkId = CAAXPluginParameters::kStateChunkId;
    header->m_Size = static_cast<int32_t>(size) + CAAXPluginParameters::kStateSizeOverhead - 1;
    if (size > 0)
        std::memcpy(ChunkData(header), data, size);
    instance.RestoreChunks({record});
    const std::vector<std::vector<unsigned char>> saved = instance.SaveChunks();
    if (!instance.AreChunksEqual(saved))
        __builtin_trap();
    return 0;
}
