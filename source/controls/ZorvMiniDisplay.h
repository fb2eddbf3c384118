#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

class ZorvelAudioProcessor;

/** The small screen that shows the shape of the current drop: the pitch
    trajectory of the chosen curve family over four cycles of the oscillator
    shape (or the chosen cat sample's outline). Dragging on it changes the drop
    curve (vertically) and the drop time or synced division (horizontally), as
    one undo step; a popup-menu click calls `onRightClick`. Message thread only. */
class ZorvMiniDisplay : public juce::Component,
                        public juce::SettableTooltipClient,
                        public juce::Timer
{
public:
    static constexpr int repaintIntervalMs = 100;

    explicit ZorvMiniDisplay (ZorvelAudioProcessor&);
    ~ZorvMiniDisplay() override;

    /** Right button, or left button with control: the display menu. */
    std::function<void()> onRightClick;

    bool isDragging() const noexcept { return dragging; }

    /** Whether what it draws (curve family, curve, waveform) changed since its last paint:
        the 100 ms timer repaints a showing display only then. */
    bool drawnValuesChanged() const;

    /** Downward travel 0..1 of curve family `shape` (0..5) at progress t (0..1). */
    static float trajectoryTravel (int shape, float curve, float t);
    /** Oscillator shape `waveform` (0..9) at t, four cycles over 0..1; -1..1, up positive. */
    static float waveTrace (int waveform, float t);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void timerCallback() override;

private:
    float parameterValue (const char* id, float fallback) const;
    void endGestures();
    void flushEditsToUndoHistory();

    ZorvelAudioProcessor& processor;
    juce::Point<int> dragStartPosition;
    float startCurve = -0.75f;
    float startDropTime = 2.43f;
    int startDivision = 6;
    juce::RangedAudioParameter* timeParameter = nullptr;
    juce::RangedAudioParameter* curveParameter = nullptr;
    bool timeIsDivision = false;   // which time parameter the press took, fixed for the whole drag
    bool dragging = false;

    struct DrawnValues
    {
        int shape = -1, wave = -1;
        float curve = 0.0f;
        bool operator== (const DrawnValues& o) const noexcept { return shape == o.shape && wave == o.wave && curve == o.curve; }
    };
    DrawnValues currentValues() const;
    DrawnValues painted;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZorvMiniDisplay)
};
