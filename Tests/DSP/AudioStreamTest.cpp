/*
 * Tests the audio stream views and the functions over them. It covers CAudioStream's size, offset
 * and buffer ownership, CAudioStreams vectors, CopyStream and CopyStreams, CrossfadeStreams,
 * ClearStreams, the growable CDynamicAudioStream and the silent CEmptyStreams. CViews lays views
 * over plain std::vector channels, so a test can check the vectors after each call. Expected
 * values are worked from the inputs; for example, a crossfade gain stepping down from 1 by 0.25
 * per sample.
 */
#include "DSP/AudioStream.h"
#include "DSP/AudioStreams.h"
#include "DSP/DynamicAudioStream.h"
#include "DSP/EmptyStreams.h"
#include "DSP/StreamFunctions.h"

#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Audio::DSP;

// A vector of views over plain std::vector buffers, one per channel.
class CViews
{
public:
    // m_Streams is handed to m_Vector with ownership true, so the vector frees the array.
    // m_Streams is declared first, so it is already set when m_Vector is built.
    CViews(std::vector<std::vector<float>>& channels, int stride = 1)
        : m_Streams(new CAudioStream[channels.size()]), m_Vector(static_cast<int>(channels.size()), m_Streams, true)
    {
        for (size_t i = 0; i < channels.size(); ++i) {
            // Each view covers its channel's whole vector at the given stride; the vectors must
            // outlive the views.
            m_Streams[i].SetBuffer(channels[i].data());
            m_Streams[i].SetSpan(static_cast<int>(channels[i].size()));
            m_Streams[i].SetStride(stride);
        }
    }
    CAudioStreams& Get() { return m_Vector; }

private:
    CAudioStream* m_Streams;
    CAudioStreams m_Vector;
};

TEST(AudioStreamTest, SizeIsTheSpanDividedByTheStride)
{
    std::vector<float> buffer(1024);
    CAudioStream stream;
    stream.SetBuffer(buffer.data());
    stream.SetSpan(1024);
    EXPECT_EQ(stream.GetSize(), 1024);
    // Stride 2 halves the size, 1024 / 2 = 512. Stride 0 gives the full span again, not a division
    // by zero.
    stream.SetStride(2);
    EXPECT_EQ(stream.GetSize(), 512);
    stream.SetStride(0);
    EXPECT_EQ(stream.GetSize(), 1024);
    // The offset moves both the mutable and the const data pointer by 3 elements.
    stream.SetOffset(3);
    EXPECT_EQ(stream.GetData(), buffer.data() + 3);
    EXPECT_EQ(static_cast<const CAudioStream&>(stream).GetData(), buffer.data() + 3);
}

TEST(AudioStreamTest, AnOwningStreamFreesItsBuffer)
{
    CAudioStream stream;
    stream.SetBuffer(new float[16], true);  // freed by the stream (the leak checker would tell)
    stream.SetBuffer(new float[8], true);   // the first one freed here
}

TEST(AudioStreamTest, VectorWithoutArrayIsEmptyAndANonOwningOneDestroysNothing)
{
    // A null array gives count 0, whatever count is passed; a negative count also gives 0.
    CAudioStreams none(5, nullptr, true);
    EXPECT_EQ(none.GetCount(), 0);
    CAudioStream streams[2];
    {
        // With ownership false, the stack array streams is left alone when view goes out of scope.
        CAudioStreams view(2, streams, false);
        EXPECT_EQ(view.GetCount(), 2);
        EXPECT_EQ(&view.GetAt(1), static_cast<IAudioStream*>(&streams[1]));
    }
    CAudioStreams negative(-3, streams, false);
    EXPECT_EQ(negative.GetCount(), 0);
}

TEST(StreamFunctionsTest, CopyStreamHonoursStridesAndSkipsSelfCopies)
{
    std::vector<float> source{1, 2, 3, 4, 5, 6};
    std::vector<float> target(6, -1.0f);
    CAudioStream from, to;
    from.SetBuffer(source.data());
    from.SetSpan(6);
    from.SetStride(2);
    to.SetBuffer(target.data());
    to.SetSpan(6);
    // Reading at stride 2 takes source[0], [2] and [4], that is 1, 3, 5, into the first 3 target
    // samples; the rest keep -1.
    CopyStream(from, to, 3);
    EXPECT_EQ(target, (std::vector<float>{1, 3, 5, -1, -1, -1}));

    // Onto itself with the same stride: untouched; with another stride: copied.
    CopyStream(from, from, 3);
    EXPECT_EQ(source, (std::vector<float>{1, 2, 3, 4, 5, 6}));
    CAudioStream dense;
    dense.SetBuffer(source.data());
    dense.SetSpan(6);
    CopyStream(from, dense, 3);  // 1, 3, 5 read at stride 2 while written at stride 1
    EXPECT_EQ(source[0], 1);
    EXPECT_EQ(source[1], 3);

    // A source without data reads as silence; a target that cannot be written is left alone.
    CAudioStream empty;
    // Four zeros are written into to at stride 1; samples 4 and 5 keep -1 from before.
    CopyStream(empty, to, 4);
    EXPECT_EQ(target, (std::vector<float>{0, 0, 0, 0, -1, -1}));
    CEmptyStream silent(8);
    // Nothing is checked after these calls: a silent target, a zero count and a negative count
    // need only return.
    CopyStream(from, silent, 3);
    CopyStream(from, to, 0);
    CopyStream(from, to, -5);
}

TEST(StreamFunctionsTest, CopyStreamIsABitCopy)
{
    // memcpy gives the float this exact bit pattern, and the bits are compared again after the
    // copy.
    const uint32_t signalling = 0x7fa00001u;  // a signalling NaN with a payload
    float value;
    std::memcpy(&value, &signalling, 4);
    std::vector<float> source{value}, target{0.0f};
    CAudioStream from, to;
    from.SetBuffer(source.data());
    from.SetSpan(1);
    to.SetBuffer(target.data());
    to.SetSpan(1);
    CopyStream(from, to, 1);
    uint32_t copied;
    std::memcpy(&copied, target.data(), 4);
    EXPECT_EQ(copied, signalling);
}

TEST(StreamFunctionsTest, CopyStreamsCopiesTheSmallerCount)
{
    std::vector<std::vector<float>> source{{1, 2}, {3, 4}};
    std::vector<std::vector<float>> target{{0, 0}, {0, 0}, {9, 9}};
    CViews from(source), to(target);
    // Only min(2, 3) = 2 channels are copied; the third target channel keeps 9, 9.
    CopyStreams(from.Get(), to.Get(), 2);
    EXPECT_EQ(target, (std::vector<std::vector<float>>{{1, 2}, {3, 4}, {9, 9}}));
}

TEST(StreamFunctionsTest, CrossfadeRampsEveryChannelAlikeAndStopsAtTheEnds)
{
    std::vector<std::vector<float>> dry{std::vector<float>(6, 1.0f), std::vector<float>(6, 2.0f),
                                        std::vector<float>(6, -1.0f)};
    std::vector<std::vector<float>> wet{std::vector<float>(6, 5.0f), std::vector<float>(6, 6.0f),
                                        std::vector<float>(6, 3.0f)};
    std::vector<std::vector<float>> out(3, std::vector<float>(6, 0.0f));
    CViews d(dry), w(wet), o(out);
    float gain = 1.0f;
    // Gain falls by 0.25 per sample: 1, 0.75, 0.5, 0.25, 0, then stays 0 for the sixth. Reaching
    // the end returns false. Each output is dry + (wet - dry) * gain, alike on all three channels.
    EXPECT_FALSE(CrossfadeStreams(d.Get(), w.Get(), o.Get(), 6, gain, -0.25f));
    EXPECT_EQ(gain, 0.0f);
    const std::vector<float> gains{1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.0f};
    for (int c = 0; c < 3; ++c) {
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(out[c][k], (wet[c][k] - dry[c][k]) * gains[k] + dry[c][k]) << c << " " << k;
    }

    gain = 0.5f;
    // Two samples of +0.1 from 0.5 leave gain at 0.7 with neither end reached, so the call returns
    // true.
    EXPECT_TRUE(CrossfadeStreams(d.Get(), w.Get(), o.Get(), 2, gain, 0.1f));
    EXPECT_FLOAT_EQ(gain, 0.7f);

    // Rising past 1 stops at 1; a NaN increment stops at 0.
    gain = 0.9f;
    // 0.9 + 0.5 passes 1 at the first step, so gain stops at 1 and the call returns false.
    EXPECT_FALSE(CrossfadeStreams(d.Get(), w.Get(), o.Get(), 3, gain, 0.5f));
    EXPECT_EQ(gain, 1.0f);
    gain = 0.5f;
    EXPECT_FALSE(CrossfadeStreams(d.Get(), w.Get(), o.Get(), 1, gain, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(gain, 0.0f);
}

TEST(StreamFunctionsTest, CrossfadeWithoutChannelsOrSamplesKeepsTheGain)
{
    std::vector<std::vector<float>> one{std::vector<float>(4, 1.0f)};
    std::vector<std::vector<float>> none;
    CViews d(one), w(one), o(none);
    float gain = 0.5f;
    // With no output channels the gain is not moved from 0.5, and the call returns true.
    EXPECT_TRUE(CrossfadeStreams(d.Get(), w.Get(), o.Get(), 4, gain, 0.1f));
    EXPECT_EQ(gain, 0.5f);
    CViews out(one);
    gain = 1.0f;
    // Zero samples keep gain at 1 even with a falling increment; this call returns false.
    EXPECT_FALSE(CrossfadeStreams(d.Get(), w.Get(), out.Get(), 0, gain, -0.1f));
    EXPECT_EQ(gain, 1.0f);
}

TEST(StreamFunctionsTest, ClearStreamsZeroesEverySampleWithItsStride)
{
    std::vector<std::vector<float>> channels{{1, 2, 3, 4}, {5, 6, 7, 8}};
    CViews views(channels, 2);
    // Stride 2 reaches only the even-indexed samples, so the odd ones keep their values.
    ClearStreams(views.Get());
    EXPECT_EQ(channels, (std::vector<std::vector<float>>{{0, 2, 0, 4}, {0, 6, 0, 8}}));
    CEmptyStreams silent(3, 64);
    ClearStreams(silent);  // nothing writable: nothing happens
}

TEST(DynamicAudioStreamTest, GrowsKeepingItsSamplesAndNeverShrinks)
{
    CDynamicAudioStream stream;
    // Capacity follows the largest size asked for: 512, still 512 after shrinking to 256, then
    // 600.
    stream.SetSize(512);
    EXPECT_EQ(stream.GetCapacity(), 512);
    for (int i = 0; i < 512; ++i)
        stream.GetData()[i] = static_cast<float>(i);
    stream.SetSize(256);
    EXPECT_EQ(stream.GetSize(), 256);
    EXPECT_EQ(stream.GetCapacity(), 512);
    stream.SetSize(512);
    stream.SetSize(600);
    EXPECT_EQ(stream.GetCapacity(), 600);
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ(stream.GetData()[i], static_cast<float>(i));
    // A dynamic stream is dense, with stride 1.
    EXPECT_EQ(stream.GetStride(), 1);
}

TEST(DynamicAudioStreamTest, AssignmentCopiesSizeAndSamples)
{
    CDynamicAudioStream a, b;
    a.SetSize(3);
    a.GetData()[0] = 1;
    a.GetData()[1] = 2;
    a.GetData()[2] = 3;
    // Assignment copies both size and samples; assigning an empty stream brings the size to 0.
    b = a;
    ASSERT_EQ(b.GetSize(), 3);
    EXPECT_EQ(std::vector<float>(b.GetData(), b.GetData() + 3), (std::vector<float>{1, 2, 3}));
    CDynamicAudioStream empty;
    b = empty;
    EXPECT_EQ(b.GetSize(), 0);

    CDynamicAudioStreams streams(2);
    EXPECT_EQ(streams.GetCount(), 2);
    streams.GetVector()[1].SetSize(4);
    // Resize keeps element 1 at size 4 and gives the new elements size 0.
    streams.GetVector().Resize(5, false);  // kept elements copied over by assignment
    EXPECT_EQ(streams.GetAt(1).GetSize(), 4);
    EXPECT_EQ(streams.GetAt(4).GetSize(), 0);
}

TEST(EmptyStreamsTest, EveryIndexIsTheSameSilentStream)
{
    // Both indices return the same stream object.
    CEmptyStreams streams(2, 64);
    EXPECT_EQ(streams.GetCount(), 2);
    EXPECT_EQ(&streams.GetAt(0), &streams.GetAt(1));
    const IAudioStream& stream = static_cast<const CEmptyStreams&>(streams).GetAt(0);
    EXPECT_EQ(stream.GetSize(), 64);
    // Through the const stream, stride 0 and a zero first sample give the same silent value at
    // every index. The non-const GetData is null, so writes have nowhere to go.
    EXPECT_EQ(stream.GetStride(), 0);
    EXPECT_EQ(stream.GetData()[0], 0.0f);
    EXPECT_EQ(streams.GetAt(1).GetData(), nullptr);
    // A negative count gives an empty list.
    EXPECT_EQ(CEmptyStreams(-1, 64).GetCount(), 0);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
