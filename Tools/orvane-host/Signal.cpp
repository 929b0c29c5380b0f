#include "orvane-host/Signal.h"

#include "orvane-host/Session.h"

#include <cmath>
#include <numbers>
#include <sndfile.h>

namespace OrvaneHost {

namespace {

constexpr sf_count_t kMaxFrames = sf_count_t(1) << 31;
constexpr int kMaxChannels = 64;

}  // namespace

CSignal ReadSoundFile(const std::string& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        throw CToolError{"cannot read " + path + ": " + sf_strerror(nullptr)};
    if (info.channels < 1 || info.channels > kMaxChannels || info.frames < 0 || info.frames > kMaxFrames ||
        info.samplerate <= 0) {
        sf_close(file);
        throw CToolError{"unsupported sound file: " + path};
    }
    std::vector<float> interleaved(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    const sf_count_t read = sf_readf_float(file, interleaved.data(), info.frames);
    sf_close(file);
    CSignal signal;
    signal.m_SampleRate = info.samplerate;
    signal.m_Channels.assign(static_cast<size_t>(info.channels), std::vector<float>(static_cast<size_t>(read)));
    for (sf_count_t frame = 0; frame < read; ++frame) {
        for (int c = 0; c < info.channels; ++c)
            signal.m_Channels[size_t(c)][size_t(frame)] =
                interleaved[size_t(frame) * size_t(info.channels) + size_t(c)];
    }
    return signal;
}

CSignal MakeTone(double frequency, double seconds, double sampleRate, int channels, float amplitude)
{
    CSignal signal;
    signal.m_SampleRate = sampleRate;
    const auto frames = static_cast<size_t>(std::llround(seconds * sampleRate));
    std::vector<float> samples(frames);
    for (size_t i = 0; i < frames; ++i)
        samples[i] = amplitude * float(std::sin(2.0 * std::numbers::pi * frequency * double(i) / sampleRate));
    signal.m_Channels.assign(static_cast<size_t>(channels), samples);
    return signal;
}

}  // namespace OrvaneHost
