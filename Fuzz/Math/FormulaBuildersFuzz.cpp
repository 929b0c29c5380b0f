// Feeds arbitrary bytes to every formula builder, then uses what they build: evaluation, clones,
// and every parameter set by name. Nothing may crash or leak, the forms must agree, and the
// compiled evaluation must give the very values of the tree it was compiled from.
#include "Math/BinaryFunction.h"
#include "Math/BinaryFunctionComposition.h"
#include "Math/BinaryFunctionsCombination.h"
#include "Math/FormulaBuilders.h"
#include "Math/Function.h"
#include "Math/FunctionsCombination.h"
#include "Math/FunctionsComposition.h"
#include "Math/support/TreeWalk.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Zephal::Math;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool Same(float a, float b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

bool SameBits(float a, float b)
{
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

using MathTests::TreeWalkOf;

std::vector<std::string> Names(Zephal::Containers::IConstValueIterator<const char*>* iterator)
{
    std::unique_ptr<Zephal::Containers::IConstValueIterator<const char*>> owned(iterator);
    std::vector<std::string> names;
    for (owned->First(); !owned->IsDone(); owned->Next())
        names.emplace_back(owned->GetValue());
    return names;
}

// Sets every parameter of every kind, twice for the functions (the first clone must die once).
template <class T>
void SetEveryParameter(TIParametrizedFunction<T>& parametrized)
{
    for (const std::string& name : Names(parametrized.GetConstantParameterNames()))
        Check(parametrized.SetConstantParameter(name.c_str(), 0.5f));
    for (const std::string& name : Names(parametrized.GetFunctionParameterNames())) {
        Check(parametrized.SetFunctionParameter(name.c_str(), *GetSinFunction()));
        Check(parametrized.SetFunctionParameter(name.c_str(), *GetAbsFunction()));
    }
    for (const std::string& name : Names(parametrized.GetBinaryFunctionParameterNames())) {
        Check(parametrized.SetBinaryFunctionParameter(name.c_str(), *GetProductFunction()));
        Check(parametrized.SetBinaryFunctionParameter(name.c_str(), *GetMaxFunction()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The builders take NUL-terminated texts.
    const std::string text(data != nullptr ? reinterpret_cast<const char*>(data) : "", size);
    const char* formula = text.c_str();
    const float xs[] = {0.0f, 1.5f, -2.0f};

    std::unique_ptr<IConstant> constant(CreateConstantFromFormula(formula));
    std::unique_ptr<IFunction> function(CreateFunctionFromFormula(formula, "x"));
    std::unique_ptr<TIParametrizedFunction<IConstant>> parametrizedConstant(
        CreateParametrizedConstantFromFormula(formula));
    std::unique_ptr<TIParametrizedFunction<IFunction>> parametrizedFunction(
        CreateParametrizedFunctionFromFormula(formula, "x"));
    std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> surface(
        CreateParametrizedBinaryFunctionFromFormula(formula, "x", "y"));

    // Whatever a stricter form builds, the looser forms build too, with the same values.
    if (constant != nullptr) {
        Check(function != nullptr && parametrizedConstant != nullptr);
        std::unique_ptr<IConstant> clone(constant->Clone());
        Check(Same(clone->Evaluate(), constant->Evaluate()));
        Check(Same(function->Evaluate(3.0f), constant->Evaluate()));
        Check(Same(parametrizedConstant->GetFunction()->Evaluate(), constant->Evaluate()));
    }
    if (function != nullptr) {
        Check(parametrizedFunction != nullptr && surface != nullptr);
        std::unique_ptr<IFunction> clone(function->Clone());
        for (float x : xs) {
            Check(Same(clone->Evaluate(x), function->Evaluate(x)));
            Check(Same(parametrizedFunction->GetFunction()->Evaluate(x), function->Evaluate(x)));
            Check(Same(surface->GetFunction()->Evaluate(x, 7.0f), function->Evaluate(x)));
        }
    }
    if (parametrizedConstant != nullptr) {
        Check(parametrizedFunction != nullptr);
        SetEveryParameter(*parametrizedConstant);
        parametrizedConstant->GetFunction()->Evaluate();
    }
    if (parametrizedFunction != nullptr) {
        Check(surface != nullptr);
        SetEveryParameter(*parametrizedFunction);
        const std::unique_ptr<IFunction> walk = TreeWalkOf(*parametrizedFunction->GetFunction());
        for (float x : xs)
            Check(SameBits(parametrizedFunction->GetFunction()->Evaluate(x), walk->Evaluate(x)));
        std::unique_ptr<IFunction> clone(parametrizedFunction->GetFunction()->Clone());
        // A clone owns copies of the parameters' functions: it outlives the original.
        parametrizedFunction.reset();
        clone->Evaluate(1.0f);
    }
    if (surface != nullptr) {
        SetEveryParameter(*surface);
        const std::unique_ptr<IBinaryFunction> walk = TreeWalkOf(*surface->GetFunction());
        for (float x : xs)
            Check(SameBits(surface->GetFunction()->Evaluate(x, -x), walk->Evaluate(x, -x)));
    }
    return 0;
}
