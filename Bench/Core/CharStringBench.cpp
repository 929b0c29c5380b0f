// Strings grow by half, so building a text by appending is linear; keys are formatted into a
// reserved block; wildcard matching backtracks only over its last star.
#include "Core/CharString.h"
#include "Core/IntToString.h"
#include "Core/TextHelpers.h"

#include <string>

#include <benchmark/benchmark.h>

namespace {

using Zephal::Core::CCharString;

// Each iteration starts from an empty string and appends count single characters, so every
// reallocation along the way is timed; items processed counts characters, so the rate shows
// whether the cost per character stays flat as count grows.
void AppendCharacters(benchmark::State& state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        CCharString text;
        for (int i = 0; i < count; ++i)
            text.AppendBuffer("x", 1);
        benchmark::DoNotOptimize(text.GetString());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
// Range steps by Google Benchmark's default multiplier of 8, from 64 up to 65536 characters.
BENCHMARK(AppendCharacters)->Range(64, 1 << 16);

// The index and key strings outlive the loop, so their storage is reused; i rises every iteration,
// so the key lengthens as i gains digits, e.g. "item9" then "item10".
void IndexedKeys(benchmark::State& state)
{
    CCharString index;
    CCharString key;
    int i = 0;
    for (auto _ : state) {
        Zephal::CoreUtilities::IntToString(i++, index, false);
        key.Assign("item", false);
        key.AppendString(index);
        benchmark::DoNotOptimize(key.GetString());
    }
}
BENCHMARK(IndexedKeys);

void FormatIntoReservedRoom(benchmark::State& state)
{
    // Room for 50 characters is reserved before timing, so formatting is measured without growing
    // the buffer.
    CCharString text;
    text.Reserve(50, false);
    double value = 0.5;
    for (auto _ : state) {
        text.Format("%.3f dB", value);
        value += 0.25;
        benchmark::DoNotOptimize(text.GetString());
    }
}
BENCHMARK(FormatIntoReservedRoom);

// A text of only 'a's can never match a pattern ending in 'b', so every attempt runs to failure;
// the text length is the range argument.
void WildcardWorstCase(benchmark::State& state)
{
    const std::string text(size_t(state.range(0)), 'a');
    const std::string pattern = "*a*a*b";
    for (auto _ : state)
        benchmark::DoNotOptimize(Zephal::CoreUtilities::WildcardMatch(text.c_str(), pattern.c_str(), true, '\0'));
}
BENCHMARK(WildcardWorstCase)->Range(16, 1024);

}  // namespace
