/*
 * Checks how curves are published to holders that readers copy from. A curve that combines two
 * other published curves is held as a link to those curves' holders; any other combination is held
 * as a copy that owns its parts. The fixture builds a four-curve list of two tables, their maximum
 * and a chosen fourth curve. It wraps the list in holders that share one lock and in a publication
 * object, and StoreAll pushes each current curve into its holder. Build must run before the other
 * helpers, because the holders and publication exist only after it.
 */
#include "Plugin/CurvesPublication.h"
#include "Core/CriticalSection.h"
#include "Core/DynamicCollection.h"
#include "DSP/PointersValueVector.h"
#include "DataModel/CurveInfo.h"
#include "Math/BinaryFunction.h"
#include "Math/Constant.h"
#include "Math/FunctionsCombination.h"
#include "Math/LUTFunction.h"

#include "Support/EventRecorders.h"

#include <algorithm>
#include <memory>
#include <typeinfo>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal;
using Audio::Plugin::CCurveHolders;
using Audio::Plugin::CCurvesPublication;
using Math::CFunctionsCombination;
using Math::SplineLUTFunction;
using TestSupport::CChangeCounter;

// Every sample gets the value, so the table evaluates to that value across its range. The guards
// are refreshed after the samples change.
void Fill(SplineLUTFunction& table, float value)
{
    std::fill_n(table.GetTable().GetSamples(), table.GetTable().GetCount(), value);
    table.GetTable().UpdateGuards();
}

SplineLUTFunction Table(int count, float value)
{
    // Range 0 to 1 with no source pointer; Read's default x of 0.5 falls inside it.
    SplineLUTFunction table(count, nullptr, 0.0f, 1.0f);
    Fill(table, value);
    return table;
}

// A filter's curve list as the analyser has it: two tables, then their maximum, which does not own
// them; then a fourth curve the test chooses.
class CurvesPublicationTest : public ::testing::Test
{
protected:
    static constexpr int kMax = 2;
    static constexpr int kOther = 3;

    // other (not owned) is the fourth curve; a constant without one.
    void Build(Math::IFunction* other = nullptr)
    {
        // Each call rebuilds the holders and publication from the list as it stands, so a test can
        // build again with another fourth curve.
        auto& pointers = m_Curves.GetVector();
        pointers.Resize(4, false);
        pointers[0] = &m_First;
        pointers[1] = &m_Second;
        pointers[kMax] = &m_Max;
        pointers[kOther] = other ? other : &m_Constant;
        m_Infos.GetVector().Resize(4, true);
        // The holders are made first, because the publication takes them by reference; tests reset
        // them in the reverse order.
        m_Holders = std::make_unique<CCurveHolders>(m_Infos, m_Curves, &m_Lock);
        m_Publication = std::make_unique<CCurvesPublication>(*m_Holders, m_Curves);
    }

    void StoreAll()
    {
        for (int i = 0; i < m_Curves.GetCount(); ++i)
            m_Publication->Store(i, m_Curves.GetAt(i));
    }

    // The holder's current stored function, not a copy. Its address shows whether a store replaced
    // it or copied into it in place.
    const Math::IFunction& Held(int index) { return m_Holders->GetHolder(index).GetStoredValue().Peek(); }
    // CreateValue gives a reader's own copy, so this reads what a reader would see now.
    float Read(int index, float x = 0.5f) { return m_Holders->GetHolder(index).CreateValue()->Evaluate(x); }
    // Whether the holder's copy is a combination whose first part is a copy of its own.
    bool OwnsCopies(int index)
    {
        const auto& held = dynamic_cast<const CFunctionsCombination&>(Held(index));
        const Math::IFunction& first = *held.GetFunc1();
        // typeid of the dereferenced part gives its dynamic type, so any part that is not a plain
        // table counts as not owned.
        return typeid(first) == typeid(SplineLUTFunction);
    }

    SplineLUTFunction m_First = Table(8, 1.0f);
    SplineLUTFunction m_Second = Table(8, 2.0f);
    // Does not own its parts (last argument false), so it reads m_First and m_Second directly:
    // max(1, 2) = 2.
    CFunctionsCombination m_Max{&m_First, &m_Second, Math::GetMaxFunction(), false};
    Math::CConstantFunction m_Constant{9.0f};
    Containers::TPointersValueVector<Math::IFunction> m_Curves;
    CoreUtilities::TDynamicCollection<DataModel::Objects::CCurveInfo, DataModel::Objects::IConstCurveInfo> m_Infos;
    System::CCriticalSection m_Lock;
    std::unique_ptr<CCurveHolders> m_Holders;
    std::unique_ptr<CCurvesPublication> m_Publication;
};

TEST_F(CurvesPublicationTest, ACombinationOfTwoPublishedCurvesFollowsTheirHoldersWithoutCopies)
{
    Build();
    EXPECT_FALSE(OwnsCopies(kMax));
    EXPECT_EQ(Read(kMax), 2.0f);
    const Math::IFunction* held[3] = {&Held(0), &Held(1), &Held(kMax)};
    // Taken before the change, to show that later stores leave a reader's copy alone.
    auto before = m_Holders->GetHolder(kMax).CreateValue();

    Fill(m_First, 5.0f);
    Fill(m_Second, 3.0f);
    // After the store the max follows both holders, max(5, 3) = 5, and the loop shows all three
    // held objects are the same ones, updated in place.
    StoreAll();
    EXPECT_EQ(Read(0), 5.0f);
    EXPECT_EQ(Read(1), 3.0f);
    EXPECT_EQ(Read(kMax), 5.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(&Held(i), held[i]) << i;

    // A reader's copy is made of plain copies: it keeps its values and outlives the holders.
    auto after = m_Holders->GetHolder(kMax).CreateValue();
    const auto& copy = dynamic_cast<const CFunctionsCombination&>(*after);
    EXPECT_TRUE(copy.OwnsParts());
    const Math::IFunction& first = *copy.GetFunc1();
    EXPECT_EQ(typeid(first), typeid(SplineLUTFunction));
    // The publication and then the holders are destroyed. Both reader copies still evaluate, each
    // with the values from when it was taken.
    m_Publication.reset();
    m_Holders.reset();
    EXPECT_EQ(before->Evaluate(0.5f), 2.0f);
    EXPECT_EQ(after->Evaluate(0.5f), 5.0f);
}

TEST_F(CurvesPublicationTest, ALinkFollowsAPartHolderThatTookANewCopy)
{
    Build();
    struct CStep
    {
        const char* name;
        int count;
        float value;
    };
    // A resized table cannot be copied in place: the part's holder takes a new clone.
    const CStep steps[] = {{"same count", 8, 4.0f}, {"resized", 16, 6.0f}, {"same again", 16, 1.0f}};
    for (const CStep& step : steps) {
        SCOPED_TRACE(step.name);
        // Assigning a new table to m_First keeps its address in the list. For the 16-sample rows
        // the max still reads max(value, 2): 6, then 2 for value 1.
        m_First = Table(step.count, step.value);
        StoreAll();
        EXPECT_EQ(Read(0), step.value);
        EXPECT_EQ(Read(kMax), std::max(step.value, 2.0f));
    }
    // An owner's own Set on a part's holder replaces its copy; the combination follows it too.
    m_Holders->GetHolder(1).SetValue(Math::CConstantFunction(7.0f));
    EXPECT_EQ(Read(kMax), 7.0f);
    EXPECT_FALSE(OwnsCopies(kMax));
}

TEST_F(CurvesPublicationTest, ACombinationGivenOtherPartsIsStoredAsACopyOfItsOwn)
{
    Build();
    const Math::IFunction* linked = &Held(kMax);
    // The parts are now in reverse order with min, and the holder drops its link for a copy of its
    // own; min(2, 1) = 1.
    m_Max.SetFunctions(&m_Second, &m_First, Math::GetMinFunction(), false);
    StoreAll();
    EXPECT_NE(&Held(kMax), linked);
    EXPECT_TRUE(OwnsCopies(kMax));
    EXPECT_EQ(Read(kMax), 1.0f);
    // From then on it is copied in place like any combination of copies of its own.
    const Math::IFunction* copied = &Held(kMax);
    Fill(m_First, 8.0f);
    Fill(m_Second, 9.0f);
    StoreAll();
    EXPECT_EQ(&Held(kMax), copied);
    // Same address after the store, so it was copied in place; min(8, 9) = 8.
    EXPECT_EQ(Read(kMax), 8.0f);
}

TEST_F(CurvesPublicationTest, CombinationsThatAreNotLinked)
{
    // A table that is not in the curve list, with value 4.
    const SplineLUTFunction outside = Table(8, 4.0f);
    struct CRow
    {
        const char* name;
        CFunctionsCombination combination;
        float value;
    };
    // Expected values: max(1, 2) = 2; max(1, 4) = 4; and the average of m_First (1) and m_Max (2)
    // is 1.5.
    CRow rows[] = {
        {"owns its parts",
         CFunctionsCombination(m_First.Clone(), m_Second.Clone(), Math::GetMaxFunction()->Clone(), true), 2.0f},
        {"a part outside the list", CFunctionsCombination(&m_First, &outside, Math::GetMaxFunction(), false), 4.0f},
        {"a combination as part", CFunctionsCombination(&m_First, &m_Max, Math::GetAverageFunction(), false), 1.5f},
    };
    for (CRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row rebuilds the fixture with its combination as the fourth curve. That curve is
        // held as an owned copy from the start, before any store.
        Build(&row.combination);
        EXPECT_TRUE(OwnsCopies(kOther));
        StoreAll();
        EXPECT_EQ(Read(kOther), row.value);
    }
}

TEST_F(CurvesPublicationTest, EveryStoreFiresTheHeldValuesPlainEventOnce)
{
    Build();
    // One counter per holder's stored value. The two stores must give exactly two notifications
    // each, including for the resized first table and for the max whose part changed size.
    CChangeCounter events[4];
    for (int i = 0; i < 4; ++i)
        m_Holders->GetHolder(i).GetStoredValue().GetValueChangedEvent().AddListener(&events[i]);
    StoreAll();
    m_First = Table(16, 3.0f);
    StoreAll();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(events[i].Take(), 2) << i;
        // Listeners are removed before the counters go out of scope.
        m_Holders->GetHolder(i).GetStoredValue().GetValueChangedEvent().RemoveListener(&events[i]);
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
