#pragma once
// Formula objects find their inputs by name: every free name of a formula is the id of the model
// object it reads, bound in the link pass by one deferred command per name.

#include "Core/CharString.h"
#include "Core/ValueIterator.h"
#include "DataModel/ParametrizedCaptureObject.h"
#include "Math/ParametrizedFunction.h"
#include "SkinParser/CommandQueue.h"
#include "SkinParser/ConnectCommand.h"

#include <memory>
#include <string>
#include <vector>

namespace Zephal::SkinEngine {

// The free names of a formula: values, then functions of one argument, then of two.
class CFormulaNames
{
public:
    template <class F>
    explicit CFormulaNames(const Math::TIParametrizedFunction<F>& formula)
        : m_Values(Collect(formula.GetConstantParameterNames())),
          m_Functions(Collect(formula.GetFunctionParameterNames())),
          m_BinaryFunctions(Collect(formula.GetBinaryFunctionParameterNames()))
    {
    }

    const std::vector<Core::CCharString>& GetValues() const { return m_Values; }
    const std::vector<Core::CCharString>& GetFunctions() const { return m_Functions; }
    const std::vector<Core::CCharString>& GetBinaryFunctions() const { return m_BinaryFunctions; }
    // Every name of the three lists, in their order.
    std::vector<std::string> GetAll() const
    {
        std::vector<std::string> all;
        for (const auto* list : {&m_Values, &m_Functions, &m_BinaryFunctions})
            for (const Core::CCharString& name : *list)
                all.emplace_back(name.GetString());
        return all;
    }

private:
    static std::vector<Core::CCharString> Collect(Containers::IConstValueIterator<const char*>* names)
    {
        const std::unique_ptr<Containers::IConstValueIterator<const char*>> walk(names);
        std::vector<Core::CCharString> collected;
        for (walk->First(); !walk->IsDone(); walk->Next())
            collected.emplace_back(walk->GetValue());
        return collected;
    }

    std::vector<Core::CCharString> m_Values;
    std::vector<Core::CCharString> m_Functions;
    std::vector<Core::CCharString> m_BinaryFunctions;
};

// Queues the commands that bind each name of the formula object to the read-only object of that
// id: a parameter for a value, a curve for a function, a surface for a binary function.
template <class TFormulaObject>
void QueueFormulaConnections(CConnectCommandQueue& queue, ISkinDynamicObjectsDictionary* dictionary,
                             TFormulaObject& object, const CFormulaNames& names)
{
    using namespace DataModel::Objects;
    for (const Core::CCharString& name : names.GetValues())
        queue.Append(new TConnectCommandBase<TFormulaObject, IConstCaptureParam, const char*>(
            dictionary, &object,
            [](TFormulaObject& o, const char* id, IConstCaptureParam& s) { o.ConnectConstantParameter(id, &s); },
            name.GetString()));
    for (const Core::CCharString& name : names.GetFunctions())
        queue.Append(new TConnectCommandBase<TFormulaObject, IConstCaptureCurve, const char*>(
            dictionary, &object,
            [](TFormulaObject& o, const char* id, IConstCaptureCurve& s) { o.ConnectFunctionParameter(id, &s); },
            name.GetString()));
    for (const Core::CCharString& name : names.GetBinaryFunctions())
        queue.Append(new TConnectCommandBase<TFormulaObject, IConstCaptureSurface, const char*>(
            dictionary, &object,
            [](TFormulaObject& o, const char* id, IConstCaptureSurface& s) {
                o.ConnectBinaryFunctionParameter(id, &s);
            },
            name.GetString()));
}

}  // namespace Zephal::SkinEngine
