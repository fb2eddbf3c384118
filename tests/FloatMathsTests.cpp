/*
 * Holds the engine's fast float helpers to the C library's results, or to a plain formula, over
 * ordinary and awkward arguments. Most checks compare bits instead of values, because == takes 0.0
 * and -0.0 as equal and a NaN as unequal to itself. The last test counts calls to show when a
 * cached result is worked out again.
 */
#include "engine/FloatMaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace
{
constexpr double twoPi = 6.283185307179586476925286766559;
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

bool sameBitsOf (double a, double b)
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}
} // namespace

TEST (FloatMaths, SineStaysWithinHalfAUnitOfOneOfTheLibrarysAndGivesItsFloats)
{
    // Every phase the engine hands it is 2 pi times a phase in 0..1: the quarter-wave
    // boundaries, their neighbours, a fine sweep and random phases.
    std::vector<double> phases;
    for (int q = 0; q <= 8; ++q)
        for (double d : { -1.0e-12, 0.0, 1.0e-12 })
            phases.push_back (q / 8.0 + d);
    for (int i = 0; i < 200000; ++i)
        phases.push_back (i / 200000.0);
    // A fixed seed gives the same phases on every run, so a failure can be repeated.
    std::mt19937_64 rng (17);
    std::uniform_real_distribution<double> unit (0.0, 1.0);
    for (int i = 0; i < 1000000; ++i)
        phases.push_back (unit (rng));

    double largest = 0.0;
    int floatsDiffering = 0;
    for (double phase : phases)
    {
        // Drops the neighbours that fall outside the range, such as -1.0e-12 and 1.0 itself.
        if (phase < 0.0 || phase >= 1.0)
            continue;
        const double x = twoPi * phase;
        const double ours = zorvel::sine (x), library = std::sin (x);
        largest = std::max (largest, std::abs (ours - library));
        floatsDiffering += (float) ours != (float) library ? 1 : 0;
    }

    // 2^-53 is half the spacing of doubles just above 1. Just below 1 it is one whole step.
    EXPECT_LE (largest, std::ldexp (1.0, -53));
    EXPECT_EQ (floatsDiffering, 0);
}

TEST (FloatMaths, SineHandsOtherArgumentsToTheLibrary)
{
    for (double x : { -0.5, -4.0, 2.0e6, std::numeric_limits<double>::infinity() })
        EXPECT_TRUE (sameBitsOf (zorvel::sine (x), std::sin (x))) << x;
    // Only NaN-ness is checked here, not the bits.
    EXPECT_TRUE (std::isnan (zorvel::sine (std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ (zorvel::sine (0.0), 0.0);
}

TEST (FloatMaths, MinAndMaxAreTheLibrarysToTheBit)
{
    // The library's own functions, called through pointers so that the compiler cannot put
    // its own expansion in their place (which treats the two zeros differently).
    float (*volatile libraryMin) (float, float) = &fminf;
    float (*volatile libraryMax) (float, float) = &fmaxf;
    double (*volatile libraryMaxDouble) (double, double) = &fmax;

    const float values[] = { -2.5f, -0.0f, 0.0f, 1.0f, 3.0e38f, notANumber, -std::numeric_limits<float>::infinity() };
    for (float a : values)
        for (float b : values)
        {
            // Two NaNs leave the result's bits open; with one NaN the library returns the other
            // argument, and that must match.
            const bool bothNaN = std::isnan (a) && std::isnan (b);
            EXPECT_TRUE (zorvel::sameBits (zorvel::minOf (a, b), libraryMin (a, b)) || bothNaN) << a << " " << b;
            EXPECT_TRUE (zorvel::sameBits (zorvel::maxOf (a, b), libraryMax (a, b)) || bothNaN) << a << " " << b;
            EXPECT_TRUE (sameBitsOf (zorvel::maxOf ((double) a, (double) b), libraryMaxDouble (a, b)) || bothNaN) << a << " " << b;
        }
}

TEST (FloatMaths, WrapPhaseIsTheFractionalPart)
{
    // The negatives must wrap upwards, -0.25 to 0.75, and -0.0 must give +0.0.
    for (double x : { 0.0, -0.0, 0.25, 0.9999999999999999, 1.0, 1.5, 1.9999999999999998, 2.0, 7.25, -0.25, -3.5 })
        EXPECT_TRUE (sameBitsOf (zorvel::wrapPhase (x), x - std::floor (x))) << x;
}

TEST (FloatMaths, KeyedFloatWorksOutAgainOnlyWhenTheBitsOfItsArgumentChange)
{
    zorvel::KeyedFloat cached;
    int calls = 0;
    const auto twice = [&calls] (float x) { ++calls; return 2.0f * x; };

    EXPECT_EQ (cached.get (1.5f, twice), 3.0f);
    EXPECT_EQ (cached.get (1.5f, twice), 3.0f);
    EXPECT_EQ (calls, 1);

    cached.get (0.0f, twice);
    cached.get (-0.0f, twice); // equal, but other bits
    // Comparing with == would reuse the result for -0.0 and stop at 2.
    EXPECT_EQ (calls, 3);

    cached.get (notANumber, twice);
    cached.get (notANumber, twice); // a NaN is kept by its bits
    // Comparing with == would never match a NaN and would reach 5.
    EXPECT_EQ (calls, 4);
}
