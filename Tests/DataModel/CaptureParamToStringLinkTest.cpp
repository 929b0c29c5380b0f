/*
 * Tests a link that writes the text form of a source parameter's value into a capture string,
 * built by a value-to-text formatter that can combine the parameter's name, value text and unit
 * through a template. SFixture pairs a "Speed" source at 100 with a destination that counts its
 * writes. A parameterised table shows which actions write while the link is disabled, paused or in
 * on-change-only mode. Other tests cover a missing destination or source, when the formatter takes
 * the source's description, gesture forwarding, and the removal of the link's listeners on
 * destruction.
 */
#include "DataModel/CaptureParamToStringLink.h"
#include "DataModel/EnumToText.h"

#include "Support/EventRecorders.h"

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::DataModel::Objects;
using Zephal::TestSupport::CChangeCounter;

// "Speed": a real parameter 0..200 % shown with "%.0f", at 100.
void DescribeSpeed(CCaptureParam& param)
{
    param.GetParamInfo().CopyFrom(
        CParamInfo(kParamReal, 0, 200, 50, "Speed", "%", "", new CParamValueToText("%.0f", false, "{value}"), 1));
    // Every fixture starts at this value, so the first text the tests see is "100 %".
    param.Set(100);
}

// A string that counts its writes (every SetValue, equal or not).
class CCountingString : public CCaptureString
{
public:
    int Writes() const { return m_Writes; }

protected:
    void StoreValue(const char* text) override
    {
        CCaptureString::StoreValue(text);
        ++m_Writes;
    }

private:
    int m_Writes = 0;
};

struct SFixture
{
    SFixture() { DescribeSpeed(source); }
    CCaptureParam source;
    CCountingString destination;
};

TEST(ParamToStringLinkTest, WritesTheValueTextAndUnit)
{
    SFixture f;
    CCaptureParamToStringLink link(&f.source, &f.destination);
    EXPECT_EQ(f.destination.Writes(), 0);  // a new link writes nothing
    link.SetEnabled(true);
    // Enabling writes the current value at once: 100 through "%.0f" plus the unit.
    EXPECT_STREQ(f.destination.Get(), "100 %");
    f.source.Set(12.4f);
    // 12.4 through "%.0f" gives "12".
    EXPECT_STREQ(f.destination.Get(), "12 %");
}

TEST(ParamToStringLinkTest, EnumerationsWriteTheirValueNames)
{
    CCaptureParam mode;
    mode.GetParamInfo().CopyFrom(
        CParamInfo(kParamInteger, 0, 2, 0, "Stereo Mode", "", "", new CEnumToText("Stereo;Mono;Mid-Side", 0), 1));
    CCaptureString text;
    CCaptureParamToStringLink link(&mode, &text);
    // The template names the parts to show; value 2 selects the third of the enumeration's names.
    link.GetValueToText().SetTemplate("{name}: {text_value}");
    link.SetEnabled(true);
    mode.Set(2);
    EXPECT_STREQ(text.Get(), "Stereo Mode: Mid-Side");
}

// What writes the destination, depending on the link's state. Format and source changes write even
// while disabled; nothing but a real value change writes in on-change-only mode.
struct SWriteCase
{
    const char* name;
    bool enabled;
    bool onChangeOnly;
    std::function<void(SFixture&, CCaptureParamToStringLink&)> act;
    int expectedWrites;
    const char* expectedText;
};

class ParamToStringWriteTest : public testing::TestWithParam<SWriteCase>
{
};

TEST_P(ParamToStringWriteTest, WritesOnlyWhenItShould)
{
    const SWriteCase& c = GetParam();
    SFixture f;
    CCaptureParamToStringLink link(&f.source, &f.destination);
    link.SetOnChangeOnly(c.onChangeOnly);
    link.SetEnabled(c.enabled);
    // Writes made while setting the link up are taken off, so expectedWrites counts only what act
    // causes.
    const int writes = f.destination.Writes();
    c.act(f, link);
    EXPECT_EQ(f.destination.Writes() - writes, c.expectedWrites);
    EXPECT_STREQ(f.destination.Get(), c.expectedText);
}

// Expected texts of "" mean the destination was never written: the disabled cases were never
// enabled, and enabling in on-change-only mode writes nothing because it is not a value change.
INSTANTIATE_TEST_SUITE_P(
    ParamToStringLink, ParamToStringWriteTest,
    testing::Values(
        SWriteCase{"DisabledValueChange", false, false, [](SFixture& f, auto&) { f.source.Set(50); }, 0, ""},
        SWriteCase{"DisabledFormatChange", false, false,
                   [](SFixture&, auto& link) { link.GetValueToText().SetTemplate("{text_value}"); }, 1, "100"},
        SWriteCase{"DisabledSourceSet", false, false, [](SFixture& f, auto& link) { link.SetSource(&f.source); }, 1,
                   "100 %"},
        SWriteCase{"PausedValueChange", true, false,
                   [](SFixture& f, auto& link) {
                       // The paused link ignores the change, so the text written when it was
                       // enabled stays.
                       link.SetPaused(true);
                       f.source.Set(50);
                   },
                   0, "100 %"},
        SWriteCase{"OnChangeOnlyFormatChange", true, true,
                   [](SFixture&, auto& link) { link.GetValueToText().SetTemplate("{text_value}"); }, 0, ""},
        SWriteCase{"OnChangeOnlySourceSet", true, true, [](SFixture& f, auto& link) { link.SetSource(&f.source); }, 0,
                   ""},
        SWriteCase{"OnChangeOnlyValueChange", true, true, [](SFixture& f, auto&) { f.source.Set(50); }, 1, "50 %"}),
    [](const testing::TestParamInfo<SWriteCase>& info) { return std::string(info.param.name); });

TEST(ParamToStringLinkTest, NoDestinationWritesNothing)
{
    SFixture f;
    CCaptureParamToStringLink link(&f.source, nullptr);
    link.SetEnabled(true);
    f.source.Set(20);
    link.GetValueToText().SetFormat("%.3f");
    // Setting a destination writes the current text at once; nothing was written while there was
    // none.
    link.SetDestination(&f.destination);
    EXPECT_STREQ(f.destination.Get(), "20 %");
}

TEST(ParamToStringLinkTest, WithoutSourceTheFormatterDescribesTheDefaultParameter)
{
    SFixture f;
    CCaptureParamToStringLink link(&f.source, &f.destination);
    link.SetEnabled(true);
    const int writes = f.destination.Writes();
    link.SetSource(nullptr);
    // Clearing the source writes nothing.
    EXPECT_EQ(f.destination.Writes(), writes);
    char* text = nullptr;
    link.GetValueToText().ValueToText(2.5f, &text);
    // With no source the formatter falls back to a default description, here with an empty unit
    // after the value text.
    EXPECT_STREQ(text, "2.50 ");
    // ValueToText hands back a buffer allocated with new[], which the caller releases.
    delete[] text;
}

TEST(ParamToStringLinkTest, FormatterKeepsTheDescriptionTakenWhenTheSourceWasSet)
{
    SFixture f;
    CCaptureParamToStringLink link(&f.source, &f.destination);
    link.SetEnabled(true);
    // The unit change on the source is not seen by the formatter while the source stays set.
    f.source.GetParamInfo().SetUnit("pct");
    f.source.Set(60);
    EXPECT_STREQ(f.destination.Get(), "60 %");
    link.SetSource(&f.source);
    // Setting the same source again re-reads its description and writes the new unit.
    EXPECT_STREQ(f.destination.Get(), "60 pct");
}

TEST(ParamToStringLinkTest, ForwardsGesturesAndEndsThemWhenDisabled)
{
    SFixture f;
    CCaptureParamToStringLink link(&f.source, &f.destination);
    link.SetEnabled(true);
    f.source.BeginCapture();
    EXPECT_TRUE(f.destination.IsCaptured());
    link.SetEnabled(false);
    // Disabling ends the destination's capture even though the source's gesture is still open.
    EXPECT_FALSE(f.destination.IsCaptured());
}

TEST(ParamToStringLinkTest, SourceOutlivingTheLinkIsSafe)
{
    // Under AddressSanitizer: no listener of the link may stay on the source.
    SFixture f;
    auto link = std::make_unique<CCaptureParamToStringLink>(&f.source, &f.destination);
    link->SetEnabled(true);
    // Destroyed while enabled and listening to the source.
    link.reset();
    f.source.Set(10);
    f.source.BeginCapture();
    // Neither the later value nor the gesture reaches the destination, which keeps its last text.
    EXPECT_STREQ(f.destination.Get(), "100 %");
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
