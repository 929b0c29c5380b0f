#pragma once

namespace VMath {

// Three components x, y, z, zero when default-constructed: a 3-D position or an R, G, B triple.
template <class T>
struct Vector3
{
    T x{};
    T y{};
    T z{};

    constexpr Vector3() = default;
    constexpr Vector3(T x0, T y0, T z0) : x(x0), y(y0), z(z0) {}

    friend constexpr bool operator==(const Vector3&, const Vector3&) = default;
};

}  // namespace VMath
