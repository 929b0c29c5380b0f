#pragma once

#include "Core/DataStream.h"
#include "Core/ObjectsFactory.h"
#include "Core/Serializable.h"
#include "Math/FunctionClassesRegistration.h"
#include "Math/FunctionModel.h"

#include <memory>

namespace MathTests {

// A new object of the class, created through the registry as interface I; null when the
// registry does not create it.
template <class I>
std::unique_ptr<I> Create(const char* classId)
{
    Zephal::Math::RegisterFunctionClasses();
    return std::unique_ptr<I>(static_cast<I*>(Zephal::Runtime::CreateObject(classId, I::GetInterfaceIdentifier())));
}

// Writes nothing: an empty nested object.
class CEmptyWriter : public Zephal::Serialization::ISerialize
{
public:
    bool Serialize(Zephal::Serialization::IWriteDataStream&) const override { return true; }
};

// A held-object entry that says there is no object.
class CNullEntryWriter : public Zephal::Serialization::ISerialize
{
public:
    bool Serialize(Zephal::Serialization::IWriteDataStream& stream) const override
    {
        return stream.WriteBool("isNull", true);
    }
};

// A held-object entry naming any type, with an empty content.
class CTypedEntryWriter : public Zephal::Serialization::ISerialize
{
public:
    explicit CTypedEntryWriter(const char* type) : m_Type(type) {}
    bool Serialize(Zephal::Serialization::IWriteDataStream& stream) const override
    {
        const CEmptyWriter content;
        return stream.WriteBool("isNull", false) && stream.WriteString("type", m_Type) &&
               stream.WriteObject("content", content);
    }

private:
    const char* m_Type;
};

}  // namespace MathTests
