#pragma once

#include "Core/ContainerInterfaces.h"
#include "Math/Interpolators.h"

#include <algorithm>
#include <vector>

// A table of N samples of a function of one float taken at equally spaced points of [min, max],
// read back at any x through an interpolation policy (Math/Interpolators.h). The lookup-table
// functions keep their curves in such tables; their owners size them and write samples in place.
namespace Zephal::Core {

template <typename T, typename TInterpolator>
class TLookupTable : public virtual Containers::ICount
{
public:
    using ValueType = T;
    using Interpolator = TInterpolator;
    using SampledFunction = T (*)(T);

    // Store positions beyond the samples, and the position of sample 0.
    static constexpr int GuardCount = TInterpolator::GuardCount;
    static constexpr int FirstPosition = TInterpolator::FirstPosition;
    // The largest count whose every index a float holds exactly; a larger count is reduced to it.
    static constexpr int MaxCount = 1 << 23;

    // Samples the function at count equally spaced points of [min, max], guards included; without
    // a function the range is set and every position holds 0.
    TLookupTable(int count = 0, SampledFunction function = nullptr, T min = T(0), T max = T(0));
    TLookupTable(const TLookupTable& other) = default;
    TLookupTable& operator=(const TLookupTable& other) = default;
    // Assignment from a table of the same count, which only copies the samples and the range into
    // the store in place; false, and nothing assigned, when the counts differ. Never allocates.
    bool AssignSameCount(const TLookupTable& other) noexcept
    {
        if (m_Count != other.m_Count)
            return false;
        std::copy_n(other.m_Store.data(), m_Store.size(), m_Store.data());
        m_Min = other.m_Min;
        m_Max = other.m_Max;
        m_Scale = other.m_Scale;
        m_LastIndex = other.m_LastIndex;
        return true;
    }

    // Assignment of the other's samples, count and range into this table's store, when the store
    // has room for them (see Reserve); false, and nothing assigned, when it has not. Never allocates.
    bool AssignWithinCapacity(const TLookupTable& other) noexcept
    {
        if (other.m_Store.size() > m_Store.capacity())
            return false;
        m_Store.resize(other.m_Store.size());  // within the capacity: no allocation
        m_Count = other.m_Count;
        return AssignSameCount(other);
    }
    // Makes room for count samples, so that later counts up to it allocate nothing.
    void Reserve(int count) { m_Store.reserve(static_cast<size_t>(std::clamp(count, 0, MaxCount) + GuardCount)); }
    // The samples the store has room for.
    int GetCapacity() const noexcept { return static_cast<int>(m_Store.capacity()) - GuardCount; }

    int GetCount() const override { return m_Count; }
    // Changes the count; the first samples are kept, new ones hold 0 and the guards are not
    // rewritten (see UpdateGuards).
    void SetCount(int count) override;

    T GetMin() const { return m_Min; }
    T GetMax() const { return m_Max; }
    // Samples per unit of x: (count - 1) / (max - min), recomputed only while min and max differ.
    T GetScale() const { return m_Scale; }
    void SetMin(T min);
    void SetMax(T max);

    // The interpolated value at x; x is clamped to [min, max] and a NaN x reads as min.
    T Lookup(T x) const { return InterpolateAt((Clamp(x) - m_Min) * m_Scale); }

    // values[i] = Lookup(x[i]) for i < count, the interpolation run over blocks of points where the
    // policy can do several at a time.
    void LookupEach(const T* x, T* values, int count) const;

    // x held within [min, max]; NaN gives min.
    T Clamp(T x) const { return x > m_Max ? m_Max : (x > m_Min ? x : m_Min); }
    // The interpolated value at a fractional sample index, held within [0, count - 1] (NaN reads
    // sample 0); 0 for a table without samples.
    T InterpolateAt(T index) const;

    // Sample 0 of the store, for owners that write samples in place (and then call UpdateGuards).
    T* GetSamples() { return m_Store.data() + FirstPosition; }
    const T* GetSamples() const { return m_Store.data() + FirstPosition; }
    // Store position 0, where the interpolator reads.
    const T* GetPositions() const { return m_Store.data(); }
    // Copies the end samples into the guard positions (0 in a table without samples).
    void UpdateGuards();

private:
    void UpdateScale();
    // The index held within [0, count - 1]; NaN gives 0.
    T HeldIndex(T index) const;

    int m_Count = 0;
    std::vector<T> m_Store;
    T m_Min = T(0);
    T m_Max = T(0);
    T m_Scale = T(0);
    T m_LastIndex = T(0);
};

template <typename T, typename TInterpolator>
TLookupTable<T, TInterpolator>::TLookupTable(int count, SampledFunction function, T min, T max)
    : m_Count(std::clamp(count, 0, MaxCount)), m_Store(static_cast<size_t>(m_Count + GuardCount), T(0)),
      m_LastIndex(static_cast<T>(m_Count - 1))
{
    if (!function) {
        SetMin(min);
        SetMax(max);
        return;
    }
    m_Min = min;
    m_Max = max;
    UpdateScale();
    const T step = T(1) / static_cast<T>(m_Count - 1);
    T* samples = GetSamples();
    for (int k = 0; k < m_Count; ++k)
        samples[k] = function((max - min) * step * static_cast<T>(k) + min);
    if constexpr (FirstPosition > 0)
        m_Store[0] = function(min);
    for (int g = m_Count + FirstPosition; g < m_Count + GuardCount; ++g)
        m_Store[g] = function(max);
}

template <typename T, typename TInterpolator>
void TLookupTable<T, TInterpolator>::SetCount(int count)
{
    m_Count = std::clamp(count, 0, MaxCount);
    m_Store.resize(static_cast<size_t>(m_Count + GuardCount), T(0));
    m_LastIndex = static_cast<T>(m_Count - 1);
    UpdateScale();
}

template <typename T, typename TInterpolator>
void TLookupTable<T, TInterpolator>::SetMin(T min)
{
    m_Min = min;
    UpdateScale();
}

template <typename T, typename TInterpolator>
void TLookupTable<T, TInterpolator>::SetMax(T max)
{
    m_Max = max;
    UpdateScale();
}

template <typename T, typename TInterpolator>
void TLookupTable<T, TInterpolator>::UpdateScale()
{
    // Ordered not-equal: neither bound is NaN and they differ.
    if (m_Min < m_Max || m_Min > m_Max)
        m_Scale = static_cast<T>(m_Count - 1) / (m_Max - m_Min);
}

template <typename T, typename TInterpolator>
T TLookupTable<T, TInterpolator>::InterpolateAt(T index) const
{
    if (m_Count <= 0)
        return T(0);
    return TInterpolator::Interpolate(m_Store.data(), HeldIndex(index));
}

template <typename T, typename TInterpolator>
T TLookupTable<T, TInterpolator>::HeldIndex(T index) const
{
    // A range too wide for a float, or an infinite or NaN bound, can make the index leave the
    // table; the guards only cover the ends.
    if (!(index >= T(0)))
        return T(0);
    return index > m_LastIndex ? m_LastIndex : index;
}

template <typename T, typename TInterpolator>
void TLookupTable<T, TInterpolator>::LookupEach(const T* x, T* values, int count) const
{
    if (m_Count <= 0) {
        std::fill_n(values, std::max(count, 0), T(0));
        return;
    }
    for (int done = 0; done < count; done += kInterpolateEachBlock) {
        const int run = std::min(kInterpolateEachBlock, count - done);
        if constexpr (requires { TInterpolator::InterpolateEach(m_Store.data(), x, values, run); }) {
            T indices[kInterpolateEachBlock];
            for (int i = 0; i < run; ++i)
                indices[i] = HeldIndex((Clamp(x[done + i]) - m_Min) * m_Scale);
            TInterpolator::InterpolateEach(m_Store.data(), indices, values + done, run);
        } else {
            for (int i = 0; i < run; ++i)
                values[done + i] = Lookup(x[done + i]);
        }
    }
}

template <typename T, typename TInterpolator>
void TLookupTable<T, TInterpolator>::UpdateGuards()
{
    const T first = m_Count > 0 ? m_Store[FirstPosition] : T(0);
    const T last = m_Count > 0 ? m_Store[FirstPosition + m_Count - 1] : T(0);
    if constexpr (FirstPosition > 0)
        m_Store[0] = first;
    for (int g = m_Count + FirstPosition; g < m_Count + GuardCount; ++g)
        m_Store[g] = last;
}

}  // namespace Zephal::Core
