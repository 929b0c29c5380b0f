// The host tool as users run it: each command a child process of its own, measured by what the
// system says of the child (wait4's resource usage).
//
// Peak memory (Describe, Render, WindowPng): the child's largest resident size, the median of the
// rounds. With ORVANE_BASELINE_BUILD naming another release build folder (one with Module/orvane-host
// and Module/OrvaneMulti.so, for example main's), the same commands run there too, in turn with
// this build's; "ratio" is this build's peak over the baseline's, and both must write the same
// output (describe's text, render's curves file, window's picture). Goals: describe and render at
// most 30 MB, the factory skin's window at most 45 MB.
//
// The curves file (CurvesFile): render --curves of ten minutes of 48 kHz stereo (noise under a 1 kHz
// tone) beside two peers that compute the same twelve curves from the same frames and write the same
// columns: a compiled one (Bench/Tools/peer/CurvesPeer.cpp, FFTW's real transform and std::to_chars)
// and a numpy one (Bench/Tools/curves_peer.py), all in turn, the first rotating, each side's child CPU
// time (user and system). The tool runs with the settings under which its curves are the
// peers' (Precision 6, Release 0, blocks of 960 samples; see CurvesFile), and once more at its default
// settings. ratio: the tool's time over the compiled peer's; numpy_ratio: over the numpy peer's;
// x_real_time: seconds of audio per second of the tool's CPU time, default_x_real_time the same at the
// default settings (goal at least 800). All files must have the same header, rows, times, curve names
// and columns, and every value of the tool's at the peers' settings must lie within kCurvesTolerance of
// the compiled peer's (largest_dB: the largest difference), as the numpy peer's must.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

// The commands run as child processes only where the build makes the tool (not in a build of the
// threaded tests alone).
#ifdef ZEPHAL_HOST_TOOL_PATH

namespace {

// How one child ended and what it used.
struct CChildRun
{
    bool m_Succeeded = false;
    double m_CpuSeconds = 0.0;
    double m_PeakMegabytes = 0.0;
};

// Runs the program with the arguments, standard output to outPath (standard error dropped).
CChildRun RunChild(const std::vector<std::string>& arguments, const std::string& outPath)
{
    std::vector<char*> argv;
    std::vector<std::string> copies = arguments;
    for (auto& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    CChildRun run;
    if (failed != 0)
        return run;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return run;
    run.m_Succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.m_CpuSeconds = double(usage.ru_utime.tv_sec) + 1e-6 * double(usage.ru_utime.tv_usec) +
                       double(usage.ru_stime.tv_sec) + 1e-6 * double(usage.ru_stime.tv_usec);
    run.m_PeakMegabytes = double(usage.ru_maxrss) / 1024.0;
    return run;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

std::string ScratchPath(const std::string& name)
{
    return "/tmp/orvane_tool_bench_" + std::to_string(getpid()) + "_" + name;
}

// A build of the tool and the module: this one, or the baseline's.
struct CBuild
{
    std::string m_Tool;
    std::string m_Module;
};

CBuild ThisBuild()
{
    return {ZEPHAL_HOST_TOOL_PATH, ZEPHAL_MODULE_PATH};
}

// The baseline build named by ORVANE_BASELINE_BUILD; empty paths without one.
CBuild BaselineBuild()
{
    const char* folder = std::getenv("ORVANE_BASELINE_BUILD");
    if (folder == nullptr || *folder == '\0')
        return {};
    return {std::string(folder) + "/Module/orvane-host", std::string(folder) + "/Module/OrvaneMulti.so"};
}

// A command of the tool; "{module}" and "{output}" stand for the build's module and the run's output.
using CCommand = std::vector<std::string>;

std::vector<std::string> CommandLine(const CBuild& build, const CCommand& command, const std::string& output)
{
    std::vector<std::string> line{build.m_Tool};
    for (const std::string& part : command)
        line.push_back(part == "{module}" ? build.m_Module : part == "{output}" ? output : part);
    return line;
}

// Each round runs the command on this build, then on the baseline (when there is one), the first
// alternating; the outputs (standard output, or the file given as {output}) must agree.
void PeakMemory(benchmark::State& state, const CCommand& command, bool fileOutput, double goalMegabytes)
{
    const CBuild builds[2] = {ThisBuild(), BaselineBuild()};
    const bool paired = !builds[1].m_Tool.empty();
    std::vector<double> peaks[2];
    bool thisFirst = true;
    for (auto _ : state) {
        std::string outputs[2];
        for (int turn = 0; turn < 2; ++turn) {
            const int side = (turn == 0) == thisFirst ? 0 : 1;
            if (side == 1 && !paired)
                continue;
            const std::string stdoutPath = ScratchPath("out" + std::to_string(side));
            const std::string filePath = ScratchPath("file" + std::to_string(side));
            const CChildRun run = RunChild(CommandLine(builds[side], command, filePath), stdoutPath);
            if (!run.m_Succeeded) {
                state.SkipWithError(side == 0 ? "the command failed" : "the command failed on the baseline");
                return;
            }
            peaks[side].push_back(run.m_PeakMegabytes);
            outputs[side] = ReadFile(fileOutput ? filePath : stdoutPath);
            std::remove(stdoutPath.c_str());
            std::remove(filePath.c_str());
        }
        if (paired && outputs[0] != outputs[1]) {
            state.SkipWithError("this build and the baseline wrote different outputs");
            return;
        }
        thisFirst = !thisFirst;
    }
    state.counters["peak_MB"] = Median(peaks[0]);
    state.counters["goal_MB"] = goalMegabytes;
    if (paired) {
        state.counters["baseline_peak_MB"] = Median(peaks[1]);
        state.counters["ratio"] = Median(peaks[0]) / Median(peaks[1]);
    }
}

void Describe(benchmark::State& state)
{
    PeakMemory(state, {"describe", "{module}"}, false, 30.0);
}
BENCHMARK(Describe)->Unit(benchmark::kMillisecond)->Iterations(5);

void Render(benchmark::State& state)
{
    PeakMemory(state, {"render", "{module}", "--tone", "1000", "--seconds", "10", "--curves", "{output}"}, true, 30.0);
}
BENCHMARK(Render)->Unit(benchmark::kMillisecond)->Iterations(5);

void WindowPng(benchmark::State& state)
{
    PeakMemory(state, {"window", "{module}", "--tone", "1000", "--seconds", "2", "--png", "{output}"}, true, 45.0);
}
BENCHMARK(WindowPng)->Unit(benchmark::kMillisecond)->Iterations(5);

constexpr int kRate = 48000;
constexpr int kSeconds = 600;

// Ten minutes of 48 kHz stereo as a 32-bit float WAV: a 1 kHz tone at -20 dBFS over quiet noise.
std::string WriteTenMinutes()
{
    const std::string path = ScratchPath("input.wav");
    std::ofstream file(path, std::ios::binary);
    const auto put32 = [&](uint32_t value) { file.write(reinterpret_cast<const char*>(&value), 4); };
    const auto put16 = [&](uint16_t value) { file.write(reinterpret_cast<const char*>(&value), 2); };
    const uint32_t frames = uint32_t(kRate) * kSeconds;
    const uint32_t dataBytes = frames * 2 * 4;
    file.write("RIFF", 4);
    put32(36 + dataBytes);
    file.write("WAVEfmt ", 8);
    put32(16);
    put16(3);  // IEEE float
    put16(2);
    put32(kRate);
    put32(kRate * 2 * 4);
    put16(2 * 4);
    put16(32);
    file.write("data", 4);
    put32(dataBytes);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.01f, 0.01f);
    std::vector<float> block(2 * 4800);
    for (uint32_t frame = 0; frame < frames; frame += 4800) {
        for (uint32_t k = 0; k < 4800; ++k) {
            const float tone = 0.1f * float(std::sin(2.0 * M_PI * 1000.0 * double(frame + k) / kRate));
            block[2 * k] = tone + noise(random);
            block[2 * k + 1] = tone + noise(random);
        }
        file.write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.size() * sizeof(float)));
    }
    return path;
}

// What comparing two curves files found: whether they have the same layout (header, rows, times,
// curve names, columns per row) and the largest difference of a value; problem says what differs.
struct CCurvesComparison
{
    bool m_SameLayout = false;
    double m_LargestDifference = 0.0;
    size_t m_Rows = 0;
    std::string m_Problem;
};

// The time and curve name of a row ("0.020,\"Instant Spectrum(1)\"") and its values.
bool ReadRow(const std::string& line, std::string& key, std::vector<float>& values)
{
    const size_t nameStart = line.find(",\"");
    const size_t nameEnd = nameStart == std::string::npos ? nameStart : line.find("\",", nameStart + 2);
    if (nameEnd == std::string::npos)
        return false;
    key.assign(line, 0, nameEnd + 1);
    values.clear();
    const char* cursor = line.data() + nameEnd + 1;
    const char* end = line.data() + line.size();
    while (cursor < end && *cursor == ',') {
        float value = 0.0f;
        const auto [next, error] = std::from_chars(cursor + 1, end, value);
        if (error != std::errc())
            return false;
        values.push_back(value);
        cursor = next;
    }
    return cursor == end;
}

// Reads both files row by row: every row's every value is compared.
CCurvesComparison CompareCurvesFiles(const std::string& first, const std::string& second)
{
    CCurvesComparison result;
    std::ifstream files[2] = {std::ifstream(first), std::ifstream(second)};
    std::string lines[2];
    if (!std::getline(files[0], lines[0]) || !std::getline(files[1], lines[1]) || lines[0] != lines[1]) {
        result.m_Problem = "the headers differ";
        return result;
    }
    const size_t columns = size_t(std::count(lines[0].begin(), lines[0].end(), ',')) - 1;
    std::string keys[2];
    std::vector<float> values[2];
    for (;;) {
        const bool more[2] = {bool(std::getline(files[0], lines[0])), bool(std::getline(files[1], lines[1]))};
        if (!more[0] || !more[1]) {
            result.m_SameLayout = more[0] == more[1] && result.m_Rows > 0;
            if (!result.m_SameLayout)
                result.m_Problem = "the files have different numbers of rows";
            return result;
        }
        ++result.m_Rows;
        if (!ReadRow(lines[0], keys[0], values[0]) || !ReadRow(lines[1], keys[1], values[1]) || keys[0] != keys[1] ||
            values[0].size() != columns || values[1].size() != columns) {
            result.m_Problem = "row " + std::to_string(result.m_Rows) + " differs in its layout";
            return result;
        }
        for (size_t i = 0; i < columns; ++i)
            result.m_LargestDifference =
                std::max(result.m_LargestDifference, std::abs(double(values[0][i]) - double(values[1][i])));
    }
}

// Both sides write a value with two decimals, each within half a hundredth of its own, so that the
// same curve may read a hundredth apart (0.01 dB); printed values differ by whole hundredths, and this
// admits one. What else parts them is far smaller: the tool's running mean of the decibels in single
// precision, (count x mean + level) / (count + 1) per frame, each step rounding count x mean by up to
// half a unit in its last place, drifts by at most about 0.001 dB over the 28,125 frames of ten
// minutes; the transforms (ours and FFTW's) and the logarithms differ only in a double's last bits.
constexpr double kCurvesTolerance = 0.015;

// A side of the curves file's benchmark: its command and the file it writes.
struct CCurvesSide
{
    const char* m_Name;
    std::vector<std::string> m_Command;
    std::string m_Output;
    double m_Seconds = 0.0;
};

// The tool's settings under which its curves are the peers' (see curves_peer.py): Precision 6 (frames
// of 1024 samples, at most one between two snapshots), Release 0 (a bin's level is its latest
// frame's; Attack is 0 already) and blocks of a snapshot's length (the plug-in publishes at the
// snapshot's sample). The tool also runs at its default settings, as users run it (Precision 5:
// half the bins to read; its values are not the peers', its layout is).
void CurvesFile(benchmark::State& state)
{
    const std::string input = WriteTenMinutes();
    const auto tool = [&](const std::string& output, std::vector<std::string> settings) {
        std::vector<std::string> command{
            ZEPHAL_HOST_TOOL_PATH, "render", ZEPHAL_MODULE_PATH, input, "--curves", output};
        command.insert(command.end(), settings.begin(), settings.end());
        return command;
    };
    CCurvesSide sides[4] = {
        {"tool", tool(ScratchPath("tool.csv"), {"--block", "960", "--set", "Precision=6", "--set", "Release=0"}),
         ScratchPath("tool.csv")},
        {"compiled peer", {ZEPHAL_CURVES_COMPILED_PEER, input, ScratchPath("peer.csv")}, ScratchPath("peer.csv")},
        {"numpy peer",
         {ZEPHAL_PEER_PYTHON, ZEPHAL_CURVES_PEER, input, ScratchPath("numpy.csv")},
         ScratchPath("numpy.csv")},
        {"tool at its defaults", tool(ScratchPath("default.csv"), {}), ScratchPath("default.csv")}};
    std::string failure;
    int firstSide = 0;
    for (auto _ : state) {
        for (int turn = 0; turn < 4 && failure.empty(); ++turn) {
            CCurvesSide& side = sides[(firstSide + turn) % 4];
            const CChildRun run = RunChild(side.m_Command, ScratchPath("stdout"));
            if (!run.m_Succeeded)
                failure = std::string("the ") + side.m_Name + " failed (the numpy peer needs python3 with numpy)";
            side.m_Seconds += run.m_CpuSeconds;
        }
        firstSide = (firstSide + 1) % 4;
    }
    CCurvesComparison againstPeer;
    CCurvesComparison peers;
    CCurvesComparison defaults;
    if (failure.empty()) {
        againstPeer = CompareCurvesFiles(sides[0].m_Output, sides[1].m_Output);
        peers = CompareCurvesFiles(sides[1].m_Output, sides[2].m_Output);
        defaults = CompareCurvesFiles(sides[3].m_Output, sides[1].m_Output);
    }
    for (const CCurvesSide& side : sides)
        std::remove(side.m_Output.c_str());
    std::remove(input.c_str());
    std::remove(ScratchPath("stdout").c_str());
    if (failure.empty() && !againstPeer.m_SameLayout)
        failure = "the tool and the compiled peer wrote different layouts: " + againstPeer.m_Problem;
    else if (failure.empty() && !peers.m_SameLayout)
        failure = "the two peers wrote different layouts: " + peers.m_Problem;
    else if (failure.empty() && !defaults.m_SameLayout)
        failure = "the tool at its defaults wrote another layout: " + defaults.m_Problem;
    else if (failure.empty() && std::max(againstPeer.m_LargestDifference, peers.m_LargestDifference) > kCurvesTolerance)
        failure = "the sides' values differ by up to " +
                  std::to_string(std::max(againstPeer.m_LargestDifference, peers.m_LargestDifference)) + " dB";
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    const auto runs = double(state.iterations());
    state.counters["tool_s"] = sides[0].m_Seconds / runs;
    state.counters["peer_s"] = sides[1].m_Seconds / runs;
    state.counters["numpy_s"] = sides[2].m_Seconds / runs;
    state.counters["ratio"] = sides[0].m_Seconds / sides[1].m_Seconds;
    state.counters["numpy_ratio"] = sides[0].m_Seconds / sides[2].m_Seconds;
    state.counters["x_real_time"] = kSeconds * runs / sides[0].m_Seconds;
    state.counters["default_x_real_time"] = kSeconds * runs / sides[3].m_Seconds;
    state.counters["largest_dB"] = againstPeer.m_LargestDifference;
    state.counters["rows"] = double(againstPeer.m_Rows);
}
BENCHMARK(CurvesFile)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace

#endif  // ZEPHAL_HOST_TOOL_PATH
