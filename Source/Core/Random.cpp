#include "Core/Random.h"

#include <cstdlib>
#include <ctime>

namespace Zephal::CoreUtilities {

void SeedRandom()
{
    std::srand(static_cast<unsigned>(std::clock()));
    std::srand(static_cast<unsigned>(std::rand()));
    const int discarded = std::rand() % 10;
    for (int i = 0; i < discarded; ++i)
        std::rand();
}

float RandomFloat(float min, float max)
{
    // Single precision in exactly this order: the largest draws round up to 2^31, so max can occur.
    const float scale = (max - min) * 0x1p-31f;
    return min + scale * static_cast<float>(std::rand());
}

}  // namespace Zephal::CoreUtilities
