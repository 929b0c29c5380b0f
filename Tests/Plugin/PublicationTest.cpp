/*
 * Checks how DSP output publication is paced and what it does. Run drives the internals the way a
 * render callback would: it counts samples, asks the output sync whether data is due, resets the
 * sync, then publishes. Publication copies the fake filter's dirty curves, surfaces and strings
 * into their holders and clears their flags. It stores every value before announcing any of them.
 * Each holder keeps its own stored copy, and every reader gets a separate copy of its own.
 */
#include "Math/LUTFunction.h"
#include "Plugin/AudioPluginInternals.h"

#include "Support/EventRecorders.h"
#include "support/InternalsFixture.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal;
using namespace Zephal::Audio::Plugin;
using Testing::CFakeFilter;
using TestSupport::CChangeCounter;

class PublicationTest : public Testing::InternalsFixture
{
protected:
    // Buffers as the render callback runs them; the indices of the buffers that published.
    static std::vector<int> Run(CAudioPluginInternalsBase& internals, int buffers, int samples)
    {
        std::vector<int> published;
        for (int buffer = 0; buffer < buffers; ++buffer) {
            internals.CountProcessedSamples(samples);
            Audio::DSP::IOutputDataSync* sync = internals.GetOutputDataSync();
            if (sync->IsDataDue()) {
                // The sync is reset before publishing, so the count toward the next publication
                // starts from this buffer.
                sync->Reset();
                internals.PublishDSPOutputs();
                published.push_back(buffer);
            }
        }
        return published;
    }
};

TEST_F(PublicationTest, PacingTable)
{
    struct CRow
    {
        const char* name;
        double sampleRate;
        double refreshRate;
        int samples;
        std::vector<int> published;
    };
    // At 44.1 kHz and 50 Hz a publication is due every 882 samples, and the first buffer is always
    // due. With 512 samples, buffer 1 holds 512 (not due) and buffer 2 holds 1024 (due), so every
    // second buffer publishes. At 48 kHz and 10 Hz the interval is 4800 samples, and 1000-sample
    // buffers reach it at buffer 5. A zero rate of either kind makes every buffer due.
    const CRow rows[] = {
        {"44.1 kHz, 50 Hz, 512 samples: every second buffer", 44100.0, 50.0, 512, {0, 2, 4, 6, 8}},
        {"44.1 kHz, 50 Hz, 1024 samples: every buffer", 44100.0, 50.0, 1024, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"48 kHz, 10 Hz, 1000 samples: every fifth", 48000.0, 10.0, 1000, {0, 5}},
        {"refresh rate 0: every buffer", 44100.0, 0.0, 512, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"sample rate 0: every buffer", 0.0, 50.0, 512, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const CRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto instance = NewInstance();
        // The refresh rate is set on the concrete sync before Initialise supplies the sample rate.
        auto* sync = static_cast<Audio::DSP::COutputDataSync*>(instance->internals->GetOutputDataSync());
        sync->SetRefreshRate(row.refreshRate);
        instance->Initialise(row.sampleRate);
        EXPECT_EQ(Run(*instance->internals, 10, row.samples), row.published);
        // A new sample rate makes the next buffer due again.
        bool reset = false;
        // The reset flag is only needed as an out argument and is not checked.
        instance->internals->SetSampleRate(row.sampleRate, reset);
        // Even a single sample is enough for the next buffer to publish.
        EXPECT_EQ(Run(*instance->internals, 1, 1).size(), 1u);
    }
}

// With a filter that has its own sync, the internals hand out that sync. Counting 5000 samples,
// well past 882, leaves it not due, so the internals do not advance it.
TEST_F(PublicationTest, AFilterThatPacesItselfCountsForItself)
{
    CFakeFilter::CShape shape;
    shape.ownSync = true;
    auto instance = NewInstance(shape);
    instance->Initialise(44100.0);
    Audio::DSP::COutputDataSync* own = instance->filter->GetOwnSync();
    own->SetSampleRate(44100.0);
    own->Reset();
    instance->internals->CountProcessedSamples(5000);
    EXPECT_FALSE(own->IsDataDue());
    EXPECT_EQ(instance->internals->GetOutputDataSync(), own);
}

TEST_F(PublicationTest, OnlyDirtyCurvesArePublishedAndTheirFlagsCleared)
{
    auto instance = NewInstance();
    instance->Initialise();
    CCurveHolders& holders = instance->internals->GetOutputCurves();
    std::vector<std::unique_ptr<CChangeCounter>> listeners;
    for (int i = 0; i < holders.GetCount(); ++i) {
        listeners.push_back(std::make_unique<CChangeCounter>());
        holders.GetAt(i).GetValueChangedEvent().AddListener(listeners.back().get());
    }
    instance->filter->SetCurve(3, 30.0f);
    instance->filter->SetCurve(7, 70.0f);
    // The last argument leaves curve 8 clean, so its new value is never published.
    instance->filter->SetCurve(8, 80.0f, false);
    instance->internals->PublishDSPOutputs();
    for (int i = 0; i < holders.GetCount(); ++i) {
        // Only curves 3 and 7 were dirty, and each announces exactly once.
        EXPECT_EQ(listeners[i]->Take(), (i == 3 || i == 7) ? 1 : 0) << i;
        EXPECT_FALSE(instance->filter->IsCurveDirty(i));
    }
    EXPECT_EQ(holders.GetAt(3).CreateValue()->Evaluate(0.0f), 30.0f);
    EXPECT_EQ(holders.GetAt(7).CreateValue()->Evaluate(0.0f), 70.0f);
    // Curve 8 still reads its initial value because it was never published.
    EXPECT_EQ(holders.GetAt(8).CreateValue()->Evaluate(0.0f), 8.0f);
    // Every flag was cleared, so a second publication announces nothing.
    instance->internals->PublishDSPOutputs();
    for (auto& listener : listeners)
        EXPECT_EQ(listener->Take(), 0);
    for (int i = 0; i < holders.GetCount(); ++i)
        holders.GetAt(i).GetValueChangedEvent().RemoveListener(listeners[i].get());
}

TEST_F(PublicationTest, EveryValueIsStoredBeforeTheFirstAnnouncement)
{
    CFakeFilter::CShape shape;
    shape.strings = 1;
    shape.surfaces = 1;
    auto instance = NewInstance(shape);
    instance->Initialise();
    CAudioPluginInternalsBase& internals = *instance->internals;
    std::vector<std::string> seen;
    // Only curve 0 has this listener, so seen gets one entry. That entry shows curve 11, the
    // surface and the string were already stored when curve 0 was announced.
    CChangeCounter first([&] {
        // Runs on the publishing thread with the internals' lock held (a recursive lock).
        seen.push_back(std::to_string(internals.GetOutputCurves().GetAt(11).CreateValue()->Evaluate(0.0f)) + " " +
                       std::to_string(internals.GetOutputSurfaces().GetAt(0).CreateValue()->Evaluate(0.0f, 0.0f)) +
                       " " + internals.GetOutputStrings().GetAt(0).CreateValue().get());
    });
    internals.GetOutputCurves().GetAt(0).GetValueChangedEvent().AddListener(&first);
    instance->filter->SetCurve(0, 1.0f);
    instance->filter->SetCurve(11, 111.0f);
    instance->filter->SetSurface(0, 5.0f);
    instance->filter->SetString(0, "new");
    internals.PublishDSPOutputs();
    EXPECT_EQ(seen, (std::vector<std::string>{"111.000000 5.000000 new"}));
    internals.GetOutputCurves().GetAt(0).GetValueChangedEvent().RemoveListener(&first);
}

TEST_F(PublicationTest, StringsArePublishedWhenTheyChangeNullIncluded)
{
    CFakeFilter::CShape shape;
    shape.strings = 2;
    auto instance = NewInstance(shape);
    instance->Initialise();
    CStringHolders& holders = instance->internals->GetOutputStrings();
    CChangeCounter zero, one;
    holders.GetAt(0).GetValueChangedEvent().AddListener(&zero);
    holders.GetAt(1).GetValueChangedEvent().AddListener(&one);
    // A string holder starts out null until something is published.
    EXPECT_EQ(holders.GetAt(0).CreateValue(), nullptr);

    instance->internals->PublishDSPOutputs();
    EXPECT_EQ(zero.Take() + one.Take(), 0);
    instance->filter->SetString(0, "text");
    instance->internals->PublishDSPOutputs();
    EXPECT_EQ(zero.Take(), 1);
    EXPECT_EQ(one.Take(), 0);
    EXPECT_STREQ(holders.GetAt(0).CreateValue().get(), "text");
    // Publishing equal text again stores and announces nothing.
    instance->filter->SetString(0, "text");
    instance->internals->PublishDSPOutputs();
    EXPECT_EQ(zero.Take(), 0);
    // A change to null counts as a change and is announced.
    instance->filter->SetString(0, nullptr);
    instance->internals->PublishDSPOutputs();
    EXPECT_EQ(zero.Take(), 1);
    EXPECT_EQ(holders.GetAt(0).CreateValue(), nullptr);
    holders.GetAt(0).GetValueChangedEvent().RemoveListener(&zero);
    holders.GetAt(1).GetValueChangedEvent().RemoveListener(&one);
}

// A table curve of count samples, all equal to value.
Math::SplineLUTFunction Table(int count, float value)
{
    // A spline table of count samples over the domain 0 to 1.
    Math::SplineLUTFunction table(count, nullptr, 0.0f, 1.0f);
    std::fill_n(table.GetTable().GetSamples(), count, value);
    // Guards are updated after fill_n, which writes the samples directly.
    table.GetTable().UpdateGuards();
    return table;
}

TEST_F(PublicationTest, ACurveOfTheSameShapeIsCopiedIntoTheHeldCopyAndAnnouncedAsAnyOther)
{
    auto instance = NewInstance();
    CCurveHolders::Holder& holder = instance->internals->GetOutputCurves().GetHolder(0);
    CChangeCounter stored, announced;
    holder.GetStoredValue().GetValueChangedEvent().AddListener(&stored);
    holder.GetValueChangedEvent().AddListener(&announced);
    struct CStep
    {
        int count;
        float value;
        bool sameObject;
    };
    // From a constant to a table (a new copy), to a table of the same count (copied in place), to
    // a table of another count (a new copy again).
    const CStep steps[] = {{8, 1.0f, false}, {8, 2.0f, true}, {8, 3.0f, true}, {16, 4.0f, false}};
    std::unique_ptr<Math::IFunction> reader;
    for (const CStep& step : steps) {
        SCOPED_TRACE(step.value);
        // Address of the stored function before publication, used to tell an in-place copy from a
        // new object.
        const Math::IFunction* held = &holder.GetStoredValue().Peek();
        instance->filter->SetCurveFunction(0, Table(step.count, step.value));
        instance->internals->PublishDSPOutputs();
        EXPECT_EQ(&holder.GetStoredValue().Peek() == held, step.sameObject);
        EXPECT_EQ(holder.CreateValue()->Evaluate(0.5f), step.value);
        // Whether the copy is made in place or as a new object, the stored value and the holder
        // each announce once.
        EXPECT_EQ(stored.Take(), 1);
        EXPECT_EQ(announced.Take(), 1);
        EXPECT_FALSE(instance->filter->IsCurveDirty(0));
        // A reader's copy is its own: the next publication leaves it as it was.
        if (reader) {
            // The previous reader still reads the previous step's value, which is one less in this
            // table of steps.
            EXPECT_EQ(reader->Evaluate(0.5f), step.value - 1.0f);
        }
        reader = holder.CreateValue();
    }
    holder.GetStoredValue().GetValueChangedEvent().RemoveListener(&stored);
    holder.GetValueChangedEvent().RemoveListener(&announced);
}

TEST_F(PublicationTest, SurfacesFollowTheirDirtyFlags)
{
    CFakeFilter::CShape shape;
    shape.surfaces = 2;
    auto instance = NewInstance(shape);
    CSurfaceHolders& holders = instance->internals->GetOutputSurfaces();
    CChangeCounter announced;
    holders.GetAt(1).GetValueChangedEvent().AddListener(&announced);
    instance->filter->SetSurface(1, 42.0f);
    instance->internals->PublishDSPOutputs();
    // The second publication finds the surface clean, so only one announcement reaches the
    // listener.
    instance->internals->PublishDSPOutputs();
    EXPECT_EQ(announced.Take(), 1);
    EXPECT_EQ(holders.GetAt(1).CreateValue()->Evaluate(1.0f, 2.0f), 42.0f);
    // Surface 0 was never set and reads the fake filter's initial 100.
    EXPECT_EQ(holders.GetAt(0).CreateValue()->Evaluate(1.0f, 2.0f), 100.0f);
    holders.GetAt(1).GetValueChangedEvent().RemoveListener(&announced);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
