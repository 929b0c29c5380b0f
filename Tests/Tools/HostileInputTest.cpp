// The executable on hostile inputs and outputs, as a user's shell runs it: each case ends with the
// documented exit status and a message naming the cause (or the documented result), in bounded
// time, and no file is lost or replaced.
#include "support/ToolProcess.h"

#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sndfile.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace OrvaneHostTests;
namespace fs = std::filesystem;

// Reads the whole file as binary. A missing or unreadable file gives an empty string, because a
// failed stream does not throw.
std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The folder a case prepares its files in.
struct CCaseFolder
{
    // Removed along with the case, taking every file the case prepared.
    Zephal::TestSupport::CScratchFolder m_Scratch;
    // Joins the parts with "/". The name may itself hold folders or "..", and it is left as
    // written, not normalized.
    std::string Path(const std::string& name) const { return m_Scratch.GetPath() + "/" + name; }
    // A 1 kHz stereo tone at -6 dBFS, one second at 48 kHz unless said otherwise.
    std::string Tone(const std::string& name, long frames = 48000, int channels = 2) const
    {
        // The channel index is ignored, so every channel carries the same samples. At 48000 Hz a
        // 1000 Hz tone repeats every 48 frames.
        WriteSoundFile(Path(name), 48000, channels, frames,
                       [](long i, int) { return 0.5f * float(std::sin(2 * M_PI * 1000.0 * double(i) / 48000.0)); });
        return Path(name);
    }
    // declared is what the header states and samples is how many floats follow; the two are set
    // independently so a case can make the header lie. For example, cut.wav declares 384000 frames
    // but only 4000 values follow.
    std::string RawWav(const std::string& name, unsigned rate, unsigned channels, unsigned declared, size_t samples,
                       float value = 0.1f) const
    {
        WriteRawWav(Path(name), rate, channels, declared, std::vector<float>(samples, value));
        return Path(name);
    }
    // The module as "mod/OrvaneMulti.so" with its data folder beside it: a hard link to the built one
    // where the file system allows (an output that replaced it would replace the link only), a copy
    // otherwise.
    std::string OwnModule() const
    {
        const fs::path built = ZEPHAL_MODULE_PATH;
        fs::create_directories(Path("mod"));
        std::error_code error;
        // The error_code overload reports failure instead of throwing, so on a file system without
        // hard links the module is copied instead.
        fs::create_hard_link(built, Path("mod/OrvaneMulti.so"), error);
        if (error)
            fs::copy_file(built, Path("mod/OrvaneMulti.so"));
        // The data folder is always copied, so a write that reached it would not touch the built
        // folder.
        fs::copy(built.parent_path() / "OrvaneMulti data", Path("mod/OrvaneMulti data"), fs::copy_options::recursive);
        return Path("mod/OrvaneMulti.so");
    }
};

// A file's identity and size, to show that it was left alone.
struct CFileState
{
    // 0 and -1 are what StateOf returns for a path it cannot stat, so two missing files compare
    // equal.
    ino_t m_Inode = 0;
    off_t m_Size = -1;
    // The defaulted comparison is true only when both the inode and the size match.
    bool operator==(const CFileState&) const = default;
};

CFileState StateOf(const std::string& path)
{
    struct stat status
    {
    };
    if (::stat(path.c_str(), &status) != 0)
        return {};
    return {status.st_ino, status.st_size};
}

// One render run against a hostile input or output. It holds the end the run must reach and any
// extra checks on the folder afterwards.
struct CHostileCase
{
    const char* m_Name;
    // The arguments after "render MODULE".
    std::function<std::vector<std::string>(const CCaseFolder&)> m_Prepare;
    // Compared with the run's exit status. When a signal ends the run, the expected value is 128
    // plus the signal number.
    int m_Status;
    const char* m_Says;  // in standard error, or standard output for "-"
    // Runs after the common checks and is given the folder and the finished run. It is left empty
    // when a case needs nothing more.
    std::function<void(const CCaseFolder&, const CToolRun&)> m_Check = {};
    // Passed to the run as its file size limit in bytes. Only the full-disk case sets one: 64 ×
    // 1024 = 65536 bytes.
    long m_FileSizeLimit = 0;
    bool m_OwnModule = false;  // the module is the folder's own, at "mod/OrvaneMulti.so"
    int m_Signal = 0;          // sent once the run's first temporary output exists
};

// rfind with position 0 can only match at the start, so this asks whether any entry's name begins
// with ".orvane-host-".
bool HasTemporaryOutput(const std::string& folder)
{
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(".orvane-host-", 0) == 0)
            return true;
    }
    return false;
}

std::ostream& operator<<(std::ostream& out, const CHostileCase& hostile)
{
    return out << hostile.m_Name;
}

class HostileInputTest : public ::testing::TestWithParam<CHostileCase>
{
};

TEST_P(HostileInputTest, EndsWithTheDocumentedStatusAndCause)
{
    const CHostileCase& hostile = GetParam();
    CCaseFolder folder;
    // The module is set up before Prepare runs, so cases whose paths or links point into "mod/"
    // find it in place.
    std::vector<std::string> arguments = {"render", hostile.m_OwnModule ? folder.OwnModule() : ZEPHAL_MODULE_PATH};
    for (const std::string& argument : hostile.m_Prepare(folder))
        arguments.push_back(argument);
    CToolRunOptions options;
    options.m_Folder = folder.m_Scratch.GetPath();
    options.m_FileSizeLimitBytes = hostile.m_FileSizeLimit;
    options.m_Signal = hostile.m_Signal;
    // The predicate looks at the scratch folder. It ties a case's signal to the moment the tool
    // has begun writing an output, not to a fixed delay.
    options.m_SignalWhen = [&] { return HasTemporaryOutput(folder.m_Scratch.GetPath()); };
    const CToolRun run = RunToolProcess(arguments, options);
    // A run that was cut off for taking too long fails here, before its status is read.
    ASSERT_FALSE(run.m_TimedOut);
    EXPECT_EQ(run.m_Status, hostile.m_Status) << run.m_Err;
    // An empty m_Says, as in the signal cases, matches any output.
    EXPECT_NE((run.m_Err + run.m_Out).find(hostile.m_Says), std::string::npos) << run.m_Err << run.m_Out;
    if (hostile.m_Check)
        hostile.m_Check(folder, run);
    // No temporary file is left behind, whatever happened.
    for (const auto& entry : fs::directory_iterator(folder.m_Scratch.GetPath()))
        EXPECT_EQ(entry.path().filename().string().find(".orvane-host-"), std::string::npos) << entry.path();
}

// Turns fixed arguments into a Prepare that ignores the folder. The list is copied into the
// closure, so it outlives the initializer list.
auto Args(std::initializer_list<std::string> arguments)
{
    return [list = std::vector<std::string>(arguments)](const CCaseFolder&) { return list; };
}

// Written as every sample of nan.wav.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Input cases. Those with status 0 end normally with a warning, those with status 1 refuse the
// input, and those with status 2 are usage errors.
INSTANTIATE_TEST_SUITE_P(
    Inputs, HostileInputTest,
    ::testing::Values(
        CHostileCase{"Directory",
                     [](const CCaseFolder& f) {
                         // A directory given a sound file's name.
                         fs::create_directory(f.Path("dir.wav"));
                         return std::vector<std::string>{f.Path("dir.wav")};
                     },
                     1, "is a directory"},
        CHostileCase{"MissingFile", Args({"missing.wav"}), 1, "orvane-host: cannot read missing.wav: no such file\n"},
        CHostileCase{"FileUnderAFile",
                     [](const CCaseFolder& f) {
                         // "plain" is a regular file, so "plain/in.wav" fails because a part of
                         // the path is not a directory.
                         f.m_Scratch.Write("plain", "a file");
                         return std::vector<std::string>{"plain/in.wav"};
                     },
                     1, "orvane-host: cannot read plain/in.wav: a part of its path is not a directory\n"},
        CHostileCase{"NoFrames",
                     [](const CCaseFolder& f) {
                         // A header that declares no frames, with no samples after it.
                         f.RawWav("none.wav", 48000, 2, 0, 0);
                         return std::vector<std::string>{"none.wav"};
                     },
                     1, "orvane-host: the input none.wav holds no audio\n"},
        CHostileCase{"ToneShorterThanASample", Args({"--tone", "1000", "--seconds", "0.00001"}), 1,
                     " s holds no audio (it is shorter than one sample at 44100 Hz)\n"},
        CHostileCase{"EmptyFile",
                     [](const CCaseFolder& f) { return std::vector<std::string>{f.m_Scratch.Write("e.wav", "")}; }, 1,
                     "not a sound file"},
        CHostileCase{"TextNamedWav",
                     [](const CCaseFolder& f) {
                         return std::vector<std::string>{f.m_Scratch.Write("t.wav", "a text, not audio\n")};
                     },
                     1, "not a sound file"},
        CHostileCase{"TruncatedWav",
                     [](const CCaseFolder& f) {
                         // The header declares 48000 × 8 = 384000 frames but only 4000 values
                         // follow. The run still succeeds and warns.
                         return std::vector<std::string>{f.RawWav("cut.wav", 48000, 2, 48000 * 8, 4000)};
                     },
                     0, "shorter than its header says"},
        CHostileCase{"HeaderSaysOneHertz",
                     [](const CCaseFolder& f) { return std::vector<std::string>{f.RawWav("r1.wav", 1, 1, 400, 100)}; },
                     1, "sample rate of 1 Hz"},
        CHostileCase{"HeaderSaysZeroHertz",
                     [](const CCaseFolder& f) { return std::vector<std::string>{f.RawWav("r0.wav", 0, 1, 400, 100)}; },
                     1, "sample rate of 0 Hz"},
        CHostileCase{
            "HeaderSaysFourGigahertz",
            [](const CCaseFolder& f) { return std::vector<std::string>{f.RawWav("r4.wav", 4000000000u, 1, 400, 100)}; },
            1, "sample rate of 4000000000 Hz"},
        CHostileCase{
            "ZeroChannels",
            [](const CCaseFolder& f) { return std::vector<std::string>{f.RawWav("c0.wav", 48000, 0, 400, 100)}; }, 1,
            "0 channels"},
        CHostileCase{"ThousandChannels",
                     [](const CCaseFolder& f) {
                         // 1000 channels are declared. The run analyses two of them and ends with
                         // status 0.
                         return std::vector<std::string>{f.RawWav("c1000.wav", 48000, 1000, 4000 * 1000, 1000 * 1000)};
                     },
                     0, "1000 channels: its first two are analysed"},
        CHostileCase{"NaNSamplesReadAsTheFloor",
                     [](const CCaseFolder& f) {
                         // Every sample is NaN. The report shows the -200.0 dB floor instead of
                         // failing.
                         return std::vector<std::string>{f.RawWav("nan.wav", 48000, 2, 48000 * 8, 96000, kNaN)};
                     },
                     0, "-200.0 dB"},
        CHostileCase{"HugeSamplesReadAsTheyAre",
                     [](const CCaseFolder& f) {
                         return std::vector<std::string>{f.RawWav("big.wav", 48000, 2, 48000 * 8, 96000, 1e30f)};
                     },
                     0, "peak"},
        CHostileCase{"ShorterThanOneFrame",
                     [](const CCaseFolder& f) {
                         // 2000 frames at 48 kHz with Precision=10. The warning quotes the frame
                         // size the tool uses at that Precision.
                         return std::vector<std::string>{f.Tone("short.wav", 2000), "--set", "Precision=10"};
                     },
                     0, "shorter than one analysis frame (16384 samples"},
        CHostileCase{"ShorterThanOnePublication",
                     [](const CCaseFolder& f) { return std::vector<std::string>{f.Tone("tiny.wav", 100)}; }, 0,
                     "the curves show no audio of it"},
        CHostileCase{"ToneAtHalfTheRate", Args({"--tone", "30000", "--rate", "48000"}), 0,
                     "the tone of 30000 Hz is at or above half the sample rate (24000 Hz)"},
        CHostileCase{"OneFrame", [](const CCaseFolder& f) { return std::vector<std::string>{f.Tone("one.wav", 1)}; }, 0,
                     "the input (1 frame) is shorter"},
        CHostileCase{"StateOfNoChunk",
                     [](const CCaseFolder& f) {
                         // The file holds only the 8 bytes "ORVSTATE". The run goes on and
                         // restores nothing.
                         return std::vector<std::string>{"--tone", "500", "--state-in",
                                                         f.m_Scratch.Write("s.state", "ORVSTATE")};
                     },
                     0, "holds no state: nothing was restored"},
        CHostileCase{"OversizedState",
                     [](const CCaseFolder& f) {
                         // 9u << 20 adds 9437184 bytes of padding, more than the 8 MB limit the
                         // message states.
                         return std::vector<std::string>{
                             "--tone", "500", "--state-in",
                             f.m_Scratch.Write("s.state", "ORVSTATE" + std::string(9u << 20, 'x'))};
                     },
                     1, "(larger than 8 MB)"},
        CHostileCase{"SecondsWithAFile",
                     [](const CCaseFolder& f) {
                         // With a file as input, --seconds is ignored with a warning.
                         return std::vector<std::string>{f.Tone("a.wav"), "--seconds", "3"};
                     },
                     0, "--seconds applies to a generated tone only"},
        CHostileCase{"RateDiffersFromTheFile",
                     [](const CCaseFolder& f) {
                         // A --rate that contradicts the file's own rate is a usage error, so the
                         // status is 2.
                         return std::vector<std::string>{f.Tone("a.wav"), "--rate", "44100"};
                     },
                     2, "--rate differs from the file's sample rate of 48000 Hz"}),
    [](const auto& info) { return std::string(info.param.m_Name); });

void ExpectCsv(const std::string& path)
{
    // rfind at position 0 asks whether the file begins with the CSV header.
    EXPECT_EQ(Contents(path).rfind("time_s,curve", 0), 0u) << path;
}

// The folder's file still holds what it held.
auto Unchanged(const std::string& name, const std::string& contents)
{
    // Captures the name and contents by value, so the check can be stored in a case and run after
    // the call that made it has returned.
    return [name, contents](const CCaseFolder& f, const CToolRun&) { EXPECT_EQ(Contents(f.Path(name)), contents); };
}

// The module and a file of its data folder are as they were built.
void ExpectOwnModuleIntact(const CCaseFolder& f, const CToolRun&)
{
    const fs::path built = ZEPHAL_MODULE_PATH;
    // Only the size is compared. A hard link shares the built file's inode and a copy does not, so
    // an inode check would depend on the file system.
    EXPECT_EQ(StateOf(f.Path("mod/OrvaneMulti.so")).m_Size, StateOf(built.string()).m_Size);
    EXPECT_EQ(Contents(f.Path("mod/OrvaneMulti data/Presets/factory.presets")),
              Contents((built.parent_path() / "OrvaneMulti data/Presets/factory.presets").string()));
    // NewFileInTheDataFolder's path resolves through "Skins/.." to this file, which must not have
    // been created.
    EXPECT_FALSE(fs::exists(f.Path("mod/OrvaneMulti data/new.csv")));
}

// Output cases. The trailing fields give the file size limit, whether the module is the folder's
// own copy, and the signal to send.
INSTANTIATE_TEST_SUITE_P(
    Outputs, HostileInputTest,
    ::testing::Values(
        CHostileCase{"SymlinkStaysALink",
                     [](const CCaseFolder& f) {
                         f.m_Scratch.Write("target.csv", "old");
                         // Afterwards the name must still be a link, and its target must hold the
                         // CSV instead of "old".
                         fs::create_symlink(f.Path("target.csv"), f.Path("link.csv"));
                         return std::vector<std::string>{"--tone", "500", "--curves", "link.csv"};
                     },
                     0, "peak",
                     [](const CCaseFolder& f, const CToolRun&) {
                         EXPECT_TRUE(fs::is_symlink(f.Path("link.csv")));
                         ExpectCsv(f.Path("target.csv"));
                     }},
        CHostileCase{"LinkToANewFile",
                     [](const CCaseFolder& f) {
                         // A dangling link. The CSV must be written to the file it names, creating
                         // new.csv, while the link stays a link.
                         fs::create_symlink(f.Path("new.csv"), f.Path("link.csv"));
                         return std::vector<std::string>{"--tone", "500", "--curves", "link.csv"};
                     },
                     0, "peak",
                     [](const CCaseFolder& f, const CToolRun&) {
                         EXPECT_TRUE(fs::is_symlink(f.Path("link.csv")));
                         ExpectCsv(f.Path("new.csv"));
                     }},
        CHostileCase{"InputIsTheOutput",
                     [](const CCaseFolder& f) {
                         // The same path is both the input and --curves. Afterwards the sound file
                         // must still read as 48000 frames.
                         return std::vector<std::string>{f.Tone("in.wav"), "--curves", f.Path("in.wav")};
                     },
                     1, "it is an input of this run",
                     [](const CCaseFolder& f, const CToolRun&) {
                         SF_INFO info{};
                         SNDFILE* file = sf_open(f.Path("in.wav").c_str(), SFM_READ, &info);
                         ASSERT_NE(file, nullptr);
                         EXPECT_EQ(info.frames, 48000);
                         sf_close(file);
                     }},
        CHostileCase{"InputThroughALink",
                     [](const CCaseFolder& f) {
                         f.Tone("in.wav");
                         // The output is a link whose target is the input, so the tool must follow
                         // links to see that they are the same file.
                         fs::create_symlink(f.Path("in.wav"), f.Path("in-link.csv"));
                         return std::vector<std::string>{"in.wav", "--curves", "in-link.csv"};
                     },
                     1, "it is an input of this run"},
        CHostileCase{"StateOutIsTheStateIn",
                     [](const CCaseFolder& f) {
                         // Write returns the path it wrote, so --state-in and --state-out name the
                         // same file "s", which must still hold "x".
                         return std::vector<std::string>{
                             "--tone", "500", "--state-in", f.m_Scratch.Write("s", "x"), "--state-out", f.Path("s")};
                     },
                     1, "it is an input of this run",
                     [](const CCaseFolder& f, const CToolRun&) { EXPECT_EQ(Contents(f.Path("s")), "x"); }},
        CHostileCase{"Directory",
                     [](const CCaseFolder& f) {
                         fs::create_directory(f.Path("out"));
                         return std::vector<std::string>{"--tone", "500", "--curves", "out"};
                     },
                     1, "cannot write out: it is a directory"},
        CHostileCase{"FullDiskKeepsTheOldFile",
                     [](const CCaseFolder& f) {
                         // Five seconds of tone produce more CSV than the 64 KiB limit allows. The
                         // write fails, and the old c.csv must remain.
                         f.m_Scratch.Write("c.csv", "old curves");
                         return std::vector<std::string>{"--tone", "500", "--seconds", "5", "--curves", "c.csv"};
                     },
                     1, "cannot write c.csv: File too large",
                     [](const CCaseFolder& f, const CToolRun&) { EXPECT_EQ(Contents(f.Path("c.csv")), "old curves"); },
                     64 * 1024},
        CHostileCase{"StandardOutput", Args({"--tone", "500", "--curves", "-"}), 0, "time_s,curve",
                     [](const CCaseFolder&, const CToolRun& run) {
                         // The CSV alone goes to standard output, so the summary with "peak" must
                         // appear on standard error.
                         EXPECT_EQ(run.m_Out.rfind("time_s,curve", 0), 0u);
                         EXPECT_NE(run.m_Err.find("peak"), std::string::npos);
                     }},
        CHostileCase{"NewFileHasTheUsualMode", Args({"--tone", "500", "--curves", "new.csv"}), 0, "peak",
                     [](const CCaseFolder& f, const CToolRun&) {
                         // The umask can only be read by setting it, so it is set to 0 and
                         // restored at once. With a mask of 022 the expected mode is 0666 & ~022 =
                         // 0644.
                         const mode_t mask = ::umask(0);
                         ::umask(mask);
                         struct stat status
                         {
                         };
                         ASSERT_EQ(::stat(f.Path("new.csv").c_str(), &status), 0);
                         EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
                     }},
        CHostileCase{"ReplacedFileKeepsItsMode",
                     [](const CCaseFolder& f) {
                         // A new file would be 0644 under a 022 mask, so a replaced file that ends
                         // at 0640 shows its old mode was carried over.
                         fs::permissions(f.m_Scratch.Write("c.csv", "old"), fs::perms(0640));
                         return std::vector<std::string>{"--tone", "500", "--curves", "c.csv"};
                     },
                     0, "peak",
                     [](const CCaseFolder& f, const CToolRun&) {
                         EXPECT_EQ(fs::status(f.Path("c.csv")).permissions(), fs::perms(0640));
                         ExpectCsv(f.Path("c.csv"));
                     }},
        // Two outputs that are one file, however spelt, are refused before either is written.
        CHostileCase{"SameFileSpeltTwoWays",
                     [](const CCaseFolder& f) {
                         f.m_Scratch.Write("o.csv", "old");
                         // "./o.csv" and "o.csv" differ as text but name the same file.
                         return std::vector<std::string>{"--tone", "500", "--curves", "o.csv", "--state-out", "./o.csv"};
                     },
                     2, "--curves and --state-out name the same file", Unchanged("o.csv", "old")},
        CHostileCase{"SameFileThroughALink",
                     [](const CCaseFolder& f) {
                         f.m_Scratch.Write("o.csv", "old");
                         // The link's target is relative, so it resolves against the scratch
                         // folder, where the link lies.
                         fs::create_symlink("o.csv", f.Path("link.csv"));
                         return std::vector<std::string>{"--tone", "500", "--curves", "o.csv", "--state-out",
                                                         "link.csv"};
                     },
                     2, "name the same file",
                     [](const CCaseFolder& f, const CToolRun& run) {
                         Unchanged("o.csv", "old")(f, run);
                         EXPECT_TRUE(fs::is_symlink(f.Path("link.csv")));
                     }},
        CHostileCase{"SameNewFileThroughAFolder",
                     [](const CCaseFolder& f) {
                         // "sub" must exist for "sub/../new.csv" to resolve to new.csv. Neither
                         // output may be created.
                         fs::create_directory(f.Path("sub"));
                         return std::vector<std::string>{"--tone", "500", "--curves", "new.csv", "--state-out",
                                                         "sub/../new.csv"};
                     },
                     2, "name the same file",
                     [](const CCaseFolder& f, const CToolRun&) { EXPECT_FALSE(fs::exists(f.Path("new.csv"))); }},
        CHostileCase{"BothToStandardOutput", Args({"--tone", "500", "--curves", "-", "--state-out", "-"}), 2,
                     "name the same file"},
        // The module and its data folder are never written.
        CHostileCase{"CurvesIntoTheModule", Args({"--tone", "500", "--curves", "mod/OrvaneMulti.so"}), 1,
                     "cannot write mod/OrvaneMulti.so: it is the plug-in module", ExpectOwnModuleIntact, 0, true},
        CHostileCase{"StateIntoTheModuleThroughALink",
                     [](const CCaseFolder& f) {
                         // A relative target, which resolves in the scratch folder to the folder's
                         // own copy of the module.
                         fs::create_symlink("mod/OrvaneMulti.so", f.Path("state.bin"));
                         return std::vector<std::string>{"--tone", "500", "--state-out", "state.bin"};
                     },
                     1, "it is the plug-in module", ExpectOwnModuleIntact, 0, true},
        CHostileCase{"CurvesIntoAFactoryFile",
                     Args({"--tone", "500", "--curves", "mod/OrvaneMulti data/Presets/factory.presets"}), 1,
                     "it lies in the plug-in's data folder", ExpectOwnModuleIntact, 0, true},
        CHostileCase{"NewFileInTheDataFolder",
                     Args({"--tone", "500", "--curves", "mod/./OrvaneMulti data/Skins/../new.csv"}), 1,
                     "it lies in the plug-in's data folder", ExpectOwnModuleIntact, 0, true},
        CHostileCase{"DataFolderThroughALinkedFolder",
                     [](const CCaseFolder& f) {
                         // The linked folder makes "presets/factory.presets" a path into the data
                         // folder without naming the data folder.
                         fs::create_directory_symlink("mod/OrvaneMulti data/Presets", f.Path("presets"));
                         return std::vector<std::string>{"--tone", "500", "--curves", "presets/factory.presets"};
                     },
                     1, "it lies in the plug-in's data folder", ExpectOwnModuleIntact, 0, true},
        // Interrupted, the run removes its temporary outputs, keeps the old ones and ends as the signal
        // ends a process.
        CHostileCase{"TerminatedMidRender",
                     [](const CCaseFolder& f) {
                         f.m_Scratch.Write("c.csv", "old curves");
                         // An hour of tone keeps the render running until the signal arrives,
                         // after the temporary output appears. 128 plus the signal number is the
                         // status a shell reports for a process that signal ended.
                         return std::vector<std::string>{"--tone", "500", "--seconds", "3600", "--curves", "c.csv",
                                                         "--state-out", "s.state"};
                     },
                     128 + SIGTERM, "", Unchanged("c.csv", "old curves"), 0, false, SIGTERM},
        CHostileCase{"InterruptedMidRender", Args({"--tone", "500", "--seconds", "3600", "--curves", "c.csv"}),
                     128 + SIGINT, "",
                     [](const CCaseFolder& f, const CToolRun&) { EXPECT_FALSE(fs::exists(f.Path("c.csv"))); }, 0,
                     false, SIGINT}),
    [](const auto& info) { return std::string(info.param.m_Name); });

// A FIFO is written in place: a reader sees the whole CSV and the FIFO stays a FIFO.
TEST(HostileOutputTest, FifoIsWrittenInPlace)
{
    CCaseFolder folder;
    const std::string fifo = folder.Path("pipe.csv");
    // A named pipe with mode 0600 stands where the CSV output goes.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // The reader runs on its own thread because opening a FIFO for writing blocks until a reader
    // opens it. It reads until the tool closes its end.
    std::thread reader([&] { received = Contents(fifo); });
    CToolRunOptions options;
    options.m_Folder = folder.m_Scratch.GetPath();
    const CToolRun run = RunToolProcess({"render", ZEPHAL_MODULE_PATH, "--tone", "500", "--curves", fifo}, options);
    // Joined after the run, so received is complete before it is checked.
    reader.join();
    EXPECT_EQ(run.m_Status, 0) << run.m_Err;
    EXPECT_EQ(received.rfind("time_s,curve", 0), 0u);
    // 1 + 50 * 12 = 601 newlines: the header line and 600 more for the module's twelve curves.
    EXPECT_EQ(std::count(received.begin(), received.end(), '\n'), 1 + 50 * 12);
    // The tool wrote into the pipe and did not replace it with a regular file.
    EXPECT_TRUE(fs::is_fifo(fifo));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
