#pragma once

#include <utility>

namespace Zephal::Core {

// Holds one T by value. Listed first among a class's bases, it is built before the others, so they
// can be built on the held object, and destroyed after them. Tag tells apart two holders of the
// same type in one class.
template <class T, int Tag = 0>
class TRefHolder
{
public:
    template <class... Arguments>
    explicit TRefHolder(Arguments&&... arguments) : m_Held(std::forward<Arguments>(arguments)...)
    {
    }
    virtual ~TRefHolder() = default;

    T& GetHeld() { return m_Held; }
    const T& GetHeld() const { return m_Held; }

private:
    T m_Held;
};

template <class T>
using THolder = TRefHolder<T, 0>;

}  // namespace Zephal::Core
