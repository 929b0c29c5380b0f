#pragma once

#include "Core/EventProvider.h"

#include <cstring>
#include <type_traits>

namespace Zephal::Core {

class IValueChangedEventProvider
{
public:
    // The provider notified when the value changes.
    virtual IEventProvider& GetValueChangedEvent() = 0;
    virtual ~IValueChangedEventProvider() = default;
};

template <class T>
class TIConstValue : public virtual IValueChangedEventProvider
{
public:
    virtual T Get() const = 0;

    // The name the layers above use; our own code calls Get.
    [[deprecated("use Get")]] T GetValue() const { return Get(); }
};

template <class T>
class TIValue : public virtual TIConstValue<T>
{
public:
    virtual void Set(T value) = 0;

    // The name the layers above use; our own code calls Set.
    [[deprecated("use Set")]] void SetValue(T value) { Set(value); }
};

// How a TValue keeps a value of type T. The primary policy keeps plain values (bool, numbers,
// enumerations) and replaces them only when they differ; floating-point values are compared so that
// a value neither less nor greater than the held one (equal, or either of them NaN) is ignored.
// Further policies (the math layer's function values: always replaced by a clone of the new value,
// always notified) are added by specialising this template next to the value type.
template <class T>
struct TValuePolicy
{
    using Storage = T;

    static Storage Initial() { return T{}; }
    static Storage Copy(T value) { return value; }
    static T View(const Storage& held) { return held; }
    static void Release(Storage&) {}
    static bool Differs(const Storage& held, T value)
    {
        if constexpr (std::is_floating_point_v<T>)
            return value < held || value > held;
        else
            return !(value == held);
    }
};

// Texts are held as an owned copy (array new); null stays null and equals only null.
template <>
struct TValuePolicy<const char*>
{
    using Storage = char*;

    static Storage Initial() { return nullptr; }
    static Storage Copy(const char* value)
    {
        if (value == nullptr)
            return nullptr;
        const std::size_t length = std::strlen(value);
        char* copy = new char[length + 1];
        std::memcpy(copy, value, length + 1);
        return copy;
    }
    static const char* View(const Storage& held) { return held; }
    static void Release(Storage& held)
    {
        delete[] held;
        held = nullptr;
    }
    static bool Differs(const Storage& held, const char* value)
    {
        if (held == nullptr || value == nullptr)
            return held != value;
        return std::strcmp(held, value) != 0;
    }
};

// A typed value that stores a new value and notifies its provider when the policy says it differs.
template <class T, class P = CEventProvider>
class TValue : public virtual TIValue<T>
{
public:
    using Policy = TValuePolicy<T>;

    TValue() : m_Value(Policy::Initial()) {}
    explicit TValue(T initial) : m_Value(Policy::Copy(initial)) {}
    TValue(const TValue&) = delete;
    TValue& operator=(const TValue&) = delete;
    ~TValue() override { Policy::Release(m_Value); }

    IEventProvider& GetValueChangedEvent() override { return m_Provider; }
    T Get() const override { return Policy::View(m_Value); }
    void Set(T value) override
    {
        if (!Policy::Differs(m_Value, value))
            return;
        typename Policy::Storage replacement = Policy::Copy(value);
        Policy::Release(m_Value);
        m_Value = replacement;
        m_Provider.Notify();
    }

    // Takes an object made for this value (the value owns it from now on) in place of the held one,
    // and notifies: for owners that build the held object themselves rather than copy one.
    void Adopt(typename Policy::Storage made)
    {
        Policy::Release(m_Value);
        m_Value = made;
        m_Provider.Notify();
    }

    P& GetProvider() { return m_Provider; }

private:
    typename Policy::Storage m_Value;
    P m_Provider;
};

}  // namespace Zephal::Core
