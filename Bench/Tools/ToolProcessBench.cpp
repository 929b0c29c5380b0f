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
// The curves file (CurvesFileOverNumpyPeer): render --curves of ten minutes of 48 kHz stereo (noise
// under a 1 kHz tone) beside a numpy peer (Bench/Tools/curves_peer.py) that computes the same twelve
// curves by a short-time Fourier transform and writes the same columns; both in turn, each side's
// child CPU time (user and system). x_real_time: seconds of audio per second of the tool's CPU
// time (goal at least 800); ratio: the tool's time over the peer's. Both files must have the same
// rows, times, curve names and columns, and agree on the tone's column.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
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

// The rows of a curves file: the header's columns, then per row its time, curve name and values.
struct CCurvesFile
{
    size_t m_HeaderColumns = 0;
    std::vector<std::string> m_Times;
    std::vector<std::string> m_Names;
    std::vector<std::vector<float>> m_Values;
};

CCurvesFile ReadCurvesFile(const std::string& path)
{
    CCurvesFile curves;
    std::ifstream file(path);
    std::string line;
    if (std::getline(file, line))
        curves.m_HeaderColumns = size_t(std::count(line.begin(), line.end(), ',')) + 1;
    while (std::getline(file, line)) {
        const size_t nameStart = line.find(",\"");
        const size_t nameEnd = line.find("\",", nameStart + 2);
        if (nameStart == std::string::npos || nameEnd == std::string::npos)
            continue;
        curves.m_Times.push_back(line.substr(0, nameStart));
        curves.m_Names.push_back(line.substr(nameStart + 2, nameEnd - nameStart - 2));
        std::vector<float> values;
        const char* cursor = line.c_str() + nameEnd + 2;
        char* end = nullptr;
        for (float value = std::strtof(cursor, &end); end != cursor; value = std::strtof(cursor, &end)) {
            values.push_back(value);
            cursor = *end == ',' ? end + 1 : end;
        }
        curves.m_Values.push_back(std::move(values));
    }
    return curves;
}

// The same rows, times, names and columns, and in the last snapshot the same strongest column of
// every instant curve (the tone's).
bool SameColumns(const CCurvesFile& a, const CCurvesFile& b)
{
    if (a.m_HeaderColumns != b.m_HeaderColumns || a.m_Times != b.m_Times || a.m_Names != b.m_Names ||
        a.m_Values.size() != b.m_Values.size() || a.m_Values.empty())
        return false;
    for (size_t row = a.m_Values.size() - 12; row < a.m_Values.size(); ++row) {
        const auto& x = a.m_Values[row];
        const auto& y = b.m_Values[row];
        if (x.size() != y.size() || x.size() + 2 != a.m_HeaderColumns)
            return false;
        if (a.m_Names[row].rfind("Instant", 0) == 0 &&
            std::max_element(x.begin(), x.end()) - x.begin() != std::max_element(y.begin(), y.end()) - y.begin())
            return false;
    }
    return true;
}

void CurvesFileOverNumpyPeer(benchmark::State& state)
{
    const std::string input = WriteTenMinutes();
    const std::string outputs[2] = {ScratchPath("tool.csv"), ScratchPath("peer.csv")};
    const std::vector<std::string> commands[2] = {
        {ZEPHAL_HOST_TOOL_PATH, "render", ZEPHAL_MODULE_PATH, input, "--curves", outputs[0]},
        {ZEPHAL_PEER_PYTHON, ZEPHAL_CURVES_PEER, input, outputs[1]}};
    double seconds[2] = {0.0, 0.0};
    bool toolFirst = true;
    bool failed = false;
    for (auto _ : state) {
        for (int turn = 0; turn < 2 && !failed; ++turn) {
            const int side = (turn == 0) == toolFirst ? 0 : 1;
            const CChildRun run = RunChild(commands[side], ScratchPath("stdout"));
            failed = !run.m_Succeeded;
            seconds[side] += run.m_CpuSeconds;
        }
        toolFirst = !toolFirst;
    }
    const bool same = !failed && SameColumns(ReadCurvesFile(outputs[0]), ReadCurvesFile(outputs[1]));
    for (const std::string& path : {input, outputs[0], outputs[1], ScratchPath("stdout")})
        std::remove(path.c_str());
    if (failed) {
        state.SkipWithError("a side failed (the peer needs python3 with numpy: scripts/setup installs it)");
        return;
    }
    if (!same) {
        state.SkipWithError("the tool and the peer wrote different columns");
        return;
    }
    const auto runs = double(state.iterations());
    state.counters["tool_s"] = seconds[0] / runs;
    state.counters["peer_s"] = seconds[1] / runs;
    state.counters["ratio"] = seconds[0] / seconds[1];
    state.counters["x_real_time"] = kSeconds * runs / seconds[0];
}
BENCHMARK(CurvesFileOverNumpyPeer)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace

#endif  // ZEPHAL_HOST_TOOL_PATH
