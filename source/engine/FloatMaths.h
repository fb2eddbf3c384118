#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace zorvel
{
/** std::fmin and std::fmax as this platform's library computes them (a NaN gives the
    other value; equal values, the two zeros among them, give the second), written out so
    that they compile to a compare instead of a library call. */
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

/** sin (x) for 0 <= x < 2^20, within about one unit in the last place of the library's
    double-precision sine, in a third of its time: x is reduced by the nearest multiple of
    pi/2 (in two parts, so the reduction is exact to well below a unit), then the Taylor
    series of the sine or the cosine, which on -pi/4..pi/4 are exact to 1e-16 with the
    terms up to r^15 and r^16. Negative and larger arguments go to the library. */
inline double sine (double x) noexcept
{
    if (! (x >= 0.0 && x < 1048576.0))
        return std::sin (x);

    constexpr double twoOverPi = 0.63661977236758134308;
    constexpr double halfPiHigh = 1.57079632673412561417;  // pi/2 to 33 bits: k * halfPiHigh is exact
    constexpr double halfPiLow = 6.07710050650619224932e-11; // pi/2 - halfPiHigh

    const auto k = (std::int64_t) (x * twoOverPi + 0.5);
    const double r = (x - (double) k * halfPiHigh) - (double) k * halfPiLow;
    const double r2 = r * r;

    double value;
    if ((k & 1) == 0)
    {
        // r - r^3/3! + r^5/5! - ... - r^15/15!
        value = r + r * r2 * (-1.0 / 6.0 + r2 * (1.0 / 120.0 + r2 * (-1.0 / 5040.0 + r2 * (1.0 / 362880.0
                  + r2 * (-1.0 / 39916800.0 + r2 * (1.0 / 6227020800.0 + r2 * (-1.0 / 1307674368000.0)))))));
    }
    else
    {
        // 1 - r^2/2! + r^4/4! - ... + r^16/16!
        value = 1.0 + r2 * (-0.5 + r2 * (1.0 / 24.0 + r2 * (-1.0 / 720.0 + r2 * (1.0 / 40320.0 + r2 * (-1.0 / 3628800.0
                  + r2 * (1.0 / 479001600.0 + r2 * (-1.0 / 87178291200.0 + r2 * (1.0 / 20922789888000.0))))))));
    }

    return (k & 2) == 0 ? value : -value;
}

/** x - floor (x) for a phase that has just been advanced by less than a cycle (0 <= x < 2),
    without the floor; any other x through it. */
inline double wrapPhase (double x) noexcept
{
    if (x >= 1.0 && x < 2.0)
        return x - 1.0;
    if (x >= 0.0 && x < 1.0)
        return x + 0.0; // as x - floor (x): a negative zero becomes a positive one
    return x - std::floor (x);
}

/** True when two floats have the same bits (so a function of them gives the same result). */
inline bool sameBits (float a, float b) noexcept
{
    std::uint32_t x, y;
    std::memcpy (&x, &a, sizeof x);
    std::memcpy (&y, &b, sizeof y);
    return x == y;
}

/** True when two arrays of floats have the same bits. */
template <std::size_t n>
inline bool sameBits (const float (&a)[n], const float (&b)[n]) noexcept
{
    return std::memcmp (a, b, sizeof a) == 0;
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
