#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>

// Interpolation policies of the lookup table. Each fixes how many guard positions the table's
// store holds beyond its samples, at which store position sample 0 lies, and how a value is read
// at a fractional sample index. The guards hold copies of the end samples, so no policy ever
// tests an index: the table keeps every index it passes within [0, count - 1].
namespace Zephal::Core {

// The most indices one InterpolateEach call of a policy takes.
inline constexpr int kInterpolateEachBlock = 64;

// The sample nearest to the index; a half rounds up.
template <typename T, typename U>
class TNearestInterpolator
{
public:
    static constexpr int GuardCount = 0;
    static constexpr int FirstPosition = 0;

    static T Interpolate(const T* positions, U index) { return positions[static_cast<int>(index + U(0.5))]; }
};

// Linear between the two neighbours; the one guard after the last sample repeats it, so the
// last index reads the last sample.
template <typename T, typename U>
class TLinearInterpolator
{
public:
    static constexpr int GuardCount = 1;
    static constexpr int FirstPosition = 0;

    static T Interpolate(const T* positions, U index)
    {
        const int k = static_cast<int>(index);
        const U t = index - static_cast<U>(k);
        return (positions[k + 1] - positions[k]) * t + positions[k];
    }
};

// A cubic Hermite curve between two samples whose tangents are the harmonic mean of the
// neighbouring differences when they share a sign and 0 otherwise, so the curve never overshoots
// between monotonic samples. One guard before the first sample and two after the last repeat the
// end samples: the tangent at an end sample is therefore 0.
template <typename T, typename U>
class TConstrainedSplineInterpolator
{
public:
    static constexpr int GuardCount = 3;
    static constexpr int FirstPosition = 1;

    // The single-precision float nearest to 2/3.
    static constexpr T TwoThirds = T(0.6666667f);

    static T Interpolate(const T* positions, U index)
    {
        const U d = index + U(1);
        const int p = static_cast<int>(d);
        return Between(positions[p - 1], positions[p], positions[p + 1], positions[p + 2], d - static_cast<U>(p));
    }

    // Interpolate at each of count indices, count at most kInterpolateEachBlock. The samples are
    // read first, so that the arithmetic, the larger part, runs over several points at a time.
    static void InterpolateEach(const T* positions, const U* indices, T* values, int count)
    {
        T yBefore[kInterpolateEachBlock], y0[kInterpolateEachBlock], y1[kInterpolateEachBlock],
            y2[kInterpolateEachBlock];
        U t[kInterpolateEachBlock];
        for (int i = 0; i < count; ++i) {
            const U d = indices[i] + U(1);
            const int p = static_cast<int>(d);
            t[i] = d - static_cast<U>(p);
            yBefore[i] = positions[p - 1];
            y0[i] = positions[p];
            y1[i] = positions[p + 1];
            y2[i] = positions[p + 2];
        }
        for (int i = 0; i < count; ++i)
            values[i] = Between(yBefore[i], y0[i], y1[i], y2[i], t[i]);
    }

private:
    // The curve between y0 and y1 at t in [0, 1), yBefore and y2 the samples beside them.
    static T Between(T yBefore, T y0, T y1, T y2, U t)
    {
        const T dd = y1 - y0;
        const T a1 = (y2 - y1) * dd;
        const T a0 = (y0 - yBefore) * dd;
        // Both quotients are computed and a zero taken where the differences' signs differ: that
        // is as often so as not on a noisy curve, and a branch on it would mostly be guessed wrong.
        // A quotient dropped so may divide by zero; its value is never used.
        const T s1 = KeptWhere(a1 > T(0), a1 * TwoThirds / (y2 - y0));
        const T s0 = KeptWhere(a0 > T(0), a0 * TwoThirds / (y1 - yBefore));
        const T b = dd - s1 - T(2) * s0;
        const T c = T(2) * s1 - dd + s0 - b;
        return (dd - T(3) * b - c) * t + y0 + (c * t + T(3) * b) * t * t;
    }

    // value where keep holds, else 0, as "keep ? value : 0" gives it; for a float by masking its
    // bits, which the compiler cannot turn back into a branch.
    static T KeptWhere(bool keep, T value)
    {
        if constexpr (std::is_same_v<T, float>) {
            const std::uint32_t mask = 0U - static_cast<std::uint32_t>(keep);
            return std::bit_cast<float>(std::bit_cast<std::uint32_t>(value) & mask);
        } else {
            return keep ? value : T(0);
        }
    }
};

}  // namespace Zephal::Core
