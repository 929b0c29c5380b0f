#pragma once

#include "AAXHost/HostInterfaces.h"

#include <string>
#include <vector>

namespace ZephalExt::AAXPlugin {

// The typed entries of the controls chunk and its byte format: a marker 01 01 01 01, then per entry a
// name field (type prefix, identifier, NUL, zeros up to a multiple of 4) and a big-endian value.
// Main thread; allocates.
class AAXExtChunkDataParser
{
public:
    enum EType
    {
        kTypeFloat = 1,
        kTypeLong = 2,
        kTypeDouble = 3,
        kTypeShort = 4
    };
    static constexpr int kMaxNameField = 255;

    AAXExtChunkDataParser() = default;
    virtual ~AAXExtChunkDataParser() = default;

    void Clear();
    void AddLong(const char* name, int32_t value);
    void AddDouble(const char* name, double value);
    int32_t GetChunkDataSize() const;
    // Writes GetChunkDataSize() bytes of data after the header and the size into the header.
    int32_t WriteChunk(AAXHost::CHostChunkHeader* chunk) const;
    // Reads at most the header's data size; a truncated entry at the end is dropped.
    void ReadChunk(const AAXHost::CHostChunkHeader* chunk);
    int32_t FindName(const char* name);
    bool FindLong(const char* name, int32_t* value);
    bool FindDouble(const char* name, double* value);

    int32_t GetVersion() const { return m_Version; }
    int GetEntryCount() const { return static_cast<int>(m_Names.size()); }

private:
    void Append(const char* name, uint64_t slot, int32_t type);
    void ReadEntries(const unsigned char* data, int32_t size);

    int32_t m_LastFound = -1;
    int32_t m_Version = -1;
    std::vector<std::string> m_Names;
    std::vector<uint64_t> m_Values;
    std::vector<int32_t> m_Types;
};

}  // namespace ZephalExt::AAXPlugin
