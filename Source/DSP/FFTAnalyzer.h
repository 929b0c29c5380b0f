#pragma once

#include "Core/DynamicVector.h"
#include "DSP/AlignedArray.h"
#include "DSP/FFT.h"
#include "DSP/Kernels/AnalyzerKernels.h"
#include "Math/FunctionsLibrary.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <type_traits>

namespace Zephal::Audio::DSP::Algorithm {

// Turns one stream of samples into three spectrum curves, level in dB against frequency in Hz: the
// instant, the maximum (peak-hold) and the average spectrum.
//
// The input is cut into overlapping Hann-windowed frames of N samples; every full frame is transformed
// and the power of each bin is smoothed with separate attack and release times. UpdateCurves turns the
// smoothed powers into levels, applying the floor, the absolute and relative thresholds, the offset
// gain, the slope, the peak decay and the running mean.
//
// TCurve is the lookup-table function holding a curve (GetTable() gives its table of TTable's kind).
// Every curve table holds one bin per entry, bin j at j * K * rate / ((K - 1)(N - 1)) Hz: the x range
// runs to K * rate / (N - 1), which places the bins slightly high, as the curves have always done.
//
// Sound behaviour where the input or the settings are unusable:
// - a sample that is not a finite number is analysed as silence (0), so that one bad sample cannot
//   leave the spectrum NaN for good; powers are held within the float range, so levels stay finite;
// - SetUp with a size that is not a power of two in [2, kMaxFFTSize], or a rate that is not a positive
//   finite number, is ignored; the overlap is held within [1, N], the maximum frequency within
//   [0, rate], and attack or release times that are negative or not finite count as 0;
// - setters ignore values that are not finite numbers; the peak decay and the frame phase are held
//   within [0, ...) and [0, 1].
// No memory is allocated outside Reserve and SetUp, and SetUp allocates nothing within what Reserve
// made room for; nothing takes a lock. Every operation but Reserve runs on the audio thread (Reserve
// and a first SetUp may run on the main thread while the audio thread is stopped).
template <class TSample, class TSpectrum, class TTable, class TCurve>
class TFFTAnalyzer
{
    // The windowing, smoothing and level loops run in the vectorised kernels, which work on float
    // samples and spectra.
    static_assert(std::is_same_v<TSample, float> && std::is_same_v<TSpectrum, float>,
                  "the analyser's kernels take float samples and float spectra");

public:
    static constexpr int kMaxFFTSize = 1 << 16;

    TFFTAnalyzer() = default;
    TFFTAnalyzer(const TFFTAnalyzer&) = delete;
    TFFTAnalyzer& operator=(const TFFTAnalyzer&) = delete;

    // The number of bins SetUp gives for these arguments (0 for a rate it would refuse).
    static int BinCount(double sampleRate, int fftSize, float maxFrequency) noexcept;

    // Makes room for set-ups of up to fftSize samples, overlap frames and binCount bins, so that no
    // later SetUp within them allocates; from then on the vectors keep their memory when they shrink.
    // Changes nothing else. Allocates.
    void Reserve(int fftSize, int overlap, int binCount);
    // Allocates only beyond what Reserve made room for.
    void SetUp(double sampleRate, int fftSize, float attackSamples, float releaseSamples, int overlap,
               float maxFrequency) noexcept;
    void ProcessSample(TSample x) noexcept;
    // The same as ProcessSample for each of the count samples in turn.
    void ProcessBlock(const TSample* x, int count) noexcept;
    void Reset() noexcept;
    bool UpdateCurves() noexcept;
    void ResetPeak() noexcept;
    void ResetAverage() noexcept;

    void SetFloor(float floor) noexcept { StoreSetting(m_Floor, floor); }
    void SetAbsThreshold(float power) noexcept { StoreThreshold(m_AbsThreshold, m_AbsThresholdEnabled, power); }
    void SetRelThreshold(float fraction) noexcept { StoreThreshold(m_RelThreshold, m_RelThresholdEnabled, fraction); }
    void SetSlope(float exponent) noexcept { StoreSetting(m_SlopeExponent, exponent); }
    void SetOffsetGain(float power) noexcept { StoreSetting(m_OffsetGain, power); }
    void SetPeakDecay(float dBPerSample) noexcept
    {
        if (std::isfinite(dBPerSample))
            m_PeakDecay = std::max(dBPerSample, 0.0f);
    }
    void SetFramePhase(float fraction) noexcept
    {
        if (std::isfinite(fraction))
            m_FramePhase = std::clamp(fraction, 0.0f, 1.0f);
    }

    const TCurve& GetInstantCurve() const { return m_Instant; }
    const TCurve& GetMaxCurve() const { return m_Max; }
    const TCurve& GetAverageCurve() const { return m_Average; }
    int GetFFTSize() const { return m_Size; }
    float GetFloor() const { return m_Floor; }
    float GetReleaseTime() const { return m_ReleaseTime; }
    float GetPeakDecay() const { return m_PeakDecay; }

    // For tests and owners that show them: the current smoothing factors and bin count.
    float GetAttackCoefficient() const { return m_AttackCoefficient; }
    float GetReleaseCoefficient() const { return m_ReleaseCoefficient; }
    int GetBinCount() const { return m_Power.GetSize(); }
    bool IsChanged() const { return m_Changed; }

private:
    double* Frame() { return m_Frame.GetData(); }

    template <class T>
    void StoreSetting(T& field, T value)
    {
        if (!std::isfinite(value) || field == value)
            return;
        field = value;
        m_Changed = true;
    }
    void StoreThreshold(float& field, bool& enabled, float value)
    {
        if (!std::isfinite(value))
            return;
        StoreSetting(field, value);
        if (!enabled) {
            enabled = true;
            m_Changed = true;
        }
    }

    template <class TVector>
    static void ReserveVector(TVector& vector, int count);
    void ResizeFrames(int overlap);
    void MakeWindow();
    void ResizeCurves(int binCount, double sampleRate);
    void UpdateCoefficients(float attackSamples, float releaseSamples, int overlap);
    void StoreHistory(const TSample* x, int count);
    void WindowHistory();
    void CompleteFrame(int& position);
    float Threshold(float floorPower) const;
    const float* SlopeFactors();
    static void CopyTable(TTable& to, const TTable& from);
    static float SmoothingCoefficient(int size, float samples, int overlap);

    const Kernels::CForms m_Kernels = Kernels::BestForms();
    bool m_Shrink = true;
    float m_FramePhase = 0;
    TAlignedArray<TSpectrum> m_Power;
    // i^slope exponent per bin (1 for bin 0), computed for m_SlopeFactorsExponent (NaN: not yet).
    TAlignedArray<float> m_SlopeFactors;
    float m_SlopeFactorsExponent = std::numeric_limits<float>::quiet_NaN();
    TCurve m_Instant;
    TCurve m_Max;
    TCurve m_Average;
    int m_AverageCount = 0;
    // Whether a frame was analysed since the spectrum last restarted: until then an update shows
    // the floor but is no spectrum of the input, and the running mean does not count it.
    bool m_FrameSinceRestart = false;
    float m_AttackCoefficient = 0;
    float m_ReleaseCoefficient = 0;
    float m_ReleaseTime = 0;
    int m_Size = 0;
    float m_Floor = -120;
    float m_AbsThreshold = 0;
    float m_RelThreshold = 0;
    float m_PeakDecay = 0;
    float m_SlopeExponent = 0;
    float m_OffsetGain = 1;
    bool m_AbsThresholdEnabled = false;
    bool m_RelThresholdEnabled = false;
    bool m_Changed = true;
    int m_SamplesSinceUpdate = 0;
    // Each analysis frame covers the N samples up to the completion of its position: its position is
    // that of the next sample within it, starting negative to stagger the frames (a frame takes in
    // the samples from position 0 on). A frame alone is windowed sample by sample into the transform's
    // buffer; frames that overlap are windowed from the history of the last N samples when they
    // complete, right before their transform, which then finds its buffer in the cache (and the
    // frames need one buffer between them instead of one each).
    Core::TDynamicVector<int, Core::CStepGrowthStrategy, Core::TMemoryCopier<int>> m_Positions;
    // The transform's buffer.
    TAlignedArray<double> m_Frame;
    TAlignedArray<TSample> m_History;
    int m_HistoryEnd = 0;  // where the next sample goes: the oldest one there is
    TFFT<double> m_FFT;
    TAlignedArray<double> m_Window;
    double m_WindowNormalisation = 0;
    double m_PowerScale = 0;  // 4 / normalisation^2: turns a squared magnitude into a power ratio
};

template <class TSample, class TSpectrum, class TTable, class TCurve>
int TFFTAnalyzer<TSample, TSpectrum, TTable, TCurve>::BinCount(double sampleRate, int fftSize,
                                                               float maxFrequency) noexcept
{
    if (!(sampleRate > 0) || !std::isfinite(sampleRate))
        return 0;
    const double highest = std::isfinite(maxFrequency) ? std::clamp(double(maxFrequency), 0.0, sampleRate) : 0.0;
    return static_cast<int>(fftSize * highest / sampleRate + 0.5) + 1;
}

template <class TSample, class TSpectrum, class TTable, class TCurve>
void TFFTAnalyzer<TSample, TSpectrum, TTable, TCurve>::Reserve(int fftSize, int overlap, int binCount)
{
    fftSize = std::clamp(fftSize, 0, kMaxFFTSize);
    overlap = std::clamp(overlap, 0, std::max(fftSize, 1));
    m_Shrink = false;
    ReserveVector(m_Positions, overlap);
    m_Frame.Reserve(fftSize);
    m_History.Reserve(fftSize);
    m_Window.Reserve(fftSize);
    m_FFT.Reserve(fftSize);
    m_Power.Reserve(binCount);
    m_SlopeFactors.Reserve(binCount);
    for (TCurve* curve : {&m_Instant, &m_Max, &m_Average}) {
        TTable& table = curve->GetTable();
        const int count = table.GetCount();
        if (binCount > count) {
            table.SetCount(binCount);
            table.SetCount(count);
        }
    }
}

template <class TSample, class TSpectrum, class TTable, class TCurve>
template <class TVector>
void TFFTAnalyzer<TSample, TSpectrum, TTable, TCurve>::ReserveVector(TVector& vector, int count)
{
    const int size = vector.GetSize();
    if (count <= vector.GetCapacity())
        return;
    vector.Resize(count, false);
    vector.Resize(size, false);
}

template <class TSample, class TSpectrum, class TTable, class TCurve>
void TFFTAnalyzer<TSample, TSpectrum, TTable, TCurve>::SetUp(double sampleRate, int fftSize, float attackSamples,
                                                             float releaseSamples, int overlap,
                                                             float maxFrequency) noexcept
{
    if (fftSize < 2 || fftSize > kMaxFFTSize || !std::has_single_bit(static_cast<unsigned>(fftSize)))
        return;
    if (!(sampleRate > 0) || !std::isfinite(sampleRate))
        return;
    overlap = std::clamp(overlap, 1, fftSize);
    const bool sizeChanged = fftSize != m_Size;
    if (overlap != m_Positions.GetSize() || sizeChanged) {
        m_Changed = true;
        m_Size = fftSize;
        ResizeFrames(overlap);
        m_FFT.SetCount(fftSize);
        if (m_Window.GetSize() != fftSize)
            MakeWindow();
    }
    const int binCount = BinCount(sampleRate, fftSize, maxFrequency);
    if (binCount != m_Instant.GetTable().GetCount())
        ResizeCurves(binCount, sampleRate);
    UpdateCoefficients(attackSamples, releaseSamples, overlap);
    if (sizeChanged) {
        Reset();
        ResetPeak();
    }
}

template <class TSample, class TSpectrum, class TTable, class TCurve>
void TFFTAnalyzer<TSample, TSpectrum, TTable, TCurve>::ResizeFrames(int overlap)
{
    m_Positions.Resize(overlap, m_Shrink);
    for (int k = 0; k < overlap; ++k)
        m_Positions[k] = -static_cast<int>(int64_t(k) * m_Size / overlap);
    m_Frame.Resize(m_Size, m_Shrink);
    // Every frame takes in N samples before it completes, so the history's contents need no reset.
    m_History.Resize(m_Size, m_Shrink);
    m_HistoryEnd = 0;
}

// A symmetric Hann window (first and last coefficients 0); the normalisation sums to N.
template <class TSample, class TSpectrum, class TTable, class TCurve>
void TFFTAnalyzer<TSample, TSpectrum, TTable, TCurve>::MakeWindow()
{
    m_WindowNormalisation = 0;
    m_Window.Resize(m_Size, m_Shrink);
    const double twoPi = 2.0 * std::numbers::pi;
    for (int i = 0; i < m_Size; ++i) {
        m_Window[i] = 0.5 - 0.5 * std::cos(i * twoPi / (m_Size - 1));
        m_WindowNormalisation += 1.0;
    }
    m_PowerScale = 4.0 / (m_WindowNormalisation * m_WindowNormalisation);
}

template <class TSample, class TSpectrum, class TTable, class TCurve>
void TFFTAnalyzer<TSample, TSpectrum, TTable, TCurve>::ResizeCurves(int binCount, double sampleRate)
{
    m_Changed = true;
    const float range =
        static_cast<float>(binCount) * (static_cast<float>(sampleRate) / static_cast<float>(m_Size - 1));
    for (TCurve* curve : {&m_Instant, &m_Max, &m_Average}) {
        TTable& table = curve->GetTable();
        table.SetCount(binCount);
        table.SetMin(0);
        table.SetMax(range);
        std::fill_n(table.GetSamples(), binCount, m_Floor);
        table.UpdateGuards();
    }
    m_Power.Resize(binCount, m_Shrink);
    std::fill_n(m_Power.GetData(), binCount, TSpectrum(0));
    m_SlopeFactors.Resize(binCount, m_Shrink);
    m_SlopeFactorsExponent = std::numeric_limits<float>::quiet_NaN();
    m_AverageCount = 0;
    m_FrameSinceRestart = false;
}

// The factor by which the distance between a bin's smoothed and new power shrinks per completed frame,
// so that it falls to a hundredth after the given number of samples (a frame completes every
// N / overlap samples); 0 (no smoothing) for a time of 0, or one that is negative or not finite.
template <class TSample, class TSpectrum, class TTable, class TCurve>
float TFFTAnalyzer<TSample, TSpectrum, TTable, TCurve>::SmoothingCoefficient(int size, float samples, int overlap)
{
    const double minusLn10 = -std::log(10.0);
    if (!(samples > 0) || !std::isfinite(samples))
        return 0;
    const float denominator = 0.5f * samples * static_cast<float>(overlap);
    return static_cast<float>(std::exp(size * minusLn10 / denominator));
}

template <class TSample, class TSpectrum, class TTable, class TCurve>
void TFFTAnalyzer<TSample, TSpectrum, TTable, TCurve>::UpdateCoefficients(float attackSamples, float releaseSamples,
                                                                          int overlap)
{
    m_ReleaseTime = std::isfinite(releaseSamples) ? std::max(releaseSamples, 0.0f) : 0.0f;
    m_ReleaseCoefficient = SmoothingCoefficient(m_Size, releaseSamples, overlap);
    m_AttackCoefficient = SmoothingCoefficient(m_Size, attackSamples, overlap);
}

template <class TSample, class TSpectrum, class TTable, class TCurve>
void TFFTAnalyzer<TSample, TSpectrum, TTable, TCurve>::ProcessSample(TSample x) noexcept
{
    if (m_SamplesSinceUpdate < INT_MAX)
        ++m_SamplesSinceUpdate;
    const int frameCount = m_Positions.GetSize();
    if (frameCount == 1) {
        int& position = m_Positions[0];
        if (position >= 0)
            m_Kernels.windowSamples(&x, m_Window.GetData() + position, Frame() + position, 1);
        if (++position == m_Size)
            CompleteFrame(position);
        return;
    }
    if (frameCount > 1)
        StoreHistory(&x, 1);
    for (int k = 0; k < frameCount; ++k) {
        if (++m_Positions[k] == m_Size)
            CompleteFrame(m_Positions[k]);
    }
}

// Runs from one frame completion to the next: every frame stores its windowed samples up to there,
// then the frames that are full complete in index order, as they would sample by sample.
template <class TSample, class TSpectrum, class TTable, class TCurve>
void TFFTAnalyzer<TSample, TSpectrum, TTable, TCurve>::ProcessBlock(const TSample* x, int count) noexcept
{
    if (count <= 0)
        return;
    m_SamplesSinceUpdate = count < INT_MAX - m_SamplesSinceUpdate ? m_SamplesSinceUpdate + count : INT_MAX;
    const int frameCount = m_Positions.GetSize();
    int* positions = m_Positions.GetData();
    for (int done = 0; done < count && frameCount > 0;) {
        int step = count - done;
        for (int k = 0; k < frameCount; ++k)
            step = std::min(step, m_Size - positions[k]);
        if (frameCount == 1) {
            const int skipped = std::clamp(-positions[0], 0, step);  // positions still below 0 take in nothing
            const int first = positions[0] + skipped;
            m_Kernels.windowSamples(x + done + skipped, m_Window.GetData() + first, Frame() + first, step - skipped);
        } else {
            StoreHistory(x + done, step);
        }
        for (int k = 0; k < frameCount; ++k)
            positions[k] += step;
        for (int k = 0; k < frameCount; ++k) {
            if (positions[k] == m_Size)
                CompleteFrame(positions[k]);
        }
        done += step;
    }
}

// Keeps the last N of the count samples (all of them if fewer) in the history.
template <class TSample, class TSpectrum, class TTable, class TCurve>
void TFFTAnalyzer<TSample, TSpectrum, TTable, TCurve>::StoreHistory(const TSample* x, int count)
{
    if (count > m_Size) {
        x += count - m_Size;
        count = m_Size;
    }
    TSample* history = m_History.GetData();
    const int tail = std::min(count, m_Size - m_HistoryEnd);
    std::copy_n(x, tail, history + m_HistoryEnd);
    std::copy_n(x + tail, count - tail, history);
    m_HistoryEnd = m_HistoryEnd + count < m_Size ? m_HistoryEnd + count : m_HistoryEnd + count - m_Size;
}

// Windows the last N samples, oldest first, into the transform's buffer.
template <class TSample, class TSpectrum, class TTable, class TCurve>
void TFFTAnalyzer<TSample, TSpectrum, TTable, TCurve>::WindowHistory()
{
    const TSample* history = m_History.GetData();
    const int older = m_Size - m_HistoryEnd;
    m_Kernels.windowSamples(history + m_HistoryEnd, m_Window.GetData(), Frame(), older);
    m_Kernels.windowSamples(history, m_Window.GetData() + older, Frame() + older, m_HistoryEnd);
}

template <class TSample, class TSpectrum, class TTable, class TCurve>
void TFFTAnalyzer<TSample, TSpectrum, TTable, TCurve>::CompleteFrame(int& position)
{
    m_Changed = true;
    m_FrameSinceRestart = true;
    position = 0;
    if (m_Positions.GetSize() > 1)
        WindowHistory();
    double* a = Frame();
    m_FFT.Forward(a);
    const Kernels::CSmoothing smoothing{m_PowerScale, m_AttackCoefficient, m_ReleaseCoefficient};
    const double largest = FLT_MAX;
    const int nyquist = m_Size / 2;
    const int fed = std::min(nyquist + 1, m_Power.GetSize());
    TSpectrum* power = m_Power.GetData();
    if (fed > 0)
        power[0] = Kernels::SmoothPower(std::min(smoothing.scale * (a[0] * a[0]), largest), power[0], smoothing);
    m_Kernels.smoothPowers(a, 1, std::min(fed, nyquist), smoothing, power);
    if (fed > nyquist)
        power[nyquist] =
            Kernels::SmoothPower(std::min(smoothing.scale * (a[1] * a[1]), largest), power[nyquist], smoothing);
}

template <class TSample, class TSpectrum, class TTable, class TCurve>
void TFFTAnalyzer<TSample, TSpectrum, TTable, TCurve>::Reset() noexcept
{
    std::fill_n(m_Power.GetData(), m_Power.GetSize(), TSpectrum(0));
    const int overlap = m_Positions.GetSize();
    const int n = m_Size;
    for (int k = 0; k < overlap; ++k)
        m_Positions[k] = -static_cast<int>(int64_t(k) * n / overlap) - static_cast<int>(n * m_FramePhase);
    m_SamplesSinceUpdate = 0;
    m_Changed = true;
    m_AverageCount = 0;
    m_FrameSinceRestart = false;
}

template <class TSample, class TSpectrum, class TTable, class TCurve>
float TFFTAnalyzer<TSample, TSpectrum, TTable, TCurve>::Threshold(float floorPower) const
{
    float threshold = floorPower;
    if (m_AbsThresholdEnabled)
        threshold = floorPower < m_AbsThreshold ? m_AbsThreshold : floorPower;
    // A fraction of 0 puts the relative threshold at the floor's own power, which the threshold
    // already is at least: the search for the strongest bin would change nothing.
    if (m_RelThresholdEnabled && m_RelThreshold != 0) {
        const float strongest =
            m_Kernels.largestPower(m_Power.GetData(), m_Power.GetSize(), std::max(0.0f, floorPower));
        const float doubledFloor = 2.0f * m_Floor;
        const float decibels = Math::FunctionsLibrary::TodB(strongest);
        const float relativeLevel = doubledFloor + (decibels - doubledFloor) * m_RelThreshold;
        const float relativePower = Math::FunctionsLibrary::FromdB(relativeLevel);
        if (relativePower > threshold)
            threshold = relativePower;
    }
    return threshold;
}

// The factors are recomputed only when the exponent or the bin count changed; none with no slope.
template <class TSample, class TSpectrum, class TTable, class TCurve>
const float* TFFTAnalyzer<TSample, TSpectrum, TTable, TCurve>::SlopeFactors()
{
    if (m_SlopeExponent == 0)
        return nullptr;
    if (m_SlopeFactorsExponent != m_SlopeExponent) {
        float* factors = m_SlopeFactors.GetData();
        for (int i = 0; i < m_SlopeFactors.GetSize(); ++i)
            factors[i] = i == 0 ? 1.0f : static_cast<float>(std::pow(double(i), double(m_SlopeExponent)));
        m_SlopeFactorsExponent = m_SlopeExponent;
    }
    return m_SlopeFactors.GetData();
}

template <class TSample, class TSpectrum, class TTable, class TCurve>
bool TFFTAnalyzer<TSample, TSpectrum, TTable, TCurve>::UpdateCurves() noexcept
{
    if (!m_Changed)
        return false;
    m_Changed = false;
    const float floorPower = Math::FunctionsLibrary::FromdB(2.0f * m_Floor);
    const float threshold = Threshold(floorPower);
    const float count = static_cast<float>(m_AverageCount);
    const float weight = 1.0f / (1.0f + count);
    const float decay = static_cast<float>(m_SamplesSinceUpdate) * m_PeakDecay;
    const Kernels::CLevelSettings settings{m_OffsetGain, SlopeFactors(), threshold, m_Floor, decay, count, weight};
    m_Kernels.updateLevels(m_Power.GetData(), m_Power.GetSize(), settings, m_Instant.GetTable().GetSamples(),
                           m_Max.GetTable().GetSamples(), m_Average.GetTable().GetSamples());
    for (TCurve* curve : {&m_Instant, &m_Max, &m_Average})
        curve->GetTable().UpdateGuards();
    m_SamplesSinceUpdate = 0;
    if (m_FrameSinceRestart && m_AverageCount < INT_MAX)
        ++m_AverageCount;
    return true;
}

template <class TSample, class TSpectrum, class TTable, class TCurve>
void TFFTAnalyzer<TSample, TSpectrum, TTable, TCurve>::CopyTable(TTable& to, const TTable& from)
{
    std::copy_n(from.GetSamples(), from.GetCount(), to.GetSamples());
    to.UpdateGuards();
}

template <class TSample, class TSpectrum, class TTable, class TCurve>
void TFFTAnalyzer<TSample, TSpectrum, TTable, TCurve>::ResetPeak() noexcept
{
    CopyTable(m_Max.GetTable(), m_Instant.GetTable());
    m_Changed = true;
}

template <class TSample, class TSpectrum, class TTable, class TCurve>
void TFFTAnalyzer<TSample, TSpectrum, TTable, TCurve>::ResetAverage() noexcept
{
    CopyTable(m_Average.GetTable(), m_Instant.GetTable());
    m_AverageCount = m_FrameSinceRestart ? 1 : 0;
    m_Changed = true;
}

}  // namespace Zephal::Audio::DSP::Algorithm
