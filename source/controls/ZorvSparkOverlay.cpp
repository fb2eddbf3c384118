#include "controls/ZorvSparkOverlay.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float gravityPerTick = 1.2f;
constexpr float wallRestitution = 0.76f;
constexpr float floorRestitution = 0.72f;
constexpr float bouncedDamping = 0.995f;

/** One axis against its two walls: the near wall at 0 (left or top) and the far one
    at `limit` (right or floor), which keeps `farRestitution` of the speed. */
bool bounceOffWalls (float& position, float& velocity, float limit, float farRestitution)
{
    if (position <= 0.0f)
    {
        position = 0.0f;
        velocity = wallRestitution * std::abs (velocity);
        return true;
    }
    if (position >= limit)
    {
        position = limit;
        velocity = -farRestitution * std::abs (velocity);
        return true;
    }
    return false;
}
} // namespace

ZorvSparkOverlay::ZorvSparkOverlay()
{
    setOpaque (false);
    setInterceptsMouseClicks (false, false);
}

ZorvSparkOverlay::~ZorvSparkOverlay()
{
    stopTimer();
}

int ZorvSparkOverlay::addBurst (std::vector<Spark> newSparks)
{
    if (newSparks.empty())
        return 0;

    const int id = nextBurstId;
    nextBurstId = juce::jmax (id, 0) + 1;
    liveSparksPerBurst[id] = (int) newSparks.size();

    sparks.reserve (sparks.size() + newSparks.size());
    for (auto& spark : newSparks)
    {
        spark.burstId = id;
        sparks.push_back (spark);
    }

    startIfIdle();
    repaint();
    return id;
}

void ZorvSparkOverlay::startIfIdle()
{
    if (! isTimerRunning())
        startTimer (timerIntervalMs);
}

void ZorvSparkOverlay::clear()
{
    ++clearGeneration;
    sparks.clear();
    liveSparksPerBurst.clear();
    stopTimer();
    repaint();
}

void ZorvSparkOverlay::timerCallback()
{
    if (sparks.empty())
        return;

    const float maxX = (float) juce::jmax (1, getWidth() - 1);
    const float maxY = (float) juce::jmax (1, getHeight() - 1);
    const auto generation = clearGeneration;

    // Only the sparks present when the step began move in it: a spark appended by a
    // callback starts next tick. Sparks are addressed by index and fetched again
    // after every callback, because a callback may append (moving the storage) or
    // clear the overlay.
    const size_t count = sparks.size();
    for (size_t i = 0; i < count && i < sparks.size(); ++i)
    {
        {
            auto& s = sparks[i];
            s.velocity.y += gravityPerTick;
            const auto move = s.velocity * timeStep;
            s.position += move;
            s.distance += std::hypot (move.x, move.y);
            s.age += timeStep;

            if (s.collisionCooldown > 0)
                --s.collisionCooldown;
        }

        if (onSparkCollision != nullptr && sparks[i].collisionCooldown <= 0)
        {
            auto velocity = sparks[i].velocity;
            const bool hit = onSparkCollision (sparks[i].position, velocity, sparks[i].burstId);

            if (clearGeneration != generation || i >= sparks.size())
                return; // cleared by the callback: nothing of this step is left to finish

            sparks[i].velocity = velocity;
            if (hit)
                sparks[i].collisionCooldown = hitCooldownTicks;
        }

        auto& s = sparks[i];
        // Both axes are checked; a corner counts as one bounce.
        const bool bouncedSideways = bounceOffWalls (s.position.x, s.velocity.x, maxX, wallRestitution);
        const bool bouncedUpOrDown = bounceOffWalls (s.position.y, s.velocity.y, maxY, floorRestitution);
        const bool bounced = bouncedSideways || bouncedUpOrDown;

        if (bounced && s.fadeTime < 0.0f)
        {
            ++s.bounces;
            if (s.bounces >= s.maxBounces)
                s.fadeTime = 0.0f;
            else
                s.size *= 0.7f + 0.62f * random.nextFloat();
        }

        if (s.fadeTime >= 0.0f)
            s.fadeTime += timeStep;

        if (s.bounces > 0)
            s.velocity *= bouncedDamping;
    }

    const auto isDead = [] (const Spark& s) { return s.age >= s.lifetime || s.fadeTime >= fadeDuration; };

    std::vector<int> finishedBursts;
    for (const auto& s : sparks)
    {
        if (! isDead (s))
            continue;

        const auto entry = liveSparksPerBurst.find (s.burstId);
        if (entry == liveSparksPerBurst.end())
            continue;

        if (entry->second-- <= 1)
        {
            finishedBursts.push_back (s.burstId);
            liveSparksPerBurst.erase (entry);
        }
    }

    sparks.erase (std::remove_if (sparks.begin(), sparks.end(), isDead), sparks.end());

    // The finished list is this step's own copy: a report that clears the overlay or
    // throws a new burst changes neither which bursts are reported nor how often.
    for (const int id : finishedBursts)
        if (onBurstFinished != nullptr)
            onBurstFinished (id);

    if (sparks.empty())
        stopTimer();

    repaint();
}

void ZorvSparkOverlay::paint (juce::Graphics& g)
{
    if (sparks.empty())
        return;

    const float reference = juce::jmax (1.0f, (float) getWidth() * 0.5f);

    for (const auto& s : sparks)
    {
        const bool fading = s.fadeTime >= 0.0f;
        const float life = fading ? 1.0f - s.fadeTime / fadeDuration
                                  : 1.0f - 0.08f * (s.lifetime > 0.0f ? s.age / s.lifetime : 1.0f);
        if (life < 0.0f)
            continue;

        const float alpha = juce::jmin (1.0f, life);
        if (alpha <= 0.001f)
            continue;

        const float speed = std::hypot (s.velocity.x, s.velocity.y);
        const float tailLength = 13.0f + juce::jmin (28.0f, 0.029f * speed);
        const auto tailEnd = speed > 0.001f ? s.position - s.velocity * (tailLength / speed) : s.position;

        const float growth = 1.1f + 1.3f * juce::jlimit (0.0f, 1.0f, s.distance / reference);
        const float shrink = fading ? 0.18f + 0.82f * alpha : 1.0f;
        const float r = s.size * growth * shrink;

        if (tailEnd != s.position) // a resting spark has no tail
        {
            const juce::Line<float> tail (tailEnd, s.position);
            g.setColour (s.colour.withAlpha (0.10f * alpha));
            g.drawLine (tail, r + 5.0f);
            g.setColour (s.colour.withAlpha (0.34f * alpha));
            g.drawLine (tail, 0.5f * r + 2.2f);
            g.setColour (s.colour.brighter (0.45f).withAlpha (0.94f * alpha));
            g.drawLine (tail, 0.25f * r + 0.9f);
        }

        const float glow = 3.2f * r;
        g.setColour (s.colour.withAlpha (0.18f * alpha));
        g.fillEllipse (s.position.x - glow, s.position.y - glow, 2.0f * glow, 2.0f * glow);
        g.setColour (s.colour.brighter (0.65f).withAlpha (0.98f * alpha));
        g.fillEllipse (s.position.x - r, s.position.y - r, 2.0f * r, 2.0f * r);
    }
}
