// Reads lookup-table and swept functions from untrusted XML text: as held objects through the
// registry and straight into each class. Whatever the text, reading, evaluating, cloning and
// writing back must stay within bounds and leak nothing.
#include "Core/MemDataObject.h"
#include "Core/TypeSerializer.h"
#include "Core/XmlDataObject.h"
#include "Math/CircularLUTFunction.h"
#include "Math/DeprecatedCircularLUTFunction.h"
#include "Math/LUTFunction.h"
#include "Math/StaticClasses.h"
#include "Math/SweptCurvesFunction.h"
#include "Math/SweptValues.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

namespace {

using namespace Zephal::Math;
using Zephal::Serialization::CMemDataObject;
using Zephal::Serialization::CXmlDataObject;
using Zephal::Serialization::TRuntimeDeSerializer;

const float Probes[] = {-std::numeric_limits<float>::infinity(), -1e30f, -2, -0.5f, 0, 0.25f, 1, 3, 1e30f,
                        std::numeric_limits<float>::quiet_NaN()};

// Every function read is evaluated at each of the ten probes: both infinities, NaN, ±1e30 and
// ordinary values around zero.
void Exercise(const IFunction& function)
{
    for (float x : Probes)
        (void)function.Evaluate(x);
    // The clone, not the original, is written, so a copy must carry enough state to serialize
    // itself; the memory data object keeps the write off disk.
    const std::unique_ptr<IFunction> clone(function.Clone());
    CMemDataObject written;
    clone->Serialize(written);
}

void Exercise(const IBinaryFunction& function)
{
    // Each probe is paired with x = 0 and x = 1, giving twenty evaluations per surface.
    for (float t : Probes)
        for (float x : {0.0f, 1.0f})
            (void)function.Evaluate(t, x);
    const std::unique_ptr<IBinaryFunction> clone(function.Clone());
    CMemDataObject written;
    clone->Serialize(written);
}

template <class I>
void ReadHeld(const CXmlDataObject& document, const char* name)
{
    TRuntimeDeSerializer<I> reader;
    // A read can succeed yet yield no object; ownership is taken only when one exists, and the
    // object is deleted after use.
    if (document.ReadObject(name, reader) && reader.GetObject() != nullptr) {
        const std::unique_ptr<I> object(reader.GetObject());
        Exercise(*object);
    }
}

template <class C>
void ReadDirect(const CXmlDataObject& document, const char* name)
{
    C object;
    // The read's result is ignored, so a default-constructed or partly read object is exercised as
    // well.
    document.ReadObject(name, object);
    Exercise(object);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RegisterStaticClasses();
    // LoadFromMemory takes an int length, so larger inputs are skipped rather than truncated by
    // the cast.
    if (size > static_cast<size_t>(INT_MAX))
        return 0;
    CXmlDataObject document("Root");
    if (!document.LoadFromMemory(reinterpret_cast<const char*>(data), static_cast<int>(size)))
        return 0;
    // Each reader looks for its own entry name, so one document can feed all nine readers.
    ReadHeld<IFunction>(document, "function");
    ReadHeld<IBinaryFunction>(document, "surface");
    ReadDirect<NearestLUTFunction>(document, "nearest");
    ReadDirect<LinearLUTFunction>(document, "linear");
    ReadDirect<SplineLUTFunction>(document, "spline");
    ReadDirect<CircularLUTFunction>(document, "circular");
    ReadDirect<DeprecatedCircularLUTFunction>(document, "deprecated");
    ReadDirect<CSweptValues>(document, "values");
    ReadDirect<CSweptCurvesFunction>(document, "curves");
    return 0;
}
