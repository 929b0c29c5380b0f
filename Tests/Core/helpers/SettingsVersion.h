#pragma once
// The versions of one settings file that the concurrent-saving test's processes save and read: each
// writer's rounds differ in length and content, so that a file mixed of two versions, or cut short,
// is told from every saved one.

#include "Core/XmlDataObject.h"

#include <string>

namespace Zephal::TestSupport {

inline std::string SettingsPayload(int writer, int round)
{
    const size_t length = 64 + static_cast<size_t>((round * 37 + writer * 911) % 4000);
    return std::string(length, static_cast<char>('a' + (round + writer) % 26));
}

inline void WriteSettingsVersion(Serialization::CXmlDataObject& document, int writer, int round)
{
    document.WriteInt("writer", writer);
    document.WriteInt("round", round);
    document.WriteString("payload", SettingsPayload(writer, round).c_str());
    document.WriteInt("end", writer * 100000 + round);
}

// Whether the document is whole version (writer, round) of a writer below writers and a round
// below rounds.
inline bool IsSavedSettingsVersion(const Serialization::CXmlDataObject& document, int writers, int rounds)
{
    int writer = -1;
    int round = -1;
    int end = -1;
    char* payload = nullptr;
    if (!document.ReadInt("writer", writer) || !document.ReadInt("round", round) || !document.ReadInt("end", end) ||
        !document.ReadString("payload", payload))
        return false;
    const std::string text = payload;
    delete[] payload;
    return writer >= 0 && writer < writers && round >= 0 && round < rounds && end == writer * 100000 + round &&
           text == SettingsPayload(writer, round);
}

}  // namespace Zephal::TestSupport
