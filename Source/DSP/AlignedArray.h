#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

namespace Zephal::Audio::DSP {

// A resizable array of trivial values whose first element sits on a 64-byte boundary. The
// vectorised kernels load and store 64 bytes at a time: on an array placed wherever the heap
// puts it, most of those accesses straddle two cache lines, and how many depends on the
// addresses the process happened to get, so the same work costs one instance a fifth more than
// another.
// Values up to the smaller of the old and new sizes are kept; values beyond the old size are
// unspecified. Allocates only when growing beyond the capacity, or when shrinking with freeUnused.
template <class T>
class TAlignedArray
{
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    static constexpr std::size_t kAlignment = 64;

    TAlignedArray() = default;
    TAlignedArray(const TAlignedArray&) = delete;
    TAlignedArray& operator=(const TAlignedArray&) = delete;

    int GetSize() const { return m_Size; }
    int GetCapacity() const { return m_Capacity; }
    T* GetData() { return m_Data.get(); }
    const T* GetData() const { return m_Data.get(); }
    T& operator[](int index) { return m_Data[static_cast<std::size_t>(index)]; }
    const T& operator[](int index) const { return m_Data[static_cast<std::size_t>(index)]; }

    // A negative size is refused (nothing changes). Shrinking reallocates exactly to the size only
    // with freeUnused.
    void Resize(int size, bool freeUnused)
    {
        if (size < 0)
            return;
        if (size > m_Capacity || (freeUnused && size < m_Capacity))
            Reallocate(size);
        m_Size = size;
    }

    // Makes room for sizes up to capacity, keeping the size and the values.
    void Reserve(int capacity)
    {
        if (capacity > m_Capacity)
            Reallocate(capacity);
    }

private:
    struct CAlignedDelete
    {
        void operator()(T* block) const { ::operator delete[](block, std::align_val_t{kAlignment}); }
    };

    void Reallocate(int capacity)
    {
        std::unique_ptr<T[], CAlignedDelete> block;
        if (capacity > 0) {
            void* memory =
                ::operator new[](sizeof(T) * static_cast<std::size_t>(capacity), std::align_val_t{kAlignment});
            block.reset(static_cast<T*>(memory));
            std::copy_n(m_Data.get(), std::min(m_Size, capacity), block.get());
        }
        m_Data = std::move(block);
        m_Capacity = capacity;
    }

    std::unique_ptr<T[], CAlignedDelete> m_Data;
    int m_Size = 0;
    int m_Capacity = 0;
};

}  // namespace Zephal::Audio::DSP
