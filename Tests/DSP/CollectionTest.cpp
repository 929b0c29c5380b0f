/*
 * Tests TCollection and TPointersValueVector with CNamed, whose static s_Live count shows how many
 * instances exist, so copies and deletions can be seen. TCollection must hold its own copies of a
 * source array, or default elements when given none. TPointersValueVector must leave the pointers
 * placed in its vector alone but delete the clones that SetAt makes.
 */
#include "DSP/Collection.h"
#include "DSP/PointersValueVector.h"

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

class INamed
{
public:
    virtual int GetValue() const = 0;
    virtual ~INamed() = default;
};

// Counts its live instances.
class CNamed : public INamed
{
public:
    // The default value 7 is what a collection built without an array holds.
    CNamed(int value = 7) : m_Value(value) { ++s_Live; }
    CNamed(const CNamed& other) : m_Value(other.m_Value) { ++s_Live; }
    ~CNamed() override { --s_Live; }
    int GetValue() const override { return m_Value; }
    void SetValue(int value) { m_Value = value; }
    // Clone goes through the copy constructor, so each clone also counts in s_Live.
    virtual CNamed* Clone() const { return new CNamed(*this); }

    // An inline static member: one counter shared by all instances, defined in the class.
    static inline int s_Live = 0;

private:
    int m_Value;
};

using Zephal::CoreUtilities::TCollection;

TEST(CollectionTest, HoldsIndependentCopiesAndDeletesOnlyThem)
{
    CNamed source[1] = {CNamed(3)};
    // live is read after source exists, so only the collection's copy raises the count, by 1.
    const int live = CNamed::s_Live;
    {
        TCollection<CNamed, INamed> collection(1, source);
        EXPECT_EQ(CNamed::s_Live, live + 1);
        ASSERT_EQ(collection.GetCount(), 1);
        // Changing the collection's element leaves source[0] at 3, so the element is a copy.
        static_cast<CNamed&>(collection.GetAt(0)).SetValue(9);
        EXPECT_EQ(collection.GetAt(0).GetValue(), 9);
        EXPECT_EQ(source[0].GetValue(), 3);
    }
    // Leaving the scope deletes the copy and not the source.
    EXPECT_EQ(CNamed::s_Live, live);
    EXPECT_EQ(source[0].GetValue(), 3);
}

TEST(CollectionTest, WithoutAnArrayHoldsDefaultElements)
{
    using CNamedCollection = TCollection<CNamed, INamed>;
    CNamedCollection collection(3, nullptr);
    ASSERT_EQ(collection.GetCount(), 3);
    const CNamedCollection& seen = collection;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(seen.GetAt(i).GetValue(), 7);
    // Counts of 0 and -2 both give an empty collection.
    EXPECT_EQ((TCollection<CNamed, INamed>(0, nullptr).GetCount()), 0);
    EXPECT_EQ((TCollection<CNamed, INamed>(-2, nullptr).GetCount()), 0);
}

using Zephal::Containers::TPointersValueVector;

TEST(PointersValueVectorTest, OwnerPointersOutliveTheVector)
{
    CNamed a(1), b(2);
    {
        TPointersValueVector<CNamed> vector;
        EXPECT_EQ(vector.GetCount(), 0);
        vector.GetVector().Resize(2, false);
        vector.GetVector()[0] = &a;
        vector.GetVector()[1] = &b;
        EXPECT_EQ(vector.GetCount(), 2);
        // GetAt returns the object pointed to, not a copy.
        EXPECT_EQ(&vector.GetAt(1), &b);
    }
    // a and b keep their values after the vector is gone.
    EXPECT_EQ(a.GetValue(), 1);
    EXPECT_EQ(b.GetValue(), 2);
}

TEST(PointersValueVectorTest, SetValueStoresACloneThatNeverLeaks)
{
    CNamed a(1), b(2);
    const int live = CNamed::s_Live;
    {
        TPointersValueVector<CNamed> vector;
        vector.GetVector().Resize(3, false);
        vector.GetVector()[0] = &a;
        // SetAt stores a clone: a new address and one more live instance.
        vector.SetAt(2, b);
        EXPECT_NE(&vector.GetAt(2), &b);
        EXPECT_EQ(vector.GetAt(2).GetValue(), 2);
        EXPECT_EQ(CNamed::s_Live, live + 1);
        vector.SetAt(2, a);  // the previous clone goes
        // The count stays at live + 1: one clone made and one deleted.
        EXPECT_EQ(CNamed::s_Live, live + 1);
        EXPECT_EQ(vector.GetAt(2).GetValue(), 1);
    }
    // Destroying the vector deletes its clone; a, placed at index 0, stays alive.
    EXPECT_EQ(CNamed::s_Live, live);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
