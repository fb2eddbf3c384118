#pragma once

#include "PresetTestSupport.h"
#include "TestSupport.h"
#include "menus/DisplayMenu.h"
#include "menus/ZorvHoverMenuItem.h"
#include "persistence/PresetFolder.h"
#include "persistence/ScoreGuard.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

/** A processor with a private home, a window that records what the menus ask of it, and seams
    that catch the menu, the prompts and the warnings instead of showing them. */
namespace zorvel::test
{
/** The window as the menus see it: its page rule is the window's (base level: MAIN or OUTPUT;
    SPARKS only in the game), every other call is recorded. */
struct FakeMenuHost final : public menus::DisplayMenuHost
{
    explicit FakeMenuHost (ZorvelAudioProcessor& p) : processor (p) {}

    int currentPage() const override { return page; }
    bool isGameMode() const override { return game; }
    bool sparksOn() const override { return sparks; }
    bool voiceoversOn() const override { return voiceovers; }
    bool scoreboardOn() const override { return scoreboard; }
    int uiScalePercent() const override { return scale; }
    juce::Component* menuTarget() override { return nullptr; }

    void setPage (int p) override
    {
        record ("setPage " + juce::String (p));
        if (! processor.whiskelModeActive.load() && p != page::main && p != page::output)
            p = page::main;
        if (p == page::sparks && ! game)
            p = page::output;
        page = p;
    }

    void syncOutputKnobToLevel() override { record ("syncOutputKnob"); }
    void resetAllAlternateModes() override { record ("resetAlternates"); }
    void setSparksOn (bool on) override { sparks = on; record (on ? "sparks on" : "sparks off"); }
    void setVoiceoversOn (bool on) override { voiceovers = on; record (on ? "voiceovers on" : "voiceovers off"); }
    void setScoreboardOn (bool on) override { scoreboard = on; record (on ? "scoreboard on" : "scoreboard off"); }
    void applyUiScale (int percent) override { scale = percent; record ("scale " + juce::String (percent)); }
    void showAboutOverlay() override { record ("about"); }
    void setGameMode (bool on) override { record (on ? "enter game" : "leave game"); }
    void reloadGameValues (const menus::GameValues& values) override { reloaded.push_back (values); record ("reload"); }
    void gamePatchInitialised() override { record ("game init"); }
    void gamePresetChosen() override { record ("game preset"); }
    void startHoverAuditionAnimation() override { ++eyeAnimations; record ("eyes"); }

    void record (const juce::String& call)
    {
        EXPECT_FALSE (gone) << "the menus called the window after it closed: " << call;
        calls.add (call);
    }

    bool called (const juce::String& call) const { return calls.contains (call); }

    ZorvelAudioProcessor& processor;
    int page = page::main;
    bool game = false, sparks = true, voiceovers = true, scoreboard = true;
    int scale = 100;
    int eyeAnimations = 0;
    bool gone = false; // set while the window is being destroyed
    std::vector<menus::GameValues> reloaded;
    juce::StringArray calls;
};

/** Answers prompts on demand. */
struct FakePrompts final : public controls::TextPromptDialog
{
    void ask (const controls::TextPrompt& prompt, controls::TextPromptAnswer answer) override
    {
        asked.push_back (prompt);
        pending = std::move (answer);
    }

    /** Answers the open prompt (confirmed with the text, or cancelled). */
    void answer (bool confirmed, const juce::String& text)
    {
        ASSERT_TRUE (pending != nullptr);
        auto callback = std::move (pending);
        pending = nullptr;
        callback (confirmed, text);
    }

    std::vector<controls::TextPrompt> asked;
    controls::TextPromptAnswer pending;
};

struct FakeWarnings final : public menus::WarningMessages
{
    struct Shown { juce::String title, message; juce::Component* associated; };

    void showWarning (const juce::String& title, const juce::String& message, juce::Component* associated) override
    {
        shown.push_back ({ title, message, associated });
    }

    std::vector<Shown> shown;
};

/** One row of a walked menu. */
struct MenuRow
{
    int id;
    juce::String text;
    bool ticked, enabled, submenu, separator;
};

/** The menu's rows, top level only. */
inline std::vector<MenuRow> rowsOf (const juce::PopupMenu& menu)
{
    std::vector<MenuRow> rows;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        rows.push_back ({ item.itemID, item.text, item.isTicked, item.isEnabled, item.subMenu != nullptr, item.isSeparator });
    }
    return rows;
}

/** The submenu of the item with this text at the top of the menu, or null. */
inline const juce::PopupMenu* submenuOf (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == text)
            return it.getItem().subMenu.get();
    return nullptr;
}

/** The hover item of an id anywhere in the menu, or null. */
inline ZorvHoverMenuItem* hoverItemOf (const juce::PopupMenu& menu, int id)
{
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().itemID == id)
            return dynamic_cast<ZorvHoverMenuItem*> (it.getItem().customComponent.get());
    return nullptr;
}

/** The id of the item with this title anywhere in the menu, or 0. */
inline int idOf (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().text == text && it.getItem().subMenu == nullptr)
            return it.getItem().itemID;
    return 0;
}

inline juce::String presetText (const char* product, const juce::String& params, const juce::String& attributes = {})
{
    return juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PARAMETERS product=\"") + product + "\"" + attributes
         + ">" + params + "</PARAMETERS>\n";
}

inline juce::String paramText (const char* id, float value)
{
    return juce::String ("<PARAM id=\"") + id + "\" value=\"" + juce::String (value) + "\"/>";
}

/** Stop requests raised since the last look, whose counter `seen` keeps. */
inline int takeStopRequests (ZorvelAudioProcessor& p, juce::uint64& seen)
{
    const auto now = p.stopRequestId.load();
    const int count = (int) (now - seen);
    seen = now;
    p.stopRequested.store (false);
    return count;
}

/** Everything a menu test needs; the processor starts at the base level. */
struct MenuRig
{
    MenuRig()
    {
        folder.createDirectory();
        makeController();
    }

    ~MenuRig()
    {
        host.gone = true;
        controller.reset();
    }

    void makeController()
    {
        controller = std::make_unique<menus::DisplayMenuController> (
            p, host, look,
            [this] (juce::PopupMenu menu, const juce::PopupMenu::Options&, std::function<void (int)> result)
            {
                shown = std::move (menu);
                callback = std::move (result);
            },
            prompts, warnings);
    }

    /** Puts processor and window at a level, as the level switch and the game entry leave them. */
    void setLevel (Level level)
    {
        p.whiskelModeActive.store (level != Level::base);
        setStateValue (p.apvts.state, StateKey::gyrabbleMode, level == Level::game);
        setStateValue (p.apvts.state, StateKey::whiskelMode, level != Level::base);
        host.game = level == Level::game;
    }

    /** Opens the menu as a right-click does; the shown menu and its callback are caught. */
    const juce::PopupMenu& open()
    {
        callback = nullptr;
        controller->showDisplayMenu();
        EXPECT_TRUE (callback != nullptr);
        return *shown;
    }

    /** Closes the open menu with the id, as the class library calls the result once. */
    void choose (int id)
    {
        ASSERT_TRUE (callback != nullptr);
        auto result = std::move (callback);
        callback = nullptr;
        result (id);
    }

    /** Moves the mouse onto the item of the id. */
    void hover (int id)
    {
        ASSERT_TRUE (shown.has_value());
        auto* item = hoverItemOf (*shown, id);
        ASSERT_NE (item, nullptr) << "no hover item " << id;
        item->mouseEnter (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f,
                                            0.0f, item, item, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1,
                                            false));
    }

    void hover (const juce::String& title) { hover (idOf (*shown, title)); }

    juce::File write (const juce::String& relative, const juce::String& text) const
    {
        auto f = folder.getChildFile (relative);
        f.getParentDirectory().createDirectory();
        f.replaceWithText (text, false, false, nullptr);
        return f;
    }

    /** A preset of the level whose drop time tells it apart. */
    juce::File preset (const juce::String& relative, float dropTime, const juce::String& attributes = {}) const
    {
        const auto extension = asciiLowerCase (relative.fromLastOccurrenceOf (".", true, false));
        const char* product = extension == ".wskl" ? "Whiskel" : extension == ".gyrb" ? "Gyrabble" : "Zorvel";
        return write (relative, presetText (product, paramText ("dropTime", dropTime), attributes));
    }

    float value (const char* id) const { return p.apvts.getRawParameterValue (id)->load(); }

    void set (const char* id, float real)
    {
        auto* parameter = p.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (real));
    }

    /** Audition and stop requests raised since the last look. */
    int takeAuditions() { return p.auditionRequested.exchange (false) ? 1 : 0; }
    int takeStops() { return takeStopRequests (p, stopsSeen); }

    ScopedTemporaryHome home;
    RecordingHiddenFlags flags;
    ScopedPresetHiddenFileFlags useFlags { flags };
    ZorvelAudioProcessor p;
    juce::File folder = presetFolderLocation();
    FakeMenuHost host { p };
    FakePrompts prompts;
    FakeWarnings warnings;
    std::shared_ptr<juce::LookAndFeel> look = std::make_shared<juce::LookAndFeel_V4>();
    std::unique_ptr<menus::DisplayMenuController> controller;
    std::optional<juce::PopupMenu> shown;
    std::function<void (int)> callback;
    juce::uint64 stopsSeen = 0;
};
} // namespace zorvel::test
