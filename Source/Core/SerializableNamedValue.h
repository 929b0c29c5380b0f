#pragma once

#include "Core/CharString.h"
#include "Core/DataStream.h"
#include "Core/Serializable.h"
#include "Core/TypeSerializer.h"

#include <type_traits>

namespace Zephal::Serialization {

namespace NamedValueDetail {

// Reads "name" into the holder's name; true when it was stored.
inline bool ReadName(const IReadDataStream& stream, Core::CCharString& name)
{
    char* text = nullptr;
    if (!stream.ReadString("name", text))
        return false;
    name.Attach(text);
    return true;
}

inline bool WriteValue(IWriteDataStream& stream, const int& value)
{
    return stream.WriteInt("value", value);
}
inline bool WriteValue(IWriteDataStream& stream, const float& value)
{
    return stream.WriteFloat("value", value);
}
inline bool WriteValue(IWriteDataStream& stream, const Core::CCharString& value)
{
    return stream.WriteString("value", value.GetString());
}
inline bool ReadValue(const IReadDataStream& stream, int& value)
{
    return stream.ReadInt("value", value);
}
inline bool ReadValue(const IReadDataStream& stream, float& value)
{
    return stream.ReadFloat("value", value);
}

// Texts are kept in the system's string.
template <class T>
struct TStorage
{
    using Type = T;
};
template <>
struct TStorage<char*>
{
    using Type = Core::CCharString;
};

}  // namespace NamedValueDetail

// A named value stored as "name" and "value". Instances: int, float and char* (held as a string).
template <class T>
class TSerializableNamedValue : public virtual ISerializable
{
public:
    using ValueType = typename NamedValueDetail::TStorage<T>::Type;

    TSerializableNamedValue() = default;
    TSerializableNamedValue(const char* name, const ValueType& value) : m_Name(name), m_Value(value) {}

    const Core::CCharString& GetName() const { return m_Name; }
    const ValueType& GetValue() const { return m_Value; }
    void SetName(const char* name) { m_Name.SetString(name); }
    void SetValue(const ValueType& value) { m_Value = value; }

    bool Serialize(IWriteDataStream& stream) const override
    {
        const bool nameWritten = stream.WriteString("name", m_Name.GetString());
        return NamedValueDetail::WriteValue(stream, m_Value) && nameWritten;
    }

    // True only when both "name" and "value" were read. A text value is read only together with its
    // name: without "name" the text stays, without "value" it becomes empty.
    bool DeSerialize(const IReadDataStream& stream) override
    {
        const bool nameRead = NamedValueDetail::ReadName(stream, m_Name);
        if constexpr (std::is_same_v<ValueType, Core::CCharString>) {
            if (!nameRead)
                return false;
            char* text = nullptr;
            const bool valueRead = stream.ReadString("value", text);
            m_Value.Attach(valueRead ? text : nullptr);
            return valueRead;
        } else {
            const bool valueRead = NamedValueDetail::ReadValue(stream, m_Value);
            return nameRead && valueRead;
        }
    }

private:
    Core::CCharString m_Name;
    ValueType m_Value{};
};

// A name and an existing object (not owned, never null), stored as "name" and the nested "value";
// reading fills the same object.
template <class T>
class TSerializableNamedPointer : public virtual ISerializable
{
public:
    TSerializableNamedPointer(const char* name, T* object) : m_Name(name), m_Object(object) {}

    const Core::CCharString& GetName() const { return m_Name; }
    T* GetObject() const { return m_Object; }

    bool Serialize(IWriteDataStream& stream) const override
    {
        const bool nameWritten = stream.WriteString("name", m_Name.GetString());
        return stream.WriteObject("value", *m_Object) && nameWritten;
    }

    bool DeSerialize(const IReadDataStream& stream) override
    {
        const bool nameRead = NamedValueDetail::ReadName(stream, m_Name);
        return stream.ReadObject("value", *m_Object) && nameRead;
    }

private:
    Core::CCharString m_Name;
    T* m_Object;
};

// A name and an object of a run-time chosen class (T is its interface), stored as "name" and the
// typed object "value" ("isNull", "type", "content"). The holder does not delete its object when it
// goes; DeSerialize deletes the one it held and takes the one it reads (the owner's to delete).
template <class T>
class TSerializableNamedTypedPointer : public virtual ISerializable
{
public:
    TSerializableNamedTypedPointer() = default;
    TSerializableNamedTypedPointer(const char* name, T* object) : m_Name(name), m_Object(object) {}

    const Core::CCharString& GetName() const { return m_Name; }
    T* GetObject() const { return m_Object; }
    void SetObject(T* object) { m_Object = object; }

    bool Serialize(IWriteDataStream& stream) const override
    {
        const bool nameWritten = stream.WriteString("name", m_Name.GetString());
        return stream.WriteObject("value", CTypeSerializer(m_Object)) && nameWritten;
    }

    // True only when both names were read and an object resulted.
    bool DeSerialize(const IReadDataStream& stream) override
    {
        delete m_Object;
        m_Object = nullptr;
        const bool nameRead = NamedValueDetail::ReadName(stream, m_Name);
        TRuntimeDeSerializer<T> reader;
        const bool valueRead = stream.ReadObject("value", reader);
        m_Object = reader.GetObject();
        return nameRead && valueRead && m_Object != nullptr;
    }

private:
    Core::CCharString m_Name;
    T* m_Object = nullptr;
};

}  // namespace Zephal::Serialization
