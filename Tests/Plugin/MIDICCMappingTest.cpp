#include "Plugin/MIDICCMapping.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Audio::Plugin;

CMIDICCSetting Setting(int channel, int number, float min, float max, bool enabled = true)
{
    CMIDICCSetting setting;
    setting.SetChannel(channel);
    setting.SetNumber(number);
    setting.SetMin(min);
    setting.SetMax(max);
    setting.SetEnabled(enabled);
    return setting;
}

TEST(MIDICCMappingTest, ControlChangesAreDecodedFromTheirStatusByte)
{
    int channel = 0, number = 0, value = 0;
    EXPECT_TRUE(DecodeMIDIControlChange(0xB4, 7, 127, channel, number, value));
    EXPECT_EQ(channel, 5);
    EXPECT_EQ(number, 7);
    EXPECT_EQ(value, 127);
    EXPECT_TRUE(DecodeMIDIControlChange(0xBF, 0xFF, 0x80, channel, number, value));
    EXPECT_EQ(channel, 16);
    EXPECT_EQ(number, 127);
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(DecodeMIDIControlChange(0x90, 60, 100, channel, number, value));
}

TEST(MIDICCMappingTest, InputMappingTable)
{
    struct CRow
    {
        int settingChannel, settingNumber;
        bool enabled;
        int channel, number, value;
        bool mapped;
        float expected;
    };
    const CRow rows[] = {
        {0, 7, true, 5, 7, 127, true, 10.0f},    // any channel, linear, top of the range
        {5, 7, true, 5, 7, 0, true, 0.0f},       // the setting's own channel, bottom
        {4, 7, true, 5, 7, 127, false, 0.0f},    // another channel
        {0, 8, true, 5, 7, 127, false, 0.0f},    // another controller
        {0, 7, false, 5, 7, 127, false, 0.0f},   // disabled
        {17, 7, true, 5, 7, 127, false, 0.0f},   // a stored channel MIDI cannot carry
        {-1, 7, true, 5, 7, 127, false, 0.0f},   // likewise
        {0, 135, true, 5, 7, 127, false, 0.0f},  // a stored controller number beyond 127
    };
    for (const CRow& row : rows) {
        const CMIDICCSetting setting = Setting(row.settingChannel, row.settingNumber, 0.0f, 10.0f, row.enabled);
        float value = -1.0f;
        EXPECT_EQ(MapMIDIInput(setting, row.channel, row.number, row.value, value), row.mapped)
            << row.settingChannel << " " << row.settingNumber;
        if (row.mapped) {
            EXPECT_FLOAT_EQ(value, row.expected);
        }
    }
}

TEST(MIDICCMappingTest, OutputMappingTable)
{
    struct CRow
    {
        int channel, number;
        float min, max, value;
        bool sent;
        unsigned char status, controller, byte;
    };
    const CRow rows[] = {
        {1, 20, 0.0f, 10.0f, 10.0f, true, 0xB0, 20, 127},  // at max
        {16, 21, 0.0f, 10.0f, 0.0f, true, 0xBF, 21, 0},    // at min
        {2, 22, 0.0f, 10.0f, -3.0f, true, 0xB1, 22, 0},    // below min
        {2, 22, 0.0f, 10.0f, 5.0f, true, 0xB1, 22, 64},    // the middle rounds up
        {3, 23, 4.0f, 4.0f, 4.5f, true, 0xB2, 23, 64},     // min = max: the offset itself
        {3, 23, 0.0f, 10.0f, NAN, true, 0xB2, 23, 127},    // not a number counts as the top
        {0, 23, 0.0f, 10.0f, 1.0f, false, 0, 0, 0},        // channel 0 would make status 0xAF
        {17, 23, 0.0f, 10.0f, 1.0f, false, 0, 0, 0},       // channel 17 would make a program change
        {1, 128, 0.0f, 10.0f, 1.0f, false, 0, 0, 0},       // a number that is not a data byte
    };
    for (const CRow& row : rows) {
        const CMIDICCSetting setting = Setting(row.channel, row.number, row.min, row.max);
        unsigned char bytes[3] = {0, 0, 0};
        EXPECT_EQ(MapMIDIOutput(setting, row.value, bytes), row.sent) << row.channel << " " << row.number;
        if (row.sent) {
            EXPECT_EQ(bytes[0], row.status);
            EXPECT_EQ(bytes[1], row.controller);
            EXPECT_EQ(bytes[2], row.byte) << row.value;
        }
    }
    unsigned char bytes[3];
    EXPECT_FALSE(MapMIDIOutput(Setting(1, 1, 0.0f, 1.0f, false), 1.0f, bytes));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
