#pragma once

namespace Zephal::Core {

// An object that can be bound, after its construction, to the T it works on.
template <class T>
class TIConnect
{
public:
    virtual void Connect(T& target) = 0;
    virtual ~TIConnect() = default;
};

}  // namespace Zephal::Core
