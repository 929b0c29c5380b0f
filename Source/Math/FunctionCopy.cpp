#include "Math/FunctionCopy.h"

#include "Math/BinaryFunction.h"
#include "Math/Function.h"
#include "Math/FunctionsCombination.h"
#include "Math/LUTFunction.h"

#include <typeinfo>

namespace Zephal::Math {

namespace {

// A copy walks the target and the source together once, checking that their shapes match and
// noting the tables to copy; only when the whole tree matched are the tables written, so that a
// mismatch found half-way leaves the target untouched.
//
// The classes are told apart by their exact dynamic type; a function whose dynamic type is T is
// then reached as the T at the start of its whole object, which costs no walk through the class
// tree as a downcast would.

// The same class, by the identity of its type information: cheap, and all this library's objects
// share one record per class. A class whose record came from another shared object counts as
// different, so its functions are cloned rather than copied in place: slower, never wrong.
bool Same(const std::type_info& a, const std::type_info& b)
{
    return &a == &b;
}

template <class T, class Base>
T& Exactly(Base& function)
{
    return *static_cast<T*>(dynamic_cast<void*>(&function));
}

template <class T, class Base>
const T& Exactly(const Base& function)
{
    return *static_cast<const T*>(dynamic_cast<const void*>(&function));
}

// Assigns one table to another of the same count, which reuses the target's store; false, and
// nothing assigned, when the counts differ.
template <class TTable>
bool AssignSameCount(void* to, const void* from) noexcept
{
    return static_cast<TTable*>(to)->AssignSameCount(*static_cast<const TTable*>(from));
}

// One table copy: the assignment for the tables' class and the two tables.
struct CTablePair
{
    bool (*m_Assign)(void* to, const void* from) noexcept = nullptr;
    void* m_To = nullptr;
    const void* m_From = nullptr;
};

// The table copies of one function copy. A tree with more tables than this is cloned instead.
class CTableCopies
{
public:
    // Notes a copy between tables of the same count, whose stores have the same size: assigning
    // one to the other then copies in place. False when the counts differ or the list is full.
    template <class TTable>
    bool Add(TTable& to, const TTable& from)
    {
        if (to.GetCount() != from.GetCount() || m_Count == kMaxCopies)
            return false;
        m_Copies[m_Count++] = {&AssignSameCount<TTable>, &to, &from};
        return true;
    }

    void Apply() const
    {
        for (int i = 0; i < m_Count; ++i)
            m_Copies[i].m_Assign(m_Copies[i].m_To, m_Copies[i].m_From);
    }

private:
    static constexpr int kMaxCopies = 16;

    CTablePair m_Copies[kMaxCopies] = {};
    int m_Count = 0;
};

bool Gather(IFunction& target, const IFunction& source, CTableCopies& copies);
bool Gather(IBinaryFunction& target, const IBinaryFunction& source);

template <class TFunction>
bool GatherTable(IFunction& target, const IFunction& source, CTableCopies& copies)
{
    return copies.Add(Exactly<TFunction>(target).GetTable(), Exactly<TFunction>(source).GetTable());
}

// The combination's parts are its own objects when it owns them, though it keeps them as
// pointers to const: rewriting them changes no one else's function.
bool GatherCombination(IFunction& target, const IFunction& source, CTableCopies& copies)
{
    auto& to = Exactly<CFunctionsCombination>(target);
    const auto& from = Exactly<CFunctionsCombination>(source);
    if (!to.OwnsParts() || to.GetCompiledEvaluation() != nullptr || from.GetCompiledEvaluation() != nullptr)
        return false;
    return Gather(const_cast<IFunction&>(*to.GetFunc1()), *from.GetFunc1(), copies) &&
           Gather(const_cast<IFunction&>(*to.GetFunc2()), *from.GetFunc2(), copies) &&
           Gather(const_cast<IBinaryFunction&>(*to.GetCombineFunction()), *from.GetCombineFunction());
}

bool Gather(IFunction& target, const IFunction& source, CTableCopies& copies)
{
    const std::type_info& type = typeid(source);
    if (!Same(type, typeid(target)))
        return false;
    if (Same(type, typeid(SplineLUTFunction)))
        return GatherTable<SplineLUTFunction>(target, source, copies);
    if (Same(type, typeid(CFunctionsCombination)))
        return GatherCombination(target, source, copies);
    if (Same(type, typeid(LinearLUTFunction)))
        return GatherTable<LinearLUTFunction>(target, source, copies);
    if (Same(type, typeid(NearestLUTFunction)))
        return GatherTable<NearestLUTFunction>(target, source, copies);
    // Library functions hold nothing: two objects of one class are interchangeable.
    return dynamic_cast<const IUnaryLibraryFunctionObject*>(&source) != nullptr;
}

// Library binary functions hold nothing either. The classes that combinations usually join with
// are recognised without the cast.
bool Gather(IBinaryFunction& target, const IBinaryFunction& source)
{
    const std::type_info& type = typeid(source);
    if (!Same(type, typeid(target)))
        return false;
    return Same(type, typeid(TBinaryFunction<&FunctionsLibrary::Average>)) ||
           Same(type, typeid(TBinaryFunction<&FunctionsLibrary::Max>)) ||
           Same(type, typeid(TBinaryFunction<&FunctionsLibrary::Min>)) ||
           dynamic_cast<const IBinaryLibraryFunctionObject*>(&source) != nullptr;
}

template <class TTable>
bool AssignWithinCapacity(void* to, const void* from) noexcept
{
    return static_cast<TTable*>(to)->AssignWithinCapacity(*static_cast<const TTable*>(from));
}

template <class TTable>
void ReserveLike(void* to, const void* from)
{
    static_cast<TTable*>(to)->Reserve(static_cast<const TTable*>(from)->GetCapacity());
}

// The prepared copy between the tables of two functions whose exact class is TFunction.
struct CPreparedTables
{
    bool (*m_Assign)(void* to, const void* from) noexcept = nullptr;
    void (*m_Reserve)(void* to, const void* from) = nullptr;
    void* m_To = nullptr;
    const void* m_From = nullptr;
};

template <class TFunction>
CPreparedTables TablesOf(IFunction& target, const IFunction& source)
{
    using Table = typename TFunction::Table;
    return {&AssignWithinCapacity<Table>, &ReserveLike<Table>, &Exactly<TFunction>(target).GetTable(),
            &Exactly<TFunction>(source).GetTable()};
}

}  // namespace

bool CPreparedTableCopy::Prepare(IFunction& target, const IFunction& source) noexcept
{
    *this = CPreparedTableCopy();
    const std::type_info& type = typeid(source);
    if (!Same(type, typeid(target)))
        return false;
    CPreparedTables tables;
    if (Same(type, typeid(SplineLUTFunction)))
        tables = TablesOf<SplineLUTFunction>(target, source);
    else if (Same(type, typeid(LinearLUTFunction)))
        tables = TablesOf<LinearLUTFunction>(target, source);
    else if (Same(type, typeid(NearestLUTFunction)))
        tables = TablesOf<NearestLUTFunction>(target, source);
    else
        return false;
    m_Assign = tables.m_Assign;
    m_Reserve = tables.m_Reserve;
    m_TargetTable = tables.m_To;
    m_SourceTable = tables.m_From;
    m_Target = &target;
    m_Source = &source;
    return true;
}

bool CopyFunctionInPlace(IFunction& target, const IFunction& source) noexcept
{
    if (&target == &source)
        return true;
    CTableCopies copies;
    if (!Gather(target, source, copies))
        return false;
    copies.Apply();
    return true;
}

bool CopyFunctionInPlace(IBinaryFunction& target, const IBinaryFunction& source) noexcept
{
    return &target == &source || Gather(target, source);
}

}  // namespace Zephal::Math
