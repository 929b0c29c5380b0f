// The cost of one undo step of a large state, where only one value changed: one serialisation
// pass and one new value, everything else shared with the snapshot before.
#include "Core/DataStream.h"
#include "Core/HistoryManager.h"
#include "Core/Serializable.h"

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

using namespace Zephal::Serialization;

// The large state to snapshot: count floats, all starting at 0.5, each written and read under its
// own key "value0", "value1" and so on.
class CLargeState : public ISerializable
{
public:
    explicit CLargeState(int count) : m_Values(static_cast<size_t>(count), 0.5f)
    {
        for (int i = 0; i < count; ++i)
            m_Names.push_back("value" + std::to_string(i));
    }
    bool Serialize(IWriteDataStream& stream) const override
    {
        // Values are combined with &=, so one failed write makes the result false while the
        // remaining values are still written.
        bool ok = true;
        for (size_t i = 0; i < m_Values.size(); ++i)
            ok &= stream.WriteFloat(m_Names[i].c_str(), m_Values[i]);
        return ok;
    }
    bool DeSerialize(const IReadDataStream& stream) override
    {
        bool ok = true;
        for (size_t i = 0; i < m_Values.size(); ++i)
            ok &= stream.ReadFloat(m_Names[i].c_str(), m_Values[i]);
        return ok;
    }
    // The step wraps at the value count, so with 1000 values step 1005 changes value 5; the count
    // must be positive.
    void Change(int step) { m_Values[static_cast<size_t>(step) % m_Values.size()] += 1.0f; }

private:
    std::vector<std::string> m_Names;
    std::vector<float> m_Values;
};

// Every iteration changes exactly one value, then stores, so each stored state differs from the
// previous one in a single float.
void StoreOneChange(benchmark::State& state)
{
    CLargeState object(static_cast<int>(state.range(0)));
    CIncrementalHistoryManager history(&object);
    history.SetMaxStates(128);
    int step = 0;
    for (auto _ : state) {
        object.Change(step++);
        history.StoreState();
    }
}
BENCHMARK(StoreOneChange)->Arg(100)->Arg(1000);

// One state is stored before timing, so every timed store meets a state identical to the last one.
void StoreUnchanged(benchmark::State& state)
{
    CLargeState object(static_cast<int>(state.range(0)));
    CIncrementalHistoryManager history(&object);
    history.StoreState();
    for (auto _ : state)
        history.StoreState();
}
BENCHMARK(StoreUnchanged)->Arg(100)->Arg(1000);

// Two stored states, differing only in value 0, give Undo and Redo a step to move across; each
// iteration ends where it began.
void UndoRedo(benchmark::State& state)
{
    CLargeState object(static_cast<int>(state.range(0)));
    CIncrementalHistoryManager history(&object);
    history.StoreState();
    object.Change(0);
    history.StoreState();
    for (auto _ : state) {
        history.Undo();
        history.Redo();
    }
}
BENCHMARK(UndoRedo)->Arg(100)->Arg(1000);

}  // namespace
