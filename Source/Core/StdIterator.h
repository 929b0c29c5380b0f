#pragma once

#include "Core/Iterator.h"

namespace Zephal::Containers {

// How a standard container's element is seen as the T an iterator hands out.
template <class T>
struct TStdDirectAccess  // the element is the T
{
    template <class E>
    static auto& Get(E& element)
    {
        return element;
    }
};

template <class T>
struct TStdPointerAccess  // the element points to the T
{
    template <class E>
    static auto& Get(E& element)
    {
        return *element;
    }
};

template <class T>
struct TStdPairSecondPointerAccess  // a map whose values point to the T
{
    template <class E>
    static auto& Get(E& element)
    {
        return *element.second;
    }
};

// Iterators over a live standard container (a list, a vector, a hash map in its own order). They do
// not own the container, must not outlive it, and must not be used across an insertion or removal.
// Next from before the first item moves to the first item.
template <class T, class Container, class Access = TStdDirectAccess<T>>
class TStdConstIterator : public IConstIterator<T>
{
public:
    explicit TStdConstIterator(const Container& container) : m_Container(&container) {}

    bool IsDone() const override { return !m_Started || m_Position == m_Container->end(); }
    void Reset() override { m_Started = false; }
    void First() override
    {
        m_Started = true;
        m_Position = m_Container->begin();
    }
    void Next() override
    {
        if (!m_Started)
            First();
        else if (m_Position != m_Container->end())
            ++m_Position;
    }
    const T& GetCurrent() const override { return Access::Get(*m_Position); }

private:
    const Container* m_Container;
    typename Container::const_iterator m_Position{};
    bool m_Started = false;
};

template <class T, class Container, class Access = TStdDirectAccess<T>>
class TStdIterator : public IIterator<T>
{
public:
    explicit TStdIterator(Container& container) : m_Container(&container) {}

    bool IsDone() const override { return !m_Started || m_Position == m_Container->end(); }
    void Reset() override { m_Started = false; }
    void First() override
    {
        m_Started = true;
        m_Position = m_Container->begin();
    }
    void Next() override
    {
        if (!m_Started)
            First();
        else if (m_Position != m_Container->end())
            ++m_Position;
    }
    const T& GetCurrent() const override { return Access::Get(*m_Position); }
    T& GetCurrent() override { return Access::Get(*m_Position); }

private:
    Container* m_Container;
    typename Container::iterator m_Position{};
    bool m_Started = false;
};

}  // namespace Zephal::Containers
