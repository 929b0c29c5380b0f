/*
 * Feeds the higher library's value through the lower library's filter.
 */
#include "High/High.h"
#include "Low/LowFilter.h"

int EntryValue()
{
    return CLowFilter().Process(HighValue());
}
