/*
 * Checks the automation switch. It starts on and writes a version then an enabled flag. When read
 * back, it fires its enable-changed event before its setting-changed event, and only when the flag
 * really changes. Assignment copies the flag without firing either event. CopyAutomationSettings
 * copies switches by position: it returns false when no switch differed and true once one did, and
 * a switch past the shorter list keeps its value.
 */
#include "Plugin/AutomationSetting.h"
#include "Core/XmlDataObject.h"

#include "Support/EventRecorders.h"

#include <string>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Audio::Plugin;
using Zephal::Serialization::CXmlDataObject;
using Zephal::TestSupport::CEventSequence;

// Wraps the body in an <S> root and parses it; a parse failure fails the test. The result is what
// DeSerialize reports.
bool ReadInto(CAutomationSetting& setting, const std::string& body)
{
    CXmlDataObject data("S");
    const std::string text = "<S>" + body + "</S>";
    EXPECT_TRUE(data.LoadFromMemory(text.c_str(), int(text.size())));
    return setting.DeSerialize(data);
}

TEST(AutomationSettingTest, ANewSwitchIsOnAndWritesVersionThenEnabled)
{
    CAutomationSetting setting;
    EXPECT_TRUE(setting.IsEnabled());
    CXmlDataObject data("S");
    EXPECT_TRUE(setting.Serialize(data));
    char* text = nullptr;
    ASSERT_TRUE(data.SaveToMemory(text));
    const std::string saved(text);
    delete[] text;
    // find is used, so text saved before the root element does not matter.
    EXPECT_NE(saved.find("<S><version>1</version><enabled>1</enabled></S>"), std::string::npos) << saved;
}

TEST(AutomationSettingTest, ReadingTheSameFlagNotifiesNothingAndAMissingFlagFails)
{
    CAutomationSetting setting;
    CEventSequence events;
    events.Listen(setting.GetEnableChangedEventProvider(), "enable");
    events.Listen(setting.GetSettingChangedEvent(), "setting");
    // A higher version with the same flag is still read; nothing changed, so no event fires.
    EXPECT_TRUE(ReadInto(setting, "<version>4</version><enabled>1</enabled>"));
    EXPECT_TRUE(events.Take().empty());
    // A missing enabled element fails and keeps the flag. A missing version also fails, but the
    // flag given is still taken and notified, as the final check shows.
    EXPECT_FALSE(ReadInto(setting, "<version>1</version>"));
    EXPECT_TRUE(setting.IsEnabled());
    EXPECT_FALSE(ReadInto(setting, "<enabled>0</enabled>"));
    EXPECT_FALSE(setting.IsEnabled());
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"enable", "setting"}));
}

TEST(AutomationSettingTest, TurningOnNotifiesEnableBeforeSettingAndCopiesAreQuiet)
{
    CAutomationSetting setting;
    setting.SetEnabled(false);
    CEventSequence events;
    events.Listen(setting.GetEnableChangedEventProvider(), "enable");
    events.Listen(setting.GetSettingChangedEvent(), "setting");
    setting.SetEnabled(true);
    setting.SetEnabled(true);
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"enable", "setting"}));

    CAutomationSetting off;
    off.SetEnabled(false);
    // Assignment takes the other switch's value and fires none of the target's events.
    setting = off;
    EXPECT_FALSE(setting.IsEnabled());
    EXPECT_TRUE(events.Take().empty());

    CAutomationSettings from(1);
    CAutomationSettings to(2);
    EXPECT_TRUE(CopyAutomationSettings(from, to) == false);
    from.GetAt(0).SetEnabled(false);
    EXPECT_TRUE(CopyAutomationSettings(from, to));
    EXPECT_FALSE(to.GetAt(0).IsEnabled());
    EXPECT_TRUE(to.GetAt(1).IsEnabled());
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
