#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <vector>

/** A transparent full-window layer that moves and draws the sparks an audition
    throws from the cat's eyes. It owns the sparks and their physics; whether a
    spark hits something, and what a finished burst is worth, is asked of the
    owner through the two callbacks. Message thread only. */
class ZorvSparkOverlay : public juce::Component,
                         public juce::Timer
{
public:
    struct Spark
    {
        juce::Point<float> origin;     // where it was thrown from
        juce::Point<float> position;   // current centre, overlay pixels, y down
        juce::Point<float> velocity;   // pixels per second
        juce::Colour colour;           // only red, green and blue are drawn
        float age = 0.0f;              // seconds since creation
        float fadeTime = -1.0f;        // below 0 while not fading
        float lifetime = 1.0f;         // removed when age reaches it
        float distance = 0.0f;         // path length travelled
        float size = 1.0f;             // radius factor
        int bounces = 0;
        int maxBounces = 1;            // bounce count at which the fade starts
        int collisionCooldown = 0;     // ticks before the next collision query
        int burstId = 0;
    };

    static constexpr int timerIntervalMs = 16;
    static constexpr float timeStep = 1.0f / 60.0f;
    static constexpr float fadeDuration = 0.72f;
    static constexpr int hitCooldownTicks = 8;

    ZorvSparkOverlay();
    ~ZorvSparkOverlay() override;

    /** Asked for each spark whose cooldown allows it, with its position after this
        tick's move; may change the velocity. True records a hit. */
    std::function<bool (juce::Point<float> position, juce::Point<float>& velocity, int burstId)> onSparkCollision;

    /** Called once per burst, after the tick in which its last spark was removed. */
    std::function<void (int burstId)> onBurstFinished;

    std::vector<Spark> sparks;                 // creation order, also drawing order
    std::map<int, int> liveSparksPerBurst;     // burst id -> sparks not yet removed
    int nextBurstId = 1;
    juce::Random random;                       // bounce sizes; the owner draws each spark's throw from it too

    /** Takes the next burst id, gives it to every spark of `newSparks`, appends them,
        records their count, starts the timer when idle and repaints. Returns the id
        (no burst and 0 when `newSparks` is empty). */
    int addBurst (std::vector<Spark> newSparks);

    /** Starts the 16 ms step unless it runs already. */
    void startIfIdle();

    /** Drops every spark and every burst count without reporting a burst, stops the
        step and repaints. */
    void clear();

    void paint (juce::Graphics&) override;
    void timerCallback() override;

private:
    /** Counts clear() calls, so a step notices that a callback cleared the overlay. */
    unsigned int clearGeneration = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZorvSparkOverlay)
};
