#pragma once

#include <string>
#include <vector>

namespace OrvaneHost {

// Audio to render: one sample vector per channel.
struct CSignal
{
    double m_SampleRate = 0.0;
    std::vector<std::vector<float>> m_Channels;

    size_t GetFrameCount() const { return m_Channels.empty() ? 0 : m_Channels.front().size(); }
};

// Reads a sound file (any format libsndfile reads); throws CToolError.
CSignal ReadSoundFile(const std::string& path);
// A sine of the given frequency and amplitude, on every channel.
CSignal MakeTone(double frequency, double seconds, double sampleRate, int channels, float amplitude = 0.5f);

}  // namespace OrvaneHost
