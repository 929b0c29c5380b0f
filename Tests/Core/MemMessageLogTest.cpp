/*
 * Checks CMemMessageLog, which records each Log call as an entry holding its type, a copy of its
 * text and its level. It counts entries per type and all together, and removes entries by type or
 * all at once. The Entries helper flattens the log into (type, text) pairs so a whole log can be
 * compared in order.
 */
#include "Core/MemMessageLog.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Core::IMessageLog;
using Zephal::CoreUtilities::CMemMessageLog;

// Reads entries by index from 0 to the total count minus one, so the pairs keep the log's order.
std::vector<std::pair<int, std::string>> Entries(const CMemMessageLog& log)
{
    std::vector<std::pair<int, std::string>> entries;
    for (int i = 0; i < log.GetAllMessagesCount(); ++i)
        entries.emplace_back(log.GetEntry(i).type, log.GetEntry(i).text.GetString());
    return entries;
}

TEST(MemMessageLogTest, CountsPerType)
{
    CMemMessageLog log;
    // Logging through the IMessageLog interface shows that calls made on the base type reach the
    // memory log.
    IMessageLog& producer = log;
    producer.Log(IMessageLog::kError, "first error", 0);
    producer.Log(IMessageLog::kError, "second error", 0);
    producer.Log(IMessageLog::kWarning, "a warning", 3);
    // Counting kError entries under type 0 and kWarning entries under type 1 means the test relies
    // on those constants being 0 and 1.
    EXPECT_EQ(log.GetMessagesCount(0), 2);
    EXPECT_EQ(log.GetMessagesCount(1), 1);
    EXPECT_EQ(log.GetMessagesCount(2), 0);
    EXPECT_EQ(log.GetAllMessagesCount(), 3);
    // The level is stored unchanged: the third entry was logged with level 3.
    EXPECT_EQ(log.GetEntry(2).level, 3u);
}

TEST(MemMessageLogTest, RemoveMessagesKeepsTheOthersInOrder)
{
    CMemMessageLog log;
    log.Log(0, "A", 0);
    log.Log(1, "B", 0);
    log.Log(0, "C", 0);
    log.Log(2, "D", 0);
    // Removing type 0 drops A and C and keeps B and D in their original order.
    log.RemoveMessages(0);
    const std::vector<std::pair<int, std::string>> expected{{1, "B"}, {2, "D"}};
    EXPECT_EQ(Entries(log), expected);
    log.Log(0, "E", 0);  // the log goes on after a removal
    // The new entry follows B and D, so it is at index 2.
    EXPECT_EQ(log.GetEntry(2).text, "E");
    log.Clear();
    EXPECT_EQ(log.GetAllMessagesCount(), 0);
}

TEST(MemMessageLogTest, NullTextAndAnyLevelAreRecorded)
{
    CMemMessageLog log;
    // A null text and the all-ones level ~0u are both accepted.
    log.Log(2, nullptr, ~0u);
    ASSERT_EQ(log.GetAllMessagesCount(), 1);
    // A null text is stored as an empty string.
    EXPECT_STREQ(log.GetEntry(0).text, "");
    EXPECT_EQ(log.GetMessagesCount(2), 1);
}

TEST(MemMessageLogTest, KeepsItsOwnCopyOfEachText)
{
    CMemMessageLog log;
    std::string text = "original";
    for (int i = 0; i < 100; ++i)
        log.Log(i % 3, text.c_str(), 0);
    // Changing the source string after logging leaves the stored texts unchanged, so the log keeps
    // its own copies.
    text = "changed";
    EXPECT_EQ(log.GetAllMessagesCount(), 100);
    EXPECT_STREQ(log.GetEntry(99).text, "original");
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
