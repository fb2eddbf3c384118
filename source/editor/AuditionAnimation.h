#pragma once

#include "controls/ZorvSparkOverlay.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** What an audition at the cat level looks like: the orb's cat eyes, frame by frame,
    and the burst of sparks the eyes throw (how many, how fast, how long they live and
    where each one flies). The window applies the frames to the orb and hands the
    sparks to the spark overlay. Message thread only. */
namespace zorvel::editor
{
/** The eye animation of one audition: a pink blink, or a rainbow sweep when the
    auditioned waveform is a cat sample. */
class AuditionEyes
{
public:
    static constexpr juce::uint32 pink = 0xffff2dd2, restBlue = 0xff46aaff;

    /** Starts again from the first frame. */
    void restart (bool rainbowSweep) noexcept;

    struct Frame
    {
        bool showEyes = false;
        juce::Colour colour;   // the eyes' colour (also when they go out)
        bool ends = false;     // the animation is over after this frame
    };

    /** The next frame (frames past the end keep giving the closing frame). */
    Frame nextFrame() noexcept;

    int tick = 0;
    bool rainbow = false;
    juce::Colour colour { pink };   // the latest frame's eye colour: a burst colours its sparks from it
};

/** The four spark settings a burst reads (the game's parameters; 1 and off when missing). */
struct SparkParameters
{
    float amount = 1.0f, speed = 1.0f, lifetime = 1.0f;
    bool duality = false;
};

/** How big a burst is and how its sparks behave. */
struct BurstPlan
{
    int count = 0;               // sparks to throw (0: none)
    bool large = false;          // the rarest band at the game level with at least 25 sparks
    float speedFactor = 1.0f, lifetimeFactor = 1.0f;
    int fewestBounces = 1, mostBounces = 1;
    float leftEyeShare = 0.5f;   // the chance that a spark leaves the left eye
};

/** The burst of an audition, drawn from the window's audition generator: at the cat
    level two auditions in three throw nothing, and a burst has 1-3 sparks (rarely
    9-11); at the game level bursts are bigger and follow the spark parameters.
    `orbCentreX` and `mouseX` (window pixels) bias the eyes when duality is on. */
BurstPlan planAuditionBurst (juce::Random& auditionRandom, bool gameLevel, const SparkParameters&, int orbCentreX, int mouseX);

/** The sparks of a burst (at most 120), each drawn from the overlay's generator: from
    the left eye at (0.45 w, 0.277 h) or the right at (0.55 w, 0.277 h), flying sideways
    with a slight lift, coloured from the eyes' colour. Their burst id is left to the
    overlay. */
std::vector<ZorvSparkOverlay::Spark> makeBurstSparks (const BurstPlan&, juce::Colour eyeColour, int windowWidth, int windowHeight,
                                                      juce::Random& sparkRandom);
} // namespace zorvel::editor
