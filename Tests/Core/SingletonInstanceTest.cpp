/*
 * Checks a shared instance that is counted by its users. The first Acquire by any user creates the
 * instance through the overridable Create. A second Acquire by the same user counts only once.
 * Destroying the last user that acquired deletes the instance, while destroying a user that never
 * acquired releases nothing.
 */
#include "Core/SingletonInstance.h"

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Core::TSingletonInstance;

struct CShared
{
    CShared() { ++created; }
    virtual ~CShared() { ++destroyed; }
    static inline int created = 0;
    static inline int destroyed = 0;
};

TEST(SingletonInstanceTest, FirstUserCreatesLastUserDeletes)
{
    // The counters are static, so they are reset to keep earlier tests from affecting the counts.
    CShared::created = CShared::destroyed = 0;
    auto* first = new TSingletonInstance<CShared>;
    auto* second = new TSingletonInstance<CShared>;
    EXPECT_EQ(first->GetInstance(), nullptr);

    first->Acquire();
    first->Acquire();  // already acquired: nothing
    second->Acquire();
    EXPECT_EQ(CShared::created, 1);
    EXPECT_NE(first->GetInstance(), nullptr);
    EXPECT_EQ(first->GetInstance(), second->GetInstance());
    EXPECT_EQ(TSingletonInstance<CShared>::GetUserCount(), 2);

    // Deleting first gives up its use only. The instance survives because second still holds it.
    delete first;
    EXPECT_EQ(CShared::destroyed, 0);
    EXPECT_NE(second->GetInstance(), nullptr);
    delete second;
    EXPECT_EQ(CShared::destroyed, 1);
    EXPECT_EQ(TSingletonInstance<CShared>::GetInstance(), nullptr);

    // After the last release, a new Acquire creates a fresh instance, which raises created to 2.
    TSingletonInstance<CShared> third;
    third.Acquire();
    EXPECT_EQ(CShared::created, 2);
}

TEST(SingletonInstanceTest, UserThatNeverAcquiredReleasesNothing)
{
    CShared::created = CShared::destroyed = 0;
    TSingletonInstance<CShared> holder;
    holder.Acquire();
    {
        // The bystander is destroyed without ever acquiring, so it must not take away holder's
        // use.
        TSingletonInstance<CShared> bystander;
    }
    EXPECT_EQ(CShared::destroyed, 0);
    EXPECT_NE(holder.GetInstance(), nullptr);
}

struct CCustom : CShared
{
    explicit CCustom(int v) : value(v) {}
    int value;
};

class CCustomUser : public TSingletonInstance<CCustom>
{
protected:
    // CCustom has no default constructor, so the override supplies the argument 42.
    CCustom* Create() override { return new CCustom(42); }
};

TEST(SingletonInstanceTest, CreateCanBeOverridden)
{
    CCustomUser user;
    user.Acquire();
    ASSERT_NE(user.GetInstance(), nullptr);
    EXPECT_EQ(user.GetInstance()->value, 42);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
