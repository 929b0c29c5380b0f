#pragma once

#include "Core/DataStream.h"
#include "Core/Serializable.h"

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace MathTests {

// A write stream that records what an object writes, in order: one (path, value text) entry per
// value, nested values under "parent/child". It lets tests check names, order and values of a
// stored form without a particular back end.
class CStoredFormRecorder : public Zephal::Serialization::IWriteDataStream
{
public:
    using Entry = std::pair<std::string, std::string>;

    explicit CStoredFormRecorder(std::string prefix = "") : m_Prefix(std::move(prefix)) {}

    bool WriteBool(const char* name, const bool& value) override { return Add(name, value ? "1" : "0"); }
    bool WriteInt(const char* name, const int& value) override { return Add(name, std::to_string(value)); }
    bool WriteFloat(const char* name, const float& value) override
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
        return Add(name, text);
    }
    bool WriteDouble(const char* name, const double& value) override
    {
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", value);
        return Add(name, text);
    }
    bool WriteString(const char* name, const char* text) override { return Add(name, text ? text : "(null)"); }
    bool WriteData(const char* name, const void*, int size) override
    {
        return Add(name, std::to_string(size) + " bytes");
    }
    bool WriteObject(const char* name, const Zephal::Serialization::ISerialize& object) override
    {
        Add(name, "{");
        CStoredFormRecorder nested(m_Prefix + name + "/");
        const bool result = object.Serialize(nested);
        m_Entries.insert(m_Entries.end(), nested.m_Entries.begin(), nested.m_Entries.end());
        return result;
    }

    const std::vector<Entry>& GetEntries() const { return m_Entries; }

    // The names written at the top level, in order.
    std::vector<std::string> TopLevelNames() const
    {
        std::vector<std::string> names;
        for (const Entry& entry : m_Entries)
            if (entry.first.find('/') == std::string::npos)
                names.push_back(entry.first);
        return names;
    }

    // The value text recorded under a path, or "(absent)".
    std::string ValueAt(const std::string& path) const
    {
        for (const Entry& entry : m_Entries)
            if (entry.first == path)
                return entry.second;
        return "(absent)";
    }

private:
    bool Add(const char* name, std::string value)
    {
        m_Entries.emplace_back(m_Prefix + name, std::move(value));
        return true;
    }

    std::string m_Prefix;
    std::vector<Entry> m_Entries;
};

// A nested object written by a function: hand-made stored forms for readers under test.
class CWrittenBy : public Zephal::Serialization::ISerialize
{
public:
    explicit CWrittenBy(std::function<bool(Zephal::Serialization::IWriteDataStream&)> write) : m_Write(std::move(write))
    {
    }
    bool Serialize(Zephal::Serialization::IWriteDataStream& stream) const override { return m_Write(stream); }

private:
    std::function<bool(Zephal::Serialization::IWriteDataStream&)> m_Write;
};

}  // namespace MathTests
