/*
 * Checks that each message box call records one alert, with its style, message and title, in a
 * journal kept per thread, so tests can check alerts without any box being shown, and that another
 * thread's boxes never land here.
 */
#include "Desktop/Controls/MessageBox.h"

#include <thread>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Desktop::CAlertJournal;
using Zephal::Desktop::EAlertStyle;

TEST(MessageBoxTest, EachBoxIsRecordedWithItsStyleTitleAndText)
{
    CAlertJournal& journal = CAlertJournal::ForThisThread();
    // The journal outlives a test on its thread, so it is cleared first to count only this test's
    // three alerts.
    journal.Clear();
    Zephal::Desktop::ShowErrorMessageBox(nullptr, "broken", "Error");
    Zephal::Desktop::ShowWarningMessageBox(&journal, "odd", "Warning");
    // Null text and title are recorded as empty strings, as checked below.
    Zephal::Desktop::ShowInformationMessageBox(nullptr, nullptr, nullptr);

    const auto& alerts = journal.GetAlerts();
    ASSERT_EQ(alerts.size(), 3u);
    EXPECT_EQ(alerts[0].m_Style, EAlertStyle::Critical);
    EXPECT_EQ(alerts[0].m_Message, "broken");
    EXPECT_EQ(alerts[0].m_Title, "Error");
    EXPECT_EQ(alerts[1].m_Style, EAlertStyle::Warning);
    EXPECT_EQ(alerts[2].m_Style, EAlertStyle::Informational);
    EXPECT_EQ(alerts[2].m_Message, "");
    EXPECT_EQ(alerts[2].m_Title, "");
    journal.Clear();
}

TEST(MessageBoxTest, AnotherThreadsAlertsStayInItsOwnJournal)
{
    CAlertJournal::ForThisThread().Clear();
    std::thread other([] { Zephal::Desktop::ShowErrorMessageBox(nullptr, "elsewhere", "Error"); });
    // Joining first ensures the other thread's box was recorded before this thread's journal is
    // checked.
    other.join();
    EXPECT_TRUE(CAlertJournal::ForThisThread().GetAlerts().empty());
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
