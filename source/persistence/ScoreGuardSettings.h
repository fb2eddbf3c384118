#pragma once

#include <juce_core/juce_core.h>

/** The fixed constants of the game level's score guard, kept together so that
    the writer, the reader, the player-name prompt and the preset generator
    (tools/make_presets.py, which reads this file) always use the same ones.
    Changing any of them invalidates every score and player token already
    written, the embedded presets' included: regenerate those with the tool.
    Never print these values or a token's inner words in logs. */
namespace zorvel::guard
{
// Score token: the score word is the score XOR scoreMask, rotated left by scoreRotation bits.
inline constexpr juce::uint32 scoreMask = 0x5a3c96e1u;
inline constexpr int scoreRotation = 13;

// Score token: the 16-bit check is ((score XOR checkSalt) * checkMultiplier), high half XOR low half.
inline constexpr juce::uint32 checkSalt = 0x2f6b1d47u;
inline constexpr juce::uint32 checkMultiplier = 0x9e3779b1u;

// Player token: hash = seed; per character: hash = rotl ((hash XOR c) * nameMultiplier, nameRotation).
inline constexpr juce::uint32 nameSeed = 0x811c9dc5u;
inline constexpr juce::uint32 nameMultiplier = 0x01000193u;
inline constexpr int nameRotation = 5;

// Player token: second word = (hash XOR secondSalt) + characters * lengthMultiplier, folded and mixed.
inline constexpr juce::uint32 secondSalt = 0xc2b2ae35u;
inline constexpr juce::uint32 lengthMultiplier = 0x85ebca6bu;
} // namespace zorvel::guard
