/*
 * Turns spark hits into parameter changes, points and, once a burst is over, at most one of three
 * outcomes. Each collision goes through findTarget, knocks the parameter, then notes in the
 * burst's record which control was hit and whether it reached an end of its range. judgeBurst
 * takes that record out of the map and picks game over, combo or jackpot from it. Records are
 * keyed by burst id, so overlapping bursts are judged apart, while the three cooldowns are shared
 * by all bursts and need tickCooldowns to run down.
 */
#include "game/BurstJudge.h"

#include <algorithm>

namespace zorvel::game
{
namespace
{
void addOnce (std::vector<int>& list, int knob)
{
    if (std::find (list.begin(), list.end(), knob) == list.end())
        list.push_back (knob);
}

// Calling an empty std::function throws, so an unset callback answers with the fallback instead.
bool call (const std::function<bool()>& f, bool fallback) { return f ? f() : fallback; }
} // namespace

HitCircle HitCircle::of (juce::Rectangle<float> bounds)
{
    return { { bounds.getX() + 0.5f * bounds.getWidth(), bounds.getY() + 0.36f * bounds.getHeight() },
             0.29f * std::min (bounds.getWidth(), bounds.getHeight()) };
}

float knockedValue (float value, float signedAmount)
{
    // The change is proportional to the value: 0.5 with +0.1 gives 0.55, and 0 stays 0 whatever
    // the amount. Without the snap, proportional steps down would approach zero without reaching
    // it; 0.95 with +0.05 gives 0.9975 and lands on 1.
    float knocked = juce::jlimit (0.0f, 1.0f, value + value * signedAmount);
    if (knocked <= 0.005f)
        knocked = 0.0f;
    else if (knocked >= 0.995f)
        knocked = 1.0f;
    return knocked;
}

BurstJudge::BurstJudge (GameKnobs& knobsToUse, GameParameters& parametersToUse, RunningScore& scoreToUse,
                        KnobColours& coloursToUse, juce::Random& randomToUse, Environment environment)
    : knobs (knobsToUse), parameters (parametersToUse), score (scoreToUse), colours (coloursToUse),
      random (randomToUse), env (std::move (environment))
{
}

std::optional<std::pair<int, float>> BurstJudge::findTarget (juce::Point<float> position) const
{
    // Where circles overlap, the lowest knob number wins, not the nearest centre.
    for (int knob = 1; knob <= knobs.knobCount(); ++knob)
    {
        if (knob == limiterKnob || knob == outputKnob || ! knobs.isKnobShowing (knob))
            continue;

        const auto circle = HitCircle::of (knobs.knobBounds (knob));
        if (const float d = position.getDistanceFrom (circle.centre); d <= circle.radius)
            return std::make_pair (knob, d);
    }
    return std::nullopt;
}

bool BurstJudge::handleSparkCollision (juce::Point<float> position, juce::Point<float>& velocity, int burstId)
{
    if (! call (env.gameOn, false))
        return false;

    const auto target = findTarget (position);
    if (! target.has_value())
        return false;

    const auto [knob, d] = *target;
    const auto circle = HitCircle::of (knobs.knobBounds (knob));

    const float damage = parameters.realValueInRange (sparkParameter::damage, 1.0f, 0.0f, 2.0f);
    // Hits in the inner 48 % of the radius knock by 10 to 15 %, the rest by 5 %. With damage 2, an
    // outer hit above the centre takes 0.6 to 0.66.
    const float step = d <= 0.48f * circle.radius ? 0.10f + 0.05f * random.nextFloat() : 0.05f;
    const float amount = damage * step;

    const auto id = knobs.exposedParameterId (knob);
    const auto current = parameters.normalisedValue (id);
    const float before = current.value_or (0.0f);

    if (amount > 0.0001f && current.has_value())
    {
        // y grows downwards, so a hit above the centre raises the value and one below it lowers
        // it.
        const float signedAmount = position.y < circle.centre.y ? amount : -amount;
        parameters.writeNormalisedValue (id, knockedValue (*current, signedAmount));
    }

    if (call (env.gameOn, false))
        score.addPoints (1, RunningScore::none);

    // Creates the record if openBurst has not done so for this id.
    auto& record = bursts[burstId];
    if (const int p = env.currentPage ? env.currentPage() : -1; p >= 0 && p < page::count)
        addOnce (record.pageHits[(size_t) p], knob);

    // Read back rather than reused, so the judgement rests on what the parameter holds after the
    // write. A control already at an end before the hit does not count as driven there.
    const float after = parameters.normalisedValue (id).value_or (0.0f);
    const bool zeroed = after <= 0.0001f && before > 0.0001f;
    const bool maxed = before < 0.9999f && after >= 0.9999f;
    if (zeroed || maxed)
        addOnce (record.extremeKnobs, knob);
    if (zeroed)
        addOnce (record.zeroedKnobs, knob);

    if (d > 0.001f)
    {
        // n is the unit vector from the centre to the spark, and a negative `along` means it is
        // moving inwards. Falling at (0, 10) onto the top, n is (0, -1) and `along` is -10: the
        // velocity becomes (0, -10), then (0, -8.2) after damping. At the very centre there is no
        // direction, and the division is skipped.
        const auto n = (position - circle.centre) / d;
        if (const float along = velocity.x * n.x + velocity.y * n.y; along < 0.0f)
            velocity -= n * (2.0f * along);
        velocity *= 0.82f;
    }
    return true;
}

void BurstJudge::openBurst (int burstId)
{
    bursts[burstId] = {};
}

void BurstJudge::judgeBurst (int burstId)
{
    const auto found = bursts.find (burstId);
    if (found == bursts.end())
        return;

    // Taken out before the game check, so a burst that ends after the game does leaves no record
    // behind.
    const auto record = std::move (found->second);
    bursts.erase (found);

    if (! call (env.gameOn, false))
        return;

    const auto sound = [this] (int number)
    {
        if (call (env.voiceOversOn, true) && env.requestScoreSound)
            env.requestScoreSound (number);
    };

    const std::vector<int>* fullPage = nullptr;
    for (const auto& hits : record.pageHits)
        if (hits.size() >= 4)
        {
            fullPage = &hits;
            break;
        }

    // The order sets the priority: game over, then combo, then jackpot. If the winning outcome is
    // cooling down the burst earns nothing; it does not fall through to a lower one.
    if (! record.zeroedKnobs.empty())
    {
        if (gameOverCooldown > 0)
            return;
        colours.startFeedback ({ record.zeroedKnobs.front() }, KnobColours::gameOver);
        score.drainForGameOver();
        sound (3);
        gameOverCooldown = gameOverCooldownTicks;
    }
    else if (fullPage != nullptr)
    {
        if (comboCooldown > 0)
            return;
        colours.startFeedback ({ fullPage->begin(), fullPage->begin() + 4 }, KnobColours::combo);
        score.addPoints (4000, RunningScore::green);
        sound (1);
        comboCooldown = comboCooldownTicks;
    }
    else if (! record.extremeKnobs.empty())
    {
        if (jackpotCooldown > 0)
            return;
        colours.startFeedback ({ record.extremeKnobs.front() }, KnobColours::jackpot);
        score.addPoints (10000, RunningScore::magenta);
        // Each time the returned count is a multiple of five, the bonus comes on top: 110000
        // points for that jackpot.
        if (score.countJackpot() % 5 == 0)
            score.addPoints (100000, RunningScore::rainbow);
        sound (2);
        jackpotCooldown = jackpotCooldownTicks;
    }
}

void BurstJudge::tickCooldowns()
{
    for (int* cooldown : { &comboCooldown, &jackpotCooldown, &gameOverCooldown })
        if (*cooldown > 0)
            --*cooldown;
}
} // namespace zorvel::game
