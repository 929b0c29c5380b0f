/*
 * Checks several container adapters. One collection owns concrete elements but publishes them
 * through an interface vector. A value vector stores texts in its own string type and hands back
 * plain pointers. Holders build their object inside a base class, and iterators present standard
 * containers through the library's iterator interface. The tests reach each adapter through the
 * interface types its callers use.
 */
#include "Core/CharString.h"
#include "Core/DynamicCollection.h"
#include "Core/Holder.h"
#include "Core/StdIterator.h"
#include "Core/ValueVector.h"

#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Containers::IConstIterator;
using Zephal::Containers::IConstValueVector;
using Zephal::Containers::IConstVector;
using Zephal::Containers::IIterator;
using Zephal::Containers::IVector;
using Zephal::Containers::TStdConstIterator;
using Zephal::Containers::TStdIterator;
using Zephal::Containers::TStdPairSecondPointerAccess;
using Zephal::Containers::TStdPointerAccess;
using Zephal::Containers::TValueVector;
using Zephal::Core::CCharString;
using Zephal::Core::THolder;
using Zephal::Core::TRefHolder;
using Zephal::CoreUtilities::TDynamicCollection;

class IName
{
public:
    virtual const char* GetName() const = 0;
    virtual void SetName(const char* name) = 0;
    virtual ~IName() = default;
};

class CName : public IName
{
public:
    const char* GetName() const override { return m_Name; }
    void SetName(const char* name) override { m_Name = name; }

private:
    CCharString m_Name;
};

TEST(DynamicCollectionTest, PublishesElementsThroughTheirInterface)
{
    // Three default CName elements, seen as IName. An unset name reads as the empty text.
    TDynamicCollection<CName, IName> names(3);
    IVector<IName>& vector = names;
    ASSERT_EQ(vector.GetCount(), 3);
    vector.GetAt(1).SetName("second");
    const IConstVector<IName>& readOnly = names;
    EXPECT_STREQ(readOnly.GetAt(1).GetName(), "second");
    EXPECT_STREQ(readOnly.GetAt(0).GetName(), "");

    // Resizing to 5 keeps the existing elements, so the name set at index 1 survives.
    names.GetVector().Resize(5, false);  // the owner resizes the vector itself
    EXPECT_EQ(vector.GetCount(), 5);
    EXPECT_STREQ(vector.GetAt(1).GetName(), "second");

    // The copy has its own elements, so renaming index 1 in the copy leaves the original's
    // 'second' unchanged.
    TDynamicCollection<CName, IName> copy(names);
    copy.GetAt(1).SetName("changed");
    EXPECT_EQ(copy.GetCount(), 5);
    EXPECT_STREQ(names.GetAt(1).GetName(), "second");
}

TEST(ValueVectorTest, TextsAreStoredAsCopies)
{
    // Elements are kept as CCharString and handed out as const char*. The stored text therefore
    // does not follow the source string when it is overwritten, and a null is kept as the empty
    // text.
    TValueVector<const char*, CCharString> texts(2);
    std::string source = "first";
    texts.SetAt(0, source.c_str());
    texts.SetAt(1, nullptr);
    source = "overwritten";
    const IConstValueVector<const char*>& readOnly = texts;
    EXPECT_EQ(readOnly.GetCount(), 2);
    EXPECT_STREQ(readOnly.GetAt(0), "first");
    EXPECT_STREQ(readOnly.GetAt(1), "");
}

struct CPair
{
    explicit CPair(int a, std::string b) : first(a), second(std::move(b)) {}
    int first;
    std::string second;
};

// The trailing 1 lets the class derive twice from TRefHolder. The vector base is built from (3,
// 7), so its size is 3 and the string base holds '3'.
class CHoldsFirst : public TRefHolder<std::vector<int>>, public TRefHolder<std::string, 1>
{
public:
    // The held vector exists before the second base is built from it.
    CHoldsFirst()
        : TRefHolder<std::vector<int>>(3, 7), TRefHolder<std::string, 1>(
                                                  std::to_string(TRefHolder<std::vector<int>>::GetHeld().size()))
    {
    }
};

TEST(HolderTest, HoldsOneObjectBuiltBeforeTheNextBase)
{
    // The constructor arguments are passed through to the held CPair.
    THolder<CPair> holder(1, "one");
    EXPECT_EQ(holder.GetHeld().second, "one");
    const CHoldsFirst both;
    const TRefHolder<std::string, 1>& second = both;
    EXPECT_EQ(second.GetHeld(), "3");
}

std::vector<int> Collect(IConstIterator<int>& iterator)
{
    std::vector<int> items;
    for (iterator.First(); !iterator.IsDone(); iterator.Next())
        items.push_back(iterator.GetCurrent());
    return items;
}

TEST(StdIteratorTest, WalksAListFromFirstToEnd)
{
    const std::list<int> values{3, 1, 4};
    TStdConstIterator<int, std::list<int>> iterator(values);
    // A fresh iterator sits before the first item, so IsDone is already true before First is
    // called.
    EXPECT_TRUE(iterator.IsDone());  // before the first item
    EXPECT_EQ(Collect(iterator), (std::vector<int>{3, 1, 4}));
    iterator.Next();  // past the end stays done
    EXPECT_TRUE(iterator.IsDone());
    // Reset goes back to the position before the first item, not to the first item itself.
    iterator.Reset();
    EXPECT_TRUE(iterator.IsDone());
    iterator.Next();  // from before the first item: the first item
    ASSERT_FALSE(iterator.IsDone());
    EXPECT_EQ(iterator.GetCurrent(), 3);

    const std::list<int> empty;
    TStdConstIterator<int, std::list<int>> none(empty);
    EXPECT_TRUE(Collect(none).empty());
}

TEST(StdIteratorTest, WritableIteratorOverPointersAndMaps)
{
    int a = 1;
    int b = 2;
    std::list<int*> pointers{&a, &b};
    // The access policy dereferences each stored pointer, so writing through GetCurrent changes a
    // and b themselves.
    TStdIterator<int, std::list<int*>, TStdPointerAccess<int>> iterator(pointers);
    IIterator<int>& writable = iterator;
    for (writable.First(); !writable.IsDone(); writable.Next())
        writable.GetCurrent() *= 10;
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 20);

    std::unordered_map<std::string, int*> byName{{"a", &a}, {"b", &b}};
    // This policy reads the pointer held in each map entry's second. The map's order is
    // unspecified, so the test sums the values instead of listing them.
    TStdConstIterator<int, std::unordered_map<std::string, int*>, TStdPairSecondPointerAccess<int>> values(byName);
    int sum = 0;
    for (values.First(); !values.IsDone(); values.Next())
        sum += values.GetCurrent();
    EXPECT_EQ(sum, 30);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
