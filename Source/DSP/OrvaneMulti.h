#pragma once

#include "Core/Dirty.h"
#include "Core/DynamicCollection.h"
#include "DSP/BaseCoreDSPFilter.h"
#include "DSP/FFTAnalyzer.h"
#include "DSP/PointersValueVector.h"
#include "Math/FunctionsCombination.h"
#include "Math/LUTFunction.h"

namespace PluginsFilters {

// The multi-track spectrum analyser: two FFT analysers (left and right, their mean, or mid and side)
// and twelve output curves, the instant, maximum and average spectrum of each analyser and their
// average and maximum.
class COrvaneMulti : public Zephal::Audio::DSP::CBaseCoreDSPFilter
{
public:
    // Each spectrum curve reads its bin levels through the constrained spline.
    using CSpectrumCurve = Zephal::Math::SplineLUTFunction;
    using CAnalyzer = Zephal::Audio::DSP::Algorithm::TFFTAnalyzer<float, float, CSpectrumCurve::Table, CSpectrumCurve>;

    enum EParam
    {
        kPrecision,
        kSpeed,
        kAttack,
        kRelease,
        kPeakReset,
        kAbsThreshold,
        kRelThreshold,
        kSlope,
        kOffset,
        kResetPeak,
        kResetAverage,
        kStereoMode,
        kParamCount
    };
    enum EStereoMode
    {
        kStereo,
        kMono,
        kMidSide
    };
    static constexpr int kCurveCount = 12;

    COrvaneMulti();
    COrvaneMulti(const COrvaneMulti& other);
    COrvaneMulti& operator=(const COrvaneMulti&) = delete;
    ~COrvaneMulti() override;

    IFilter* Clone() const override;
    const Zephal::DataModel::Objects::IConstProductInfo& GetObjectInfo() const override;
    void UpdateParameters(const Zephal::Containers::IConstValueVector<float>& values) noexcept override;
    const Zephal::Audio::DSP::IProcessInfo& GetProcessInfo() const noexcept override { return m_ProcessInfo; }
    int GetTailLength() const noexcept override;
    Functions& GetOutputCurves() noexcept override { return m_OutputCurves; }
    DirtyFlags& GetOutputCurvesDirty() noexcept override { return m_OutputCurvesDirty; }

    int GetStereoMode() const { return m_StereoMode; }
    const CAnalyzer& GetAnalyzer(int index) const { return index == 0 ? m_Analyzer1 : m_Analyzer2; }

protected:
    void UpdateOutputCurves() noexcept override;
    // Sizes both analysers for the largest transform and overlap the parameters allow at this rate,
    // so that no change of Precision or Speed allocates on the audio thread.
    void OnSampleRateChanged(bool&) override;
    void Reset() noexcept override;
    void ProcessAudio(Zephal::Containers::IVector<Zephal::Audio::DSP::IAudioStream>& inputs,
                      Zephal::Containers::IVector<Zephal::Audio::DSP::IAudioStream>& outputs, int sampleCount,
                      const Zephal::Audio::DSP::IParamsVariations* variations) noexcept override;

private:
    void ConfigureAnalyser(CAnalyzer& analyser, const float* values) noexcept;
    void ConnectOutputCurves();
    // Combination i joins curve i % 3 of both analysers by the average (i < 3) or the maximum.
    Zephal::Math::CFunctionsCombination MakeCombination(int index) const;
    const CSpectrumCurve& AnalyserCurve(const CAnalyzer& analyser, int kind) const;
    // The values held within their descriptions' ranges; a NaN takes the default.
    void ClampValues(const Zephal::Containers::IConstValueVector<float>& values, float* clamped) noexcept;
    // Keeps the raw values (up to kParamCount of them) and tells whether they are bit for bit those
    // kept before: almost every block brings the values of the block before, and holding them within
    // their ranges costs more than the rest of a short block's parameter work.
    bool RememberRawValues(const Zephal::Containers::IConstValueVector<float>& values) noexcept;
    struct CDirectValues;
    template <class TValues>
    bool RememberRawValuesOf(const TValues& values) noexcept;

    Zephal::Audio::DSP::CProcessInfo m_ProcessInfo;
    CAnalyzer m_Analyzer1;
    CAnalyzer m_Analyzer2;
    Zephal::Math::CFunctionsCombination m_Combinations[6];
    Zephal::Containers::TPointersValueVector<Zephal::Math::IFunction> m_OutputCurves;
    Zephal::CoreUtilities::TDynamicCollection<Zephal::Core::CDirty, Zephal::Core::IDirty> m_OutputCurvesDirty;
    bool m_ResetAverage = false;
    bool m_ResetPeak = false;
    int m_StereoMode = kStereo;
    // The (held) parameter values last applied to the analysers and the rate they were applied at;
    // a rate of 0 means none yet (a copy starts with none: its analysers are fresh).
    float m_AppliedValues[kParamCount] = {};
    double m_AppliedRate = 0;
    float m_RawValues[kParamCount] = {};
    int m_RawCount = -1;
};

}  // namespace PluginsFilters
