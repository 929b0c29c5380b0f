#pragma once

// The class that only the module's entry code names.
class CLowFilter
{
public:
    int Process(int x) const { return x; }
};
