// Reads arbitrary bytes as the data of a controls chunk, looks every entry up, and writes the
// result back: the reader must stay within the chunk's data size.
#include "AAX/Ext/ExtChunkDataParser.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ZephalExt::AAXHost;
    // The record is exactly as large as its header says, so any over-read lands outside it.
    std::vector<unsigned char> record(size_t(kChunkHeaderSize) + size);
    auto* header = reinterpret_cast<CHostChunkHeader*>(record.data());
    header->m_Size = static_cast<int32_t>(size);
    if (size > 0)
        std::memcpy(ChunkData(header), data, size);
    ZephalExt::AAXPlugin::AAXExtChunkDataParser parser;
    parser.ReadChunk(header);
    double wide = 0;
    int32_t integer = 0;
    parser.FindDouble("P1", &wide);
    parser.FindLong("P2", &integer);
    std::vector<unsigned char> written(size_t(kChunkHeaderSize) + size_t(parser.GetChunkDataSize()));
    parser.WriteChunk(reinterpret_cast<CHostChunkHeader*>(written.data()));
    return 0;
}
