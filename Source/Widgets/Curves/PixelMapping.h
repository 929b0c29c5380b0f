#pragma once

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace Zephal::DataModel::GUIWidgets {

// Coordinates are kept within this distance of a drawer, so that no conversion to int overflows and
// everything beyond still lies outside any clip.
constexpr float kFarOutside = float(1 << 20);
// Displays never sample, line or label an axis more densely than this per pixel, whatever a skin
// or a model asks: more would cost time without changing a pixel.
constexpr int kMaxSamplesPerPixel = 4;
// Nor more than this in all.
constexpr std::int64_t kMaxSamples = std::int64_t(1) << 20;
// An axis origin farther than this many axis lengths outside shows no lines or labels at all.
constexpr float kFarthestOrigin = 1e6f;

// A coordinate kept within kFarOutside of the origin; false for a NaN, which makes no point.
inline bool KeepNear(double coordinate, double& kept)
{
    if (std::isnan(coordinate))
        return false;
    kept = std::clamp(coordinate, -double(kFarOutside), double(kFarOutside));
    return true;
}

// v + 0.5 truncated toward zero (not floored: -0.7 gives 0), v formed in single precision and the
// half added in double precision; kept within kFarOutside; false for a NaN.
inline bool RoundHalfUp(float v, int& rounded)
{
    double kept = 0.0;
    if (!KeepNear(std::trunc(double(v) + 0.5), kept))
        return false;
    rounded = int(kept);
    return true;
}

// The same for values known to be numbers; a NaN gives 0.
inline int RoundHalfUpKept(float v)
{
    int rounded = 0;
    RoundHalfUp(v, rounded);
    return rounded;
}

// The most samples, lines or labels along an axis of the given pixel length.
inline std::int64_t MaxSamples(int length)
{
    return std::min(std::int64_t(kMaxSamplesPerPixel) * length, kMaxSamples);
}

// The first step (at least 1) at which a walk from an origin by step has gone distance further:
// lines and labels more than an axis length outside are skipped, as they are never seen.
inline std::int64_t FirstStep(double distance, float step)
{
    return std::max<std::int64_t>(1, std::int64_t(std::ceil(distance / double(step))));
}

// A pixel coordinate kept within kFarOutside.
inline int KeepNearInt(std::int64_t coordinate)
{
    return int(std::clamp<std::int64_t>(coordinate, -std::int64_t(kFarOutside), std::int64_t(kFarOutside)));
}

// A count or coordinate kept within the int range.
inline int ToInt(std::int64_t value)
{
    return int(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

}  // namespace Zephal::DataModel::GUIWidgets
