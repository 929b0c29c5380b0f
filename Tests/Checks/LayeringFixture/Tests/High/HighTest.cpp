/*
 * Test program that exits zero when the filter passes the higher value, three.
 */
#include "High/High.h"
#include "Low/LowFilter.h"

int main()
{
    return CLowFilter().Process(HighValue()) == 3 ? 0 : 1;
}
