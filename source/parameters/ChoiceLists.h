/*
 * Fixes what a stored choice index means. A choice parameter's value is a position in one of these
 * arrays, so moving or inserting an entry changes the meaning of defaults and saved patches, and
 * code elsewhere relies on certain positions. The arrays differ in type by length; ChoiceList
 * reduces them to a pointer and a count, which the parameter table refers to and namesOf in
 * ParameterLayout.cpp walks.
 */
#pragma once

#include <array>

// The choice lists of the instrument's parameters, in index order. Several
// parameters share a list; each parameter object holds its own copy of the
// names (see ParameterLayout.cpp).
namespace zorvel
{
inline constexpr std::array<const char*, 30> waveformNames { "Sine", "Triangle", "Saw", "Square", "Noise", "Pulse 25%", "Pulse 12.5%", "Folded Sine", "Harmonic 2", "Harmonic 3", "Cat Meow", "Fenwoll Cat Meow", "Corrasey Meow 1", "Loud Cat Purring", "Malvick Cat Purr", "Quobble Cat 1 Short", "Tenbry Cat Purr", "Holloque Cat Purring", "Tolvane Cat Meow Short 2", "Brennock Cat Happy Meow", "Vishpool Cat Meow", "Orlivet New Cat Meow 1", "Crumbwistle My Angry Cat", "Dallowe Cat Meow Annoyed", "Yarrowind Mr Velkar Meow", "Pemberquay Kitty Meow", "Lusk Cat Meow", "PRAXEL Cat Meow", "Morvendale Cat Meow", "Haskett Cat Meow" };

inline constexpr std::array<const char*, 6> curveTypeNames { "Exponential (Down)", "Linear (Down)", "Exponential (Up)", "Linear (Up)", "S-Curve", "Reverse S-Curve" };

// Positions pair with divisionQuarterNotes in Divisions.h: index 13, "1/2T", is 4/3 quarter notes.
// Triplets of 1/2 and longer follow "16/1", so the order is not by length.
inline constexpr std::array<const char*, 19> divisionNames { "1/32", "1/16T", "1/16", "1/8T", "1/8", "1/4T", "1/4", "1/2", "1/1", "2/1", "4/1", "8/1", "16/1", "1/2T", "1/1T", "2/1T", "4/1T", "8/1T", "16/1T" };

// "1/64" stands last although it is the shortest, which keeps indices 0 to 18 equal to those of
// divisionNames and lets one length table serve both.
inline constexpr std::array<const char*, 20> lfoDivisionNames { "1/32", "1/16T", "1/16", "1/8T", "1/8", "1/4T", "1/4", "1/2", "1/1", "2/1", "4/1", "8/1", "16/1", "1/2T", "1/1T", "2/1T", "4/1T", "8/1T", "16/1T", "1/64" };

inline constexpr std::array<const char*, 3> limiterModeNames { "Transparent", "Punch", "Soft Clip" };

inline constexpr std::array<const char*, 8> filterTypeNames { "LP12", "BP12", "HP12", "LP24", "BP24", "HP24", "Comb", "Vowel" };

inline constexpr std::array<const char*, 5> autoModShapeNames { "Sine", "Triangle", "Saw", "Square", "Sample & Hold" };

inline constexpr std::array<const char*, 3> delaySmoothingNames { "Repitch", "Jump", "Fade" };

inline constexpr std::array<const char*, 12> reverbRoomNames { "Small Room", "Studio", "Booth", "Chamber", "Plate", "Large Room", "Hall", "Cathedral", "Warehouse", "Cavern", "Cosmic Chamber", "Cavernous Nebulonic Void" };

inline constexpr std::array<const char*, 6> lfoWaveNames { "Sine", "Triangle", "Saw", "Square", "Sample & Hold", "Smooth Random" };

inline constexpr std::array<const char*, 2> lfoPolarityNames { "Bipolar", "Unipolar" };

inline constexpr std::array<const char*, 3> modEnvModeNames { "1 Shot", "Bounce", "Cycling" };

inline constexpr std::array<const char*, 6> stepPatternNames { "Up", "Down", "Alternate", "Pulse", "Random", "Stairs" };

// applyParameterPatch tests for 12, 13, 20 and 21, the LFO rates, to stop an LFO from driving its
// own rate; it falls back to index 0, "Pitch".
inline constexpr std::array<const char*, 27> modTargetNames { "Pitch", "Filter", "Drive", "Drop Time", "Delay Mix", "Reverb Mix", "Output", "Curve", "Grain Spacing", "Wave Spacing", "Delay Feedback", "Reverb Size", "LFO 1 Rate", "LFO 2 Rate", "Delay Time", "Delay Smoothing", "Pitch Jitter", "Scan", "Spread", "Density", "LFO 3 Rate", "LFO 4 Rate", "Delay Warble", "Filter Resonance", "Vowel Morph", "Vowel Spread", "Comb Feedback" };

// Too few names would still compile, since std::array fills the rest with null pointers; testing
// the last entry catches that.
static_assert (waveformNames.back() != nullptr, "waveformNames: an entry for every index");
static_assert (curveTypeNames.back() != nullptr, "curveTypeNames: an entry for every index");
static_assert (divisionNames.back() != nullptr, "divisionNames: an entry for every index");
static_assert (lfoDivisionNames.back() != nullptr, "lfoDivisionNames: an entry for every index");
static_assert (limiterModeNames.back() != nullptr, "limiterModeNames: an entry for every index");
static_assert (filterTypeNames.back() != nullptr, "filterTypeNames: an entry for every index");
static_assert (autoModShapeNames.back() != nullptr, "autoModShapeNames: an entry for every index");
static_assert (delaySmoothingNames.back() != nullptr, "delaySmoothingNames: an entry for every index");
static_assert (reverbRoomNames.back() != nullptr, "reverbRoomNames: an entry for every index");
static_assert (lfoWaveNames.back() != nullptr, "lfoWaveNames: an entry for every index");
static_assert (lfoPolarityNames.back() != nullptr, "lfoPolarityNames: an entry for every index");
static_assert (modEnvModeNames.back() != nullptr, "modEnvModeNames: an entry for every index");
static_assert (stepPatternNames.back() != nullptr, "stepPatternNames: an entry for every index");
static_assert (modTargetNames.back() != nullptr, "modTargetNames: an entry for every index");
// Compares lengths only: the shared names must be kept equal by hand.
static_assert (lfoDivisionNames.size() == divisionNames.size() + 1, "the LFO divisions add \"1/64\"");

/** A view of one of the lists above, so that tables can point at lists of different lengths. */
struct ChoiceList
{
    // Points into the array and owns nothing, so the array must outlive the view; the lists above
    // live as long as the program.
    const char* const* names = nullptr;
    int size = 0;

    // Not explicit, so an array can be passed where a ChoiceList is expected, as
    // lfoDivisionChoiceNames does; the count is deduced from the array's type.
    template <std::size_t N>
    constexpr ChoiceList (const std::array<const char*, N>& list) noexcept
        : names (list.data()), size (static_cast<int> (N)) {}

    constexpr ChoiceList() noexcept = default;
};
} // namespace zorvel
