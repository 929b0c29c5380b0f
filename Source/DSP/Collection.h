#pragma once

#include "Core/ContainerInterfaces.h"

namespace Zephal::CoreUtilities {

// A fixed-size vector that owns heap copies of its elements (class E), seen through their interface
// I. No bounds check.
template <class E, class I, class VectorInterface = Containers::IVector<I>>
class TCollection : public VectorInterface
{
public:
    // count elements: copies of elements[0 ... count - 1], or default elements without an array.
    // A count of 0 or less gives an empty collection.
    TCollection(int count, const E* elements) : m_Count(count > 0 ? count : 0)
    {
        if (m_Count == 0)
            return;
        m_Elements = new E*[m_Count]();
        for (int i = 0; i < m_Count; ++i)
            m_Elements[i] = elements != nullptr ? new E(elements[i]) : new E();
    }
    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;
    ~TCollection() override
    {
        for (int i = 0; i < m_Count; ++i) {
            delete m_Elements[i];
            m_Elements[i] = nullptr;
        }
        delete[] m_Elements;
        m_Count = 0;
    }

    int GetCount() const override { return m_Count; }
    const I& GetAt(int index) const override { return *m_Elements[index]; }
    I& GetAt(int index) override { return *m_Elements[index]; }

private:
    E** m_Elements = nullptr;
    int m_Count;
};

}  // namespace Zephal::CoreUtilities
