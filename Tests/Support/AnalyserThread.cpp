/*
 * Runs the filter block by block on a thread of its own, as a render callback would. Each pass
 * fills 480 stereo samples, which is 10 ms at 48 kHz, then processes them and counts them into the
 * internals. When the internals report data due, the pass publishes the outputs and raises an
 * atomic count. Tests start and stop the thread, and they wait on that count to learn that a new
 * publication is there to read.
 */
#include "Support/AnalyserThread.h"

#include <chrono>
#include <cmath>

namespace Zephal::TestSupport {

namespace {

using Filter = PluginsFilters::COrvaneMulti;

constexpr int kBlock = 480;
constexpr double kSampleRate = 48000.0;

}  // namespace

CAnalyserThread::CAnalyserThread()
    : m_Config((m_Scratch.GetPath() + "/Plugins/Orvane").c_str(), (m_Scratch.GetPath() + "/Preferences").c_str()),
      m_Filter(new Filter()), m_Internals(m_Filter, 50.0, nullptr, nullptr, &m_Config),
      m_Variations(1, Filter::kParamCount)
{
    bool reset = true;
    m_Internals.SetSampleRate(kSampleRate, reset);
    m_Internals.OnHostInitialized(nullptr, nullptr);
    // One value per parameter in index order, written into the single variation that every block
    // is processed with.
    const float values[Filter::kParamCount] = {5, 100, 0, 300, 0, -120, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < Filter::kParamCount; ++i)
        m_Variations.GetAt(0).SetAt(i, values[i]);
    for (int c = 0; c < 2; ++c)
        m_Inputs.GetVector()[c].SetSize(kBlock);
}

CAnalyserThread::~CAnalyserThread()
{
    Stop();
}

void CAnalyserThread::Start()
{
    // Cleared before the thread exists, so a Start after a Stop runs again instead of leaving its
    // loop at once.
    m_Stop = false;
    m_Thread = std::thread([this] { Run(); });
}

void CAnalyserThread::Stop()
{
    m_Stop = true;
    if (m_Thread.joinable())
        m_Thread.join();
}

bool CAnalyserThread::WaitForPublicationAfter(int count, int milliseconds) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // Polls once a millisecond. It returns true as soon as the count has moved past the one given,
    // which includes the case where it already had at the call.
    while (m_Publications.load() == count && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return m_Publications.load() > count;
}

void CAnalyserThread::Run()
{
    const Audio::DSP::CProcessData data{&m_Inputs, &m_Outputs, kBlock, &m_Variations, nullptr};
    while (!m_Stop.load()) {
        FillBlock();
        // The position grows once per block, and FillBlock reads it before the increment, so each
        // sine carries on in phase from one block to the next.
        m_Sample += kBlock;
        m_Filter->Process(data);
        m_Internals.CountProcessedSamples(kBlock);
        Audio::DSP::IOutputDataSync* sync = m_Internals.GetOutputDataSync();
        // Outputs are only updated and published when the sync reports them due. The sync is reset
        // before publishing.
        if (sync->IsDataDue()) {
            sync->Reset();
            m_Filter->UpdateOutputs();
            m_Internals.PublishDSPOutputs();
            ++m_Publications;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
}

void CAnalyserThread::FillBlock()
{
    float* left = m_Inputs.GetVector()[0].GetData();
    float* right = m_Inputs.GetVector()[1].GetData();
    for (int k = 0; k < kBlock; ++k) {
        const double t = double(m_Sample + k) / kSampleRate;
        // At 48 kHz the 1 kHz sine takes 48 samples a period, exactly ten periods a block. The 150
        // Hz sine takes 320 samples, one and a half periods a block.
        left[k] = 0.5f * float(std::sin(2.0 * M_PI * 1000.0 * t)) + 0.01f * Noise();
        right[k] = 0.1f * float(std::sin(2.0 * M_PI * 150.0 * t)) + 0.003f * Noise();
    }
}

float CAnalyserThread::Noise()
{
    // Unsigned arithmetic wraps modulo 2^32, so every run gets the same sequence, starting from
    // state 1.
    m_NoiseState = m_NoiseState * 1664525u + 1013904223u;
    // The top 24 bits span 0 to 2^24-1; dividing them by 2^23 gives [0, 2), and subtracting one
    // gives [-1, 1). For example, a state of 2^31 yields 2^23, which maps to 0.
    return float(m_NoiseState >> 8) / float(1u << 23) - 1.0f;
}

}  // namespace Zephal::TestSupport
