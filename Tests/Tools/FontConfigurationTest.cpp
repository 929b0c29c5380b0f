// Finding a font loads Fontconfig's configuration: dozens of files parsed and the font cache mapped.
// Only a window needs fonts, so a command that opens none never loads it; the window command does,
// the first time its skin asks for a font. Fontconfig names each configuration file it loads when
// asked (FC_DEBUG=1024, on standard output).
#include "support/ToolProcess.h"

#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace OrvaneHostTests;

constexpr const char* kLoadNotice = "Loading config file";

struct CCommand
{
    const char* m_Name;
    std::vector<std::string> m_Arguments;  // "MODULE" stands for the module's path, "PNG" for a picture
    bool m_LoadsConfiguration;
};

std::ostream& operator<<(std::ostream& out, const CCommand& command)
{
    return out << command.m_Name;
}

class FontConfigurationTest : public ::testing::TestWithParam<CCommand>
{
};

TEST_P(FontConfigurationTest, LoadedOnlyByAWindow)
{
    Zephal::TestSupport::CScratchFolder folder;
    const std::vector<std::string> arguments =
        WithModuleAndPicture(GetParam().m_Arguments, ZEPHAL_MODULE_PATH, folder.GetPath());
    CToolRunOptions options;
    options.m_Folder = folder.GetPath();
    options.m_Environment = {{"FC_DEBUG", "1024"}};
    const CToolRun run = RunToolProcess(arguments, options);
    ASSERT_EQ(run.m_Status, 0) << run.m_Err;
    const bool loaded =
        run.m_Out.find(kLoadNotice) != std::string::npos || run.m_Err.find(kLoadNotice) != std::string::npos;
    EXPECT_EQ(loaded, GetParam().m_LoadsConfiguration);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, FontConfigurationTest,
    ::testing::Values(
        CCommand{"Describe", {"describe", "MODULE"}, false},
        CCommand{"Render", {"render", "MODULE", "--tone", "1000", "--seconds", "0.2"}, false},
        CCommand{"RenderCurves", {"render", "MODULE", "--seconds", "0.2", "--curves", "-", "--points", "8"}, false},
        CCommand{"WindowPicture", {"window", "MODULE", "--seconds", "0.2", "--png", "PNG"}, true}),
    [](const auto& info) { return std::string(info.param.m_Name); });

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
