/*
 * Runs a spectrum analyser filter over two input channels. ProcessAudio turns the channels into
 * one or two signals according to the stereo mode and feeds them in chunks to the two FFT
 * analysers. UpdateParameters clamps the block's parameter values and skips all work when they
 * match those last applied; otherwise it reconfigures the analysers. The twelve output curves
 * point at each analyser's three curves and at six combinations of them, so every instance must
 * connect them to its own members. UpdateOutputCurves marks as dirty the curves whose analyser
 * changed, and OnSampleRateChanged reserves analyser space for the largest settings.
 */
#include "DSP/OrvaneMulti.h"

#include "DSP/Collection.h"
#include "DSP/DynamicParamsValues.h"
#include "DataModel/EnumToText.h"
#include "DataModel/ParamValueToText.h"
#include "DataModel/ProductInfo.h"
#include "Math/BinaryFunction.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <typeinfo>

namespace PluginsFilters {

using namespace Zephal;
using DataModel::Objects::CCurveInfo;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstCurveInfo;
using DataModel::Objects::IConstParamInfo;

namespace {

// Level floor, in dB, given to both analysers; an Abs Threshold of -120 maps to it, and
// GetTailLength scales by its size.
constexpr float kFloor = -200.0f;
constexpr float kMaxFrequency = 22000.0f;
constexpr int kRealKind = 2;
constexpr int kIntegerKind = 1;
constexpr int kSwitchKind = 3;

DataModel::Objects::IParamValueToText* WholeNumber()
{
    return new DataModel::Objects::CParamValueToText("%.0f", false, "{value}");
}

const CoreUtilities::TCollection<CParamInfo, IConstParamInfo>& ParameterDescriptions()
{
    // Built once on first call. The order must match EParam, since each value is read by its
    // EParam index. Precision 1 ... 10 selects transforms of 32 to 16384 points through
    // FFTSizeFor.
    static const CParamInfo infos[COrvaneMulti::kParamCount] = {
        CParamInfo(kIntegerKind, 1, 10, 5, "Precision", "", "Precision of the audio to frequencies transform.", nullptr,
                   1),
        CParamInfo(kRealKind, 0, 200, 100, "Speed", "%", "", WholeNumber(), 1),
        CParamInfo(kRealKind, 0, 5000, 0, "Attack", "ms", "", WholeNumber(), 1),
        CParamInfo(kRealKind, 0, 5000, 300, "Release", "ms", "", WholeNumber(), 1),
        CParamInfo(kRealKind, 0, 60, 0, "Peak Reset", "dB/s", "", WholeNumber(), 1),
        CParamInfo(kRealKind, -120, 0, -120, "Abs Threshold", "dB", "", WholeNumber(), 1),
        CParamInfo(kRealKind, 0, 100, 0, "Rel Threshold", "%", "", WholeNumber(), 1),
        CParamInfo(kRealKind, -10, 10, 0, "Slope", "dB/oct", "", WholeNumber(), 1),
        CParamInfo(kRealKind, -40, 40, 0, "Offset", "dB", "", WholeNumber(), 1),
        CParamInfo(kSwitchKind, 0, 1, 0, "Reset Peak", "", "", nullptr, 1),
        CParamInfo(kSwitchKind, 0, 1, 0, "Reset Average", "", "", nullptr, 1),
        CParamInfo(kIntegerKind, 0, 2, 0, "Stereo Mode", "", "",
                   new DataModel::Objects::CEnumToText("Stereo;Mono;Mid-Side", 0), 1),
    };
    static const CoreUtilities::TCollection<CParamInfo, IConstParamInfo> list(COrvaneMulti::kParamCount, infos);
    return list;
}

const CoreUtilities::TCollection<CCurveInfo, IConstCurveInfo>& CurveDescriptions()
{
    // One name per output curve in the order ConnectOutputCurves fills them: analyser 1's instant,
    // max and average curves, then analyser 2's, then the three averages and the three maxima of
    // both.
    static const char* const names[COrvaneMulti::kCurveCount] = {
        "Instant Spectrum(1)",   "Max Spectrum(1)",       "Average Spectrum(1)",   "Instant Spectrum(2)",
        "Max Spectrum(2)",       "Average Spectrum(2)",   "Instant Spectrum(Avg)", "Max Spectrum(Avg))",
        "Average Spectrum(Avg)", "Instant Spectrum(Max)", "Max Spectrum(Max)",     "Average Spectrum(Max)",
    };
    // Every curve shares these axes: frequency from 10 Hz to 22000 Hz, gain from -120 dB to 0 dB.
    static const CParamInfo x(kRealKind, 10, 22000, 10, "Frequency", "Hz", "", nullptr, 1);
    static const CParamInfo y(kRealKind, -120, 0, -120, "Gain", "dB", "", nullptr, 1);
    // Built once, by a lambda run on first use, from curve infos filled in a loop.
    static const CoreUtilities::TCollection<CCurveInfo, IConstCurveInfo> list = [] {
        CCurveInfo infos[COrvaneMulti::kCurveCount];
        for (int i = 0; i < COrvaneMulti::kCurveCount; ++i) {
            infos[i].SetName(names[i]);
            infos[i].SetComment("");
            infos[i].SetXInfo(x);
            infos[i].SetYInfo(y);
        }
        return CoreUtilities::TCollection<CCurveInfo, IConstCurveInfo>(COrvaneMulti::kCurveCount, infos);
    }();
    return list;
}

Audio::DSP::CProcessInfo MakeProcessInfo()
{
    const Audio::DSP::CInputInfo inputs[2] = {Audio::DSP::CInputInfo("Left", ""), Audio::DSP::CInputInfo("Right", "")};
    return Audio::DSP::CProcessInfo(2, 0, inputs, nullptr);
}

int FFTSizeFor(float precision)
{
    // Precision p gives 2^(p + 4) points, with the fraction dropped: 5.9 gives 512, the same as 5.
    return 1 << (static_cast<int>(precision) + 4);
}

// Frames per transform length: one frame per rate / (speed * 0.095 + 1) samples, at least one.
int OverlapFor(int size, double rate, float speed)
{
    // Example: 4096 points at 48000 Hz and speed 100 give 4096 / (48000 / 10.5) ≈ 0.896, which is
    // raised to 1. At speed 200 they give 4096 / 2400 ≈ 1.71, which rounds half up to 2.
    float overlap = static_cast<float>(size) / (static_cast<float>(rate) / (speed * 0.095f + 1.0f));
    overlap = std::max(overlap, 1.0f);
    return static_cast<int>(overlap + 0.5f);
}

// Stands in for a host channel that is missing: silence.
const float kSilentSample = 0.0f;

// Both defaults make every index read the one silent sample, so a missing channel reads as silence
// with no per-sample branch.
struct CChannel
{
    const float* data = &kSilentSample;
    int stride = 0;

    // The index is widened before the multiply, so k * stride cannot overflow int.
    float operator[](int k) const { return data[static_cast<std::ptrdiff_t>(k) * stride]; }
};

// Returns the silent default when the index is past the inputs or the stream has no data. This
// lets ProcessAudio read the right channel even when there is only one input.
CChannel ReadChannel(const Containers::IVector<Audio::DSP::IAudioStream>& inputs, int index)
{
    CChannel channel;
    if (index >= inputs.GetCount())
        return channel;
    const Audio::DSP::IAudioStream& stream = inputs.GetAt(index);
    if (const float* data = stream.GetData(); data != nullptr) {
        channel.data = data;
        channel.stride = stream.GetStride();
    }
    return channel;
}

}  // namespace

// The values of a dynamic vector read without a call through the interface.
struct COrvaneMulti::CDirectValues
{
    const Audio::DSP::CDynamicParamsValues& values;

    // The calls are qualified with the class name, so they bind statically and skip virtual
    // dispatch.
    int GetCount() const { return values.Audio::DSP::CDynamicParamsValues::GetCount(); }
    float GetAt(int index) const { return values.Audio::DSP::CDynamicParamsValues::GetAt(index); }
};

namespace {

// Blocks are fed to the analysers in chunks of at most this many samples, gathered on the stack.
constexpr int kChunk = 256;

// Feeds count samples of the channel from sample first on: straight from the stream when its samples
// are contiguous, else gathered into scratch.
void FeedChannel(COrvaneMulti::CAnalyzer& analyser, const CChannel& channel, int first, int count, float* scratch)
{
    // Stride 1 means contiguous samples, which are fed without a copy. Any other stride, including
    // the silent channel's 0, is gathered into scratch, which must hold count floats.
    if (channel.stride == 1) {
        analyser.ProcessBlock(channel.data + first, count);
        return;
    }
    for (int k = 0; k < count; ++k)
        scratch[k] = channel[first + k];
    analyser.ProcessBlock(scratch, count);
}

}  // namespace

const COrvaneMulti::CSpectrumCurve& COrvaneMulti::AnalyserCurve(const CAnalyzer& analyser, int kind) const
{
    // Kind 0 is the instant curve, 1 the maximum, and any other value the average.
    switch (kind) {
    case 0:
        return analyser.GetInstantCurve();
    case 1:
        return analyser.GetMaxCurve();
    default:
        return analyser.GetAverageCurve();
    }
}

Math::CFunctionsCombination COrvaneMulti::MakeCombination(int index) const
{
    // Example: index 4 joins both analysers' max curves (4 % 3 = 1) by the maximum, and index 2
    // joins the average curves by the average. The combination gets the curves' addresses, so it
    // needs the analysers already built; their declaration before m_Combinations ensures that.
    return Math::CFunctionsCombination(&AnalyserCurve(m_Analyzer1, index % 3), &AnalyserCurve(m_Analyzer2, index % 3),
                                       index < 3 ? Math::GetAverageFunction() : Math::GetMaxFunction(), false);
}

COrvaneMulti::COrvaneMulti()
    : m_ProcessInfo(MakeProcessInfo()), m_Combinations{MakeCombination(0), MakeCombination(1), MakeCombination(2),
                                                       MakeCombination(3), MakeCombination(4), MakeCombination(5)},
      m_OutputCurvesDirty(kCurveCount)
{
    SetInputParamInfos(ParameterDescriptions());
    SetOutputCurveInfos(CurveDescriptions());
    ConnectOutputCurves();
}

// The copy builds its own analysers and combinations, so its curve pointers refer to its own
// members. It copies the dirty flags, reset switches and stereo mode, but not the applied or raw
// values. Its first UpdateParameters with a rate therefore configures the fresh analysers.
COrvaneMulti::COrvaneMulti(const COrvaneMulti& other)
    : IFilter(other), CBaseCoreDSPFilter(other),
      m_ProcessInfo(MakeProcessInfo()), m_Combinations{MakeCombination(0), MakeCombination(1), MakeCombination(2),
                                                       MakeCombination(3), MakeCombination(4), MakeCombination(5)},
      m_OutputCurvesDirty(kCurveCount), m_ResetAverage(other.m_ResetAverage), m_ResetPeak(other.m_ResetPeak),
      m_StereoMode(other.m_StereoMode)
{
    for (int i = 0; i < kCurveCount; ++i)
        m_OutputCurvesDirty.GetVector()[i] = other.m_OutputCurvesDirty.GetVector()[i];
    ConnectOutputCurves();
}

COrvaneMulti::~COrvaneMulti() = default;

// Fills the output pointers in the order of the curve names. The const_cast is needed because
// AnalyserCurve returns const references while the vector holds non-const pointers.
void COrvaneMulti::ConnectOutputCurves()
{
    auto& pointers = m_OutputCurves.GetVector();
    pointers.Resize(kCurveCount, false);
    for (int i = 0; i < 3; ++i) {
        pointers[i] = const_cast<CSpectrumCurve*>(&AnalyserCurve(m_Analyzer1, i));
        pointers[i + 3] = const_cast<CSpectrumCurve*>(&AnalyserCurve(m_Analyzer2, i));
    }
    for (int i = 0; i < 6; ++i)
        pointers[i + 6] = &m_Combinations[i];
    for (CAnalyzer* analyser : {&m_Analyzer1, &m_Analyzer2}) {
        analyser->SetFramePhase(0);
        analyser->SetFloor(kFloor);
    }
}

Audio::DSP::IFilter* COrvaneMulti::Clone() const
{
    return new COrvaneMulti(*this);
}

const DataModel::Objects::IConstProductInfo& COrvaneMulti::GetObjectInfo() const
{
    static const DataModel::Objects::CProductInfo info("Orvane Multi", "1.0", "Copyright Vellmar. All rights reserved.",
                                                       "Multi-Track Spectrum Analyzer");
    return info;
}

void COrvaneMulti::OnSampleRateChanged(bool&)
{
    const double rate = GetSampleRate();
    // The negated comparison rejects NaN as well as zero and negative rates.
    if (!(rate > 0) || !std::isfinite(rate))
        return;
    const auto& infos = GetInputParamInfos();
    // Example: at 48000 Hz the maximum Precision of 10 gives 16384 points, and the maximum Speed
    // of 200 gives an overlap of 16384 / 2400 ≈ 6.83, rounded to 7.
    const int size = FFTSizeFor(infos.GetAt(kPrecision).GetMax());
    const int overlap = OverlapFor(size, rate, infos.GetAt(kSpeed).GetMax());
    const int bins = CAnalyzer::BinCount(rate, size, kMaxFrequency);
    m_Analyzer1.Reserve(size, overlap, bins);
    m_Analyzer2.Reserve(size, overlap, bins);
}

int COrvaneMulti::GetTailLength() const noexcept
{
    // Sums two transform lengths and the larger of the release fall and the peak-decay fall over
    // |floor|. Example: floor -200, release 14400 and decay 0.001 give 144000 and 200000, so 4096
    // points give 8192 + 200000 = 208192.
    const float fall = std::fabs(m_Analyzer1.GetFloor());
    const double release = static_cast<double>(m_Analyzer1.GetReleaseTime() * fall * 0.05f);
    double decay = 0;
    // A decay of 1e-5 or less counts as none, which keeps the division bounded.
    if (static_cast<double>(m_Analyzer1.GetPeakDecay()) > 1e-5)
        decay = static_cast<double>(fall / m_Analyzer1.GetPeakDecay());
    const double tail = 2.0 * m_Analyzer1.GetFFTSize() + std::floor(std::max(release, decay));
    // The tail saturates at INT_MAX instead of overflowing the cast.
    return tail < static_cast<double>(INT_MAX) ? static_cast<int>(tail) : INT_MAX;
}

void COrvaneMulti::ClampValues(const Containers::IConstValueVector<float>& values, float* clamped) noexcept
{
    const auto& infos = GetInputParamInfos();
    for (int i = 0; i < kParamCount; ++i) {
        const IConstParamInfo& info = infos.GetAt(i);
        // Entries past the vector's count take their defaults, so clamped always receives
        // kParamCount values.
        const float value = i < values.GetCount() ? values.GetAt(i) : info.GetDefault();
        clamped[i] = std::isnan(value) ? info.GetDefault() : std::clamp(value, info.GetMin(), info.GetMax());
    }
}

template <class TValues>
bool COrvaneMulti::RememberRawValuesOf(const TValues& values) noexcept
{
    const int count = std::min(values.GetCount(), static_cast<int>(kParamCount));
    // m_RawCount starts at -1, so the first call always reports a change, as does a change in
    // count alone.
    bool same = count == m_RawCount;
    for (int i = 0; i < count; ++i) {
        const float value = values.GetAt(i);
        // Compares bit patterns, so an identical NaN counts as the same while -0 and +0 differ.
        // Each value is stored even after a difference is found, so m_RawValues always holds the
        // latest.
        same = same && std::bit_cast<std::uint32_t>(value) == std::bit_cast<std::uint32_t>(m_RawValues[i]);
        m_RawValues[i] = value;
    }
    m_RawCount = count;
    return same;
}

bool COrvaneMulti::RememberRawValues(const Containers::IConstValueVector<float>& values) noexcept
{
    // The render path hands over values of its own dynamic kind: read straight from those, where a
    // call through the interface for each value is most of a short block's parameter work.
    if (typeid(values) == typeid(Audio::DSP::CDynamicParamsValues))
        return RememberRawValuesOf(CDirectValues{static_cast<const Audio::DSP::CDynamicParamsValues&>(values)});
    return RememberRawValuesOf(values);
}

void COrvaneMulti::UpdateParameters(const Containers::IConstValueVector<float>& values) noexcept
{
    // With no rate nothing is remembered or applied, so the first block after a rate arrives
    // configures the analysers.
    if (GetSampleRate() == 0)
        return;
    // The values of almost every block are those of the block before: then the analysers already
    // have them, and only the second analyser's clearing in Mono remains to do. The values last
    // applied are those of the same raw values (the descriptions do not change); other raw values may
    // still hold to the same ones.
    const bool sameRaw = RememberRawValues(values);
    float v[kParamCount];
    // Identical raw values mean the clamped values are those already applied, so clamping is
    // skipped.
    if (sameRaw && m_AppliedRate != 0)
        std::copy_n(m_AppliedValues, kParamCount, v);
    else
        ClampValues(values, v);
    // Nothing is applied when the rate is unchanged and either the raw values or their clamped
    // form match. In Mono, analyser 2 is still reset on each block.
    if (m_AppliedRate == GetSampleRate() && (sameRaw || std::equal(v, v + kParamCount, m_AppliedValues))) {
        if (m_StereoMode == kMono)
            m_Analyzer2.Reset();
        return;
    }
    m_AppliedRate = GetSampleRate();
    std::copy_n(v, kParamCount, m_AppliedValues);
    // Adding 0.5 rounds the clamped value to the nearest mode, 0, 1 or 2.
    m_StereoMode = static_cast<int>(static_cast<double>(v[kStereoMode]) + 0.5);
    ConfigureAnalyser(m_Analyzer1, v);
    if (m_StereoMode == kMono)
        m_Analyzer2.Reset();
    else
        ConfigureAnalyser(m_Analyzer2, v);
    // The reset switches act on each change of position, on or off. Either flip clears both
    // analysers once; a switch held on clears nothing more.
    const bool resetPeak = v[kResetPeak] > 0.5f;
    if (resetPeak != m_ResetPeak) {
        m_ResetPeak = resetPeak;
        m_Analyzer1.ResetPeak();
        m_Analyzer2.ResetPeak();
    }
    const bool resetAverage = v[kResetAverage] > 0.5f;
    if (resetAverage != m_ResetAverage) {
        m_ResetAverage = resetAverage;
        m_Analyzer1.ResetAverage();
        m_Analyzer2.ResetAverage();
    }
}

void COrvaneMulti::ConfigureAnalyser(CAnalyzer& analyser, const float* values) noexcept
{
    const double rate = GetSampleRate();
    const int size = FFTSizeFor(values[kPrecision]);
    // Milliseconds become samples: 300 ms at 48000 Hz gives 14400.
    const float attack = static_cast<float>(static_cast<double>(values[kAttack] * 0.001f) * rate);
    const float release = static_cast<float>(static_cast<double>(values[kRelease] * 0.001f) * rate);
    analyser.SetUp(rate, size, attack, release, OverlapFor(size, rate, values[kSpeed]), kMaxFrequency);

    // The lowest setting means no absolute threshold at all.
    const float threshold = values[kAbsThreshold] == -120.0f ? analyser.GetFloor() : values[kAbsThreshold];
    analyser.SetAbsThreshold(std::pow(10.0f, 0.05f * 2.0f * threshold));
    analyser.SetRelThreshold(values[kRelThreshold] * 0.01f);
    // dB per octave is scaled by ln10 / (10 ln2) ≈ 0.332, so 6 dB/oct gives about 1.99.
    analyser.SetSlope(static_cast<float>(values[kSlope] * std::numbers::ln10 / (std::numbers::ln2 * 10.0)));
    analyser.SetOffsetGain(std::pow(10.0f, 0.05f * 2.0f * values[kOffset]));
    // dB per second becomes dB per sample: 60 dB/s at 48000 Hz gives 0.00125.
    analyser.SetPeakDecay(rate != 0 ? static_cast<float>(values[kPeakReset] / rate) : 0.0f);
}

void COrvaneMulti::ProcessAudio(Containers::IVector<Audio::DSP::IAudioStream>& inputs,
                                Containers::IVector<Audio::DSP::IAudioStream>&, int sampleCount,
                                const Audio::DSP::IParamsVariations* variations) noexcept
{
    if (inputs.GetCount() == 0)
        return;
    // Only the first variation is used, once per call, before any samples are fed.
    if (variations != nullptr && variations->GetCount() > 0)
        UpdateParameters(variations->GetAt(0));
    const CChannel left = ReadChannel(inputs, 0);
    const CChannel right = ReadChannel(inputs, 1);
    float first[kChunk];
    float second[kChunk];
    // Samples go in chunks of at most kChunk, so the two stack buffers suffice for any block
    // length.
    for (int done = 0; done < sampleCount; done += kChunk) {
        const int count = std::min(kChunk, sampleCount - done);
        // In Mono, analyser 2 gets no samples. In Mid-Side it gets (right - left) / 2, so left 0.5
        // and right 0.1 give mid 0.3 and side -0.2. Any other mode returns without feeding.
        switch (m_StereoMode) {
        case kStereo:
            FeedChannel(m_Analyzer1, left, done, count, first);
            FeedChannel(m_Analyzer2, right, done, count, second);
            break;
        case kMono:
            for (int k = 0; k < count; ++k)
                first[k] = (left[done + k] + right[done + k]) * 0.5f;
            m_Analyzer1.ProcessBlock(first, count);
            break;
        case kMidSide:
            for (int k = 0; k < count; ++k) {
                first[k] = (left[done + k] + right[done + k]) * 0.5f;
                second[k] = (right[done + k] - left[done + k]) * 0.5f;
            }
            m_Analyzer1.ProcessBlock(first, count);
            m_Analyzer2.ProcessBlock(second, count);
            break;
        default:
            return;
        }
    }
}

void COrvaneMulti::UpdateOutputCurves() noexcept
{
    const bool updated1 = m_Analyzer1.UpdateCurves();
    const bool updated2 = m_Analyzer2.UpdateCurves();
    auto& flags = m_OutputCurvesDirty.GetVector();
    // Analyser 1 marks curves 0 to 2 and analyser 2 marks curves 3 to 5. A change in either marks
    // all six combinations, since each combination reads both analysers.
    for (int i = 0; i < 3; ++i) {
        if (updated1)
            flags[i].SetDirty();
        if (updated2)
            flags[i + 3].SetDirty();
    }
    if (updated1 || updated2)
        for (int i = 6; i < kCurveCount; ++i)
            flags[i].SetDirty();
}

void COrvaneMulti::Reset() noexcept
{
    // Applied values, raw values and switch states are kept, so the next block with the same
    // values leaves the analysers' configuration as it is.
    m_Analyzer1.Reset();
    m_Analyzer2.Reset();
}

}  // namespace PluginsFilters
