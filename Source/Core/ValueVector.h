#pragma once

#include "Core/ContainerInterfaces.h"
#include "Core/DynamicVector.h"

namespace Zephal::Containers {

// A value vector over an owned step vector of S: element i is handed out converted to V and set by
// assignment from a V. The instance over texts, TValueVector<const char*, CCharString>, hands out
// each string's characters ("" for an empty one) and stores copies (null empties a string).
template <class V, class S>
class TValueVector : public IValueVector<V>
{
public:
    using Vector = Core::TDynamicVector<S, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier<S>>;

    explicit TValueVector(int count = 0) { m_Vector.Resize(count, true); }

    int GetCount() const override { return m_Vector.GetSize(); }
    V GetAt(int index) const override { return m_Vector[index]; }
    void SetAt(int index, V value) override { m_Vector[index] = value; }

    Vector& GetVector() { return m_Vector; }
    const Vector& GetVector() const { return m_Vector; }

private:
    Vector m_Vector;
};

}  // namespace Zephal::Containers
