#include "orvane-host/Signal.h"

#include "orvane-host/Session.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <numbers>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OrvaneHost {

namespace {

constexpr int kMaxChannels = 1024;
// Interleaved samples read from the file at once: the blocks a host asks for are far smaller, and
// one read per block would cost a system call for every few kilobytes.
constexpr size_t kReadSamples = size_t(1) << 16;

// Copies count frames of one channel out of interleaved frames of channelCount channels.
void TakeChannel(const float* interleaved, size_t channelCount, size_t channel, size_t count, float* to)
{
    const float* from = interleaved + channel;
    for (size_t frame = 0; frame < count; ++frame)
        to[frame] = from[frame * channelCount];
}

// Splits count stereo frames into their two channels in one pass.
void SplitStereo(const float* interleaved, size_t count, float* left, float* right)
{
    for (size_t frame = 0; frame < count; ++frame) {
        left[frame] = interleaved[2 * frame];
        right[frame] = interleaved[2 * frame + 1];
    }
}

class CSoundFileSource final : public CSignalSource
{
public:
    CSoundFileSource(SNDFILE* file, int descriptor, const SF_INFO& info, bool truncated)
        : m_File(file), m_Descriptor(descriptor), m_Info(info), m_Truncated(truncated)
    {
    }
    ~CSoundFileSource() override
    {
        sf_close(m_File);
        ::close(m_Descriptor);
    }
    CSoundFileSource(const CSoundFileSource&) = delete;
    CSoundFileSource& operator=(const CSoundFileSource&) = delete;

    double GetSampleRate() const override { return m_Info.samplerate; }
    int GetChannels() const override { return m_Info.channels; }
    size_t GetAnnouncedFrames() const override { return m_Info.frames > 0 ? size_t(m_Info.frames) : 0; }
    bool IsTruncated() const override { return m_Truncated; }
    size_t Read(float* const* channels, int channelCount, size_t count) override
    {
        const size_t fileChannels = size_t(m_Info.channels);
        size_t done = 0;
        while (done < count && (m_Next < m_Held || Fill())) {
            const size_t run = std::min(count - done, m_Held - m_Next);
            const float* from = m_Interleaved.data() + m_Next * fileChannels;
            if (fileChannels == 2 && channelCount == 2) {
                SplitStereo(from, run, channels[0] + done, channels[1] + done);
            } else {
                for (int c = 0; c < channelCount; ++c)
                    TakeChannel(from, fileChannels, std::min(size_t(c), fileChannels - 1), run, channels[c] + done);
            }
            m_Next += run;
            done += run;
        }
        return done;
    }

private:
    // Reads the next frames into the buffer; false at the end of the audio (or a failed read, which
    // ends it as the end of the file does).
    bool Fill()
    {
        const size_t fileChannels = size_t(m_Info.channels);
        m_Interleaved.resize(std::max<size_t>(1, kReadSamples / fileChannels) * fileChannels);
        const sf_count_t read =
            m_AtEnd ? 0 : sf_readf_float(m_File, m_Interleaved.data(), sf_count_t(m_Interleaved.size() / fileChannels));
        m_Next = 0;
        m_Held = read > 0 ? size_t(read) : 0;
        m_AtEnd = m_Held == 0;
        return !m_AtEnd;
    }

    SNDFILE* m_File;
    int m_Descriptor;  // the file's, which the library reads and leaves open
    SF_INFO m_Info;
    bool m_Truncated;
    std::vector<float> m_Interleaved;  // frames read and not yet taken: m_Next to m_Held
    size_t m_Next = 0;
    size_t m_Held = 0;
    bool m_AtEnd = false;
};

class CToneSource final : public CSignalSource
{
public:
    CToneSource(double frequency, size_t frames, double sampleRate, int channels, float amplitude)
        : m_Step(2.0 * std::numbers::pi * frequency / sampleRate), m_Frames(frames), m_SampleRate(sampleRate),
          m_Channels(channels), m_Amplitude(amplitude)
    {
    }

    double GetSampleRate() const override { return m_SampleRate; }
    int GetChannels() const override { return m_Channels; }
    size_t GetAnnouncedFrames() const override { return m_Frames; }
    size_t Read(float* const* channels, int channelCount, size_t count) override
    {
        count = std::min(count, m_Frames - m_Position);
        for (size_t i = 0; i < count; ++i) {
            const float sample = m_Amplitude * float(std::sin(m_Step * double(m_Position + i)));
            for (int c = 0; c < channelCount; ++c)
                channels[c][i] = sample;
        }
        m_Position += count;
        return count;
    }

private:
    double m_Step;
    size_t m_Frames;
    double m_SampleRate;
    int m_Channels;
    float m_Amplitude;
    size_t m_Position = 0;
};

class CMemorySource final : public CSignalSource
{
public:
    CMemorySource(std::vector<std::vector<float>> channels, double sampleRate, size_t repeats)
        : m_Channels(std::move(channels)), m_SampleRate(sampleRate),
          m_Length(m_Channels.empty() ? 0 : m_Channels.front().size()), m_Frames(m_Length * repeats)
    {
    }

    double GetSampleRate() const override { return m_SampleRate; }
    int GetChannels() const override { return int(m_Channels.size()); }
    size_t GetAnnouncedFrames() const override { return m_Frames; }
    size_t Read(float* const* channels, int channelCount, size_t count) override
    {
        size_t done = 0;
        while (done < count && m_Position < m_Frames) {
            const size_t offset = m_Position % m_Length;
            const size_t run = std::min({count - done, m_Length - offset, m_Frames - m_Position});
            for (int c = 0; c < channelCount; ++c) {
                const auto& from = m_Channels[std::min(size_t(c), m_Channels.size() - 1)];
                std::copy_n(from.begin() + long(offset), run, channels[c] + done);
            }
            done += run;
            m_Position += run;
        }
        return done;
    }

private:
    std::vector<std::vector<float>> m_Channels;
    double m_SampleRate;
    size_t m_Length;
    size_t m_Frames;
    size_t m_Position = 0;
};

// libsndfile's account of the header it read (also after a failed open).
std::string HeaderLog(SNDFILE* file)
{
    char log[8192] = {};
    sf_command(file, SFC_GET_LOG_INFO, log, sizeof log);
    return log;
}

constexpr long long kNotLogged = std::numeric_limits<long long>::min();

// The number after the first "label ... :" in the log; kNotLogged when it has none. The log writes
// 32-bit fields as signed numbers: a negative rate is read back as the unsigned value it was.
long long LoggedNumber(const std::string& log, const std::string& label)
{
    const size_t at = log.find(label);
    const size_t colon = at == std::string::npos ? at : log.find(':', at);
    if (colon == std::string::npos)
        return kNotLogged;
    const long long value = std::strtoll(log.c_str() + colon + 1, nullptr, 10);
    return value < 0 ? value + (1LL << 32) : value;
}

// What the header says that this tool refuses; empty when nothing (or nothing known).
std::string HeaderProblem(long long channels, long long rate)
{
    if (channels == kNotLogged || rate == kNotLogged)
        return {};
    if (channels < 1 || channels > kMaxChannels)
        return "its header gives " + std::to_string(channels) + " channels (this tool reads 1 to " +
               std::to_string(kMaxChannels) + ")";
    if (rate < kMinSampleRate || rate > kMaxSampleRate)
        return "its header gives a sample rate of " + std::to_string(rate) + " Hz (this tool reads 8000 to 768000 Hz)";
    return {};
}

bool IsShorterThanItsHeader(const std::string& log)
{
    // libsndfile notes a chunk that claims more bytes than the file holds as "(should be N)".
    return log.find("(should be") != std::string::npos;
}

// Why the sound library could not open a file it could read, in the tool's words: its error code
// (sf_error), and the system's error when it was one.
std::string SoundFileFailure(int error, int systemError)
{
    switch (error) {
    case SF_ERR_SYSTEM:
        return systemError != 0 ? ReadFailure(systemError) : "reading it failed";
    case SF_ERR_MALFORMED_FILE:
        return "a damaged sound file (its header does not hold together)";
    case SF_ERR_UNSUPPORTED_ENCODING:
        return "a sound file in an encoding this tool does not read";
    case SF_ERR_UNRECOGNISED_FORMAT:
        return "not a sound file in a format this tool reads (WAV, AIFF, FLAC, Ogg, ...)";
    default:
        return "not a sound file this tool reads (damaged, or of a kind it does not know)";
    }
}

}  // namespace

std::unique_ptr<CSignalSource> OpenSoundFile(const std::string& path)
{
    // Opened here, so that what keeps the file from being read is told in the tool's words.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        throw CToolError{"cannot read " + path + ": " + ReadFailure(errno)};
    struct stat status
    {
    };
    if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(descriptor);
        throw CToolError{"cannot read " + path + ": " + ReadFailure(EISDIR)};
    }
    SF_INFO info{};
    errno = 0;
    SNDFILE* file = sf_open_fd(descriptor, SFM_READ, &info, SF_FALSE);
    if (!file) {
        const int systemError = errno;
        const int error = sf_error(nullptr);
        ::close(descriptor);
        const std::string log = HeaderLog(nullptr);
        std::string reason = HeaderProblem(LoggedNumber(log, "Channels"), LoggedNumber(log, "Sample Rate"));
        if (reason.empty())
            reason = SoundFileFailure(error, systemError);
        throw CToolError{"cannot read " + path + ": " + reason};
    }
    const std::string problem = HeaderProblem(info.channels, info.samplerate);
    if (!problem.empty()) {
        sf_close(file);
        ::close(descriptor);
        throw CToolError{"cannot read " + path + ": " + problem};
    }
    return std::make_unique<CSoundFileSource>(file, descriptor, info, IsShorterThanItsHeader(HeaderLog(file)));
}

std::string ReadFailure(int error)
{
    switch (error) {
    case ENOENT:
        return "no such file";
    case EACCES:
    case EPERM:
        return "permission denied";
    case EISDIR:
        return "it is a directory";
    case ENOTDIR:
        return "a part of its path is not a directory";
    case ELOOP:
        return "its symbolic links loop";
    default:
        break;
    }
    std::string text = std::strerror(error);
    if (!text.empty())
        text.front() = char(std::tolower(static_cast<unsigned char>(text.front())));
    return text;
}

std::unique_ptr<CSignalSource> MakeToneSource(double frequency, double seconds, double sampleRate, int channels,
                                              float amplitude)
{
    const auto frames = static_cast<size_t>(std::llround(seconds * sampleRate));
    return std::make_unique<CToneSource>(frequency, frames, sampleRate, channels, amplitude);
}

std::unique_ptr<CSignalSource> MakeMemorySource(std::vector<std::vector<float>> channels, double sampleRate,
                                                size_t repeats)
{
    return std::make_unique<CMemorySource>(std::move(channels), sampleRate, repeats);
}

CSignal MakeTone(double frequency, double seconds, double sampleRate, int channels, float amplitude)
{
    const auto source = MakeToneSource(frequency, seconds, sampleRate, 1, amplitude);
    std::vector<float> samples(source->GetAnnouncedFrames());
    float* const destination[1] = {samples.data()};
    source->Read(destination, 1, samples.size());
    CSignal signal;
    signal.m_SampleRate = sampleRate;
    signal.m_Channels.assign(static_cast<size_t>(channels), samples);
    return signal;
}

}  // namespace OrvaneHost
