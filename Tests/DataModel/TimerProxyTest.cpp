/*
 * Exercises timer proxies that sit between a capture source and its listeners. They gather the
 * source's value changes and capture begins and ends between ticks of a timer and republish them
 * on the next tick, at most once each and in order. IProxyRig puts the five proxy kinds from
 * AllRigKinds behind one interface, and TProxyRig binds a source type to a proxy type.
 * CRigUnderTest builds a rig over a CManualLoop, whose RunMs advances time by hand, and records
 * what is published in a CEventJournal. Further cases cover pausing, UpdateValue, refresh periods,
 * destruction, writes through the parameter proxy and the copies value-copy proxies take.
 */
#include "DataModel/CaptureParamTimerProxy.h"
#include "DataModel/ConstCaptureObjectTimerProxy.h"

#include "support/TimedTestSupport.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal;
using namespace Zephal::DataModel;
using namespace Zephal::DataModel::Objects;
using namespace Zephal::DataModel::Testing;
using namespace Zephal::TestSupport;
using Entries = std::vector<std::string>;

// For CCaptureParam this overload is chosen over the template below, because a non-template exact
// match wins overload resolution; every other source type must offer its own Change().
void Change(CCaptureParam& param)
{
    param.Set(param.Get() + 1.0f);
}
template <class Source>
void Change(Source& source)
{
    source.Change();
}

// One proxy over its source, seen through what every timer proxy offers, so that one table of
// source events runs over every kind of proxy.
class IProxyRig
{
public:
    virtual ~IProxyRig() = default;
    // Build must come before every accessor below, since they dereference the proxy; Destroy
    // removes only the proxy, so the source can still announce afterwards.
    virtual void Build(System::ITimerProvider* timers) = 0;
    virtual void Destroy() = 0;
    virtual void ChangeSource() = 0;
    virtual void BeginSource() = 0;
    virtual void EndSource() = 0;
    virtual Core::IConstCapture& Capture() = 0;
    virtual Core::IValueChangedEventProvider& Value() = 0;
    virtual IProxyValueUpdate& Update() = 0;
    virtual Core::IRefreshTime& Refresh() = 0;
    virtual void SetPaused(bool paused) = 0;
    virtual bool IsPaused() const = 0;

    // Journals the proxy's value, begin and end notifications, each marked "*" when the proxy reads
    // captured at that moment.
    void Listen(CEventJournal& journal)
    {
        // Evaluated at each notification rather than at Listen, so the mark shows the proxy's
        // capture state while the event is being delivered.
        auto captured = [this] { return Capture().IsCaptured(); };
        Value().GetValueChangedEvent().AddListener(journal.Listener("value", captured));
        Capture().GetBeginCaptureEvent().AddListener(journal.Listener("begin", captured));
        Capture().GetEndCaptureEvent().AddListener(journal.Listener("end", captured));
    }
};

template <class Source, class Proxy>
class TProxyRig : public IProxyRig
{
public:
    // The source is prepared before any proxy exists, so a proxy built later sees the prepared
    // description.
    TProxyRig() { PrepareSource(m_Source); }

    // A new proxy replaces any earlier one; the source lives as long as the rig, so it outlives
    // every proxy built on it.
    void Build(System::ITimerProvider* timers) override { m_Proxy = std::make_unique<Proxy>(m_Source, timers); }
    void Destroy() override { m_Proxy.reset(); }
    void ChangeSource() override { Change(m_Source); }
    void BeginSource() override { m_Source.BeginCapture(); }
    void EndSource() override { m_Source.EndCapture(); }
    // The four accessors hand out the same proxy through whichever interface a test needs.
    Core::IConstCapture& Capture() override { return *m_Proxy; }
    Core::IValueChangedEventProvider& Value() override { return *m_Proxy; }
    IProxyValueUpdate& Update() override { return *m_Proxy; }
    Core::IRefreshTime& Refresh() override { return *m_Proxy; }
    void SetPaused(bool paused) override { m_Proxy->SetPaused(paused); }
    bool IsPaused() const override { return m_Proxy->IsPaused(); }

private:
    // Raises the maximum to 1e6 to leave room for the +1 steps of Change, including the hundred of
    // one tick case, so the maximum does not cut them off.
    static void PrepareSource(CCaptureParam& param) { param.GetParamInfo().SetMax(1.0e6f); }
    // Fake sources need no preparation.
    template <class S>
    static void PrepareSource(S&)
    {
    }

    Source m_Source;
    std::unique_ptr<Proxy> m_Proxy;
};

struct CRigKind
{
    const char* name;
    // Builds a new rig on each call, so every case starts from a fresh source.
    std::function<std::unique_ptr<IProxyRig>()> make;
};

// A proxy of one kind built on a manual loop, with a journal of what it announces.
struct CRigUnderTest
{
    // loop is declared first, so it exists when Build asks for its timers. It is also destroyed
    // last, after the rig has removed the proxy and its timer. The journal starts listening only
    // once the proxy exists.
    explicit CRigUnderTest(const CRigKind& kind) : rig(kind.make())
    {
        rig->Build(loop.Timers());
        rig->Listen(journal);
    }

    CManualLoop loop;
    std::unique_ptr<IProxyRig> rig;
    CEventJournal journal;
};

// The two parameter kinds share CCaptureParam as their source; the curve, surface and string kinds
// use fakes that also count their copies.
std::vector<CRigKind> AllRigKinds()
{
    return {
        {"read-only parameter",
         [] { return std::make_unique<TProxyRig<CCaptureParam, CConstCaptureParamTimerProxy>>(); }},
        {"writable parameter", [] { return std::make_unique<TProxyRig<CCaptureParam, CCaptureParamTimerProxy>>(); }},
        {"curve", [] { return std::make_unique<TProxyRig<CFakeCurveSource, CConstCaptureCurveTimerProxy>>(); }},
        {"surface", [] { return std::make_unique<TProxyRig<CFakeSurfaceSource, CConstCaptureSurfaceTimerProxy>>(); }},
        {"string", [] { return std::make_unique<TProxyRig<CFakeStringSource, CConstCaptureStringTimerProxy>>(); }},
    };
}

// Characters other than 'v', 'b' and 'e' are ignored, and an empty string does nothing.
void Apply(IProxyRig& rig, const std::string& ops)
{
    for (char op : ops) {
        if (op == 'v')
            rig.ChangeSource();
        else if (op == 'b')
            rig.BeginSource();
        else if (op == 'e')
            rig.EndSource();
    }
}

// What the source does between two ticks ('v' change, 'b' capture begin, 'e' capture end) and what
// the proxy publishes on the next tick ("*": the proxy reads captured during that notification).
struct CTickCase
{
    const char* name;
    bool sourceCapturedAtStart;
    std::string ops;
    Entries published;
    bool capturedAfter;
};

// For example, "ve" on a captured source publishes the value first, already unmarked, then end.
// "bve" and "evb" each return to the starting capture state within one period, so only the value
// is published, marked by how the proxy ends up.
const CTickCase kTickCases[] = {
    {"many changes collapse into one", false, std::string(100, 'v'), {"value"}, false},
    {"capture begin comes before the value", false, "bv", {"begin*", "value*"}, true},
    {"capture end comes after the value", true, "ve", {"value", "end"}, false},
    {"a capture within one period is not republished", false, "bve", {"value"}, false},
    {"a release and a new capture within one period are not republished", true, "evb", {"value*"}, true},
    {"a capture without a change", false, "b", {"begin*"}, true},
    {"a release without a change", true, "e", {"end"}, false},
    {"nothing announced", false, "", {}, false},
    {"built over a captured source, nothing announced", true, "", {}, true},
};

TEST(TimerProxyTest, EachTickRepublishesWhatTheSourceAnnouncedInOrder)
{
    for (const CRigKind& kind : AllRigKinds()) {
        for (const CTickCase& test : kTickCases) {
            SCOPED_TRACE(std::string(kind.name) + ": " + test.name);
            // Each case gets its own loop and rig, so no timer or pending announcement carries
            // over between cases.
            CManualLoop loop;
            std::unique_ptr<IProxyRig> rig = kind.make();
            // Capturing before Build makes the proxy start out captured, as the check after Build
            // expects.
            if (test.sourceCapturedAtStart)
                rig->BeginSource();
            rig->Build(loop.Timers());
            EXPECT_EQ(rig->Capture().IsCaptured(), test.sourceCapturedAtStart);
            // Every proxy starts with a 50 ms period, and the 49 + 1 ms timing below relies on it.
            EXPECT_EQ(rig->Refresh().GetRefreshTime(), 50);
            CEventJournal journal;
            rig->Listen(journal);

            Apply(*rig, test.ops);
            loop.RunMs(49);
            EXPECT_EQ(journal.Take(), Entries{}) << "nothing before the tick";
            // The tick at 50 ms publishes everything gathered since Build.
            loop.RunMs(1);
            EXPECT_EQ(journal.Take(), test.published);
            EXPECT_EQ(rig->Capture().IsCaptured(), test.capturedAfter);
            loop.RunMs(50);
            EXPECT_EQ(journal.Take(), Entries{}) << "the next tick has nothing left";
        }
    }
}

TEST(TimerProxyTest, WhileTheSourceStaysCapturedEveryTickPublishesItsChanges)
{
    for (const CRigKind& kind : AllRigKinds()) {
        SCOPED_TRACE(kind.name);
        CRigUnderTest test(kind);
        auto& [loop, rig, journal] = test;

        // Traced over three ticks: the begin and first change go out as begin*, value*; the second
        // tick carries only value*; the third sees a change and the release, publishing an
        // unmarked value, then end.
        rig->BeginSource();
        rig->ChangeSource();
        loop.RunMs(50);
        rig->ChangeSource();
        loop.RunMs(50);
        rig->ChangeSource();
        rig->EndSource();
        loop.RunMs(50);
        EXPECT_EQ(journal.Take(), (Entries{"begin*", "value*", "value*", "value", "end"}));
    }
}

TEST(TimerProxyTest, APausedProxyAccumulatesAndPublishesOnceAfterResuming)
{
    for (const CRigKind& kind : AllRigKinds()) {
        SCOPED_TRACE(kind.name);
        CRigUnderTest test(kind);
        auto& [loop, rig, journal] = test;

        // While paused, the proxy holds back both the changes and the capture state itself, as the
        // IsCaptured check below shows.
        rig->SetPaused(true);
        EXPECT_TRUE(rig->IsPaused());
        rig->BeginSource();
        for (int i = 0; i < 5; ++i) {
            rig->ChangeSource();
            loop.RunMs(50);
        }
        EXPECT_EQ(journal.Take(), Entries{}) << "paused ticks publish nothing";
        EXPECT_FALSE(rig->Capture().IsCaptured());

        // The five ticks' worth of changes and the capture are published once, as begin and value
        // on the first tick after resuming.
        rig->SetPaused(false);
        EXPECT_FALSE(rig->IsPaused());
        EXPECT_EQ(journal.Take(), Entries{}) << "resuming itself publishes nothing";
        loop.RunMs(50);
        EXPECT_EQ(journal.Take(), (Entries{"begin*", "value*"}));
    }
}

TEST(TimerProxyTest, UpdateValuePublishesAPendingChangeAtOnceAlsoWhilePaused)
{
    for (const CRigKind& kind : AllRigKinds()) {
        SCOPED_TRACE(kind.name);
        CRigUnderTest test(kind);
        auto& [loop, rig, journal] = test;

        rig->Update().UpdateValue();
        EXPECT_EQ(journal.Take(), Entries{}) << "nothing pending";
        rig->SetPaused(true);
        rig->ChangeSource();
        rig->ChangeSource();
        // UpdateValue ignores the pause and delivers the two pending changes as one value at once;
        // the tick after resuming then finds nothing pending.
        rig->Update().UpdateValue();
        EXPECT_EQ(journal.Take(), Entries{"value"});
        rig->SetPaused(false);
        loop.RunMs(50);
        EXPECT_EQ(journal.Take(), Entries{});
    }
}

TEST(TimerProxyTest, SetRefreshTimeRestartsTheTimerEvenWithTheSamePeriod)
{
    for (const CRigKind& kind : AllRigKinds()) {
        SCOPED_TRACE(kind.name);
        CRigUnderTest test(kind);
        auto& [loop, rig, journal] = test;

        loop.RunMs(30);
        // Setting the same period at 30 ms restarts the count, so the next tick falls at 30 + 50 =
        // 80 ms, reached only by the 49 + 1 below.
        rig->Refresh().SetRefreshTime(50);
        rig->ChangeSource();
        EXPECT_EQ(journal.Take(), Entries{}) << "a new period publishes nothing by itself";
        loop.RunMs(49);  // the old timer would have ticked at 50
        EXPECT_EQ(journal.Take(), Entries{});
        loop.RunMs(1);
        EXPECT_EQ(journal.Take(), Entries{"value"});

        // With the longer period, the change waits the full 200 ms.
        rig->Refresh().SetRefreshTime(200);
        EXPECT_EQ(rig->Refresh().GetRefreshTime(), 200);
        rig->ChangeSource();
        loop.RunMs(199);
        EXPECT_EQ(journal.Take(), Entries{});
        loop.RunMs(1);
        EXPECT_EQ(journal.Take(), Entries{"value"});
        // Each restart replaced the timer instead of adding one, so a single timer remains.
        EXPECT_EQ(loop.TimerCount(), 1u);
    }
}

TEST(TimerProxyTest, APeriodOfZeroOrLessKeepsTickingEveryMillisecond)
{
    for (int period : {0, -20}) {
        for (const CRigKind& kind : AllRigKinds()) {
            SCOPED_TRACE(std::string(kind.name) + " period " + std::to_string(period));
            CRigUnderTest test(kind);
            auto& [loop, rig, journal] = test;

            // The stored period is reported back unchanged, yet the timer ticks every millisecond,
            // so each 1 ms step publishes the change made just before it.
            rig->Refresh().SetRefreshTime(period);
            EXPECT_EQ(rig->Refresh().GetRefreshTime(), period);
            for (int tick = 0; tick < 3; ++tick) {
                rig->ChangeSource();
                loop.RunMs(1);
                EXPECT_EQ(journal.Take(), Entries{"value"}) << "tick " << tick;
            }
            EXPECT_EQ(loop.TimerCount(), 1u);
        }
    }
}

TEST(TimerProxyTest, DestroyingAProxyStopsItsTimerAndLeavesNoListenerOnTheSource)
{
    for (const CRigKind& kind : AllRigKinds()) {
        SCOPED_TRACE(kind.name);
        CManualLoop loop;
        std::unique_ptr<IProxyRig> rig = kind.make();
        rig->Build(loop.Timers());
        // A proxy built on a timer provider holds exactly one timer.
        EXPECT_EQ(loop.TimerCount(), 1u);
        rig->ChangeSource();
        // Destroyed with a change still pending; the count dropping to 0 shows no tick remains to
        // deliver it.
        rig->Destroy();
        EXPECT_EQ(loop.TimerCount(), 0u);
        // A listener left behind would write into the freed proxy (caught by AddressSanitizer).
        rig->BeginSource();
        rig->ChangeSource();
        rig->EndSource();
        // Two periods pass, so a timer left behind would have had to fire.
        loop.RunMs(100);
    }
}

TEST(TimerProxyTest, WithoutATimerProviderOnlyUpdateValuePublishes)
{
    CCaptureParam source;
    source.GetParamInfo().SetMax(10.0f);
    // A null provider is accepted; the period set below is still kept and reported, though no loop
    // runs here.
    CConstCaptureParamTimerProxy proxy(source, nullptr);
    CChangeCounter changes;
    proxy.GetValueChangedEvent().AddListener(&changes);
    source.Set(3.0f);
    proxy.SetRefreshTime(20);
    EXPECT_EQ(proxy.GetRefreshTime(), 20);
    proxy.UpdateValue();
    EXPECT_EQ(changes.GetCount(), 1);
    // Get reads the source, giving 3 without any tick.
    EXPECT_EQ(proxy.Get(), 3.0f);
}

// The parameter proxies read the source live and describe themselves with its description.
TEST(CaptureParamTimerProxyTest, ReadsTheSourceLiveAndForwardsItsDescription)
{
    CManualLoop loop;
    CCaptureParam source;
    source.GetParamInfo().SetMax(100.0f);
    source.GetParamInfo().SetName("Gain");
    CConstCaptureParamTimerProxy proxy(source, loop.Timers());
    source.Set(42.0f);
    EXPECT_EQ(proxy.Get(), 42.0f) << "no copy: the value is read at each call";
    // GetInfo returns the source's own description object, not a copy, so the proxy shows any
    // later change to it as well.
    EXPECT_EQ(&proxy.GetInfo(), &source.GetInfo());
    EXPECT_STREQ(proxy.GetInfo().GetName(), "Gain");
}

struct CWriteCase
{
    // before is the source's value when the proxy is built, pending whether an unpublished change
    // waits, write the value passed to the proxy's Set, and sourceAfter what the source then
    // holds.
    const char* name;
    float before;
    bool pending;
    float write;
    int notifications;
    float sourceAfter;
};

TEST(CaptureParamTimerProxyTest, SetValueNotifiesAtOnceAndOnlyForARealChangeOrAPendingOne)
{
    const CWriteCase cases[] = {
        {"the current value", 10.0f, false, 10.0f, 0, 10.0f},
        {"the current value with a change pending", 10.0f, true, 10.0f, 1, 10.0f},
        {"a new value", 10.0f, false, 20.0f, 1, 20.0f},
        {"a new value with a change pending", 10.0f, true, 20.0f, 1, 20.0f},
        // Compared with the requested value, not with what the source keeps after clamping.
        {"a value the source clamps to its current one", 100.0f, false, 150.0f, 1, 100.0f},
    };
    for (const CWriteCase& test : cases) {
        SCOPED_TRACE(test.name);
        CManualLoop loop;
        CCaptureParam source;
        source.GetParamInfo().SetMax(100.0f);
        source.Set(test.before);
        CCaptureParamTimerProxy proxy(source, loop.Timers());
        if (test.pending) {
            // Two Sets ending on the starting value: the source has announced changes the proxy
            // has not published, though the value is back to before.
            source.Set(test.before + 1.0f);
            source.Set(test.before);
        }
        CChangeCounter changes([&] { EXPECT_EQ(source.Get(), test.sourceAfter) << "stored before notifying"; });
        proxy.GetValueChangedEvent().AddListener(&changes);

        proxy.Set(test.write);
        EXPECT_EQ(changes.GetCount(), test.notifications);
        EXPECT_EQ(proxy.Get(), test.sourceAfter);
        loop.RunMs(50);
        // Set consumed both the write's own announcement and any earlier pending change, so the
        // tick adds no notification.
        EXPECT_EQ(changes.GetCount(), test.notifications) << "the tick republishes nothing for the write";
    }
}

TEST(CaptureParamTimerProxyTest, CaptureFromTheProxyIsPublishedAtOnceAndNotAgainOnTheTick)
{
    CManualLoop loop;
    CCaptureParam source;
    CCaptureParamTimerProxy proxy(source, loop.Timers());
    CEventJournal journal;
    auto captured = [&] { return proxy.IsCaptured(); };
    proxy.GetBeginCaptureEvent().AddListener(journal.Listener("begin", captured));
    proxy.GetEndCaptureEvent().AddListener(journal.Listener("end", captured));

    // Another user captures the source; before the tick shows it, the proxy is captured too.
    source.BeginCapture();
    // The proxy publishes its own capture at once rather than on the tick, and the source's
    // earlier begin is not published again when the tick comes.
    proxy.BeginCapture();
    EXPECT_EQ(journal.Take(), Entries{"begin*"});
    proxy.BeginCapture();
    EXPECT_EQ(journal.Take(), Entries{}) << "captures are paired, not counted";
    loop.RunMs(50);
    EXPECT_EQ(journal.Take(), Entries{});

    // Ending through the proxy also releases the source, even though the source was captured
    // before the proxy's begin.
    proxy.EndCapture();
    EXPECT_EQ(journal.Take(), Entries{"end"});
    EXPECT_FALSE(source.IsCaptured());
    // An unpaired EndCapture, and the tick after it, publish nothing.
    proxy.EndCapture();
    loop.RunMs(50);
    EXPECT_EQ(journal.Take(), Entries{});
}

// The value-copy proxies: one copy per published change, and what they show between changes.
TEST(ConstCaptureObjectTimerProxyTest, TakesOneCopyPerPublishedChangeAndShowsItUntilTheNext)
{
    CManualLoop loop;
    CFakeCurveSource source;
    source.SetLevel(1.0f);
    CConstCaptureCurveTimerProxy proxy(source, loop.Timers());
    EXPECT_EQ(source.GetCopyCount(), 1) << "the first copy is taken at construction";
    EXPECT_EQ(proxy.Get().Evaluate(0.0f), 1.0f);
    CChangeCounter changes;
    proxy.GetValueChangedEvent().AddListener(&changes);

    // Three level changes in one period; the held copy keeps level 1 until the tick takes one new
    // copy, of the latest level 4.
    source.SetLevel(2.0f);
    source.SetLevel(3.0f);
    source.SetLevel(4.0f);
    EXPECT_EQ(proxy.Get().Evaluate(0.0f), 1.0f) << "the held copy stays until the tick";
    loop.RunMs(50);
    EXPECT_EQ(source.GetCopyCount(), 2);
    EXPECT_EQ(changes.GetCount(), 1);
    EXPECT_EQ(proxy.Get().Evaluate(0.0f), 4.0f);

    // 500 ms is ten more ticks at the 50 ms period.
    loop.RunMs(500);
    EXPECT_EQ(source.GetCopyCount(), 2) << "idle ticks copy nothing";
    EXPECT_EQ(&proxy.GetInfo(), &source.GetInfo());
}

// What a value-copy proxy copies: one CreateValue per published change, none while idle or paused,
// and one for an announcement whatever the copy holds. Run over the curve, string and surface forms.
struct CCopyCase
{
    const char* name;
    bool paused;
    std::string ops;  // 'v' a change, 'a' an announcement of the unchanged value, 'u' UpdateValue
    // Counts are beyond the construction copy: copiesAfterOps before any tick, copiesAfterTick
    // after the first tick, and notifications over the ops and that tick together.
    int copiesAfterOps;
    int copiesAfterTick;
    int notifications;
};

// For example, "vvu" while paused: UpdateValue copies and notifies at once and clears the pending
// change, so the tick copies nothing; in "vuu" the second UpdateValue finds nothing pending.
const CCopyCase kCopyCases[] = {
    {"three announcements in one period", false, "vvv", 0, 1, 1},
    {"an unchanged value announced", false, "a", 0, 1, 1},
    {"nothing announced", false, "", 0, 0, 0},
    {"paused", true, "vvv", 0, 0, 0},
    {"UpdateValue while paused", true, "vvu", 1, 1, 1},
    {"UpdateValue twice", false, "vuu", 1, 1, 1},
};

template <class Source, class Proxy>
void CheckCopies(const CCopyCase& test)
{
    CManualLoop loop;
    Source source;
    Proxy proxy(source, loop.Timers());
    CChangeCounter changes;
    proxy.GetValueChangedEvent().AddListener(&changes);
    // Later counts subtract this, so they measure only the copies each case causes.
    const int first = source.GetCopyCount();
    EXPECT_EQ(first, 1) << "one copy at construction";

    proxy.SetPaused(test.paused);
    for (char op : test.ops) {
        if (op == 'v')
            source.Change();
        else if (op == 'a')
            source.Announce();
        else
            proxy.UpdateValue();
    }
    EXPECT_EQ(source.GetCopyCount() - first, test.copiesAfterOps);
    loop.RunMs(50);
    EXPECT_EQ(source.GetCopyCount() - first, test.copiesAfterTick);
    // Take reads the count and restarts it, which is why the count checked after resuming starts
    // at 0.
    EXPECT_EQ(changes.Take(), test.notifications);

    // Resuming publishes at most one copy more, on the next tick.
    proxy.SetPaused(false);
    EXPECT_EQ(changes.GetCount(), 0) << "SetPaused notifies nothing";
    // Two ticks, so a pending change shows that it goes out once rather than once per tick.
    loop.RunMs(100);
    // Only a paused case with a change and no UpdateValue still has something to publish: paused
    // "vvv" gives one copy and one notification after resuming, while "vvu" gives none.
    const bool leftPending =
        test.paused && test.ops.find('v') != std::string::npos && test.ops.find('u') == std::string::npos;
    EXPECT_EQ(source.GetCopyCount() - first, test.copiesAfterTick + (leftPending ? 1 : 0));
    EXPECT_EQ(changes.GetCount(), leftPending ? 1 : 0);
}

TEST(ConstCaptureObjectTimerProxyTest, TakesOneCopyPerPublishedChangeInEveryForm)
{
    for (const CCopyCase& test : kCopyCases) {
        SCOPED_TRACE(test.name);
        {
            SCOPED_TRACE("curve");
            CheckCopies<CFakeCurveSource, CConstCaptureCurveTimerProxy>(test);
        }
        {
            SCOPED_TRACE("string");
            CheckCopies<CFakeStringSource, CConstCaptureStringTimerProxy>(test);
        }
        {
            SCOPED_TRACE("surface");
            CheckCopies<CFakeSurfaceSource, CConstCaptureSurfaceTimerProxy>(test);
        }
    }
}

TEST(ConstCaptureObjectTimerProxyTest, AnAnnouncedEqualTextIsStillPublished)
{
    CManualLoop loop;
    CFakeStringSource source;
    source.SetText("same");
    CConstCaptureStringTimerProxy proxy(source, loop.Timers());
    CChangeCounter changes;
    proxy.GetValueChangedEvent().AddListener(&changes);
    // Setting the same text still counts as an announcement; the proxy does not compare contents.
    source.SetText("same");
    loop.RunMs(50);
    EXPECT_EQ(changes.GetCount(), 1);
    EXPECT_STREQ(proxy.Get(), "same");
}

TEST(ConstCaptureObjectTimerProxyTest, AChangeRightAfterTheFirstCopyIsPublishedOnTheFirstTick)
{
    CManualLoop loop;
    CFakeStringSource source;
    source.SetText("first");
    // The hook changes the text right after the copy taken in the proxy's constructor; that
    // announcement still counts, so the first tick copies "newer".
    source.AfterNextCopy([&] { source.SetText("newer"); });
    CConstCaptureStringTimerProxy proxy(source, loop.Timers());
    EXPECT_STREQ(proxy.Get(), "first");
    loop.RunMs(50);
    EXPECT_STREQ(proxy.Get(), "newer");
}

TEST(ConstCaptureObjectTimerProxyTest, AStringProxyNeverShowsNull)
{
    CManualLoop loop;
    CFakeStringSource source;
    source.SetText(nullptr);
    CConstCaptureStringTimerProxy proxy(source, loop.Timers());
    ASSERT_NE(proxy.Get(), nullptr);
    EXPECT_STREQ(proxy.Get(), "");

    // nullptr in the sequence checks the same rule on a tick, and "" checks that an empty text
    // stays empty.
    const char* texts[] = {"spectrum", nullptr, "", "again"};
    for (const char* text : texts) {
        source.SetText(text);
        loop.RunMs(50);
        ASSERT_NE(proxy.Get(), nullptr);
        EXPECT_STREQ(proxy.Get(), text != nullptr ? text : "");
    }
}

TEST(ConstCaptureObjectTimerProxyTest, AMissingFunctionShowsTheNeutralOne)
{
    CManualLoop loop;
    CFakeCurveSource curveSource;
    // Without a function the curve proxy holds the identity, so Evaluate(7) gives 7 until a tick
    // copies the level-2 function.
    curveSource.SetMissing();
    CConstCaptureCurveTimerProxy curve(curveSource, loop.Timers());
    EXPECT_EQ(curve.Get().Evaluate(7.0f), 7.0f) << "the identity";
    curveSource.SetLevel(2.0f);
    loop.RunMs(50);
    EXPECT_EQ(curve.Get().Evaluate(7.0f), 2.0f);

    CFakeSurfaceSource surfaceSource;
    surfaceSource.SetLevel(5.0f);
    // The surface source holds level 5, so its copy evaluates to 5 at the point checked.
    CConstCaptureSurfaceTimerProxy surface(surfaceSource, loop.Timers());
    EXPECT_EQ(surface.Get().Evaluate(1.0f, 2.0f), 5.0f);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
