#pragma once

#include "Core/ContainerInterfaces.h"
#include "Core/DynamicVector.h"

namespace Zephal::Containers {

// A vector of pointers to functions (interface T, which clones itself) that it does not own: its
// owner sizes the embedded vector and stores pointers into it directly (GetVector). No bounds check.
//
// SetValue stores a clone of the given function. Those clones are the only functions the vector
// deletes: a clone is deleted when SetValue replaces it and when the vector dies, so that it never
// leaks; pointers stored by the owner are never deleted.
template <class T>
class TPointersValueVector : public IValueVector<const T&>
{
public:
    using Pointers = Core::TNCDynamicVector<T*, Core::CStepGrowthStrategy>;

    TPointersValueVector() = default;
    TPointersValueVector(const TPointersValueVector&) = delete;
    TPointersValueVector& operator=(const TPointersValueVector&) = delete;
    ~TPointersValueVector() override
    {
        for (int i = 0; i < m_Clones.GetSize(); ++i)
            delete m_Clones[i];
    }

    int GetCount() const override { return m_Pointers.GetSize(); }
    const T& GetAt(int index) const override { return *m_Pointers[index]; }
    void SetAt(int index, const T& function) override
    {
        if (index >= m_Clones.GetSize())
            GrowClones(index + 1);
        T* clone = static_cast<T*>(function.Clone());
        delete m_Clones[index];
        m_Clones[index] = clone;
        m_Pointers[index] = clone;
    }

    Pointers& GetVector() { return m_Pointers; }
    const Pointers& GetVector() const { return m_Pointers; }

private:
    void GrowClones(int count)
    {
        Core::TNCDynamicVector<T*, Core::CStepGrowthStrategy> grown;
        grown.Resize(count, false);
        for (int i = 0; i < count; ++i)
            grown[i] = i < m_Clones.GetSize() ? m_Clones[i] : nullptr;
        m_Clones.Attach(grown.Detach(), count, count);
    }

    Pointers m_Pointers;
    Pointers m_Clones;  // clones made by SetAt, by slot
};

}  // namespace Zephal::Containers
