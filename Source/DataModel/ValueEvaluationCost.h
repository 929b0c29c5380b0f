#pragma once
// What one evaluation of a curve's or a surface's value costs (Math::MeasureEvaluationCost). A
// formula object knows its own and keeps it until what it is bound to changes, so that the many
// who ask (a view at every drawing, every formula bound to it) do not walk it each time.

#include "DataModel/CaptureCurve.h"
#include "DataModel/CaptureSurface.h"
#include "Math/EvaluationCost.h"

#include <cstdint>

namespace Zephal::DataModel::Objects {

// Offered by a model object that keeps the cost of one evaluation of its value.
class IKnownEvaluationCost
{
public:
    // As Math::MeasureEvaluationCost (value, limit).
    virtual Math::CEvaluationCost GetEvaluationCost(std::uint64_t limit) const = 0;
    virtual ~IKnownEvaluationCost() = default;
};

// The cost of one evaluation of the object's value: the object's own when it keeps it, else its
// value weighed; no further than limit.
template <class V, class Info>
Math::CEvaluationCost GetValueEvaluationCost(const TIConstCaptureObject<V, Info>& object, std::uint64_t limit)
{
    if (const auto* known = dynamic_cast<const IKnownEvaluationCost*>(&object))
        return known->GetEvaluationCost(limit);
    return Math::MeasureEvaluationCost(object.Get(), limit);
}

}  // namespace Zephal::DataModel::Objects
