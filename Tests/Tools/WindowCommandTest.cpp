// The window command: the plug-in's window drawn after the input played, on the built module. The
// pictures are left in the tests' picture folder.
#include "orvane-host/Commands.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace OrvaneHost;
namespace fs = std::filesystem;

// The factory skin's graph: 10 Hz at column 83 and 22 kHz at column 763 on a log scale, 0 dB at row
// 55 and -120 dB at row 437.
constexpr int kPlotLeft = 83;
constexpr int kPlotRight = 763;
constexpr int kPlotTop = 55;
constexpr int kPlotBottom = 437;

int ColumnOf(double frequency)
{
    return kPlotLeft + int(std::lround((kPlotRight - kPlotLeft) * std::log(frequency / 10.0) / std::log(2200.0)));
}

// A picture read back from a PNG file, 0x00RRGGBB per pixel.
struct CPicture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

CPicture ReadPng(const std::string& path)
{
    CPicture picture;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        picture.width = cairo_image_surface_get_width(surface);
        picture.height = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        for (int y = 0; y < picture.height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * std::size_t(stride));
            for (int x = 0; x < picture.width; ++x)
                picture.pixels.push_back(row[x] & 0xFFFFFFu);
        }
    }
    cairo_surface_destroy(surface);
    return picture;
}

// The curves' colours are blue-green: blue and green well above red (the ground and grid are grey).
bool IsCurve(std::uint32_t pixel)
{
    const int red = int(pixel >> 16) & 0xFF;
    const int green = int(pixel >> 8) & 0xFF;
    const int blue = int(pixel) & 0xFF;
    return blue > red + 50 && green > red + 30;
}

// The column where a curve rises highest in the graph, and that row; (-1, -1) when none shows.
std::pair<int, int> HighestCurvePoint(const CPicture& picture)
{
    std::pair<int, int> highest{-1, -1};
    for (int x = kPlotLeft + 1; x < kPlotRight && x < picture.width; ++x) {
        for (int y = kPlotTop - 15; y < kPlotBottom && y < picture.height; ++y) {
            if (IsCurve(picture.At(x, y))) {
                if (highest.second < 0 || y < highest.second)
                    highest = {x, y};
                break;
            }
        }
    }
    return highest;
}

class WindowCommandTest : public ::testing::Test
{
protected:
    WindowCommandTest() : m_Folder(fs::temp_directory_path() / ("orvane_window_" + std::to_string(::getpid())))
    {
        fs::create_directories(m_Folder);
    }
    ~WindowCommandTest() override { fs::remove_all(m_Folder); }

    std::string Path(const std::string& name) const { return (m_Folder / name).string(); }

    int Tool(const std::vector<std::string>& arguments)
    {
        m_Out.str("");
        m_Errors.str("");
        return RunTool(arguments, m_Out, m_Errors, false);
    }

    // Leaves a copy of the picture for a person to look at.
    static void Keep(const std::string& path, const std::string& name)
    {
        const fs::path folder = fs::path(ZEPHAL_MODULE_PATH).parent_path().parent_path() / "Tests" / "png";
        std::error_code error;
        fs::create_directories(folder, error);
        fs::copy_file(path, folder / name, fs::copy_options::overwrite_existing, error);
    }

    fs::path m_Folder;
    std::ostringstream m_Out;
    std::ostringstream m_Errors;
};

struct CToneCase
{
    const char* m_Name;
    const char* m_Tone;
    const char* m_Precision;
    int m_Tolerance;  // columns: a coarse analysis shows a broad hump, a fine one a sharp peak
};

class WindowToneTest : public WindowCommandTest, public ::testing::WithParamInterface<CToneCase>
{
};

TEST_P(WindowToneTest, PictureShowsTheCurvePeakingAtTheTone)
{
    const CToneCase& c = GetParam();
    const std::string png = Path(std::string("window-") + c.m_Name + ".png");
    ASSERT_EQ(Tool({"window", ZEPHAL_MODULE_PATH, "--tone", c.m_Tone, "--set",
                    std::string("Precision=") + c.m_Precision, "--png", png}),
              0)
        << m_Errors.str();
    EXPECT_NE(m_Out.str().find("window \"Vellmar's Orvane Multi\" 800 x 560"), std::string::npos) << m_Out.str();
    EXPECT_NE(m_Out.str().find("picture in " + png), std::string::npos) << m_Out.str();
    EXPECT_EQ(m_Errors.str(), "");
    Keep(png, std::string("tool-window-") + c.m_Name + ".png");

    const CPicture picture = ReadPng(png);
    ASSERT_EQ(picture.width, 800);
    ASSERT_EQ(picture.height, 560);
    const auto [column, row] = HighestCurvePoint(picture);
    EXPECT_NEAR(column, ColumnOf(std::stod(c.m_Tone)), c.m_Tolerance) << png;
    // A sine at -6 dBFS reads well above -40 dB at its bin: the peak lies in the top third.
    EXPECT_LT(row, kPlotTop + (kPlotBottom - kPlotTop) / 3) << png;
    // Far from the tone the curves lie low.
    const int far = ColumnOf(std::stod(c.m_Tone) > 3000 ? 100.0 : 12000.0);
    for (int y = kPlotTop; y < kPlotTop + (kPlotBottom - kPlotTop) / 2; ++y)
        EXPECT_FALSE(IsCurve(picture.At(far, y))) << "column " << far << " row " << y << " in " << png;
}

INSTANTIATE_TEST_SUITE_P(Tones, WindowToneTest,
                         ::testing::Values(CToneCase{"1kHz", "1000", "5", 6},
                                           CToneCase{"2kHz-precision8", "2000", "8", 2},
                                           CToneCase{"5kHz", "5000", "7", 3}),
                         [](const ::testing::TestParamInfo<CToneCase>& info) {
                             std::string name = info.param.m_Name;
                             for (char& character : name)
                                 character = std::isalnum(static_cast<unsigned char>(character)) ? character : '_';
                             return name;
                         });

// Without a window there is no picture: the command fails with the cause, and what the plug-in
// said on the way.
TEST_F(WindowCommandTest, NoWindowFailsWithTheCause)
{
    const fs::path lone = m_Folder / "lone";
    fs::create_directories(lone);
    fs::copy_file(ZEPHAL_MODULE_PATH, lone / "OrvaneMulti.so");
    const struct
    {
        std::string m_Module;
        std::vector<std::string> m_Causes;
    } cases[] = {
        // Beside no data folder, no skin loads: not even the factory one.
        {(lone / "OrvaneMulti.so").string(),
         {"no window: the plug-in's window has no size", "Could not load factory default skin"}},
        // A window controller that puts no view in the host's window.
        {ZEPHAL_OTHER_CONTROLLER_MODULE_PATH, {"no window: the plug-in put no view in the host's window"}},
    };
    for (const auto& c : cases) {
        const std::string png = Path("none.png");
        EXPECT_EQ(Tool({"window", c.m_Module, "--tone", "1000", "--seconds", "0.1", "--png", png}), 1) << c.m_Module;
        for (const std::string& cause : c.m_Causes) {
            const size_t at = m_Errors.str().find(cause);
            EXPECT_NE(at, std::string::npos) << m_Errors.str();
            EXPECT_EQ(m_Errors.str().find(cause, at + 1), std::string::npos) << "said twice: " << m_Errors.str();
        }
        EXPECT_FALSE(fs::exists(png)) << c.m_Module;
        EXPECT_EQ(m_Out.str(), "");
    }
}

TEST_F(WindowCommandTest, UsageErrorsNameTheProblem)
{
    const struct
    {
        std::vector<std::string> m_Arguments;
        const char* m_Message;
    } cases[] = {
        {{}, "needs --png FILE or --show"},
        {{"--show"}, "--show needs --display"},
        {{"--png", "x.png", "--display", ":5"}, "--display applies to --show only"},
        {{"--show", "--display", ""}, "--display names no display"},
        {{"--png", "-"}, "--png needs a file"},
        {{"--png", "x.png", "--tone", "0"}, "--tone must be a frequency"},
        {{"--png", "x.png", "--block", "0"}, "--block must be a whole number"},
        {{"--png", "x.png", "--frobnicate"}, "unknown option --frobnicate"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"window", ZEPHAL_MODULE_PATH};
        arguments.insert(arguments.end(), c.m_Arguments.begin(), c.m_Arguments.end());
        EXPECT_EQ(Tool(arguments), 2) << c.m_Message;
        EXPECT_NE(m_Errors.str().find(c.m_Message), std::string::npos) << m_Errors.str();
    }
}

// The picture never replaces the module or its data, nor an input of the run.
TEST_F(WindowCommandTest, PictureNeverReplacesTheModuleOrAnInput)
{
    const std::string module = ZEPHAL_MODULE_PATH;
    const std::string data = module.substr(0, module.size() - 3) + " data";
    const std::string state = Path("s.state");
    ASSERT_EQ(Tool({"render", module, "--tone", "500", "--seconds", "0.1", "--state-out", state}), 0) << m_Errors.str();
    const auto stateSize = fs::file_size(state);
    const struct
    {
        std::string m_Output;
        const char* m_Message;
    } cases[] = {
        {module, "it is the plug-in module"},
        {data + "/Skins/default.xml", "lies in the plug-in's data folder"},
        {state, "it is an input of this run"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Tool({"window", module, "--state-in", state, "--png", c.m_Output}), 1) << c.m_Output;
        EXPECT_NE(m_Errors.str().find(c.m_Message), std::string::npos) << m_Errors.str();
    }
    EXPECT_EQ(fs::file_size(state), stateSize);
}

// render --png (the README's main command uses it) leaves the same picture beside the curves.
TEST_F(WindowCommandTest, RenderLeavesTheWindowPictureAndNamesIt)
{
    const std::string png = Path("render-window.png");
    ASSERT_EQ(Tool({"render", ZEPHAL_MODULE_PATH, "--tone", "1000", "--seconds", "0.5", "--curves", Path("c.csv"),
                    "--png", png}),
              0)
        << m_Errors.str();
    EXPECT_NE(m_Out.str().find("window picture in " + png), std::string::npos) << m_Out.str();
    Keep(png, "tool-render-window.png");
    const CPicture picture = ReadPng(png);
    ASSERT_EQ(picture.width, 800);
    EXPECT_NEAR(HighestCurvePoint(picture).first, ColumnOf(1000.0), 6) << png;
    EXPECT_EQ(Tool({"render", ZEPHAL_MODULE_PATH, "--tone", "1000", "--curves", Path("c.csv"), "--png", Path("c.csv")}),
              2);
    EXPECT_NE(m_Errors.str().find("--png names the same file as another output"), std::string::npos) << m_Errors.str();
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
