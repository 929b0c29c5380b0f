/*
 * Tests the two-way connection between two parameters. Once enabled and bound, it copies the first
 * parameter onto the second, carries each write of either side across through a mapping or its
 * inverse, and mirrors capture gestures both ways. The options tested are reverse, normalized, a
 * numbered response curve, a constraint that pushes a clamped value back onto its source, diff
 * mode, which moves by differences, and pausing. A fixture counts every set and gesture event of
 * both parameters. Other tests check the mapping round trip, agreement with the one-way parameter
 * link, bounded nesting, and lifetime when either side goes away.
 */
#include "DataModel/CaptureParamConnection.h"
#include "DataModel/CaptureParamLink.h"

#include "Support/EventRecorders.h"

#include "DataModel/ScaleFunctionPair.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::DataModel;
using namespace Zephal::DataModel::Objects;
using Zephal::Core::ICommand;
using Zephal::Core::IEventProvider;
using Zephal::TestSupport::CChangeCounter;

// Sets min and max before the value, so the value is written against the final range.
std::unique_ptr<CCaptureParam> MakeParam(float min, float max, float value)
{
    auto param = std::make_unique<CCaptureParam>();
    param->GetParamInfo().SetMin(min);
    param->GetParamInfo().SetMax(max);
    param->Set(value);
    return param;
}

// Two parameters and a connection between them, with counters on every event of both parameters.
class ConnectionTest : public testing::Test
{
protected:
    // The counters are attached before the parameters are bound, so any sync that binding to an
    // enabled connection performs is counted.
    void Bind(float min1, float max1, float value1, float min2, float max2, float value2)
    {
        m_First = MakeParam(min1, max1, value1);
        m_Second = MakeParam(min2, max2, value2);
        Listen(*m_First, m_FirstSet, m_FirstBegun, m_FirstEnded);
        Listen(*m_Second, m_SecondSet, m_SecondBegun, m_SecondEnded);
        m_Connection.SetParam1(m_First.get());
        m_Connection.SetParam2(m_Second.get());
    }
    // Unbinds the connection at the end of each test, while both parameters still exist.
    void TearDown() override { m_Connection.Disconnect(); }

    static void Listen(CCaptureParam& param, CChangeCounter& set, CChangeCounter& begun, CChangeCounter& ended)
    {
        param.GetValueSetEvent().AddListener(&set);
        param.GetBeginCaptureEvent().AddListener(&begun);
        param.GetEndCaptureEvent().AddListener(&ended);
    }

    // Declared before the parameters, so the counters are destroyed after the parameters that hold
    // them as listeners.
    CChangeCounter m_FirstSet, m_FirstBegun, m_FirstEnded;
    CChangeCounter m_SecondSet, m_SecondBegun, m_SecondEnded;
    std::unique_ptr<CCaptureParam> m_First;
    std::unique_ptr<CCaptureParam> m_Second;
    CCaptureParamConnection m_Connection;
};

TEST_F(ConnectionTest, EnablingCopiesTheFirstOntoTheSecondWithoutEcho)
{
    m_Connection.SetConstraint(true);
    // Bound while still disabled: binding alone writes nothing.
    Bind(0, 1, 0.3f, 0, 1, 0.9f);
    EXPECT_EQ(m_Second->Get(), 0.9f);  // disabled: nothing synced

    m_Connection.SetEnabled(true);
    // Enabling writes the second parameter once and the first not at all; the second's change does
    // not echo back.
    EXPECT_EQ(m_Second->Get(), 0.3f);
    EXPECT_EQ(m_FirstSet.GetCount(), 0);
    EXPECT_EQ(m_SecondSet.GetCount(), 1);

    m_Second->Set(0.6f);
    EXPECT_EQ(m_First->Get(), 0.6f);
    // The reverse direction works the same way: one write on each side.
    EXPECT_EQ(m_FirstSet.GetCount(), 1);
    EXPECT_EQ(m_SecondSet.GetCount(), 2);
}

struct SConstraintCase
{
    bool constraint;
    bool diffMode;
    // Only the constraint without diff mode drags the first parameter back to 0.5, the second's
    // maximum.
    float expectedFirst;
};

class ConnectionConstraintTest : public ConnectionTest, public testing::WithParamInterface<SConstraintCase>
{
};

// The second parameter's range is narrower than what the first maps to.
TEST_P(ConnectionConstraintTest, ClampedValueIsPushedBackOnlyWithTheConstraintOutsideDiffMode)
{
    const SConstraintCase& c = GetParam();
    m_Connection.SetConstraint(c.constraint);
    m_Connection.SetDiffMode(c.diffMode);
    m_Connection.SetEnabled(true);
    // Bound to an already enabled connection, so binding syncs 0.2 onto the second before
    // writesBefore is read.
    Bind(0, 1, 0.2f, 0, 0.5f, 0.2f);
    const int writesBefore = m_FirstSet.GetCount();

    m_First->Set(0.8f);

    EXPECT_EQ(m_Second->Get(), 0.5f);
    EXPECT_EQ(m_First->Get(), c.expectedFirst);
    // The user's write, then at most the one push-back.
    EXPECT_EQ(m_FirstSet.GetCount() - writesBefore, c.expectedFirst == 0.8f ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Table, ConnectionConstraintTest,
                         testing::Values(SConstraintCase{true, false, 0.5f}, SConstraintCase{false, false, 0.8f},
                                         SConstraintCase{true, true, 0.8f}, SConstraintCase{false, true, 0.8f}));

TEST_F(ConnectionTest, ConstraintPushBackGoesThroughTheInverseMapping)
{
    // Normalized mapping never clamps; the raw mapping with a curve does: second = first squared.
    m_Connection.SetConstraint(true);
    m_Connection.SetResponseCurve(8);
    m_Connection.SetEnabled(true);
    Bind(0, 1, 0.5f, 0, 0.25f, 0.0f);
    // Binding copies 0.5 squared, 0.25, onto the second.
    EXPECT_EQ(m_Second->Get(), 0.25f);

    m_First->Set(0.9f);  // maps to 0.81, clamped to 0.25, which maps back to 0.5
    EXPECT_EQ(m_Second->Get(), 0.25f);
    EXPECT_FLOAT_EQ(m_First->Get(), 0.5f);
}

TEST_F(ConnectionTest, DiffModeMovesBySteps)
{
    m_Connection.SetDiffMode(true);
    m_Connection.SetConstraint(true);
    m_Connection.SetEnabled(true);
    // In diff mode, differences cross unscaled between the ranges 0..1 and 0..10: +0.3 on the
    // first gives +0.3 on the second.
    Bind(0, 1, 0.2f, 0, 10, 5);
    EXPECT_EQ(m_Second->Get(), 5);  // enabling in diff mode writes the second's own value back

    m_First->Set(0.5f);
    EXPECT_FLOAT_EQ(m_Second->Get(), 5.3f);
    // +1 on the second would take the first from 0.5 to 1.5; it is clamped at 1.
    m_Second->Set(6.3f);
    EXPECT_FLOAT_EQ(m_First->Get(), 1.0f);  // 0.5 + 1, clamped; no push-back in diff mode
    EXPECT_FLOAT_EQ(m_Second->Get(), 6.3f);
    // The first drops by 1, from 1 to 0, so the second drops from 6.3 to 5.3.
    m_First->Set(0.0f);
    EXPECT_FLOAT_EQ(m_Second->Get(), 5.3f);

    // Switching diff mode off re-syncs plainly.
    m_Connection.SetDiffMode(false);
    // The plain mapping of the first's 0 onto the range 0..10 gives 0.
    EXPECT_EQ(m_Second->Get(), 0.0f);
}

// Reverse, normalized and a non-identity curve: mapping there and back returns the value.
TEST_F(ConnectionTest, ReversedCurveRoundTripsBetweenTheTwoDirections)
{
    m_Connection.SetConstraint(true);
    m_Connection.SetNormalized(true);
    m_Connection.SetReverse(true);
    m_Connection.SetResponseCurve(8);  // square, inverse square root
    m_Connection.SetEnabled(true);
    Bind(0, 1, 0.5f, 0, 100, 0);
    EXPECT_FLOAT_EQ(m_Second->Get(), 75);  // (1 - 0.5^2) * 100

    m_Second->Set(19);
    EXPECT_FLOAT_EQ(m_First->Get(), 0.9f);  // sqrt(1 - 0.19)
    EXPECT_FLOAT_EQ(m_Second->Get(), 19);   // the echo did not move the value the user set

    m_First->Set(0.2f);
    // (1 - 0.2^2) * 100 = 96.
    EXPECT_FLOAT_EQ(m_Second->Get(), 96);
}

struct SRoundTripCase
{
    int type;
    bool normalized;
    bool reverse;
};

class ConnectionRoundTripTest : public testing::TestWithParam<SRoundTripCase>
{
};

TEST_P(ConnectionRoundTripTest, SecondToFirstUndoesFirstToSecond)
{
    const SRoundTripCase& c = GetParam();
    auto first = MakeParam(0, 1, 0);
    // The normalized cases give the second the range -20..60, so that normalization really
    // rescales; the other cases keep both parameters on 0..1.
    auto second = c.normalized ? MakeParam(-20, 60, 0) : MakeParam(0, 1, 0);
    // The first constructor argument is the second parameter, as the later call with a null second
    // and a SetParam2 shows.
    CCaptureParamConnection connection(second.get(), first.get());
    connection.SetResponseCurve(c.type);
    connection.SetNormalized(c.normalized);
    connection.SetReverse(c.reverse);
    // Samples 0.05, 0.15, up to 0.95, staying off the ends of the range.
    for (float x = 0.05f; x < 1.0f; x += 0.1f) {
        const float mapped = connection.MapFirstToSecond(x);
        EXPECT_NEAR(connection.MapSecondToFirst(mapped), x, 1e-4f)
            << "type " << c.type << " normalized " << c.normalized << " reverse " << c.reverse << " x " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ConnectionRoundTripTest,
                         testing::Values(SRoundTripCase{0, false, false}, SRoundTripCase{0, true, true},
                                         SRoundTripCase{2, true, false}, SRoundTripCase{4, false, true},
                                         SRoundTripCase{5, true, true}, SRoundTripCase{7, false, false},
                                         SRoundTripCase{8, true, true}, SRoundTripCase{8, false, true},
                                         SRoundTripCase{10, true, false}, SRoundTripCase{12, false, false},
                                         SRoundTripCase{12, true, true}, SRoundTripCase{6, true, true}));

// The first-to-second direction is exactly the one-way parameter link's mapping.
TEST_P(ConnectionRoundTripTest, FirstToSecondIsTheParameterLinkMapping)
{
    const SRoundTripCase& c = GetParam();
    auto first = MakeParam(-2, 3, 0);
    auto second = MakeParam(10, 30, 10);
    CCaptureParamConnection connection(second.get(), first.get());
    CCaptureParamLink link(first.get(), second.get());
    // IReverse is shared by both classes, so one loop sets reverse on both.
    for (auto* mapping : std::initializer_list<IReverse*>{&connection, &link})
        mapping->SetReverse(c.reverse);
    connection.SetResponseCurve(c.type);
    link.SetResponseCurve(c.type);
    connection.SetNormalized(c.normalized);
    link.SetNormalized(c.normalized);
    // Inputs from -3 to 4 run past the first's range of -2..3, so out-of-range and NaN results
    // must match too.
    for (float x = -3.0f; x <= 4.0f; x += 0.25f) {
        const float expected = link.Map(x);
        const float mapped = connection.MapFirstToSecond(x);
        // NaN never compares equal, so a NaN on both sides counts as a match.
        EXPECT_TRUE(mapped == expected || (std::isnan(mapped) && std::isnan(expected)))
            << "type " << c.type << " x " << x << ": " << mapped << " instead of " << expected;
    }
}

// A parameter that announces every assignment and whose event runs its listeners with no re-entry
// guard: a connection whose nesting were unbounded would recurse through it until the stack ran out.
class CEchoingParam : public virtual ICaptureParam
{
public:
    explicit CEchoingParam(float min, float max)
    {
        m_Info.SetMin(min);
        m_Info.SetMax(max);
    }

    const IConstParamInfo& GetInfo() override { return m_Info; }
    const IConstParamInfo& GetInfo() const override { return m_Info; }
    float Get() const override { return m_Value; }
    void Set(float value) override
    {
        // fmax returns the minimum for a NaN input, so the stored value is never NaN.
        m_Value = std::fmin(std::fmax(value, m_Info.GetMin()), m_Info.GetMax());
        ++m_Writes;
        // Notifies on every write, whether or not the value changed.
        m_ValueChanged.Notify();
    }
    IEventProvider& GetValueChangedEvent() override { return m_ValueChanged; }
    IEventProvider& GetBeginCaptureEvent() override { return m_Begin; }
    IEventProvider& GetEndCaptureEvent() override { return m_End; }
    bool IsCaptured() const override { return m_Captured; }
    void BeginCapture() override { m_Captured = true; }
    void EndCapture() override { m_Captured = false; }

    int GetWrites() const { return m_Writes; }

private:
    class CUnguardedEvent : public IEventProvider
    {
    public:
        void AddListener(ICommand* listener) override { m_Listeners.push_back(listener); }
        void AddListenerRef(ICommand& listener) override { AddListener(&listener); }
        // The flag is ignored and the caller's pointer is left as it was.
        void RemoveListenerRef(ICommand*& listener, bool) override { RemoveListener(listener); }
        void RemoveListener(ICommand* listener) override { std::erase(m_Listeners, listener); }
        void Notify()
        {
            if (++m_Depth < 64) {  // the test's own safety net; a sound connection never nests this deep
                // Iterates over a copy, so listeners added or removed during Notify do not disturb
                // the loop.
                const std::vector<ICommand*> listeners = m_Listeners;
                for (ICommand* listener : listeners)
                    listener->Execute();
            }
            // The depth is recorded even when the limit stops the call, so a test would see that
            // nesting reached 64.
            m_MaxDepth = std::max(m_MaxDepth, m_Depth);
            --m_Depth;
        }
        int GetMaxDepth() const { return m_MaxDepth; }

    private:
        std::vector<ICommand*> m_Listeners;
        int m_Depth = 0;
        int m_MaxDepth = 0;
    };

public:
    int GetMaxNotificationDepth() const { return m_ValueChanged.GetMaxDepth(); }

private:
    CParamInfo m_Info;
    float m_Value = 0;
    int m_Writes = 0;
    bool m_Captured = false;
    CUnguardedEvent m_ValueChanged;
    CUnguardedEvent m_Begin;
    CUnguardedEvent m_End;
};

TEST(ConnectionNestingTest, NonIdentityCurveTerminatesThroughEventsWithoutReentryGuard)
{
    CEchoingParam first(0, 1);
    CEchoingParam second(0, 0.3f);
    CCaptureParamConnection connection;
    connection.SetConstraint(true);
    connection.SetResponseCurve(0);  // a strong logarithmic curve: the clamped value pushes back
    connection.SetEnabled(true);
    connection.SetParam1(&first);
    connection.SetParam2(&second);
    // Baselines taken after binding, which already synced the parameters, so only the effects of
    // the write below are counted.
    const int firstWrites = first.GetWrites();
    const int secondWrites = second.GetWrites();

    first.Set(0.5f);

    EXPECT_EQ(second.Get(), 0.3f);
    const Zephal::Math::IFunction* function = nullptr;
    const Zephal::Math::IFunction* inverse = nullptr;
    // Fetches the inverse of the same curve to compute where the clamped 0.3 maps back to on the
    // first.
    GetScaleFunctionPair(0, function, inverse);
    EXPECT_FLOAT_EQ(first.Get(), inverse->Evaluate(0.3f));
    EXPECT_EQ(first.GetWrites() - firstWrites, 2);  // the user's write and the push-back
    EXPECT_EQ(second.GetWrites() - secondWrites, 1);
    // A depth of 2: the user's write notifies, the push-back notifies once inside it, and nothing
    // nests further.
    EXPECT_LE(first.GetMaxNotificationDepth(), 2);
    EXPECT_LE(second.GetMaxNotificationDepth(), 2);
    connection.Disconnect();
}

TEST_F(ConnectionTest, GesturesAreMirroredBothWaysOnce)
{
    Bind(0, 1, 0, 0, 1, 0);
    m_Connection.SetEnabled(true);

    m_First->BeginCapture();
    EXPECT_TRUE(m_Second->IsCaptured());
    m_First->EndCapture();
    EXPECT_FALSE(m_Second->IsCaptured());
    m_Second->BeginCapture();
    EXPECT_TRUE(m_First->IsCaptured());
    m_Second->EndCapture();
    EXPECT_FALSE(m_First->IsCaptured());

    // Each side begins twice, once from the test and once mirrored, and a mirrored gesture starts
    // no further round.
    EXPECT_EQ(m_FirstBegun.GetCount(), 2);
    EXPECT_EQ(m_FirstEnded.GetCount(), 2);
    EXPECT_EQ(m_SecondBegun.GetCount(), 2);
    EXPECT_EQ(m_SecondEnded.GetCount(), 2);
}

TEST_F(ConnectionTest, DisablingEndsOnlyTheGestureTheConnectionOpened)
{
    Bind(0, 1, 0, 0, 1, 0);
    m_Connection.SetEnabled(true);
    m_First->BeginCapture();  // the user's gesture

    // The second's gesture was opened by the connection and ends; the first's belongs to the user
    // and stays open.
    m_Connection.SetEnabled(false);

    EXPECT_FALSE(m_Second->IsCaptured());
    EXPECT_TRUE(m_First->IsCaptured());
    m_First->EndCapture();
    // The user's EndCapture after disabling is not mirrored; the second's single end came from
    // disabling.
    EXPECT_EQ(m_SecondEnded.GetCount(), 1);
}

TEST_F(ConnectionTest, EnablingMirrorsAGestureAlreadyOpen)
{
    Bind(0, 1, 0, 0, 1, 0);
    m_Second->BeginCapture();
    // Enabling while a gesture is open on the second opens a matching one on the first.
    m_Connection.SetEnabled(true);
    EXPECT_TRUE(m_First->IsCaptured());

    m_Second->EndCapture();
    EXPECT_FALSE(m_First->IsCaptured());
}

TEST_F(ConnectionTest, PausedConnectionMirrorsGesturesButSyncsNothing)
{
    Bind(0, 1, 0.1f, 0, 1, 0.1f);
    m_Connection.SetEnabled(true);
    CChangeCounter enabledChanged;
    m_Connection.GetEnableChangedEventProvider().AddListener(&enabledChanged);

    // SetPaused is called through the interface here and through the class below; both paths must
    // work.
    IDisconnectAndPause& pausable = m_Connection;
    pausable.SetPaused(true);
    m_Second->Set(0.7f);
    m_First->Set(0.4f);
    m_First->BeginCapture();
    EXPECT_EQ(m_Second->Get(), 0.7f);
    EXPECT_TRUE(m_Second->IsCaptured());

    m_Connection.SetPaused(false);
    // After resuming, the first's 0.4 is copied onto the second.
    EXPECT_EQ(m_Second->Get(), 0.4f);  // the first wins
    // Pausing and resuming each fire the enable-changed event.
    EXPECT_EQ(enabledChanged.GetCount(), 2);
    m_Connection.GetEnableChangedEventProvider().RemoveListener(&enabledChanged);
}

TEST_F(ConnectionTest, SettersResyncOnlyWhileEnabled)
{
    Bind(0, 1, 0.25f, 0, 1, 0);
    CChangeCounter reverseChanged;
    m_Connection.GetReverseChangedEvent().AddListener(&reverseChanged);

    m_Connection.SetReverse(true);
    m_Connection.SetResponseCurve(4);
    // While disabled, the setters only store their values.
    EXPECT_EQ(m_Second->Get(), 0);
    EXPECT_EQ(reverseChanged.GetCount(), 1);

    m_Connection.SetEnabled(true);
    EXPECT_FLOAT_EQ(m_Second->Get(), 0.5f);  // 1 - sqrt(0.25)
    m_Connection.SetReverse(false);
    EXPECT_FLOAT_EQ(m_Second->Get(), 0.5f);  // sqrt(0.25)
    m_Connection.SetResponseCurve(6);
    EXPECT_FLOAT_EQ(m_Second->Get(), 0.25f);
    m_Connection.SetReverse(false);  // equal: nothing
    EXPECT_EQ(reverseChanged.GetCount(), 2);
    m_Connection.GetReverseChangedEvent().RemoveListener(&reverseChanged);
}

TEST(ConnectionBindingTest, OneBoundParameterOnlySwitchesTheFlag)
{
    auto first = MakeParam(0, 1, 0.6f);
    auto second = MakeParam(0, 1, 0);
    // Only the first parameter is bound, so enabling just sets the flag, and the gestures below
    // have no other side to reach.
    CCaptureParamConnection connection(nullptr, first.get());
    CChangeCounter enabledChanged;
    connection.GetEnableChangedEventProvider().AddListener(&enabledChanged);

    connection.SetEnabled(true);
    EXPECT_TRUE(connection.IsEnabled());
    EXPECT_EQ(enabledChanged.GetCount(), 1);
    first->BeginCapture();
    first->EndCapture();

    connection.SetParam2(second.get());  // binding the missing end syncs
    EXPECT_EQ(second->Get(), 0.6f);
    EXPECT_TRUE(connection.IsEnabled());
    connection.Disconnect();
    // Disconnect unbinds both ends but leaves the connection enabled.
    EXPECT_TRUE(connection.IsEnabled());
    first->Set(0.1f);
    EXPECT_EQ(second->Get(), 0.6f);
    connection.GetEnableChangedEventProvider().RemoveListener(&enabledChanged);
}

TEST(ConnectionLifetimeTest, ParametersOutliveADestroyedConnection)
{
    auto first = MakeParam(0, 1, 0);
    auto second = MakeParam(0, 1, 0);
    CChangeCounter enabledChanged;
    {
        CCaptureParamConnection connection(second.get(), first.get());
        connection.SetEnabled(true);
        connection.GetEnableChangedEventProvider().AddListener(&enabledChanged);
        first->BeginCapture();
    }
    EXPECT_EQ(enabledChanged.GetCount(), 0);  // destruction announces nothing
    EXPECT_FALSE(second->IsCaptured());       // but ends the gesture it opened
    first->Set(1);
    first->EndCapture();
    // A destroyed connection no longer carries writes.
    EXPECT_EQ(second->Get(), 0);
}

// A listener of the second parameter that unbinds the connection in the middle of a sync.
TEST(ConnectionLifetimeTest, DisconnectDuringASyncIsSafe)
{
    auto first = MakeParam(0, 1, 0);
    auto second = MakeParam(0, 0.5f, 0);
    CCaptureParamConnection connection(second.get(), first.get());
    connection.SetConstraint(true);
    connection.SetEnabled(true);
    // This CChangeCounter runs the given action on each notification: here it unbinds the
    // connection.
    CChangeCounter disconnect([&connection] { connection.Disconnect(); });
    second->GetValueChangedEvent().AddListener(&disconnect);

    first->Set(0.9f);  // clamped on the second; the push-back finds no parameter any more

    EXPECT_EQ(second->Get(), 0.5f);
    EXPECT_EQ(first->Get(), 0.9f);
    // Disconnect cleared both ends, so the later write is not carried.
    EXPECT_EQ(connection.GetParam1(), nullptr);
    first->Set(0.1f);
    EXPECT_EQ(second->Get(), 0.5f);
    second->GetValueChangedEvent().RemoveListener(&disconnect);
}

TEST(ConnectionLifetimeTest, DisconnectedConnectionOutlivesItsParameters)
{
    CCaptureParamConnection connection;
    connection.SetEnabled(true);
    {
        auto first = MakeParam(0, 1, 0);
        auto second = MakeParam(0, 1, 0);
        connection.SetParam1(first.get());
        connection.SetParam2(second.get());
        // Unbound before the parameters are destroyed, so the setters below must work with no
        // parameter bound.
        connection.Disconnect();
    }
    connection.SetReverse(true);
    connection.SetPaused(true);
    connection.SetPaused(false);
    connection.SetEnabled(false);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
