// The command line as users type it: exit status 0 done, 1 failed, 2 wrong usage; help; parameters by
// name in any case, by value text and in hexadecimal; errors that say the range or the choices.
#include "support/ToolProcess.h"

#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace OrvaneHostTests;

// One command line and what it must produce: the exit status it ends with and a piece of text that
// must appear somewhere in the tool's output.
struct CCommandLine
{
    // Becomes the test's name through the name generator below, so each name must be unique and
    // made only of letters, digits and underscores.
    const char* m_Name;
    std::vector<std::string> m_Arguments;  // "MODULE" stands for the module's path
    // 0 for a finished run, 1 for a failed one, 2 for wrong usage.
    int m_Status;
    const char* m_Says;  // in standard output or standard error
};

// Lets gtest print a case by its name instead of its bytes when an assertion fails.
std::ostream& operator<<(std::ostream& out, const CCommandLine& line)
{
    return out << line.m_Name;
}

class CommandLineTest : public ::testing::TestWithParam<CCommandLine>
{
};

// Runs the tool as a separate process. Its working folder is a fresh scratch folder, so files a
// case writes by a relative path (tone.csv) land there and go away with it.
TEST_P(CommandLineTest, ExitsWithItsStatusAndSaysWhy)
{
    // Copied because the parameter is const and the placeholder has to be replaced.
    std::vector<std::string> arguments = GetParam().m_Arguments;
    // Only an argument spelt exactly "MODULE" becomes the built module's path; an argument that
    // merely contains the word passes unchanged.
    for (auto& argument : arguments) {
        if (argument == "MODULE")
            argument = ZEPHAL_MODULE_PATH;
    }
    // Each case gets its own folder, so the outputs of one case never meet another case.
    Zephal::TestSupport::CScratchFolder folder;
    CToolRunOptions options;
    options.m_Folder = folder.GetPath();
    const CToolRun run = RunToolProcess(arguments, options);
    // On a wrong status the standard error is printed, because the tool's message is expected
    // there.
    EXPECT_EQ(run.m_Status, GetParam().m_Status) << run.m_Err;
    // Both streams are searched together, so a case need not say which stream carries its text.
    // The match is on a substring, so the expected text may be one fragment of a longer line.
    EXPECT_NE((run.m_Out + run.m_Err).find(GetParam().m_Says), std::string::npos) << run.m_Out << run.m_Err;
}

// A 0.1 s tone at 500 Hz, at the tool's rate of 44100 Hz, gives the 4410 frames that
// JsonSaysTheInputAndCurves expects.
const std::vector<std::string> kJsonTone = {"render", "MODULE", "--tone", "500", "--seconds", "0.1", "--json"};

// Appends the given options after --json, so the result always starts with the base render
// command.
std::vector<std::string> JsonToneWith(std::initializer_list<std::string> more)
{
    std::vector<std::string> arguments = kJsonTone;
    arguments.insert(arguments.end(), more);
    return arguments;
}

// The describe cases quote exact columns. In the bins case, 44100 / 512 ≈ 86.13 Hz per bin, which
// puts bin 255 at 21963.9 Hz; the curve's 22093.2 Hz is about 0.6% above that. In the two
// CurveNamed cases, a name with one closing parenthesis and a name in lower case both find the
// curve whose stored name ends in two, and the JSON reports the stored spelling.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(
        CCommandLine{"Help", {"--help"}, 0, "usage: orvane-host COMMAND MODULE"},
        CCommandLine{"RenderHelp", {"render", "--help"}, 0, "--points N"},
        CCommandLine{"DescribeHelp", {"describe", "--help"}, 0, "usage: orvane-host describe"},
        CCommandLine{"ValidateHelp", {"validate", "--help"}, 0, "--strict"},
        CCommandLine{"NoCommand", {}, 2, "no command given"},
        CCommandLine{"UnknownCommand", {"analyse"}, 2, "unknown command 'analyse'"},
        CCommandLine{"RenderWithoutModule", {"render"}, 2, "usage: orvane-host render"},
        CCommandLine{"UnknownOption", {"render", "MODULE", "--volume", "3"}, 2, "unknown option --volume"},
        CCommandLine{"BadNumber", {"render", "MODULE", "--tone", "1e3x"}, 2, "not a number for --tone"},
        CCommandLine{"DescribeShowsUnitsRangesAndTexts",
                     {"describe", "MODULE"},
                     0,
                     "Stereo Mode       range Stereo .. Mid-Side, default Stereo, 3 steps, values: \"Stereo\" \"Mono\" "
                     "\"Mid-Side\""},
        CCommandLine{
            "DescribeShowsUnits", {"describe", "MODULE"}, 0, "Attack            range 0 .. 5000 ms, default 0 ms"},
        CCommandLine{"NumberWithItsUnit", JsonToneWith({"--set", "Release=450 ms"}), 0,
                     "\"name\": \"Release\", \"value\": \"450\", \"unit\": \"ms\""},
        CCommandLine{"DescribeListsPresets", {"describe", "MODULE"}, 0, "\"High Resolution\""},
        // The bins as the render summary labels them (k x rate / N), none above half the rate.
        CCommandLine{"DescribeStatesTheBinsAsTheSummary",
                     {"describe", "MODULE"},
                     0,
                     "Instant Spectrum(1)       256 bins, bin k at k x 44100 / 512 Hz (0 to 21963.9 Hz), transform of "
                     "512 samples at 44100 Hz; the curve places them 0.6% higher (to 22093.2 Hz)"},
        CCommandLine{"ValueText", JsonToneWith({"--set", "Stereo Mode=Mid-Side"}), 0, "\"value\": \"Mid-Side\""},
        CCommandLine{"ValueTextAnyCase", JsonToneWith({"--set", "bypass=on"}), 0,
                     "\"name\": \"Bypass\", \"value\": \"On\""},
        CCommandLine{"NameAnyCase", JsonToneWith({"--set", "PRECISION=7"}), 0,
                     "\"name\": \"Precision\", \"value\": \"7\""},
        CCommandLine{"Hexadecimal", JsonToneWith({"--set", "Precision=0x7"}), 0,
                     "\"name\": \"Precision\", \"value\": \"7\""},
        CCommandLine{"RangeIsSaid", {"render", "MODULE", "--set", "Precision=99"}, 2, "(range 1 .. 10)"},
        CCommandLine{"ChoicesAreSaid",
                     {"render", "MODULE", "--set", "Stereo Mode=Sideways"},
                     2,
                     "one of: 'Stereo', 'Mono', 'Mid-Side'"},
        CCommandLine{"UnknownParameterListsThem", {"render", "MODULE", "--set", "Loudness=3"}, 2, "'Stereo Mode'"},
        CCommandLine{"Preset", JsonToneWith({"--preset", "high resolution"}), 0,
                     "\"name\": \"Precision\", \"value\": \"8\""},
        CCommandLine{"UnknownPresetListsThem", {"render", "MODULE", "--preset", "Loud"}, 2, "'Peak Hold'"},
        CCommandLine{"JsonSaysTheInputAndCurves", kJsonTone, 0,
                     "\"sample_rate\": 44100, \"channels\": 2, \"frames\": 4410"},
        CCommandLine{"JsonNamesTheCurvesFile", JsonToneWith({"--curves", "tone.csv"}), 0,
                     "\"curves_csv\": \"tone.csv\""},
        CCommandLine{"UnknownCurve", {"render", "MODULE", "--curve", "Spectrum(3)"}, 2, "'Instant Spectrum(1)'"},
        CCommandLine{"ModuleMissing", {"render", "nothing-here.so"}, 1, "cannot load the module nothing-here.so"},
        CCommandLine{"JsonAndStateBothToStandardOutput",
                     {"render", "MODULE", "--json", "--state-out", "-"},
                     2,
                     "--json and --state-out - both want standard output"},
        CCommandLine{"CurveNamedAsMeant", JsonToneWith({"--curve", "Max Spectrum(Avg)"}), 0,
                     "\"name\": \"Max Spectrum(Avg))\", \"peaks\""},
        CCommandLine{"CurveNamedAsStored", JsonToneWith({"--curve", "max spectrum(avg))"}), 0,
                     "\"name\": \"Max Spectrum(Avg))\", \"peaks\""}),
    [](const auto& info) { return std::string(info.param.m_Name); });

// The lines of text that speak of the usage.
size_t UsageLines(const std::string& text)
{
    // Counts lines, not occurrences: a line that holds both "usage" and "--help" adds only one.
    size_t count = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        count += line.find("usage") != std::string::npos || line.find("--help") != std::string::npos ? 1 : 0;
    return count;
}

// A usage error says what is wrong and points to the usage once, whichever command it comes from.
TEST(CommandLineUsageTest, UsageErrorsPointToTheUsageOnce)
{
    // Usage errors from render, describe and validate: unknown options, missing modules and a
    // number that cannot be parsed.
    const std::vector<std::vector<std::string>> lines = {{"render", ZEPHAL_MODULE_PATH, "--volume", "3"},
                                                         {"render"},
                                                         {"describe", ZEPHAL_MODULE_PATH, "--volume"},
                                                         {"validate"},
                                                         {"render", ZEPHAL_MODULE_PATH, "--tone", "1e3x"}};
    for (const auto& arguments : lines) {
        Zephal::TestSupport::CScratchFolder folder;
        CToolRunOptions options;
        options.m_Folder = folder.GetPath();
        // A fresh scratch folder for each line keeps one run's files out of the next.
        const CToolRun run = RunToolProcess(arguments, options);
        EXPECT_EQ(run.m_Status, 2) << run.m_Err;
        // Exactly one line of standard error may mention the usage. With none the user gets no
        // pointer, and with two the pointer is repeated.
        EXPECT_EQ(UsageLines(run.m_Err), 1u) << run.m_Err;
    }
}

// Run through a script that names its own help, a usage error points there instead, even after the
// tool's usage line, which names a command the user did not type; run directly, to the tool's own.
TEST(CommandLineUsageTest, UsageErrorsPointToTheHelpOfWhatTheUserRan)
{
    // Each case either sets or leaves out ORVANE_HOST_HELP_COMMAND, and gives the whole standard
    // error it expects.
    const struct
    {
        std::vector<std::string> arguments;
        const char* helpCommand;  // null: run directly
        const char* says;
    } cases[] = {
        {{"render", ZEPHAL_MODULE_PATH, "--volume", "3"},
         "scripts/analyse --help",
         "orvane-host: unknown option --volume\n(scripts/analyse --help shows the usage)\n"},
        {{"render", ZEPHAL_MODULE_PATH, "a.wav", "b.wav"},
         "scripts/analyse --help",
         "orvane-host: usage: orvane-host render MODULE [INPUT] [options]\n(scripts/analyse --help shows the usage)\n"},
        {{"render", ZEPHAL_MODULE_PATH, "--volume", "3"},
         nullptr,
         "orvane-host: unknown option --volume\n(orvane-host render --help shows the usage)\n"},
        {{"render", ZEPHAL_MODULE_PATH, "--volume", "3"},
         "",
         "orvane-host: unknown option --volume\n(orvane-host render --help shows the usage)\n"},
        {{"render", ZEPHAL_MODULE_PATH, "--volume", "3"},
         "two\nlines",
         "orvane-host: unknown option --volume\n(orvane-host render --help shows the usage)\n"},
    };
    for (const auto& c : cases) {
        Zephal::TestSupport::CScratchFolder folder;
        CToolRunOptions options;
        options.m_Folder = folder.GetPath();
        // Null leaves the variable unset. The empty value and the two-line value are set, but as
        // their expected texts show, the tool then points to its own render help, just as when run
        // directly.
        if (c.helpCommand != nullptr)
            options.m_Environment = {{"ORVANE_HOST_HELP_COMMAND", c.helpCommand}};
        const CToolRun run = RunToolProcess(c.arguments, options);
        EXPECT_EQ(run.m_Status, 2) << run.m_Err;
        // The whole standard error is compared, so an added line or a changed wording fails the
        // case. The failure message names the help command, or says "(directly)".
        EXPECT_EQ(run.m_Err, c.says) << (c.helpCommand ? c.helpCommand : "(directly)");
    }
}

// A module named without a folder is the file in the current folder, not one on the library path.
TEST(CommandLineModuleTest, ModuleNamedWithoutAFolder)
{
    const std::filesystem::path module = ZEPHAL_MODULE_PATH;
    CToolRunOptions options;
    // The working folder is the module's own folder and the argument is the bare file name, so a
    // success shows the name was looked up in the current folder.
    options.m_Folder = module.parent_path().string();
    const CToolRun run = RunToolProcess({"describe", module.filename().string()}, options);
    EXPECT_EQ(run.m_Status, 0) << run.m_Err;
    // "Precision" in the description shows the module was really loaded, not just that the tool
    // exited with 0.
    EXPECT_NE(run.m_Out.find("Precision"), std::string::npos);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
