#pragma once

#include "Core/ContainerInterfaces.h"
#include "Core/DynamicVector.h"
#include "DSP/AlignedArray.h"
#include "DSP/RealFFT.h"

#include <cmath>

namespace Zephal::Audio::DSP::Algorithm {

// The work areas of RealFFT for one transform size N: the twiddle and cosine table (N values) and the
// bit-reversal work area (int(sqrt(N)) + 2 ints). Changing the size makes the next transform rebuild
// both tables. Only the double instance transforms.
template <class T>
class TFFT : public virtual Containers::ICount
{
public:
    TFFT() = default;
    TFFT(const TFFT&) = delete;
    TFFT& operator=(const TFFT&) = delete;
    ~TFFT() override = default;

    int GetCount() const override { return m_Size; }

    // Sizes the work areas for transforms of n values (a power of two); the contents of the table are
    // kept up to the smaller size, but the next transform rebuilds it. Nothing happens when n is the
    // current size; a negative n is refused.
    // Allocates nothing within a size given to Reserve.
    void SetCount(int n) override
    {
        if (n == m_Size || n < 0)
            return;
        m_Size = n;
        m_Table.Resize(n, m_Reserved == 0);
        m_WorkArea.Resize(WorkAreaSize(n), m_Reserved == 0);
        m_WorkArea[0] = 0;
    }

    // Makes room for sizes up to n, so that SetCount allocates nothing within it; from then on the
    // work areas keep their memory when they shrink. Allocates.
    void Reserve(int n)
    {
        if (n <= m_Reserved)
            return;
        m_Reserved = n;
        m_Table.Reserve(n);
        Grow(m_WorkArea, WorkAreaSize(n));
    }

    // Forward transform of GetCount() values in place (the layout of RealFFT).
    void Forward(T* data) noexcept { RealFFT(m_Size, 1, data, m_WorkArea.GetData(), m_Table.GetData()); }

    const int* GetWorkArea() const { return m_WorkArea.GetData(); }
    const T* GetTable() const { return m_Table.GetData(); }

private:
    static int WorkAreaSize(int n) { return static_cast<int>(std::sqrt(static_cast<float>(n))) + 2; }
    template <class V>
    static void Grow(V& vector, int capacity)
    {
        const int size = vector.GetSize();
        if (capacity <= vector.GetCapacity())
            return;
        vector.Resize(capacity, false);
        vector.Resize(size, false);
    }

    int m_Size = 0;
    int m_Reserved = 0;
    // Read by the transform's widest loads.
    TAlignedArray<T> m_Table;
    Core::TDynamicVector<int, Core::CStepGrowthStrategy, Core::TMemoryCopier<int>> m_WorkArea;
};

}  // namespace Zephal::Audio::DSP::Algorithm
