/*
 * Checks how a game session enters, runs and leaves the game level. Entering keeps the page, the
 * sparks switch and the sound of the level below as a return state, both in members and under
 * return keys in the state tree. Leaving restores them and removes the keys, while
 * readBackOnOpen() rebuilds the members from the keys for a newly opened window. The sounds of the
 * two levels change places through the processor's whiskelPatch and gyrabblePatch slots. An exit
 * without voice is complete at once; a voiced one needs further tick() calls to finish.
 */
#include "GameTestSupport.h"
#include "game/GameSession.h"
#include "parameters/StateKeys.h"

#include <gtest/gtest.h>

using zorvel::StateKey;
using zorvel::game::GameSession;
using zorvel::game::OverlayLook;
namespace page = zorvel::page;

namespace
{
/** One window's game session on a processor. */
struct Session
{
    explicit Session (ZorvelAudioProcessor& processorToUse) : p (processorToUse) {}

    float value (const char* id) { return p.apvts.getRawParameterValue (id)->load(); }
    void set (const char* id, float real)
    {
        // The argument is in the parameter's own units, the same that value() returns, and is
        // converted to the 0 to 1 range the host call expects.
        auto* prm = p.apvts.getParameter (id);
        prm->setValueNotifyingHost (prm->convertTo0to1 (real));
    }
    void tick (int n = 1, bool voiceOvers = true)
    {
        for (int i = 0; i < n; ++i)
            session.tick ({ voiceOvers });
    }
    juce::ValueTree& state() { return p.apvts.state; }

    // Members are constructed in the order they are declared. Each helper is built from ones above
    // it, and session comes last because it is given the others.
    ZorvelAudioProcessor& p;
    zorvel::test::FakeView view;
    zorvel::test::FakeKnobs knobs;
    // This rig has a state tree of its own, so points scored here do not show up in the
    // processor's state.
    zorvel::test::ScoreRig scores;
    zorvel::game::GameParameters parameters { p.apvts };
    zorvel::game::GameVisuals visuals;
    zorvel::game::KnobColours colours { knobs };
    // The judge and the session draw from this one generator; its fixed seed makes each run take
    // the same sequence.
    juce::Random random { 5 };
    // The callbacks reach session through this although it is constructed after the judge, so they
    // must not be called before the whole rig is built.
    zorvel::game::BurstJudge judge { knobs, parameters, scores.score, colours, random,
                                     { [this] { return session.gameMode; }, [this] { return view.page; }, {}, {} } };
    GameSession session { p, view, parameters, visuals, colours, judge, random };
};

// An unknown id or an invalid patch gives an empty value, which converts to 0. An expected 0 would
// therefore not prove that the parameter is in the patch.
float patchValue (const juce::ValueTree& patch, const char* id)
{
    return patch.getChildWithProperty ("id", id).getProperty ("value");
}

// Looks at the last colour given to each control. Controls that were never coloured are not in the
// map, so before any colouring the answer is true as well.
bool allOutlinesDefault (const zorvel::test::FakeKnobs& knobs)
{
    for (const auto& [knob, colour] : knobs.outline)
        if (colour.getARGB() != zorvel::game::KnobColours::defaultOutline)
            return false;
    return true;
}
} // namespace

TEST (GameSession, EnteringFromTheBaseLevelDoesNothing)
{
    zorvel::test::ScopedTemporaryHome home;
    ZorvelAudioProcessor p;
    Session s (p);
    const auto before = p.apvts.copyState();
    // Voice is asked for too, so the request counter of 0 below shows that the refusal comes
    // before any voice-over is requested.
    s.session.setGameMode (true, true, page::remembered);

    EXPECT_FALSE (s.session.gameMode);
    EXPECT_EQ (s.view.timerRuns, 0);
    EXPECT_EQ (p.requestCounter.load(), 0u);
    EXPECT_TRUE (p.apvts.copyState().isEquivalentTo (before));
    EXPECT_EQ (p.currentLevel(), zorvel::Level::base);
}

TEST (GameSession, EnteringRemembersTheCatLevelAndAppliesTheGameSound)
{
    zorvel::test::CatProcessor cat;
    Session s (cat.p);
    // The pitch of 7 marks the cat level's sound, so it can be recognised later in the return
    // patch and in the cat slot.
    s.set ("startPitch", 7.0f);
    s.state().setProperty ("sparksOn", false, nullptr);
    s.view.page = page::sparks;

    s.session.setGameMode (true, true, page::remembered);
    EXPECT_TRUE (s.session.gameMode);
    EXPECT_EQ (cat.p.currentLevel(), zorvel::Level::game);
    EXPECT_EQ (s.view.timerRuns, 1);
    EXPECT_EQ (s.view.looks, (std::vector<bool> { true }));

    // The return state, in members and in the state tree; a SPARKS page is remembered as MAIN.
    EXPECT_EQ (s.session.returnPage, page::main);
    EXPECT_FALSE (s.session.returnSparksOn);
    EXPECT_FLOAT_EQ (patchValue (s.session.returnPatch, "startPitch"), 7.0f);
    const auto storedPatch = zorvel::stateText (s.state(), StateKey::gyrabbleReturnPatchXml);
    EXPECT_TRUE (storedPatch.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_TRUE (storedPatch.contains ("startPitch"));
    EXPECT_EQ ((int) s.state()["gyrabbleReturnPage"], 0);
    EXPECT_FALSE ((bool) s.state()["gyrabbleReturnSparksOn"]);

    // The game's own sound (its slot was empty: the game's init patch), sparks on, voice-over 1.
    EXPECT_TRUE ((bool) s.state()["sparksOn"]);
    EXPECT_TRUE ((bool) s.state()["gyrabbleMode"]);
    EXPECT_TRUE (cat.p.gyrabblePatch.isEquivalentTo (cat.p.gyrabbleInitPatch));
    EXPECT_FLOAT_EQ (s.value ("startPitch"), patchValue (cat.p.gyrabbleInitPatch, "startPitch"));
    // The live parameters have to be captured into the cat slot before the game's patch is applied
    // over them; afterwards the 7 would be gone.
    EXPECT_FLOAT_EQ (patchValue (cat.p.whiskelPatch, "startPitch"), 7.0f) << "the cat sound was not kept";
    EXPECT_EQ (cat.p.voiceOverRequestKind.load(), 1);
    // The session keeps the id of its own request, which lets the orb intro wait for exactly this
    // voice-over to finish.
    EXPECT_EQ (s.session.introRequestSeq, cat.p.voiceOverRequestId.load());
    // CatProcessor cleared this flag after its own level switch, so a reset seen here would have
    // come from entering the game.
    EXPECT_FALSE (cat.p.resetRequested.load());
    EXPECT_EQ (cat.p.gyrabbleEntryCount, 1);
    EXPECT_EQ (s.knobs.outline.size(), 60u);
    EXPECT_EQ (s.visuals.modeTicks, 1);
    EXPECT_FLOAT_EQ (s.visuals.intensity, 0.58f);
    // The stored mode still names the level below: entering the game does not write itself into
    // this file.
    EXPECT_EQ (cat.home.path().getChildFile (".config/Brimvale Audio/Zorvel/Mode.setting").loadFileAsString(), "Whiskel");

    // Twice: only the timer restarts; no new return state, no voice-over, no count.
    const auto counter = cat.p.requestCounter.load();
    // Changing the pitch between the two calls exposes a repeated entry: it would either put -20
    // into the return patch or replace the live -20 with the slot's sound.
    s.set ("startPitch", -20.0f);
    s.session.setGameMode (true, true, page::remembered);
    EXPECT_EQ (s.view.timerRuns, 2);
    EXPECT_EQ (cat.p.requestCounter.load(), counter);
    EXPECT_EQ (cat.p.gyrabbleEntryCount, 1);
    EXPECT_FLOAT_EQ (patchValue (s.session.returnPatch, "startPitch"), 7.0f);
    EXPECT_FLOAT_EQ (s.value ("startPitch"), -20.0f);
}

TEST (GameSession, LeavingBringsBackThePageTheSparksSwitchAndTheCatSound)
{
    // entryPage is the page showing when the game is entered, argument is what the leaving call
    // passes, and expected is the page showing afterwards. An explicit page in the argument wins
    // over the remembered one.
    struct Case { const char* what; int entryPage, argument, expected; };
    const Case cases[] = {
        { "from the menu: the page of the entry", 3, page::remembered, 3 },
        { "with the Output control: OUTPUT", 3, page::output, page::output },
        { "a SPARKS page comes back as MAIN", page::sparks, page::remembered, page::main },
    };
    for (const auto& c : cases)
    {
        zorvel::test::CatProcessor cat;
        Session s (cat.p);
        s.set ("startPitch", 7.0f);
        s.state().setProperty ("sparksOn", false, nullptr);
        s.view.page = c.entryPage;
        s.session.setGameMode (true, false, page::remembered);

        // The pitch and the page are both changed during the game, so the values found after
        // leaving must have been restored and cannot simply be left over from before the entry.
        s.set ("startPitch", -20.0f);
        s.view.page = page::sparks;
        s.session.setGameMode (false, false, c.argument);

        EXPECT_FALSE (s.session.gameMode) << c.what;
        EXPECT_EQ (s.view.page, c.expected) << c.what;
        EXPECT_EQ (cat.p.currentLevel(), zorvel::Level::cat) << c.what;
        EXPECT_FLOAT_EQ (s.value ("startPitch"), 7.0f) << c.what;
        // Leaving stores the game's -20 in its own slot before the cat sound returns, so each slot
        // ends with the sound of its own level.
        EXPECT_FLOAT_EQ (patchValue (cat.p.gyrabblePatch, "startPitch"), -20.0f) << c.what;
        EXPECT_FLOAT_EQ (patchValue (cat.p.whiskelPatch, "startPitch"), 7.0f) << c.what;
        EXPECT_FALSE ((bool) s.state()["sparksOn"]) << c.what;
        EXPECT_FALSE (s.state().hasProperty ("gyrabbleReturnPatchXml")) << c.what;
        EXPECT_FALSE (s.state().hasProperty ("gyrabbleReturnPage")) << c.what;
        EXPECT_FALSE (s.state().hasProperty ("gyrabbleReturnSparksOn")) << c.what;
        EXPECT_FALSE (s.session.returnPatch.isValid()) << c.what;
        EXPECT_EQ (cat.p.requestCounter.load(), 0u) << c.what; // no voice-over either way

        // Without voice it ends at once: no transition, sparks gone, default outlines, the overlay hidden.
        EXPECT_FALSE (s.session.exitTransitionActive) << c.what;
        EXPECT_GE (s.view.sparkClears, 1) << c.what;
        EXPECT_TRUE (allOutlinesDefault (s.knobs)) << c.what;
        EXPECT_FALSE (s.view.overlay.visible()) << c.what;
        EXPECT_FALSE (s.session.tick ({})) << c.what;
    }
}

TEST (GameSession, TheVoicedExitRunsOneHundredTwentyTicksAndReenteringCancelsIt)
{
    zorvel::test::CatProcessor cat;
    Session s (cat.p);
    cat.set ("gyrabbleSparkAmount", 1.6f);
    // The slot is filled before the entry because entering applies it to the parameters. With an
    // empty slot the game's init patch would replace the amount of 1.6.
    cat.p.gyrabblePatch = cat.p.captureParameterPatch(); // the game's sound has amount 1.6
    s.session.setGameMode (true, true, page::remembered);
    EXPECT_NEAR (s.visuals.maxBackgroundFade, 0.6f, 1e-5f);
    s.tick (5);

    s.session.setGameMode (false, true, page::remembered);
    EXPECT_EQ (cat.p.voiceOverRequestKind.load(), 2);
    EXPECT_TRUE (s.session.exitTransitionActive);
    EXPECT_TRUE (s.view.overlay.visible()); // from the first frame
    EXPECT_FLOAT_EQ (s.view.overlay.exitProgress, 0.001f);
    EXPECT_FALSE (allOutlinesDefault (s.knobs));

    // One tick short of the end: progress is 119/120 and the transition still runs. The next tick
    // is number 120 and finishes it.
    s.tick (119);
    EXPECT_TRUE (s.session.exitTransitionActive);
    EXPECT_FLOAT_EQ (s.view.overlay.exitProgress, 119.0f / 120.0f);
    // Starting from 0.6, steps of 1/60 reach 0 after 36 ticks, so the background is gone well
    // before the transition ends.
    EXPECT_NEAR (s.visuals.maxBackgroundFade, 0.0f, 1e-5f); // faded by 1/60 a tick
    s.tick();
    EXPECT_FALSE (s.session.exitTransitionActive);
    EXPECT_FALSE (s.view.overlay.visible());
    EXPECT_TRUE (allOutlinesDefault (s.knobs));

    // Entering again during a transition cancels it and takes the return state anew.
    s.session.setGameMode (true, false, page::remembered);
    s.session.setGameMode (false, true, page::remembered);
    s.tick (30);
    // Only 30 of the 120 ticks have run. The new pitch and page differ from those of the first
    // entry, so a return state reused from then would be noticed.
    s.set ("startPitch", 5.0f); // the cat level's sound now
    s.view.page = 2;
    s.session.setGameMode (true, false, page::remembered);
    EXPECT_TRUE (s.session.gameMode);
    EXPECT_FALSE (s.session.exitTransitionActive);
    EXPECT_EQ (s.session.returnPage, 2);
    EXPECT_FLOAT_EQ (patchValue (s.session.returnPatch, "startPitch"), 5.0f);
    s.session.setGameMode (false, false, page::remembered);
    EXPECT_FLOAT_EQ (s.value ("startPitch"), 5.0f);
    EXPECT_EQ (s.view.page, 2);
}

TEST (GameSession, LeavingAgainDuringTheExitKeepsTheSavedGameSound)
{
    zorvel::test::CatProcessor cat;
    Session s (cat.p);
    s.set ("startPitch", 7.0f);
    s.session.setGameMode (true, true, page::remembered);
    s.set ("startPitch", -20.0f);
    s.session.setGameMode (false, true, page::remembered);
    s.tick (10);

    // The Output control during the transition: it leaves again, but the game slot stays the game's.
    s.session.setGameMode (false, true, page::output);
    // The first leaving already put the cat's 7 back into the parameters. Capturing them again as
    // the game's sound would overwrite the saved -20 with 7, so the second leaving must only
    // handle the page and the transition.
    EXPECT_FLOAT_EQ (patchValue (cat.p.gyrabblePatch, "startPitch"), -20.0f);
    EXPECT_FLOAT_EQ (s.value ("startPitch"), 7.0f);
    EXPECT_EQ (s.view.page, page::output);

    // Entering once more applies the game slot, which shows that the -20 survived both calls and
    // not just the first.
    s.session.setGameMode (true, false, page::remembered);
    EXPECT_FLOAT_EQ (s.value ("startPitch"), -20.0f);
}

TEST (GameSession, AfterTheWindowIsReopenedLeavingRestoresFromTheStoredReturnPatch)
{
    zorvel::test::CatProcessor cat;
    juce::MemoryBlock saved;
    {
        Session first (cat.p);
        first.set ("startPitch", 7.0f);
        first.view.page = 4;
        first.session.setGameMode (true, false, page::remembered);
        first.set ("startPitch", -20.0f);
        // The state is saved while the game is still on, because leaving would remove the return
        // keys that the reloaded instance depends on.
        cat.p.getStateInformation (saved); // the host saves the project, the window closes
    }

    // The project is reloaded into a new instance and the window opens at the game level.
    ZorvelAudioProcessor reloaded;
    reloaded.setStateInformation (saved.getData(), (int) saved.getSize());
    Session second (reloaded);
    second.session.readBackOnOpen();
    ASSERT_TRUE (second.session.gameMode);
    EXPECT_TRUE (second.session.returnPatch.isValid());
    EXPECT_EQ (second.session.returnPage, 4);

    second.session.returnPatch = {}; // even without the member: the state's text is read at leaving
    second.session.setGameMode (false, false, page::remembered);
    EXPECT_FLOAT_EQ (second.value ("startPitch"), 7.0f);
    EXPECT_EQ (second.view.page, 4);
    // The game's edited pitch travelled in the saved parameters, and leaving moves it into the
    // slot of the new instance just as it would have in the old one.
    EXPECT_FLOAT_EQ (patchValue (reloaded.gyrabblePatch, "startPitch"), -20.0f);

    // Stored return keys out of range or unreadable: page limited, no patch, parameters stay.
    zorvel::test::CatProcessor other;
    Session third (other.p);
    other.p.apvts.state.setProperty ("gyrabbleMode", true, nullptr);
    other.p.apvts.state.setProperty ("gyrabbleReturnPage", 9, nullptr);
    // The text breaks off inside a tag, so it cannot be parsed and gives no return patch.
    other.p.apvts.state.setProperty ("gyrabbleReturnPatchXml", "<PARAMETERS><PARAM", nullptr);
    third.session.readBackOnOpen();
    EXPECT_EQ (third.session.returnPage, 7);
    EXPECT_FALSE (third.session.returnPatch.isValid());
    // With no patch to restore, leaving must keep the live parameters as they are, so the 3 stays.
    // The page is restored on its own: the stored 9 was limited to 7.
    third.set ("startPitch", 3.0f);
    third.session.setGameMode (false, false, page::remembered);
    EXPECT_FLOAT_EQ (third.value ("startPitch"), 3.0f);
    EXPECT_EQ (third.view.page, 7);

    // At the base level the game flag is not read at all.
    zorvel::test::ScopedTemporaryHome home;
    ZorvelAudioProcessor base;
    base.apvts.state.setProperty ("gyrabbleMode", true, nullptr);
    Session fourth (base);
    fourth.session.readBackOnOpen();
    EXPECT_FALSE (fourth.session.gameMode);
    // Reading back also clears the stale flag in the tree, so the state agrees with the level
    // again.
    EXPECT_FALSE ((bool) base.apvts.state["gyrabbleMode"]);
}

TEST (GameSession, ReturnKeysOnlyAtTheGameLevelAndOnlyThroughTheSafeReader)
{
    zorvel::test::ScopedTemporaryHome home;
    ZorvelAudioProcessor p;
    Session s (p);
    const auto patch = p.captureParameterPatch();
    s.state().setProperty ("gyrabbleReturnPatchXml", patch.toXmlString(), nullptr);
    s.state().setProperty ("gyrabbleReturnPage", 9, nullptr);
    s.state().setProperty ("gyrabbleReturnSparksOn", false, nullptr);

    // Base level with a stale game flag: the game is off and the return keys are not read.
    p.setLevelFlag (false);
    s.state().setProperty ("gyrabbleMode", true, nullptr);
    s.session.readBackOnOpen();
    EXPECT_FALSE (s.session.gameMode);
    EXPECT_FALSE ((bool) s.state()["gyrabbleMode"]);
    // The members keep their defaults of no patch, page 0 and sparks on, although the tree holds a
    // valid patch, page 9 and sparks off.
    EXPECT_FALSE (s.session.returnPatch.isValid());
    EXPECT_EQ (s.session.returnPage, 0);
    EXPECT_TRUE (s.session.returnSparksOn);

    p.setLevelFlag (true);
    // The read at the base level cleared the flag, so it has to be set again. The return keys are
    // untouched since then, and only the level decides that they now count.
    s.state().setProperty ("gyrabbleMode", true, nullptr);
    s.session.readBackOnOpen();
    ASSERT_TRUE (s.session.gameMode);
    EXPECT_TRUE (s.session.returnPatch.isEquivalentTo (patch));
    EXPECT_EQ (s.session.returnPage, 7);
    EXPECT_FALSE (s.session.returnSparksOn);
    EXPECT_EQ ((int) s.state()["gyrabbleReturnPage"], 9) << "the return keys are written only by entering and leaving";

    // The lower limit: -2 becomes page 0, as 9 became 7 above.
    s.state().setProperty ("gyrabbleReturnPage", -2, nullptr);
    s.session.readBackOnOpen();
    EXPECT_EQ (s.session.returnPage, 0);

    // Texts that are no usable patch leave the return patch invalid: not XML, a document
    // type the class library's reader would follow, nesting past the limit, an oversized
    // text, another root than a patch's.
    const juce::String bad[] = {
        "not xml at all",
        "<?xml version=\"1.0\"?><!DOCTYPE p [<!ENTITY e \"x\">]><PARAMETERS a=\"&e;\"/>",
        zorvel::test::nestedElements (40),
        "<PARAMETERS><PARAM id=\"x\" value=\"" + juce::String::repeatedString ("9", 40000) + "\"/></PARAMETERS>",
        "<NOTAPATCH/>",
        "",
    };
    // The member still holds the valid patch from the read before, so the first text also shows
    // that an unusable one replaces an earlier patch instead of leaving it in place. The message
    // is cut to 60 characters because one text is over 40000 long.
    for (const auto& text : bad)
    {
        s.state().setProperty ("gyrabbleReturnPatchXml", text, nullptr);
        s.session.readBackOnOpen();
        EXPECT_FALSE (s.session.returnPatch.isValid()) << text.substring (0, 60);
    }
}

TEST (GameSession, TheOrbIntroWaitsForTheEnteringVoiceOver)
{
    zorvel::test::CatProcessor cat;
    Session s (cat.p);
    for (int entry = 1; entry <= 3; ++entry)
    {
        s.session.setGameMode (true, true, page::remembered);
        s.tick (3);
        EXPECT_EQ (s.view.intros.size(), (size_t) entry - 1);
        // Plays the part of the voice-over ending: the session compares this id with the one it
        // requested. The three ticks before it start no intro, and the first tick after it does.
        cat.p.finishedVoiceOverId.store (s.session.introRequestSeq);
        s.tick();
        ASSERT_EQ (s.view.intros.size(), (size_t) entry);
        EXPECT_EQ (s.view.intros.back(), entry == 3); // the invitation on the third voiced entry
        EXPECT_FALSE (s.session.introPending);
        // Leaving without voice has no transition to wait for, so the next round starts as a fresh
        // entry.
        s.session.setGameMode (false, false, page::remembered);
    }
    EXPECT_EQ (s.session.entryCount, 3);

    // Entries without voice count nothing and wait for nothing.
    s.session.setGameMode (true, false, page::remembered);
    s.tick (3);
    EXPECT_EQ (s.view.intros.size(), 3u);
    EXPECT_EQ (cat.p.gyrabbleEntryCount, 3);
}

TEST (GameSession, TheSparkAmountSetsTheBackgroundAndItsCueSoundsOncePerMaximum)
{
    // The fade is the part of the amount above 1: 1.6 gives 0.6, while 0.8 gives 0 and not a
    // negative value. The background is latched in the first case only.
    struct Case { float amount, fade; bool latched; };
    for (const auto& c : { Case { 1.6f, 0.6f, true }, Case { 0.8f, 0.0f, false } })
    {
        zorvel::test::CatProcessor cat;
        cat.set ("gyrabbleSparkAmount", c.amount);
        cat.p.gyrabblePatch = cat.p.captureParameterPatch();
        Session s (cat.p);
        s.session.setGameMode (true, false, page::remembered);
        EXPECT_NEAR (s.visuals.maxBackgroundFade, c.fade, 1e-5f);
        // Target and current fade agree straight after entering, so the background starts at its
        // level without a gradual approach.
        EXPECT_NEAR (s.visuals.maxBackgroundTarget, c.fade, 1e-5f);
        EXPECT_EQ ((bool) cat.p.apvts.state["gyrabbleAltBackgroundLatched"], c.latched);
    }

    zorvel::test::CatProcessor cat;
    cat.set ("gyrabbleSparkAmount", 1.99f);
    cat.p.gyrabblePatch = cat.p.captureParameterPatch();
    Session s (cat.p);
    s.session.setGameMode (true, false, page::remembered);
    s.tick();

    // Reading the request also clears it, so a later 4 must be a new request and a 0 means none
    // was made since the last look.
    const auto takeSound = [&cat] { return cat.p.scoreSoundRequest.exchange (0); };
    s.set ("gyrabbleSparkAmount", 2.0f);
    s.tick();
    EXPECT_EQ (takeSound(), 4);
    s.tick (10);
    EXPECT_EQ (takeSound(), 0);
    s.set ("gyrabbleSparkAmount", 1.99f); // not far enough down to arm it again
    s.tick();
    s.set ("gyrabbleSparkAmount", 2.0f);
    s.tick();
    EXPECT_EQ (takeSound(), 0);
    // Going down to 1.98 arms the cue again, whereas 1.99 did not. This gap keeps small movements
    // around the maximum from repeating the sound.
    s.set ("gyrabbleSparkAmount", 1.98f);
    s.tick();
    s.set ("gyrabbleSparkAmount", 2.0f);
    s.tick();
    EXPECT_EQ (takeSound(), 4);

    // Voice-overs off: never requested, but the cue is still used up.
    s.set ("gyrabbleSparkAmount", 1.5f);
    s.tick();
    s.set ("gyrabbleSparkAmount", 2.0f);
    // The cue was armed again by 1.5, but this tick runs with voice-overs off. It disarms the cue
    // without a request, so switching them on while the amount stays at 2 does not bring a late
    // sound.
    s.tick (1, false);
    EXPECT_EQ (takeSound(), 0);
    EXPECT_FALSE (s.visuals.amountMaxArmed);
    EXPECT_TRUE ((bool) cat.p.apvts.state["gyrabbleAltBackgroundLatched"]);
}

TEST (GameSession, AGameFlagDroppedElsewhereStopsTheShowAtOnce)
{
    zorvel::test::CatProcessor cat;
    Session s (cat.p);
    s.session.setGameMode (true, false, page::remembered);
    s.view.page = page::sparks;
    s.tick (3);
    ASSERT_TRUE (s.view.overlay.visible());
    // An open burst is left pending on purpose: dropping the flag has to discard it, since the
    // game that would judge it is over.
    s.judge.openBurst (4);

    // The game ends here without setGameMode(), so no exit transition clears up later. Overlay,
    // outlines, bursts and the SPARKS page all have to be put right within this call.
    s.session.followGameFlag (false);
    EXPECT_FALSE (s.session.gameMode);
    EXPECT_FALSE (s.view.overlay.visible()); // not left frozen on the screen
    EXPECT_TRUE (allOutlinesDefault (s.knobs));
    EXPECT_TRUE (s.judge.bursts.empty());
    EXPECT_EQ (s.view.page, page::main);
    EXPECT_EQ (s.visuals.maxBackgroundTarget, 0.0f);
    EXPECT_FALSE (s.session.tick ({}));
}
