/*
 * Tests for holders that pair a pointer with an ownership flag. TOwnership deletes its object on
 * release only when the flag is exactly 1. TOwnershipWithClone clones on copy instead of sharing,
 * and TDestroyAdapter always deletes. CTracked counts live instances. The fixture zeroes that
 * count before each test and requires zero afterwards, so every test must delete whatever a holder
 * left alive.
 */
#include "Core/Ownership.h"

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Core::IDestroy;
using Zephal::Core::IVoid;
using Zephal::Core::TOwnership;
using Zephal::Core::TOwnershipWithClone;
using Zephal::CoreUtilities::TDestroyAdapter;

// Counts live instances, so tests see exactly which objects a holder deleted.
class CTracked
{
public:
    explicit CTracked(int value = 0) : m_Value(value) { ++s_Live; }
    virtual ~CTracked() { --s_Live; }
    // Returns a new tracked object with the same value, which raises s_Live by one.
    virtual CTracked* Clone() const { return new CTracked(m_Value); }
    int GetValue() const { return m_Value; }

    static int s_Live;

private:
    int m_Value;
};

int CTracked::s_Live = 0;

class OwnershipTest : public ::testing::Test
{
protected:
    void SetUp() override { CTracked::s_Live = 0; }
    // Any object left undeleted by a test fails this check.
    void TearDown() override { EXPECT_EQ(CTracked::s_Live, 0); }
};

TEST_F(OwnershipTest, DeletesOnlyWhenTheFlagIsExactlyOne)
{
    struct Case
    {
        int owned;
        bool deletes;
    } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const Case& c : cases) {
        CTracked* object = new CTracked;
        {
            TOwnership<CTracked> holder(object, c.owned);
            EXPECT_EQ(holder.Get(), object);
            // Release clears the pointer, and the flag then reads 1 whatever it was before.
            holder.Release();
            EXPECT_EQ(holder.Get(), nullptr);
            EXPECT_EQ(holder.GetOwned(), 1);
        }
        EXPECT_EQ(CTracked::s_Live, c.deletes ? 0 : 1) << c.owned;
        // The object the holder did not delete is freed here, to satisfy TearDown.
        if (!c.deletes)
            delete object;
    }
}

TEST_F(OwnershipTest, DestructorReleases)
{
    CTracked kept;
    {
        TOwnership<CTracked> owned(new CTracked, 1);
        TOwnership<CTracked> borrowed(&kept, 0);
        // A default holder has a null pointer and flag 0.
        TOwnership<const CTracked> empty;
        EXPECT_EQ(empty.Get(), nullptr);
        EXPECT_EQ(empty.GetOwned(), 0);
        // Both the owned object and kept are alive; leaving the scope deletes only the owned one,
        // leaving 1.
        EXPECT_EQ(CTracked::s_Live, 2);
    }
    EXPECT_EQ(CTracked::s_Live, 1);
}

TEST_F(OwnershipTest, ReplaceReleasesThePreviousObject)
{
    TOwnership<CTracked> holder(new CTracked(1), 1);
    // Replace releases the old owned object before taking the new one, so one object stays live.
    holder.Replace(new CTracked(2), 1);
    EXPECT_EQ(CTracked::s_Live, 1);
    EXPECT_EQ(holder.Get()->GetValue(), 2);
    CTracked* same = holder.Get();
    // Replacing with the pointer already held must not delete it.
    holder.Replace(same, 1);  // the same object again stays alive
    EXPECT_EQ(holder.Get(), same);
    EXPECT_EQ(CTracked::s_Live, 1);
    holder.SetOwned(0);  // clearing the flag first leaves the object alive
    // With the flag already 0, Replace drops the object without deleting it, so the test deletes
    // it.
    holder.Replace(nullptr, 1);
    EXPECT_EQ(CTracked::s_Live, 1);
    delete same;
}

TEST_F(OwnershipTest, UntypedViewAndDestroyInterface)
{
    CTracked* object = new CTracked(5);
    // Deleting the holder through IDestroy deletes the owned object. The same holder also answers
    // as IVoid, whose Get gives the object's untyped address through both const and non-const
    // access.
    IDestroy* destroyable = new TOwnership<const CTracked>(object, 1);
    IVoid* untyped = dynamic_cast<IVoid*>(destroyable);
    ASSERT_NE(untyped, nullptr);
    EXPECT_EQ(untyped->Get(), object);
    EXPECT_EQ(static_cast<const IVoid*>(untyped)->Get(), object);
    delete destroyable;
    EXPECT_EQ(CTracked::s_Live, 0);
}

TEST_F(OwnershipTest, CloningHolderCopiesWithoutSharing)
{
    CTracked singleton(7);  // a library object nobody may delete
    {
        TOwnershipWithClone<const CTracked> borrowed(&singleton, 0);
        // Copying a non-owning holder clones: the copy holds a new object of value 7 and owns it
        // with flag 1, so the borrowed singleton is never deleted.
        TOwnershipWithClone<const CTracked> copy(borrowed);
        EXPECT_NE(copy.Get(), &singleton);
        EXPECT_EQ(copy.Get()->GetValue(), 7);
        EXPECT_EQ(copy.GetOwned(), 1);

        TOwnershipWithClone<const CTracked> assigned(new CTracked(1), 1);
        // Assignment releases the owned object of value 1 and clones the borrowed one. That leaves
        // 3 live objects: the singleton and two clones.
        assigned = borrowed;
        EXPECT_EQ(assigned.Get()->GetValue(), 7);
        EXPECT_EQ(CTracked::s_Live, 3);

        const TOwnershipWithClone<const CTracked> empty;
        // Assigning an empty holder leaves a null pointer with flag 1. The self-assignment that
        // follows must not free the object held.
        assigned = empty;
        EXPECT_EQ(assigned.Get(), nullptr);
        EXPECT_EQ(assigned.GetOwned(), 1);
        const auto& same = assigned;
        assigned = same;
    }
    EXPECT_EQ(CTracked::s_Live, 1);  // only the singleton
    EXPECT_EQ(singleton.GetValue(), 7);
}

TEST_F(OwnershipTest, DestroyAdapterAlwaysOwns)
{
    // The adapter deletes its object when it is destroyed, and it also accepts null.
    IDestroy* adapter = new TDestroyAdapter<CTracked>(new CTracked);
    EXPECT_EQ(CTracked::s_Live, 1);
    delete adapter;
    EXPECT_EQ(CTracked::s_Live, 0);
    delete new TDestroyAdapter<CTracked>(nullptr);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
