// The steps that the AVX2 and the AVX-512 forms of the analyser's loops share, written once over the
// register types. Each form's unit includes this file inside its own anonymous namespace, after
// AnalyzerKernels.h, AnalyzerKernelsMath.h and <cfloat>, so that what it defines has internal linkage
// and is built only with that unit's instruction set. Before it, the unit defines for its registers:
//   CDoubles, CBits              a register of doubles and one of 64-bit integers as wide
//   CFloats                      the floats of one step of the level update
//   Broadcast(d), BroadcastBits(u), BroadcastFloats(f)   d, u or f in every lane
//   AsBits, AsDoubles            the same bits as the other type
//   Add, Sub, Multiply, Min, Max lane by lane, for doubles and floats alike
//   AddBits, SubBits, And, Or    lane by lane, on 64-bit integers
//   ShiftRight<n>(b)             a logical shift of every lane by n bits
//   RoundedToFloat(d)            every lane rounded to float, as a double
//   Lookup16(table, index)       table[index] of a table of sixteen doubles, in every lane
//   Greater(a, b)                the lanes where a > b (the unit's mask type for doubles)
//   Shown(p, threshold)          the lanes where p >= threshold and p > 0 (its mask type for floats)
//   Select(mask, a, b)           b in the lanes of the mask, a elsewhere
//   LoadFloats(lanes, p), StoreFloats(lanes, p, v)   the lanes of one step (see UpdateLevelsStep)
//   Decibels(p)                  declared only: the decibels of float powers through PowerDecibels
//                                below, as floats
// Every lane goes through the operations of the portable form, so all forms give the same bits.

#pragma once

// kSeries[j] + kSeries[j + 1] * r
inline CDoubles SeriesPair(int j, CDoubles r)
{
    return Add(Broadcast(FloatLogMath::kSeries[j]), Multiply(Broadcast(FloatLogMath::kSeries[j + 1]), r));
}

// PowerDecibels of floats, given as doubles.
inline CDoubles PowerDecibels(CDoubles x)
{
    using namespace LogMath;
    using namespace FloatLogMath;
    const CBits shifted = AddBits(SubBits(AsBits(x), BroadcastBits(kBaseBits)), BroadcastBits(kExponentBias));
    const CBits field = ShiftRight<52>(shifted);
    const CDoubles k = Sub(AsDoubles(Or(field, BroadcastBits(kTwoTo52Bits))), Broadcast(kTwoTo52PlusBias));
    const CBits mantissa = And(shifted, BroadcastBits(kMantissaMask));
    const CDoubles m = AsDoubles(AddBits(mantissa, BroadcastBits(kBaseBits)));
    const CBits index = ShiftRight<kIndexShift>(mantissa);  // 0 to 15
    const CDoubles inverse = Lookup16(kInverse, index);
    const CDoubles decibelsOfC = Lookup16(kDecibelsOfC, index);
    const CDoubles r = Sub(Multiply(m, inverse), Broadcast(1.0));
    const CDoubles r2 = Multiply(r, r);
    const CDoubles r4 = Multiply(r2, r2);
    const CDoubles series = Add(Add(SeriesPair(0, r), Multiply(SeriesPair(2, r), r2)), Multiply(SeriesPair(4, r), r4));
    const CDoubles lnM = Add(r, Multiply(r2, series));
    return Add(Multiply(k, Broadcast(kDecibelsOf2)), Add(decibelsOfC, Multiply(lnM, Broadcast(kDecibelsOfE))));
}

// The smoothing constants in every lane.
struct CSmoothingVectors
{
    CDoubles largest;
    CDoubles scale;
    CDoubles attack;
    CDoubles release;

    explicit CSmoothingVectors(const CSmoothing& smoothing)
        : largest(Broadcast(FLT_MAX)), scale(Broadcast(smoothing.scale)), attack(Broadcast(smoothing.attack)),
          release(Broadcast(smoothing.release))
    {
    }
};

// The bins' new smoothed powers, before they are rounded to float, from their squared magnitudes
// re^2 + im^2 and their old powers (as doubles).
inline CDoubles Smoothed(CDoubles squaredMagnitudes, CDoubles previous, const CSmoothingVectors& smoothing)
{
    const CDoubles squared = Min(smoothing.largest, squaredMagnitudes);
    const CDoubles single = RoundedToFloat(squared);
    const CDoubles p = Min(smoothing.largest, Multiply(smoothing.scale, single));
    const CDoubles coefficient = Select(Greater(previous, p), smoothing.attack, smoothing.release);
    return Add(p, Multiply(Sub(previous, p), coefficient));
}

// The level settings in every lane.
struct CLevelVectors
{
    CFloats largest;
    CFloats offsetGain;
    CFloats threshold;
    CFloats floor;
    CFloats decay;
    CFloats averaged;
    CFloats weight;
    const float* slopeFactors;  // read once: the steps' stores might alias it

    explicit CLevelVectors(const CLevelSettings& settings)
        : largest(BroadcastFloats(FLT_MAX)), offsetGain(BroadcastFloats(settings.offsetGain)),
          threshold(BroadcastFloats(settings.threshold)), floor(BroadcastFloats(settings.floor)),
          decay(BroadcastFloats(settings.decay)), averaged(BroadcastFloats(settings.count)),
          weight(BroadcastFloats(settings.weight)), slopeFactors(settings.slopeFactors)
    {
    }
};

// One step of the level update, over the bins from i on in the given lanes (every lane of CFloats but
// in a form's last, partial step, where the lanes outside read as 0 and are not stored).
template <class CLanes>
inline void UpdateLevelsStep(const CLevelVectors& settings, const float* power, int i, CLanes lanes, float* instant,
                             float* peak, float* average)
{
    CFloats p = Multiply(LoadFloats(lanes, power + i), settings.offsetGain);
    if (settings.slopeFactors != nullptr)
        p = Multiply(p, LoadFloats(lanes, settings.slopeFactors + i));
    p = Min(settings.largest, p);
    // Every bin takes the logarithm of its own power, even one that shows the floor (0 or NaN give a
    // meaningless value, without a trap): that is blended out below. Blending the argument instead
    // would put the comparisons on the logarithm's critical path.
    const CFloats levels = Select(Shown(p, settings.threshold), settings.floor, Decibels(p));
    const CFloats peaks = Max(levels, Sub(LoadFloats(lanes, peak + i), settings.decay));
    const CFloats means =
        Multiply(Add(Multiply(settings.averaged, LoadFloats(lanes, average + i)), levels), settings.weight);
    StoreFloats(lanes, peak + i, peaks);
    StoreFloats(lanes, average + i, means);
    StoreFloats(lanes, instant + i, levels);
}
