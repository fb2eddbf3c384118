#pragma once

#include "game/GameKnobs.h"

#include <map>
#include <vector>

/** The game level's outline colours: every control wears a colour of its own
    while the game runs, and scoring events make the controls involved blink red
    (game over), green (combo) or through the rainbow (jackpot) before they go
    back to their own colour. Message thread only. */
namespace zorvel::game
{
class KnobColours
{
public:
    explicit KnobColours (GameKnobs& knobs);

    static constexpr juce::uint32 defaultOutline = 0xff4be0ff;
    static constexpr juce::uint32 gameOverColour = 0xffff2323;
    static constexpr juce::uint32 comboColour = 0xff37ff5f;

    /** Feedback kinds. */
    enum Kind { gameOver = 1, combo = 2, jackpot = 3 };

    struct Feedback
    {
        std::vector<int> knobs;
        int kind = jackpot;
        int tick = 0;
    };

    /** New colours for all controls, spread round the colour circle by the golden
        ratio from one random start; running feedback goes on. */
    void randomise (juce::Random& random);

    /** Every coloured control back to the default outline; colours and feedback dropped. */
    void reset();

    /** A blink on these controls (a combo's on the first four only); none for an empty list. */
    void startFeedback (const std::vector<int>& knobs, int kind);

    /** One game tick of every running blink; finished ones end on their rest colours. */
    void step();

    /** A control's own colour: its game colour, or the default outline without one. */
    juce::Colour restColour (int knob) const;

    const std::map<int, juce::Colour>& colours() const noexcept { return knobColours; }
    const std::vector<Feedback>& feedback() const noexcept { return running; }

private:
    void paint (int knob, juce::Colour colour);

    GameKnobs& knobs;
    std::map<int, juce::Colour> knobColours;
    std::vector<Feedback> running;
};
} // namespace zorvel::game
