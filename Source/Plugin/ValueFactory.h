#pragma once

#include "Core/Value.h"
#include "DataModel/Capture.h"
#include "DataModel/CaptureObjectFactory.h"
#include "Math/FunctionCopy.h"
#include "Math/FunctionValue.h"

#include <type_traits>

namespace Zephal::Core {

// A value that is never lent out: every read creates a new copy that the caller owns (a clone of
// a function, a new array holding a text, or null for a null text). T is const Math::IFunction&,
// const Math::IBinaryFunction& or const char*.
template <class T>
class TIConstValueFactory : public virtual IValueChangedEventProvider
{
public:
    using Copy = typename DataModel::TCaptureObjectCopy<T>::Owned;

    // A new copy of the current value; two calls give two distinct objects.
    virtual Copy CreateValue() const = 0;

    // A second name; our own code calls CreateValue.
    [[deprecated("use CreateValue")]] Copy Get() const { return CreateValue(); }
};

template <class T>
class TIValueFactory : public virtual TIConstValueFactory<T>
{
public:
    // Makes the factory hold a copy of the value.
    virtual void SetValue(T value) = 0;

    // A second name; our own code calls SetValue.
    [[deprecated("use SetValue")]] void Set(T value) { SetValue(value); }
};

// How a factory copies a value it holds.
template <class T>
struct TValueFactoryCopy
{
    using Copy = typename DataModel::TCaptureObjectCopy<T>::Owned;

    // Functions: a clone.
    static Copy Make(T value) { return Copy(value.Clone()); }
    // Rewrites the held function (the factory's own object) with value's values when it has the
    // same shape; false leaves it unchanged.
    static bool Overwrite(T held, T value) noexcept
    {
        return Math::CopyFunctionInPlace(const_cast<std::remove_cvref_t<T>&>(held), value);
    }
};

template <>
struct TValueFactoryCopy<const char*>
{
    using Copy = DataModel::TCaptureObjectCopy<const char*>::Owned;

    // Texts: a new array with the text and its NUL, as a text value keeps it; null stays null.
    static Copy Make(const char* text) { return Copy(TValuePolicy<const char*>::Copy(text)); }
    // Texts are always stored as a new array.
    static bool Overwrite(const char*, const char*) noexcept { return false; }
};

// The factory over one held value (a TValue): a function is cloned and announced on every SetValue, a
// text only when it differs from the held one. No lock: one thread at a time.
template <class T, class P = CEventProvider>
class TValueFactory : public virtual TIValueFactory<T>
{
public:
    using Copy = typename TIConstValueFactory<T>::Copy;

    TValueFactory() = default;
    TValueFactory(const TValueFactory&) = delete;
    TValueFactory& operator=(const TValueFactory&) = delete;
    ~TValueFactory() override = default;

    IEventProvider& GetValueChangedEvent() override { return m_Value.GetValueChangedEvent(); }
    Copy CreateValue() const override { return TValueFactoryCopy<T>::Make(m_Value.Get()); }
    void SetValue(T value) override { m_Value.Set(value); }
    // SetValue without a new object where possible: a function of the held one's shape is copied
    // into the held copy and announced as SetValue would; anything else goes through SetValue. For
    // the owner, when
    // no reader can be copying the held value (the holders' lock).
    void StoreCopy(T value)
    {
        if (TValueFactoryCopy<T>::Overwrite(m_Value.Get(), value))
            NotifyStored();
        else
            SetValue(value);
    }

    // Holds an object made for the factory, which owns it from now on, and announces it.
    void Adopt(typename TValuePolicy<T>::Storage made) { m_Value.Adopt(made); }
    // Announces that the held value was rewritten in place by its owner.
    void NotifyStored() { m_Value.GetProvider().Notify(); }

    // The held value itself, for its owner: valid until the next SetValue.
    T Peek() const { return m_Value.Get(); }

private:
    TValue<T, P> m_Value;
};

}  // namespace Zephal::Core

namespace Zephal::DataModel {

// The value factories with an edit gesture, and with a description.
template <class T>
class TIConstCaptureValueFactory : public virtual Core::TIConstValueFactory<T>, public virtual Core::IConstCapture
{
};

template <class T>
class TICaptureValueFactory : public virtual Core::TIValueFactory<T>,
                              public virtual TIConstCaptureValueFactory<T>,
                              public virtual Core::ICapture
{
};

// The writable factory seen by readers as the data model's read-only TIConstCaptureObjectFactory.
template <class T, class Info>
class TICaptureObjectFactory : public virtual TIConstCaptureObjectFactory<T, Info>,
                               public virtual TICaptureValueFactory<T>
{
public:
    using Copy = typename TIConstCaptureObjectFactory<T, Info>::Copy;

    // One operation for both bases' reads.
    Copy CreateValue() const override = 0;
    // A second name; our own code calls CreateValue.
    [[deprecated("use CreateValue")]] Copy Get() const { return CreateValue(); }
};

}  // namespace Zephal::DataModel
