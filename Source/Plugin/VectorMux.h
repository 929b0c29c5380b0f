#pragma once

#include "Core/ContainerInterfaces.h"

namespace Zephal::Containers {

namespace Detail {

// The two parts of a mux and the index arithmetic both forms share.
template <class Part>
class TMuxParts
{
public:
    TMuxParts(Part* first, Part* second) : m_First(first), m_Second(second) {}

    int Count() const { return m_First->GetCount() + m_Second->GetCount(); }
    // The part holding element index, and the index inside it.
    Part& Locate(int& index) const
    {
        const int firstCount = m_First->GetCount();
        if (index < firstCount)
            return *m_First;
        index -= firstCount;
        return *m_Second;
    }
    void Swap()
    {
        Part* first = m_First;
        m_First = m_Second;
        m_Second = first;
    }

private:
    Part* m_First;
    Part* m_Second;
};

}  // namespace Detail

// Two vectors seen as one: the first part's elements, then the second's. Counts are read on every
// call, so the view follows changes of either part. The parts are not owned. No bounds check.
template <class T, class Part = IConstVector<T>>
class TConstVectorMux : public IConstVector<T>
{
public:
    TConstVectorMux(Part* first, Part* second) : m_Parts(first, second) {}

    int GetCount() const override { return m_Parts.Count(); }
    const T& GetAt(int index) const override
    {
        const Part& part = m_Parts.Locate(index);
        return part.GetAt(index);
    }
    // Exchanges the two parts.
    void Swap() { m_Parts.Swap(); }

private:
    Detail::TMuxParts<Part> m_Parts;
};

template <class T, class Part = IVector<T>>
class TVectorMux : public IVector<T>
{
public:
    TVectorMux(Part* first, Part* second) : m_Parts(first, second) {}

    int GetCount() const override { return m_Parts.Count(); }
    const T& GetAt(int index) const override
    {
        const Part& part = m_Parts.Locate(index);
        return part.GetAt(index);
    }
    T& GetAt(int index) override
    {
        Part& part = m_Parts.Locate(index);
        return part.GetAt(index);
    }
    void Swap() { m_Parts.Swap(); }

private:
    Detail::TMuxParts<Part> m_Parts;
};

}  // namespace Zephal::Containers
