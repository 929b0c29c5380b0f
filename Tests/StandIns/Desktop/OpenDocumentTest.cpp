#include "Desktop/Services/OpenDocument.h"

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Desktop::CRecordingProgramRunner;
using Zephal::Desktop::CSpawnProgramRunner;
using Zephal::Desktop::kDocumentOpenerPath;
using Zephal::Desktop::OpenDocument;

class OpenDocumentTest : public ::testing::Test
{
protected:
    void SetUp() override { Zephal::Desktop::SetProgramRunnerForThisThread(&m_Runner); }
    void TearDown() override { Zephal::Desktop::SetProgramRunnerForThisThread(nullptr); }

    CRecordingProgramRunner m_Runner;
};

TEST_F(OpenDocumentTest, TheTargetIsTheOpenersOnlyArgumentWhateverItHolds)
{
    const char* targets[] = {
        "https://example.org/?a=1&b=2",
        "/tmp/a file with blanks.pdf",
        "x\"; rm -rf ~; echo \"",
        "$(touch /tmp/zephal-owned)",
        "`id`",
        "a'b|c>d",
    };
    for (const char* target : targets) {
        m_Runner.m_Calls.clear();
        EXPECT_TRUE(OpenDocument(target)) << target;
        ASSERT_EQ(m_Runner.m_Calls.size(), 1u) << target;
        EXPECT_EQ(m_Runner.m_Calls[0], (std::vector<std::string>{kDocumentOpenerPath, target})) << target;
    }
}

TEST_F(OpenDocumentTest, EnclosingQuotesAreDroppedAndEmptyTargetsRefused)
{
    EXPECT_TRUE(OpenDocument("\"/tmp/my file.txt\""));
    ASSERT_EQ(m_Runner.m_Calls.size(), 1u);
    EXPECT_EQ(m_Runner.m_Calls[0][1], "/tmp/my file.txt");

    m_Runner.m_Calls.clear();
    EXPECT_FALSE(OpenDocument(""));
    EXPECT_FALSE(OpenDocument("\"\""));
    EXPECT_FALSE(OpenDocument(nullptr));
    // The opener would read these as its options.
    EXPECT_FALSE(OpenDocument("-h"));
    EXPECT_FALSE(OpenDocument("--manual"));
    EXPECT_FALSE(OpenDocument("\"-h\""));
    EXPECT_TRUE(m_Runner.m_Calls.empty());
}

TEST_F(OpenDocumentTest, TheRunnersAnswerIsTheResult)
{
    m_Runner.m_Result = false;
    EXPECT_FALSE(OpenDocument("/tmp/x"));
}

TEST(SpawnProgramRunnerTest, RunsTheProgramWithoutAShellAndReportsItsExitStatus)
{
    CSpawnProgramRunner runner;
    EXPECT_TRUE(runner.Run({"/bin/true"}));
    EXPECT_FALSE(runner.Run({"/bin/false"}));
    EXPECT_FALSE(runner.Run({"/nonexistent/program"}));
    EXPECT_FALSE(runner.Run({"true"}));  // only absolute paths: nothing is looked up in the environment
    EXPECT_FALSE(runner.Run({}));

    const std::string marker = "/tmp/zephal-spawn-marker-" + std::to_string(getpid());
    std::filesystem::remove(marker);
    EXPECT_TRUE(runner.Run({"/bin/echo", "$(touch " + marker + ")", "`touch " + marker + "`", ";touch " + marker}));
    EXPECT_FALSE(std::filesystem::exists(marker));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
