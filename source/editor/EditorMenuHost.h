#pragma once

#include "controls/TextPromptDialog.h"
#include "menus/DisplayMenuHost.h"
#include "menus/HostDrag.h"
#include "menus/MenuSeams.h"

class ZorvelAudioProcessorEditor;

namespace zorvel::editor
{
/** What the display menu and the host drag go through to reach the screen, the user and the
    operating system. The window connects the real ones; tests connect fakes. */
struct MenuSeamSet
{
    menus::MenuShower showMenu;
    controls::TextPromptDialog& prompts;
    menus::WarningMessages& warnings;
    menus::DropExporter& exporter;
    menus::FileDragPerformer& fileDrag;
};

/** The window as the display menu, the preset browser and the save dialog see it: its page,
    switches and size are read from the window, and what the menus ask for is done by the
    window's own functions (pages, the Output control, the about overlay, the audition's eyes,
    the game level). Owned by the window, which it must not outlive. Message thread only. */
class EditorMenuHost final : public menus::DisplayMenuHost
{
public:
    explicit EditorMenuHost (ZorvelAudioProcessorEditor& window);

    /** (Re)builds the window's menu controller and host-drag controller on these seams. An
        audition of a menu still open on the old controller is undone first. The seams must
        outlive the window. */
    void connect (const MenuSeamSet& seams);

    int currentPage() const override;
    bool isGameMode() const override;
    bool sparksOn() const override;
    bool voiceoversOn() const override;
    bool scoreboardOn() const override;
    int uiScalePercent() const override;
    juce::Component* menuTarget() override;

    void setPage (int page) override;
    void syncOutputKnobToLevel() override;
    void resetAllAlternateModes() override;

    void setSparksOn (bool on) override;
    void setVoiceoversOn (bool on) override;
    void setScoreboardOn (bool on) override;
    void applyUiScale (int percent) override;

    void showAboutOverlay() override;
    void setGameMode (bool on) override;
    void reloadGameValues (const menus::GameValues& values) override;
    void gamePatchInitialised() override;
    void gamePresetChosen() override;
    void startHoverAuditionAnimation() override;

private:
    ZorvelAudioProcessorEditor& editor;

    JUCE_DECLARE_NON_COPYABLE (EditorMenuHost)
};
} // namespace zorvel::editor
