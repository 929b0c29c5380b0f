#pragma once

#include <memory>
#include <string>
#include <vector>

namespace OrvaneHost {

// The sample rates the tool accepts, from --rate or from a file's header.
constexpr double kMinSampleRate = 8000.0;
constexpr double kMaxSampleRate = 768000.0;

// Audio read block by block, so that memory does not grow with the input's length.
class CSignalSource
{
public:
    virtual ~CSignalSource() = default;
    virtual double GetSampleRate() const = 0;
    virtual int GetChannels() const = 0;
    // The length the source announces (a file's header may lie: reading stops at its real end).
    virtual size_t GetAnnouncedFrames() const = 0;
    // Whether the header announces more audio than the file holds.
    virtual bool IsTruncated() const { return false; }
    // Reads up to count frames of the first channelCount channels (a channel the source lacks repeats
    // its last one) into channels; answers the frames read, 0 at the end. Throws CToolError.
    virtual size_t Read(float* const* channels, int channelCount, size_t count) = 0;
};

// Opens a sound file (any format libsndfile reads) and checks what its header says; throws CToolError
// ("cannot read FILE: " and why, in the tool's words).
std::unique_ptr<CSignalSource> OpenSoundFile(const std::string& path);
// What keeps a file from being read, as the tool says it: "no such file", "permission denied", ...
std::string ReadFailure(int error);
// A sine of the given frequency and amplitude on every channel.
std::unique_ptr<CSignalSource> MakeToneSource(double frequency, double seconds, double sampleRate, int channels,
                                              float amplitude = 0.5f);
// Audio held in memory, one vector per channel (tests and benchmarks); repeats it times over.
std::unique_ptr<CSignalSource> MakeMemorySource(std::vector<std::vector<float>> channels, double sampleRate,
                                                size_t repeats = 1);

// Audio held whole, for the validator's short signals.
struct CSignal
{
    double m_SampleRate = 0.0;
    std::vector<std::vector<float>> m_Channels;

    size_t GetFrameCount() const { return m_Channels.empty() ? 0 : m_Channels.front().size(); }
};

CSignal MakeTone(double frequency, double seconds, double sampleRate, int channels, float amplitude = 0.5f);

}  // namespace OrvaneHost
