#include "GameTestSupport.h"
#include "game/BurstJudge.h"

#include <gtest/gtest.h>

using zorvel::game::BurstJudge;
using zorvel::game::KnobColours;
using zorvel::game::RunningScore;

namespace
{
/** The judge over a processor's parameters, a fake window and its own score. */
struct JudgeRig
{
    /** Every control but the first is 60 x 80: hit circles of radius 17.4, an inner zone of 8.35. */
    JudgeRig()
    {
        // Knob 1 sits apart from the others, where its hit circle is exact in binary: centre (150, 636), radius 29.
        knobs.bounds[1] = { 100.0f, 600.0f, 100.0f, 100.0f };
        const char* ids[] = { "dropTime", "attackTime", "releaseTime", "grainAttack", "grainHold", "filterCutoff",
                              "delayTime", "reverbDecay", "lfo1Rate", "lfo2Rate" };
        for (int knob = 1; knob <= 10; ++knob)
            knobs.exposed[knob] = ids[knob - 1];
        knobs.exposed[35] = "limiterAmount";
        knobs.exposed[36] = "outputGain";
    }

    /** A spark hit at a control's circle centre moved by (dx, dy). */
    bool hit (int knob, float dx, float dy, int burst = 1)
    {
        juce::Point<float> v { 0.0f, 0.0f };
        return judge.handleSparkCollision (knobs.circlePoint (knob, dx, dy), v, burst);
    }

    float value (int knob) { return cat.normalised (knobs.exposed[knob]); }
    void setValue (int knob, float v) { cat.setNormalised (knobs.exposed[knob], v); }

    zorvel::test::CatProcessor cat;
    zorvel::test::FakeKnobs knobs;
    zorvel::test::ScoreRig scores;
    zorvel::game::GameParameters parameters { cat.p.apvts };
    KnobColours colours { knobs };
    juce::Random random { 42 };
    bool gameOn = true, voiceOvers = true;
    int page = 0;
    std::vector<int> sounds;
    BurstJudge judge { knobs, parameters, scores.score, colours, random,
                       { [this] { return gameOn; }, [this] { return page; }, [this] { return voiceOvers; },
                         [this] (int n) { sounds.push_back (n); } } };
};
void expectVelocity (juce::Point<float> v, float x, float y)
{
    EXPECT_FLOAT_EQ (v.x, x);
    EXPECT_FLOAT_EQ (v.y, y);
}
} // namespace

TEST (BurstJudge, HitCirclesAndTheirEdges)
{
    JudgeRig r;
    struct Case { const char* what; juce::Point<float> at; int knob; };
    const Case cases[] = {
        { "centre", { 150.0f, 636.0f }, 1 },
        { "on the edge to the right", { 179.0f, 636.0f }, 1 },
        { "on the edge above", { 150.0f, 607.0f }, 1 },
        { "just past the edge", { 179.01f, 636.0f }, 0 },
        { "inside the bounds, below the circle", { 150.0f, 690.0f }, 0 },
        { "another control", r.knobs.circlePoint (12, 5.0f, -5.0f), 12 },
        { "the limiter control", r.knobs.circlePoint (35), 0 },
        { "the output control", r.knobs.circlePoint (36), 0 },
    };
    for (const auto& c : cases)
    {
        const auto target = r.judge.findTarget (c.at);
        EXPECT_EQ (target.has_value() ? target->first : 0, c.knob) << c.what;
    }

    // Hidden controls are never hit; the first control in knob order wins where two overlap.
    r.knobs.showing[12] = false;
    EXPECT_FALSE (r.judge.findTarget (r.knobs.circlePoint (12)).has_value());
    r.knobs.bounds[20] = r.knobs.bounds[1];
    EXPECT_EQ (r.judge.findTarget ({ 150.0f, 636.0f })->first, 1);

    // Outside the game level nothing is hit.
    r.gameOn = false;
    EXPECT_FALSE (r.hit (1, 0.0f, 0.0f));
}

TEST (BurstJudge, KnocksAreProportionalSignedBySideAndSnapAtTheEnds)
{
    struct Case { float value, amount, expected; };
    const Case cases[] = {
        { 0.5f, 0.05f, 0.525f },  { 0.5f, -0.05f, 0.475f }, { 0.0f, 0.3f, 0.0f },   // a control at 0 stays there
        { 0.0042f, -0.05f, 0.0f }, { 0.006f, -0.1f, 0.0054f }, { 0.95f, 0.05f, 1.0f }, // 0.9975 snaps to 1
        { 0.96f, 0.05f, 1.0f },   { 0.9f, 0.1f, 0.99f },    { 1.0f, 0.3f, 1.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (zorvel::game::knockedValue (c.value, c.amount), c.expected, 1e-6f) << c.value << " " << c.amount;

    // Through a hit: above the centre raises, below lowers, by 5 % in the outer ring at damage 1.
    JudgeRig r;
    r.setValue (1, 0.5f);
    ASSERT_TRUE (r.hit (1, 0.0f, -20.0f));
    EXPECT_NEAR (r.value (1), 0.525f, 1e-4f);
    ASSERT_TRUE (r.hit (1, 20.0f, 0.0f)); // level with the centre counts as below
    EXPECT_NEAR (r.value (1), 0.525f * 0.95f, 1e-4f);

    // The inner zone (within 48 % of the radius) knocks by 10..15 %, drawn from the game's generator.
    juce::Random copy (42);
    const float step = 0.10f + 0.05f * copy.nextFloat();
    r.setValue (1, 0.5f);
    ASSERT_TRUE (r.hit (1, 0.0f, 13.0f));
    EXPECT_NEAR (r.value (1), 0.5f - 0.5f * step, 1e-4f);

    // Damage doubles the knock; damage 0 knocks nothing but the hit still scores and bends the spark.
    r.cat.set ("gyrabbleSparkDamage", 2.0f);
    r.setValue (1, 0.5f);
    r.hit (1, 0.0f, -20.0f);
    EXPECT_NEAR (r.value (1), 0.55f, 1e-4f);

    r.cat.set ("gyrabbleSparkDamage", 0.0f);
    r.setValue (1, 0.5f);
    const int before = r.scores.score.score();
    juce::Point<float> v { 0.0f, -100.0f };
    EXPECT_TRUE (r.judge.handleSparkCollision (r.knobs.circlePoint (1, 0.0f, 20.0f), v, 1));
    EXPECT_NEAR (r.value (1), 0.5f, 1e-6f);
    EXPECT_EQ (r.scores.score.score(), before + 1);
    expectVelocity (v, 0.0f, 82.0f); // moving toward the centre: reflected, then slowed

    juce::Point<float> away { 0.0f, 50.0f };
    r.judge.handleSparkCollision (r.knobs.circlePoint (1, 0.0f, 20.0f), away, 1);
    expectVelocity (away, 0.0f, 41.0f);
    juce::Point<float> atCentre { 30.0f, 40.0f };
    r.judge.handleSparkCollision (r.knobs.circlePoint (1), atCentre, 1);
    expectVelocity (atCentre, 30.0f, 40.0f);
}

TEST (BurstJudge, TheRecordListsEachControlOnceByPageAndExtremes)
{
    JudgeRig r;
    r.setValue (1, 0.0f);     // already at 0: scores, but is not zeroed by the hit
    r.setValue (2, 0.0042f);  // snaps to 0: zeroed
    r.setValue (3, 0.96f);    // snaps to 1: maxed
    r.setValue (4, 0.5f);

    r.hit (1, 0.0f, 10.0f);
    r.hit (2, 0.0f, 10.0f);
    r.hit (2, 0.0f, 10.0f);
    r.hit (3, 0.0f, -10.0f);
    r.page = 2;
    r.hit (4, 0.0f, 10.0f);
    r.hit (1, 0.0f, 10.0f);

    const auto& record = r.judge.bursts.at (1);
    EXPECT_EQ (record.pageHits[0], (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ (record.pageHits[2], (std::vector<int> { 4, 1 }));
    EXPECT_EQ (record.extremeKnobs, (std::vector<int> { 2, 3 }));
    EXPECT_EQ (record.zeroedKnobs, (std::vector<int> { 2 }));
    EXPECT_EQ (r.scores.score.score(), 6);
    EXPECT_EQ (r.value (1), 0.0f);

    // A control without a parameter: no knock, neither zeroed nor maxed, the point still counts.
    r.knobs.exposed[5] = "noSuchParameter";
    EXPECT_TRUE (r.hit (5, 0.0f, 10.0f, 2));
    EXPECT_TRUE (r.judge.bursts.at (2).extremeKnobs.empty());
    EXPECT_EQ (r.scores.score.score(), 7);
}

TEST (BurstJudge, GameOverBeatsComboBeatsJackpotAndEachWaitsForItsCooldown)
{
    JudgeRig r;
    auto burst = [&r] (int id, std::vector<int> main, std::vector<int> zeroed, std::vector<int> extreme)
    {
        auto& record = r.judge.bursts[id];
        record.pageHits[0] = std::move (main);
        record.zeroedKnobs = std::move (zeroed);
        record.extremeKnobs = std::move (extreme);
    };

    r.scores.score.addPoints (5000, RunningScore::none);

    // Zeroed and a full page: a game over, not a combo.
    burst (1, { 1, 2, 3, 4 }, { 3 }, { 3 });
    r.judge.judgeBurst (1);
    EXPECT_EQ (r.scores.score.score(), 999);
    EXPECT_EQ (r.sounds, (std::vector<int> { 3 }));
    ASSERT_EQ (r.colours.feedback().size(), 1u);
    EXPECT_EQ (r.colours.feedback()[0].knobs, (std::vector<int> { 3 }));
    EXPECT_EQ (r.colours.feedback()[0].kind, KnobColours::gameOver);
    EXPECT_EQ (r.judge.gameOverCooldown, 1800);
    EXPECT_TRUE (r.judge.bursts.empty());

    // While that cooldown runs, the same burst earns nothing: no later rule is tried.
    burst (2, { 1, 2, 3, 4 }, { 3 }, {});
    r.judge.judgeBurst (2);
    EXPECT_EQ (r.scores.score.score(), 999);
    EXPECT_EQ (r.sounds.size(), 1u);

    // A combo: four controls of one page (the first four of five get the green blink).
    burst (3, { 5, 6, 7, 8, 9 }, {}, { 9 });
    r.judge.judgeBurst (3);
    EXPECT_EQ (r.scores.score.score(), 4999);
    EXPECT_EQ (r.scores.score.flashKind(), RunningScore::green);
    EXPECT_EQ (r.colours.feedback().back().knobs, (std::vector<int> { 5, 6, 7, 8 }));
    EXPECT_EQ (r.sounds.back(), 1);
    EXPECT_EQ (r.judge.comboCooldown, 1800);

    // A jackpot: a control driven to its maximum.
    burst (4, { 1 }, {}, { 10, 2 });
    r.judge.judgeBurst (4);
    EXPECT_EQ (r.scores.score.score(), 14999);
    EXPECT_EQ (r.scores.score.flashKind(), RunningScore::magenta);
    EXPECT_EQ (r.colours.feedback().back().knobs, (std::vector<int> { 10 }));
    EXPECT_EQ (r.colours.feedback().back().kind, KnobColours::jackpot);
    EXPECT_EQ (r.sounds.back(), 2);
    EXPECT_EQ (r.judge.jackpotCooldown, 2700);
    EXPECT_EQ ((int) r.scores.state["gyrabbleHighScoreEventCount"], 1);

    // Cooldowns run down one per tick and then let the rule work again.
    for (int i = 0; i < 1799; ++i)
        r.judge.tickCooldowns();
    EXPECT_EQ (r.judge.comboCooldown, 1);
    EXPECT_EQ (r.judge.jackpotCooldown, 901);
    burst (5, { 1, 2, 3, 4 }, {}, {});
    r.judge.judgeBurst (5);
    EXPECT_EQ (r.scores.score.score(), 14999);
    r.judge.tickCooldowns();
    EXPECT_EQ (r.judge.comboCooldown, 0);
    r.judge.tickCooldowns();
    EXPECT_EQ (r.judge.comboCooldown, 0);
    burst (6, { 1, 2, 3, 4 }, {}, {});
    r.judge.judgeBurst (6);
    EXPECT_EQ (r.scores.score.score(), 18999);

    // A burst with nothing to show, or no record at all, does nothing.
    burst (7, { 1, 2, 3 }, {}, {});
    r.judge.judgeBurst (7);
    r.judge.judgeBurst (99);
    EXPECT_EQ (r.scores.score.score(), 18999);
}

TEST (BurstJudge, EveryFifthJackpotAddsTheBonusAndTheSoundFollowsTheVoiceOverSwitch)
{
    JudgeRig r;
    r.scores.state.setProperty ("gyrabbleHighScoreEventCount", 4, nullptr);
    r.scores.score.readBack();
    r.voiceOvers = false;

    r.judge.bursts[1].extremeKnobs = { 1 };
    r.judge.judgeBurst (1);
    EXPECT_EQ (r.scores.score.score(), 110000);
    EXPECT_EQ (r.scores.score.flashKind(), RunningScore::rainbow); // the bonus's flash replaces the jackpot's
    EXPECT_EQ (r.scores.score.flashTicks(), 150);
    EXPECT_EQ ((int) r.scores.state["gyrabbleHighScoreEventCount"], 5);
    EXPECT_TRUE (r.sounds.empty()); // voice-overs off: scores and feedback as ever, no sound
    EXPECT_EQ (r.colours.feedback().size(), 1u);

    r.judge.jackpotCooldown = 0;
    r.voiceOvers = true;
    r.judge.bursts[2].extremeKnobs = { 1 };
    r.judge.judgeBurst (2);
    EXPECT_EQ (r.scores.score.score(), 120000); // the sixth: no bonus
    EXPECT_EQ (r.sounds, (std::vector<int> { 2 }));

    // Outside the game level a finished burst is dropped unjudged.
    r.gameOn = false;
    r.judge.jackpotCooldown = 0;
    r.judge.bursts[3].extremeKnobs = { 1 };
    r.judge.judgeBurst (3);
    EXPECT_EQ (r.scores.score.score(), 120000);
    EXPECT_TRUE (r.judge.bursts.empty());
}

TEST (BurstJudge, ABurstThatZeroesAControlEndsTheGame)
{
    // The whole road: sparks hit, the record fills, the burst is judged when it ends.
    JudgeRig r;
    r.scores.score.addPoints (2000, RunningScore::none);
    r.setValue (2, 0.0042f);
    r.judge.openBurst (7);
    r.hit (2, 0.0f, 10.0f, 7);
    r.hit (3, 0.0f, 10.0f, 7);
    r.judge.judgeBurst (7);
    EXPECT_EQ (r.scores.score.score(), 999);
    EXPECT_EQ (r.sounds, (std::vector<int> { 3 }));
    EXPECT_EQ (r.scores.score.flashKind(), RunningScore::red);
}
