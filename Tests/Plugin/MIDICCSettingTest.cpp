/*
 * Tests the stored form of one MIDI CC setting, which is seven keys with the curve written by
 * name. It covers what a read keeps, rejects or resets, which change events setters, reads and
 * copies fire and in what order, list-to-list copying, and creation through the class registry.
 * Written serialises a setting under a root named S and returns the text from that root on.
 * ReadInto wraps a body in the same root and reads it into an existing setting, so a test can see
 * which values a partial read leaves in place.
 */
#include "Plugin/MIDICCSetting.h"
#include "Core/MemDataObject.h"
#include "Core/ObjectsFactory.h"
#include "Core/XmlDataObject.h"

#include "Support/EventRecorders.h"

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Audio::Plugin;
using Zephal::Serialization::CXmlDataObject;
using Zephal::TestSupport::CEventSequence;

// The optional result pointer receives Serialize's return value, so a test can check the text and
// the success flag together.
std::string Written(const CMIDICCSetting& setting, bool* result = nullptr)
{
    CXmlDataObject data("S");
    const bool written = setting.Serialize(data);
    if (result != nullptr)
        *result = written;
    char* text = nullptr;
    // SaveToMemory hands back a buffer that is copied into a string and then released with
    // delete[].
    data.SaveToMemory(text);
    const std::string saved(text);
    delete[] text;
    // Anything SaveToMemory writes before the root element is cut off. If no root is found, the
    // whole text is returned.
    const std::size_t begin = saved.find("<S>");
    return begin == std::string::npos ? saved : saved.substr(begin);
}

bool ReadInto(CMIDICCSetting& setting, const std::string& body)
{
    CXmlDataObject data("S");
    const std::string text = "<S>" + body + "</S>";
    // A failed load is reported as a test failure, but DeSerialize still runs on whatever was
    // loaded.
    EXPECT_TRUE(data.LoadFromMemory(text.c_str(), int(text.size())));
    return setting.DeSerialize(data);
}

TEST(MIDICCSettingTest, ANewSettingWritesTheSevenKeysInOrder)
{
    bool result = false;
    // Channel comes before version in the written order. A default setting is disabled with the
    // Linear curve and a zero range.
    EXPECT_EQ(Written(CMIDICCSetting(), &result), "<S><channel>0</channel><version>1</version><number>0</number>"
                                                  "<enabled>0</enabled><curve>Linear</curve><min>0</min>"
                                                  "<max>0</max></S>");
    EXPECT_TRUE(result);
}

TEST(MIDICCSettingTest, ACurveOutsideTheTableIsNotWrittenAndTheWriteFails)
{
    CMIDICCSetting setting;
    // Curve 13 is one past the last index, which is 12 ("Slow 5"). It has no name, so the curve
    // key is omitted and Serialize returns false.
    setting.SetCurve(13);
    bool result = true;
    EXPECT_EQ(Written(setting, &result).find("<curve>"), std::string::npos);
    EXPECT_FALSE(result);
}

TEST(MIDICCSettingTest, CurveNamesRoundTripAndOnlyExactNamesAreKnown)
{
    // Every curve index round-trips together with the other six values.
    for (int curve = 0; curve < kMIDICurveCount; ++curve) {
        CMIDICCSetting written;
        written.SetCurve(curve);
        written.SetChannel(3);
        written.SetNumber(64);
        written.SetEnabled(true);
        written.SetMin(-2.5f);
        written.SetMax(7.25f);
        CXmlDataObject data("S");
        ASSERT_TRUE(written.Serialize(data));
        CMIDICCSetting read;
        EXPECT_TRUE(read.DeSerialize(data));
        EXPECT_EQ(read.GetCurve(), curve);
        EXPECT_EQ(read.GetChannel(), 3);
        EXPECT_EQ(read.GetNumber(), 64);
        EXPECT_TRUE(read.IsEnabled());
        EXPECT_EQ(read.GetMin(), -2.5f);
        EXPECT_EQ(read.GetMax(), 7.25f);
    }
    // Stored names and display names differ: index 4 is stored as "Square Root" but shown as "Fast
    // 1".
    EXPECT_STREQ(GetMIDICurveStoredName(0), "Log3");
    EXPECT_STREQ(GetMIDICurveStoredName(4), "Square Root");
    EXPECT_STREQ(GetMIDICurveDisplayName(4), "Fast 1");
    EXPECT_STREQ(GetMIDICurveDisplayName(12), "Slow 5");
    EXPECT_EQ(GetMIDICurveStoredName(13), nullptr);
    EXPECT_EQ(GetMIDICurveDisplayName(-1), nullptr);

    CMIDICCSetting setting;
    setting.SetCurve(2);
    // Names must match exactly, so "linear" in lower case fails the read and resets the curve from
    // 2 to Linear instead of keeping it.
    EXPECT_FALSE(ReadInto(setting, "<version>1</version><channel>0</channel><number>0</number>"
                                   "<enabled>0</enabled><curve>linear</curve><min>0</min><max>0</max>"));
    EXPECT_EQ(setting.GetCurve(), kMIDICurveLinear);
    setting.SetCurve(2);
    // A missing curve also fails the read and resets the curve to Linear, whereas other absent
    // keys keep their values (next test).
    EXPECT_FALSE(ReadInto(setting, "<version>1</version><channel>0</channel><number>0</number>"
                                   "<enabled>0</enabled><min>0</min><max>0</max>"));
    EXPECT_EQ(setting.GetCurve(), kMIDICurveLinear);
}

TEST(MIDICCSettingTest, AReadKeepsWhatIsAbsentAndAcceptsAnyVersionAndAnyValue)
{
    CMIDICCSetting setting;
    setting.SetChannel(4);
    setting.SetMax(9.0f);
    // The read fails because keys are missing, but the keys present are still applied. Version 77
    // is accepted, enabled and min stay at their earlier values, and max keeps 9.
    EXPECT_FALSE(ReadInto(setting, "<version>77</version><channel>99</channel><number>300</number>"
                                   "<curve>Exp</curve>"));
    // Stored values are kept as they are, out of range or not.
    EXPECT_EQ(setting.GetChannel(), 99);
    EXPECT_EQ(setting.GetNumber(), 300);
    EXPECT_FALSE(setting.IsEnabled());
    // "Exp" is the stored name of index 7.
    EXPECT_EQ(setting.GetCurve(), 7);
    EXPECT_EQ(setting.GetMin(), 0.0f);
    EXPECT_EQ(setting.GetMax(), 9.0f);
}

TEST(MIDICCSettingTest, AReadOfTheCurrentValuesNotifiesNothing)
{
    CMIDICCSetting setting;
    CEventSequence events;
    events.Listen(setting.GetEnableChangedEventProvider(), "enable");
    events.Listen(setting.GetSettingChangedEvent(), "setting");
    CXmlDataObject data("S");
    ASSERT_TRUE(setting.Serialize(data));
    // Reading back exactly what was written changes nothing, so neither event fires.
    EXPECT_TRUE(setting.DeSerialize(data));
    EXPECT_TRUE(events.Take().empty());

    EXPECT_TRUE(ReadInto(setting, "<version>1</version><channel>2</channel><number>0</number>"
                                  "<enabled>1</enabled><curve>Linear</curve><min>0</min><max>0</max>"));
    // Channel 0→2 and disabled→enabled in one read give the enable event first and then a single
    // setting event for the whole read.
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"enable", "setting"}));
    EXPECT_TRUE(ReadInto(setting, "<version>1</version><channel>5</channel><number>0</number>"
                                  "<enabled>1</enabled><curve>Linear</curve><min>0</min><max>0</max>"));
    // Only the channel changes, so only the setting event fires.
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"setting"}));
}

TEST(MIDICCSettingTest, SettersNotifyOnlyRealChangesAndEnablingNotifiesEnableFirst)
{
    CMIDICCSetting setting;
    CEventSequence events;
    events.Listen(setting.GetEnableChangedEventProvider(), "enable");
    events.Listen(setting.GetSettingChangedEvent(), "setting");

    setting.SetEnabled(true);
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"enable", "setting"}));
    setting.SetEnabled(true);
    setting.SetChannel(0);
    setting.SetNumber(0);
    setting.SetCurve(kMIDICurveLinear);
    setting.SetMin(0.0f);
    setting.SetMax(0.0f);
    // NaN is rejected for min and max: no event fires and min stays 0.
    setting.SetMin(NAN);
    setting.SetMax(NAN);
    EXPECT_TRUE(events.Take().empty());
    EXPECT_EQ(setting.GetMin(), 0.0f);

    setting.SetChannel(16);
    setting.SetNumber(127);
    setting.SetCurve(1);
    setting.SetMin(-1.0f);
    setting.SetMax(1.0f);
    // Five real changes give five setting events, one per setter.
    EXPECT_EQ(events.Take().size(), 5u);
}

TEST(MIDICCSettingTest, CopiesAndAssignmentsNotifyNothingButCopyingBetweenListsDoes)
{
    CMIDICCSetting source;
    source.SetChannel(2);
    source.SetNumber(20);
    source.SetEnabled(true);
    source.SetCurve(3);
    source.SetMin(-4.0f);
    source.SetMax(4.0f);

    CMIDICCSetting target;
    CEventSequence events;
    events.Listen(target.GetEnableChangedEventProvider(), "enable");
    events.Listen(target.GetSettingChangedEvent(), "setting");
    // Assignment copies every value silently; listeners on the target hear nothing.
    target = source;
    EXPECT_TRUE(events.Take().empty());
    EXPECT_EQ(target.GetNumber(), 20);
    const CMIDICCSetting copy(source);
    EXPECT_EQ(copy.GetCurve(), 3);

    CMIDICCSettings from(2);
    CMIDICCSettings to(3);
    // Writing through GetVector fills the source list without any events.
    from.GetVector()[1] = source;
    CEventSequence listEvents;
    listEvents.Listen(to.GetAt(1).GetSettingChangedEvent(), "to1");
    listEvents.Listen(to.GetAt(2).GetSettingChangedEvent(), "to2");
    // Lists of different sizes are copied, two entries into three. The call returns true because
    // something changed.
    EXPECT_TRUE(CopyMIDICCSettings(from, to));
    // Channel, enabled, number, curve, max, min: six changes, each announced.
    EXPECT_EQ(listEvents.Take().size(), 6u);
    EXPECT_EQ(to.GetAt(1).GetMin(), -4.0f);
    // A second copy of the same lists changes nothing, so the call returns false and no event
    // fires.
    EXPECT_FALSE(CopyMIDICCSettings(from, to));
    EXPECT_TRUE(listEvents.Take().empty());
}

TEST(MIDICCSettingTest, TheRegistryCreatesDefaultSettings)
{
    RegisterPluginClasses();
    const char* id = CMIDICCSetting::GetClassID();
    // The class ID serves as both arguments to CreateObject. The returned object is cast and owned
    // by the unique_ptr.
    std::unique_ptr<CMIDICCSetting> created(static_cast<CMIDICCSetting*>(Zephal::Runtime::CreateObject(id, id)));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetCurve(), kMIDICurveLinear);
    EXPECT_STREQ(created->GetClassID(), "{F6541269-6409-4db8-B203-22D1BA7AD106}");
    // Registration has already been done above, so repeating it returns false.
    EXPECT_FALSE(RegisterPluginClasses());
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
