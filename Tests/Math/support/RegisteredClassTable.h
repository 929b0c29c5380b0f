#pragma once

// The registered math classes as stored states name them: transcribed independently of the
// classes, with checks instantiated for each class and its interface.

#include "Core/ObjectsFactory.h"
#include "Core/TypeSerializer.h"
#include "Math/BinaryFunction.h"
#include "Math/BinaryFunctionComposition.h"
#include "Math/BinaryFunctionProxy.h"
#include "Math/BinaryFunctionsCombination.h"
#include "Math/Constant.h"
#include "Math/ConstantComposition.h"
#include "Math/ConstantsCombination.h"
#include "Math/Function.h"
#include "Math/FunctionProxy.h"
#include "Math/FunctionsCombination.h"
#include "Math/FunctionsComposition.h"
#include "Math/FunctionsOperation.h"

#include "SameValues.h"
#include "Storage.h"

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace MathTests {

struct RegisteredClass
{
    const char* classId;
    const char* interfaceId;
    // Creates the class through both keys and checks what comes back.
    std::function<void(const char*)> checkCreation;
    // Registers both factories once more; true if either was accepted.
    std::function<bool()> registerAgain;
    // Writes a default-built object with its type, reads it back through the storage and
    // compares the two.
    std::function<void(const char*, const Storage&)> roundTrip;
};

inline const char* const kInterfaceIds[] = {
    "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}",  // IFunction
    "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}",  // IBinaryFunction
    "{EAD44198-7EE3-4880-BC12-476597EF40AA}",  // IConstant
};

template <class I>
const char* TranscribedInterfaceId();
template <>
inline const char* TranscribedInterfaceId<Zephal::Math::IFunction>()
{
    return kInterfaceIds[0];
}
template <>
inline const char* TranscribedInterfaceId<Zephal::Math::IBinaryFunction>()
{
    return kInterfaceIds[1];
}
template <>
inline const char* TranscribedInterfaceId<Zephal::Math::IConstant>()
{
    return kInterfaceIds[2];
}

template <class C, class I>
void CheckCreation(const char* classId)
{
    using Zephal::Runtime::CreateObject;
    std::unique_ptr<C> asItself(static_cast<C*>(CreateObject(classId, classId)));
    ASSERT_NE(asItself, nullptr) << classId;
    EXPECT_STREQ(asItself->GetTypeName(), classId);

    std::unique_ptr<I> asInterface(static_cast<I*>(CreateObject(classId, TranscribedInterfaceId<I>())));
    ASSERT_NE(asInterface, nullptr) << classId;
    EXPECT_STREQ(asInterface->GetTypeName(), classId);
    EXPECT_NE(dynamic_cast<C*>(asInterface.get()), nullptr) << classId;

    for (const char* other : kInterfaceIds) {
        if (other != TranscribedInterfaceId<I>()) {
            EXPECT_EQ(CreateObject(classId, other), nullptr) << classId << " as " << other;
        }
    }
}

template <class I>
void RoundTripDefault(const char* classId, const Storage& storage)
{
    const std::string where = std::string(classId) + " through " + storage.name;
    const std::unique_ptr<I> made(Zephal::Runtime::CreateObjectAs<I>(classId));
    ASSERT_NE(made, nullptr) << where;
    const auto data = storage.make();
    const Zephal::Serialization::CTypeSerializer writer(made.get());
    ASSERT_TRUE(data->WriteObject("object", writer)) << where;
    const auto reopened = storage.reopen(*data);
    ASSERT_NE(reopened, nullptr) << where;
    Zephal::Serialization::TRuntimeDeSerializer<I> reader;
    ASSERT_TRUE(reopened->ReadObject("object", reader)) << where;
    const std::unique_ptr<I> read(reader.GetObject());
    ASSERT_NE(read, nullptr) << where;
    EXPECT_STREQ(read->GetTypeName(), classId);
    ExpectSameValues(*made, *read, where);
}

// The rows are built in one translation unit: each row instantiates its checks.
const std::vector<RegisteredClass>& RegisteredClasses();

}  // namespace MathTests
