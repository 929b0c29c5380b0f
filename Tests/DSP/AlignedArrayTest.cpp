#include "DSP/AlignedArray.h"
#include "DSP/FFT.h"

#include <cstdint>
#include <numeric>

#include <gtest/gtest.h>

namespace {

using Zephal::Audio::DSP::TAlignedArray;

template <class T>
bool IsAligned(const T* data)
{
    return reinterpret_cast<std::uintptr_t>(data) % TAlignedArray<T>::kAlignment == 0;
}

template <class T>
void Fill(TAlignedArray<T>& array)
{
    std::iota(array.GetData(), array.GetData() + array.GetSize(), T(1));
}

template <class T>
void ExpectFilled(const TAlignedArray<T>& array, int count)
{
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(array[i], T(i + 1)) << "at " << i;
}

template <class T>
class AlignedArrayTest : public ::testing::Test
{
};
using ElementTypes = ::testing::Types<float, double, int>;
TYPED_TEST_SUITE(AlignedArrayTest, ElementTypes);

// Every block the array takes, whatever its size and however it was reached, starts on the boundary.
TYPED_TEST(AlignedArrayTest, EveryBlockStartsOnTheBoundary)
{
    TAlignedArray<TypeParam> array;
    for (const int size : {1, 3, 17, 64, 1000, 4097, 70000, 5}) {
        array.Resize(size, true);
        EXPECT_TRUE(IsAligned(array.GetData())) << "size " << size;
        array.Reserve(size * 2 + 1);
        EXPECT_TRUE(IsAligned(array.GetData())) << "reserved beyond " << size;
    }
}

TYPED_TEST(AlignedArrayTest, GrowingKeepsTheValues)
{
    TAlignedArray<TypeParam> array;
    array.Resize(37, false);
    Fill(array);
    array.Resize(1000, false);
    EXPECT_EQ(array.GetSize(), 1000);
    ExpectFilled(array, 37);
}

TYPED_TEST(AlignedArrayTest, ShrinkingKeepsTheBlockUnlessFreeUnusedIsGiven)
{
    TAlignedArray<TypeParam> array;
    array.Resize(100, false);
    Fill(array);
    const TypeParam* block = array.GetData();
    array.Resize(10, false);
    EXPECT_EQ(array.GetData(), block);
    EXPECT_EQ(array.GetCapacity(), 100);
    array.Resize(100, false);
    EXPECT_EQ(array.GetData(), block);
    ExpectFilled(array, 100);

    array.Resize(10, true);
    EXPECT_EQ(array.GetCapacity(), 10);
    EXPECT_EQ(array.GetSize(), 10);
    ExpectFilled(array, 10);
    array.Resize(0, true);
    EXPECT_EQ(array.GetData(), nullptr);
    EXPECT_EQ(array.GetCapacity(), 0);
}

TYPED_TEST(AlignedArrayTest, ReserveKeepsSizeAndValuesAndLaterResizesWithinItKeepTheBlock)
{
    TAlignedArray<TypeParam> array;
    array.Resize(20, false);
    Fill(array);
    array.Reserve(5000);
    EXPECT_EQ(array.GetSize(), 20);
    EXPECT_EQ(array.GetCapacity(), 5000);
    ExpectFilled(array, 20);
    const TypeParam* block = array.GetData();
    array.Reserve(100);
    array.Resize(5000, false);
    array.Resize(3, false);
    EXPECT_EQ(array.GetData(), block);
    EXPECT_EQ(array.GetCapacity(), 5000);
}

TYPED_TEST(AlignedArrayTest, NegativeSizeIsRefused)
{
    TAlignedArray<TypeParam> array;
    array.Resize(8, false);
    Fill(array);
    array.Resize(-1, true);
    EXPECT_EQ(array.GetSize(), 8);
    ExpectFilled(array, 8);
}

// The transform reads its twiddle table with its widest loads.
TEST(AlignedArrayUseTest, TransformTableStartsOnTheBoundaryAtEverySize)
{
    Zephal::Audio::DSP::Algorithm::TFFT<double> fft;
    for (const int size : {2, 64, 1024, 32, 8192}) {
        fft.SetCount(size);
        EXPECT_TRUE(IsAligned(fft.GetTable())) << "size " << size;
    }
    fft.Reserve(65536);
    EXPECT_TRUE(IsAligned(fft.GetTable()));
}

}  // namespace
