/*
 * Tests the value factories and the output holders built from descriptions and filter values.
 * CCountingLock counts every Lock call, which shows that construction and capture take no lock
 * while each read takes the shared lock once. Text values are copied, null included, and stored
 * only when they change. Function values are replaced and announced on every set. Assigning one
 * holder to another copies its description, lock and value, but keeps the target's own listeners
 * and capture state.
 */
#include "Core/CriticalSection.h"
#include "Core/DynamicCollection.h"
#include "Core/ValueVector.h"
#include "DSP/PointersValueVector.h"
#include "Math/Constant.h"
#include "Plugin/MTCaptureObjectFactory.h"
#include "Plugin/ValueFactory.h"

#include "Support/EventRecorders.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal;
using namespace Zephal::Audio::Plugin;
using DataModel::Objects::CCurveInfo;
using DataModel::Objects::CStringInfo;
using DataModel::Objects::IConstCurveInfo;
using DataModel::Objects::IConstStringInfo;
using TestSupport::CChangeCounter;

// A lock that counts how often it was taken.
class CCountingLock : public Core::ILock
{
public:
    void Lock() override
    {
        m_Lock.Lock();
        // The count is raised only once the lock is held; Unlock does not count.
        ++m_Locks;
    }
    void Unlock() override { m_Lock.Unlock(); }
    int m_Locks = 0;

private:
    System::CCriticalSection m_Lock;
};

// Texts held by pointer, null entries included.
class CTexts : public Containers::IConstValueVector<const char*>
{
public:
    explicit CTexts(std::vector<const char*> texts) : m_Texts(std::move(texts)) {}
    int GetCount() const override { return int(m_Texts.size()); }
    const char* GetAt(int index) const override { return m_Texts[static_cast<std::size_t>(index)]; }

private:
    std::vector<const char*> m_Texts;
};

TEST(ValueFactoryTest, TextFactoriesCopyAndAnnounceOnlyChanges)
{
    Core::TValueFactory<const char*> factory;
    CChangeCounter changes;
    factory.GetValueChangedEvent().AddListener(&changes);
    EXPECT_EQ(factory.CreateValue(), nullptr);
    // An empty string is a change from null and yields a non-null empty copy.
    factory.SetValue("");
    const auto empty = factory.CreateValue();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty[0], '\0');
    EXPECT_EQ(changes.Take(), 1);
    const char* held = factory.Peek();
    // Equal text keeps the stored pointer and is not announced.
    factory.SetValue("");
    EXPECT_EQ(changes.Take(), 0);
    EXPECT_EQ(factory.Peek(), held);
    factory.SetValue("abc");
    const auto first = factory.CreateValue();
    const auto second = factory.CreateValue();
    // Each read is a separate copy, not the stored text.
    EXPECT_NE(first.get(), second.get());
    EXPECT_STREQ(first.get(), "abc");
    EXPECT_EQ(changes.Take(), 1);
    factory.GetValueChangedEvent().RemoveListener(&changes);
}

TEST(ValueFactoryTest, FunctionFactoriesAlwaysReplaceAndAnnounce)
{
    Core::TValueFactory<const Math::IFunction&> factory;
    CChangeCounter changes;
    factory.GetValueChangedEvent().AddListener(&changes);
    const Math::CConstantFunction three(3.0f);
    factory.SetValue(three);
    // Setting the same function twice still announces twice.
    factory.SetValue(three);
    EXPECT_EQ(changes.Take(), 2);
    auto first = factory.CreateValue();
    auto second = factory.CreateValue();
    EXPECT_NE(first.get(), second.get());
    // Releasing one copy leaves the other usable.
    first.reset();
    EXPECT_EQ(second->Evaluate(0.0f), 3.0f);
    EXPECT_EQ(factory.CreateValue()->Evaluate(1.0f), 3.0f);
    factory.GetValueChangedEvent().RemoveListener(&changes);
}

class PublishedOutputsTest : public ::testing::Test
{
protected:
    PublishedOutputsTest()
    {
        // Three curve descriptions, whose curves read 0, 1 and 2, and two string descriptions.
        m_CurveInfos.GetVector().Resize(3, true);
        m_Curves.GetVector().Resize(3, true);
        for (int i = 0; i < 3; ++i)
            m_Curves.SetAt(i, Math::CConstantFunction(float(i)));
        m_StringInfos.GetVector().Resize(2, true);
    }

    CoreUtilities::TDynamicCollection<CCurveInfo, IConstCurveInfo> m_CurveInfos;
    Containers::TPointersValueVector<Math::IFunction> m_Curves;
    CoreUtilities::TDynamicCollection<CStringInfo, IConstStringInfo> m_StringInfos;
    CCountingLock m_Lock;
};

TEST_F(PublishedOutputsTest, OneHolderPerDescriptionWithACopyOfItsValue)
{
    CCurveHolders holders(m_CurveInfos, m_Curves, &m_Lock);
    ASSERT_EQ(holders.GetCount(), 3);
    // Building the holders takes no lock; only the three reads below do.
    EXPECT_EQ(m_Lock.m_Locks, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(&holders.GetAt(i).GetInfo(), &m_CurveInfos.GetAt(i));
        EXPECT_EQ(holders.GetAt(i).CreateValue()->Evaluate(0.0f), float(i));
        EXPECT_FALSE(holders.GetAt(i).IsCaptured());
    }
    EXPECT_EQ(m_Lock.m_Locks, 3);
    // The holder has a copy of its own: the filter's function may go.
    m_Curves.SetAt(1, Math::CConstantFunction(9.0f));
    EXPECT_EQ(holders.GetAt(1).CreateValue()->Evaluate(0.0f), 1.0f);

    CoreUtilities::TDynamicCollection<CStringInfo, IConstStringInfo> none;
    const CStringHolders empty(none, CTexts({}), &m_Lock);
    EXPECT_EQ(empty.GetCount(), 0);
    // No descriptions means no holders and no storage at all.
    EXPECT_EQ(empty.GetVector().GetData(), nullptr);
}

TEST_F(PublishedOutputsTest, ReadsAreCopiesMadeUnderTheSharedLock)
{
    CStringHolders holders(m_StringInfos, CTexts({nullptr, ""}), &m_Lock);
    EXPECT_EQ(holders.GetAt(0).CreateValue(), nullptr);
    const auto empty = holders.GetAt(1).CreateValue();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(std::strlen(empty.get()), 0u);
    // One lock per read, including the read that returns null.
    EXPECT_EQ(m_Lock.m_Locks, 2);

    CCurveHolders curves(m_CurveInfos, m_Curves, &m_Lock);
    auto a = curves.GetAt(2).CreateValue();
    auto b = curves.GetAt(2).CreateValue();
    EXPECT_NE(a.get(), b.get());
    a.reset();
    EXPECT_EQ(b->Evaluate(5.0f), 2.0f);
}

TEST_F(PublishedOutputsTest, SettingAnnouncesEveryCallButStoresOnlyChangedTexts)
{
    CStringHolders holders(m_StringInfos, CTexts({"a", nullptr}), &m_Lock);
    CStringHolders::Holder& holder = holders.GetHolder(0);
    CChangeCounter announced, stored;
    holder.GetValueChangedEvent().AddListener(&announced);
    holder.GetStoredValue().GetValueChangedEvent().AddListener(&stored);
    const char* before = holder.GetStoredValue().Peek();
    // Equal text leaves the stored pointer as it was, yet the holder still announces.
    holder.SetValue("a");
    EXPECT_EQ(holder.GetStoredValue().Peek(), before);
    EXPECT_EQ(stored.Take(), 0);
    EXPECT_EQ(announced.Take(), 1);
    holder.SetValue(nullptr);
    EXPECT_EQ(holder.CreateValue(), nullptr);
    EXPECT_EQ(stored.Take(), 1);
    EXPECT_EQ(announced.Take(), 1);
    holder.GetValueChangedEvent().RemoveListener(&announced);
    holder.GetStoredValue().GetValueChangedEvent().RemoveListener(&stored);

    CCurveHolders curves(m_CurveInfos, m_Curves, &m_Lock);
    CChangeCounter curveAnnounced, curveStored;
    curves.GetHolder(0).GetValueChangedEvent().AddListener(&curveAnnounced);
    curves.GetHolder(0).GetStoredValue().GetValueChangedEvent().AddListener(&curveStored);
    // A curve is stored and announced even when equal to the old value.
    curves.GetHolder(0).SetValue(Math::CConstantFunction(0.0f));
    EXPECT_EQ(curveStored.Take(), 1);
    EXPECT_EQ(curveAnnounced.Take(), 1);
    curves.GetHolder(0).GetValueChangedEvent().RemoveListener(&curveAnnounced);
    curves.GetHolder(0).GetStoredValue().GetValueChangedEvent().RemoveListener(&curveStored);
}

TEST_F(PublishedOutputsTest, CapturesAreAnnouncedOncePerChange)
{
    CCurveHolders holders(m_CurveInfos, m_Curves, &m_Lock);
    CCurveHolders::Holder& holder = holders.GetHolder(0);
    CChangeCounter begins, ends;
    holder.GetBeginCaptureEvent().AddListener(&begins);
    holder.GetEndCaptureEvent().AddListener(&ends);
    // Ending a capture that never began announces nothing, and a second begin does not announce
    // again.
    holder.EndCapture();
    holder.BeginCapture();
    holder.BeginCapture();
    EXPECT_TRUE(holders.GetAt(0).IsCaptured());
    holder.EndCapture();
    EXPECT_EQ(begins.Take(), 1);
    EXPECT_EQ(ends.Take(), 1);
    // Capturing takes no lock.
    EXPECT_EQ(m_Lock.m_Locks, 0);
    holder.GetBeginCaptureEvent().RemoveListener(&begins);
    holder.GetEndCaptureEvent().RemoveListener(&ends);
}

TEST_F(PublishedOutputsTest, AssigningAHolderTakesDescriptionLockAndACopyButNotListenersOrCapture)
{
    CCurveHolders holders(m_CurveInfos, m_Curves, &m_Lock);
    CCurveHolders::Holder target;
    CChangeCounter announced;
    target.GetValueChangedEvent().AddListener(&announced);
    target.BeginCapture();
    // The target keeps its own capture state and listener, and takes the source's description,
    // lock and a copy of its value.
    target = holders.GetHolder(2);
    EXPECT_EQ(&target.GetInfo(), &m_CurveInfos.GetAt(2));
    EXPECT_TRUE(target.IsCaptured());
    const int locksBefore = m_Lock.m_Locks;
    EXPECT_EQ(target.CreateValue()->Evaluate(0.0f), 2.0f);
    // Reading the target takes the source's lock, so the lock pointer was copied across.
    EXPECT_EQ(m_Lock.m_Locks, locksBefore + 1);
    holders.GetHolder(2).SetValue(Math::CConstantFunction(7.0f));
    // The target's copy is its own: setting the source neither changes it nor reaches the target's
    // listener.
    EXPECT_EQ(target.CreateValue()->Evaluate(0.0f), 2.0f);
    EXPECT_EQ(announced.GetCount(), 0);
    target.GetValueChangedEvent().RemoveListener(&announced);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
