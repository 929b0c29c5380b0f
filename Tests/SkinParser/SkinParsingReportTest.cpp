/*
 * Checks ShowSkinParsingReport, which reads a message log and the choices to show warnings and
 * information, and in every case here posts at most one alert to the calling thread's alert
 * journal. The table test compares the alert's style, title and text. It also checks that the log
 * gains a "Skin parsing successful" information entry exactly when there is no error and no shown
 * warning. The other tests cover long logs: the limit on listed messages, the cut of long texts
 * and the line counting the rest.
 */
#include "SkinParser/SkinParsingReport.h"

#include "Core/MemMessageLog.h"
#include "Desktop/Controls/MessageBox.h"

#include <gtest/gtest.h>

#include <string>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Core::IMessageLog;
using Zephal::CoreUtilities::CMemMessageLog;
using Zephal::Desktop::CAlertJournal;
using Zephal::Desktop::EAlertStyle;
using Zephal::SkinEngine::ShowSkinParsingReport;

// Which messages Fill writes: none, a warning and an information, those two plus two errors, or
// the information alone.
enum class ELog
{
    Empty,
    WarningAndInfo,
    ErrorWarningInfo,
    InfoOnly,
};

struct TReportCase
{
    ELog log;
    bool showWarnings;
    bool showInfo;
    bool shown;
    EAlertStyle style;
    const char* title;
    const char* text;
};

// The errors come first and last. The full ErrorWarningInfo report (bad knob, odd size, the info,
// bad font) shows that messages are listed in log order, not grouped by kind.
void Fill(CMemMessageLog& log, ELog kind)
{
    if (kind == ELog::ErrorWarningInfo)
        log.Log(IMessageLog::kError, "bad knob", 0);
    if (kind == ELog::WarningAndInfo || kind == ELog::ErrorWarningInfo)
        log.Log(IMessageLog::kWarning, "odd size", 0);
    if (kind != ELog::Empty)
        log.Log(IMessageLog::kInformation, "Skipping 'X': unknown tag", 0);
    if (kind == ELog::ErrorWarningInfo)
        log.Log(IMessageLog::kError, "bad font", 0);
}

// Errors give a critical box whatever the choices, and shown warnings give a warning box.
// Otherwise a box appears only when information is chosen, and it ends with the added success
// line. For example, WarningAndInfo with only information chosen lists the info text bare, then
// "Skin parsing successful", while a warning box prefixes the same text with "info: ".
const TReportCase kReportCases[] = {
    {ELog::Empty, false, false, false, EAlertStyle::Informational, "", ""},
    {ELog::Empty, true, true, true, EAlertStyle::Informational, "Skin Parsing Info",
     "Information logged during skin parsing:\n- Skin parsing successful"},
    {ELog::WarningAndInfo, false, false, false, EAlertStyle::Informational, "", ""},
    {ELog::WarningAndInfo, true, false, true, EAlertStyle::Warning, "Skin Parsing Warning",
     "There were warnings while parsing the skin:\n- warning: odd size"},
    {ELog::WarningAndInfo, true, true, true, EAlertStyle::Warning, "Skin Parsing Warning",
     "There were warnings while parsing the skin:\n- warning: odd size\n- info: Skipping 'X': unknown tag"},
    {ELog::WarningAndInfo, false, true, true, EAlertStyle::Informational, "Skin Parsing Info",
     "Information logged during skin parsing:\n- Skipping 'X': unknown tag\n- Skin parsing successful"},
    {ELog::ErrorWarningInfo, false, false, true, EAlertStyle::Critical, "Skin Parsing Error",
     "There were errors while parsing the skin:\n- error: bad knob\n- error: bad font"},
    {ELog::ErrorWarningInfo, true, true, true, EAlertStyle::Critical, "Skin Parsing Error",
     "There were errors while parsing the skin:\n- error: bad knob\n- warning: odd size\n- info: Skipping 'X': "
     "unknown tag\n- error: bad font"},
    {ELog::InfoOnly, true, false, false, EAlertStyle::Informational, "", ""},
};

TEST(SkinParsingReportTest, BoxKindTitleAndTextFollowTheLogAndTheChoices)
{
    for (const TReportCase& c : kReportCases) {
        SCOPED_TRACE(testing::Message() << "log " << static_cast<int>(c.log) << " warnings " << c.showWarnings
                                        << " info " << c.showInfo);
        // The journal keeps alerts across calls on this thread, so it is emptied to make the count
        // below start at zero.
        CAlertJournal& journal = CAlertJournal::ForThisThread();
        journal.Clear();
        CMemMessageLog log;
        Fill(log, c.log);
        // Computed before the call, because the call may append to the log. With ErrorWarningInfo
        // it is true from the errors alone, even with warnings hidden.
        const int errorsOrShownWarnings = log.GetMessagesCount(IMessageLog::kError) > 0 ||
                                          (c.showWarnings && log.GetMessagesCount(IMessageLog::kWarning) > 0);
        const int before = log.GetAllMessagesCount();

        ShowSkinParsingReport(log, nullptr, c.showWarnings, c.showInfo);

        // ASSERT ends the row before the [0] lookups below when the count is wrong.
        ASSERT_EQ(journal.GetAlerts().size(), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_EQ(journal.GetAlerts()[0].m_Style, c.style);
            EXPECT_EQ(journal.GetAlerts()[0].m_Title, c.title);
            EXPECT_EQ(journal.GetAlerts()[0].m_Message, c.text);
        }
        // Without errors or shown warnings, the report appends exactly one information entry, at
        // index before.
        if (errorsOrShownWarnings) {
            EXPECT_EQ(log.GetAllMessagesCount(), before);
        } else {
            ASSERT_EQ(log.GetAllMessagesCount(), before + 1);
            EXPECT_STREQ(log.GetEntry(before).text.GetString(), "Skin parsing successful");
            EXPECT_EQ(log.GetEntry(before).type, IMessageLog::kInformation);
        }
        journal.Clear();
    }
}

// A million warnings (a skin that repeats a faulty element): the report is built in one walk of the
// log, lists the first messages and says how many more there were; an endless message is cut.
TEST(SkinParsingReportTest, AMillionWarningsGiveAShortReportThatCountsTheRest)
{
    CAlertJournal& journal = CAlertJournal::ForThisThread();
    journal.Clear();
    CMemMessageLog log;
    // One 50000-character message: the report keeps its first kMaxReportedMessageLength characters
    // and appends "...".
    const std::string endless(50000, 'x');
    log.Log(IMessageLog::kWarning, endless.c_str(), 0);
    constexpr int kWarnings = 1000000;
    // Starts at 1 because the long message is entry 0, so the log holds exactly kWarnings entries.
    for (int i = 1; i < kWarnings; ++i) {
        // Appended, not "w" + a temporary: GCC 12 warns (-Wrestrict, falsely) on that.
        std::string text = "w";
        text += std::to_string(i);
        log.Log(IMessageLog::kWarning, text.c_str(), 0);
    }
    ASSERT_EQ(log.GetAllMessagesCount(), kWarnings);

    ShowSkinParsingReport(log, nullptr, true, false);

    ASSERT_EQ(journal.GetAlerts().size(), 1u);
    const std::string& text = journal.GetAlerts()[0].m_Message;
    const std::string cut =
        "\n- warning: " + endless.substr(0, Zephal::SkinEngine::kMaxReportedMessageLength) + "...\n";
    EXPECT_EQ(text.find("There were warnings while parsing the skin:" + cut), 0u);
    // With the long message at index 0, the first kMaxReportedMessages entries end at
    // w(kMaxReportedMessages - 1).
    const std::string lastShown = "- warning: w" + std::to_string(Zephal::SkinEngine::kMaxReportedMessages - 1) + "\n";
    EXPECT_NE(text.find(lastShown), std::string::npos);
    // The trailing newline keeps this from matching inside a longer name, such as w1000 when
    // looking for w100.
    EXPECT_EQ(text.find("w" + std::to_string(Zephal::SkinEngine::kMaxReportedMessages) + "\n"), std::string::npos);
    // Entries past the limit are counted, not listed.
    const std::string rest =
        "(and " + std::to_string(kWarnings - Zephal::SkinEngine::kMaxReportedMessages) + " more messages)";
    EXPECT_TRUE(text.ends_with("\n" + rest)) << text.substr(text.size() - 100);
    EXPECT_LT(text.size(), 4000u);
    journal.Clear();
}

// Exactly the most a report lists: no count line; one more: "1 more message".
TEST(SkinParsingReportTest, TheCountLineAppearsOnlyPastTheLimit)
{
    using Zephal::SkinEngine::kMaxReportedMessages;
    // Once at the limit and once one past it.
    for (const int count : {kMaxReportedMessages, kMaxReportedMessages + 1}) {
        CAlertJournal& journal = CAlertJournal::ForThisThread();
        journal.Clear();
        CMemMessageLog log;
        for (int i = 0; i < count; ++i)
            log.Log(IMessageLog::kError, "bad", 0);
        // Both choices off, yet errors alone make the box appear.
        ShowSkinParsingReport(log, nullptr, false, false);
        ASSERT_EQ(journal.GetAlerts().size(), 1u);
        const std::string& text = journal.GetAlerts()[0].m_Message;
        // "more message" matches the singular and the plural form.
        EXPECT_EQ(text.find("more message") != std::string::npos, count > kMaxReportedMessages) << count;
        if (count > kMaxReportedMessages) {
            EXPECT_TRUE(text.ends_with("\n(and 1 more message)")) << text;
        }
        journal.Clear();
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
