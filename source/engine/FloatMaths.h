#pragma once

#include <cstdint>
#include <cstring>

namespace zorvel
{
/** std::fmin and std::fmax as the library computes them (a NaN gives the other value,
    equal values give the second), written out so that they compile to a compare
    instead of a library call. */
inline float minOf (float a, float b) noexcept
{
    if (a != a) return b;
    if (b != b) return a;
    return a < b ? a : b;
}

inline float maxOf (float a, float b) noexcept
{
    if (a != a) return b;
    if (b != b) return a;
    return a > b ? a : b;
}

inline double maxOf (double a, double b) noexcept
{
    if (a != a) return b;
    if (b != b) return a;
    return a > b ? a : b;
}

/** True when two floats have the same bits (so a function of them gives the same result). */
inline bool sameBits (float a, float b) noexcept
{
    std::uint32_t x, y;
    std::memcpy (&x, &a, sizeof x);
    std::memcpy (&y, &b, sizeof y);
    return x == y;
}

/** The result of a costly function of one float, kept with its argument: worked out
    again only when the argument changes. */
struct KeyedFloat
{
    float key = 0.0f;
    float value = 0.0f;
    bool valid = false;

    template <typename Function>
    float get (float argument, Function&& function) noexcept
    {
        if (! valid || ! sameBits (argument, key))
        {
            key = argument;
            value = function (argument);
            valid = true;
        }
        return value;
    }
};
} // namespace zorvel
