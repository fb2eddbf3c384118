#include "game/GameSession.h"

#include "parameters/StateKeys.h"
#include "persistence/PluginState.h"
#include "processor/PluginProcessor.h"

namespace zorvel::game
{
namespace
{
using Entry = ZorvelAudioProcessor::LevelSwitch::Entry;

/** A switch between the cat and the game level: the audio plays on (no reset). */
ZorvelAudioProcessor::LevelSwitch levelChange (Level target, Entry entry, const juce::ValueTree& patch,
                                               bool saveLeavingPatch, bool writeModeFile)
{
    ZorvelAudioProcessor::LevelSwitch change;
    change.target = target;
    change.entry = entry;
    change.patch = patch;
    change.saveLeavingPatch = saveLeavingPatch;
    change.resetAudio = false;
    change.writeModeFile = writeModeFile;
    return change;
}

/** The return patch the state keeps as text: read as every stored patch is; anything but a patch counts as none. */
juce::ValueTree storedReturnPatch (const juce::ValueTree& state)
{
    auto tree = usableStoredPatch (state, StateKey::gyrabbleReturnPatchXml);
    return tree.hasType ("PARAMETERS") ? tree : juce::ValueTree();
}
} // namespace

GameSession::GameSession (ZorvelAudioProcessor& processorToUse, GameSessionView& viewToUse, GameParameters& parametersToUse,
                          GameVisuals& visualsToUse, KnobColours& coloursToUse, BurstJudge& judgeToUse, juce::Random& randomToUse)
    : processor (processorToUse), view (viewToUse), parameters (parametersToUse), visuals (visualsToUse),
      colours (coloursToUse), judge (judgeToUse), random (randomToUse)
{
}

void GameSession::readBackOnOpen()
{
    auto& state = processor.apvts.state;
    gameMode = processor.whiskelModeActive.load() && stateFlag (state, StateKey::gyrabbleMode);
    setStateValue (state, StateKey::gyrabbleMode, gameMode);

    if (gameMode)
        recoverReturnStateFromTree();
}

void GameSession::setGameMode (bool on, bool withVoice, int pageToShow)
{
    if (on)
        enter (withVoice);
    else
        leave (withVoice, pageToShow);
}

void GameSession::enter (bool withVoice)
{
    if (! processor.whiskelModeActive.load())
        return;

    view.runTimerAtGameRate();
    if (gameMode)
        return; // entering twice changes nothing; entering during the exit transition cancels it

    auto& state = processor.apvts.state;

    // Where the player came from, also in the state so that a reopened window finds it.
    returnPatch = processor.capturePresetAuditionState();
    const int current = view.currentPage();
    returnPage = current == page::sparks ? page::main : juce::jlimit (0, page::count - 1, current);
    setStateValue (state, StateKey::gyrabbleReturnPatchXml, storedPatchText (returnPatch));
    setStateValue (state, StateKey::gyrabbleReturnPage, returnPage);
    returnSparksOn = stateFlag (state, StateKey::sparksOn);
    setStateValue (state, StateKey::gyrabbleReturnSparksOn, returnSparksOn);

    exitTransitionActive = false;
    exitTransitionTick = 0;

    gameMode = true;
    view.showGameLook (true);

    introPending = withVoice;
    introRequestSeq = 0;
    if (withVoice)
        entryCount = ++processor.gyrabbleEntryCount;

    setStateValue (state, StateKey::sparksOn, true);

    // The game's own sound: the level switch sets the game flag and applies the game slot
    // (filled from the game's init patch when empty); the cat sound is in the return patch.
    processor.switchLevel (levelChange (Level::game, Entry::levelPatch, {}, false, true));

    colours.randomise (random);

    const float speed = parameters.realValue (sparkParameter::speed, 1.0f);
    const float amount = parameters.realValue (sparkParameter::amount, 1.0f);
    visuals.enter (random, speed, amount);
    view.applyOverlay (visuals.finishedLook(), false);

    if (withVoice)
    {
        processor.postVoiceOverRequest (1);
        introRequestSeq = processor.voiceOverRequestId.load();
    }

    setStateValue (state, StateKey::gyrabbleAltBackgroundLatched, visuals.altBackgroundLatched);

    judge.clearBursts();
    view.refreshPageVisibility();
    view.repaintWindow();
}

void GameSession::recoverReturnStateFromTree()
{
    const auto& state = processor.apvts.state;
    returnPatch = storedReturnPatch (state);
    returnPage = stateIntInRange (state, StateKey::gyrabbleReturnPage, 0, page::count - 1);
    returnSparksOn = stateFlag (state, StateKey::gyrabbleReturnSparksOn);
}

void GameSession::leave (bool withVoice, int pageToShow)
{
    if (! gameMode && ! exitTransitionActive)
        return;

    if (withVoice)
        processor.postVoiceOverRequest (2);

    gameMode = false;
    view.showGameLook (false);
    introPending = false;
    introRequestSeq = 0;

    exitTransitionActive = withVoice;
    exitTransitionTick = 0;
    if (withVoice)
        view.applyOverlay (visuals.exitLook (0.001f), false); // shown from the first frame

    if (! returnPatch.isValid())
        recoverReturnStateFromTree();

    auto& state = processor.apvts.state;
    if (processor.whiskelModeActive.load())
    {
        // The game sound goes into its slot, but only when it really is the game's: leaving
        // again while the exit transition runs finds the cat level already, and keeps the slot.
        processor.switchLevel (levelChange (Level::cat, Entry::givenPatch, returnPatch, true, false));
    }
    else
    {
        // The level changed behind the window's back: the return sound belongs to the cat level.
        setStateValue (state, StateKey::gyrabbleMode, false);
    }

    setStateValue (state, StateKey::sparksOn, returnSparksOn);

    removeStateValue (state, StateKey::gyrabbleReturnPatchXml);
    removeStateValue (state, StateKey::gyrabbleReturnPage);
    removeStateValue (state, StateKey::gyrabbleReturnSparksOn);
    returnPatch = {};

    view.clearSparks();
    visuals.leave();
    judge.clearBursts();

    int shown = pageToShow == page::remembered ? returnPage : page::output;
    if (shown == page::sparks || shown < 0 || shown >= page::count)
        shown = page::main;
    view.showPageAfterLeaving (shown);

    if (! withVoice)
        finishExitTransition();
    view.repaintWindow();
}

void GameSession::finishExitTransition()
{
    exitTransitionActive = false;
    exitTransitionTick = 0;
    view.applyOverlay (visuals.finishedLook(), false);
    view.clearSparks();
    colours.reset();
    view.repaintWindow();
}

bool GameSession::tick (const TickInputs& inputs)
{
    if (! gameMode && ! exitTransitionActive)
        return false;

    if (introPending && introRequestSeq != 0 && gameMode && processor.finishedVoiceOverId.load() >= introRequestSeq)
    {
        view.startOrbIntro (entryCount == 3);
        introPending = false;
        introRequestSeq = 0;
    }

    if (exitTransitionActive)
    {
        ++exitTransitionTick;
        visuals.tickExit();
        const float progress = juce::jlimit (0.0f, 1.0f, (float) exitTransitionTick / (float) exitTransitionTicks);
        view.applyOverlay (visuals.exitLook (progress), false);
        if (exitTransitionTick >= exitTransitionTicks)
            finishExitTransition();
    }
    else
    {
        judge.tickCooldowns();
        colours.step();

        const SparkSettings sparks { parameters.realValue (sparkParameter::amount, 1.0f),
                                     parameters.realValue (sparkParameter::speed, 1.0f),
                                     parameters.realValue (sparkParameter::damage, 1.0f) };
        const auto result = visuals.tickGame (sparks, inputs.voiceOversOn, random);
        setStateValue (processor.apvts.state, StateKey::gyrabbleAltBackgroundLatched, visuals.altBackgroundLatched);
        if (result.amountMaxedCue)
            processor.postScoreSoundRequest (4);
        view.applyOverlay (visuals.gameLook(), true);
    }

    view.repaintWindow();
    return true;
}

void GameSession::followGameFlag (bool on)
{
    if (on == gameMode)
        return;

    gameMode = on;
    view.showGameLook (on);
    if (on)
        return;

    // The game went off elsewhere: its show stops at once (without its exit transition).
    view.clearSparks();
    visuals.leave();
    view.applyOverlay (visuals.finishedLook(), false);
    judge.clearBursts();
    colours.reset();
    if (view.currentPage() == page::sparks)
        view.showPageAfterLeaving (page::main);
}
} // namespace zorvel::game
