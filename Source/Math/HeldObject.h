#pragma once

#include "Core/DataStream.h"
#include "Core/Serializable.h"
#include "Core/TypeSerializer.h"

namespace Zephal::Math {

// How a holder writes and reads a sub-object of a run-time chosen class: a nested entry with
// "isNull", then "type" (the class identifier) and "content" (the object's own state).

inline bool WriteHeldObject(Serialization::IWriteDataStream& stream, const char* name,
                            const Serialization::ITypeSerializable* object)
{
    const Serialization::CTypeSerializer writer(object);
    return stream.WriteObject(name, writer);
}

// Reads the entry into a new object of interface I; the caller owns it. Succeeds with no object
// when the entry says "isNull"; on failure object is null.
template <class I>
bool ReadHeldObject(const Serialization::IReadDataStream& stream, const char* name, I*& object)
{
    Serialization::TRuntimeDeSerializer<I> reader;
    const bool read = stream.ReadObject(name, reader);
    object = reader.GetObject();
    if (!read && object) {
        delete object;
        object = nullptr;
    }
    return read;
}

// The same for a part that must be present: an entry that says "isNull" counts as a failed
// read, so that the holder takes its fallback instead of keeping no object.
template <class I>
bool ReadRequiredObject(const Serialization::IReadDataStream& stream, const char* name, I*& object)
{
    return ReadHeldObject(stream, name, object) && object != nullptr;
}

}  // namespace Zephal::Math
