/*
 * Turns binding refusals into report lines. NoteRefusal writes one line each for the first
 * kMaxNotedRefusals refusals and only counts the rest. TakeRefusalReports hands the lines over
 * with one summary line for the counted ones, then clears both.
 */
#include "DataModel/FormulaObjectsBudget.h"

#include <utility>

namespace Zephal::DataModel::Objects {

namespace {

std::string Reason(EBindingRefusal refusal)
{
    switch (refusal) {
    case EBindingRefusal::TooCostly:
        return "one evaluation of it passes " + std::to_string(CFormulaObjectsBudget::kMaxBindingOperations) +
               " operations";
    case EBindingRefusal::TooDeep:
        return "it nests deeper than " + std::to_string(CFormulaObjectsBudget::kMaxBindingDepth) + " levels";
    // ModelFull, and any other value, gets the model-wide reason.
    default:
        return "the model's formulas would hold more than " +
               std::to_string(CFormulaObjectsBudget::kMaxHeldOperations) +
               " operations of the curves and surfaces bound to them";
    }
}

}  // namespace

void CFormulaObjectsBudget::NoteRefusal(const std::string& label, const char* name, EBindingRefusal refusal)
{
    // With 100 lines kept, the 101st refusal and later ones only raise the count.
    if (m_Refusals.size() >= kMaxNotedRefusals) {
        ++m_UnnotedRefusals;
        return;
    }
    m_Refusals.push_back(label + ": '" + (name != nullptr ? name : "") + "' is left unbound: " + Reason(refusal));
}

std::vector<std::string> CFormulaObjectsBudget::TakeRefusalReports()
{
    std::vector<std::string> reports = std::move(m_Refusals);
    // A moved-from vector is left valid but not surely empty, so it is cleared.
    m_Refusals.clear();
    if (m_UnnotedRefusals > 0)
        reports.push_back("(and " + std::to_string(m_UnnotedRefusals) + " more function parameters left unbound)");
    m_UnnotedRefusals = 0;
    return reports;
}

}  // namespace Zephal::DataModel::Objects
