/*
 * Works out what an audition shows: the eye frames and the sparks. A frame depends only on a
 * counter and the rainbow flag, so each restart replays the same sequence. A burst takes two
 * steps: the plan picks a band from one random number and sets the limits, then the spark maker
 * draws each spark within them. The sparks come back without a burst id, which
 * ZorvSparkOverlay::addBurst fills in.
 */
#include "editor/AuditionAnimation.h"

#include "controls/RandomDraw.h"

#include <cmath>

namespace zorvel::editor
{
void AuditionEyes::restart (bool rainbowSweep) noexcept
{
    tick = 0;
    rainbow = rainbowSweep;
    colour = juce::Colour (pink);
}

AuditionEyes::Frame AuditionEyes::nextFrame() noexcept
{
    const int m = tick++;
    Frame f;

    if (rainbow)
    {
        if (m <= 41)
        {
            // Eighteen frames make one turn of the hue: m = 0 gives 1/18, m = 17 wraps to 0 and m
            // = 41 stops at 1/3 in the third turn.
            const float hue = std::fmod ((float) (m + 1) / 18.0f, 1.0f);
            colour = juce::Colour::fromHSV (hue, 0.92f, 1.0f, 1.0f);
            f.showEyes = true;
            f.colour = colour;
        }
        else
        {
            f.showEyes = m <= 49;
            // Only the frame carries the rest blue. The `colour` member keeps the last sweep hue,
            // so sparks coloured from it do not turn blue.
            f.colour = juce::Colour (restBlue);
            f.ends = m >= 50;
        }
        return f;
    }

    // Pink for ten frames, a pause of four, pink for seven, then dark until frame 24.
    colour = juce::Colour (pink);
    f.showEyes = m <= 9 || (m >= 14 && m <= 20);
    f.colour = colour;
    // True from m = 23, the 24th frame, and on every later call.
    f.ends = m + 1 >= 24;
    return f;
}

//==============================================================================
BurstPlan planAuditionBurst (juce::Random& auditionRandom, bool gameLevel, const SparkParameters& sparks, int orbCentreX, int mouseX)
{
    // The cast keeps all 32 bits, so each threshold below is a share of 2^32: 85899346 is about 2
    // percent.
    const auto u = (juce::uint32) auditionRandom.nextInt();
    auto draw = [&auditionRandom] (int bound) { return randomIntBelow (auditionRandom, bound); };

    BurstPlan plan;
    if (gameLevel)
    {
        constexpr juce::uint32 rarest = 85899346u;
        // Stays 0 when u is past the last threshold, about 28 percent of the range.
        int c = 0;
        if (u < rarest)
            c = 30 + draw (21);
        else if (u < 372230499u)
            c = 18 + draw (5);
        else if (u < 1016475594u)
            c = 9 + draw (4);
        else if (u < 3078059896u)
            c = 1 + draw (5);

        const float amount = juce::jlimit (0.0f, 2.0f, sparks.amount);
        const int n = juce::roundToInt (amount * (float) c);
        // The band alone is not enough: c = 30 at amount 0.8 gives 24 sparks, which is not large.
        plan.large = u < rarest && n >= 25;
        plan.count = juce::jmax (0, n);
        plan.speedFactor = juce::jlimit (0.5f, 2.0f, sparks.speed) * 1.5f;
        plan.lifetimeFactor = juce::jlimit (0.05f, 3.0f, sparks.lifetime);
        plan.fewestBounces = 2;
        plan.mostBounces = 3;
        // When both x values are equal the right eye is favoured.
        if (sparks.duality)
            plan.leftEyeShare = orbCentreX > mouseX ? 0.78f : 0.22f;
    }
    else
    {
        if (u <= 214748364u)
            plan.count = 9 + draw (3);
        else if (u <= 1431655765u)
            plan.count = 1 + draw (3);
    }

    plan.count = juce::jmin (plan.count, 120);
    plan.speedFactor = juce::jlimit (0.25f, 3.0f, plan.speedFactor);
    plan.lifetimeFactor = juce::jmax (plan.lifetimeFactor, 0.05f);
    return plan;
}

std::vector<ZorvSparkOverlay::Spark> makeBurstSparks (const BurstPlan& plan, juce::Colour eyeColour, int windowWidth, int windowHeight,
                                                      juce::Random& random)
{
    const juce::Point<float> leftEye (0.45f * (float) windowWidth, 0.277f * (float) windowHeight);
    const juce::Point<float> rightEye (0.55f * (float) windowWidth, 0.277f * (float) windowHeight);
    const float v = plan.speedFactor, t = plan.lifetimeFactor;

    std::vector<ZorvSparkOverlay::Spark> sparks;
    sparks.reserve ((size_t) juce::jmax (0, plan.count));

    for (int i = 0; i < plan.count; ++i)
    {
        ZorvSparkOverlay::Spark s;

        const bool left = random.nextFloat() < plan.leftEyeShare;
        // Up to 0.95 radians either side of horizontal, so at least 58 percent of the speed goes
        // sideways before the lift.
        const float angle = (left ? juce::MathConstants<float>::pi : 0.0f) + 0.95f * (2.0f * random.nextFloat() - 1.0f);
        const float speed = (330.0f + 360.0f * random.nextFloat()) * v;
        // y grows downward, so subtracting lifts the spark.
        s.velocity = { std::cos (angle) * speed, std::sin (angle) * speed - 25.0f * v };

        // Short-lived sparks are pale cyan, long-lived ones many-coloured.
        if (t < 1.0f)
        {
            s.colour = juce::Colour (0xff69dcff).interpolatedWith (eyeColour, juce::jlimit (0.0f, 1.0f, (t - 0.05f) / 0.95f));
        }
        else
        {
            const auto hue = juce::Colour::fromHSV (random.nextFloat(), 0.92f, 1.0f, 1.0f);
            // Both branches give the plain eye colour at t = 1, so there is no jump; t = 2 is half
            // way to the random hue and t = 3 reaches it.
            s.colour = eyeColour.interpolatedWith (hue, juce::jlimit (0.0f, 1.0f, (t - 1.0f) * 0.5f));
        }

        const float f5 = random.nextFloat();
        s.lifetime = (plan.mostBounces >= 2 ? 4.0f + 2.0f * f5 : 1.8f + 1.2f * f5) * t;
        // The + 1 makes mostBounces reachable and keeps the bound at 1 when both limits are equal.
        s.maxBounces = plan.fewestBounces + randomIntBelow (random, plan.mostBounces - plan.fewestBounces + 1);

        s.origin = s.position = left ? leftEye : rightEye;
        s.age = 0.0f;
        s.fadeTime = -1.0f;
        s.distance = 0.0f;
        s.size = 1.0f;
        s.bounces = 0;
        s.collisionCooldown = 0;
        sparks.push_back (s);
    }
    return sparks;
}
} // namespace zorvel::editor
