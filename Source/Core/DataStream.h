#pragma once

namespace Zephal::Serialization {

class ISerialize;
class IDeSerialize;

// Counts read from stored data (list sizes, item counts) above this are treated as damage: the read
// fails instead of allocating or looping without bound.
constexpr int kMaxStoredCount = 1 << 20;

// Named, typed reads of one level of stored values. A read of an absent name, or of a null name,
// returns false and leaves the destination as it was, so callers preset defaults and read over them.
// Texts and blocks handed out are new arrays that the caller frees with array delete.
class IReadDataStream
{
public:
    virtual bool ReadBool(const char* name, bool& value) const = 0;
    virtual bool ReadInt(const char* name, int& value) const = 0;
    virtual bool ReadFloat(const char* name, float& value) const = 0;
    virtual bool ReadDouble(const char* name, double& value) const = 0;
    // A new NUL-terminated copy; null only when a null text was written to a memory stream.
    virtual bool ReadString(const char* name, char*& text) const = 0;
    // A new copy of the block and its size; an empty block may come back as null with size 0.
    virtual bool ReadData(const char* name, void*& data, int& size) const = 0;
    // Lets the object read the nested level stored under the name; its result is the read's.
    virtual bool ReadObject(const char* name, IDeSerialize& object) const = 0;
    virtual ~IReadDataStream() = default;
};

// Named, typed writes into one level. A write replaces what the level held under the name, so a name
// occurs at most once per level.
class IWriteDataStream
{
public:
    virtual bool WriteBool(const char* name, const bool& value) = 0;
    virtual bool WriteInt(const char* name, const int& value) = 0;
    virtual bool WriteFloat(const char* name, const float& value) = 0;
    virtual bool WriteDouble(const char* name, const double& value) = 0;
    virtual bool WriteString(const char* name, const char* text) = 0;
    virtual bool WriteData(const char* name, const void* data, int size) = 0;
    // Creates a nested level under the name and lets the object write itself into it.
    virtual bool WriteObject(const char* name, const ISerialize& object) = 0;
    virtual ~IWriteDataStream() = default;
};

class IReadWriteDataStream : public virtual IReadDataStream, public virtual IWriteDataStream
{
};

}  // namespace Zephal::Serialization
