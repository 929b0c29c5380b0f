// The render command streams every snapshot to its output: the peak memory of a one-hour render with
// the full CSV stays within 50 MB of a one-minute one (the processes' maximum resident sizes, with
// the address sanitizer's quarantine of freed memory turned off so that it holds nothing back).
#include "support/ToolProcess.h"

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace OrvaneHostTests;

long PeakKilobytes(const char* seconds)
{
    CToolRunOptions options;
    options.m_TimeoutSeconds = 1800;
    options.m_Environment = {{"ASAN_OPTIONS", "quarantine_size_mb=0:detect_leaks=0"}};
    const CToolRun run = RunToolProcess({"render", ZEPHAL_MODULE_PATH, "--tone", "1000", "--rate", "48000", "--seconds",
                                         seconds, "--curves", "/dev/null"},
                                        options);
    EXPECT_EQ(run.m_Status, 0) << run.m_Err;
    EXPECT_FALSE(run.m_TimedOut);
    return run.m_MaxResidentKilobytes;
}

TEST(PeakMemorySlowTest, OneHourNeedsNoMoreMemoryThanOneMinute)
{
    const long minute = PeakKilobytes("60");
    const long hour = PeakKilobytes("3600");
    RecordProperty("minute_kB", int(minute));
    RecordProperty("hour_kB", int(hour));
    EXPECT_LT(hour - minute, 50 * 1024) << "one minute: " << minute << " kB, one hour: " << hour << " kB";
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
