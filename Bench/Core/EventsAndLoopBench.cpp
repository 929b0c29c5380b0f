#include "Core/Command.h"
#include "Core/EventProvider.h"
#include "Core/MTEventProvider.h"
#include "Core/MessageLoopThread.h"

#include <vector>

#include <benchmark/benchmark.h>

namespace {

using Zephal::Core::ICommand;

class CBump : public ICommand
{
public:
    void Execute() override { benchmark::DoNotOptimize(++count); }
    long count = 0;
};

// Notifying a provider with a handful of listeners: the path every value change takes.
template <class P>
void NotifyListeners(benchmark::State& state)
{
    P provider;
    std::vector<CBump> listeners(static_cast<size_t>(state.range(0)));
    for (CBump& listener : listeners)
        provider.AddListener(&listener);
    for (auto _ : state)
        provider.Notify();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_TEMPLATE(NotifyListeners, Zephal::Core::CEventProvider)->Arg(1)->Arg(8);
BENCHMARK_TEMPLATE(NotifyListeners, Zephal::System::CMTEventProvider)->Arg(1)->Arg(8);

// A round trip through the message loop: queue, wake the worker, run, signal the sender.
void SendToMessageLoop(benchmark::State& state)
{
    Zephal::System::CMessageLoopThread loop;
    CBump command;
    for (auto _ : state)
        loop.Send(&command, false);
}
BENCHMARK(SendToMessageLoop);

// Posting owned commands, then waiting for the whole batch.
void PostBatchToMessageLoop(benchmark::State& state)
{
    Zephal::System::CMessageLoopThread loop;
    CBump command;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            loop.Post(new CBump, true);
        loop.Send(&command, false);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(PostBatchToMessageLoop);

}  // namespace
