/*
 * Tests the parameter description CParamInfo. It checks which number format each kind gets by
 * default, which setters announce a change, how CopyFrom and the copy constructors carry the
 * fields and the value formatter across, and who deletes the formatter. Each test builds a
 * description and may attach a CChangeCounter to its changed event. It then calls setters or
 * copies and compares the texts made through TextOf and the counts the counter recorded.
 */
#include "DataModel/ParamInfo.h"
#include "DataModel/EnumToText.h"

#include "Support/EventRecorders.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::DataModel::Objects;
using Zephal::TestSupport::CChangeCounter;

// Formats one value with the description's own formatter. ValueToText hands back a buffer made
// with new[], so unique_ptr<char[]> frees it with delete[] once the returned std::string has been
// built from it.
std::string TextOf(const IConstParamInfo& info, float value)
{
    char* text = nullptr;
    info.GetValueToText()->ValueToText(value, &text);
    std::unique_ptr<char[]> owned(text);
    return owned.get();
}

// A formatter that reports its own destruction.
class CTrackedFormatter : public IParamValueToText
{
public:
    explicit CTrackedFormatter(bool& destroyed) : m_Destroyed(destroyed) {}
    ~CTrackedFormatter() override { m_Destroyed = true; }
    // Allocates with new char[] so that TextOf's delete[] matches. The value is ignored and the
    // text is always "t".
    void ValueToText(float, char** text) override { *text = new char[2]{'t', '\0'}; }
    // The clone shares the same flag reference, so destroying either object sets the caller's
    // flag.
    IParamValueToText* Clone() override { return new CTrackedFormatter(m_Destroyed); }

private:
    // Refers to the caller's bool, which must outlive this formatter and every clone of it.
    bool& m_Destroyed;
};

TEST(ParamInfoTest, TheKindChoosesTheDefaultNumberFormat)
{
    struct Case
    {
        int type;
        float value;
        const char* text;
    };
    // Real gives two decimals (0.5 gives "0.50"). Integer, boolean and trigger show no decimals
    // (0.4 gives "0"). The unknown kind 7 falls back to the real format, so 0.126 gives "0.13".
    const Case cases[] = {
        {kParamReal, 0.5f, "0.50"}, {kParamInteger, 0.4f, "0"}, {kParamBoolean, 1.0f, "1"},
        {kParamTrigger, 0.0f, "0"}, {7, 0.126f, "0.13"},
    };
    for (const Case& c : cases) {
        CParamInfo info(c.type, 0, 1, 0.5f, "Gain", "dB", nullptr, nullptr, 0);
        EXPECT_EQ(TextOf(info, c.value), c.text) << "kind " << c.type;
    }
}

TEST(ParamInfoTest, TheNeutralDescriptionIsRealOnAnEmptyRange)
{
    // A default-constructed description has an empty range and empty name and unit, and formats
    // like a real value (2.0 gives "2.00").
    CParamInfo info;
    EXPECT_EQ(info.GetType(), kParamReal);
    EXPECT_EQ(info.GetMin(), 0.0f);
    EXPECT_EQ(info.GetMax(), 0.0f);
    EXPECT_STREQ(info.GetName(), "");
    EXPECT_STREQ(info.GetUnit(), "");
    EXPECT_EQ(TextOf(info, 2.0f), "2.00");
}

TEST(ParamInfoTest, NumbersAnnounceOnlyRealChanges)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CParamInfo info(kParamReal, 0, 1, 0.5f, "Gain", "dB", nullptr, nullptr, 0);
    CChangeCounter counter;
    info.GetChangedEvent().AddListener(&counter);

    // Setting a number to the value it already holds announces nothing. A NaN is refused, so the
    // maximum stays 2.0 and the count stays 1.
    info.SetMax(1.0f);
    EXPECT_EQ(counter.GetCount(), 0);
    info.SetMax(2.0f);
    EXPECT_EQ(counter.GetCount(), 1);
    info.SetMax(nan);
    EXPECT_EQ(info.GetMax(), 2.0f);
    EXPECT_EQ(counter.GetCount(), 1);
    // The kind follows the same rule: the same kind is silent and a new kind counts once.
    info.SetType(kParamReal);
    EXPECT_EQ(counter.GetCount(), 1);
    info.SetType(kParamInteger);
    EXPECT_EQ(counter.GetCount(), 2);

    // A NaN stored by construction stays until the next CopyFrom.
    CParamInfo withNaN(kParamReal, nan, 1, 0, "x", nullptr, nullptr, nullptr, 0);
    // The minimum is checked with isnan because a NaN never compares equal to itself.
    withNaN.SetMin(0.0f);
    EXPECT_TRUE(std::isnan(withNaN.GetMin()));
}

TEST(ParamInfoTest, TextsAnnounceEveryTimeAndMayBecomeNull)
{
    CParamInfo info(kParamReal, 0, 1, 0.5f, "Gain", "dB", "level", nullptr, 0);
    CChangeCounter counter;
    info.GetChangedEvent().AddListener(&counter);
    // Four text setter calls give four announcements. These include an unchanged name, a null name
    // and the unit set from its own stored pointer, so the setter has to cope with receiving its
    // own pointer.
    info.SetName("Gain");
    info.SetName(nullptr);
    info.SetUnit(info.GetUnit());
    // Goes through the IObjectInfo base reference to show that the description reached by that
    // interface is the same one and announces the same way.
    Zephal::DataModel::IObjectInfo& asObject = info;
    asObject.SetDescription("comment");
    EXPECT_EQ(counter.GetCount(), 4);
    EXPECT_EQ(info.GetName(), nullptr);
    EXPECT_STREQ(info.GetUnit(), "dB");
    EXPECT_STREQ(info.GetDescription(), "comment");
}

TEST(ParamInfoTest, CopyFromAnnouncesOnceAndKeepsItsOwnListeners)
{
    CParamInfo source(kParamInteger, 1, 10, 5, "Precision", nullptr, "analysis size", nullptr, 0);
    // Three listeners on the source show that copying neither fires them nor moves them to the
    // target.
    CChangeCounter sourceCounters[3];
    for (CChangeCounter& c : sourceCounters)
        source.GetChangedEvent().AddListener(&c);

    CParamInfo target;
    std::string seen;
    // Runs inside the single announcement. It reads name, maximum and a formatted value, so every
    // field must already be copied when the event fires. The integer kind formats 4.0 as "4".
    CChangeCounter targetCounter([&] {
        seen = std::string(target.GetName()) + " " + std::to_string(int(target.GetMax())) + " " + TextOf(target, 4.0f);
    });
    target.GetChangedEvent().AddListener(&targetCounter);
    target.CopyFrom(source);
    EXPECT_EQ(targetCounter.GetCount(), 1);
    EXPECT_EQ(seen, "Precision 10 4");
    EXPECT_EQ(target.GetUnit(), nullptr);
    for (CChangeCounter& c : sourceCounters)
        EXPECT_EQ(c.GetCount(), 0);
}

TEST(ParamInfoTest, OwnershipOfTheFormatterFollowsItsFlag)
{
    bool destroyed = false;
    auto* unowned = new CTrackedFormatter(destroyed);
    {
        CParamInfo info;
        // The ownership flag 0 leaves the formatter alive when the description is destroyed. This
        // is why the same object can still be handed over below.
        info.SetValueToText(unowned, 0);
    }
    EXPECT_FALSE(destroyed);
    {
        CParamInfo info;
        // With flag 1 the description deletes the formatter at the end of this scope, so it is
        // deleted exactly once.
        info.SetValueToText(unowned, 1);
    }
    EXPECT_TRUE(destroyed);
}

TEST(ParamInfoTest, ACopyOwnsAnIndependentCloneOfTheFormatter)
{
    CParamInfo source(kParamReal, 0, 1, 0, "Gain", "dB", nullptr, nullptr, 0);
    CParamInfo copy(source);
    // The copy constructor gives the copy its own clone, not the source's pointer.
    EXPECT_NE(copy.GetValueToText(), source.GetValueToText());
    // Assumes the default formatter is a CParamValueToText. Changing the copy's format to three
    // decimals leaves the source at two.
    dynamic_cast<CParamValueToText*>(copy.GetValueToText())->SetFormat("%.3f");
    EXPECT_EQ(TextOf(copy, 0.5f), "0.500");
    EXPECT_EQ(TextOf(source, 0.5f), "0.50");
}

TEST(ParamInfoTest, CopyingAnEnumerationKeepsItsTexts)
{
    // The enumeration formatter is passed with flag 1, so the description owns and later deletes
    // it.
    CParamInfo source(kParamInteger, 0, 2, 0, "Stereo Mode", nullptr, nullptr,
                      new CEnumToText("Stereo;Mono;Mid-Side", 0), 1);
    // The cast selects the constructor that takes the read-only interface. That path must clone
    // the enumeration too, so value 2 still maps to the third text.
    CParamInfo copy(static_cast<const IConstParamInfo&>(source));
    EXPECT_EQ(TextOf(copy, 2.0f), "Mid-Side");
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
