#pragma once
// The analyser inside the plug-in framework's internals, fed on a thread of its own as the render
// callback feeds it: left a 1 kHz sine, right a quieter 150 Hz one, each with a little noise so that
// the instant, maximum and average curves part from each other. It publishes its outputs whenever
// the internals say they are due, then pauses briefly, about the pace of real time. The end-to-end
// tests of the curve displays read what it publishes on the GUI thread.

#include "DSP/DynamicAudioStream.h"
#include "DSP/OrvaneMulti.h"
#include "DSP/ParamsVariations.h"
#include "Plugin/AudioPluginConfig.h"
#include "Plugin/AudioPluginInternals.h"
#include "Support/TestFiles.h"

#include <atomic>
#include <cstdint>
#include <thread>

namespace Zephal::TestSupport {

class CAnalyserThread
{
public:
    // The internals at 48 kHz, their preferences in a scratch folder; the thread is not started.
    CAnalyserThread();
    CAnalyserThread(const CAnalyserThread&) = delete;
    CAnalyserThread& operator=(const CAnalyserThread&) = delete;
    ~CAnalyserThread();

    const Audio::Plugin::IPluginGUIConnections& Connections() { return m_Internals.GetConnections(); }
    Audio::Plugin::IConstCurveHolders& Curves() { return *m_Internals.GetConnections().GetOutputCurves(); }
    int Publications() const { return m_Publications.load(); }
    void Start();
    // Joins the thread; nothing is published afterwards.
    void Stop();
    // Waits (sleeping) until a publication came after the count given, at most the milliseconds
    // given; whether one came.
    bool WaitForPublicationAfter(int count, int milliseconds) const;

private:
    using CConfig = Audio::Plugin::TAudioPluginConfig<Audio::Plugin::CAudioPluginDllFilePaths>;
    using CStreams = CoreUtilities::TDynamicCollection<Audio::DSP::CDynamicAudioStream, Audio::DSP::IAudioStream>;

    void Run();
    void FillBlock();
    // Uniform in [-1, 1), from a fixed sequence.
    float Noise();

    CScratchFolder m_Scratch;
    CConfig m_Config;
    PluginsFilters::COrvaneMulti* m_Filter;
    Audio::Plugin::CAudioPluginInternalsBase m_Internals;
    CStreams m_Inputs{2};
    CStreams m_Outputs{0};
    Audio::DSP::CDynamicParamsVariations m_Variations;
    long long m_Sample = 0;
    std::uint32_t m_NoiseState = 1;
    std::atomic<bool> m_Stop{false};
    std::atomic<int> m_Publications{0};
    std::thread m_Thread;
};

}  // namespace Zephal::TestSupport
