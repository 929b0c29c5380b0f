#pragma once

#include "DSP/Filter.h"
#include "Math/FunctionCopy.h"
#include "Math/FunctionsCombination.h"
#include "Plugin/MTCaptureObjectFactory.h"

#include <vector>

namespace Zephal::Audio::Plugin {

// How the filter's output curves reach their holders on the audio thread, at the least cost.
// - A lookup-table curve is copied into the holder's own copy by a copy prepared once.
// - A curve that joins two other curves of the filter by a binary function, without owning them
//   (the analyser's combined curves), is linked: its holder keeps a combination of those two
//   curves' holders' copies, which are already up to date, so storing it copies nothing.
// - Any other curve, and a curve whose shape changed (a table resized by a new precision, a
//   combination given other parts), is stored as a holder stores any value: in place when the
//   shape matches, else as a new clone.
// Readers see no difference: every copy they make of a linked combination is a combination of
// copies of the parts, made under the same lock as every other copy.
//
// Threads: built and destroyed on the main thread with the internals; Store runs on the audio thread
// with the holders' lock held.
class CCurvesPublication
{
public:
    // holders has one holder per curve of curves, in order; both outlive this object. A curve that a
    // holder can link is linked now (the holder's copy is replaced by the linked combination).
    CCurvesPublication(CCurveHolders& holders, const DSP::IFilter::Functions& curves);
    CCurvesPublication(const CCurvesPublication&) = delete;
    CCurvesPublication& operator=(const CCurvesPublication&) = delete;

    // Makes holder index hold curve's value and fires the holder's plain stored-value event (not its
    // value-changed event). Allocates only when a shape changed beyond what Reserve made room for,
    // and passes a failed allocation on with the holder's previous copy kept.
    void Store(int index, const Math::IFunction& curve);
    // At set-up, once the filter has made room for its largest curves: every holder that is not
    // linked holds a copy of its curve with as much room, so that Store allocates nothing later,
    // whatever sizes the curves take within their room (a new precision). Main thread, with the
    // holders' lock held; allocates.
    void Reserve(const DSP::IFilter::Functions& curves);

private:
    struct CSlot
    {
        Math::CPreparedTableCopy m_Copy;
        // For a linked curve: the filter's combination (also as the curve), its parts as linked, and
        // the holder's copy.
        const Math::IFunction* m_Curve = nullptr;
        const Math::CFunctionsCombination* m_Combination = nullptr;
        const Math::IFunction* m_Func1 = nullptr;
        const Math::IFunction* m_Func2 = nullptr;
        const Math::IBinaryFunction* m_CombineFunction = nullptr;
        const Math::IFunction* m_Linked = nullptr;
    };

    void Link(int index, const DSP::IFilter::Functions& curves);
    // Stores a new copy of curve and prepares the copies into it, with the curve's room.
    static void StoreAndPrepare(CSlot& slot, CCurveHolders::Holder::StoredValue& stored, const Math::IFunction& curve);
    // Whether the filter still publishes curve as the combination that slot linked, and the holder
    // still holds the linked copy. Inline: it runs for every linked curve of every publication.
    static bool IsStillLinked(const CSlot& slot, const Math::IFunction& curve, const Math::IFunction& held)
    {
        if (&curve != slot.m_Curve || &held != slot.m_Linked)
            return false;
        const Math::CFunctionsCombination& combination = *slot.m_Combination;
        return !combination.OwnsParts() && combination.GetFunc1() == slot.m_Func1 &&
               combination.GetFunc2() == slot.m_Func2 && combination.GetCombineFunction() == slot.m_CombineFunction &&
               combination.GetCompiledEvaluation() == nullptr;
    }

    CCurveHolders& m_Holders;
    std::vector<CSlot> m_Slots;
};

}  // namespace Zephal::Audio::Plugin
