// Reads math objects from arbitrary XML text, as presets, settings and host chunks carry them:
// whatever the text holds, reading must not crash or leak, and every object read (or left behind
// by a failed read) must evaluate, clone and write itself.
#include "Core/TypeSerializer.h"
#include "Core/XmlDataObject.h"
#include "Math/BinaryFunctionComposition.h"
#include "Math/BinaryFunctionProxy.h"
#include "Math/BinaryFunctionsCombination.h"
#include "Math/ConstantComposition.h"
#include "Math/ConstantsCombination.h"
#include "Math/FunctionClassesRegistration.h"
#include "Math/FunctionModel.h"
#include "Math/FunctionProxy.h"
#include "Math/FunctionsCombination.h"
#include "Math/FunctionsComposition.h"
#include "Math/FunctionsOperation.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

using namespace Zephal::Math;
using Zephal::Serialization::CTypeSerializer;
using Zephal::Serialization::CXmlDataObject;
using Zephal::Serialization::TRuntimeDeSerializer;

const float kArguments[] = {-2.0f, 0.0f, 0.5f, 3.0f};

float Use(const IFunction& function)
{
    float sum = 0.0f;
    for (const float x : kArguments)
        sum += function.Evaluate(x);
    return sum;
}

float Use(const IBinaryFunction& function)
{
    float sum = 0.0f;
    for (const float x : kArguments)
        sum += function.Evaluate(x, -x);
    return sum;
}

float Use(const IConstant& constant)
{
    return constant.Evaluate();
}

// Evaluates, clones and writes the object (and its clone) with its type.
template <class I>
void Exercise(const I& object)
{
    volatile float sink = Use(object);
    const std::unique_ptr<I> clone(object.Clone());
    sink = sink + Use(*clone);
    CXmlDataObject written("State");
    const CTypeSerializer writer(clone.get());
    written.WriteObject("object", writer);
    (void)sink;
}

template <class I>
void ReadTyped(const CXmlDataObject& data)
{
    TRuntimeDeSerializer<I> reader;
    if (data.ReadObject("object", reader) && reader.GetObject()) {
        const std::unique_ptr<I> object(reader.GetObject());
        Exercise(*object);
    }
}

// Reads the top level straight into an object of class C, whatever its entries hold.
template <class C, class I>
void ReadInto(const CXmlDataObject& data)
{
    C object;
    object.DeSerialize(data);
    Exercise<I>(object);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    RegisterFunctionClasses();
    CXmlDataObject data("State");
    if (!data.LoadFromMemory(reinterpret_cast<const char*>(bytes), static_cast<int>(size)))
        return 0;
    ReadTyped<IFunction>(data);
    ReadTyped<IBinaryFunction>(data);
    ReadTyped<IConstant>(data);
    ReadInto<CFunctionProxy, IFunction>(data);
    ReadInto<CFunctionsCombination, IFunction>(data);
    ReadInto<CFunctionsComposition, IFunction>(data);
    ReadInto<TFunctionsOperation<&FunctionsLibrary::Division>, IFunction>(data);
    ReadInto<CBinaryFunctionProxy, IBinaryFunction>(data);
    ReadInto<CBinaryFunctionComposition, IBinaryFunction>(data);
    ReadInto<CBinaryFunctionsCombination, IBinaryFunction>(data);
    ReadInto<CConstantComposition, IConstant>(data);
    ReadInto<CConstantsCombination, IConstant>(data);
    return 0;
}
