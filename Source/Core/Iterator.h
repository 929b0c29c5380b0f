#pragma once

namespace Zephal::Containers {

// Walks items seen as T. A walk is First, then Next until IsDone. Before First (and after Reset)
// the iterator stands before the first item and IsDone is true; GetCurrent may be called only while
// IsDone is false.
template <class T>
class IConstIterator
{
public:
    virtual bool IsDone() const = 0;
    virtual void Reset() = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual const T& GetCurrent() const = 0;
    virtual ~IConstIterator() = default;
};

template <class T>
class IIterator : public IConstIterator<T>
{
public:
    using IConstIterator<T>::GetCurrent;
    virtual T& GetCurrent() = 0;
};

// An iterator that also walks backwards: Last, then Previous until IsDone.
template <class T>
class I2WaysIterator : public IIterator<T>
{
public:
    virtual void Last() = 0;
    virtual void Previous() = 0;
};

}  // namespace Zephal::Containers
