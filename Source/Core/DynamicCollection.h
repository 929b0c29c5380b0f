#pragma once

#include "Core/ContainerInterfaces.h"
#include "Core/DynamicVector.h"

namespace Zephal::CoreUtilities {

// Publishes a vector of objects of class C, held by value, as a vector of their interface I. The
// owner resizes the vector directly (GetVector). No bounds check.
template <class C, class I, class VectorInterface = Containers::IVector<I>,
          class Vector = Core::TDynamicVector<C, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier<C>>>
class TDynamicCollection : public VectorInterface
{
public:
    // count default-constructed elements.
    explicit TDynamicCollection(int count = 0) { m_Vector.Resize(count, true); }

    int GetCount() const override { return m_Vector.GetSize(); }
    const I& GetAt(int index) const override { return m_Vector[index]; }
    I& GetAt(int index) override { return m_Vector[index]; }

    Vector& GetVector() { return m_Vector; }
    const Vector& GetVector() const { return m_Vector; }

private:
    Vector m_Vector;
};

}  // namespace Zephal::CoreUtilities
