#pragma once

namespace Zephal::Serialization {

class IReadDataStream;
class IWriteDataStream;

// An object that writes its state as named values into a stream; true on success.
class ISerialize
{
public:
    virtual bool Serialize(IWriteDataStream& stream) const = 0;
    virtual ~ISerialize() = default;
};

// An object that reads back the named values its Serialize wrote; true on success. Values absent
// from the stream leave what the object held before.
class IDeSerialize
{
public:
    virtual bool DeSerialize(const IReadDataStream& stream) = 0;
    virtual ~IDeSerialize() = default;
};

class ISerializable : public virtual ISerialize, public virtual IDeSerialize
{
};

// A serialisable object that names its concrete class, so that a reader can re-create it through the
// object registry. A null name means the object cannot be written with its type.
class ITypeSerializable : public virtual ISerializable
{
public:
    virtual const char* GetTypeName() const = 0;
};

}  // namespace Zephal::Serialization
