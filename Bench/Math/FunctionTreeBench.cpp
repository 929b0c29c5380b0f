// Evaluating a ten-node function tree, per call:
//   proxy( combination( composition(sin, square), combination(exp, 0.5, max), difference ) )
// against the same expression written directly over the library functions.

#include "Math/BinaryFunction.h"
#include "Math/Constant.h"
#include "Math/Function.h"
#include "Math/FunctionProxy.h"
#include "Math/FunctionsCombination.h"
#include "Math/FunctionsComposition.h"
#include "Math/FunctionsLibrary.h"

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

using namespace Zephal::Math;

std::unique_ptr<IFunction> MakeTenNodeTree()
{
    auto* composition = new CFunctionsComposition(2, true);
    composition->SetAt(0, GetSinFunction()->Clone());
    composition->SetAt(1, GetSquareFunction()->Clone());
    auto* exponential = new CFunctionsCombination(GetExpFunction()->Clone(), new CConstantFunction(0.5f),
                                                  GetMaxFunction()->Clone(), true);
    auto* root = new CFunctionsCombination(composition, exponential, GetDifferenceFunction()->Clone(), true);
    return std::make_unique<CFunctionProxy>(root, true);
}

std::vector<float> Inputs()
{
    // 1024 inputs evenly spaced from -4 up to but not including 4, in steps of 8/1024 = 0.0078125:
    // index 0 gives -4.0 and index 1023 gives 3.9921875.
    std::vector<float> inputs(1024);
    for (size_t i = 0; i < inputs.size(); ++i)
        inputs[i] = -4.0f + 8.0f * static_cast<float>(i) / static_cast<float>(inputs.size());
    return inputs;
}

void BM_TenNodeFunctionTree(benchmark::State& state)
{
    // The tree and inputs are built before the timed loop, so only evaluation is measured.
    const auto tree = MakeTenNodeTree();
    const std::vector<float> inputs = Inputs();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tree->Evaluate(inputs[i]));
        // Masking with size - 1 wraps 1023 back to 0 and visits every input only because 1024 is a
        // power of two. Another size would still stay in bounds but would skip inputs.
        i = (i + 1) & (inputs.size() - 1);
    }
    // Each iteration evaluates one input, so items per second counts evaluations.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TenNodeFunctionTree);

void BM_SameExpressionDirect(benchmark::State& state)
{
    namespace Library = FunctionsLibrary;
    const std::vector<float> inputs = Inputs();
    size_t i = 0;
    for (auto _ : state) {
        const float x = inputs[i];
        const float left = Library::Square(Library::Sin(x));
        const float right = Library::Max(Library::Exp(x), 0.5f);
        benchmark::DoNotOptimize(Library::Difference(left, right));
        // Same wrap as the tree side, so both benchmarks walk identical inputs in identical order.
        i = (i + 1) & (inputs.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SameExpressionDirect);

}  // namespace
