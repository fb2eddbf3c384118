#pragma once

#include <juce_core/juce_core.h>

/** A whole number in 0 .. bound - 1 from the generator, as juce::Random::nextInt
    (bound) draws it, but never with a bound below 1: the class library's draw
    asserts on 0 and returns garbage for a negative bound. A bound of 1 or less
    gives 0 (one draw is still taken, so the stream stays in step). */
inline int randomIntBelow (juce::Random& random, int bound) noexcept
{
    return random.nextInt (juce::jmax (1, bound));
}
