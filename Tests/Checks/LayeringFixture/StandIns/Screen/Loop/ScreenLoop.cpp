#include "Low/LowFilter.h"

int ScreenValue()
{
    return 2;
}
