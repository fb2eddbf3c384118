#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

/** The DELAY page's switch between its mono face (knobs 13-16) and its stereo face
    (knobs 17-24) as the tick runs it: the blend of the two faces, where the morph is
    heading and how far it has got, and, for each step, what the window is to do with
    the delay knobs' eyes and outlines and when the "delayStereoMode" parameter flips.
    The parameter changes only at the end of the morph, so the sound switches after
    the knobs have moved. Writes nothing itself. */
namespace zorvel::editor
{
class DelayStereoMorph
{
public:
    static constexpr float stepSize = 1.0f / 30.0f;
    static constexpr int growFromTick = 8;          // toward stereo the first seven ticks only blink
    static constexpr int monoFlashUntilTick = 330;  // toward mono the eyes blink on until this tick
    static constexpr juce::uint32 cyan = 0xff4be0ff, blue = 0xff46aaff, red = 0xffff4141;

    /** Where a window opening in a mode starts: at rest on that face. */
    void startAt (bool stereo) noexcept;

    /** The user asks for a face: a morph toward it starts from where the blend is. */
    void request (bool stereo) noexcept;

    /** Idle on the mono face at once. */
    void resetToMono() noexcept;

    enum class EyeFlash { unchanged, on, off };

    struct Step
    {
        bool ran = false;                        // false: idle and in step, nothing to do
        EyeFlash eyeFlash = EyeFlash::unchanged;
        juce::Colour eyeColour;                  // for EyeFlash::on
        std::optional<juce::Colour> stereoOutline; // every stereo knob's outline (the shrink toward mono)
        bool restoreOutlines = false;            // the stereo knobs' outlines back to their own colours
        bool switchStereoOn = false;             // the parameter turns on now
        bool averageIntoMono = false;            // the means of left and right into mono, then the parameter off
    };

    /** One tick; `modeOn` is the "delayStereoMode" parameter as it is now. A parameter
        changed elsewhere starts a morph toward it (without copying or averaging). */
    Step step (bool modeOn) noexcept;

    /** Where knob 13..24 stands for a blend: `rest` is its rest rectangle, the knob
        glides from it toward its morph point and shrinks (mono knobs as the blend grows,
        stereo knobs as it falls). */
    struct Placement
    {
        juce::Rectangle<int> bounds;
        float visualScale = 1.0f;
        bool visible = false;
    };
    static Placement place (int knob, juce::Rectangle<int> rest, float blend, int windowWidth, int windowHeight, bool delayPageShown) noexcept;

    /** The point knob 13..24 shrinks into: the left or the right cat eye. */
    static juce::Point<float> morphPoint (int knob, int windowWidth, int windowHeight) noexcept;

    float blend = 0.0f;      // 0 mono face, 1 stereo face
    float target = 0.0f;     // the face last acted on (0 or 1)
    int tick = 0;            // ticks since the running morph began
    bool animating = false;
    bool toStereo = false;
};
} // namespace zorvel::editor
