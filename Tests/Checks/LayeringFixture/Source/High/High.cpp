#include "High/High.h"
#include "Screen/Screen.h"

// Reaches the lower library through the stand-in's dependencies.
#include "Low/Low.h"

int HighValue()
{
    return 3;
}
