/*
 * Checks that TValue notifies its listeners only when a set value differs from the held one: bool,
 * floating point (NaN, signed zero), text it copies, and enumerations. It also checks the flags
 * CEnable and CDirty keep. A specialised TValuePolicy changes how a value is stored, so that each
 * Set clones its argument and always notifies. CCounter subscribes when built and unsubscribes
 * when destroyed, so each test declares it after the value it watches.
 */
#include "Core/Value.h"
#include "Core/Dirty.h"
#include "Core/Enable.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Core;

// Counts the notifications of one provider.
class CCounter : public ICommand
{
public:
    // The destructor reaches the provider through this reference, so the provider must outlive the
    // counter; declaring the counter after its value gives that order.
    explicit CCounter(IEventProvider& provider) : m_Provider(provider) { m_Provider.AddListener(this); }
    ~CCounter() override { m_Provider.RemoveListener(this); }
    void Execute() override { ++count; }
    int count = 0;

private:
    IEventProvider& m_Provider;
};

TEST(ValueTest, BoolNotifiesOnlyOnChange)
{
    TValue<bool> value;
    CCounter changes(value.GetValueChangedEvent());
    value.Set(true);
    value.Set(true);
    value.Set(false);
    EXPECT_FALSE(value.Get());
    // Starting from false, the first true and the last false each change the value and the
    // repeated true does not, giving 2.
    EXPECT_EQ(changes.count, 2);
}

TEST(ValueTest, FloatingPointIgnoresEqualAndNaN)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TValue<double> value(1.5);
    CCounter changes(value.GetValueChangedEvent());
    value.Set(1.5);
    value.Set(nan);  // neither less nor greater: ignored and not stored
    EXPECT_EQ(value.Get(), 1.5);
    EXPECT_EQ(changes.count, 0);
    // Moving from 1.5 to -0.0 is the only change counted here, since -0.0 and 0.0 compare equal.
    value.Set(-0.0);
    value.Set(0.0);  // equal to -0.0
    EXPECT_EQ(changes.count, 1);

    TValue<float> held(std::numeric_limits<float>::quiet_NaN());
    CCounter heldChanges(held.GetValueChangedEvent());
    held.Set(2.0f);  // a held NaN is not replaced either
    EXPECT_TRUE(std::isnan(held.Get()));
    EXPECT_EQ(heldChanges.count, 0);
}

TEST(ValueTest, TextIsComparedByContentAndOwned)
{
    TValue<const char*> value;
    CCounter changes(value.GetValueChangedEvent());
    // A default text value holds null, and setting null again is no change.
    EXPECT_EQ(value.Get(), nullptr);
    value.Set(nullptr);
    EXPECT_EQ(changes.count, 0);

    std::string first = "level";
    value.Set(first.c_str());
    first = "other";  // the value holds its own copy
    EXPECT_STREQ(value.Get(), "level");
    EXPECT_EQ(changes.count, 1);

    std::string same = "level";
    value.Set(same.c_str());
    EXPECT_EQ(changes.count, 1);
    // Equal content keeps the old copy, whose address differs from the argument's buffer.
    EXPECT_NE(value.Get(), same.c_str());

    value.Set("");
    value.Set(nullptr);
    EXPECT_EQ(value.Get(), nullptr);
    // Empty text differs from "level", and null differs from empty text, so 1 + 2 = 3.
    EXPECT_EQ(changes.count, 3);
}

enum class EState
{
    Normal,
    Pushed,
};

TEST(ValueTest, EnumerationsAndReadOnlyView)
{
    TValue<EState> value;
    CCounter changes(value.GetValueChangedEvent());
    value.Set(EState::Pushed);
    value.Set(EState::Pushed);
    // The read-only base gives the same stored value.
    const TIConstValue<EState>& view = value;
    EXPECT_EQ(view.Get(), EState::Pushed);
    EXPECT_EQ(changes.count, 1);
}

TEST(EnableTest, NotifiesOnlyWhenStateChanges)
{
    CEnable enable;
    // A default CEnable starts enabled, so only the move to false notifies.
    EXPECT_TRUE(enable.IsEnabled());
    CCounter changes(enable.GetEnableChangedEventProvider());
    enable.SetEnabled(true);
    enable.SetEnabled(false);
    enable.SetEnabled(false);
    EXPECT_FALSE(enable.IsEnabled());
    EXPECT_EQ(changes.count, 1);
    EXPECT_FALSE(CEnable(false).IsEnabled());
}

TEST(DirtyTest, SetAndClear)
{
    CDirty dirty;
    EXPECT_FALSE(dirty.IsDirty());
    dirty.SetDirty();
    // The copy takes the flag as it stands when copied.
    CDirty copy(dirty);
    EXPECT_TRUE(copy.IsDirty());
    IDirty& flag = dirty;
    flag.ClearDirty();
    EXPECT_FALSE(flag.IsDirty());
    copy.ClearDirty();
    EXPECT_FALSE(copy.IsDirty());
    EXPECT_TRUE(CDirty(true).IsDirty());
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace

// A clonable stand-in for the math layer's function values, held the way the math layer holds its
// own: always replaced by a clone of the new value and always notified.
namespace ValueExtension {

// alive counts live instances, so the test can see every clone freed.
class CShape
{
public:
    explicit CShape(int v) : value(v) { ++alive; }
    CShape(const CShape& other) : value(other.value) { ++alive; }
    ~CShape() { --alive; }
    CShape* Clone() const { return new CShape(*this); }
    int value;
    static inline int alive = 0;
};

}  // namespace ValueExtension

// Storage is an owned pointer: Copy clones, View dereferences, and Release deletes and clears it.
template <>
struct Zephal::Core::TValuePolicy<const ValueExtension::CShape&>
{
    using Storage = ValueExtension::CShape*;
    static Storage Copy(const ValueExtension::CShape& value) { return value.Clone(); }
    static const ValueExtension::CShape& View(const Storage& held) { return *held; }
    static void Release(Storage& held)
    {
        delete held;
        held = nullptr;
    }
    // Never equal, so every Set replaces the clone and notifies.
    static bool Differs(const Storage&, const ValueExtension::CShape&) { return true; }
};

namespace {
namespace ZEPHAL_UNITY_ID {

TEST(ValueTest, SpecialisedPolicyClonesAndAlwaysNotifies)
{
    using ValueExtension::CShape;
    {
        CShape first(1);
        TValue<const CShape&> value(first);
        CCounter changes(value.GetValueChangedEvent());
        // The value holds a clone, not the object passed in.
        EXPECT_NE(&value.Get(), &first);
        value.Set(first);  // the same value again still notifies
        CShape second(2);
        value.Set(second);
        EXPECT_EQ(value.Get().value, 2);
        EXPECT_EQ(changes.count, 2);
        // first(1) and its clone make 2; Set(first) clones and frees the old one, still 2; second
        // makes 3; Set(second) clones and frees, leaving 3.
        EXPECT_EQ(CShape::alive, 3);  // two locals and the one held clone
    }
    // Leaving the scope frees both locals and the value's last clone.
    EXPECT_EQ(CShape::alive, 0);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
