// The published outputs between an audio thread that publishes and readers on other threads that
// copy the values, destroy their copies and come and go as listeners, as the window's and the plug-in
// model's timer proxies do. Run under ThreadSanitizer (races, lock order) and AddressSanitizer (freed
// values); a torn copy would show in the values themselves.
#include "Core/DataStream.h"
#include "DSP/DynamicAudioStream.h"
#include "DSP/OrvaneMulti.h"
#include "DSP/ParamsVariations.h"
#include "Math/FunctionsCombination.h"
#include "Math/LUTFunction.h"
#include "Plugin/AudioPluginInternals.h"

#include "Support/EventRecorders.h"
#include "support/FakeFilter.h"
#include "support/PluginEnvironment.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal;
using namespace Zephal::Audio::Plugin;
using TestSupport::CChangeCounter;

// Time the publisher and both readers run together before stop is set; the count checks at the end
// of each test (more than 10 copies, more than one publication or announcement) rely on this
// window being long enough.
constexpr auto kRunTime = std::chrono::milliseconds(600);

// A function whose table of values all hold one stamp: any copy that mixes two publications shows.
class CStampedFunction : public virtual Math::IFunction
{
public:
    // A power of two, so Evaluate can wrap any index with a mask instead of a bounds check.
    static constexpr int kSize = 512;

    explicit CStampedFunction(float stamp)
    {
        for (float& value : m_Values)
            value = stamp;
    }
    // The argument is truncated to int and masked into the table, so every x reads a real entry:
    // 1000 reads entry 1000 & 511 = 488 and 22000 reads entry 496.
    float Evaluate(float x) const override { return m_Values[static_cast<int>(x) & (kSize - 1)]; }
    // The implicit copy constructor copies all 512 values, so a clone is torn only if the table
    // changes while it is being copied.
    Math::IFunction* Clone() const override { return new CStampedFunction(*this); }
    // Type name and stream forms are stubs: a null name, and both stream calls report failure.
    const char* GetTypeName() const override { return nullptr; }
    bool Serialize(Serialization::IWriteDataStream&) const override { return false; }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return false; }

    // Compares every entry with the first, so a copy holding two stamps (say 3 in its first half
    // and 4 in its second) returns false.
    bool IsWhole() const
    {
        for (float value : m_Values)
            if (value != m_Values[0])
                return false;
        return true;
    }

private:
    float m_Values[kSize];
};

// Copies every holder's value in turn, checks it and destroys it, while attaching and detaching a
// listener, until told to stop.
template <class Check>
void Read(IConstCurveHolders& holders, const std::atomic<bool>& stop, std::atomic<long>& copies, Check check)
{
    // One listener per reader thread, added and removed around copies, so listener lists change on
    // the reader threads while the audio thread publishes.
    CChangeCounter listener;
    // Seeded from the thread's id so the two readers pick different sequences of holders.
    std::mt19937 random(static_cast<unsigned>(std::hash<std::thread::id>()(std::this_thread::get_id())));
    while (!stop.load()) {
        // The index falls in [0, GetCount()), which needs at least one holder, since the modulo
        // would otherwise divide by zero.
        const int i = static_cast<int>(random() % static_cast<unsigned>(holders.GetCount()));
        auto& holder = holders.GetAt(i);
        // About half of the copies are taken with the listener attached.
        const bool listen = (random() & 1u) != 0;
        if (listen)
            holder.GetValueChangedEvent().AddListener(&listener);
        // The copy is owned by the reader, and it is checked before anything else happens to it.
        auto copy = holder.CreateValue();
        check(*copy);
        // Destroyed here on the reader thread while the holder may already have moved on, so
        // AddressSanitizer sees any memory the copy still shares with the published value.
        copy.reset();
        if (listen)
            holder.GetValueChangedEvent().RemoveListener(&listener);
        // Counted only after the listener has been detached, so a count means a whole round was
        // completed.
        ++copies;
    }
}

// Runs the COrvaneMulti filter for real on its own thread: each pass processes one block and
// counts its samples. Outputs are updated and published only when the output pacing says data is
// due, while two readers copy the curves.
TEST(PublishedOutputsThreadsTest, TheAnalysersCurvesPublishedAtAudioRateWhileReadersCopyThem)
{
    Testing::CPluginEnvironment environment;
    auto* filter = new PluginsFilters::COrvaneMulti();
    CAudioPluginInternalsBase internals(filter, 50.0, nullptr, nullptr, &environment.Config());
    bool reset = true;
    internals.SetSampleRate(48000.0, reset);

    using Streams = CoreUtilities::TDynamicCollection<Audio::DSP::CDynamicAudioStream, Audio::DSP::IAudioStream>;
    // One 256-sample block on each of two input channels, filled once with noise in [-0.5, 0.5)
    // and reused for every pass; there are no output channels.
    constexpr int kBlock = 256;
    Streams inputs(2), outputs(0);
    std::mt19937 random(3);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    for (int c = 0; c < 2; ++c) {
        inputs.GetVector()[c].SetSize(kBlock);
        for (int k = 0; k < kBlock; ++k)
            inputs.GetVector()[c].GetData()[k] = noise(random);
    }
    // A single variation whose twelve listed values are written one by one into the filter's
    // parameters.
    Audio::DSP::CDynamicParamsVariations variations(1, PluginsFilters::COrvaneMulti::kParamCount);
    const float values[PluginsFilters::COrvaneMulti::kParamCount] = {5, 100, 0, 300, 0, -120, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < PluginsFilters::COrvaneMulti::kParamCount; ++i)
        variations.GetAt(0).SetAt(i, values[i]);
    const Audio::DSP::CProcessData data{&inputs, &outputs, kBlock, &variations, nullptr};

    std::atomic<bool> stop{false};
    std::atomic<long> copies{0};
    std::atomic<long> bad{0};
    // Counts the passes in which the pacing reported due data, so it grows far more slowly than
    // the number of processed blocks.
    std::atomic<int> publications{0};
    // Evaluates the curve at five points and counts only non-finite results; a torn copy of these
    // curves would have to show as NaN or infinity to be caught here.
    const auto check = [&bad](const Math::IFunction& curve) {
        for (float x : {10.0f, 100.0f, 1000.0f, 10000.0f, 22000.0f}) {
            const float y = curve.Evaluate(x);
            if (!std::isfinite(y))
                ++bad;
        }
    };
    std::thread audio([&] {
        while (!stop.load()) {
            filter->Process(data);
            internals.CountProcessedSamples(kBlock);
            Audio::DSP::IOutputDataSync* sync = internals.GetOutputDataSync();
            // The pacing flag is reset before the filter updates and publishes, so the next
            // publication waits until CountProcessedSamples makes data due again.
            if (sync->IsDataDue()) {
                sync->Reset();
                filter->UpdateOutputs();
                internals.PublishDSPOutputs();
                ++publications;
            }
        }
    });
    std::thread first([&] { Read(internals.GetOutputCurves(), stop, copies, check); });
    std::thread second([&] { Read(internals.GetOutputCurves(), stop, copies, check); });
    // The threads capture locals by reference, so all three are joined after stop is set and
    // before any of those locals are destroyed.
    std::this_thread::sleep_for(kRunTime);
    stop = true;
    audio.join();
    first.join();
    second.join();
    // At least two publications, so the readers were copying across real changes of value and not
    // only the first one.
    EXPECT_GT(publications.load(), 1);
    EXPECT_GT(copies.load(), 10);
    EXPECT_EQ(bad.load(), 0);
}

// A combination of two stamped tables, as the analyser's combined curves are: the publication
// copies it into the held copy in place, part by part.
class CStampedTables : public Math::CFunctionsCombination
{
public:
    // Samples in each of the two tables.
    static constexpr int kSize = 256;

    // Two separate tables carrying the same stamp; release hands both raw pointers to the
    // combination.
    explicit CStampedTables(float stamp)
        : Math::CFunctionsCombination(Table(stamp).release(), Table(stamp).release(), nullptr, true)
    {
    }

    // Every sample of both tables holds the same stamp.
    static bool IsWhole(const Math::IFunction& curve)
    {
        // A reference dynamic_cast throws std::bad_cast if the copy is not a combination, which
        // fails the test instead of passing it silently.
        const auto& combination = dynamic_cast<const Math::CFunctionsCombination&>(curve);
        // The stamp comes from the first sample of the first table. Both tables are checked
        // against it, so a copy whose first table holds 3 and whose second holds 4 counts as torn.
        const float stamp = Samples(*combination.GetFunc1())[0];
        for (const Math::IFunction* part : {combination.GetFunc1(), combination.GetFunc2()})
            for (int i = 0; i < kSize; ++i)
                if (Samples(*part)[i] != stamp)
                    return false;
        return true;
    }

private:
    static std::unique_ptr<Math::SplineLUTFunction> Table(float stamp)
    {
        auto table = std::make_unique<Math::SplineLUTFunction>(kSize, nullptr, 0.0f, 1.0f);
        // Every sample gets the stamp, and the guards are updated only after the samples are
        // written.
        std::fill_n(table->GetTable().GetSamples(), kSize, stamp);
        table->GetTable().UpdateGuards();
        return table;
    }
    static const float* Samples(const Math::IFunction& part)
    {
        return dynamic_cast<const Math::SplineLUTFunction&>(part).GetTable().GetSamples();
    }
};

// One kind of published curve: a name for the test, a setter that installs curve i with a stamp,
// and a predicate that says whether a copy holds one stamp throughout.
struct CStampedKind
{
    const char* name;
    std::function<void(Testing::CFakeFilter&, int, float)> set;
    std::function<bool(const Math::IFunction&)> isWhole;
};

class CopiesAreNeverTornOrFreed : public ::testing::TestWithParam<CStampedKind>
{
};

// The filter starts with constant curves, which the casts in isWhole would reject with
// std::bad_cast. Stamping and publishing all four before any reader starts puts stamped functions
// in the published outputs first.
TEST_P(CopiesAreNeverTornOrFreed, WhilePublishingAndReadingAtOnce)
{
    Testing::CPluginEnvironment environment;
    Testing::CFakeFilter::CShape shape;
    shape.curves = 4;
    auto* filter = new Testing::CFakeFilter(shape);
    CAudioPluginInternalsBase internals(filter, 50.0, nullptr, nullptr, &environment.Config());
    for (int i = 0; i < shape.curves; ++i)
        GetParam().set(*filter, i, 0.0f);
    internals.PublishDSPOutputs();

    std::atomic<bool> stop{false};
    std::atomic<long> copies{0};
    std::atomic<long> torn{0};
    std::atomic<long> announced{0};
    const auto check = [&torn](const Math::IFunction& curve) {
        if (!GetParam().isWhole(curve))
            ++torn;
    };
    // Counts announcements on curve 0 only. It is attached before the audio thread starts and
    // removed only after every thread has been joined.
    CChangeCounter counter([&announced] { ++announced; });
    internals.GetOutputCurves().GetAt(0).GetValueChangedEvent().AddListener(&counter);
    std::thread audio([&] {
        // Each round stamps all four curves with one value and then publishes, so any copy mixing
        // two rounds holds two stamps.
        float stamp = 1.0f;
        while (!stop.load()) {
            for (int i = 0; i < shape.curves; ++i)
                GetParam().set(*filter, i, stamp);
            internals.PublishDSPOutputs();
            stamp += 1.0f;
        }
    });
    std::thread first([&] { Read(internals.GetOutputCurves(), stop, copies, check); });
    std::thread second([&] { Read(internals.GetOutputCurves(), stop, copies, check); });
    std::this_thread::sleep_for(kRunTime);
    stop = true;
    audio.join();
    first.join();
    second.join();
    internals.GetOutputCurves().GetAt(0).GetValueChangedEvent().RemoveListener(&counter);
    EXPECT_GT(copies.load(), 10);
    // More than one announcement: at least some publications were announced to listeners, not
    // merely stored.
    EXPECT_GT(announced.load(), 1);
    EXPECT_EQ(torn.load(), 0);
}

// The name lambda turns each kind's name into the suffix of the test name, giving
// Kinds/CopiesAreNeverTornOrFreed.WhilePublishingAndReadingAtOnce/Cloned and its CopiedInPlace
// counterpart.
INSTANTIATE_TEST_SUITE_P(Kinds, CopiesAreNeverTornOrFreed,
                         ::testing::Values(
                             // A function the publication can only clone: each copy replaces and frees the last one.
                             CStampedKind{"Cloned",
                                          [](Testing::CFakeFilter& filter, int i, float stamp) {
                                              filter.SetCurveFunction(i, CStampedFunction(stamp));
                                          },
                                          [](const Math::IFunction& curve) {
                                              // Throws std::bad_cast if a copy is anything but a
                                              // CStampedFunction.
                                              return dynamic_cast<const CStampedFunction&>(curve).IsWhole();
                                          }},
                             // Tables the publication copies into the held copy, which readers clone meanwhile.
                             CStampedKind{"CopiedInPlace",
                                          [](Testing::CFakeFilter& filter, int i, float stamp) {
                                              filter.SetCurveFunction(i, CStampedTables(stamp));
                                          },
                                          &CStampedTables::IsWhole}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
