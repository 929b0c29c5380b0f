/*
 * Reads go through CReader, which turns a stream without data into a stride-0 view of one zero
 * sample. Writes go straight to each output's data with its own stride. Crossfading ramps one gain
 * per call, and NextGain clamps it after every sample.
 */
#include "DSP/StreamFunctions.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace Zephal::Audio::DSP {
namespace {

const float kSilence = 0.0f;

// A readable sample pointer and stride: silence for a stream without data.
struct CReader
{
    explicit CReader(const IAudioStream& stream) : data(stream.GetData()), stride(stream.GetStride())
    {
        if (data == nullptr) {
            data = &kSilence;
            stride = 0;
        }
    }
    // Offsets are computed in ptrdiff_t, so k * stride cannot overflow int.
    float operator[](int k) const { return data[std::ptrdiff_t(k) * stride]; }

    const float* data;
    int stride;
};

inline float NextGain(float g, float increment)
{
    g += increment;
    if (g > 1.0f)
        g = 1.0f;
    // A NaN fails this test and becomes 0, as does any negative gain. Example: 0.9 plus 0.25 gives
    // 1.15, which is held at 1.
    if (!(g >= 0.0f))
        g = 0.0f;
    return g;
}

}  // namespace

void CopyStream(const IAudioStream& source, IAudioStream& target, int count)
{
    float* to = target.GetData();
    if (to == nullptr)
        return;
    const int toStride = target.GetStride();
    if (source.GetData() == to && source.GetStride() == toStride)
        return;
    const CReader from(source);
    for (int k = 0; k < count; ++k) {
        const float* sample = from.data + std::ptrdiff_t(k) * from.stride;
        std::memcpy(to + std::ptrdiff_t(k) * toStride, sample, sizeof(float));
    }
}

void CopyStreams(const Containers::IConstVector<IAudioStream>& source, Containers::IVector<IAudioStream>& target,
                 int count)
{
    const int channels = std::min(source.GetCount(), target.GetCount());
    for (int i = 0; i < channels; ++i)
        CopyStream(source.GetAt(i), target.GetAt(i), count);
}

bool CrossfadeStreams(const Containers::IConstVector<IAudioStream>& dry,
                      const Containers::IConstVector<IAudioStream>& wet, Containers::IVector<IAudioStream>& outputs,
                      int count, float& gain, float increment)
{
    const int channels = std::min({dry.GetCount(), wet.GetCount(), outputs.GetCount()});
    const float start = gain;
    float reached = start;
    for (int i = 0; i < channels; ++i) {
        const CReader d(dry.GetAt(i));
        const CReader w(wet.GetAt(i));
        IAudioStream& output = outputs.GetAt(i);
        float* out = output.GetData();
        const int stride = output.GetStride();
        // Each channel restarts from the same start, so reached ends as the gain every channel
        // arrived at. With no channels, the gain is left as given.
        float g = start;
        for (int k = 0; k < count; ++k) {
            if (out != nullptr) {
                const float difference = w[k] - d[k];
                const float product = difference * g;
                out[std::ptrdiff_t(k) * stride] = product + d[k];
            }
            // The gain advances even for a skipped output, so it stays in step with the sample
            // count.
            g = NextGain(g, increment);
        }
        reached = g;
    }
    // Example: gain 0, increment 0.25 and count 2 write samples at g 0 and 0.25, then store 0.5,
    // so the result is true.
    gain = reached;
    return gain > 0.0f && gain < 1.0f;
}

void ClearStreams(Containers::IVector<IAudioStream>& streams)
{
    for (int i = 0; i < streams.GetCount(); ++i) {
        IAudioStream& stream = streams.GetAt(i);
        float* data = stream.GetData();
        if (data == nullptr)
            continue;
        const int stride = stream.GetStride();
        for (int k = 0; k < stream.GetSize(); ++k)
            data[std::ptrdiff_t(k) * stride] = 0.0f;
    }
}

}  // namespace Zephal::Audio::DSP
