/*
 * Runs the render command in-process on the module and checks its outputs. It checks the curve
 * file's row count and the summary's text for a tone, that a state file written by one run is read
 * by the next, and that each bad argument throws a one-line CToolError and leaves nothing written.
 * Each test gets a fresh folder under the temp directory, created by the fixture's constructor and
 * removed by its destructor.
 */
#include "orvane-host/Commands.h"
#include "orvane-host/Session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace OrvaneHost;
namespace fs = std::filesystem;

class RenderCommandTest : public ::testing::Test
{
protected:
    // The process id in the folder name keeps separate test processes out of each other's files.
    RenderCommandTest() : m_Folder(fs::temp_directory_path() / ("orvane_render_" + std::to_string(::getpid())))
    {
        fs::create_directories(m_Folder);
    }
    ~RenderCommandTest() override { fs::remove_all(m_Folder); }

    std::string Path(const char* name) const { return (m_Folder / name).string(); }
    int Run(std::vector<std::string> arguments, std::string* output = nullptr)
    {
        // The module path is prepended, so each test passes only the options after it.
        arguments.insert(arguments.begin(), ZEPHAL_MODULE_PATH);
        std::ostringstream out;
        const int status = Render(arguments, out, false);
        if (output)
            *output = out.str();
        return status;
    }

    fs::path m_Folder;
};

TEST_F(RenderCommandTest, ToneGivesCurvesAtFiftyHertzAndASummary)
{
    std::string summary;
    ASSERT_EQ(Run({"--tone", "1000", "--seconds", "1", "--curves", Path("c.csv")}, &summary), 0);
    std::ifstream csv(Path("c.csv"));
    std::string line;
    int rows = 0;
    while (std::getline(csv, line))
        ++rows;
    // One header line plus 600 rows: one second at fifty snapshots a second gives 50, so the count
    // expects 12 rows per snapshot.
    EXPECT_EQ(rows, 1 + 50 * 12);
    EXPECT_NE(summary.find("Instant Spectrum(1)"), std::string::npos);
    EXPECT_NE(summary.find("peak"), std::string::npos);
}

TEST_F(RenderCommandTest, StateWrittenIsReadBack)
{
    ASSERT_EQ(Run({"--tone", "500", "--seconds", "0.1", "--set", "Precision=8", "--state-out", Path("s.state"),
                   "--curves", Path("a.csv")}),
              0);
    // This second run only has to succeed reading the state back; its curves are not compared with
    // the first run's.
    ASSERT_EQ(Run({"--tone", "500", "--seconds", "0.1", "--state-in", Path("s.state"), "--curves", Path("b.csv")}), 0);
}

struct CBadRender
{
    const char* m_Name;
    std::vector<std::string> m_Arguments;
    const char* m_Message;
};

class BadRenderTest : public RenderCommandTest, public ::testing::WithParamInterface<CBadRender>
{
};

TEST_P(BadRenderTest, FailsWithOneLineAndWritesNothing)
{
    std::vector<std::string> arguments = GetParam().m_Arguments;
    arguments.push_back("--curves");
    arguments.push_back(Path("out.csv"));
    // "STATE" becomes a path in the fixture folder that is never created, so the state read fails.
    for (auto& argument : arguments) {
        if (argument == "STATE")
            argument = Path("missing.state");
    }
    try {
        // Run must throw; returning normally reaches FAIL.
        Run(arguments);
        FAIL() << "expected an error";
    } catch (const CToolError& error) {
        EXPECT_NE(error.m_Message.find(GetParam().m_Message), std::string::npos) << error.m_Message;
        EXPECT_EQ(error.m_Message.find('\n'), std::string::npos);
    }
    // The curves path is appended to every case, so an empty folder shows the failure came before
    // any output file was opened.
    EXPECT_TRUE(fs::is_empty(m_Folder));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadRenderTest,
    ::testing::Values(CBadRender{"UnknownParameter", {"--tone", "100", "--set", "Loudness=3"}, "unknown parameter"},
                      CBadRender{"BadNumber", {"--tone", "1e3x"}, "not a number"},
                      CBadRender{"OutOfRange", {"--tone", "100", "--set", "Precision=99"}, "out of range"},
                      CBadRender{"UnreadableFile", {"/nonexistent/input.wav"}, "cannot read"},
                      CBadRender{"MissingState", {"--tone", "100", "--state-in", "STATE"}, "not a state file"},
                      CBadRender{"BadBlock", {"--tone", "100", "--block", "0"}, "--block"}),
    [](const auto& info) { return std::string(info.param.m_Name); });

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
