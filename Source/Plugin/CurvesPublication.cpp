#include "Plugin/CurvesPublication.h"

#include "Math/BinaryFunction.h"
#include "Math/FunctionsCombination.h"

#include <memory>
#include <typeinfo>

namespace Zephal::Audio::Plugin {

namespace {

using CStoredCurve = CCurveHolders::Holder::StoredValue;

// One part of a linked combination: the copy that another holder keeps. Evaluating it evaluates
// that copy and cloning it clones that copy, so a reader's copy of the combination is made of plain
// copies and refers to no holder.
class CHeldCurve final : public Math::IFunction
{
public:
    explicit CHeldCurve(const CStoredCurve& value) : m_Value(value) {}

    float Evaluate(float x) const override { return m_Value.Peek().Evaluate(x); }
    Math::IFunction* Clone() const override { return m_Value.Peek().Clone(); }
    const char* GetTypeName() const override { return m_Value.Peek().GetTypeName(); }
    bool Serialize(Serialization::IWriteDataStream& stream) const override { return m_Value.Peek().Serialize(stream); }
    // A stand-in is never read back: the copies that readers store are plain functions.
    bool DeSerialize(const Serialization::IReadDataStream&) override { return false; }

private:
    const CStoredCurve& m_Value;
};

bool IsCombination(const Math::IFunction& curve)
{
    return typeid(curve) == typeid(Math::CFunctionsCombination);
}

// The index of the curve that is part, when that curve is not index itself and no combination
// (linked combinations are not chained); -1 otherwise.
int PartIndex(const DSP::IFilter::Functions& curves, const Math::IFunction* part, int index)
{
    for (int i = 0; i < curves.GetCount(); ++i)
        if (&curves.GetAt(i) == part)
            return i != index && !IsCombination(curves.GetAt(i)) ? i : -1;
    return -1;
}

}  // namespace

CCurvesPublication::CCurvesPublication(CCurveHolders& holders, const DSP::IFilter::Functions& curves)
    : m_Holders(holders), m_Slots(static_cast<std::size_t>(holders.GetCount()))
{
    for (int i = 0; i < holders.GetCount(); ++i)
        Link(i, curves);
}

void CCurvesPublication::Link(int index, const DSP::IFilter::Functions& curves)
{
    const Math::IFunction& curve = curves.GetAt(index);
    if (!IsCombination(curve))
        return;
    const auto& combination = dynamic_cast<const Math::CFunctionsCombination&>(curve);
    // An owned part is the combination's own, not another published curve; a compiled combination
    // does not read its parts; a combining function with a state of its own would have to be
    // followed. None of these is linked.
    if (combination.OwnsParts() || combination.GetCompiledEvaluation() != nullptr ||
        dynamic_cast<const Math::IBinaryLibraryFunctionObject*>(combination.GetCombineFunction()) == nullptr)
        return;
    const int first = PartIndex(curves, combination.GetFunc1(), index);
    const int second = PartIndex(curves, combination.GetFunc2(), index);
    if (first < 0 || second < 0)
        return;
    auto func1 = std::make_unique<CHeldCurve>(m_Holders.GetHolder(first).GetStoredValue());
    auto func2 = std::make_unique<CHeldCurve>(m_Holders.GetHolder(second).GetStoredValue());
    std::unique_ptr<const Math::IBinaryFunction> combine(combination.GetCombineFunction()->Clone());
    auto linked = std::make_unique<Math::CFunctionsCombination>(func1.get(), func2.get(), combine.get(), true);
    func1.release();
    func2.release();
    combine.release();
    CStoredCurve& stored = m_Holders.GetHolder(index).GetStoredValue();
    stored.Adopt(linked.release());
    CSlot& slot = m_Slots[static_cast<std::size_t>(index)];
    slot.m_Curve = &curve;
    slot.m_Combination = &combination;
    slot.m_Func1 = combination.GetFunc1();
    slot.m_Func2 = combination.GetFunc2();
    slot.m_CombineFunction = combination.GetCombineFunction();
    slot.m_Linked = &stored.Peek();
}

void CCurvesPublication::Store(int index, const Math::IFunction& curve)
{
    CSlot& slot = m_Slots[static_cast<std::size_t>(index)];
    CStoredCurve& stored = m_Holders.GetHolder(index).GetStoredValue();
    const Math::IFunction& held = stored.Peek();
    if (slot.m_Linked != nullptr) {
        // The parts' holders already hold this publication's values.
        if (IsStillLinked(slot, curve, held)) {
            stored.NotifyStored();
            return;
        }
        // The filter changed the combination (or the holder was given another value): from now on
        // it is stored like any other curve.
        slot = CSlot();
    }
    if (slot.m_Copy.IsPreparedFor(held, curve) && slot.m_Copy.Apply()) {
        stored.NotifyStored();
        return;
    }
    StoreAndPrepare(slot, stored, curve);
}

void CCurvesPublication::StoreAndPrepare(CSlot& slot, CStoredCurve& stored, const Math::IFunction& curve)
{
    stored.StoreCopy(curve);
    if (slot.m_Copy.Prepare(const_cast<Math::IFunction&>(stored.Peek()), curve))
        slot.m_Copy.ReserveTarget();
}

void CCurvesPublication::Reserve(const DSP::IFilter::Functions& curves)
{
    for (int i = 0; i < m_Holders.GetCount() && i < curves.GetCount(); ++i) {
        CSlot& slot = m_Slots[static_cast<std::size_t>(i)];
        if (slot.m_Linked == nullptr)
            StoreAndPrepare(slot, m_Holders.GetHolder(i).GetStoredValue(), curves.GetAt(i));
    }
}

}  // namespace Zephal::Audio::Plugin
