#pragma once

#include "DataModel/BaseCaptureObjectLink.h"

namespace Zephal::DataModel {

// The link that copies the source's value into the destination unchanged.
template <class S, class D>
class TCaptureObjectLink : public TBaseCaptureObjectLink<S, D>
{
public:
    TCaptureObjectLink(S* source, D* destination) : TBaseCaptureObjectLink<S, D>(source, destination) {}

protected:
    void Transfer() override
    {
        if (this->m_Source != nullptr && this->m_Destination != nullptr)
            this->m_Destination->Set(this->m_Source->Get());
    }
};

}  // namespace Zephal::DataModel
