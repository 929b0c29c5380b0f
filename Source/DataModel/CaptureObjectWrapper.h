#pragma once

#include "Core/Disconnect.h"
#include "DataModel/CaptureValue.h"

namespace Zephal::DataModel {

// A captured object computed from or bound to other objects, which it can drop (Disconnect).
template <class T, class Info>
class TIConstCaptureObjectWrapper : public virtual TIConstCaptureObject<T, Info>, public virtual Core::IDisconnect
{
};

template <class T, class Info>
class TICaptureObjectWrapper : public virtual TIConstCaptureObjectWrapper<T, Info>,
                               public virtual TICaptureObject<T, Info>
{
};

}  // namespace Zephal::DataModel
