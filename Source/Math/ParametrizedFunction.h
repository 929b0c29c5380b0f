#pragma once
// A compiled formula together with the named placeholders planted for its free names, which its
// owner sets by name afterwards.

#include "Core/CharString.h"
#include "Core/CharStringHash.h"
#include "Core/ValueIterator.h"
#include "Math/BinaryFunctionProxy.h"
#include "Math/CompiledFormula.h"
#include "Math/Constant.h"
#include "Math/FunctionModel.h"
#include "Math/FunctionProxy.h"

#include <list>
#include <type_traits>
#include <unordered_map>

namespace Zephal::Math {

// A formula over T (IConstant, IFunction or IBinaryFunction) whose free names are parameters:
// bare names are constant parameters, names called with one argument function parameters,
// names called with two arguments binary-function parameters.
template <class T>
class TIParametrizedFunction
{
public:
    // The built formula, still owned by this object; null while none is held.
    virtual T* GetFunction() const = 0;
    // Each setter sets every placeholder of the name and answers whether there was one; a null
    // or unknown name changes nothing. A function is cloned once per call: the first placeholder
    // owns the clone, the others share it; the caller keeps the function it passes.
    virtual bool SetConstantParameter(const char* name, float value) = 0;
    virtual bool SetFunctionParameter(const char* name, const IFunction& function) = 0;
    virtual bool SetBinaryFunctionParameter(const char* name, const IBinaryFunction& function) = 0;
    // New iterators over the parameter names of each kind, in the hash table's order; the caller
    // deletes them. The names stay valid while this object lives.
    virtual Containers::IConstValueIterator<const char*>* GetConstantParameterNames() const = 0;
    virtual Containers::IConstValueIterator<const char*>* GetFunctionParameterNames() const = 0;
    virtual Containers::IConstValueIterator<const char*>* GetBinaryFunctionParameterNames() const = 0;
    virtual ~TIParametrizedFunction() = default;
};

// The constant placeholder of each kind of formula: a constant holding 0 at first.
template <class T>
using TConstantPlaceholder =
    std::conditional_t<std::is_same_v<T, IConstant>, CConstant,
                       std::conditional_t<std::is_same_v<T, IFunction>, CConstantFunction, CConstantBinaryFunction>>;

}  // namespace Zephal::Math

// The one implementation of TIParametrizedFunction, filled by the formula builders. It owns the
// built formula and its name lists; the placeholders are nodes of the formula, owned by it.
template <class T>
class TParametrizedFunction : public virtual Zephal::Math::TIParametrizedFunction<T>
{
public:
    using CConstantPlaceholder = Zephal::Math::TConstantPlaceholder<T>;
    using CFunctionProxy = Zephal::Math::CFunctionProxy;
    using CBinaryFunctionProxy = Zephal::Math::CBinaryFunctionProxy;
    using CCharString = Zephal::Core::CCharString;
    using INameIterator = Zephal::Containers::IConstValueIterator<const char*>;

    TParametrizedFunction() = default;
    TParametrizedFunction(const TParametrizedFunction&) = delete;
    TParametrizedFunction& operator=(const TParametrizedFunction&) = delete;

    // The name lists go first: the placeholders they point to die with the formula.
    ~TParametrizedFunction() override
    {
        m_ConstantPlaceholders.clear();
        m_FunctionPlaceholders.clear();
        m_BinaryFunctionPlaceholders.clear();
        delete m_Function;
    }

    T* GetFunction() const override { return m_Function; }

    // Destroys the formula held so far and holds (and owns) the given one.
    virtual void SetFunction(T* function)
    {
        delete m_Function;
        m_Function = function;
    }

    // Registration by the builders, in walk order. No ownership is taken.
    void AddConstantPlaceholder(const CCharString& name, CConstantPlaceholder* placeholder)
    {
        m_ConstantPlaceholders[name].push_back(placeholder);
    }
    void AddFunctionPlaceholder(const CCharString& name, CFunctionProxy* placeholder)
    {
        m_FunctionPlaceholders[name].push_back(placeholder);
    }
    void AddBinaryFunctionPlaceholder(const CCharString& name, CBinaryFunctionProxy* placeholder)
    {
        m_BinaryFunctionPlaceholders[name].push_back(placeholder);
    }

    // The constant placeholders, whose values change after the build: a compiled formula reads
    // them in place.
    Zephal::Math::CLiveConstants GetConstantPlaceholders() const
    {
        Zephal::Math::CLiveConstants placeholders;
        for (const auto& [name, list] : m_ConstantPlaceholders)
            for (const CConstantPlaceholder* placeholder : list)
                placeholders.insert(placeholder);
        return placeholders;
    }

    bool SetConstantParameter(const char* name, float value) override
    {
        auto* placeholders = Find(m_ConstantPlaceholders, name);
        if (placeholders == nullptr)
            return false;
        for (CConstantPlaceholder* placeholder : *placeholders)
            placeholder->SetValue(value);
        return !placeholders->empty();
    }

    bool SetFunctionParameter(const char* name, const Zephal::Math::IFunction& function) override
    {
        return SetShared(m_FunctionPlaceholders, name, function);
    }

    bool SetBinaryFunctionParameter(const char* name, const Zephal::Math::IBinaryFunction& function) override
    {
        return SetShared(m_BinaryFunctionPlaceholders, name, function);
    }

    INameIterator* GetConstantParameterNames() const override { return NamesOf(m_ConstantPlaceholders); }
    INameIterator* GetFunctionParameterNames() const override { return NamesOf(m_FunctionPlaceholders); }
    INameIterator* GetBinaryFunctionParameterNames() const override { return NamesOf(m_BinaryFunctionPlaceholders); }

private:
    static constexpr std::size_t kBucketHint = 100;

    template <class P>
    using TPlaceholderMap = std::unordered_map<CCharString, std::list<P*>, Zephal::CoreUtilities::CCharStringHash,
                                               Zephal::CoreUtilities::CCharStringEquals>;

    template <class P>
    static std::list<P*>* Find(TPlaceholderMap<P>& map, const char* name)
    {
        if (name == nullptr)
            return nullptr;
        auto found = map.find(CCharString(name));
        return found == map.end() ? nullptr : &found->second;
    }

    // One clone serves every placeholder of the name; the first one owns it.
    template <class P, class F>
    static bool SetShared(TPlaceholderMap<P>& map, const char* name, const F& function)
    {
        auto* placeholders = Find(map, name);
        if (placeholders == nullptr || placeholders->empty())
            return false;
        const F* clone = function.Clone();
        bool first = true;
        for (P* placeholder : *placeholders) {
            placeholder->SetFunction(clone, first);
            first = false;
        }
        return true;
    }

    template <class P>
    static INameIterator* NamesOf(const TPlaceholderMap<P>& map)
    {
        return new Zephal::Containers::TStdConstValueIterator<const char*, TPlaceholderMap<P>,
                                                              Zephal::Containers::TStdPairFirstValueAccess>(map);
    }

    TPlaceholderMap<CConstantPlaceholder> m_ConstantPlaceholders{kBucketHint};
    TPlaceholderMap<CFunctionProxy> m_FunctionPlaceholders{kBucketHint};
    TPlaceholderMap<CBinaryFunctionProxy> m_BinaryFunctionPlaceholders{kBucketHint};
    T* m_Function = nullptr;
};
