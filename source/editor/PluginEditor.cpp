/*
 * Builds the plug-in's editor window, wires its widgets to the processor and keeps both in step.
 * Clicks and menu choices change the current page through the page rules, and
 * refreshPageVisibility() then turns page and level into visible knobs, widgets, colours and
 * layout. The timer works the other way: under the patch lock it compares the processor's flags,
 * state and parameters with the window's own copies and follows what differs. Level, fade, delay
 * morph and game flag are shared by nearly all of these paths, so the constructor sets them before
 * the first refresh and starts the timer near its end.
 */
#include "editor/PluginEditor.h"

#include "BinaryData.h"
#include "controls/AccentIcon.h"
#include "controls/ControlContext.h"
#include "controls/InterfaceFont.h"
#include "controls/ParameterWriter.h"
#include "controls/PointerInput.h"
#include "editor/EditorSettings.h"
#include "editor/PageMenu.h"
#include "processor/EditorFactory.h"
#include "processor/PluginProcessor.h"

using namespace zorvel::editor;
using zorvel::Level;
using zorvel::StateKey;

namespace
{
constexpr juce::uint32 accent = 0xff4be0ff;

const char* const orbAuditionTooltip = "Orb: left-click auditions the current patch. Right-click is a secondary Panic / No Drop.";
const char* const orbGameTooltip =
    "Orb: left-click auditions the current patch. Right-click randomises the full Gyrabble patch except Output and Limiter.";

// Indexed by (int) level in refreshPageVisibility(), so the texts must stay in the numeric order
// of Level: plain window, cat level, game level. A further level would need a fourth text, or the
// lookup would read past the end.
const char* const miniDisplayTooltips[] {
    "Mini display: drag horizontally for Drop Time/Sync Time, vertically for Drop Curve. Right-click for Init, Factory/User presets, UI Size and About.",
    "Mini display: drag horizontally for Drop Time/Sync Time, vertically for Drop Curve. Right-click for Init, Factory/User presets, Sparks, extended mode, UI Size and About.",
    "Mini display: drag horizontally for Drop Time/Sync Time, vertically for Drop Curve. Right-click for Init, Factory/User presets, Sparks, Voiceovers, Scoreboard, UI Size and About.",
};

/** An embedded SVG icon drawn in the accent colour, or null when it does not parse. */
std::unique_ptr<juce::Drawable> accentIcon (const void* data, int size)
{
    auto icon = juce::Drawable::createFromImageData (data, (size_t) size);
    // Recolouring takes a reference, so an icon that did not parse has to skip it; the null is
    // then handed on to the button's constructor.
    if (icon != nullptr)
        zorvel::controls::recolourIconFileColours (*icon, juce::Colour (accent));
    return icon;
}

// Leaves textColourOnId alone. A button that shows a toggled state gets that colour separately, as
// the loop in buildWidgets() does.
void setTextButtonColours (juce::TextButton& b, juce::uint32 button, juce::uint32 buttonOn, juce::uint32 textOff)
{
    b.setColour (juce::TextButton::buttonColourId, juce::Colour (button));
    b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (buttonOn));
    b.setColour (juce::TextButton::textColourOffId, juce::Colour (textOff));
}

// The colours are ARGB with the alpha in the top byte: a background of 0xc7000000 is black at
// 199/255, about 78 % opaque, so the window shines through the menu.
void setPopupColours (juce::LookAndFeel& lf, juce::uint32 background, juce::uint32 text, juce::uint32 highlight,
                      juce::uint32 highlightedText)
{
    lf.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (background));
    lf.setColour (juce::PopupMenu::textColourId, juce::Colour (text));
    lf.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (highlight));
    lf.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (highlightedText));
}

void setComboColours (juce::ComboBox& box)
{
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xeb0c111d));
    box.setColour (juce::ComboBox::textColourId, juce::Colour (0xffe2ebff));
    box.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xb24be0ff));
    box.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xff4be0ff));
}
} // namespace

//==============================================================================
ZorvelAudioProcessorEditor::ZorvelAudioProcessorEditor (ZorvelAudioProcessor& p)
    : AudioProcessorEditor (p),
      audioProcessor (p),
      constructionLock (std::in_place, p.getPatchLock()),
      polled (p.apvts),
      painter (WindowBackgrounds::loadEmbedded()),
      knobs (p),
      logo (p),
      orb (p),
      miniDisplay (p),
      noDropButton (accentIcon (BinaryData::NoDrop_svg, BinaryData::NoDrop_svgSize)),
      dragButton (accentIcon (BinaryData::ExportDrag_svg, BinaryData::ExportDrag_svgSize)),
      pawPrevButton (accentIcon (BinaryData::Paw_svg, BinaryData::Paw_svgSize)),
      pawNextButton (accentIcon (BinaryData::Paw_svg, BinaryData::Paw_svgSize)),
      navLeftButton (accentIcon (BinaryData::NavLeft_svg, BinaryData::NavLeft_svgSize)),
      navRightButton (accentIcon (BinaryData::NavRight_svg, BinaryData::NavRight_svgSize))
{
    // The constructor touches components throughout, so it has to run on the message thread or
    // under the message manager lock; debug builds check it here.
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    const bool catLevel = audioProcessor.whiskelModeActive.load();

    tooltipWindow.setOpaque (false);
    // Has to precede applyCatKnobMix(), the layout and the painting, which read levelFade.knobMix
    // and levelFade.fade.
    levelFade.startAt (catLevel);

    {
        const auto settings = readBackEditorSettings (audioProcessor.apvts.state, catLevel);
        sparksOn = settings.sparksOn;
        gyrabbleVoiceoversOn = settings.gyrabbleVoiceoversOn;
        gyrabbleScoreboardOn = settings.gyrabbleScoreboardOn;
        // Both scores start from the same stored value, so the displayed one agrees with the
        // current one when the window opens.
        gyrabbleCurrentScore = gyrabbleDisplayedScore = settings.gyrabbleCurrentScore;
        gyrabbleHighScoreEventCount = settings.gyrabbleHighScoreEventCount;
        gyrabblePlayerName = settings.gyrabblePlayerName;
        gyrabbleMode = settings.gyrabbleMode;
        uiScalePercent = settings.uiScalePercent;
    }

    // Needs gyrabbleMode from the settings just read: it selects the orb's tooltip and rainbow
    // look.
    setOrbGameLook (gyrabbleMode);
    buildWidgets();

    openGameLevel();

    installCallbacks();
    openMenus();

    // A new window starts on MAIN. The field is set directly because setPage() would refresh the
    // visibility now, before the delay morph below has its starting value.
    page = Page::MAIN;

    // Comes before refreshPageVisibility(), which passes delayMorph.blend to visibleKnobs() to
    // choose between the mono and the stereo knobs on DELAY.
    delayMorph.startAt (PolledParameters::isOn (polled.delayStereoMode));
    // The knob has two modes while the blend is continuous, so the halfway point decides: 0.5 or
    // less gives the normal mode, anything above it the alternate one.
    setKnobAlternate (knobs[knobNumbers::delayMix], delayMorph.blend > 0.5f);

    applyCatKnobMix (levelFade.knobMix);
    refreshDelayButtons();
    refreshPageVisibility();
    applyDelayStereoVisibility();

    logo.toFront (false);
    setOpaque (true);
    // The window has had no size until now, so the layout run by refreshPageVisibility() worked
    // with 0 by 0. The setSize() in here triggers the first layout with real dimensions.
    applyUiScale (uiScalePercent);
    setResizable (false, false);
    restartTimerForLevel();
    // Held since the initialiser list, so another thread that needs the patch lock cannot get in
    // between reading the settings and the last setup step.
    constructionLock.reset();
}

ZorvelAudioProcessorEditor::~ZorvelAudioProcessorEditor()
{
    // Menus open asynchronously and draw with look-and-feel objects that are members of this
    // editor, so they are dealt with while those members still exist.
    closeMenus();
}

// The editor is created with new and no pointer to it is kept here; the caller takes ownership.
juce::AudioProcessorEditor* createZorvelEditor (ZorvelAudioProcessor& processor)
{
    return new ZorvelAudioProcessorEditor (processor);
}

//==============================================================================
void ZorvelAudioProcessorEditor::buildWidgets()
{
    knobs.forEach ([this] (int, DualModeKnob& knob) { addAndMakeVisible (knob); });
    // Children added later lie in front of earlier ones, which puts the two overlays last.
    // Everything becomes visible at first; refreshPageVisibility() hides what the page does not
    // show.
    for (auto* c : std::initializer_list<juce::Component*> { &logo, &orb, &miniDisplay, &noDropButton, &dragButton, &pawPrevButton,
                                                              &pawNextButton, &navLeftButton, &navRightButton, &pageTitleLabel,
                                                              &navButton, &filterTypeBox, &microModSourceBox, &pingPongButton,
                                                              &freeSyncButton, &dualityButton, &scoreButton, &sparkOverlay,
                                                              &gyrabbleOverlay })
        addAndMakeVisible (c);
    // The loop above made it visible along with the rest, so it is hidden again here. The about
    // overlay avoids this by being added without being shown.
    gyrabbleOverlay.setVisible (false);
    addChildComponent (aboutOverlay);

    pageTitleLabel.setJustificationType (juce::Justification::centred);
    pageTitleLabel.setColour (juce::Label::textColourId, juce::Colour (0xf74be0ff));
    pageTitleLabel.setFont (WindowPainter::titleFont (false));
    // Neither the label nor its children take the mouse, so a click on the title text goes to
    // whatever component lies beneath.
    pageTitleLabel.setInterceptsMouseClicks (false, false);

    navButton.setButtonText ({});
    // Every colour has alpha 0, so the button draws no face, yet it stays visible to the mouse and
    // still receives clicks and shows its tooltip.
    setTextButtonColours (navButton, 0x00000000, 0x00000000, 0x00000000);
    navButton.setColour (juce::ComboBox::outlineColourId, juce::Colour (0x00000000)); // the class library's button outline
    navButton.setTooltip ("Click for Navigation Menu.");
    navButton.onClick = [this] { showPageNavigationMenu(); };

    setPopupColours (popupLookAndFeel, 0xc7000000, 0xf5e2ebff, 0x384be0ff, 0xff79e8ff);
    setPopupColours (compactPopupLookAndFeel, 0xc7000000, 0xf74be0ff, 0x294be0ff, 0xf74be0ff);

    setComboColours (filterTypeBox);
    setComboColours (microModSourceBox);

    // Ids run from 1 (LP12) to 8 (Vowel), because a combo box reserves 0 for no selection. The
    // list must be filled before the attachment is made: the attachment spreads the parameter's
    // range over the items present, so with eight items LP24, at index 3, stands for 3/7 of the
    // range. Reordering the names would change what a stored value selects.
    filterTypeBox.addItemList ({ "LP12", "BP12", "HP12", "LP24", "BP24", "HP24", "Comb", "Vowel" }, 1);
    // The attachment needs an existing parameter; without one the box is left unattached.
    if (audioProcessor.apvts.getParameter ("filterType") != nullptr)
        filterTypeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (audioProcessor.apvts,
                                                                                                         "filterType", filterTypeBox);
    filterTypeBox.setTooltip ("Filter type: LP12, BP12, HP12, LP24, BP24, HP24, Comb or Vowel.");

    // The ids 1 to 6 are what microModSourceForBoxId() expects: ENV has id 5 and gives source 4,
    // STEP has id 6 and gives source 5.
    microModSourceBox.addItemList ({ "LFO 1", "LFO 2", "LFO 3", "LFO 4", "ENV", "STEP" }, 1);
    microModSourceBox.setSelectedId (1, juce::dontSendNotification);
    microModSourceBox.setTooltip ("MICROMOD source editor: LFO 1-4, ENV or STEP.");
    microModSourceBox.onChange = [this]
    {
        // Stored before the refresh, which picks the knobs from microModSource.
        microModSource = microModSourceForBoxId (microModSourceBox.getSelectedId());
        refreshMicroSource();
    };

    for (auto* b : { &pingPongButton, &freeSyncButton, &dualityButton, &scoreButton })
    {
        setTextButtonColours (*b, 0xeb0c111d, 0x594be0ff, 0xffe2ebff);
        b->setColour (juce::TextButton::textColourOnId, juce::Colour (0xff4be0ff));
    }
    pingPongButton.setTooltip ("Ping Pong: alternates delay repeats between left and right channels.");
    freeSyncButton.setTooltip ("SYNC/FREE: choose host-tempo note divisions or free delay time.");
    dualityButton.setTooltip ("Duality Mode: biases Gyrabble spark emission toward the eye on the same side as the mouse cursor.");
    scoreButton.setTooltip ("Gyrabble score. Click to attach a player name to the current score.");
    // Must follow the loop above, which gave this button the common colours. The text colour for
    // the on state set there stays in force.
    setTextButtonColours (scoreButton, 0xb8000000, 0xd1000000, 0xffe2ebff);
    scoreButton.onClick = [this] { promptForGyrabblePlayerName(); };
}

void ZorvelAudioProcessorEditor::installCallbacks()
{
    dualityButton.onClick = [this] { toggleSparkDuality(); };
    pingPongButton.onClick = [this] { togglePingPong(); };
    freeSyncButton.onClick = [this] { toggleFreeSync(); };

    logo.setTooltip ("Click for navigation.");
    noDropButton.setTooltip ("Panic / No Drop: smoothly stops the current drop and clears Delay/Reverb tails.");
    dragButton.setTooltip ("Drag the current drop directly to the DAW as a rendered 24-bit WAV.");
    pawPrevButton.setTooltip ("Previous Whiskel page. Right-click: Undo.");
    pawNextButton.setTooltip ("Next Whiskel page. Right-click: Redo.");
    navLeftButton.setTooltip ("Zorvel page navigation. Left-click cycles MAIN/OUTPUT; right-click: Undo.");
    navRightButton.setTooltip ("Zorvel page navigation. Left-click cycles MAIN/OUTPUT; right-click: Redo.");

    // Both lambdas are copied into two buttons each, so the paws and the arrows share the same
    // right-click actions.
    auto undo = [this] { zorvel::controls::undoLastEdit (audioProcessor); };
    auto redo = [this] { zorvel::controls::redoLastEdit (audioProcessor); };

    logo.onClick = [this] { toggleMainOutputPage(); };
    pawPrevButton.onClick = [this] { cyclePage (-1); };
    pawNextButton.onClick = [this] { cyclePage (1); };
    pawPrevButton.onRightClick = undo;
    pawNextButton.onRightClick = redo;
    navLeftButton.onClick = [this] { toggleMainOutputPage(); };
    navRightButton.onClick = [this] { toggleMainOutputPage(); };
    navLeftButton.onRightClick = undo;
    navRightButton.onRightClick = redo;

    auto& output = knobs[knobNumbers::output];
    output.onAlternateChanged = [this] (bool on) { switchLevelFromOutputKnob (on); };
    // The output knob's alternate mode stands for the cat level, so it starts from the processor's
    // flag. followLevel() repeats this when the flag changes later.
    setKnobAlternate (output, audioProcessor.whiskelModeActive.load());

    knobs[knobNumbers::delayMix].onAlternateChanged = [this] (bool on) { requestDelayStereoMode (on); };
    for (const int k : { knobNumbers::delayMixLeft, knobNumbers::delayMixRight })
        knobs[k].onAlternateChanged = [this] (bool on)
        {
            // Switching either of these knobs to its alternate mode is the way back from stereo to
            // mono; switching it off asks for nothing.
            if (on)
                requestDelayStereoMode (false);
        };
    // The two knobs of a pair change mode together. The init captures copy the numbers into the
    // callbacks, since a and b end with each pass of the loop while the callbacks live on.
    for (const auto& [a, b] : { std::pair { 17, 18 }, std::pair { 21, 22 }, std::pair { 23, 24 } })
    {
        knobs[a].onAlternateChanged = [this, a = a, b = b] (bool on) { mirrorAlternate (a, b, on); };
        knobs[b].onAlternateChanged = [this, a = a, b = b] (bool on) { mirrorAlternate (a, b, on); };
    }

    noDropButton.onClick = [this] { audioProcessor.postStopRequest(); };
    orb.onHoverChanged = [this] (bool hovered)
    {
        // Hides a tip already showing, then sets the delay for the next one: 2 seconds over the
        // orb, 1 second elsewhere.
        tooltipWindow.hideTip();
        tooltipWindow.setMillisecondsBeforeTipAppears (hovered ? 2000 : 1000);
    };
    orb.onLeftClick = [this] { startAuditionEyeAnimation(); };
    orb.onRightClick = [this]
    {
        // Read at click time, so the button follows the game flag without being rewired. Outside
        // the game the click posts the same stop request as the No Drop button.
        if (gyrabbleMode)
            randomiseGyrabbleFromOrb();
        else
            audioProcessor.postStopRequest();
    };

    // The velocity is passed by non-const reference, so the collision handler can change the
    // spark's flight as well as return its result.
    sparkOverlay.onSparkCollision = [this] (juce::Point<float> position, juce::Point<float>& velocity, int burstId)
    { return handleGyrabbleSparkCollision (position, velocity, burstId); };
    sparkOverlay.onBurstFinished = [this] (int burstId) { scoreGyrabbleBurst (burstId); };
    miniDisplay.onRightClick = [this] { showDisplayMenu(); };
    dragButton.onPrepare = [this] { prepareHostDrag(); };
    dragButton.onDragStart = [this]
    {
        // Set before the call, so beginHostDrag() already finds the request recorded.
        dragRequested = true;
        beginHostDrag();
    };
}

void ZorvelAudioProcessorEditor::setKnobAlternate (DualModeKnob& knob, bool on)
{
    // A knob without a second parameter id cannot enter the alternate mode: on = true with an
    // empty altId gives false. The attachment is renewed only when the mode really changes, so
    // repeated calls with the same mode do nothing.
    const bool next = on && knob.altId.isNotEmpty();
    if (next != knob.alternate)
    {
        knob.alternate = next;
        knob.attachCurrent();
    }
}

void ZorvelAudioProcessorEditor::mirrorAlternate (int knobA, int knobB, bool on)
{
    setKnobAlternate (knobs[knobA], on);
    setKnobAlternate (knobs[knobB], on);
}

zorvel::Level ZorvelAudioProcessorEditor::currentLevel() const
{
    // Combines the processor's live flag with the window's copy of the game flag. Two calls can
    // differ if the processor's flag changes in between, which is why the timer takes one reading
    // and passes it on.
    return zorvel::levelOf (audioProcessor.whiskelModeActive.load(), gyrabbleMode);
}

void ZorvelAudioProcessorEditor::restartTimerForLevel()
{
    startTimer (LevelFade::timerPeriodFor (audioProcessor.whiskelModeActive.load()));
}

void ZorvelAudioProcessorEditor::setOrbGameLook (bool game)
{
    orb.rainbowEnabled = game;
    orb.setTooltip (game ? orbGameTooltip : orbAuditionTooltip);
    // Leaving the game look also stops a running animation and zeroes its counters; entering it
    // leaves the animation as it is.
    if (! game)
    {
        orb.animActive = orb.animFadingOut = false;
        orb.animTicksLeft = orb.fadeTicks = 0;
    }
    orb.repaint();
}

void ZorvelAudioProcessorEditor::clearSparks()
{
    sparkOverlay.clear();
}

//==============================================================================
void ZorvelAudioProcessorEditor::applyUiScale (int percent)
{
    // Normalised first, so the member, the stored state and the window size all use the same
    // corrected value.
    uiScalePercent = normalisedUiScale (percent);
    zorvel::setStateValue (audioProcessor.apvts.state, StateKey::uiScalePercent, uiScalePercent);

    const auto size = windowSizeForScale (uiScalePercent);
    setSize (size.x, size.y);
    // setSize() runs resized() only when the size changes, so the order is restored here for the
    // case where the scale stays the same.
    restoreZOrder();
}

void ZorvelAudioProcessorEditor::resized()
{
    // The layout depends on the level and the fade as well as on the size, so
    // refreshPageVisibility() calls resized() directly even when the window has not changed size.
    const auto layout = computeWindowLayout (getWidth(), getHeight(), audioProcessor.whiskelModeActive.load(), levelFade.fade);

    logo.setBounds (layout.logo);
    knobs.forEach ([&layout] (int n, DualModeKnob& knob) { knob.setBounds (layout.knobs[(size_t) n]); });
    pageTitleLabel.setBounds (layout.pageTitle);
    navButton.setBounds (layout.navButton);
    miniDisplay.setBounds (layout.miniDisplay);
    filterTypeBox.setBounds (layout.filterTypeBox);
    microModSourceBox.setBounds (layout.microModSourceBox);
    freeSyncButton.setBounds (layout.freeSyncButton);
    pingPongButton.setBounds (layout.pingPongButton);
    dualityButton.setBounds (layout.dualityButton);
    orb.setBounds (layout.orb);
    noDropButton.setBounds (layout.noDropButton);
    dragButton.setBounds (layout.dragButton);
    // Paws and arrows share the two corner positions. Which pair shows comes from
    // visibleWidgets(), and restoreZOrder() raises the pair of the current level.
    pawPrevButton.setBounds (layout.topLeftButton);
    navLeftButton.setBounds (layout.topLeftButton);
    pawNextButton.setBounds (layout.topRightButton);
    navRightButton.setBounds (layout.topRightButton);
    scoreButton.setBounds (layout.scoreButton);
    sparkOverlay.setBounds (layout.overlay);
    gyrabbleOverlay.setBounds (layout.overlay);
    aboutOverlay.setBounds (layout.overlay);

    restoreZOrder();
}

void ZorvelAudioProcessorEditor::restoreZOrder()
{
    const bool catLevel = audioProcessor.whiskelModeActive.load();
    // Each toFront() puts its component above the ones raised before, so the order of these calls
    // is the stacking order from bottom to top. The argument false keeps them from taking the
    // keyboard focus.
    logo.toFront (false);
    (catLevel ? pawPrevButton : navLeftButton).toFront (false);
    (catLevel ? pawNextButton : navRightButton).toFront (false);
    pageTitleLabel.toFront (false);
    navButton.toFront (false);
    sparkOverlay.toFront (false);
    gyrabbleOverlay.toFront (false);
    // Raised after both overlays, which cover the area it lies in, so that it is drawn above them.
    if (scoreButton.isVisible())
        scoreButton.toFront (false);
    if (aboutOverlay.isVisible())
    {
        aboutOverlay.toFront (false);
        // A component can take the keyboard focus only while it is on screen; isVisible() alone
        // does not tell that, since the window itself may be hidden.
        if (aboutOverlay.isShowing())
            aboutOverlay.grabKeyboardFocus();
    }
}

// Gathers everything the painter needs into one value, so the painter does not have to reach into
// the editor.
WindowLook ZorvelAudioProcessorEditor::windowLook() const
{
    WindowLook look;
    look.whiskelFade = levelFade.fade;
    look.catLevel = audioProcessor.whiskelModeActive.load();
    describeGameLook (gameLevel, look);
    look.sparkAmount = PolledParameters::readOr (polled.sparkAmount, 1.0f);
    look.sparkSpeed = PolledParameters::readOr (polled.sparkSpeed, 1.0f);
    look.titleVisible = pageTitleLabel.isVisible();
    look.titleBounds = pageTitleLabel.getBounds();
    look.title = pageTitle (page);
    return look;
}

void ZorvelAudioProcessorEditor::paint (juce::Graphics& g)
{
    painter.paint (g, getWidth(), getHeight(), windowLook());
}

//==============================================================================
void ZorvelAudioProcessorEditor::setPage (Page p)
{
    // The request may be changed by the rules: SPARKS asked for at the cat level lands on OUTPUT.
    // The field is written before the refresh, which reads it.
    page = PageRules::allowed (p, currentLevel());
    resetOrbEyes();
    refreshPageVisibility();
}

void ZorvelAudioProcessorEditor::toggleMainOutputPage()
{
    // Needs no check against the level, because MAIN and OUTPUT are offered at every level.
    page = PageRules::toggledMainOutput (page);
    resetOrbEyes();
    refreshPageVisibility();
}

void ZorvelAudioProcessorEditor::cyclePage (int direction)
{
    // Below the cat level cycled() returns nothing, and the page stays.
    if (const auto next = PageRules::cycled (page, direction, currentLevel()))
        setPage (*next);
}

void ZorvelAudioProcessorEditor::resetOrbEyes()
{
    // While the audition animation or the delay morph runs, the eyes are left to it. Eyes already
    // hidden need no further work, which saves a repaint.
    if (eyeAnimationActive || delayMorph.animating || ! orb.showEyes)
        return;

    orb.showEyes = false;
    orb.eyeColour = juce::Colour (0x00000000);
    orb.repaint (orb.getEyeArea().getIntersection (orb.getLocalBounds()));
}

// Derives the whole page look from page, level, delay blend and MICROMOD source. Any code that
// changes one of these outside the fine-grained updates has to call it afterwards; it does not
// itself correct a page the level forbids.
void ZorvelAudioProcessorEditor::refreshPageVisibility()
{
    const auto level = currentLevel();
    const bool catLevel = level != Level::base;

    knobs.forEach ([] (int, DualModeKnob& knob)
    {
        knob.setVisible (false);
        const auto tip = knob.tooltipText();
        knob.setTooltip (tip);
        // The slider is a component of its own inside the knob, so the tip is set on both to
        // appear wherever the mouse rests.
        knob.slider.setTooltip (tip);
    });

    // During the delay morph both faces can show: on DELAY a blend of 0.5 is below 0.999 and above
    // 0.001, so mono and stereo knobs are visible together. At 0 only the mono ones are, at 1 only
    // the stereo ones.
    const auto shown = visibleKnobs (page, level, delayMorph.blend, microModSource);
    knobs.forEach ([&shown] (int n, DualModeKnob& knob) { knob.setVisible (shown[(size_t) n]); });

    const auto widgets = visibleWidgets (page, level, gyrabbleScoreboardOn);
    pawPrevButton.setVisible (widgets.pawButtons);
    pawNextButton.setVisible (widgets.pawButtons);
    navLeftButton.setVisible (widgets.arrowButtons);
    navRightButton.setVisible (widgets.arrowButtons);
    pageTitleLabel.setVisible (true);
    navButton.setVisible (true);

    pageTitleLabel.setText (pageTitle (page), juce::dontSendNotification);
    pageTitleLabel.setColour (juce::Label::textColourId, juce::Colour (catLevel ? 0xeb4be0ff : 0xf74be0ff));
    pageTitleLabel.setFont (WindowPainter::titleFont (catLevel));

    miniDisplay.setTooltip (miniDisplayTooltips[(int) level]);
    navButton.setTooltip ("Click for Navigation Menu.");

    const auto pageColour = pageAccent (page, level);
    pawPrevButton.setAccentColour (pageColour);
    pawNextButton.setAccentColour (pageColour);
    noDropButton.setAccentColour (pageColour);
    dragButton.setAccentColour (pageColour);

    resized();

    miniDisplay.setVisible (widgets.miniDisplay);
    dualityButton.setVisible (widgets.dualityButton);
    scoreButton.setVisible (widgets.scoreButton);
    filterTypeBox.setVisible (widgets.filterTypeBox);
    pingPongButton.setVisible (widgets.pingPongAndSync);
    freeSyncButton.setVisible (widgets.pingPongAndSync);
    microModSourceBox.setVisible (widgets.microModSourceBox);

    refreshDelayButtons();
    applyDelayStereoVisibility();
    // resized() has already restored the order once, but the score button's visibility was set
    // after that, and restoreZOrder() raises it only when visible.
    restoreZOrder();
    repaint (pageTitleLabel.getBounds().expanded (12));
}

void ZorvelAudioProcessorEditor::refreshMicroSource()
{
    // Knobs 37 to 60 are the 24 MICROMOD knobs, four for each of six sources. All are hidden
    // first, so the previous source's knobs disappear; on another page none come back.
    for (int n = 37; n <= knobCount; ++n)
        knobs[n].setVisible (false);

    if (page == Page::MICROMOD)
        for (const int n : pageKnobGroup (Page::MICROMOD, microModSource))
            knobs[n].setVisible (true);
}

void ZorvelAudioProcessorEditor::showPageNavigationMenu()
{
    auto m = buildPageNavigationMenu (currentLevel(), page);
    m.menu.setLookAndFeel (m.compact ? &compactPopupLookAndFeel : &popupLookAndFeel);

    // The menu returns at once and answers later, when the editor may be gone; the safe pointer is
    // then null. The page list is copied into the callback because m ends with this function.
    juce::Component::SafePointer<ZorvelAudioProcessorEditor> self (this);
    m.menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&navButton).withMinimumWidth (navButton.getWidth()),
                          [self, pages = m.pages] (int result) { handlePageMenuResult (self, pages, result); });
}

void ZorvelAudioProcessorEditor::handlePageMenuResult (juce::Component::SafePointer<ZorvelAudioProcessorEditor> editor,
                                                       const std::vector<Page>& pages, int result)
{
    if (editor == nullptr)
        return;

    // Holds just the page list, to reuse pageFor() for turning the result into a page. A dismissed
    // menu yields 0.
    PageNavigationMenu chosen;
    chosen.pages = pages;
    if (const auto p = chosen.pageFor (result))
        editor->setPage (*p);
}

//==============================================================================
void ZorvelAudioProcessorEditor::applyCatKnobMix (float mix)
{
    // Keeps the mix within 0..1, so the opacities below cannot exceed 1.
    const float m = juce::jlimit (0.0f, 1.0f, mix);
    knobs.forEach ([m] (int, DualModeKnob& knob) { knob.setCatMix (m); });

    // These eight knobs grow more opaque towards the cat level: a mix of 0 gives 0.77 and 0.97,
    // 0.5 gives 0.885 and 0.985, and 1 gives 1.0 for both.
    for (const int n : { 1, 2, 3, 4, 33, 34, 35, 36 })
        knobs[n].slider.setHoverOpacityProfile (0.77f + 0.23f * m, 0.97f + 0.03f * m);
}

void ZorvelAudioProcessorEditor::updateModulationGlows()
{
    ++glowTick;
    const float pulse = glowPulse (glowTick);

    // Optional entries keep a parameter that could not be read apart from one that reads 0. Index
    // i pairs a target with the depth of the same source.
    std::array<std::optional<float>, modulationSourceCount> targets, depths;
    for (size_t i = 0; i < targets.size(); ++i)
    {
        targets[i] = PolledParameters::read (polled.modulationTargets[i]);
        depths[i] = PolledParameters::read (polled.modulationDepths[i]);
    }
    const auto amounts = modulationAmounts (targets, depths);

    knobs.forEach ([&] (int n, DualModeKnob& knob)
    {
        // The knob's mode is part of the question, because the alternate mode edits a different
        // parameter.
        const auto amount = knobGlowAmount (n, amounts, knob.alternate);
        // The look ignores the pulse of an unlit knob: keeping it still spares a repaint per pulse step.
        const float amountNow = amount.value_or (0.0f);
        knob.setModulationGlow (amountNow, amountNow > 0.001f ? pulse : 0.0f);
    });
}

//==============================================================================
void ZorvelAudioProcessorEditor::timerCallback()
{
    // A host thread may restore the state (and so replace the tree this reads) at any moment.
    const juce::ScopedLock lock (audioProcessor.getPatchLock());

    updateGyrabbleScoreDisplay();

    // The knobs are the window's own children: one is showing when the window is and it is
    // visible (asking each knob would ask the window system each time). The mouse matters only
    // to an open value box (a press outside closes it), so an idle window does not ask for it.
    if (isShowing())
    {
        bool boxOpen = false;
        knobs.forEach ([&boxOpen] (int, DualModeKnob& knob) { boxOpen = boxOpen || (knob.isVisible() && knob.valueEditor.isVisible()); });
        const auto pointer = boxOpen ? zorvel::controls::PointerState::readNow() : zorvel::controls::PointerState {};
        knobs.forEach ([&pointer] (int, DualModeKnob& knob)
        {
            if (knob.isVisible())
                knob.pollUiState (pointer);
        });
    }

    // One reading serves the steps of this tick, so they agree on the level even if the flag
    // changes meanwhile; stepLevelFade() deliberately takes a fresh one.
    const bool catLevel = audioProcessor.whiskelModeActive.load();
    syncAlternates (catLevel);
    followLevel (catLevel);

    if (const bool sparks = zorvel::stateFlag (audioProcessor.apvts.state, StateKey::sparksOn); sparks != sparksOn)
    {
        sparksOn = sparks;
        // Sparks already in flight are removed only on the change to off; switching on needs no
        // cleaning up.
        if (! sparksOn)
            clearSparks();
    }

    followGameFlag (catLevel);

    if (gyrabbleMode)
        refreshDualityButton();
    if (catLevel)
        refreshDelayButtons();

    stepLevelFade (catLevel);

    if (eyeAnimationActive)
        updateAuditionEyeAnimation();

    // Also runs below the cat level while a morph is under way, so that leaving the level does not
    // freeze it halfway.
    if (catLevel || delayMorph.animating)
        updateDelayStereoAnimation();
    if (catLevel)
        updateModulationGlows();

    updateGyrabbleVisuals();
}

void ZorvelAudioProcessorEditor::syncAlternates (bool catLevel)
{
    const auto& rows = alternateSyncRows();
    for (size_t i = 0; i < rows.size(); ++i)
    {
        // Each row names the condition under which it applies; index i ties the row to the
        // parameter in alternateModes[i], so the two lists must keep the same order.
        if (! syncRowRuns (rows[i].when, catLevel, delayMorph.animating))
            continue;

        auto& knob = knobs[rows[i].knob];
        // An empty result means the knob already agrees or must not change, and the attachment is
        // then left alone.
        if (const auto next = syncedAlternate (knob.alternate, knob.altId.isNotEmpty(), PolledParameters::read (polled.alternateModes[i])))
        {
            knob.alternate = *next;
            knob.attachCurrent();
        }
    }
}

void ZorvelAudioProcessorEditor::followLevel (bool catLevel)
{
    // Goes on only when the level differs from the one last followed, so the full refresh below
    // does not run on every tick.
    if (! levelFade.followLevel (catLevel))
        return;

    setKnobAlternate (knobs[knobNumbers::output], catLevel);
    // Corrected before the refresh reads it: REVERB becomes MAIN when the window drops below the
    // cat level, while OUTPUT stays.
    page = PageRules::afterLevelChange (page, zorvel::levelOf (catLevel, gyrabbleMode));
    refreshPageVisibility();
    logo.repaint();
}

void ZorvelAudioProcessorEditor::followGameFlag (bool catLevel)
{
    // The stored game flag counts only at the cat level, so leaving that level ends the game here
    // even if the flag is still set.
    const bool stateSaysGame = catLevel && zorvel::stateFlag (audioProcessor.apvts.state, StateKey::gyrabbleMode);
    if (stateSaysGame == gyrabbleMode)
        return;

    // Comes before the page rule, which asks currentLevel() and so depends on the game flag. With
    // the game over, SPARKS becomes MAIN.
    gameLevel.followGameFlag (stateSaysGame);

    // The page follows, and with it the score button, the page accents and the tooltips of the level.
    page = PageRules::afterLevelChange (page, currentLevel());
    refreshPageVisibility();
    repaint();
}

void ZorvelAudioProcessorEditor::refreshDualityButton()
{
    const bool on = PolledParameters::isOn (polled.sparkDuality);
    // The parameter decides the toggle state; without a notification the update is not taken for a
    // click.
    dualityButton.setToggleState (on, juce::dontSendNotification);
    const juce::String text = dualityButton.getToggleState() ? "DUALITY ON" : "DUALITY";
    if (dualityButton.getButtonText() != text)
        dualityButton.setButtonText (text);
}

void ZorvelAudioProcessorEditor::stepLevelFade (bool catLevelAtTickStart)
{
    if (! levelFade.needsStep (catLevelAtTickStart))
        return;

    // Read again because the steps since the start of the tick, or another thread, may have
    // changed the level.
    const bool catLevelNow = audioProcessor.whiskelModeActive.load();
    const auto step = levelFade.step (catLevelNow);

    if (step.knobMixMoved)
        applyCatKnobMix (levelFade.knobMix);

    if (step.fadeMoved)
    {
        repaint();
        // Only the orb's bounds are updated during the fade, which spares a complete layout at
        // every step.
        orb.setBounds (orbBounds (getWidth(), getHeight(), levelFade.fade));
    }

    // A negative value means no cue, so 0 is a valid request.
    if (step.cueRequest >= 0)
        audioProcessor.postCueRequest (step.cueRequest);
    // Starting a running timer again replaces its period; 0 or less keeps the present one.
    if (step.newTimerPeriodMs > 0)
        startTimer (step.newTimerPeriodMs);
}
