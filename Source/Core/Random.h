#pragma once

namespace Zephal::CoreUtilities {

// Reseeds the standard library's generator from the processor clock and stirs it a little.
// Call once before a series of RandomFloat draws.
void SeedRandom();

// A float between min and max (both included), drawn from rand(); min > max counts down from min.
float RandomFloat(float min, float max);

}  // namespace Zephal::CoreUtilities
