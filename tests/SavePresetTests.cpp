/*
 * Drives the preset save dialog and checks what ends up on disk. The first test hands typed text
 * straight to the name cleaner; the others go through a MenuRig, whose prompts and warnings record
 * what was asked and shown. Their path is the same: open the dialog, answer the prompt, then look
 * into the rig's folder. Recorded warnings pile up within a test, so the expected counts run on
 * from one step to the next.
 */
#include "MenuTestSupport.h"

using namespace zorvel;
using namespace zorvel::menus;
using zorvel::test::MenuRig;

TEST (SavePreset, NamesBecomeSafeFileNames)
{
    const auto eAcute = juce::String::charToString (0xe9);
    // Two limits are probed. A plain name is cut at 128 characters, so 200 become 128. Two-byte
    // letters reach the byte limit first: 128 of them plus the 5 bytes of ".wskl" would make 261.
    const auto longName = juce::String::repeatedString ("n", 200);
    const auto wideName = juce::String::repeatedString (eAcute, 128); // 256 bytes of UTF-8

    struct Case { juce::String typed, expected; };
    const Case cases[] = {
        { "  Big Drop  ", "Big Drop" },
        { "a/b:c", "abc" },
        { "\"#@,;:<>*^|?\\/", fallbackPresetName }, // only illegal characters
        { "     ", fallbackPresetName },
        { "", fallbackPresetName },
        { ".hidden", "hidden" },            // never a hidden file
        { "..", fallbackPresetName },
        { " . .x", "x" },
        { "../../escape", "escape" },
        { "~", "~" },                        // kept, and saved inside the folder (below)
        { "~/x", "~x" },
        { juce::String ("tab") + juce::String::charToString (9) + "new" + juce::String::charToString (10) + "line", "tabnewline" },
        { longName, longName.substring (0, 128) },
        { wideName, juce::String::repeatedString (eAcute, 125) }, // 250 bytes + ".wskl" = 255
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed.toStdString());
        // The extension goes in with the name because its bytes count towards the 255 allowed for
        // the whole file name.
        const auto name = presetNameFromTyped (c.typed, ".wskl");
        EXPECT_EQ (name, c.expected);
        EXPECT_LE ((name + ".wskl").getNumBytesAsUTF8(), 255u);
    }
}

TEST (SavePreset, ThePromptOfEachLevel)
{
    MenuRig rig;
    for (auto level : { Level::base, Level::cat, Level::game })
    {
        rig.setLevel (level);
        rig.controller->showSavePresetDialog();
        ASSERT_FALSE (rig.prompts.asked.empty());
        // The rig is shared by the three levels, so the newest prompt is the one that belongs to
        // this level.
        const auto& prompt = rig.prompts.asked.back();
        const juce::String name = presetLevelInfo (level).product;
        EXPECT_EQ (prompt.title, "Save " + name + " Preset");
        EXPECT_EQ (prompt.message, "Name the preset. It will be saved to Documents/Brimvale Audio/Zorvel/Presets.");
        EXPECT_EQ (prompt.fieldLabel, "Preset name:");
        EXPECT_EQ (prompt.initialText, name + " Preset");
        EXPECT_EQ (prompt.confirmButton, "Save");
        EXPECT_EQ (prompt.cancelButton, "Cancel");
        // The prompt is cancelled before the next level opens its own.
        rig.prompts.answer (false, {});
    }
}

TEST (SavePreset, SavesIntoTheFolderAndNeverOverwrites)
{
    MenuRig rig;
    rig.setLevel (Level::cat);
    rig.set ("dropTime", 3.25f);

    // Through the menu's save item.
    rig.open();
    rig.choose (MenuId::savePreset);
    rig.prompts.answer (true, "  Big Drop  ");
    const auto saved = rig.folder.getChildFile ("Big Drop.wskl");
    ASSERT_TRUE (saved.existsAsFile());
    EXPECT_TRUE (rig.warnings.shown.empty());
    // Kept for the comparison after the second attempt. dropTime goes from 3.25 to 7 in between,
    // so the refused save has different settings to write.
    const auto original = saved.loadFileAsString();

    // The same name again: refused with the box, the file as it was.
    rig.set ("dropTime", 7.0f);
    rig.controller->showSavePresetDialog();
    rig.prompts.answer (true, "Big Drop");
    ASSERT_EQ (rig.warnings.shown.size(), 1u);
    EXPECT_EQ (rig.warnings.shown[0].title, "Whiskel Preset Exists");
    EXPECT_EQ (rig.warnings.shown[0].message, "A preset with that name already exists. Choose a different name.");
    EXPECT_EQ (saved.loadFileAsString(), original);

    // Names of nothing but illegal characters save under the fallback, with the level's extension.
    rig.controller->showSavePresetDialog();
    rig.prompts.answer (true, "???");
    // The fallback name is the same for all levels; only the extension comes from the level set
    // above.
    EXPECT_TRUE (rig.folder.getChildFile ("Zorvel Preset.wskl").existsAsFile());

    // "~" stays a name inside the folder, never the home folder.
    rig.controller->showSavePresetDialog();
    rig.prompts.answer (true, "~");
    // (joined as text here too: the class library reads a child "~..." as the home folder)
    EXPECT_TRUE (juce::File (rig.folder.getFullPathName() + "/~.wskl").existsAsFile());
    EXPECT_FALSE (rig.home.path().getChildFile (".wskl").exists());

    // A folder of the name cannot be saved over.
    rig.folder.getChildFile ("Taken.wskl").createDirectory();
    rig.controller->showSavePresetDialog();
    rig.prompts.answer (true, "Taken");
    // A directory does not count as an existing preset, so this attempt ends in the general
    // failure message instead of the duplicate one. The count of 2 also shows that the two saves
    // before it raised no warning.
    ASSERT_EQ (rig.warnings.shown.size(), 2u);
    EXPECT_EQ (rig.warnings.shown[1].title, "Whiskel Preset");
    EXPECT_EQ (rig.warnings.shown[1].message, "The preset could not be saved.");
    EXPECT_TRUE (rig.folder.getChildFile ("Taken.wskl").isDirectory());
}

TEST (SavePreset, CancellingWritesNothingButTheFactoryPresets)
{
    MenuRig rig;
    rig.setLevel (Level::game);
    rig.controller->showSavePresetDialog();

    // Opening the dialog wrote the level's 34 factory presets.
    const auto before = regularFilesBelow (rig.folder, [] (const char*) { return true; }).size();
    // Counted with the dialog already open, so the factory files are not mistaken for something
    // the cancel wrote.
    EXPECT_GE (before, 34);
    rig.prompts.answer (false, "Should not exist");
    EXPECT_EQ (regularFilesBelow (rig.folder, [] (const char*) { return true; }).size(), before);
    EXPECT_TRUE (rig.warnings.shown.empty());
}

// An answer can arrive when the controller that asked is already deleted. The callback has to
// notice that before it touches the controller, and then drop the name without saving or warning.
TEST (SavePreset, AnAnswerAfterTheWindowClosedIsIgnored)
{
    MenuRig rig;
    rig.setLevel (Level::cat);
    rig.controller->showSavePresetDialog();
    rig.host.gone = true;
    rig.controller.reset();

    rig.prompts.answer (true, "Late");
    EXPECT_FALSE (rig.folder.getChildFile ("Late.wskl").exists());
    EXPECT_TRUE (rig.warnings.shown.empty());
}
