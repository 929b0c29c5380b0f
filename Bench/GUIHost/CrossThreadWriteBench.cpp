// A parameter written through a cross-thread proxy, with the source's clamped echo carried back to
// the proxy's users, beside the least that crosses the same threads: the same SetValue sent to the
// source's thread and one post back that copies the stored value for the users.
#include "Core/MessageLoopThread.h"
#include "DataModel/CaptureParam.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Loop/RunLoopInvoker.h"
#include "GUIHost/CallCommand.h"
#include "GUIHost/CaptureValueMTProxy.h"

#include "Support/PairedRun.h"

#include <deque>
#include <memory>

#include <benchmark/benchmark.h>

namespace {

using namespace Zephal;
using namespace Zephal::DataModel;
using namespace Zephal::DataModel::Objects;

constexpr int kTurnSteps = 200;
// Written in turn; the source keeps 0 to 10, so each write is clamped and changes the source.
constexpr float kWrites[] = {12.0f, -2.0f};

// An invoker of the benchmark's own thread: a send runs at once, a post waits for RunPosted. With it
// both sides' whole work runs on the measured thread.
class CSameThreadInvoker : public System::IThreadInvoker
{
public:
    ~CSameThreadInvoker() override { RunPosted(); }
    bool Send(Core::ICommand* command, bool deleteAfter) override
    {
        command->Execute();
        if (deleteAfter)
            delete command;
        return true;
    }
    bool Post(Core::ICommand* command, bool deleteAfter) override
    {
        m_Posted.push_back({command, deleteAfter});
        return true;
    }
    void RunPosted()
    {
        while (!m_Posted.empty()) {
            const auto [command, owned] = m_Posted.front();
            m_Posted.pop_front();
            command->Execute();
            if (owned)
                delete command;
        }
    }

private:
    std::deque<std::pair<Core::ICommand*, bool>> m_Posted;
};

// The two sides over one pair of invokers; runUsers runs what was posted to the users' thread.
template <class RunUsers>
void RunWrites(benchmark::State& state, System::IThreadInvoker& users, System::IThreadInvoker& owner, RunUsers runUsers)
{
    CCaptureParam proxied;
    CCaptureParam direct;
    for (CCaptureParam* source : {&proxied, &direct})
        source->GetParamInfo().SetMax(10.0f);
    CCaptureParamMTProxy proxy(proxied, &users, &owner);
    float directShown = 0.0f;
    int proxyWrite = 0;
    int directWrite = 0;

    auto throughProxy = [&] {
        proxy.Set(kWrites[proxyWrite++ & 1]);
        runUsers();
    };
    auto sentAndPosted = [&] {
        const float value = kWrites[directWrite++ & 1];
        auto write = TCallCommand([&, value] {
            direct.Set(value);
            const float stored = direct.Get();
            users.Post(new TCallCommand([&directShown, stored] { directShown = stored; }), true);
        });
        owner.Send(&write, false);
        runUsers();
    };
    const Bench::CPairedSeconds seconds = Bench::RunPaired(state, kTurnSteps, throughProxy, sentAndPosted);
    if (proxy.Get() != directShown || proxy.Get() != proxied.Get() || proxyWrite != directWrite)
        state.SkipWithError("the proxy and the direct write ended on different values");
    Bench::SetPairedCounters(state, seconds, kTurnSteps, "proxy_ms", "direct_ms");
}

// The users' thread runs a run loop; the source lives on a message-loop thread. The ratio is of the
// users' thread's CPU time: the owner thread's share is measured by the next benchmark.
void BM_CrossThreadWriteAndEcho(benchmark::State& state)
{
    auto loop = std::make_shared<Desktop::CRunLoop>();
    Desktop::CRunLoopInvoker users(loop);
    System::CMessageLoopThread owner;
    RunWrites(state, users, owner, [&] { loop->RunOnce(); });
}
BENCHMARK(BM_CrossThreadWriteAndEcho)->Unit(benchmark::kMicrosecond);

// The same work with both invokers on the measured thread, so that every instruction of both sides,
// the source's side included, is counted.
void BM_CrossThreadWriteAndEchoOneThread(benchmark::State& state)
{
    CSameThreadInvoker users;
    CSameThreadInvoker owner;
    RunWrites(state, users, owner, [&] { users.RunPosted(); });
}
BENCHMARK(BM_CrossThreadWriteAndEchoOneThread)->Unit(benchmark::kMicrosecond);

}  // namespace
