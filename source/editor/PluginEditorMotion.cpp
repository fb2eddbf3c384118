/*
 * Carries out the window's changes that take time or touch several parts at once. A level switch
 * from the Output knob runs under the patch lock, then starts the fade and picks the page. A delay
 * mode request only prepares the sound and starts delayMorph; updateDelayStereoAnimation later
 * steps the morph, writes the mode parameter when the step says so and places the knobs. Auditions
 * start auditionEyes, whose frames are shown one per call while eyeAnimationActive is set, and add
 * a spark burst if sparks are on. Delay parameter changes are written in groups, so that one undo
 * takes back a whole group.
 */
#include "editor/PluginEditor.h"

#include "controls/ControlContext.h"
#include "controls/PageNumbers.h"
#include "controls/ParameterWriter.h"
#include "menus/PresetBrowser.h"
#include "processor/PluginProcessor.h"

// The window in motion: the level switch from the Output knob, the delay page's stereo
// morph and its buttons, the orb's audition animation and spark bursts, the alternate
// reset and the about overlay's opening.

using namespace zorvel::editor;
using zorvel::Level;
using zorvel::StateKey;

namespace
{
struct ParameterWrite
{
    // Not owned: the text must stay valid until the write is done. The callers here pass string
    // literals.
    const char* id;
    // On the same scale as valueOf returns, since values read there are written back unchanged or
    // averaged.
    float value;
};

/** Several parameter writes, each a host gesture, as one step of the undo history. */
void writeAsOneEdit (ZorvelAudioProcessor& p, std::initializer_list<ParameterWrite> writes)
{
    // All the writes stay between this call and the flush below, so the five writes of a return to
    // mono, for example, are undone together.
    zorvel::controls::beginEditTransaction (p);
    for (const auto& w : writes)
        zorvel::controls::writeParameterAsPartOfDrag (p, w.id, w.value);
    zorvel::controls::flushPendingEdits (p);
}

// The fallback is 0, so a switch that cannot be read counts as off in isOn.
float valueOf (ZorvelAudioProcessor& p, const char* id) { return parameterValue (p, id, 0.0f); }
bool isOn (ZorvelAudioProcessor& p, const char* id) { return valueOf (p, id) >= 0.5f; }

// An inclusive range of eight knobs for the stereo face: time, mix, feedback and DJ filter, each
// for left and right.
constexpr int firstStereoKnob = 17, lastStereoKnob = 24;
} // namespace

//==============================================================================
void ZorvelAudioProcessorEditor::switchLevelFromOutputKnob (bool on)
{
    auto& output = knobs[knobNumbers::output];
    // At the game level, switching off leaves only the game: the knob keeps its alternate and the
    // function returns before the processor's level switch below.
    if (gyrabbleMode && ! on)
    {
        setKnobAlternate (output, true);
        leaveGyrabbleFromOutputKnob();
        return;
    }

    // From the level flag's change until the window's keys are back, a host save would
    // store one level's sound in the other level's slot: the host waits for this lock.
    const juce::ScopedLock lock (audioProcessor.getPatchLock());
    auto& state = audioProcessor.apvts.state;
    const bool catLevelNow = audioProcessor.whiskelModeActive.load();

    if (on && ! catLevelNow)
    {
        whiskelReturnPage = page;
        zorvel::setStateValue (state, StateKey::whiskelReturnPage, (int) page);
    }
    else if (! on && catLevelNow)
    {
        // Read before switchLevel, because the patch that comes in drops the window's keys from
        // the state tree. The range check keeps a damaged value from becoming an invalid page.
        whiskelReturnPage = zorvel::stateIntInRange (state, StateKey::whiskelReturnPage, zorvel::page::main, zorvel::page::output);
    }

    ZorvelAudioProcessor::LevelSwitch change;
    // When the knob and the flag already agree, the target is whatever level the processor is in,
    // so nothing is forced to cat or base. With on = true and the flag false, the target is cat.
    change.target = on == catLevelNow ? audioProcessor.currentLevel() : (on ? Level::cat : Level::base);
    if (on == catLevelNow)
    {
        // Flags out of step with the knob: the level stays, the flags and the mode file are written again.
        change.entry = ZorvelAudioProcessor::LevelSwitch::Entry::keepSound;
        // Both are off because no patch is being left: the sound in place simply carries on.
        change.saveLeavingPatch = change.resetAudio = false;
    }
    if (! audioProcessor.switchLevel (change))
    {
        // The switch was refused, so the knob goes back to the level that still holds; page, timer
        // and fade stay untouched.
        setKnobAlternate (output, catLevelNow);
        return;
    }
    if (on != catLevelNow)
        zorvel::menus::writeBackWindowKeys (state, uiScalePercent, gyrabbleVoiceoversOn);   // the new patch dropped them

    // The fast tick is started in both directions, because the fade down to the base level needs
    // it as much as the fade up.
    startTimer (LevelFade::catLevelTickMs);
    levelFade.beginSwitch (on);

    if (on)
    {
        page = Page::MAIN;
    }
    else
    {
        // The SPARKS page is replaced by MAIN first, then the page rules have the last word for
        // the base level. A return page of MAIN passes through the first test unchanged.
        page = PageRules::allowed (whiskelReturnPage == Page::SPARKS ? Page::MAIN : (Page) whiskelReturnPage, Level::base);
        // The return page is used up here; the next switch to the cat level stores a new one.
        zorvel::removeStateValue (state, StateKey::whiskelReturnPage);
    }
    refreshPageVisibility();
    logo.repaint();
}

//==============================================================================
void ZorvelAudioProcessorEditor::requestDelayStereoMode (bool stereo)
{
    auto& p = audioProcessor;
    // Copied only while the mode parameter is still off, so a repeated request does not overwrite
    // channels that have since been set apart. A mono mix of 0.3 gives 0.3 on both left and right.
    if (stereo && ! isOn (p, "delayStereoMode"))
    {
        // The stereo channels start from the mono sound (the sync divisions stay).
        const float time = valueOf (p, "delayTime"), mix = valueOf (p, "delayMix");
        const float feedback = valueOf (p, "delayFeedback"), dj = valueOf (p, "delayDjFilter");
        writeAsOneEdit (p, { { "delayTimeL", time }, { "delayTimeR", time }, { "delayMixL", mix }, { "delayMixR", mix },
                             { "delayFeedbackL", feedback }, { "delayFeedbackR", feedback }, { "delayDjFilterL", dj },
                             { "delayDjFilterR", dj } });
    }

    // The mode parameter is not written here: updateDelayStereoAnimation does that at the step
    // where the morph asks for it.
    delayMorph.request (stereo);
    setKnobAlternate (knobs[knobNumbers::delayMix], stereo);

    if (stereo)
        for (int k = firstStereoKnob; k <= lastStereoKnob; ++k)
            knobs[k].setOutlineColour (stereoKnobOutline (k));
    else
        mirrorAlternate (knobNumbers::delayMixLeft, knobNumbers::delayMixRight, false);

    refreshPageVisibility();
}

juce::Colour ZorvelAudioProcessorEditor::stereoKnobOutline (int knob) const
{
    if (gyrabbleMode)
        if (const auto colour = gyrabbleKnobColour (knob))
            return *colour;
    return juce::Colour (DelayStereoMorph::cyan);
}

void ZorvelAudioProcessorEditor::updateDelayStereoAnimation()
{
    // The parameter is read afresh at each step, so a change from the host or an undo also reaches
    // the morph.
    const auto step = delayMorph.step (isOn (audioProcessor, "delayStereoMode"));
    // Without a running morph the layout below is not computed, which keeps an idle tick cheap.
    if (! step.ran)
        return;

    if (step.eyeFlash != DelayStereoMorph::EyeFlash::unchanged)
        flashVisibleCatEyes (step.eyeColour, step.eyeFlash == DelayStereoMorph::EyeFlash::on);

    if (step.stereoOutline)
        for (int k = firstStereoKnob; k <= lastStereoKnob; ++k)
            knobs[k].setOutlineColour (*step.stereoOutline);

    if (step.switchStereoOn)
        writeAsOneEdit (audioProcessor, { { "delayStereoMode", 1.0f } });

    // Each mono value becomes the mean of its two channels: 0.2 left and 0.6 right give 0.4. The
    // mode goes off last, once the mono values are in place, and in the same edit, so one undo
    // restores all five.
    if (step.averageIntoMono)
    {
        auto& p = audioProcessor;
        auto mean = [&p] (const char* left, const char* right) { return 0.5f * (valueOf (p, left) + valueOf (p, right)); };
        writeAsOneEdit (p, { { "delayTime", mean ("delayTimeL", "delayTimeR") },
                             { "delayMix", mean ("delayMixL", "delayMixR") },
                             { "delayFeedback", mean ("delayFeedbackL", "delayFeedbackR") },
                             { "delayDjFilter", mean ("delayDjFilterL", "delayDjFilterR") },
                             { "delayStereoMode", 0.0f } });
    }

    // Comes after the morph's own outline colour above, so the knobs' resting colours win if one
    // step sets both.
    if (step.restoreOutlines)
        for (int k = firstStereoKnob; k <= lastStereoKnob; ++k)
            knobs[k].setOutlineColour (stereoKnobOutline (k));

    applyDelayStereoVisibility();
}

void ZorvelAudioProcessorEditor::applyDelayStereoVisibility()
{
    const auto layout = computeWindowLayout (getWidth(), getHeight(), audioProcessor.whiskelModeActive.load(), levelFade.fade);
    for (int k = knobNumbers::delayTime; k <= lastStereoKnob; ++k)
    {
        // The page is passed in because the morph can still be running after the user has moved to
        // another page.
        const auto placed = DelayStereoMorph::place (k, layout.knobs[(size_t) k], delayMorph.blend, getWidth(), getHeight(), page == Page::DELAY);
        auto& knob = knobs[k];
        knob.setBounds (placed.bounds);
        knob.setVisualScale (placed.visualScale);
        knob.setVisible (placed.visible);
    }
}

void ZorvelAudioProcessorEditor::flashVisibleCatEyes (juce::Colour colour, bool on)
{
    // Runs over the mono and stereo knobs alike, without testing which are visible, so both faces
    // carry the same flash during the morph.
    for (int k = knobNumbers::delayTime; k <= lastStereoKnob; ++k)
    {
        if (on)
            knobs[k].setEyeFlashColour (colour);
        else
            knobs[k].clearEyeFlash();
    }
}

void ZorvelAudioProcessorEditor::refreshDelayButtons()
{
    const bool pingPong = isOn (audioProcessor, "delayPingPong");
    const bool sync = isOn (audioProcessor, "delaySync");
    // Set without notification, because these calls only mirror the parameters and must not act as
    // clicks.
    pingPongButton.setToggleState (pingPong, juce::dontSendNotification);
    freeSyncButton.setToggleState (sync, juce::dontSendNotification);

    auto setText = [] (juce::TextButton& b, const juce::String& text)
    {
        if (b.getButtonText() != text)
            b.setButtonText (text);
    };
    setText (freeSyncButton, sync ? "SYNC" : "FREE");
    setText (pingPongButton, pingPong ? "PING ON" : "PING PONG");
}

void ZorvelAudioProcessorEditor::togglePingPong()
{
    writeAsOneEdit (audioProcessor, { { "delayPingPong", isOn (audioProcessor, "delayPingPong") ? 0.0f : 1.0f } });
    refreshDelayButtons();
}

void ZorvelAudioProcessorEditor::toggleFreeSync()
{
    const bool sync = ! isOn (audioProcessor, "delaySync");
    const float value = sync ? 1.0f : 0.0f;
    // Both parameters take the same value in one edit, so an undo cannot leave one of them behind.
    // The knobs' alternates and the button text then follow.
    writeAsOneEdit (audioProcessor, { { "delaySync", value }, { "delayTimeStereoAlt", value } });
    for (const int k : { knobNumbers::delayTime, 17, 18 })
        setKnobAlternate (knobs[k], sync);
    refreshDelayButtons();
}

//==============================================================================
void ZorvelAudioProcessorEditor::startAuditionEyeAnimation()
{
    startAuditionAnimation (true);
}

void ZorvelAudioProcessorEditor::startHoverAuditionAnimation()
{
    startAuditionAnimation (false);
}

void ZorvelAudioProcessorEditor::startAuditionAnimation (bool scoring)
{
    if (! audioProcessor.whiskelModeActive.load())
        return;

    auto& p = audioProcessor;
    // Rounded to the nearest whole number first: 9.6 counts as 10 and gives the rainbow, 9.4 does
    // not.
    const bool rainbow = zorvel::controls::findParameter (p, "waveform") != nullptr && juce::roundToInt (valueOf (p, "waveform")) >= 10;
    auditionEyes.restart (rainbow);
    eyeAnimationActive = true;
    // Shows the first frame at once instead of waiting for the next tick. It needs
    // eyeAnimationActive set, or it returns without doing anything.
    updateAuditionEyeAnimation();

    // Switching the sparks off stops only the burst; the eyes have already started.
    if (! sparksOn)
        return;

    const bool game = gyrabbleMode;
    SparkParameters settings;
    settings.amount = parameterValue (p, "gyrabbleSparkAmount", 1.0f);
    settings.speed = parameterValue (p, "gyrabbleSparkSpeed", 1.0f);
    settings.lifetime = parameterValue (p, "gyrabbleSparkLifetime", 1.0f);
    settings.duality = isOn (p, "gyrabbleSparkDuality");
    const int mouseX = game && settings.duality ? getMouseXYRelative().x : 0;   // asked of the window system only when it matters
    // The burst is planned around the orb's horizontal centre in window coordinates: x = 100 and a
    // width of 61 give 130, as the half is rounded down.
    const auto plan = planAuditionBurst (auditionRandom, game, settings, orb.getX() + orb.getWidth() / 2, mouseX);

    const int burstId = sparkOverlay.addBurst (makeBurstSparks (plan, auditionEyes.colour, getWidth(), getHeight(), sparkOverlay.random));
    // The game hears only of bursts with a positive id, and not of hover auditions, which pass
    // scoring = false.
    if (game && scoring && burstId > 0)
        gyrabbleBurstThrown (burstId, plan.large);

    restoreZOrder();
}

void ZorvelAudioProcessorEditor::updateAuditionEyeAnimation()
{
    if (! eyeAnimationActive)
        return;

    const auto frame = auditionEyes.nextFrame();
    // A colour change counts only while the eyes are shown, so hidden eyes cause no repaint.
    if (orb.showEyes != frame.showEyes || (frame.showEyes && orb.eyeColour != frame.colour))
    {
        orb.eyeColour = frame.colour;
        orb.showEyes = frame.showEyes;
        orb.repaint (orb.getEyeArea().getIntersection (orb.getLocalBounds()));   // the glows included
    }
    // Cleared after the last frame has been applied, so that frame is still shown and the next
    // call returns at the top.
    if (frame.ends)
        eyeAnimationActive = false;
}

//==============================================================================
void ZorvelAudioProcessorEditor::resetAllAlternateModes()
{
    for (int k = 1; k <= 15; ++k)
        setKnobAlternate (knobs[k], false);
    // The Output knob is left out because its alternate stands for the level, not for a choice to
    // be reset; it is set from the level flag further down.
    for (int k = 25; k <= knobCount; ++k)
        if (k != knobNumbers::output)
            setKnobAlternate (knobs[k], false);

    for (int k = firstStereoKnob; k <= lastStereoKnob; ++k)
    {
        setKnobAlternate (knobs[k], false);
        knobs[k].clearEyeFlash();
        knobs[k].setOutlineColour (juce::Colour (DelayStereoMorph::cyan));
    }
    for (int k = knobNumbers::delayTime; k < firstStereoKnob; ++k)
        knobs[k].clearEyeFlash();

    // The animation flag and the morph must be cleared before resetOrbEyes, which leaves the eyes
    // alone while either is running.
    eyeAnimationActive = false;
    delayMorph.resetToMono();
    resetOrbEyes();
    sparkOverlay.clear();

    setKnobAlternate (knobs[knobNumbers::output], audioProcessor.whiskelModeActive.load());
    refreshDelayButtons();
    refreshPageVisibility();
}

void ZorvelAudioProcessorEditor::openAboutOverlay()
{
    // Brought up to date before the first layout, so the overlay does not open with old scores.
    updateGyrabbleLeaderboard();
    aboutOverlay.extendedMode = gyrabbleMode;

    auto layOut = [this]
    {
        aboutOverlay.refreshText();
        aboutOverlay.resized();
        aboutOverlay.repaint();
    };
    layOut();
    aboutOverlay.setVisible (true);
    aboutOverlay.toFront (false);
    // A component can take the keyboard focus only while it is really on screen, and being set
    // visible is not enough if its window is hidden.
    if (aboutOverlay.isShowing())
        aboutOverlay.grabKeyboardFocus();
    layOut();   // the text takes the fonts the layout has just set
}
