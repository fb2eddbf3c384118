/*
 * Steps the spark overlay by hand: each call of timerCallback is one tick of 1/60 s, so the
 * results do not depend on the real timer. A tick ages and moves the sparks, asks
 * onSparkCollision, bounces them off the walls, removes the dead ones and then reports finished
 * bursts. The spark list and the count of live sparks per burst have to agree for those reports to
 * come. Later tests let the callbacks clear or add sparks during a tick, and the last ones paint
 * single sparks and probe pixels.
 */
#include "WidgetTestSupport.h"
#include "controls/ZorvSparkOverlay.h"

#include <gtest/gtest.h>

#include <cmath>

using Spark = ZorvSparkOverlay::Spark;
using zorvel::test::paintAlone;
using zorvel::test::isBlank;

namespace
{
constexpr float dt = 1.0f / 60.0f;
// Shared by the overlay's generator and the reference generators below, so both draw the same
// numbers in the same order.
constexpr juce::int64 seed = 0x5eed;

// Builds a spark that outlives most tests: 5 s are 300 ticks. Fields not set here keep the
// defaults of Spark, and a test overrides what it is about.
Spark sparkAt (juce::Point<float> position, juce::Point<float> velocity, int burstId = 1)
{
    Spark s;
    s.origin = position;
    s.position = position;
    s.velocity = velocity;
    s.colour = juce::Colour (0xffff2dd2);
    s.lifetime = 5.0f;
    s.maxBounces = 3;
    s.burstId = burstId;
    return s;
}

struct Overlay
{
    Overlay (int width = 200, int height = 100)
    {
        overlay.setSize (width, height);
        overlay.random.setSeed (seed);
    }

    // Puts sparks in without addBurst, so they keep the burst ids a test gave them and nextBurstId
    // does not move. The count is raised along with each spark, because a burst is reported when
    // its count runs out.
    void add (std::initializer_list<Spark> list)
    {
        for (const auto& s : list)
        {
            overlay.sparks.push_back (s);
            ++overlay.liveSparksPerBurst[s.burstId];
        }
        overlay.startIfIdle();
    }

    ZorvSparkOverlay overlay;
};
} // namespace

//==============================================================================
TEST (SparkOverlay, StartsIdleTransparentAndOutOfTheMousesWay)
{
    ZorvSparkOverlay overlay;
    EXPECT_FALSE (overlay.isOpaque());
    // Both start as true, so the false values checked below must have been written by the call.
    bool self = true, children = true;
    overlay.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
    EXPECT_TRUE (overlay.sparks.empty());
    EXPECT_TRUE (overlay.liveSparksPerBurst.empty());
    EXPECT_EQ (overlay.nextBurstId, 1);
    EXPECT_FALSE (overlay.isTimerRunning());
}

// Each case runs one tick on a fresh overlay. Gravity adds 1.2 to the downward velocity before the
// move: from -30 it becomes -28.8, and the spark rises by 28.8 / 60 = 0.48 px. A wall puts the
// spark back on its edge and turns the velocity round, keeping 0.76 of it, or 0.72 at the floor.
TEST (SparkOverlay, OneTickMovesBouncesAndDampsAsTheTableSays)
{
    // Overlay 200 x 100: side walls at 0 and 199, top 0, floor 99.
    struct Case
    {
        const char* name;
        juce::Point<float> position, velocity;
        int maxBounces;
        // Negative means not fading; from 0 on it is the time already spent fading.
        float fadeTime;
        juce::Point<float> expectPosition, expectVelocity;
        int expectBounces;
        bool expectFadeStarted;
        // Set where the tick should draw a new size factor. That takes a counted bounce that is
        // not the last one.
        bool expectSizeDraw;
    };
    // Damping is applied after the move and only once a bounce has been counted. The left wall
    // case shows both: y moves by the full 1.2 / 60 while the velocity ends up damped. In the last
    // case the bounce is not counted, so 45.6 and 1.2 stay undamped.
    const float d = 0.995f;
    const Case cases[] = {
        { "free flight", { 100, 50 }, { 60, -30 }, 3, -1, { 101, 50 - 28.8f * dt }, { 60, -28.8f }, 0, false, false },
        { "left wall", { 0.5f, 50 }, { -60, 0 }, 3, -1, { 0, 50 + 1.2f * dt }, { 45.6f * d, 1.2f * d }, 1, false, true },
        { "right wall", { 198.5f, 50 }, { 120, 0 }, 3, -1, { 199, 50 + 1.2f * dt }, { -91.2f * d, 1.2f * d }, 1, false, true },
        { "top", { 100, 0.2f }, { 0, -60 }, 3, -1, { 100, 0 }, { 0, 0.76f * 58.8f * d }, 1, false, true },
        { "floor keeps less", { 100, 98.9f }, { 0, 60 }, 3, -1, { 100, 99 }, { 0, -0.72f * 61.2f * d }, 1, false, true },
        { "corner counts once", { 0.2f, 0.2f }, { -60, -60 }, 3, -1, { 0, 0 }, { 45.6f * d, 0.76f * 58.8f * d }, 1, false, true },
        { "last bounce starts the fade", { 0.5f, 50 }, { -60, 0 }, 1, -1, { 0, 50 + 1.2f * dt }, { 45.6f * d, 1.2f * d }, 1, true, false },
        { "bounce while fading is not counted", { 0.5f, 50 }, { -60, 0 }, 1, 0.1f, { 0, 50 + 1.2f * dt }, { 45.6f, 1.2f }, 0, true, false },
    };

    for (const auto& c : cases)
    {
        Overlay o;
        auto s = sparkAt (c.position, c.velocity);
        s.maxBounces = c.maxBounces;
        s.fadeTime = c.fadeTime;
        o.add ({ s });
        o.overlay.timerCallback();

        // A fresh generator with the same seed foretells the first draw. The factor lies between
        // 0.7 and 1.32, and since the size starts at 1 it is also the expected size.
        juce::Random reference (seed);
        const float sizeFactor = 0.7f + 0.62f * reference.nextFloat();

        ASSERT_EQ (o.overlay.sparks.size(), 1u) << c.name;
        const auto& r = o.overlay.sparks[0];
        EXPECT_NEAR (r.position.x, c.expectPosition.x, 1.0e-4f) << c.name;
        EXPECT_NEAR (r.position.y, c.expectPosition.y, 1.0e-4f) << c.name;
        EXPECT_NEAR (r.velocity.x, c.expectVelocity.x, 1.0e-3f) << c.name;
        EXPECT_NEAR (r.velocity.y, c.expectVelocity.y, 1.0e-3f) << c.name;
        EXPECT_EQ (r.bounces, c.expectBounces) << c.name;
        EXPECT_NEAR (r.age, dt, 1.0e-7f) << c.name;
        // The tick that starts a fade already counts towards it, so the time is one dt after a
        // last bounce. A fade already at 0.1 goes on to 0.1 + dt.
        if (c.expectFadeStarted)
            EXPECT_NEAR (r.fadeTime, juce::jmax (0.0f, c.fadeTime) + dt, 1.0e-6f) << c.name;
        else
            EXPECT_LT (r.fadeTime, 0.0f) << c.name;
        EXPECT_NEAR (r.size, c.expectSizeDraw ? sizeFactor : 1.0f, 1.0e-6f) << c.name;
    }
}

TEST (SparkOverlay, DistanceIsThePathAndDampingRunsFromTheFirstBounceOn)
{
    Overlay o;
    o.add ({ sparkAt ({ 2, 50 }, { -180, 0 }) });

    o.overlay.timerCallback(); // x = 2 - 3 = -1: a bounce at the left wall
    EXPECT_EQ (o.overlay.sparks[0].bounces, 1);
    // The path counts the whole move (dx = -3, dy = 1.2 / 60), not the clamped one.
    EXPECT_NEAR (o.overlay.sparks[0].distance, std::hypot (3.0f, 1.2f * dt), 1.0e-4f);
    // Taken after the bounce, so the second tick can be checked for what it adds by itself. No
    // wall is hit then, and the path grows by the straight line between the two positions.
    const float path = o.overlay.sparks[0].distance;
    const auto previous = o.overlay.sparks[0].position;

    const auto v = o.overlay.sparks[0].velocity;
    o.overlay.timerCallback(); // free flight, still damped
    const auto& s = o.overlay.sparks[0];
    EXPECT_NEAR (s.velocity.x, v.x * 0.995f, 1.0e-4f);
    EXPECT_NEAR (s.velocity.y, (v.y + 1.2f) * 0.995f, 1.0e-4f);
    EXPECT_NEAR (s.distance, path + previous.getDistanceFrom (s.position), 1.0e-4f);
}

TEST (SparkOverlay, SizeDrawsFollowTheSeededGeneratorBounceAfterBounce)
{
    // Narrow enough for many side bounces, high enough to keep the floor out of it: in 120 ticks
    // gravity moves the spark down by at most about 145 px, from 200 to 345, short of the floor at
    // 399.
    Overlay o (40, 400);
    auto s = sparkAt ({ 1, 200 }, { -300, 0 });
    // High enough that no bounce is the last one, which would start a fade and draw no size.
    s.maxBounces = 100;
    o.add ({ s });

    juce::Random reference (seed);
    float size = 1.0f;
    int bounces = 0;
    for (int tick = 0; tick < 120; ++tick)
    {
        o.overlay.timerCallback();
        // One tick counts at most one bounce, so one draw per change keeps the reference in step
        // with the overlay. The factors multiply up, and an extra or missing draw would throw off
        // the sizes from there on.
        if (o.overlay.sparks[0].bounces != bounces)
        {
            bounces = o.overlay.sparks[0].bounces;
            size *= 0.7f + 0.62f * reference.nextFloat();
        }
        ASSERT_NEAR (o.overlay.sparks[0].size, size, 1.0e-5f) << tick;
    }
    EXPECT_GE (bounces, 4); // it crossed the 40 pixel box back and forth
}

TEST (SparkOverlay, TinyOverlayKeepsItsWallsAtOnePixel)
{
    // The far walls would be at 1, 0 and -1 for these sizes, but are held at 1 or more so that
    // they never meet or pass the near ones. The spark moves 10 px per axis, lands on (1, 1) and
    // counts one bounce for both walls.
    for (const auto size : { juce::Point<int> (2, 2), juce::Point<int> (1, 1), juce::Point<int> (0, 0) })
    {
        Overlay o (size.x, size.y);
        o.add ({ sparkAt ({ 0.5f, 0.5f }, { 600, 600 }) });
        o.overlay.timerCallback();
        EXPECT_EQ (o.overlay.sparks[0].position, juce::Point<float> (1, 1)) << size.x;
        EXPECT_LT (o.overlay.sparks[0].velocity.x, 0.0f);
        EXPECT_LT (o.overlay.sparks[0].velocity.y, 0.0f);
        EXPECT_EQ (o.overlay.sparks[0].bounces, 1);
    }
}

//==============================================================================
TEST (SparkOverlay, CollisionCooldownOffersAHitSparkAgainOnTheEighthTick)
{
    struct Case { const char* name; int startCooldown; bool hit; std::vector<int> askedOnTicks; };
    // The cooldown is counted down before it is tested. A start at 3 is therefore ready on tick 3,
    // and a hit on tick 1 sets it to 8, which reaches 0 on tick 9.
    const Case cases[] = {
        { "never hits: every tick", 0, false, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 } },
        { "hits every time it is asked", 0, true, { 1, 9 } },
        { "starts cooled down by three", 3, false, { 3, 4, 5, 6, 7, 8, 9, 10 } },
        { "negative cooldown counts as ready", -2, true, { 1, 9 } },
    };

    for (const auto& c : cases)
    {
        // Large enough that no wall bounce interferes: the spark moves less than 2 px sideways in
        // ten ticks.
        Overlay o (2000, 2000);
        auto s = sparkAt ({ 1000, 1000 }, { 10, 0 });
        s.collisionCooldown = c.startCooldown;
        o.add ({ s });

        std::vector<int> asked;
        int tick = 0;
        // Captures tick by reference, so each question is noted under the tick that is running.
        o.overlay.onSparkCollision = [&] (juce::Point<float>, juce::Point<float>&, int) { asked.push_back (tick); return c.hit; };
        for (tick = 1; tick <= 10; ++tick)
            o.overlay.timerCallback();
        EXPECT_EQ (asked, c.askedOnTicks) << c.name;
    }
}

TEST (SparkOverlay, CollisionSeesTheMovedPositionAndItsVelocityFeedsTheWallCheck)
{
    Overlay o;
    o.add ({ sparkAt ({ 0.5f, 50 }, { -60, 0 }, 7) });

    juce::Point<float> seen;
    int seenBurst = 0;
    o.overlay.onSparkCollision = [&] (juce::Point<float> position, juce::Point<float>& velocity, int burstId)
    {
        seen = position;
        seenBurst = burstId;
        // Replaces the velocity during the step. The move was already made with the old -60, but
        // the wall has to turn round this new value: 200 * 0.76 * 0.995 is about 151.
        velocity = { -200, 0 };
        return true;
    };
    o.overlay.timerCallback();

    EXPECT_NEAR (seen.x, -0.5f, 1.0e-5f); // before the wall puts it back at 0
    EXPECT_EQ (seenBurst, 7);
    const auto& s = o.overlay.sparks[0];
    EXPECT_EQ (s.position.x, 0.0f);
    EXPECT_NEAR (s.velocity.x, 0.76f * 200.0f * 0.995f, 1.0e-3f);
    // The full 8 is stored in the tick of the hit; counting down starts with the next one.
    EXPECT_EQ (s.collisionCooldown, 8);
}

//==============================================================================
TEST (SparkOverlay, LifetimeAndFadeDecideWhenASparkGoes)
{
    {
        Overlay o (2000, 2000);
        auto s = sparkAt ({ 1000, 1000 }, { 0, 0 });
        s.lifetime = 0.105f; // 6 ticks = 0.1 s, 7 ticks = 0.1167 s
        o.add ({ s });
        for (int tick = 1; tick <= 6; ++tick)
            o.overlay.timerCallback();
        EXPECT_EQ (o.overlay.sparks.size(), 1u);
        o.overlay.timerCallback();
        EXPECT_TRUE (o.overlay.sparks.empty());
        // The timer stops in the same tick that removes the last spark.
        EXPECT_FALSE (o.overlay.isTimerRunning());
    }
    {
        // A spark that reaches its bounce count fades for 0.72 s: 44 ticks counting the
        // tick of the bounce (43 ticks make 0.7167 s).
        Overlay o;
        auto s = sparkAt ({ 0.5f, 50 }, { -60, 0 });
        s.maxBounces = 1;
        // Long enough that the spark can only go by its fade, not by its age.
        s.lifetime = 100.0f;
        o.add ({ s });
        for (int tick = 1; tick <= 43; ++tick)
            o.overlay.timerCallback();
        ASSERT_EQ (o.overlay.sparks.size(), 1u);
        // 43 / 60 is 0.7167, still below 0.72. The next tick makes 0.7333 and removes the spark.
        EXPECT_GE (o.overlay.sparks[0].fadeTime, 0.7f);
        o.overlay.timerCallback();
        EXPECT_TRUE (o.overlay.sparks.empty());
    }
}

TEST (SparkOverlay, BurstsReportOnceInTheOrderOfTheirLastDeadSparksAfterRemoval)
{
    Overlay o (2000, 2000);
    // A lifetime below one tick, so the spark dies in the first step.
    auto dying = [] (int burst) { auto s = sparkAt ({ 1000, 1000 }, {}, burst); s.lifetime = 0.001f; return s; };
    auto living = [] (int burst) { return sparkAt ({ 1000, 1000 }, {}, burst); };

    // Vector order A B A C(living) X(no entry) D: A's count runs out at its second
    // spark, after B's single one; C survives; X has no entry.
    o.overlay.sparks = { dying (1), dying (2), dying (1), living (3), dying (99), dying (4) };
    // Written directly instead of through add, because burst 99 must stay without an entry. Its
    // spark is removed like the others but gives no report.
    o.overlay.liveSparksPerBurst = { { 1, 2 }, { 2, 1 }, { 3, 1 }, { 4, 1 } };
    o.overlay.startIfIdle();

    std::vector<int> reports;
    std::vector<size_t> sparksLeftAtReport;
    o.overlay.onBurstFinished = [&] (int id)
    {
        reports.push_back (id);
        sparksLeftAtReport.push_back (o.overlay.sparks.size());
    };

    o.overlay.timerCallback();
    EXPECT_EQ (reports, (std::vector<int> { 2, 1, 4 }));
    // The one spark left is that of burst 3. Reports wait until all dead sparks are out of the
    // list, so a callback never sees a half-cleaned one.
    EXPECT_EQ (sparksLeftAtReport, (std::vector<size_t> { 1, 1, 1 }));
    ASSERT_EQ (o.overlay.sparks.size(), 1u);
    EXPECT_EQ (o.overlay.sparks[0].burstId, 3);
    EXPECT_EQ (o.overlay.liveSparksPerBurst, (std::map<int, int> { { 3, 1 } }));
    EXPECT_TRUE (o.overlay.isTimerRunning());

    o.overlay.timerCallback();
    EXPECT_EQ (reports.size(), 3u); // nothing reported twice
}

// A tick that finds no sparks does nothing at all: it neither stops the timer nor touches a
// leftover count. The timer is stopped by the tick that removes the last spark, or by clear.
TEST (SparkOverlay, AnEmptyTickChangesNothingAndKeepsTheTimer)
{
    Overlay o;
    o.overlay.startIfIdle();
    int reports = 0;
    o.overlay.onBurstFinished = [&] (int) { ++reports; };
    o.overlay.liveSparksPerBurst[5] = 2;
    o.overlay.timerCallback();
    EXPECT_TRUE (o.overlay.isTimerRunning());
    EXPECT_EQ (o.overlay.liveSparksPerBurst.size(), 1u);
    EXPECT_EQ (reports, 0);
}

TEST (SparkOverlay, ClearDropsEverythingWithoutReports)
{
    Overlay o;
    o.add ({ sparkAt ({ 50, 50 }, {}, 1), sparkAt ({ 60, 50 }, {}, 2) });
    int reports = 0;
    o.overlay.onBurstFinished = [&] (int) { ++reports; };
    o.overlay.clear();
    EXPECT_TRUE (o.overlay.sparks.empty());
    EXPECT_TRUE (o.overlay.liveSparksPerBurst.empty());
    EXPECT_FALSE (o.overlay.isTimerRunning());
    // A tick arriving after clear must not report the dropped bursts either.
    o.overlay.timerCallback();
    EXPECT_EQ (reports, 0);
}

TEST (SparkOverlay, AddBurstNumbersBurstsAndStartsTheStep)
{
    ZorvSparkOverlay overlay;
    overlay.setSize (100, 100);
    // An empty burst gets the id 0, uses up no number and does not start the timer.
    EXPECT_EQ (overlay.addBurst ({}), 0);
    EXPECT_EQ (overlay.nextBurstId, 1);

    EXPECT_FALSE (overlay.isTimerRunning());

    // The ids of the sparks passed in are overwritten with the number of the burst, so the 0 given
    // here does not survive.
    EXPECT_EQ (overlay.addBurst ({ sparkAt ({ 1, 1 }, {}, 0), sparkAt ({ 2, 2 }, {}, 0) }), 1);
    EXPECT_TRUE (overlay.isTimerRunning());
    EXPECT_EQ (overlay.addBurst ({ sparkAt ({ 3, 3 }, {}, 0) }), 2);
    EXPECT_EQ (overlay.nextBurstId, 3);

    overlay.nextBurstId = -5; // a bad value from outside: the next ids are positive again
    // The bad number is still handed out once. Only the one after it is corrected, to 1 and not to
    // -4.
    EXPECT_EQ (overlay.addBurst ({ sparkAt ({ 4, 4 }, {}, 0) }), -5);
    EXPECT_EQ (overlay.nextBurstId, 1);

    ASSERT_EQ (overlay.sparks.size(), 4u);
    EXPECT_EQ (overlay.sparks[0].burstId, 1);
    EXPECT_EQ (overlay.sparks[1].burstId, 1);
    EXPECT_EQ (overlay.sparks[2].burstId, 2);
    EXPECT_EQ (overlay.liveSparksPerBurst, (std::map<int, int> { { -5, 1 }, { 1, 2 }, { 2, 1 } }));
}

//==============================================================================
// Callbacks that change the overlay while its step runs.

TEST (SparkOverlay, CollisionCallbackThatClearsEndsTheStepQuietly)
{
    Overlay o;
    o.add ({ sparkAt ({ 50, 50 }, {}, 1), sparkAt ({ 60, 50 }, {}, 1), sparkAt ({ 70, 50 }, {}, 2) });
    int asked = 0, reports = 0;
    o.overlay.onSparkCollision = [&] (juce::Point<float>, juce::Point<float>&, int)
    {
        ++asked;
        o.overlay.clear();
        // Returning true gives the step a hit to record for a spark that no longer exists, so it
        // must check for that before writing back.
        return true;
    };
    o.overlay.onBurstFinished = [&] (int) { ++reports; };
    o.overlay.timerCallback();

    EXPECT_EQ (asked, 1);
    EXPECT_EQ (reports, 0);
    EXPECT_TRUE (o.overlay.sparks.empty());
    EXPECT_TRUE (o.overlay.liveSparksPerBurst.empty());
    EXPECT_FALSE (o.overlay.isTimerRunning());
}

TEST (SparkOverlay, CollisionCallbackThatThrowsABurstKeepsTheStepWhole)
{
    Overlay o (2000, 2000);
    o.add ({ sparkAt ({ 500, 500 }, { 60, 0 }, 1), sparkAt ({ 600, 500 }, { 60, 0 }, 1), sparkAt ({ 700, 500 }, { 60, 0 }, 1) });
    o.overlay.nextBurstId = 2;
    // With no spare capacity, addBurst inside the callback reallocates the vector. A reference to
    // a spark held across the call would then dangle.
    o.overlay.sparks.shrink_to_fit(); // the first append has to move the storage

    int asked = 0;
    o.overlay.onSparkCollision = [&] (juce::Point<float>, juce::Point<float>& velocity, int burstId)
    {
        ++asked;
        // Only the old sparks throw new bursts; otherwise the new ones would throw more on the
        // next tick.
        if (burstId == 1)
            o.overlay.addBurst ({ sparkAt ({ 10, 10 }, {}, 0), sparkAt ({ 20, 10 }, {}, 0) });
        // Written after addBurst on purpose: the velocity the callback was given must not live in
        // the storage that has just moved.
        velocity *= 2.0f;
        return true;
    };
    o.overlay.timerCallback();

    EXPECT_EQ (asked, 3); // the three old sparks; the new ones start next tick
    // Three old sparks and three bursts of two, numbered 2, 3 and 4.
    ASSERT_EQ (o.overlay.sparks.size(), 9u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_NEAR (o.overlay.sparks[i].age, dt, 1.0e-7f) << i;
        EXPECT_NEAR (o.overlay.sparks[i].velocity.x, 120.0f, 1.0e-4f) << i; // the callback's velocity kept
        EXPECT_EQ (o.overlay.sparks[i].collisionCooldown, 8) << i;
    }
    for (size_t i = 3; i < 9; ++i)
        EXPECT_EQ (o.overlay.sparks[i].age, 0.0f) << i;
    EXPECT_EQ (o.overlay.liveSparksPerBurst, (std::map<int, int> { { 1, 3 }, { 2, 2 }, { 3, 2 }, { 4, 2 } }));

    o.overlay.timerCallback();
    // Six more questions, from the new sparks alone. The old ones are still cooling down from
    // their hit.
    EXPECT_EQ (asked, 9);
}

// After the callback the list is not empty, and its first place holds a new spark where the old
// one was. The step must still see that its own sparks are gone, and leave the newcomer unmoved
// and unaged until the next tick.
TEST (SparkOverlay, CollisionCallbackThatClearsAndThrowsLeavesOnlyTheNewBurst)
{
    Overlay o;
    o.add ({ sparkAt ({ 50, 50 }, {}, 1), sparkAt ({ 60, 50 }, {}, 1) });
    o.overlay.nextBurstId = 2;
    o.overlay.onSparkCollision = [&] (juce::Point<float>, juce::Point<float>&, int burstId)
    {
        if (burstId == 1)
        {
            o.overlay.clear();
            o.overlay.addBurst ({ sparkAt ({ 10, 10 }, {}, 0) });
        }
        return false;
    };
    o.overlay.timerCallback();

    ASSERT_EQ (o.overlay.sparks.size(), 1u);
    EXPECT_EQ (o.overlay.sparks[0].burstId, 2);
    EXPECT_EQ (o.overlay.sparks[0].age, 0.0f);
    EXPECT_EQ (o.overlay.liveSparksPerBurst, (std::map<int, int> { { 2, 1 } }));
    // clear stopped the timer and addBurst started it again; the end of the step must not stop it
    // once more.
    EXPECT_TRUE (o.overlay.isTimerRunning());
}

TEST (SparkOverlay, BurstReportThatClearsStillReportsEveryFinishedBurstOnce)
{
    Overlay o (2000, 2000);
    auto dying = [] (int burst) { auto s = sparkAt ({ 1000, 1000 }, {}, burst); s.lifetime = 0.001f; return s; };
    // Bursts 1 and 2 end in the first tick, burst 3 lives on until clear drops it.
    o.add ({ dying (1), dying (2), sparkAt ({ 1000, 1000 }, {}, 3) });

    std::vector<int> reports;
    o.overlay.onBurstFinished = [&] (int id)
    {
        reports.push_back (id);
        o.overlay.clear(); // e.g. a game over that ends the game level
    };
    o.overlay.timerCallback();
    o.overlay.timerCallback();

    // Burst 2 is reported although the first report had already cleared all counts, so the
    // finished ids must not be looked up again between reports. Burst 3 was dropped by clear and
    // gets none.
    EXPECT_EQ (reports, (std::vector<int> { 1, 2 }));
    EXPECT_TRUE (o.overlay.sparks.empty());
    EXPECT_FALSE (o.overlay.isTimerRunning());
}

// The last spark dies and its report adds a new one. Whether to keep the timer has to fit the list
// after the reports, or the new burst would hang still.
TEST (SparkOverlay, BurstReportThatThrowsAgainKeepsTheStepRunning)
{
    Overlay o (2000, 2000);
    auto s = sparkAt ({ 1000, 1000 }, {}, 1);
    s.lifetime = 0.001f;
    o.add ({ s });
    o.overlay.nextBurstId = 2;

    std::vector<int> reports;
    o.overlay.onBurstFinished = [&] (int id)
    {
        reports.push_back (id);
        if (id == 1)
            o.overlay.addBurst ({ sparkAt ({ 10, 10 }, {}, 0) });
    };
    o.overlay.timerCallback();

    EXPECT_EQ (reports, (std::vector<int> { 1 }));
    ASSERT_EQ (o.overlay.sparks.size(), 1u);
    EXPECT_EQ (o.overlay.sparks[0].burstId, 2);
    EXPECT_TRUE (o.overlay.isTimerRunning());
    // The new spark lives for 5 s, so a second tick has nothing to report.
    o.overlay.timerCallback();
    EXPECT_EQ (reports, (std::vector<int> { 1 }));
}

//==============================================================================
TEST (SparkOverlay, DrawsNothingWithoutSparks)
{
    ZorvSparkOverlay overlay;
    overlay.setSize (60, 40);
    EXPECT_TRUE (isBlank (paintAlone (overlay)));
}

TEST (SparkOverlay, RestingSparkIsTwoCirclesWithoutTail)
{
    Overlay o (60, 60);
    // The half pixel puts the spark in the middle of pixel 30, which makes the probes on both
    // sides lie equally far away.
    auto s = sparkAt ({ 30.5f, 30.5f }, {});
    s.colour = juce::Colour (0x00ff0000); // its own alpha is never drawn
    s.size = 4.0f;                        // r = 4.4, glow radius 14.08
    // Set without counts or timer, since painting needs the sparks alone.
    o.overlay.sparks = { s };
    const auto image = paintAlone (o.overlay);

    const auto centre = image.getPixelAt (30, 30);
    EXPECT_GT (centre.getAlpha(), 240);
    EXPECT_GT (centre.getGreen(), 80); // the core is the colour brightened
    EXPECT_GT (centre.getRed(), 250);

    const auto glow = image.getPixelAt (30 + 9, 30); // outside the core, inside the glow
    // 9 px out is past the core of 4.4 px but within the glow of 14.08, and 0.18 * 255 is about
    // 46.
    EXPECT_NEAR (glow.getAlpha(), 46, 3);          // 0.18 of full
    EXPECT_GT (glow.getRed(), 250);
    EXPECT_LT (glow.getGreen(), 5);

    // 17 px lies beyond the glow. Probing all four sides also shows that a spark at rest has no
    // tail in any direction.
    for (const auto probe : { juce::Point<int> (30 + 17, 30), juce::Point<int> (30 - 17, 30), juce::Point<int> (30, 30 + 17),
                              juce::Point<int> (30, 30 - 17) })
        EXPECT_EQ (image.getPixelAt (probe.x, probe.y).getAlpha(), 0) << probe.toString();
}

TEST (SparkOverlay, MovingSparkTrailsItsTailBehindIt)
{
    Overlay o (200, 100);
    o.overlay.sparks = { sparkAt ({ 100.5f, 50.5f }, { 300, 0 }) }; // tail 13 + 8.7 = 21.7 px to the left
    const auto image = paintAlone (o.overlay);

    // At size 1 the glow reaches about 3.5 px, so 12 px behind the spark only the tail can have
    // coloured the pixel. The tail ends near x = 78.8, between the next two probes.
    EXPECT_GT (image.getPixelAt (88, 50).getAlpha(), 200); // on the tail
    EXPECT_GT (image.getPixelAt (81, 50).getAlpha(), 100); // near its end
    EXPECT_EQ (image.getPixelAt (76, 50).getAlpha(), 0);   // past its end
    EXPECT_EQ (image.getPixelAt (108, 50).getAlpha(), 0);  // ahead of the spark
    EXPECT_EQ (image.getPixelAt (88, 45).getAlpha(), 0);   // beside the tail
}

TEST (SparkOverlay, FadingSparkShrinksAndDims)
{
    auto drawn = [] (float fadeTime)
    {
        Overlay o (80, 80);
        auto s = sparkAt ({ 40.5f, 40.5f }, {});
        s.size = 5.0f; // r = 5.5, glow 17.6 px
        s.fadeTime = fadeTime;
        o.overlay.sparks = { s };
        return paintAlone (o.overlay);
    };

    const auto bright = drawn (-1.0f);
    // The glow shrinks from 17.6 to about 10.4 px, so a pixel 14 px out is lit before the fade and
    // empty here.
    const auto half = drawn (0.36f); // alpha 0.5, radius shrunk to 0.59
    // 0.72 s is the full fade time, at which nothing is drawn any more.
    const auto gone = drawn (0.72f);

    EXPECT_GT (bright.getPixelAt (40 + 14, 40).getAlpha(), 30);
    EXPECT_EQ (half.getPixelAt (40 + 14, 40).getAlpha(), 0);
    EXPECT_GT (half.getPixelAt (40, 40).getAlpha(), 90);
    EXPECT_LT (half.getPixelAt (40, 40).getAlpha(), bright.getPixelAt (40, 40).getAlpha());
    EXPECT_TRUE (isBlank (gone));
}
