#pragma once

/** The window's cross-fade between the base level's look and the cat level's: the blend
    of the backgrounds and the orb's height (fade, 0 base .. 1 cat), heading for a target,
    and the blend of the knob faces (knob mix), which follows the processor's level flag.
    A switch made by the Output knob is pending until the fade arrives, and then asks for
    its cue sound and the timer period of the new level. One step moves each blend by at
    most 1/30. */
namespace zorvel::editor
{
class LevelFade
{
public:
    static constexpr float stepSize = 1.0f / 30.0f;
    static constexpr int catLevelTickMs = 16, baseLevelTickMs = 100;
    static constexpr int engagedCue = 2, disengagedCue = 3;

    /** Where a window that opens at a level starts: at rest, nothing pending. */
    void startAt (bool catLevel) noexcept;

    /** A level change made elsewhere (a restored state): a new target when the level's
        differs, unless a switch is pending. True when the target changed. */
    bool followLevel (bool catLevel) noexcept;

    /** A switch of the Output knob toward a level: new target and direction, pending
        until the fade arrives. A second one during a fade turns it round from where it is. */
    void beginSwitch (bool toCatLevel) noexcept;

    /** Whether the tick runs a step: a blend away from its end, a pending switch, or the
        cat level (the flag as the tick read it when it began). */
    bool needsStep (bool catLevelAtTickStart) const noexcept;

    struct StepResult
    {
        bool fadeMoved = false;
        bool knobMixMoved = false;
        int cueRequest = -1;        // the one-shot slot to request, or -1
        int newTimerPeriodMs = 0;   // the period the timer takes now, or 0 to keep it
    };

    /** One step; `catLevelNow` is the level flag as it is now. */
    StepResult step (bool catLevelNow) noexcept;

    static int timerPeriodFor (bool catLevel) noexcept { return catLevel ? catLevelTickMs : baseLevelTickMs; }

    float fade = 0.0f;
    float target = 0.0f;
    float knobMix = 0.0f;
    bool pending = false;
    bool entering = false;
};
} // namespace zorvel::editor
