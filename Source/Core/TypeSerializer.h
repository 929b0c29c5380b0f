#pragma once

#include "Core/DataStream.h"
#include "Core/ObjectsFactory.h"
#include "Core/Serializable.h"

#include <memory>

namespace Zephal::Serialization {

// Writes an object of a run-time chosen class so that TRuntimeDeSerializer can re-create it: "isNull",
// then, for an object, "type" (its class identifier) and "content" (what the object writes). Stops at
// the first failed write.
class CTypeSerializer : public virtual ISerialize
{
public:
    explicit CTypeSerializer(const ITypeSerializable* object = nullptr) : m_Object(object) {}

    bool Serialize(IWriteDataStream& stream) const override
    {
        const bool isNull = m_Object == nullptr;
        if (!stream.WriteBool("isNull", isNull))
            return false;
        if (isNull)
            return true;
        const char* type = m_Object->GetTypeName();
        // An object without a class identifier cannot be read back: the write is incomplete.
        if (type == nullptr)
            return false;
        if (!stream.WriteString("type", type))
            return false;
        return stream.WriteObject("content", *m_Object);
    }

private:
    const ITypeSerializable* m_Object;
};

// Reads an object written by CTypeSerializer: creates it through the object registry from its "type"
// and T's interface identifier (Runtime::TInterfaceIdentifier<T>), then lets it read "content". The
// reader never owns the object: after a successful read the caller takes it with GetObject.
template <class T>
class TRuntimeDeSerializer : public virtual IDeSerialize
{
public:
    TRuntimeDeSerializer() = default;
    TRuntimeDeSerializer(const TRuntimeDeSerializer& other) : m_Object(other.m_Object) {}
    TRuntimeDeSerializer& operator=(const TRuntimeDeSerializer& other)
    {
        m_Object = other.m_Object;
        return *this;
    }

    // The object of the last successful read (null for a stored null object, or after a failure).
    T* GetObject() const { return m_Object; }

    bool DeSerialize(const IReadDataStream& stream) override
    {
        m_Object = nullptr;  // an earlier object belongs to whoever took it
        bool isNull = false;
        if (!stream.ReadBool("isNull", isNull))
            return false;
        if (isNull)
            return true;
        char* typeText = nullptr;
        if (!stream.ReadString("type", typeText))
            return false;
        const std::unique_ptr<char[]> type(typeText);
        std::unique_ptr<T> object(Runtime::CreateObjectAs<T>(type.get()));
        if (object == nullptr)
            return false;
        IDeSerialize& content = *object;
        if (!stream.ReadObject("content", content))
            return false;
        m_Object = object.release();
        return true;
    }

private:
    T* m_Object = nullptr;
};

}  // namespace Zephal::Serialization
