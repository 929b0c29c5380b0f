#pragma once

#include "DataModel/CaptureCurve.h"
#include "DataModel/MultipleCaptureObjectLink.h"
#include "Math/NFunctionsAggregate.h"

#include <memory>

namespace Zephal::DataModel::Objects {

// A functions operation (sum, difference, division or product of its functions) seen through the
// aggregate that every operation is.
using IFunctionsOperation = Math::TNFunctionsAggregate<Math::IFunction>;

// The multiple-capture link over curves: every transfer folds the sources' current curves, in
// source order, with the operation (a sum until another is set) and writes the result to every
// destination other than the source that changed. With no source the result is 0 everywhere.
class CMultipleCaptureCurveLink : public TMultipleCaptureObjectLink<IConstCaptureCurve, ICaptureCurve>
{
public:
    CMultipleCaptureCurveLink();
    ~CMultipleCaptureCurveLink() override = default;

    // Keeps a copy of the operation (the caller keeps its own) emptied of its functions, then
    // transfers when enabled and not on-change-only.
    void SetOperation(const IFunctionsOperation& operation);
    // The held operation; it holds no function between transfers.
    const IFunctionsOperation& GetOperation() const { return *m_Operation; }

protected:
    void Transfer(IConstCaptureCurve* changed) override;

private:
    std::unique_ptr<IFunctionsOperation> m_Operation;
};

}  // namespace Zephal::DataModel::Objects
