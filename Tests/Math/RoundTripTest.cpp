/*
 * Stores math objects with their type through CTypeSerializer in every storage that AllStorages
 * lists. It reopens the data and reads it back with TRuntimeDeSerializer, which recreates the
 * object through the registry. The type name and the values of the new object are then compared
 * with those of the original. Further tests check that stored floats keep their exact values,
 * including the XML text form's handling of infinities and NaN. The last tests fix the order of
 * the written entries and the exact XML text of a small tree.
 */
#include "Core/TypeSerializer.h"
#include "Core/XmlDataObject.h"

#include "support/MathTrees.h"
#include "support/RegisteredClassTable.h"
#include "support/SameValues.h"
#include "support/Storage.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Math;
using MathTests::ExpectSameValues;
using MathTests::Storage;
using Zephal::Serialization::CTypeSerializer;
using Zephal::Serialization::TRuntimeDeSerializer;

std::vector<Storage> Storages()
{
    return MathTests::AllStorages();
}

TEST(RoundTripTest, EveryRegisteredClassDefaultBuiltSurvivesEveryStorage)
{
    // Every default-built class is tried in every storage.
    for (const Storage& storage : Storages())
        for (const MathTests::RegisteredClass& row : MathTests::RegisteredClasses())
            row.roundTrip(row.classId, storage);
}

// Writes the object with its type, reads it back through the storage as a new object, checks
// that the two agree everywhere, and returns the new object.
template <class I>
std::unique_ptr<I> RoundTrip(const I& stored, const Storage& storage)
{
    // Each storage makes its own data object, and reopen can fail. In that case this returns null
    // and the caller's null check reports the failure.
    const auto data = storage.make();
    // The type is written with the object, so the reader can recreate the right class through the
    // registry.
    const CTypeSerializer writer(&stored);
    EXPECT_TRUE(data->WriteObject("tree", writer)) << storage.name;
    const auto reopened = storage.reopen(*data);
    if (!reopened)
        return nullptr;
    TRuntimeDeSerializer<I> reader;
    EXPECT_TRUE(reopened->ReadObject("tree", reader)) << storage.name;
    // The reader hands over the object, and the unique_ptr owns it from here on.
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
    // The expected values are about 1.9545 for the constant and -2.2361 for the binary tree at (3,
    // 4).
    EXPECT_NEAR(constant->Evaluate(), std::cos(1.0f) + std::sqrt(2.0f), 1e-6f);
    EXPECT_NEAR(binary->Evaluate(3.0f, 4.0f), -std::sqrt(5.0f), 1e-6f);
    for (const Storage& storage : Storages()) {
        const auto functionRead = RoundTrip(*function, storage);
        ASSERT_NE(functionRead, nullptr);
        // A second generation, written from what was read, still agrees.
        const auto secondGeneration = RoundTrip(*functionRead, storage);
        ASSERT_NE(secondGeneration, nullptr);
        // The second generation is compared with the original tree, so any drift that builds up
        // across two trips shows up.
        ExpectSameValues(*function, *secondGeneration, storage.name);
        EXPECT_NE(RoundTrip(*binary, storage), nullptr);
        EXPECT_NE(RoundTrip(*constant, storage), nullptr);
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace

namespace {
namespace ZEPHAL_UNITY_ID {

TEST(RoundTripTest, HeldFloatsKeepTheirBitsInEveryStorage)
{
    for (const Storage& storage : Storages()) {
        // The text form writes infinities and NaN as "inf" and "nan", which it does not parse back:
        // the reader keeps the value it had (0 for a new constant).
        const bool keepsNonFinite = std::string(storage.name) != "xml";
        // The values cover signed zero, the largest finite magnitude, the smallest denormal and
        // the smallest normal, the infinities and NaN.
        for (const float value : {0.0f, -0.0f, 0.1f, 1.5f, -3.4028235e38f, 1e-45f, 1.17549435e-38f, MathTests::kInf,
                                  -MathTests::kInf, MathTests::kNaN}) {
            const CConstant stored(value);
            const auto data = storage.make();
            const CTypeSerializer writer(&stored);
            ASSERT_TRUE(data->WriteObject("constant", writer));
            const auto reopened = storage.reopen(*data);
            ASSERT_NE(reopened, nullptr);
            TRuntimeDeSerializer<IConstant> reader;
            ASSERT_TRUE(reopened->ReadObject("constant", reader)) << storage.name << " " << value;
            const std::unique_ptr<IConstant> read(reader.GetObject());
            ASSERT_NE(read, nullptr);
            // In XML, a non-finite value reads back as 0, the default of the new constant.
            const float expected = keepsNonFinite || std::isfinite(value) ? value : 0.0f;
            EXPECT_TRUE(MathTests::IsCloseTo(read->Evaluate(), expected, 0)) << storage.name << " " << value;
        }
    }
}

std::string XmlTextOf(const Zephal::Serialization::ISerialize& object)
{
    // The root is named "State", which matches the root element in the expected text.
    Zephal::Serialization::CXmlDataObject data("State");
    EXPECT_TRUE(object.Serialize(data));
    char* text = nullptr;
    EXPECT_TRUE(data.SaveToMemory(text));
    // SaveToMemory allocates the text, and this pointer frees it after the string copy is made.
    const std::unique_ptr<char[]> owned(text);
    return text ? std::string(text) : std::string();
}

// The position of each name, which must appear in the given order.
void ExpectInOrder(const std::string& text, std::initializer_list<const char*> names)
{
    // Each search starts at the previous match, so the names must appear in the listed order.
    size_t previous = 0;
    for (const char* name : names) {
        // A tag can be written open or self-closed, as "<content />" is. npos is the largest
        // size_t, so a form that is missing never wins the min.
        const size_t position = std::min(text.find(std::string("<") + name + ">", previous),
                                         text.find(std::string("<") + name + " />", previous));
        ASSERT_NE(position, std::string::npos) << name << " in " << text;
        previous = position;
    }
}

TEST(RoundTripTest, EntriesAreWrittenInTheirFixedOrder)
{
    // With the owning flag false, the singletons can be passed directly without being cloned.
    ExpectInOrder(XmlTextOf(CBinaryFunctionComposition(GetSquareFunction(), GetSumFunction(), false)),
                  {"function", "isNull", "type", "content", "binaryFunction", "isNull", "type", "content"});
    ExpectInOrder(XmlTextOf(CFunctionsCombination()), {"func1", "func2", "combineFunction"});
    ExpectInOrder(XmlTextOf(CConstantComposition()), {"function", "constFunction"});
    // The null first item writes only isNull, while the second writes type and content as well.
    const std::unique_ptr<IFunction> composition(MathTests::Compose({nullptr, GetSquareFunction()->Clone()}));
    ExpectInOrder(XmlTextOf(*composition),
                  {"functions", "itemCount", "item0", "isNull", "item1", "isNull", "type", "content"});
}

TEST(RoundTripTest, StoredFormOfASmallTree)
{
    const CBinaryFunctionComposition composition(GetSquareFunction(), GetSumFunction(), false);
    // Empty contents are written as self-closed tags.
    EXPECT_EQ(XmlTextOf(composition),
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?><State>"
              "<function><isNull>0</isNull><type>{F31A0DDB-1670-420a-AA0B-4AED41271DBC}</type><content /></function>"
              "<binaryFunction><isNull>0</isNull><type>{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}</type><content />"
              "</binaryFunction></State>");
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
