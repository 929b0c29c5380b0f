#pragma once

#include <climits>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Zephal::Core {

// Growth by half: capacities grow to 3/2 of the old one (at least the requested size), rounded up to
// a multiple of 4; they shrink only below two thirds of the capacity. Used by strings.
class CExpGrowthStrategy
{
public:
    static int64_t GrowCapacity(int capacity, int newSize)
    {
        const int64_t grown = int64_t(capacity) * 3 / 2;
        return RoundUpTo4(grown > newSize ? grown : int64_t(newSize));
    }
    static bool ShouldShrink(int capacity, int newSize) { return int64_t(newSize) < int64_t(capacity) * 2 / 3; }
    static int64_t ShrinkCapacity(int newSize) { return RoundUpTo4(newSize); }

private:
    static int64_t RoundUpTo4(int64_t value) { return (value + 3) / 4 * 4; }
};

// Growth by a fixed step chosen by the owner (typically 1, one element at a time); shrinking
// reallocates exactly to the size, and only below capacity - step.
class CStepGrowthStrategy
{
public:
    CStepGrowthStrategy(int step = 1) : m_Step(step) {}

    int GetStep() const { return m_Step; }
    int64_t GrowCapacity(int capacity, int newSize) const
    {
        const int64_t stepped = int64_t(capacity) + m_Step;
        return stepped > newSize ? stepped : int64_t(newSize);
    }
    bool ShouldShrink(int capacity, int newSize) const { return int64_t(newSize) < int64_t(capacity) - m_Step; }
    int64_t ShrinkCapacity(int newSize) const { return newSize; }

private:
    int m_Step;
};

// Carries kept elements over with one memory copy: for plain values only.
template <class T>
struct TMemoryCopier
{
    static_assert(std::is_trivially_copyable_v<T>, "TMemoryCopier needs a trivially copyable element type");
    static void Copy(T* to, const T* from, int count)
    {
        if (count > 0)
            std::memcpy(to, from, sizeof(T) * size_t(count));
    }
};

// Carries kept elements over by assignment, in index order: for records and objects.
template <class T>
struct TEqualOperatorCopier
{
    static void Copy(T* to, const T* from, int count)
    {
        for (int i = 0; i < count; ++i)
            to[i] = from[i];
    }
};

// A growable array whose contents are dropped whenever its capacity changes. Elements between the
// size and the capacity exist (default-constructed by the allocation) but hold no meaning. Element
// access is not bounds-checked: callers keep indices below the size.
template <class T, class GrowthStrategy = CExpGrowthStrategy>
class TNCDynamicVector
{
public:
    // No single block is made larger than this many bytes (sizes and capacities are 32-bit).
    static constexpr int64_t kMaxBlockBytes = INT_MAX;
    static constexpr int kMaxCapacity = int(kMaxBlockBytes / int64_t(sizeof(T)));

    TNCDynamicVector(const GrowthStrategy& strategy = GrowthStrategy()) : m_Strategy(strategy) {}
    TNCDynamicVector(const TNCDynamicVector&) = delete;
    TNCDynamicVector& operator=(const TNCDynamicVector&) = delete;
    virtual ~TNCDynamicVector() { Free(); }

    // Sets the size to newSize, reallocating as the growth strategy says; freeUnused allows a
    // reallocation that shrinks. Contents are dropped when the capacity changes. A negative size,
    // or one beyond kMaxCapacity, is refused: the result is false and nothing changes.
    virtual bool Resize(int newSize, bool freeUnused)
    {
        return ResizeBlock(newSize, freeUnused, [](T*, const T*, int) {});
    }

    T* GetData() { return m_Data; }
    const T* GetData() const { return m_Data; }
    int GetSize() const { return m_Size; }
    int GetCapacity() const { return m_Capacity; }
    const GrowthStrategy& GetGrowthStrategy() const { return m_Strategy; }
    T& operator[](int index) { return m_Data[index]; }
    const T& operator[](int index) const { return m_Data[index]; }

    // Takes over a block made with array new holding capacity elements, size of which are in use.
    // The previous block is freed. A null block leaves the vector empty.
    void Attach(T* block, int size, int capacity)
    {
        Free();
        if (block == nullptr || capacity <= 0)
            return;
        m_Data = block;
        m_Capacity = capacity;
        m_Size = size < 0 ? 0 : (size > capacity ? capacity : size);
    }

    // Hands the block (possibly null) to the caller, who frees it with array delete; the vector is
    // left empty.
    T* Detach()
    {
        T* block = m_Data;
        m_Data = nullptr;
        m_Size = 0;
        m_Capacity = 0;
        return block;
    }

protected:
    // copyKept(to, from, count) carries the kept elements into a new block.
    template <class CopyKept>
    bool ResizeBlock(int newSize, bool freeUnused, CopyKept copyKept)
    {
        if (newSize < 0 || newSize > kMaxCapacity)
            return false;
        int64_t candidate;
        if (newSize > m_Capacity) {
            candidate = m_Strategy.GrowCapacity(m_Capacity, newSize);
        } else {
            if (!m_Strategy.ShouldShrink(m_Capacity, newSize)) {
                m_Size = newSize;
                return true;
            }
            candidate = m_Strategy.ShrinkCapacity(newSize);
        }
        if (candidate > kMaxCapacity)
            candidate = kMaxCapacity;
        const bool reallocate = candidate > m_Capacity || (candidate < m_Capacity && freeUnused);
        if (reallocate)
            Reallocate(int(candidate), copyKept);
        m_Size = newSize;
        return true;
    }

private:
    template <class CopyKept>
    void Reallocate(int capacity, CopyKept copyKept)
    {
        T* block = capacity > 0 ? new T[size_t(capacity)] : nullptr;
        if (block != nullptr && m_Data != nullptr)
            copyKept(block, m_Data, m_Size < capacity ? m_Size : capacity);
        delete[] m_Data;
        m_Data = block;
        m_Capacity = capacity;
    }

    void Free()
    {
        delete[] m_Data;
        m_Data = nullptr;
        m_Size = 0;
        m_Capacity = 0;
    }

    T* m_Data = nullptr;
    int m_Size = 0;
    int m_Capacity = 0;
    GrowthStrategy m_Strategy;
};

// A growable array that keeps the elements that fit when its capacity changes, carrying them over
// through Copier (TMemoryCopier or TEqualOperatorCopier of T).
template <class T, class GrowthStrategy = CExpGrowthStrategy, class Copier = TEqualOperatorCopier<T>>
class TDynamicVector : public TNCDynamicVector<T, GrowthStrategy>
{
    using Base = TNCDynamicVector<T, GrowthStrategy>;

public:
    TDynamicVector(const GrowthStrategy& strategy = GrowthStrategy()) : Base(strategy) {}

    // A copy has the same size and growth state; its elements are copied through the copier.
    TDynamicVector(const TDynamicVector& other) : Base(other.GetGrowthStrategy()) { CopyFrom(other); }
    TDynamicVector& operator=(const TDynamicVector& other)
    {
        if (this != &other)
            CopyFrom(other);
        return *this;
    }

    bool Resize(int newSize, bool freeUnused) override
    {
        return this->ResizeBlock(newSize, freeUnused,
                                 [](T* to, const T* from, int count) { Copier::Copy(to, from, count); });
    }

private:
    void CopyFrom(const TDynamicVector& other)
    {
        Base::Resize(other.GetSize(), true);
        Copier::Copy(this->GetData(), other.GetData(), other.GetSize());
    }
};

}  // namespace Zephal::Core
