#pragma once

#include <functional>
#include <string>
#include <vector>

namespace OrvaneHostTests {

// How one run of the orvane-host executable ended.
struct CToolRun
{
    int m_Status = -1;  // the exit status, 128 + N for an end by signal N (as a shell says); -1 timed out
    bool m_TimedOut = false;
    std::string m_Out;
    std::string m_Err;
    long m_MaxResidentKilobytes = 0;
};

struct CToolRunOptions
{
    std::string m_Folder;           // the working folder (and where out and err are kept)
    long m_FileSizeLimitBytes = 0;  // 0: none
    int m_TimeoutSeconds = 120;
    std::vector<std::pair<std::string, std::string>> m_Environment;  // variables set in the child
    // A signal sent to the child once, as soon as m_SignalWhen answers true (polled while it runs).
    int m_Signal = 0;
    std::function<bool()> m_SignalWhen;
};

// The arguments with "MODULE" replaced by the module's path and "PNG" by a picture in folder.
std::vector<std::string> WithModuleAndPicture(std::vector<std::string> arguments, const std::string& module,
                                              const std::string& folder);

// Runs the built orvane-host with the arguments in a child process, as a shell would.
CToolRun RunToolProcess(const std::vector<std::string>& arguments, const CToolRunOptions& options);

// Writes a 32-bit float WAV through libsndfile; sample(frame, channel) gives each sample.
void WriteSoundFile(const std::string& path, int sampleRate, int channels, long frames,
                    const std::function<float(long, int)>& sample, int format = 0);
// Writes a float WAV header by hand, saying what the caller wants whatever the data, then the data.
void WriteRawWav(const std::string& path, unsigned sampleRate, unsigned channels, unsigned declaredDataBytes,
                 const std::vector<float>& samples);

}  // namespace OrvaneHostTests
