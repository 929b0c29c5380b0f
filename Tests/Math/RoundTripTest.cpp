#include "Core/TypeSerializer.h"

#include "MathTrees.h"
#include "RegisteredClassTable.h"
#include "SameValues.h"
#include "Storage.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace Zephal::Math;
using MathTests::ExpectSameValues;
using MathTests::Storage;
using Zephal::Serialization::CTypeSerializer;
using Zephal::Serialization::TRuntimeDeSerializer;

std::vector<Storage> Storages()
{
    return MathTests::MemoryStorages();
}

TEST(RoundTripTest, EveryRegisteredClassDefaultBuiltSurvivesEveryStorage)
{
    for (const Storage& storage : Storages())
        for (const MathTests::RegisteredClass& row : MathTests::RegisteredClasses())
            row.roundTrip(row.classId, storage);
}

// Writes the object with its type, reads it back through the storage as a new object, checks
// that the two agree everywhere, and returns the new object.
template <class I>
std::unique_ptr<I> RoundTrip(const I& stored, const Storage& storage)
{
    const auto data = storage.make();
    const CTypeSerializer writer(&stored);
    EXPECT_TRUE(data->WriteObject("tree", writer)) << storage.name;
    const auto reopened = storage.reopen(*data);
    if (!reopened)
        return nullptr;
    TRuntimeDeSerializer<I> reader;
    EXPECT_TRUE(reopened->ReadObject("tree", reader)) << storage.name;
    std::unique_ptr<I> read(reader.GetObject());
    if (read) {
        EXPECT_STREQ(read->GetTypeName(), stored.GetTypeName());
        ExpectSameValues(stored, *read, storage.name);
    }
    return read;
}

TEST(RoundTripTest, NestedTreesAreRecreatedThroughTheRegistryAndEvaluateIdentically)
{
    const auto function = MathTests::MakeFunctionTree();
    const auto binary = MathTests::MakeBinaryFunctionTree();
    const auto constant = MathTests::MakeConstantTree();
    EXPECT_NEAR(constant->Evaluate(), std::cos(1.0f) + std::sqrt(2.0f), 1e-6f);
    EXPECT_NEAR(binary->Evaluate(3.0f, 4.0f), -std::sqrt(5.0f), 1e-6f);
    for (const Storage& storage : Storages()) {
        const auto functionRead = RoundTrip(*function, storage);
        ASSERT_NE(functionRead, nullptr);
        // A second generation, written from what was read, still agrees.
        const auto secondGeneration = RoundTrip(*functionRead, storage);
        ASSERT_NE(secondGeneration, nullptr);
        ExpectSameValues(*function, *secondGeneration, storage.name);
        EXPECT_NE(RoundTrip(*binary, storage), nullptr);
        EXPECT_NE(RoundTrip(*constant, storage), nullptr);
    }
}

}  // namespace
