#pragma once

namespace Zephal::Containers {

// Something with a number of elements; the virtual base of every vector interface.
class IConstCount
{
public:
    // Any thread that owns the container, the audio thread included; no lock, no allocation.
    virtual int GetCount() const = 0;
    virtual ~IConstCount() = default;
};

class ICount : public virtual IConstCount
{
public:
    virtual void SetCount(int count) = 0;
};

// A vector of objects seen through their interface T. No bounds check: indices stay below GetCount.
template <class T>
class IConstVector : public virtual IConstCount
{
public:
    virtual const T& GetAt(int index) const = 0;
};

template <class T>
class IVector : public IConstVector<T>
{
public:
    using IConstVector<T>::GetAt;
    virtual T& GetAt(int index) = 0;
};

// A vector of values handed out by value (numbers, texts, function references).
template <class T>
class IConstValueVector : public virtual IConstCount
{
public:
    // The owner's thread, the audio thread included (a filter's outputs); no lock, no allocation.
    virtual T GetAt(int index) const = 0;
};

template <class T>
class IValueVector : public IConstValueVector<T>
{
public:
    // The owner's thread, the audio thread included for numbers; a text vector allocates its copy.
    virtual void SetAt(int index, T value) = 0;
};

}  // namespace Zephal::Containers
