#include "DataModel/CaptureCurve.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/CaptureString.h"
#include "DataModel/CaptureSurface.h"
#include "GUIHost/CaptureValueMTProxy.h"
#include "GUIHost/ModelObjectsExposure.h"
#include "GUIHost/ObjectMTProxy.h"
#include "Math/Constant.h"
#include "SkinParser/ObjectLookup.h"

#include "Support/EventRecorders.h"
#include "support/TwoThreads.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal;
using namespace Zephal::DataModel;
using namespace Zephal::DataModel::Objects;
using Zephal::GUIHostTesting::CTwoThreads;
using Zephal::TestSupport::CChangeCounter;
using Entries = std::vector<std::string>;

// Records what a proxy tells its users, in order: "value <shown value>", "begin", "end". Every entry
// is made on the users' thread, since that is the only thread a proxy notifies on.
class CProxyJournal
{
public:
    template <class Proxy>
    void Listen(Proxy& proxy, std::function<std::string()> shown)
    {
        const std::thread::id users = std::this_thread::get_id();
        auto record = [this, users](std::string entry) {
            EXPECT_EQ(std::this_thread::get_id(), users) << "notified off the users' thread";
            m_Entries.push_back(std::move(entry));
        };
        m_Listeners.push_back(std::make_unique<CChangeCounter>([record, shown] { record("value " + shown()); }));
        proxy.GetValueChangedEvent().AddListener(m_Listeners.back().get());
        m_Listeners.push_back(std::make_unique<CChangeCounter>([record] { record("begin"); }));
        proxy.GetBeginCaptureEvent().AddListener(m_Listeners.back().get());
        m_Listeners.push_back(std::make_unique<CChangeCounter>([record] { record("end"); }));
        proxy.GetEndCaptureEvent().AddListener(m_Listeners.back().get());
    }
    Entries Take()
    {
        Entries entries;
        entries.swap(m_Entries);
        return entries;
    }

private:
    std::vector<std::unique_ptr<CChangeCounter>> m_Listeners;
    Entries m_Entries;
};

std::string Text(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A parameter 0 to 10 on the owner thread and a writable proxy of it on the users' thread.
struct CParamRig
{
    explicit CParamRig(float initial = 0.0f)
    {
        source.GetParamInfo().SetMax(10.0f);
        source.Set(initial);
        source.GetValueSetEvent().AddListener(&sourceSets);
        proxy = std::make_unique<CCaptureParamMTProxy>(source, threads.Users(), &threads.Owner());
        journal.Listen(*proxy, [this] { return Text(proxy->Get()); });
    }
    ~CParamRig() { proxy.reset(); }
    float SourceValue()
    {
        float value = 0.0f;
        threads.OnOwner([&] { value = source.Get(); });
        return value;
    }

    CTwoThreads threads;
    CCaptureParam source;
    CChangeCounter sourceSets;
    std::unique_ptr<CCaptureParamMTProxy> proxy;
    CProxyJournal journal;
};

// Changes made on the owner thread before the users' thread runs, and what the users then see.
TEST(MTProxyThreadsTest, SourceChangesReachTheUsersAsTheirLastStateOnly)
{
    struct CCase
    {
        const char* name;
        std::function<void(CCaptureParam&)> onOwner;
        Entries seen;
        float shown;
        bool captured;
    } cases[] = {
        {"three changes show the last", [](CCaptureParam& p) { p.Set(1), p.Set(2), p.Set(3); }, {"value 3"}, 3, false},
        {"a change back notifies nobody", [](CCaptureParam& p) { p.Set(4), p.Set(0); }, {}, 0, false},
        {"a capture begun and ended notifies nobody",
         [](CCaptureParam& p) { p.BeginCapture(), p.EndCapture(); },
         {},
         0,
         false},
        {"a capture begun, then a change",
         [](CCaptureParam& p) { p.BeginCapture(), p.Set(5); },
         {"begin", "value 5"},
         5,
         true},
    };
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.name);
        CParamRig rig;
        rig.threads.OnOwner([&] { test.onOwner(rig.source); });
        EXPECT_EQ(rig.journal.Take(), Entries{}) << "nothing before the users' thread runs";
        EXPECT_EQ(rig.proxy->Get(), 0.0f);
        rig.threads.RunUsers();
        EXPECT_EQ(rig.journal.Take(), test.seen);
        EXPECT_EQ(rig.proxy->Get(), test.shown);
        EXPECT_EQ(rig.proxy->IsCaptured(), test.captured);
        EXPECT_EQ(rig.threads.PendingOnUsers(), 0u);
    }
}

// A write notifies at once when the shown value changes; the source's own reaction (clamping) comes
// back later as an update.
TEST(MTProxyThreadsTest, AParameterWriteShowsTheValueAtOnceAndTheSourcesReactionAfterwards)
{
    struct CCase
    {
        const char* name;
        float initial;
        float write;
        Entries atOnce;
        Entries later;
        float shown;
    } cases[] = {
        {"inside the range", 2, 5, {"value 5"}, {}, 5},
        {"above the maximum", 2, 15, {"value 15"}, {"value 10"}, 10},
        {"below the minimum", 2, -3, {"value -3"}, {"value 0"}, 0},
        // The source is at the bound already: it announces nothing, and is read back.
        {"above a source at its maximum", 10, 15, {"value 15"}, {"value 10"}, 10},
        {"the current value", 2, 2, {}, {}, 2},
    };
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.name);
        CParamRig rig(test.initial);
        rig.proxy->Set(test.write);
        EXPECT_EQ(rig.journal.Take(), test.atOnce);
        EXPECT_EQ(rig.sourceSets.GetCount(), 1) << "every write reaches the source";
        EXPECT_EQ(rig.SourceValue(), test.shown);
        rig.threads.RunUsers();
        EXPECT_EQ(rig.journal.Take(), test.later);
        EXPECT_EQ(rig.proxy->Get(), test.shown);
        rig.threads.RunUsers();
        EXPECT_EQ(rig.journal.Take(), Entries{});
    }
}

TEST(MTProxyThreadsTest, CaptureGesturesAreShownAtOnceAndReachTheSource)
{
    CParamRig rig;
    auto sourceCaptured = [&] {
        bool captured = false;
        rig.threads.OnOwner([&] { captured = rig.source.IsCaptured(); });
        return captured;
    };
    rig.proxy->BeginCapture();
    EXPECT_EQ(rig.journal.Take(), Entries{"begin"});
    EXPECT_TRUE(rig.proxy->IsCaptured());
    EXPECT_TRUE(sourceCaptured());
    rig.proxy->BeginCapture();
    rig.proxy->Set(4);
    rig.proxy->EndCapture();
    EXPECT_EQ(rig.journal.Take(), (Entries{"value 4", "end"}));
    EXPECT_FALSE(sourceCaptured());
    rig.threads.RunUsers();
    EXPECT_EQ(rig.journal.Take(), Entries{}) << "the source's echoes post nothing";

    // Captured by someone on the owner thread: a begin from the proxy, already showing it, tells nobody.
    rig.threads.OnOwner([&] { rig.source.BeginCapture(); });
    rig.threads.RunUsers();
    EXPECT_EQ(rig.journal.Take(), Entries{"begin"});
    rig.proxy->BeginCapture();
    EXPECT_EQ(rig.journal.Take(), Entries{});
    EXPECT_TRUE(sourceCaptured());
}

TEST(MTProxyThreadsTest, AProxyBuiltOverACapturedSourceIsCapturedAtOnce)
{
    CTwoThreads threads;
    CCaptureParam param;
    CCaptureCurve curve;
    param.BeginCapture();
    curve.BeginCapture();
    CConstCaptureParamMTProxy paramProxy(param, threads.Users(), &threads.Owner());
    CConstCaptureCurveMTProxy curveProxy(curve, threads.Users(), &threads.Owner());
    EXPECT_TRUE(paramProxy.IsCaptured());
    EXPECT_TRUE(curveProxy.IsCaptured());
    CProxyJournal journal;
    journal.Listen(paramProxy, [] { return std::string(); });
    threads.RunUsers();
    EXPECT_EQ(journal.Take(), Entries{});
}

float Level(const Math::IFunction& function)
{
    return function.Evaluate(0.5f);
}
float Level(const Math::IBinaryFunction& function)
{
    return function.Evaluate(0.5f, 0.5f);
}

// Curves and surfaces: one clone per change on the owner thread, at most one update queued, and a
// write that notifies only when the source's change has come back.
template <class Source, class Proxy, class Function>
void CheckFunctionProxy()
{
    CTwoThreads threads;
    Source source;
    auto proxy = std::make_unique<Proxy>(source, threads.Users(), &threads.Owner());
    CProxyJournal journal;
    journal.Listen(*proxy, [] { return std::string("changed"); });

    threads.OnOwner([&] {
        for (float level : {1.0f, 2.0f, 3.0f})
            source.Set(Function(level));
    });
    EXPECT_EQ(threads.PendingOnUsers(), 1u) << "at most one update queued";
    threads.RunUsers();
    EXPECT_EQ(journal.Take(), Entries{"value changed"});
    EXPECT_EQ(Level(proxy->Get()), 3.0f);

    proxy->Set(Function(7.0f));
    EXPECT_EQ(journal.Take(), Entries{}) << "no notification before the echo";
    EXPECT_EQ(Level(proxy->Get()), 7.0f) << "the written value is shown at once";
    threads.RunUsers();
    EXPECT_EQ(journal.Take(), Entries{"value changed"});
    EXPECT_EQ(Level(proxy->Get()), 7.0f);

    // The shown function itself given back: cloned before the old clone goes (ASan).
    proxy->Set(proxy->Get());
    threads.RunUsers();
    EXPECT_EQ(Level(proxy->Get()), 7.0f);
    float sourceLevel = 0.0f;
    threads.OnOwner([&] { sourceLevel = Level(source.Get()); });
    EXPECT_EQ(sourceLevel, 7.0f);
    proxy.reset();
}

TEST(MTProxyThreadsTest, CurveAndSurfaceProxiesShowTheLatestCloneAndNotifyAfterTheEcho)
{
    {
        SCOPED_TRACE("curve");
        CheckFunctionProxy<CCaptureCurve, CCaptureCurveMTProxy, Math::CConstantFunction>();
    }
    {
        SCOPED_TRACE("surface");
        CheckFunctionProxy<CCaptureSurface, CCaptureSurfaceMTProxy, Math::CConstantBinaryFunction>();
    }
}

TEST(MTProxyThreadsTest, AStringProxyShowsTheLastTextAndAWriteOfTheSameTextNotifiesNobody)
{
    CTwoThreads threads;
    CCaptureString source;
    source.Set("first");
    auto proxy = std::make_unique<CCaptureStringMTProxy>(source, threads.Users(), &threads.Owner());
    CProxyJournal journal;
    journal.Listen(*proxy, [&] { return std::string(proxy->Get()); });
    EXPECT_STREQ(proxy->Get(), "first");

    threads.OnOwner([&] { source.Set("a"), source.Set("b"), source.Set("c"); });
    threads.RunUsers();
    EXPECT_EQ(journal.Take(), Entries{"value c"});
    threads.OnOwner([&] { source.Set("d"), source.Set("c"); });
    threads.RunUsers();
    EXPECT_EQ(journal.Take(), Entries{});

    proxy->Set("written");
    EXPECT_EQ(journal.Take(), Entries{"value written"});
    proxy->Set(proxy->Get());
    proxy->Set(nullptr);
    EXPECT_EQ(journal.Take(), Entries{"value "}) << "no text shows as \"\"";
    threads.RunUsers();
    EXPECT_EQ(journal.Take(), Entries{});
    std::string sourceText;
    threads.OnOwner([&] { sourceText = source.Get(); });
    EXPECT_EQ(sourceText, "");
    proxy.reset();
}

// A proxy destroyed while its update and capture-state commands wait on the users' thread: they
// run later and do nothing (AddressSanitizer sees any use of the freed proxy).
TEST(MTProxyThreadsTest, CommandsQueuedForADestroyedProxyDoNothing)
{
    CTwoThreads threads;
    CCaptureParam param;
    param.GetParamInfo().SetMax(10.0f);
    CCaptureCurve curve;
    CCaptureString text;
    CChangeCounter notified;
    {
        CCaptureParamMTProxy paramProxy(param, threads.Users(), &threads.Owner());
        CConstCaptureCurveMTProxy curveProxy(curve, threads.Users(), &threads.Owner());
        CConstCaptureStringMTProxy textProxy(text, threads.Users(), &threads.Owner());
        paramProxy.GetValueChangedEvent().AddListener(&notified);
        paramProxy.GetBeginCaptureEvent().AddListener(&notified);
        curveProxy.GetValueChangedEvent().AddListener(&notified);
        textProxy.GetValueChangedEvent().AddListener(&notified);
        threads.OnOwner([&] {
            param.Set(5.0f);
            param.BeginCapture();
            curve.Set(Math::CConstantFunction(2.0f));
            text.Set("queued");
        });
        EXPECT_EQ(threads.PendingOnUsers(), 4u);
    }
    // Behind them, each proxy's release of what its commands read.
    EXPECT_EQ(threads.RunUsers(), 4 + 3) << "the commands still run";
    EXPECT_EQ(notified.GetCount(), 0);
    // The sources have no listener left.
    threads.OnOwner([&] {
        param.Set(6.0f);
        curve.Set(Math::CConstantFunction(3.0f));
        text.Set("later");
    });
    EXPECT_EQ(threads.PendingOnUsers(), 0u);
}

// Deadlock rule: the owner thread only posts to the users' thread, never sends. Proxies are built
// and destroyed while the owner thread is busy and while it posts to the users' thread: the users'
// thread waits its turn and the posted work arrives.
TEST(MTProxyThreadsTest, ProxiesAreBuiltAndDestroyedWhileTheOwnerThreadIsBusy)
{
    CTwoThreads threads;
    CCaptureParam param;
    param.GetParamInfo().SetMax(100.0f);
    std::atomic<int> postedToUsers{0};
    auto busy = [&](float value) {
        return new TCallCommand([&, value] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            param.Set(value);
            threads.Users()->Post(new TCallCommand([&] { ++postedToUsers; }), true);
        });
    };
    for (int round = 0; round < 5; ++round) {
        threads.Owner().Post(busy(static_cast<float>(round + 1)), true);
        auto proxy = std::make_unique<CConstCaptureParamMTProxy>(param, threads.Users(), &threads.Owner());
        EXPECT_EQ(proxy->Get(), static_cast<float>(round + 1)) << "connected after the busy command";
        threads.Owner().Post(busy(50.0f + static_cast<float>(round)), true);
        proxy.reset();
    }
    threads.OnOwner([] {});
    threads.Loop().RunUntil([&] { return postedToUsers.load() == 10; });
    EXPECT_EQ(postedToUsers.load(), 10);
}

// Both threads at once: the owner thread changes the sources command by command while the users'
// thread reads, writes and runs its updates. When both are idle, the proxies show the sources.
TEST(MTProxyThreadsTest, ConcurrentChangesAndWritesEndOnTheSourcesState)
{
    CTwoThreads threads;
    CCaptureParam param;
    param.GetParamInfo().SetMax(1000.0f);
    CCaptureCurve curve;
    CCaptureString text;
    CCaptureParamMTProxy paramProxy(param, threads.Users(), &threads.Owner());
    CCaptureCurveMTProxy curveProxy(curve, threads.Users(), &threads.Owner());
    CCaptureStringMTProxy textProxy(text, threads.Users(), &threads.Owner());

    constexpr int kChanges = 600;
    for (int i = 0; i < kChanges; ++i) {
        threads.Owner().Post(new TCallCommand([&, i] {
                                 param.Set(static_cast<float>(i % 700));
                                 curve.Set(Math::CConstantFunction(static_cast<float>(i)));
                                 text.Set(std::to_string(i).c_str());
                                 if (i % 7 == 0)
                                     param.BeginCapture();
                                 if (i % 7 == 3)
                                     param.EndCapture();
                             }),
                             true);
        if (i % 50 == 0) {
            paramProxy.Set(static_cast<float>(i));
            curveProxy.Set(Math::CConstantFunction(-1.0f));
            textProxy.Set("from the users");
        }
        threads.RunUsers();
        (void)paramProxy.Get();
        (void)curveProxy.Get().Evaluate(0.0f);
        (void)std::string(textProxy.Get());
    }
    threads.OnOwner([] {});
    threads.RunUsers();
    float sourceValue = 0.0f;
    bool sourceCaptured = false;
    threads.OnOwner([&] {
        sourceValue = param.Get();
        sourceCaptured = param.IsCaptured();
    });
    EXPECT_EQ(paramProxy.Get(), sourceValue);
    EXPECT_EQ(paramProxy.IsCaptured(), sourceCaptured);
    EXPECT_EQ(curveProxy.Get().Evaluate(0.0f), static_cast<float>(kChanges - 1));
    EXPECT_STREQ(textProxy.Get(), std::to_string(kChanges - 1).c_str());
}

// A model on the message-loop thread exposes its objects to a model on the users' thread.
TEST(MTProxyThreadsTest, ExposedObjectsOfAModelOnTheOwnerThreadFollowItOnTheUsersThread)
{
    CTwoThreads threads;
    SkinEngine::CSkinModel source(&threads.Owner(), &threads.Owner(), nullptr);
    SkinEngine::CSkinModel target(nullptr, threads.Users(), nullptr);
    CCaptureParam* gain = nullptr;
    threads.OnOwner([&] {
        source.SetName("model");
        gain = new CCaptureParam();
        gain->GetParamInfo().SetMax(24.0f);
        source.RegisterParam("gain", gain, 7, 1);
        source.Expose("gain");
    });

    EXPECT_TRUE(Audio::Plugin::ExposeModelObjectsMT(target, source, nullptr));
    SkinEngine::CParameter* shown = SkinEngine::FindParameter(&target.GetObjects(), "model.gain", false);
    ASSERT_NE(shown, nullptr);
    threads.OnOwner([&] { gain->Set(12.0f); });
    threads.RunUsers();
    EXPECT_EQ(shown->Get(), 12.0f);
    shown->Set(30.0f);
    threads.RunUsers();
    EXPECT_EQ(shown->Get(), 24.0f);
    target.Clear();
    threads.OnOwner([&] { source.Clear(); });
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
