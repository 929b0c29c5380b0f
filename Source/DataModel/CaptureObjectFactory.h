#pragma once

#include "Core/Value.h"
#include "DataModel/Capture.h"
#include "Math/BinaryFunction.h"
#include "Math/Function.h"

#include <memory>

namespace Zephal::DataModel {

// How an owned copy of a captured value of type T is kept and shown. A copy is never shown as
// null: a missing function shows a fallback, a missing text shows "".
template <class T>
struct TCaptureObjectCopy;

template <>
struct TCaptureObjectCopy<const Math::IFunction&>
{
    using Owned = std::unique_ptr<Math::IFunction>;

    static const Math::IFunction& View(const Owned& held) { return *held; }
    // The identity stands for a missing curve, as in a captured curve made without one.
    static Owned NeverNull(Owned copy) { return copy ? std::move(copy) : Owned(Math::GetIdentityFunction()->Clone()); }
};

template <>
struct TCaptureObjectCopy<const Math::IBinaryFunction&>
{
    using Owned = std::unique_ptr<Math::IBinaryFunction>;

    static const Math::IBinaryFunction& View(const Owned& held) { return *held; }
    // The average stands for a missing surface, as in a captured surface made without one.
    static Owned NeverNull(Owned copy) { return copy ? std::move(copy) : Owned(Math::GetAverageFunction()->Clone()); }
};

template <>
struct TCaptureObjectCopy<const char*>
{
    using Owned = std::unique_ptr<char[]>;

    static const char* View(const Owned& held) { return held ? held.get() : ""; }
    static Owned NeverNull(Owned copy) { return copy; }
};

// A captured object that hands out copies of its value: the source of the value-copy proxies, for
// objects whose value may be replaced on another thread. It has the operations of a read-only
// captured object, except that its read, CreateValue, returns a new copy of the current value,
// which the caller owns.
template <class T, class Info>
class TIConstCaptureObjectFactory : public virtual Core::IValueChangedEventProvider, public virtual Core::IConstCapture
{
public:
    using InfoType = Info;
    using ValueType = T;
    using Copy = typename TCaptureObjectCopy<T>::Owned;

    // Any thread but the audio thread; takes the holder's lock and allocates the copy.
    virtual Copy CreateValue() const = 0;
    // Any thread; an immutable description; no lock, no allocation.
    virtual const Info& GetInfo() = 0;
    // Any thread; an immutable description; no lock, no allocation.
    virtual const Info& GetInfo() const = 0;

    // Second names of CreateValue; our own code calls CreateValue.
    // Any thread but the audio thread, as CreateValue.
    [[deprecated("use CreateValue")]] Copy GetValue() const { return CreateValue(); }
    // Any thread but the audio thread, as CreateValue.
    [[deprecated("use CreateValue")]] Copy Get() const { return CreateValue(); }
};

}  // namespace Zephal::DataModel
