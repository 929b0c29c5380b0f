// The exposure helper over a real instance of the plug-in (the analyser inside the framework's
// internals): the names it publishes, their kinds, what a skin's pre-parse asks for, a proxy ticking
// a published curve through, and a teardown that leaves nothing polling (ASan).
#include "DSPObjectsExposure.h"

#include "Core/MemMessageLog.h"
#include "DSP/DynamicAudioStream.h"
#include "DSP/OrvaneMulti.h"
#include "DSP/ParamsVariations.h"
#include "Plugin/AudioPluginConfig.h"
#include "Plugin/AudioPluginInternals.h"
#include "Plugin/support/HostParams.h"
#include "SkinModel/SkinModelFactory.h"
#include "SkinParser/ObjectLookup.h"
#include "SkinParser/SkinParser.h"
#include "Support/FakeThreading.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace Zephal::SkinEngine::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

using Filter = PluginsFilters::COrvaneMulti;
using CConfig = Audio::Plugin::TAudioPluginConfig<Audio::Plugin::CAudioPluginDllFilePaths>;

constexpr int kInputs = 1 + Filter::kParamCount;  // the bypass first
constexpr int kCurves = Filter::kCurveCount;
constexpr int kBlock = 480;
constexpr double kSampleRate = 48000.0;

const char* const kInputNames[kInputs] = {"Bypass",     "Precision",     "Speed",         "Attack", "Release",
                                          "Peak Reset", "Abs Threshold", "Rel Threshold", "Slope",  "Offset",
                                          "Reset Peak", "Reset Average", "Stereo Mode"};

std::string Indexed(const char* stem, int index)
{
    return stem + std::to_string(index);
}

// One instance of the plug-in as the host binding makes it (internals, then the host parameters),
// fed a 1 kHz sine on demand, and the skin model of its window on a timer provider the test ticks.
class DSPObjectsExposureTest : public testing::Test
{
protected:
    DSPObjectsExposureTest()
        : m_Config((m_Scratch.GetPath() + "/Plugins/Orvane").c_str(), (m_Scratch.GetPath() + "/Preferences").c_str()),
          m_Filter(new Filter()), m_Internals(std::make_unique<Audio::Plugin::CAudioPluginInternalsBase>(
                                      m_Filter, 50.0, nullptr, nullptr, &m_Config)),
          m_Variations(1, Filter::kParamCount)
    {
        bool reset = true;
        m_Internals->SetSampleRate(kSampleRate, reset);
        m_Inputs = std::make_unique<Zephal::Testing::CHostInputParams>(m_Internals->GetInputParamInfos());
        m_Internals->OnHostInitialized(m_Inputs.get(), nullptr);
        const float values[Filter::kParamCount] = {5, 100, 0, 300, 0, -120, 0, 0, 0, 0, 0, 0};
        for (int i = 0; i < Filter::kParamCount; ++i)
            m_Variations.GetAt(0).SetAt(i, values[i]);
        for (int c = 0; c < 2; ++c)
            m_Streams.GetVector()[c].SetSize(kBlock);
    }
    // The window's model goes first, then the instance: internals before the host parameters.
    ~DSPObjectsExposureTest() override
    {
        m_Model.reset();
        m_Internals.reset();
        m_Inputs.reset();
    }

    const Audio::Plugin::IPluginGUIConnections& Connections() const { return m_Internals->GetConnections(); }
    ISkinDynamicObjectsDictionary* Objects() { return &m_Model->GetObjects(); }

    // Runs the sine through the filter until the internals published their outputs once.
    void PublishSine()
    {
        const Audio::DSP::CProcessData data{&m_Streams, &m_NoOutputs, kBlock, &m_Variations, nullptr};
        for (int blocks = 0; blocks < 1000; ++blocks) {
            for (int c = 0; c < 2; ++c) {
                float* samples = m_Streams.GetVector()[c].GetData();
                for (int k = 0; k < kBlock; ++k)
                    samples[k] = 0.5f * float(std::sin(2.0 * M_PI * 1000.0 * double(m_Sample + k) / kSampleRate));
            }
            m_Sample += kBlock;
            m_Filter->Process(data);
            m_Internals->CountProcessedSamples(kBlock);
            Audio::DSP::IOutputDataSync* sync = m_Internals->GetOutputDataSync();
            if (sync->IsDataDue() && blocks > 20) {
                sync->Reset();
                m_Filter->UpdateOutputs();
                m_Internals->PublishDSPOutputs();
                return;
            }
        }
        FAIL() << "the internals never published";
    }

    // A MODEL document read as a skin's model is: the pre-parse pass, then the exposure, then the
    // model pass.
    bool LoadModelDocument(const std::string& body)
    {
        const std::string path = m_Scratch.Write("model.xml", "<MODEL>" + body + "</MODEL>");
        CSkinParser parser(&m_Log);
        CSkinModelFactory factory(&m_Log, &parser, m_Model.get(), nullptr);
        if (!factory.RunPreParsePass(path.c_str()))
            return false;
        m_Exposure = ExposeDSPObjects(Connections(), *m_Model, &m_Model->GetExposureRequests());
        return factory.RunModelPass(path.c_str(), true);
    }

    using CStreams = CoreUtilities::TDynamicCollection<Audio::DSP::CDynamicAudioStream, Audio::DSP::IAudioStream>;
    TestSupport::CScratchFolder m_Scratch;
    CConfig m_Config;
    Filter* m_Filter;
    std::unique_ptr<Audio::Plugin::CAudioPluginInternalsBase> m_Internals;
    std::unique_ptr<Zephal::Testing::CHostInputParams> m_Inputs;
    CStreams m_Streams{2};
    CStreams m_NoOutputs{0};
    Audio::DSP::CDynamicParamsVariations m_Variations;
    long long m_Sample = 0;

    CoreUtilities::CMemMessageLog m_Log;
    TestSupport::CManualTimerProvider m_Timers;
    TestSupport::CQueueInvoker m_Invoker;
    std::unique_ptr<CSkinModel> m_Model = std::make_unique<CSkinModel>(&m_Timers, &m_Invoker, &m_Log);
    CDSPExposure m_Exposure;
};

TEST_F(DSPObjectsExposureTest, WithoutRequestsEveryInputAndCurveIsPublishedUnderItsName)
{
    const CDSPExposure exposure = ExposeDSPObjects(Connections(), *m_Model, nullptr);
    EXPECT_EQ(exposure.inputs, kInputs);
    EXPECT_EQ(exposure.curves, kCurves);
    EXPECT_TRUE(exposure.registered);
    for (int i = 0; i < kInputs; ++i) {
        const std::string name = Indexed("dsp.input", i);
        CParameter* param = FindParameter(Objects(), name.c_str(), false);
        ASSERT_NE(param, nullptr) << name;
        EXPECT_STREQ(param->GetInfo().GetName(), kInputNames[i]) << name;
        EXPECT_EQ(param->Get(), m_Inputs->Param(i).Get()) << name;
        EXPECT_EQ(FindConstCurve(Objects(), name.c_str(), false), nullptr) << name;
        // Mask 7: the description and the default come along, not the range.
        EXPECT_NE(FindObject<DataModel::Objects::IConstParamInfo>(Objects(), (name + ".info").c_str(), false), nullptr);
        EXPECT_NE(FindConstParameter(Objects(), (name + ".default").c_str(), false), nullptr);
        EXPECT_EQ(Objects()->Find((name + ".min").c_str()), nullptr);
    }
    for (int i = 0; i < kCurves; ++i) {
        const std::string name = Indexed("dsp.output_curve", i);
        CConstCurve* curve = FindConstCurve(Objects(), name.c_str(), false);
        ASSERT_NE(curve, nullptr) << name;
        EXPECT_STREQ(curve->GetInfo().GetName(), Connections().GetOutputCurves()->GetAt(i).GetInfo().GetName());
        // Read-only: no writable face, and no parameter either.
        EXPECT_EQ(FindCurve(Objects(), name.c_str(), false), nullptr) << name;
        EXPECT_EQ(FindConstParameter(Objects(), name.c_str(), false), nullptr) << name;
        EXPECT_NE(FindObject<DataModel::Objects::IConstParamInfo>(Objects(), (name + ".x_info").c_str(), false),
                  nullptr);
    }
    EXPECT_STREQ(FindConstCurve(Objects(), "dsp.output_curve0", false)->GetInfo().GetName(), "Instant Spectrum(1)");
    EXPECT_EQ(Objects()->Find("dsp.input13"), nullptr);
    EXPECT_EQ(Objects()->Find("dsp.output_curve12"), nullptr);
    EXPECT_EQ(m_Timers.timers.size(), std::size_t(kInputs + kCurves));
    for (const TestSupport::CManualTimerProvider::CTimer& timer : m_Timers.timers)
        EXPECT_EQ(timer.period, 50);
}

TEST_F(DSPObjectsExposureTest, AfterThePreParseOnlyTheNamesTheSkinUsesArePublished)
{
    ASSERT_TRUE(LoadModelDocument("<CURVE id='copy'/>"
                                  "<CURVE_LINK from='dsp.output_curve3' to='copy'/>"
                                  "<PARAM id='precision' min='1' max='10'/>"
                                  "<PARAM_LINK from='dsp.input1' to='precision'/>"
                                  "<FORMULA_PARAM id='top' formula='dsp.input12.max'/>"))
        << m_Log.GetAllMessagesCount();
    EXPECT_EQ(m_Log.GetMessagesCount(Core::IMessageLog::kError), 0);
    EXPECT_EQ(m_Exposure.inputs, 2);
    EXPECT_EQ(m_Exposure.curves, 1);
    EXPECT_TRUE(m_Exposure.registered);
    EXPECT_NE(FindConstCurve(Objects(), "dsp.output_curve3", false), nullptr);
    EXPECT_EQ(Objects()->Find("dsp.output_curve0"), nullptr);
    EXPECT_EQ(FindParameter(Objects(), "precision", false)->Get(), m_Inputs->Param(1).Get());
    // Only the ".max" form of input 12 is asked for: the object stays unnamed, its maximum is there.
    EXPECT_EQ(Objects()->Find("dsp.input12"), nullptr);
    EXPECT_EQ(FindConstParameter(Objects(), "top", false)->Get(), 2.0f);  // "Stereo Mode": 0 to 2
    EXPECT_EQ(Objects()->Find("dsp.input0"), nullptr);
}

TEST_F(DSPObjectsExposureTest, NamesTheModelAlreadyHoldsAreReportedAndNothingLeaks)
{
    auto* own = new DataModel::Objects::CCaptureParam();
    ASSERT_TRUE(m_Model->RegisterParam("dsp.input2", own, kPartObject, 1));
    const CDSPExposure exposure = ExposeDSPObjects(Connections(), *m_Model, nullptr);
    EXPECT_FALSE(exposure.registered);
    EXPECT_EQ(exposure.inputs, kInputs);
    EXPECT_EQ(FindParameter(Objects(), "dsp.input2", false), own);
    EXPECT_GT(m_Log.GetMessagesCount(Core::IMessageLog::kError), 0);
    EXPECT_NE(FindParameter(Objects(), "dsp.input3", false), nullptr);
}

TEST_F(DSPObjectsExposureTest, ProxiesTickChangesThroughAndWritesReachTheInstance)
{
    ExposeDSPObjects(Connections(), *m_Model, nullptr);
    CConstCurve* curve = FindConstCurve(Objects(), "dsp.output_curve0", false);
    CParameter* precision = FindParameter(Objects(), "dsp.input1", false);
    ASSERT_NE(curve, nullptr);
    ASSERT_NE(precision, nullptr);
    TestSupport::CCountingCommand curveChanges, precisionChanges;
    curve->GetValueChangedEvent().AddListener(&curveChanges);
    precision->GetValueChangedEvent().AddListener(&precisionChanges);
    const float floor = curve->Get().Evaluate(1000.0f);

    PublishSine();
    EXPECT_EQ(curve->Get().Evaluate(1000.0f), floor);  // nothing before the tick
    EXPECT_EQ(curveChanges.runs, 0);
    m_Timers.TickAll();
    EXPECT_EQ(curveChanges.runs, 1);
    const float peak = curve->Get().Evaluate(1000.0f);
    EXPECT_GT(peak, floor + 60.0f);
    m_Timers.TickAll();  // nothing new
    EXPECT_EQ(curveChanges.runs, 1);

    // A write through the proxy reaches the host parameter at once; a change of the host parameter
    // reaches the skin at the next tick.
    precision->Set(7.0f);
    EXPECT_EQ(m_Inputs->Param(1).Get(), 7.0f);
    const int afterWrite = precisionChanges.runs;
    EXPECT_GE(afterWrite, 1);
    m_Inputs->Param(1).Set(3.0f);
    EXPECT_EQ(precisionChanges.runs, afterWrite);
    m_Timers.TickAll();
    EXPECT_EQ(precisionChanges.runs, afterWrite + 1);
    EXPECT_EQ(precision->Get(), 3.0f);

    curve->GetValueChangedEvent().RemoveListener(&curveChanges);
    precision->GetValueChangedEvent().RemoveListener(&precisionChanges);
}

TEST_F(DSPObjectsExposureTest, ClearingTheModelStopsEveryProxyBeforeTheInstanceGoes)
{
    ExposeDSPObjects(Connections(), *m_Model, nullptr);
    PublishSine();
    m_Timers.TickAll();
    m_Model->Clear();
    EXPECT_TRUE(m_Timers.timers.empty());
    EXPECT_EQ(Objects()->Find("dsp.output_curve0"), nullptr);
    // The instance goes on publishing with nobody reading; the model is exposed to again, as at the
    // next skin load.
    PublishSine();
    const CDSPExposure again = ExposeDSPObjects(Connections(), *m_Model, nullptr);
    EXPECT_TRUE(again.registered);
    EXPECT_EQ(m_Timers.timers.size(), std::size_t(kInputs + kCurves));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine::Testing
