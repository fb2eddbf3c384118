#pragma once

#include "game/GameKnobs.h"
#include "game/GameParameters.h"
#include "game/KnobColours.h"
#include "game/RunningScore.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

/** The game level's sparks at work: a spark that hits a control knocks the value
    of the parameter it shows, scores a point and bounces off; when a burst's last
    spark is gone, what the burst did is judged once: a control driven to zero
    ends the game (game over), four controls of one page make a combo, a control
    driven to its maximum makes a jackpot. The spark overlay's two callbacks call
    handleSparkCollision and judgeBurst. Message thread only. */
namespace zorvel::game
{
/** What one burst did; knobs are knob numbers, each listed once in order of first hit. */
struct BurstRecord
{
    std::array<std::vector<int>, page::count> pageHits; // by the page current at the hit
    std::vector<int> extremeKnobs;                      // driven to zero or to the maximum
    std::vector<int> zeroedKnobs;                       // driven to zero
};

/** Where a control's hit circle lies: centred at 36 % of its height, radius 29 % of its smaller side. */
struct HitCircle
{
    juce::Point<float> centre;
    float radius = 0.0f;

    static HitCircle of (juce::Rectangle<float> bounds);
};

/** What a knock does to a normalised value: v + v * signedAmount, limited to 0..1,
    with results within 0.005 of either end snapped onto it. */
float knockedValue (float value, float signedAmount);

class BurstJudge
{
public:
    /** What the judge asks of the window while it works. */
    struct Environment
    {
        std::function<bool()> gameOn;            // the game level is on
        std::function<int()> currentPage;        // 0..7
        std::function<bool()> voiceOversOn;      // the voice-over switch
        std::function<void (int)> requestScoreSound; // 1 combo, 2 jackpot, 3 game over
    };

    BurstJudge (GameKnobs& knobs, GameParameters& parameters, RunningScore& score, KnobColours& colours,
                juce::Random& random, Environment environment);

    static constexpr int comboCooldownTicks = 1800;
    static constexpr int jackpotCooldownTicks = 2700;
    static constexpr int gameOverCooldownTicks = 1800;

    /** The overlay's collision question: true when the spark hit a control (it may
        have changed the velocity). */
    bool handleSparkCollision (juce::Point<float> position, juce::Point<float>& velocity, int burstId);

    /** The overlay's report that a burst's last spark is gone. */
    void judgeBurst (int burstId);

    /** A burst thrown at the game level gets an empty record at once. */
    void openBurst (int burstId);

    /** Every record dropped without judging (entering or leaving the game level). */
    void clearBursts() { bursts.clear(); }

    /** One game tick: each cooldown runs down by one while above zero. */
    void tickCooldowns();

    /** The control a spark at this point would hit, and its distance from the circle's
        centre; nothing when it hits none (hidden controls, the limiter and the output
        control are never hit). */
    std::optional<std::pair<int, float>> findTarget (juce::Point<float> position) const;

    std::map<int, BurstRecord> bursts;
    int comboCooldown = 0, jackpotCooldown = 0, gameOverCooldown = 0;

private:
    GameKnobs& knobs;
    GameParameters& parameters;
    RunningScore& score;
    KnobColours& colours;
    juce::Random& random;
    Environment env;
};
} // namespace zorvel::game
