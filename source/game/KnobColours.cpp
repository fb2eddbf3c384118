/*
 * Colours the control outlines through GameKnobs and runs the timed blinks on top of them.
 * randomise() stores a colour per control, startFeedback() queues a blink, and step(), called once
 * per game tick, paints the queued blinks and returns their controls to the stored colours.
 */
#include "game/KnobColours.h"

#include <cmath>

namespace zorvel::game
{
namespace
{
float fractionalPart (double x)
{
    return (float) (x - std::floor (x));
}
} // namespace

KnobColours::KnobColours (GameKnobs& knobsToUse) : knobs (knobsToUse) {}

// Controls are numbered from 1; numbers outside the range are ignored, so a feedback list may
// contain them.
void KnobColours::paint (int knob, juce::Colour colour)
{
    if (knob >= 1 && knob <= knobs.knobCount())
        knobs.setKnobOutlineColour (knob, colour);
}

void KnobColours::randomise (juce::Random& random)
{
    const float start = random.nextFloat();
    knobColours.clear();

    for (int i = 0; i < knobs.knobCount(); ++i)
    {
        // From a start of 0.2 the hues run 0.2, 0.818, 0.436, so neighbouring controls differ
        // clearly.
        const float hue = fractionalPart (start + i * 0.618034);
        const float saturation = 0.72f + 0.24f * random.nextFloat();
        const float brightness = 0.82f + 0.18f * random.nextFloat();
        const juce::Colour colour (hue, saturation, brightness, (juce::uint8) 255);
        knobColours[i + 1] = colour;
        paint (i + 1, colour);
    }
}

void KnobColours::reset()
{
    // Painted before the map is cleared, as the map tells which controls were coloured.
    for (const auto& [knob, colour] : knobColours)
        paint (knob, juce::Colour (defaultOutline));
    knobColours.clear();
    running.clear();
}

void KnobColours::startFeedback (const std::vector<int>& knobsHit, int kind)
{
    if (knobsHit.empty())
        return;

    Feedback entry { knobsHit, kind, 0 };
    if (kind == combo && entry.knobs.size() > 4)
        entry.knobs.resize (4);
    running.push_back (std::move (entry));
}

juce::Colour KnobColours::restColour (int knob) const
{
    const auto found = knobColours.find (knob);
    return found != knobColours.end() ? found->second : juce::Colour (defaultOutline);
}

void KnobColours::step()
{
    // Blinks sharing a control are painted in starting order, so the newest one shows.
    for (auto entry = running.begin(); entry != running.end();)
    {
        const int t = ++entry->tick;
        bool finished;

        if (entry->kind == gameOver || entry->kind == combo)
        {
            const juce::Colour blink (entry->kind == gameOver ? gameOverColour : comboColour);
            finished = t >= 60;
            // Ticks 1 to 5 show the blink colour, 6 to 11 the rest colour, and so on in sixes.
            // Tick 60 would fall on the blink colour again, hence the test for finished.
            for (const int knob : entry->knobs)
                paint (knob, ! finished && (t / 6) % 2 == 0 ? blink : restColour (knob));
        }
        else
        {
            // The hue makes nine turns, faster and faster. The colour is opaque up to tick 180,
            // then fades: tick 240 gives an alpha of 0.5.
            const double p = juce::jlimit (0.0, 1.0, t / 300.0);
            const float hue = fractionalPart (1.5 * p + 7.5 * p * p);
            const double alpha = t <= 180 ? 1.0 : juce::jlimit (0.0, 1.0, (300 - t) / 120.0);
            const juce::Colour colour (hue, 0.96f, 1.0f, (juce::uint8) juce::roundToInt (alpha * 255.0));
            finished = t >= 300;
            for (const int knob : entry->knobs)
                paint (knob, finished ? restColour (knob) : colour);
        }

        entry = finished ? running.erase (entry) : entry + 1;
    }
}
} // namespace zorvel::game
