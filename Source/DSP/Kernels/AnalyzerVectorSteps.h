// The steps that the AVX2 and the AVX-512 forms of the analyser's loops share, written once over the
// register types. Each form's unit includes this file inside its own anonymous namespace, after
// AnalyzerKernels.h, AnalyzerKernelsMath.h, <bit> and <cfloat>, so that what it defines has internal
// linkage and is built only with that unit's instruction set. Before it, the unit defines:
//   CDoubles                     a register of doubles
//   CFloats                      the floats of one step of the level update
//   ZEPHAL_DOUBLES(op), ZEPHAL_FLOATS(op)   the names of the intrinsics op of those registers
//   LoadFloats(lanes, p), StoreFloats(lanes, p, v)   the lanes of one step (see UpdateLevelsStep)
// and after it, Lookup16 and Decibels, declared here.
// Sums, products, comparisons, selections and bit operations are the registers' own operators (the
// compiler's vector types), the operations the intrinsics stand for; a scalar operand stands for a
// register that holds it in every lane. Every lane goes through the operations of the portable form,
// so all forms give the same bits.

#pragma once

// Unsigned 64-bit integers, as many as a register holds doubles.
using CBits = std::uint64_t __attribute__((vector_size(sizeof(CDoubles))));

// table[index] of a table of sixteen doubles, in every lane.
inline CDoubles Lookup16(const double* table, CBits index);

// The decibels of float powers (through PowerDecibels below), as floats.
inline CFloats Decibels(CFloats p);

// kSeries[j] + kSeries[j + 1] * r
inline CDoubles SeriesPair(int j, CDoubles r)
{
    return FloatLogMath::kSeries[j] + FloatLogMath::kSeries[j + 1] * r;
}

// PowerDecibels of floats, given as doubles.
inline CDoubles PowerDecibels(CDoubles x)
{
    using namespace LogMath;
    using namespace FloatLogMath;
    const CBits shifted = std::bit_cast<CBits>(x) - kBaseBits + kExponentBias;
    const CDoubles k = std::bit_cast<CDoubles>((shifted >> 52) | kTwoTo52Bits) - kTwoTo52PlusBias;
    const CBits mantissa = shifted & kMantissaMask;
    const CDoubles m = std::bit_cast<CDoubles>(mantissa + kBaseBits);
    const CBits index = mantissa >> kIndexShift;  // 0 to 15
    const CDoubles inverse = Lookup16(kInverse, index);
    const CDoubles decibelsOfC = Lookup16(kDecibelsOfC, index);
    const CDoubles r = m * inverse - 1.0;
    const CDoubles r2 = r * r;
    const CDoubles r4 = r2 * r2;
    const CDoubles series = SeriesPair(0, r) + SeriesPair(2, r) * r2 + SeriesPair(4, r) * r4;
    const CDoubles lnM = r + r2 * series;
    return k * kDecibelsOf2 + (decibelsOfC + lnM * kDecibelsOfE);
}

// The bins' new smoothed powers, before they are rounded to float, from their squared magnitudes
// re^2 + im^2 and their old powers (as doubles).
inline CDoubles Smoothed(CDoubles squaredMagnitudes, CDoubles previous, const CSmoothing& smoothing)
{
    const CDoubles largest = ZEPHAL_DOUBLES(set1_pd)(FLT_MAX);
    const CDoubles squared = ZEPHAL_DOUBLES(min_pd)(largest, squaredMagnitudes);
    const CDoubles single = ZEPHAL_DOUBLES(cvtps_pd)(ZEPHAL_DOUBLES(cvtpd_ps)(squared));
    const CDoubles p = ZEPHAL_DOUBLES(min_pd)(largest, smoothing.scale * single);
    const CDoubles coefficient =
        previous > p ? ZEPHAL_DOUBLES(set1_pd)(smoothing.release) : ZEPHAL_DOUBLES(set1_pd)(smoothing.attack);
    return p + (previous - p) * coefficient;
}

// The level settings in every lane.
struct CLevelVectors
{
    CFloats offsetGain;
    CFloats threshold;
    CFloats floor;
    CFloats decay;
    CFloats averaged;
    CFloats weight;
    const float* slopeFactors;  // read once: the steps' stores might alias it

    explicit CLevelVectors(const CLevelSettings& settings)
        : offsetGain(ZEPHAL_FLOATS(set1_ps)(settings.offsetGain)),
          threshold(ZEPHAL_FLOATS(set1_ps)(settings.threshold)), floor(ZEPHAL_FLOATS(set1_ps)(settings.floor)),
          decay(ZEPHAL_FLOATS(set1_ps)(settings.decay)), averaged(ZEPHAL_FLOATS(set1_ps)(settings.count)),
          weight(ZEPHAL_FLOATS(set1_ps)(settings.weight)), slopeFactors(settings.slopeFactors)
    {
    }
};

// One step of the level update, over the bins from i on in the given lanes (every lane of CFloats but
// in a form's last, partial step, where the lanes outside read as 0 and are not stored).
template <class CLanes>
inline void UpdateLevelsStep(const CLevelVectors& settings, const float* power, int i, CLanes lanes, float* instant,
                             float* peak, float* average)
{
    CFloats p = LoadFloats(lanes, power + i) * settings.offsetGain;
    if (settings.slopeFactors != nullptr)
        p = p * LoadFloats(lanes, settings.slopeFactors + i);
    p = ZEPHAL_FLOATS(min_ps)(ZEPHAL_FLOATS(set1_ps)(FLT_MAX), p);
    // Every bin takes the logarithm of its own power, even one that shows the floor (0 or NaN give a
    // meaningless value, without a trap): that is blended out below. Blending the argument instead
    // would put the comparisons on the logarithm's critical path.
    const CFloats levels = ((p >= settings.threshold) & (p > 0.0f)) ? Decibels(p) : settings.floor;
    const CFloats peaks = ZEPHAL_FLOATS(max_ps)(levels, LoadFloats(lanes, peak + i) - settings.decay);
    const CFloats means = (settings.averaged * LoadFloats(lanes, average + i) + levels) * settings.weight;
    StoreFloats(lanes, peak + i, peaks);
    StoreFloats(lanes, average + i, means);
    StoreFloats(lanes, instant + i, levels);
}
