#pragma once

#include "Core/Value.h"
#include "DataModel/Capture.h"

namespace Zephal::DataModel {

// The family through which every value-holding model object is seen. Every base is virtual, so one
// object used through its read-only and its writable faces has one value, one capture and one
// description.

// A typed value with its value-changed event and an edit gesture, read-only.
template <class T>
class TIConstCaptureValue : public virtual Core::TIConstValue<T>, public virtual Core::IConstCapture
{
};

// The same, writable, with the gesture driven by the caller.
template <class T>
class TICaptureValue : public virtual Core::TIValue<T>,
                       public virtual TIConstCaptureValue<T>,
                       public virtual Core::ICapture
{
};

// A read-only captured value with a description.
template <class T, class Info>
class TIConstCaptureObject : public virtual TIConstCaptureValue<T>
{
public:
    using InfoType = Info;
    using ValueType = T;

    // Both forms answer the same description.
    virtual const Info& GetInfo() = 0;
    virtual const Info& GetInfo() const = 0;
};

template <class T, class Info>
class TICaptureObject : public virtual TIConstCaptureObject<T, Info>, public virtual TICaptureValue<T>
{
};

}  // namespace Zephal::DataModel
