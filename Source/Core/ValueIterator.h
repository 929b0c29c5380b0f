#pragma once

namespace Zephal::Containers {

// Walks a sequence of values. A new or reset iterator stands before the first value and reports
// IsDone; First moves to the first value, Next to the following one.
// Walk: First (); while (!IsDone ()) { GetValue (); Next (); }
template <class T>
class IConstValueIterator
{
public:
    virtual bool IsDone() const = 0;
    virtual void Reset() = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    // The current value; a default T when the walk is done.
    virtual T GetValue() const = 0;
    virtual ~IConstValueIterator() = default;
};

namespace Detail {

template <class S>
const char* TextOf(const S& text)
{
    if constexpr (requires { text.c_str(); })
        return text.c_str();
    else if constexpr (requires { text.GetString(); })
        return text.GetString();
    else
        return text;
}

}  // namespace Detail

// Access policies of TStdConstValueIterator over the entries of a map: the key's text (names) or
// the mapped value's text (values).
struct CFirstAdapt
{
    template <class Entry>
    static const char* Get(const Entry& entry)
    {
        return Detail::TextOf(entry.first);
    }
};

struct CSecondAdapt
{
    template <class Entry>
    static const char* Get(const Entry& entry)
    {
        return Detail::TextOf(entry.second);
    }
};

using TStdPairFirstValueAccess = CFirstAdapt;
using TStdPairSecondValueAccess = CSecondAdapt;

// An IConstValueIterator over a standard container, which it does not own and must not outlive.
// Inserting into or removing from the container invalidates the walk; changing values does not.
template <class T, class Container, class Access>
class TStdConstValueIterator : public IConstValueIterator<T>
{
public:
    explicit TStdConstValueIterator(const Container& container) : m_Container(&container) {}

    bool IsDone() const override { return !m_Started || m_Current == m_Container->end(); }
    void Reset() override { m_Started = false; }
    void First() override
    {
        m_Current = m_Container->begin();
        m_Started = true;
    }
    void Next() override
    {
        if (!IsDone())
            ++m_Current;
    }
    T GetValue() const override { return IsDone() ? T() : Access::Get(*m_Current); }

private:
    const Container* m_Container;
    typename Container::const_iterator m_Current{};
    bool m_Started = false;
};

}  // namespace Zephal::Containers
