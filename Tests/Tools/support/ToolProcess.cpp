/*
 * Runs the host tool as a child process and collects what it left, and writes sound files to use
 * as its input. RunToolProcess forks. The child (RunChild) moves into the run's folder, sends its
 * output and errors to two temporary files, applies the options' file-size limit, signal settings
 * and environment, then executes the tool. The parent polls until the child ends, may signal it
 * once, kills it at the deadline, then reads both files back and deletes them.
 * WithModuleAndPicture fills in placeholder arguments. WriteSoundFile and WriteRawWav build WAV
 * inputs; WriteRawWav writes a declared data size that may differ from the samples it is given.
 */
#include "support/ToolProcess.h"

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sndfile.h>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#ifndef ORVANE_HOST_PATH
#define ORVANE_HOST_PATH ""  // builds without the executable run no test of it
#endif

namespace OrvaneHostTests {

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

[[noreturn]] void RunChild(const std::vector<std::string>& arguments, const CToolRunOptions& options,
                           const std::string& out, const std::string& err)
{
    // Exit status 126 means the child could not set itself up (folder or output files); 127 means
    // execv failed, since execv returns only on failure.
    if (!options.m_Folder.empty() && ::chdir(options.m_Folder.c_str()) != 0)
        ::_exit(126);
    const int outDescriptor = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errDescriptor = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (outDescriptor < 0 || errDescriptor < 0 || ::dup2(outDescriptor, 1) < 0 || ::dup2(errDescriptor, 2) < 0)
        ::_exit(126);
    // A positive limit caps the size of files the tool writes; with SIGXFSZ reset to its default
    // below, a write past the cap ends the tool.
    if (options.m_FileSizeLimitBytes > 0) {
        const rlimit limit{rlim_t(options.m_FileSizeLimitBytes), rlim_t(options.m_FileSizeLimitBytes)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // As a shell leaves them, even when the tests run with these ignored (a background job).
    for (const int signal : {SIGXFSZ, SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        std::signal(signal, SIG_DFL);
    for (const auto& [name, value] : options.m_Environment)
        ::setenv(name.c_str(), value.c_str(), 1);
    // execv takes non-const char pointers, so the program path and arguments are copied into
    // strings owned here, and argv ends with a null.
    std::vector<char*> argv;
    std::string program = ORVANE_HOST_PATH;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (auto& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
}

}  // namespace

std::vector<std::string> WithModuleAndPicture(std::vector<std::string> arguments, const std::string& module,
                                              const std::string& folder)
{
    for (auto& argument : arguments) {
        // Only exact "MODULE" and "PNG" arguments are replaced; every other argument passes
        // through unchanged.
        if (argument == "MODULE")
            argument = module;
        else if (argument == "PNG")
            argument = folder + "/window.png";
    }
    return arguments;
}

CToolRun RunToolProcess(const std::vector<std::string>& arguments, const CToolRunOptions& options)
{
    static int runs = 0;
    // The process id plus a per-process counter keeps each run's output file names distinct.
    const std::string base = "/tmp/orvane_tool_run_" + std::to_string(::getpid()) + "_" + std::to_string(++runs);
    const std::string out = base + ".out";
    const std::string err = base + ".err";
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0)
        RunChild(arguments, options, out, err);
    CToolRun run;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.m_TimeoutSeconds);
    int status = 0;
    rusage usage{};
    bool signalled = false;
    // Polls without blocking every 5 ms, so the signal condition is checked between polls; the
    // signal is sent at most once.
    for (;;) {
        const pid_t done = ::wait4(child, &status, WNOHANG, &usage);
        if (done == child)
            break;
        if (options.m_Signal != 0 && !signalled && options.m_SignalWhen && options.m_SignalWhen()) {
            ::kill(child, options.m_Signal);
            signalled = true;
        }
        // At the deadline the child is killed and reaped so no zombie remains; m_TimedOut is set
        // and m_Status is not assigned.
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::wait4(child, &status, 0, &usage);
            run.m_TimedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!run.m_TimedOut)
        run.m_Status = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    run.m_MaxResidentKilobytes = usage.ru_maxrss;
    run.m_Out = ReadAll(out);
    run.m_Err = ReadAll(err);
    ::unlink(out.c_str());
    ::unlink(err.c_str());
    return run;
}

void WriteSoundFile(const std::string& path, int sampleRate, int channels, long frames,
                    const std::function<float(long, int)>& sample, int format)
{
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    // A format of 0 selects WAV with 32-bit float samples.
    info.format = format ? format : (SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        throw std::runtime_error(std::string("cannot write test audio: ") + sf_strerror(nullptr));
    std::vector<float> frame(static_cast<size_t>(channels), 0.0f);
    // Writes one frame per call; sample(i, c) gives channel c of frame i.
    for (long i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c)
            frame[size_t(c)] = sample(i, c);
        sf_writef_float(file, frame.data(), 1);
    }
    sf_close(file);
}

void WriteRawWav(const std::string& path, unsigned sampleRate, unsigned channels, unsigned declaredDataBytes,
                 const std::vector<float>& samples)
{
    auto word = [](std::string& to, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            to.push_back(char((value >> (8 * i)) & 0xFF));
    };
    // The RIFF size is 36 plus the declared data bytes. For 44100 Hz stereo, the byte rate is
    // 44100*2*4 = 352800 and the block size is 8. The samples are appended in host byte order
    // whatever size was declared.
    std::string file = "RIFF";
    word(file, 36 + declaredDataBytes, 4);
    file += "WAVEfmt ";
    word(file, 16, 4);
    word(file, 3, 2);  // IEEE float
    word(file, channels, 2);
    word(file, sampleRate, 4);
    word(file, sampleRate * channels * 4, 4);
    word(file, channels * 4, 2);
    word(file, 32, 2);
    file += "data";
    word(file, declaredDataBytes, 4);
    file.append(reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(float));
    std::ofstream(path, std::ios::binary) << file;
}

}  // namespace OrvaneHostTests
