/*
 * Checks TAlignedArray for float, double and int. It tests that every data block starts on
 * kAlignment, that Resize and Reserve keep values and reuse the block as expected, and that a
 * negative size is ignored. A typed fixture holds one array per test; MakeFilled sizes it and
 * writes 1, 2, ..., so ExpectFilled can check by index which values survived. The last test checks
 * that the FFT's twiddle table is aligned at each count.
 */
#include "DSP/AlignedArray.h"
#include "DSP/FFT.h"

#include <cstdint>
#include <numeric>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Audio::DSP::TAlignedArray;

template <class T>
bool IsAligned(const T* data)
{
    // The address is taken as an integer; it is aligned when the remainder modulo kAlignment is
    // zero.
    return reinterpret_cast<std::uintptr_t>(data) % TAlignedArray<T>::kAlignment == 0;
}

template <class T>
void Fill(TAlignedArray<T>& array)
{
    // iota from T(1) makes element i hold i + 1, which ExpectFilled checks.
    std::iota(array.GetData(), array.GetData() + array.GetSize(), T(1));
}

template <class T>
void ExpectFilled(const TAlignedArray<T>& array, int count)
{
    // ASSERT_EQ returns from this helper at the first mismatch instead of reporting every later
    // element.
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(array[i], T(i + 1)) << "at " << i;
}

template <class T>
void ExpectShape(const TAlignedArray<T>& array, int size, int capacity)
{
    EXPECT_EQ(array.GetSize(), size);
    EXPECT_EQ(array.GetCapacity(), capacity);
}

template <class T>
class AlignedArrayTest : public ::testing::Test
{
protected:
    // Sizes the array to count, holding 1, 2, ... count.
    void MakeFilled(int count)
    {
        array.Resize(count, false);
        Fill(array);
    }

    TAlignedArray<T> array;
};
using ElementTypes = ::testing::Types<float, double, int>;
TYPED_TEST_SUITE(AlignedArrayTest, ElementTypes);

// Every block the array takes, whatever its size and however it was reached, starts on the boundary.
TYPED_TEST(AlignedArrayTest, EveryBlockStartsOnTheBoundary)
{
    // Sizes rise and then fall back to 5, so a shrink after large blocks is checked too. Each
    // Reserve asks for more than the size just set.
    for (const int size : {1, 3, 17, 64, 1000, 4097, 70000, 5}) {
        this->array.Resize(size, true);
        EXPECT_TRUE(IsAligned(this->array.GetData())) << "size " << size;
        this->array.Reserve(size * 2 + 1);
        EXPECT_TRUE(IsAligned(this->array.GetData())) << "reserved beyond " << size;
    }
}

TYPED_TEST(AlignedArrayTest, GrowingKeepsTheValues)
{
    this->MakeFilled(37);
    this->array.Resize(1000, false);
    // Growing from 37 to 1000 sets the capacity to exactly 1000, with no headroom.
    ExpectShape(this->array, 1000, 1000);
    ExpectFilled(this->array, 37);
}

TYPED_TEST(AlignedArrayTest, ShrinkingKeepsTheBlockUnlessFreeUnusedIsGiven)
{
    this->MakeFilled(100);
    const TypeParam* block = this->array.GetData();
    // With freeUnused false, shrinking keeps capacity 100 and the same block, and growing back
    // within it finds the old values.
    this->array.Resize(10, false);
    EXPECT_EQ(this->array.GetData(), block);
    ExpectShape(this->array, 10, 100);
    this->array.Resize(100, false);
    EXPECT_EQ(this->array.GetData(), block);
    ExpectFilled(this->array, 100);

    this->array.Resize(10, true);
    ExpectShape(this->array, 10, 10);
    ExpectFilled(this->array, 10);
    // Resize(0, true) releases the block entirely, leaving a null data pointer.
    this->array.Resize(0, true);
    EXPECT_EQ(this->array.GetData(), nullptr);
    ExpectShape(this->array, 0, 0);
}

TYPED_TEST(AlignedArrayTest, ReserveKeepsSizeAndValuesAndLaterResizesWithinItKeepTheBlock)
{
    this->MakeFilled(20);
    this->array.Reserve(5000);
    ExpectShape(this->array, 20, 5000);
    ExpectFilled(this->array, 20);
    const TypeParam* block = this->array.GetData();
    // A Reserve below the capacity (100 < 5000) does nothing. Resizes up to 5000 and down to 3
    // stay in the same block.
    this->array.Reserve(100);
    this->array.Resize(5000, false);
    this->array.Resize(3, false);
    EXPECT_EQ(this->array.GetData(), block);
    ExpectShape(this->array, 3, 5000);
}

TYPED_TEST(AlignedArrayTest, NegativeSizeIsRefused)
{
    this->MakeFilled(8);
    // -1 is refused even with freeUnused true: size, capacity and values stay as they were.
    this->array.Resize(-1, true);
    ExpectShape(this->array, 8, 8);
    ExpectFilled(this->array, 8);
}

// The transform reads its twiddle table with its widest loads.
TEST(AlignedArrayUseTest, TransformTableStartsOnTheBoundaryAtEverySize)
{
    Zephal::Audio::DSP::Algorithm::TFFT<double> fft;
    for (const int size : {2, 64, 1024, 32, 8192}) {
        fft.SetCount(size);
        EXPECT_TRUE(IsAligned(fft.GetTable())) << "size " << size;
    }
    // The table is checked again after Reserve, which may move it.
    fft.Reserve(65536);
    EXPECT_TRUE(IsAligned(fft.GetTable()));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
