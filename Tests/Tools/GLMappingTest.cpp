// The module opens the GL library when a 3-D view makes its first context, not when it is loaded: a
// command whose skin has no 3-D view (the factory skin has none) never maps it, nor the compiler
// pages that Mesa's off-screen library brings along. The dynamic loader names every library it
// maps when asked (LD_DEBUG=files).
#include "support/ToolProcess.h"

#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace OrvaneHostTests;

struct CCommand
{
    const char* m_Name;
    std::vector<std::string> m_Arguments;  // "MODULE" stands for the module's path, "PNG" for a picture
};

std::ostream& operator<<(std::ostream& out, const CCommand& command)
{
    return out << command.m_Name;
}

class GLMappingTest : public ::testing::TestWithParam<CCommand>
{
};

TEST_P(GLMappingTest, MapsNoGLLibrary)
{
    Zephal::TestSupport::CScratchFolder folder;
    const std::vector<std::string> arguments =
        WithModuleAndPicture(GetParam().m_Arguments, ZEPHAL_MODULE_PATH, folder.GetPath());
    CToolRunOptions options;
    options.m_Folder = folder.GetPath();
    options.m_Environment = {{"LD_DEBUG", "files"}};
    const CToolRun run = RunToolProcess(arguments, options);
    ASSERT_EQ(run.m_Status, 0) << run.m_Err;
    ASSERT_NE(run.m_Err.find("libcairo"), std::string::npos) << "the loader names what it maps";
    for (const char* library : {"libOSMesa", "libLLVM", "libGL", "libglapi"})
        EXPECT_EQ(run.m_Err.find(library), std::string::npos) << library << " is mapped";
}

INSTANTIATE_TEST_SUITE_P(
    Commands, GLMappingTest,
    ::testing::Values(CCommand{"Describe", {"describe", "MODULE"}},
                      CCommand{"Render", {"render", "MODULE", "--tone", "1000", "--seconds", "0.2"}},
                      CCommand{"WindowPicture", {"window", "MODULE", "--seconds", "0.2", "--png", "PNG"}}),
    [](const auto& info) { return std::string(info.param.m_Name); });

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
