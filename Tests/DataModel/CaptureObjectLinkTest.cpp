/*
 * Tests the one-way links that copy a curve or a string from a source capture object onto a
 * destination. A link does nothing until it is enabled, copies once on enabling unless set to
 * on-change-only, then copies on each source notification, and stops after Disconnect. Two helpers
 * support the tests: one fires a source notification without a new value, and one counts the
 * changes the destination announces. The string tests also check that the destination holds its
 * own copy, that a link onto its own source behaves, and that destroying or disconnecting a link
 * leaves no listener behind.
 */
#include "DataModel/CaptureCurveLink.h"
#include "DataModel/CaptureStringLink.h"

#include "Support/EventRecorders.h"

#include "Math/Constant.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::DataModel::Objects;
using Zephal::Math::CConstantFunction;
using Zephal::TestSupport::CChangeCounter;

// A string that can also announce a change of nothing, as objects that always notify do.
class CRenotifyingString : public CCaptureString
{
public:
    // Fires the base class's value-changed event directly, so a link sees a notification while the
    // text stays the same.
    void NotifyUnchanged() { m_ValueChangedEvent.Notify(); }
};

// Counts the value changes an object announces.
class CChangeCount
{
public:
    // Registers at construction and unregisters in the destructor, so the counter never stays on
    // the object's event after it is gone.
    explicit CChangeCount(Zephal::Core::IValueChangedEventProvider& object) : m_Object(object)
    {
        m_Object.GetValueChangedEvent().AddListener(&m_Counter);
    }
    ~CChangeCount() { m_Object.GetValueChangedEvent().RemoveListener(&m_Counter); }
    int Get() const { return m_Counter.GetCount(); }

private:
    // Held by reference, so the observed object must outlive this counter: the destructor removes
    // the listener through it.
    Zephal::Core::IValueChangedEventProvider& m_Object;
    CChangeCounter m_Counter;
};

TEST(CurveLinkTest, EnablingCopiesTheSourceFunctionAndEachChangeReplacesIt)
{
    CCaptureCurve source;
    CCaptureCurve destination;
    source.Set(CConstantFunction(3));
    CCaptureCurveLink link(&source, &destination);
    EXPECT_FLOAT_EQ(destination.Get().Evaluate(7), 7);  // still the identity
    link.SetEnabled(true);
    EXPECT_FLOAT_EQ(destination.Get().Evaluate(7), 3);
    EXPECT_NE(&destination.Get(), &source.Get());  // a copy of its own

    source.Set(CConstantFunction(5));
    EXPECT_FLOAT_EQ(destination.Get().Evaluate(7), 5);
    // After Disconnect the destination keeps the last function it copied, 5, and ignores later
    // source changes.
    link.Disconnect();
    source.Set(CConstantFunction(6));
    EXPECT_FLOAT_EQ(destination.Get().Evaluate(7), 5);
}

TEST(CurveLinkTest, OnChangeOnlyKeepsTheDestinationUntilTheFirstSourceChange)
{
    CCaptureCurve source;
    CCaptureCurve destination;
    destination.Set(CConstantFunction(1));
    source.Set(CConstantFunction(2));
    // The ends are attached only after enabling; with on-change-only set, attaching them copies
    // nothing, so the destination keeps 1 until the source's next Set.
    CCaptureCurveLink link;
    link.SetOnChangeOnly(true);
    link.SetEnabled(true);
    link.SetSource(&source);
    link.SetDestination(&destination);
    EXPECT_FLOAT_EQ(destination.Get().Evaluate(0), 1);
    source.Set(CConstantFunction(4));
    EXPECT_FLOAT_EQ(destination.Get().Evaluate(0), 4);
}

TEST(CurveLinkTest, ForwardsGesturesLikeEveryLink)
{
    CCaptureCurve source;
    CCaptureCurve destination;
    CCaptureCurveLink link(&source, &destination);
    link.SetEnabled(true);
    // A gesture begun on the source opens one on the destination, and disabling the link ends that
    // destination gesture.
    source.BeginCapture();
    EXPECT_TRUE(destination.IsCaptured());
    link.SetEnabled(false);
    EXPECT_FALSE(destination.IsCaptured());
}

// Every source notification transfers; the destination string decides whether it announces.
struct SStringCase
{
    const char* name;
    bool onChangeOnly;
    int writesAtEnabling;
};

class StringLinkTest : public testing::TestWithParam<SStringCase>
{
};

TEST_P(StringLinkTest, CopiesTextsAndLetsTheDestinationFilterEqualOnes)
{
    // writesAtEnabling is 1 in normal mode, where enabling copies "alpha", and 0 in on-change-only
    // mode, where the destination keeps "old".
    const SStringCase& c = GetParam();
    CRenotifyingString source;
    CCaptureString destination;
    source.Set("alpha");
    destination.Set("old");
    CChangeCount changes(destination);
    CCaptureStringLink link(&source, &destination);
    link.SetOnChangeOnly(c.onChangeOnly);
    link.SetEnabled(true);
    EXPECT_EQ(changes.Get(), c.writesAtEnabling);
    EXPECT_STREQ(destination.Get(), c.writesAtEnabling ? "alpha" : "old");

    source.NotifyUnchanged();  // transfers even in on-change-only mode: strings keep no last value
    EXPECT_STREQ(destination.Get(), "alpha");
    // The first renotify changes "old" to "alpha" only in on-change-only mode, so the count is
    // read after it; from then on both modes behave alike.
    const int afterRenotify = changes.Get();
    source.NotifyUnchanged();  // the same text again: the destination does not announce it
    EXPECT_EQ(changes.Get(), afterRenotify);

    source.Set("beta");
    EXPECT_STREQ(destination.Get(), "beta");
    // Compares pointers, not text: the texts match but the buffers differ.
    EXPECT_NE(destination.Get(), source.Get());  // the destination holds its own copy
}

INSTANTIATE_TEST_SUITE_P(StringLink, StringLinkTest,
                         testing::Values(SStringCase{"Normal", false, 1}, SStringCase{"OnChangeOnly", true, 0}),
                         [](const testing::TestParamInfo<SStringCase>& info) { return std::string(info.param.name); });

TEST(StringLinkTest, LinkOntoItsOwnSourceIsHarmless)
{
    CCaptureString text;
    text.Set("same");
    // Source and destination are the same object, so each Set also transfers the text onto itself;
    // the test expects the text to end as set.
    CCaptureStringLink link(&text, &text);
    link.SetEnabled(true);
    text.Set("next");
    EXPECT_STREQ(text.Get(), "next");
}

TEST(StringLinkTest, EndsDestroyedAfterTheLinkOrAfterDisconnectAreSafe)
{
    // Under AddressSanitizer: a listener left on a source would run on a freed link.
    auto source = std::make_unique<CCaptureString>();
    auto destination = std::make_unique<CCaptureString>();
    {
        CCaptureStringLink link(source.get(), destination.get());
        link.SetEnabled(true);
    }
    // The first link was destroyed while enabled and the destination still holds its initial empty
    // text, so the destroyed link carried nothing.
    source->Set("after");
    EXPECT_STREQ(destination->Get(), "");

    CCaptureStringLink link(source.get(), destination.get());
    link.SetEnabled(true);
    link.Disconnect();
    // Both ends are freed after Disconnect but while the link still lives, so the link's
    // destructor at scope end must not reach them.
    source.reset();
    destination.reset();
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
