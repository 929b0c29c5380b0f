/*
 * Tests the wrappers that move a CNamedAttributes set through a data stream. The stored form is an
 * int "count", then one nested object per item under its decimal index, each holding "name" and
 * "value" strings. CStoredForm writes that form by hand, with the count optional and items able to
 * be damaged. That lets the tests check three things: damaged input fails and leaves the target
 * untouched, a missing count empties the set, and extra items or repeated names are handled.
 * PairsOf turns a set into a sorted map so two sets compare regardless of order.
 */
#include "Core/NamedAttributesSerializer.h"
#include "Core/MemDataObject.h"
#include "Core/NamedAttributes.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Containers::CNamedAttributes;
using Zephal::Containers::IConstNamedAttributes;
using Zephal::Containers::IConstValueIterator;
using Zephal::Serialization::CMemDataObject;
using Zephal::Serialization::CNamedAttributesDeSerializer;
using Zephal::Serialization::CNamedAttributesSerializer;
using Zephal::Serialization::IReadDataStream;
using Zephal::Serialization::ISerialize;
using Zephal::Serialization::IWriteDataStream;

std::map<std::string, std::string> PairsOf(const IConstNamedAttributes& attributes)
{
    std::map<std::string, std::string> pairs;
    std::unique_ptr<IConstValueIterator<const char*>> names(attributes.GetNamesIterator());
    std::unique_ptr<IConstValueIterator<const char*>> values(attributes.GetValuesIterator());
    // The names and values iterators advance in step, so the k-th value belongs to the k-th name.
    for (names->First(), values->First(); !names->IsDone(); names->Next(), values->Next())
        pairs[names->GetValue()] = values->GetValue();
    return pairs;
}

CNamedAttributes Sample()
{
    CNamedAttributes attributes;
    attributes.SetValue("file", "knob.png");
    // An empty value checks that "" survives as a value of its own.
    attributes.SetValue("empty", "");
    return attributes;
}

// A hand-made stored form, to damage it in controlled ways.
class CStoredForm : public ISerialize
{
public:
    struct CItem
    {
        const char* key;
        const char* name;  // null: not written
        const char* value;
    };

    CStoredForm(bool writeCount, int count, std::initializer_list<CItem> items)
        : m_WriteCount(writeCount), m_Count(count), m_Items(items)
    {
    }

    bool Serialize(IWriteDataStream& stream) const override
    {
        if (m_WriteCount)
            stream.WriteInt("count", m_Count);
        for (const CItem& item : m_Items) {
            // CPart refers to the item by reference; it lives only for this WriteObject call,
            // while m_Items still holds the item.
            CPart part(item);
            stream.WriteObject(item.key, part);
        }
        return true;
    }

private:
    class CPart : public ISerialize
    {
    public:
        explicit CPart(const CItem& item) : m_Item(item) {}
        bool Serialize(IWriteDataStream& stream) const override
        {
            if (m_Item.name)
                stream.WriteString("name", m_Item.name);
            if (m_Item.value)
                stream.WriteString("value", m_Item.value);
            return true;
        }

    private:
        const CItem& m_Item;
    };

    bool m_WriteCount;
    int m_Count;
    std::vector<CItem> m_Items;
};

TEST(NamedAttributesSerializerTest, RoundTripsThroughAMemoryObject)
{
    const CNamedAttributes source = Sample();
    CMemDataObject memory;
    EXPECT_TRUE(memory.WriteObject("attributes", CNamedAttributesSerializer(source)));

    CNamedAttributes target;
    // The "stale" entry must be gone afterwards, so reading replaces the set instead of merging
    // into it.
    target.SetValue("stale", "gone");
    CNamedAttributesDeSerializer reader(target);
    ASSERT_TRUE(memory.ReadObject("attributes", reader));
    EXPECT_EQ(PairsOf(target), PairsOf(source));

    // And once more through the memory object's own stored form.
    CMemDataObject copy;
    // Nesting the memory object stores it through its own stored form, and the attributes must
    // survive that second layer.
    ASSERT_TRUE(copy.WriteObject("kept", memory));
    CMemDataObject restored;
    ASSERT_TRUE(copy.ReadObject("kept", restored));
    CNamedAttributes again;
    CNamedAttributesDeSerializer againReader(again);
    ASSERT_TRUE(restored.ReadObject("attributes", againReader));
    EXPECT_EQ(PairsOf(again), PairsOf(source));
}

TEST(NamedAttributesSerializerTest, WritesCountThenNumberedNamedValues)
{
    CNamedAttributes single;
    single.SetValue("id", "gain");
    CMemDataObject memory;
    ASSERT_TRUE(CNamedAttributesSerializer(single).Serialize(memory));
    int count = -1;
    EXPECT_TRUE(memory.ReadInt("count", count));
    EXPECT_EQ(count, 1);

    class CNameAndValue : public Zephal::Serialization::IDeSerialize
    {
    public:
        bool DeSerialize(const IReadDataStream& stream) override
        {
            char* name = nullptr;
            char* value = nullptr;
            // Both pointers start null, so delete[] is harmless whichever read failed.
            const bool ok = stream.ReadString("name", name) && stream.ReadString("value", value);
            m_Name = name ? name : "";
            m_Value = value ? value : "";
            delete[] name;
            delete[] value;
            return ok;
        }
        std::string m_Name;
        std::string m_Value;
    } item;
    // The first item is stored under the index "0".
    ASSERT_TRUE(memory.ReadObject("0", item));
    EXPECT_EQ(item.m_Name, "id");
    EXPECT_EQ(item.m_Value, "gain");

    CMemDataObject empty;
    ASSERT_TRUE(CNamedAttributesSerializer(CNamedAttributes()).Serialize(empty));
    EXPECT_TRUE(empty.ReadInt("count", count));
    EXPECT_EQ(count, 0);
}

TEST(NamedAttributesSerializerTest, WithoutCountTheSetIsEmptied)
{
    CMemDataObject memory;
    CNamedAttributes target = Sample();
    // A missing count is not an error: the call succeeds and the target ends up empty.
    EXPECT_TRUE(CNamedAttributesDeSerializer(target).DeSerialize(memory));
    EXPECT_EQ(target.GetCount(), 0);
}

TEST(NamedAttributesSerializerTest, DamagedInputFailsAndChangesNothing)
{
    const CStoredForm cases[] = {
        CStoredForm(true, -1, {}),
        CStoredForm(true, -2147483647 - 1, {}),
        CStoredForm(true, 2147483647, {{"0", "a", "1"}}),              // far more than stored
        CStoredForm(true, 2, {{"0", "a", "1"}}),                       // item 1 missing
        CStoredForm(true, 2, {{"0", "a", "1"}, {"1", nullptr, "2"}}),  // name missing
        CStoredForm(true, 1, {{"0", "a", nullptr}}),                   // value missing
    };
    for (const CStoredForm& form : cases) {
        CMemDataObject memory;
        form.Serialize(memory);
        CNamedAttributes target = Sample();
        EXPECT_FALSE(CNamedAttributesDeSerializer(target).DeSerialize(memory));
        // Comparing with a fresh Sample shows that each failed read left the set exactly as it
        // was.
        EXPECT_EQ(PairsOf(target), PairsOf(Sample()));
    }

    // A stored item of another kind under the item's key is damage as well.
    CMemDataObject memory;
    memory.WriteInt("count", 1);
    // Key "0" holds an int instead of a nested object.
    memory.WriteInt("0", 5);
    CNamedAttributes target = Sample();
    EXPECT_FALSE(CNamedAttributesDeSerializer(target).DeSerialize(memory));
    EXPECT_EQ(PairsOf(target), PairsOf(Sample()));
}

TEST(NamedAttributesSerializerTest, ZeroCountAndExtraItems)
{
    CMemDataObject memory;
    // With count 0 the stored item is ignored and the target is emptied.
    CStoredForm(true, 0, {{"0", "ignored", "x"}}).Serialize(memory);
    CNamedAttributes target = Sample();
    EXPECT_TRUE(CNamedAttributesDeSerializer(target).DeSerialize(memory));
    EXPECT_EQ(target.GetCount(), 0);

    CMemDataObject duplicate;
    CStoredForm(true, 2, {{"0", "a", "1"}, {"1", "a", "2"}}).Serialize(duplicate);
    EXPECT_TRUE(CNamedAttributesDeSerializer(target).DeSerialize(duplicate));
    // Two items named "a": the later value, "2", is the one kept.
    EXPECT_EQ(PairsOf(target), (std::map<std::string, std::string>{{"a", "2"}}));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
