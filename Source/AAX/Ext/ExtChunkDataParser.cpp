/*
 * Builds and parses the controls chunk. The entries are held in three parallel vectors (name,
 * 64-bit value slot, type) that Append keeps the same length. AddLong and AddDouble fill the
 * vectors, GetChunkDataSize and WriteChunk serialize them, and ReadChunk parses a chunk back into
 * them. FindLong and FindDouble look entries up by name, each search starting just after the
 * previous hit. WriteChunk must see the same entries that GetChunkDataSize measured.
 */
#include "AAX/Ext/ExtChunkDataParser.h"

#include <algorithm>
#include <cstring>

namespace ZephalExt::AAXPlugin {

using namespace AAXHost;

namespace {

constexpr unsigned char kMarker[4] = {1, 1, 1, 1};

int32_t RoundUpTo4(int32_t value)
{
    // Example: 9 becomes 12, and 12 stays 12.
    return (value + 3) & ~3;
}

int32_t ValueSize(int32_t type)
{
    // Doubles take 8 bytes and every other type takes 4, shorts included; a short's 2 bytes sit at
    // the start of its 4-byte field.
    return type == AAXExtChunkDataParser::kTypeDouble ? 8 : 4;
}

uint64_t ReadBigEndian(const unsigned char* bytes, int count)
{
    uint64_t value = 0;
    // Most significant byte first. Up to 8 bytes fit in the result.
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

void WriteBigEndian(unsigned char* bytes, uint64_t value, int count)
{
    for (int i = count - 1; i >= 0; --i, value >>= 8)
        bytes[i] = static_cast<unsigned char>(value & 0xFF);
}

const char* Prefix(int32_t type)
{
    // Any type other than the three listed is written with the double prefix.
    switch (type) {
    case AAXExtChunkDataParser::kTypeFloat:
        return "f_";
    case AAXExtChunkDataParser::kTypeLong:
        return "l_";
    case AAXExtChunkDataParser::kTypeShort:
        return "s_";
    default:
        return "d_";
    }
}

}  // namespace

void AAXExtChunkDataParser::Clear()
{
    // The version stays -1 until a chunk is read.
    m_Version = -1;
    m_LastFound = -1;
    m_Names.clear();
    m_Values.clear();
    m_Types.clear();
}

void AAXExtChunkDataParser::Append(const char* name, uint64_t slot, int32_t type)
{
    m_Names.emplace_back(name ? name : "");
    m_Values.push_back(slot);
    m_Types.push_back(type);
}

void AAXExtChunkDataParser::AddLong(const char* name, int32_t value)
{
    // Sign-extended to 64 bits, for example -1 to all ones; FindLong takes the low 32 bits back.
    Append(name, static_cast<uint64_t>(static_cast<int64_t>(value)), kTypeLong);
}

void AAXExtChunkDataParser::AddDouble(const char* name, double value)
{
    // The double's bit pattern is stored unchanged, and FindDouble copies it back.
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Append(name, bits, kTypeDouble);
}

int32_t AAXExtChunkDataParser::GetChunkDataSize() const
{
    int32_t size = sizeof kMarker;
    for (size_t i = 0; i < m_Names.size(); ++i)
        size += RoundUpTo4(static_cast<int32_t>(m_Names[i].size()) + 3) + ValueSize(m_Types[i]);
    return size;
}

int32_t AAXExtChunkDataParser::WriteChunk(CHostChunkHeader* chunk) const
{
    const int32_t size = GetChunkDataSize();
    chunk->m_Size = size;
    unsigned char* data = ChunkData(chunk);
    // Zeroing first supplies each name's NUL and all padding bytes.
    std::memset(data, 0, static_cast<size_t>(size));
    std::memcpy(data, kMarker, sizeof kMarker);
    int32_t position = sizeof kMarker;
    for (size_t i = 0; i < m_Names.size(); ++i) {
        const int32_t type = m_Types[i];
        std::memcpy(data + position, Prefix(type), 2);
        std::memcpy(data + position + 2, m_Names[i].data(), m_Names[i].size());
        // Example: starting at 4, "gain" ends at 4 + 2 + 4 + 1 = 11, and its value begins at 12.
        position = RoundUpTo4(position + 2 + static_cast<int32_t>(m_Names[i].size()) + 1);
        // A short writes 2 bytes, but position still advances by 4, leaving 2 zero bytes.
        if (type == kTypeShort)
            WriteBigEndian(data + position, m_Values[i], 2);
        else
            WriteBigEndian(data + position, m_Values[i], ValueSize(type));
        position += ValueSize(type);
    }
    return Result::kSuccess;
}

void AAXExtChunkDataParser::ReadChunk(const CHostChunkHeader* chunk)
{
    Clear();
    if (!chunk)
        return;
    m_Version = chunk->m_Version;
    const int32_t size = chunk->m_Size;
    const unsigned char* data = ChunkData(chunk);
    // A chunk of 4 or more bytes without the marker is left empty, though its version is kept.
    if (size > 3 && std::memcmp(data, kMarker, sizeof kMarker) != 0)
        return;
    if (size <= 4)
        return;
    ReadEntries(data, size);
}

void AAXExtChunkDataParser::ReadEntries(const unsigned char* data, int32_t size)
{
    int32_t position = sizeof kMarker;
    while (position < size) {
        // The name scan is capped at kMaxNameField and at the bytes remaining, so strnlen never
        // reads past the data.
        const int32_t available = std::min<int32_t>(kMaxNameField, size - position);
        const char* field = reinterpret_cast<const char*>(data + position);
        const int32_t length = static_cast<int32_t>(strnlen(field, static_cast<size_t>(available)));
        const std::string text(field, static_cast<size_t>(length));
        position = RoundUpTo4(position + length + 1);
        int32_t type = 0;
        // The first character of the name field decides the type. An unknown prefix consumes only
        // its name field.
        switch (length > 0 ? text[0] : '\0') {
        case 'd':
            type = kTypeDouble;
            break;
        case 'f':
            type = kTypeFloat;
            break;
        case 'l':
            type = kTypeLong;
            break;
        case 's':
            type = kTypeShort;
            break;
        default:
            continue;  // no value bytes: go on with the next name field
        }
        const int32_t valueSize = ValueSize(type);
        if (position > size - valueSize)
            return;  // the value would lie beyond the data: a truncated chunk ends here
        uint64_t slot = 0;
        // Sign-extended as AddLong does, so a stored -1 reads back as -1.
        if (type == kTypeLong)
            slot = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(ReadBigEndian(data + position, 4))));
        else
            slot = ReadBigEndian(data + position, type == kTypeShort ? 2 : valueSize);
        position += valueSize;
        // The 2-character prefix is dropped; a field of only one character yields an empty name.
        Append(length >= 2 ? text.c_str() + 2 : "", slot, type);
    }
}

// Searches round-robin from just after the last hit and wraps to the start. Lookups made in stored
// order therefore hit on their first comparison. Example: with names a, b, c and a last hit at a,
// a search for c checks b then c, and a later search for a wraps around. A miss returns -1 and
// leaves the last hit unchanged.
int32_t AAXExtChunkDataParser::FindName(const char* name)
{
    const std::string wanted(name ? name : "");
    const int32_t count = static_cast<int32_t>(m_Names.size());
    // After a hit on the final entry, the next search starts again from the first entry.
    if (m_LastFound >= count - 1)
        m_LastFound = -1;
    for (int32_t i = m_LastFound + 1; i < count; ++i) {
        if (m_Names[i] == wanted)
            return m_LastFound = i;
    }
    for (int32_t i = 0; i <= m_LastFound; ++i) {
        if (m_Names[i] == wanted)
            return m_LastFound = i;
    }
    return -1;
}

bool AAXExtChunkDataParser::FindLong(const char* name, int32_t* value)
{
    const int32_t index = FindName(name);
    // An entry with the name but another type counts as not found. A null value pointer turns the
    // call into a presence test.
    if (index < 0 || (!m_Types.empty() && m_Types[index] != kTypeLong))
        return false;
    if (value)
        *value = static_cast<int32_t>(static_cast<uint32_t>(m_Values[index]));
    return true;
}

bool AAXExtChunkDataParser::FindDouble(const char* name, double* value)
{
    const int32_t index = FindName(name);
    if (index < 0 || (!m_Types.empty() && m_Types[index] != kTypeDouble))
        return false;
    if (value)
        std::memcpy(value, &m_Values[index], sizeof *value);
    return true;
}

}  // namespace ZephalExt::AAXPlugin
