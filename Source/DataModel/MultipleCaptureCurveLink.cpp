#include "DataModel/MultipleCaptureCurveLink.h"

#include "Math/FunctionsOperation.h"

namespace Zephal::DataModel::Objects {

CMultipleCaptureCurveLink::CMultipleCaptureCurveLink()
    : m_Operation(std::make_unique<Math::TFunctionsOperation<&Math::FunctionsLibrary::Sum>>(0, true))
{
}

void CMultipleCaptureCurveLink::SetOperation(const IFunctionsOperation& operation)
{
    // A copy owns clones of its functions; emptying it deletes them.
    std::unique_ptr<IFunctionsOperation> copy(operation.CloneAggregate());
    copy->SetCount(0);
    m_Operation = std::move(copy);
    TransferForSetter();
}

void CMultipleCaptureCurveLink::Transfer(IConstCaptureCurve* changed)
{
    const int count = GetSourceCount();
    m_Operation->SetCount(count);
    for (int i = 0; i < count; ++i)
        m_Operation->SetAt(i, GetSource(i)->Get().Clone());
    // By index: a destination's listeners may change the lists. Each destination keeps its own
    // copy of the operation.
    for (int i = 0; i < GetDestinationCount(); ++i) {
        ICaptureCurve* destination = GetDestination(i);
        if (!IsSameObject(destination, changed))
            destination->Set(*m_Operation);
    }
    m_Operation->SetCount(0);
}

}  // namespace Zephal::DataModel::Objects
