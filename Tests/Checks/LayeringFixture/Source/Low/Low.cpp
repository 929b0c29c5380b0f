/*
 * Gives the lower library's value by running one through its filter.
 */
#include "Low/LowFilter.h"

#include <vector>

int LowValue()
{
    return CLowFilter().Process(1);
}
