#pragma once

#include "controls/OrbAudition.h"
#include "controls/ZorvAboutOverlay.h"
#include "controls/ZorvDragButton.h"
#include "controls/ZorvGyrabbleOverlay.h"
#include "controls/ZorvIconButton.h"
#include "controls/ZorvLogo.h"
#include "controls/ZorvMiniDisplay.h"
#include "controls/ZorvPopupLookAndFeel.h"
#include "controls/ZorvSparkOverlay.h"
#include "editor/AuditionAnimation.h"
#include "editor/DelayStereoMorph.h"
#include "editor/EditorGameView.h"
#include "editor/EditorLayout.h"
#include "editor/EditorMenuHost.h"
#include "editor/KnobSet.h"
#include "editor/LevelFade.h"
#include "editor/PolledParameters.h"
#include "editor/SharedInterfaceLook.h"
#include "editor/WindowPainter.h"
#include "menus/DisplayMenu.h"
#include "menus/HostDrag.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

class ZorvelAudioProcessor;

/** The instrument's window. It is where the pieces meet: the sixty knobs of the knob
    table, the page rules, the layout function, the window painter with its cached
    background, the level cross-fade and the rules of its tick each live in their own
    file; the window builds the widgets, wires their callbacks, applies what the pieces
    decide and runs the tick that follows the processor (it registers no listener of
    its own). Everything that must outlive a closed window lives in the processor's
    state tree, read back when the window opens. Message thread only. */
class ZorvelAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   public juce::Timer
{
public:
    using Page = zorvel::editor::Page;
    static constexpr int baseWidth = zorvel::editor::baseWindowWidth;
    static constexpr int baseHeight = zorvel::editor::baseWindowHeight;

    explicit ZorvelAudioProcessorEditor (ZorvelAudioProcessor&);
    ~ZorvelAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    //==============================================================================
    /** Sets the window to 100, 150 or 200 % (anything else is 100) and keeps the choice in the state tree. */
    void applyUiScale (int percent);

    /** The one page change: the page the level allows, the orb's eyes reset, the page shown. */
    void setPage (Page page);

    /** Shows the current page's knobs and widgets for the level and hides the rest; lays
        the window out again and restores the stacking of buttons and overlays. */
    void refreshPageVisibility();

    /** Takes the orb's eyes away unless an eye animation or the delay morph runs. */
    void resetOrbEyes();

    /** Previous (below 0) or next page at the cat level; nothing below it. */
    void cyclePage (int direction);

    /** The logo's and the arrows' click: OUTPUT from MAIN, MAIN from anywhere else. */
    void toggleMainOutputPage();

    /** Shows the four MICROMOD knobs of the selected source (on the MICROMOD page). */
    void refreshMicroSource();

    /** Opens the page menu at the navigation button. */
    void showPageNavigationMenu();

    /** A page menu's result: the chosen page by the rule of the level at that moment. */
    static void handlePageMenuResult (juce::Component::SafePointer<ZorvelAudioProcessorEditor>, const std::vector<Page>& pages,
                                      int result);

    /** Gives every knob the cat-head blend and the base level's hover opacity for it. */
    void applyCatKnobMix (float mix);

    /** The tick's glow step: the modulation routing lights the knobs it reaches. */
    void updateModulationGlows();

    /** The stacking every layout ends with: logo, the page buttons, the title and
        navigation button, the spark and game overlays, the score button when shown, and
        the about overlay on top (with the keyboard focus) while it is open. */
    void restoreZOrder();

    /** The timer period of the level (16 ms at the cat and game levels, 100 ms below). */
    void restartTimerForLevel();

    zorvel::Level currentLevel() const;
    zorvel::editor::WindowLook windowLook() const;

    //==============================================================================
    // The window in motion (PluginEditorMotion.cpp).
    void switchLevelFromOutputKnob (bool on);
    void requestDelayStereoMode (bool stereo);
    void refreshDelayButtons();
    void applyDelayStereoVisibility();
    void updateDelayStereoAnimation();
    void togglePingPong();
    void toggleFreeSync();
    void startAuditionEyeAnimation();
    /** A preset hover's audition: the eyes and decoration sparks only. */
    void startHoverAuditionAnimation();
    void updateAuditionEyeAnimation();
    /** Every knob back to its primary parameter. */
    void resetAllAlternateModes();
    void openAboutOverlay();

    //==============================================================================
    // The display menu and the host drag (PluginEditorMenus.cpp).
    void showDisplayMenu();
    void prepareHostDrag();
    void beginHostDrag();
    /** The save item of the display menu: the name prompt of the level. */
    void showSavePresetDialog();
    /** The Output control shows its alternate exactly when it has one and the level flag is on. */
    void syncOutputKnobToLevel();
    /** The window opening: the display menu and the host drag connected to the real seams. */
    void openMenus();
    /** The window closing: an audition of a menu still open is undone on the processor alone. */
    void closeMenus();

    //==============================================================================
    // The game level (PluginEditorGame.cpp).
    /** The Output knob's right-click at the game level: leaves the game. */
    void leaveGyrabbleFromOutputKnob();
    /** The display menu's game item and its switches (the menu has written the state key). */
    void setGyrabbleModeFromMenu (bool on);
    void setGyrabbleVoiceoversOn (bool on);
    void setGyrabbleScoreboardOn (bool on);
    /** After the menu's Init at the game level, and after a game preset was chosen. */
    void gyrabblePatchInitialised();
    void gyrabblePresetLoaded();
    void toggleSparkDuality();
    void randomiseGyrabbleFromOrb();
    void importGyrabbleHighScores();
    void updateGyrabbleLeaderboard();
    void updateGyrabbleScoreDisplay();
    void randomiseGyrabbleKnobColours();
    void resetGyrabbleKnobColours();
    void promptForGyrabblePlayerName();
    bool handleGyrabbleSparkCollision (juce::Point<float> position, juce::Point<float>& velocity, int burstId);
    void scoreGyrabbleBurst (int burstId);
    /** An audition throws a burst of sparks (large at the cat's eyes' full strength). */
    void gyrabbleBurstThrown (int burstId, bool large);
    void updateGyrabbleVisuals();
    /** The game level's colour of a knob's outline, when it gives the knob one. */
    std::optional<juce::Colour> gyrabbleKnobColour (int knob) const;

    //==============================================================================
    ZorvelAudioProcessor& audioProcessor;

private:
    /** Held while the window is built: the knobs and the read-back read the state tree, which a
        host thread may replace at the same moment (a state restore takes this lock too). */
    std::optional<juce::ScopedLock> constructionLock;
    zorvel::editor::SharedInterfaceLook interfaceLook;
    zorvel::editor::PolledParameters polled;

public:
    zorvel::editor::WindowPainter painter;
    zorvel::editor::KnobSet knobs;

    ZorvLogo logo;
    OrbAudition orb;
    ZorvMiniDisplay miniDisplay;
    ZorvIconButton noDropButton;
    ZorvDragButton dragButton;
    ZorvIconButton pawPrevButton;
    ZorvIconButton pawNextButton;
    ZorvIconButton navLeftButton;
    ZorvIconButton navRightButton;
    ZorvAboutOverlay aboutOverlay;
    ZorvSparkOverlay sparkOverlay;
    ZorvGyrabbleOverlay gyrabbleOverlay;
    juce::TooltipWindow tooltipWindow { this, 1000 };
    ZorvPopupLookAndFeel popupLookAndFeel { 14.0f };
    ZorvPopupLookAndFeel compactPopupLookAndFeel { 12.0f };
    juce::Random auditionRandom;
    juce::Label pageTitleLabel;
    juce::TextButton navButton;
    juce::ComboBox filterTypeBox;
    juce::ComboBox microModSourceBox;
    juce::TextButton pingPongButton { "PING PONG" };
    juce::TextButton freeSyncButton { "FREE" };
    juce::TextButton dualityButton { "DUALITY" };
    juce::TextButton scoreButton { "00000000" };
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> filterTypeAttachment;

    //==============================================================================
    // Interface and game state.
    Page page = Page::MAIN;
    int uiScalePercent = 100;
    int microModSource = 0;
    zorvel::editor::LevelFade levelFade;   // whiskelFade, its target, the knob faces' blend
    int whiskelReturnPage = 0;
    bool eyeAnimationActive = false;
    int glowTick = 0;
    bool sparksOn = true, gyrabbleVoiceoversOn = true, gyrabbleScoreboardOn = true;
    int gyrabbleCurrentScore = 0, gyrabbleDisplayedScore = 0;
    int gyrabbleHighScoreEventCount = 0;
    juce::String gyrabblePlayerName;
    bool gyrabbleMode = false;
    juce::Random gyrabbleRandom;

    //==============================================================================
    // Motion
    zorvel::editor::DelayStereoMorph delayMorph;   // the DELAY page's mono/stereo faces
    zorvel::editor::AuditionEyes auditionEyes;     // the frames of the orb's eye animation
    /** The eyes of the twelve delay knobs blink in a colour, or go out. */
    void flashVisibleCatEyes (juce::Colour colour, bool on);
    /** A stereo delay knob's own outline: its game colour at the game level, else the accent. */
    juce::Colour stereoKnobOutline (int knob) const;
    /** The eyes, and at the cat level a burst; `scoring` lets the game judge the burst. */
    void startAuditionAnimation (bool scoring);

    bool dragRequested = false;

    //==============================================================================
    // Display menu and host drag. Declared after the mini display and the drag button they
    // point at, so they go first; the look-and-feel is shared with a menu still on screen.
    std::shared_ptr<ZorvPopupLookAndFeel> displayMenuLookAndFeel = std::make_shared<ZorvPopupLookAndFeel> (14.0f);
    zorvel::controls::AlertTextPromptDialog menuPrompts;
    zorvel::menus::AlertWarningMessages menuWarnings;
    zorvel::menus::ProcessorDropExporter dropExporter { audioProcessor };
    zorvel::menus::JuceFileDragPerformer fileDrag { dragButton };
    zorvel::editor::EditorMenuHost menuHost { *this };
    std::optional<zorvel::menus::HostDragController> hostDrag;      // built by openMenus (menuHost.connect)
    std::optional<zorvel::menus::DisplayMenuController> displayMenu;

    //==============================================================================
    // Game level
    // The game's state is the GameLevel's. gyrabbleMode, the voice-over and scoreboard
    // switches and the score, player and jackpot count above are the window's copies of
    // it (what the menus and the page rules read), kept up to date by the game's calls
    // and by every tick.
    friend class zorvel::editor::EditorGameView;

    /** Asks for a player name (the score button's click); a real alert window unless a
        test puts its own answer here. */
    zorvel::game::NamePromptFunction askForPlayerName = zorvel::editor::alertWindowNamePrompt (scoreButton);
    zorvel::editor::EditorGameView gameView { *this };
    zorvel::game::GameLevel gameLevel { audioProcessor, gameView, gameView, gameView.namePrompt() };

    /** The window opening: the game level reads its state back, the leaderboard feeds the
        about overlay, the score button shows the score. */
    void openGameLevel();
    /** The window's copies of the game's switches, score, player and count. */
    void copyGameValues();

private:
    void buildWidgets();
    void installCallbacks();
    void mirrorAlternate (int knobA, int knobB, bool on);
    void syncAlternates (bool catLevel);
    void followLevel (bool catLevel);
    void followGameFlag (bool catLevel);
    void refreshDualityButton();
    void stepLevelFade (bool catLevelAtTickStart);
    void setOrbGameLook (bool game);
    void clearSparks();
    static void setKnobAlternate (DualModeKnob&, bool on);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZorvelAudioProcessorEditor)
};
