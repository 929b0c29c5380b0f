/*
 * Test support probe that runs one through the lower library's filter.
 */
#include "Low/LowFilter.h"

int LowProbe()
{
    return CLowFilter().Process(1);
}
