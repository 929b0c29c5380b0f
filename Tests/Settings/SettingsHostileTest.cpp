// Settings that no dialog would have written (read from a damaged or hostile "global.pref" as the
// reader keeps them) and hostile typing: the dialog opens showing them, Ok leaves them as they
// are, and typed garbage changes nothing.
#include "support/SettingsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace Zephal::SettingsTest {
namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Audio::Plugin;

TEST(SettingsHostile, OutOfRangeMappingsAreShownAndKeptByOk)
{
    const double rates[] = {std::numeric_limits<double>::quiet_NaN(), 0.0, 1e9};
    for (const double rate : rates) {
        CDialogFixture fixture(2, 2);
        // The reader keeps a channel of 999, a controller of -1 and a curve it could never name.
        for (CMIDICCSettings* settings : {&fixture.midiInput, &fixture.midiOutput}) {
            settings->GetAt(0).SetChannel(999);
            settings->GetAt(0).SetNumber(-1);
            settings->GetAt(0).SetCurve(1000000000);
            settings->GetAt(1).SetMax(std::numeric_limits<float>::infinity());
        }
        Core::TValue<double> hostileRate(rate);
        fixture.ratePointer = &hostileRate;
        CPluginSettingsDialog& dialog = fixture.Open(false);
        for (int tab = 0; tab < 4; ++tab) {
            dialog.GetTabWidget().SelectTab(tab);
            fixture.desk.Pump();
        }
        EXPECT_STREQ(dialog.GetMIDIInputPane().GetRows()[0].channel->GetTextControl().Get(), "999");
        EXPECT_STREQ(dialog.GetMIDIOutputPane().GetRows()[0].number->GetTextControl().Get(), "-1");
        fixture.During([&] { dialog.GetOkButton().Click(); });
        EXPECT_TRUE(dialog.RunModal());
        for (CMIDICCSettings* settings : {&fixture.midiInput, &fixture.midiOutput}) {
            EXPECT_EQ(settings->GetAt(0).GetChannel(), 999);
            EXPECT_EQ(settings->GetAt(0).GetNumber(), -1);
            EXPECT_EQ(settings->GetAt(0).GetCurve(), 1000000000);
            EXPECT_EQ(settings->GetAt(1).GetMax(), std::numeric_limits<float>::infinity());
        }
        if (std::isnan(rate))
            EXPECT_TRUE(std::isnan(hostileRate.Get())) << hostileRate.Get();
        else
            EXPECT_EQ(hostileRate.Get(), rate);
        fixture.dialog.reset();
    }
}

TEST(SettingsHostile, AMillionSettingsShowOnlyTheParametersRows)
{
    CDialogFixture fixture(2, 2);
    fixture.midiInput.GetVector().Resize(1000000, true);
    fixture.automation.GetVector().Resize(1000000, true);
    CPluginSettingsDialog& dialog = fixture.Open(true);
    EXPECT_EQ(dialog.GetMIDIInputPane().GetRows().size(), 2u);
    EXPECT_EQ(dialog.GetAutomationPane().GetRowBoxes().size(), 2u);
}

TEST(SettingsHostile, TypedGarbageLeavesTheValueShownFormatted)
{
    CDialogFixture fixture(1, 1);
    CPluginSettingsDialog& dialog = fixture.Open(false);
    fixture.midiInput.GetAt(0).SetChannel(4);
    auto* channel = dialog.GetMIDIInputPane().GetRows()[0].channel;
    auto* rate = dialog.GetGeneralPane().GetRefreshRateEditBox();
    const std::string huge(1 << 20, '7');
    const std::string hugeText(1 << 20, 'x');
    // A megabyte of digits is no float either.
    for (const char* text : {"", "abc", "1e400", "-1e400", "nan", hugeText.c_str(), huge.c_str()}) {
        Type(*channel, text);
        EXPECT_EQ(fixture.midiInput.GetAt(0).GetChannel(), 4) << text;
        EXPECT_STREQ(channel->GetTextControl().Get(), "4") << text;
        Type(*rate, text);
        EXPECT_EQ(fixture.rate.Get(), 50.0);
        EXPECT_STREQ(rate->GetTextControl().Get(), "50");
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SettingsTest
