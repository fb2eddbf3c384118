/*
 * Checks the preset folder as it ends up on disk: factory presets written on demand, presets
 * hidden or shown by level, legacy folders copied in, and the low-level writers beneath. All tests
 * but the first work in a temporary home, where they lay out files, call a getter or a helper, and
 * then inspect contents and hidden marks. Marks are read either from a recorder installed for the
 * scope or from the real .hidden lists. The migration runs once per process, whichever test
 * triggers it, so tests that depend on its results call it directly rather than through a getter.
 */
#include "PresetTestSupport.h"
#include "TestSupport.h"
#include "processor/PluginProcessor.h"
#include "persistence/PresetFolder.h"
#include "persistence/SafeFiles.h"
#include "persistence/SafeXml.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using zorvel::PresetLevel;

namespace
{
// One row of expectations per preset level, so that the loops below hold the levels to the same
// rules.
struct LevelCase
{
    PresetLevel level;
    // Has no leading dot; the file name check adds it.
    const char* extension;
    const char* product;
    // An exact count, so adding or removing an embedded preset means changing it here. The hidden
    // list test further down repeats the 34 of the cat level as a literal.
    int count;
    // The mark expected on files of this level once its own getter has run.
    bool hidden;
};

const LevelCase levels[] = {
    { PresetLevel::base, "zrvel", "Zorvel", 10, false },
    { PresetLevel::cat, "wskl", "Whiskel", 34, true },
    { PresetLevel::game, "gyrb", "Gyrabble", 34, true },
};

// Lets the loops reach the three separate static getters through a level value. A value outside
// the enumerators gives an empty File, which cannot equal the expected folder.
juce::File callGetter (PresetLevel level)
{
    switch (level)
    {
        case PresetLevel::base: return ZorvelAudioProcessor::getZorvelPresetDirectory();
        case PresetLevel::cat:  return ZorvelAudioProcessor::getWhiskelPresetDirectory();
        case PresetLevel::game: return ZorvelAudioProcessor::getGyrabblePresetDirectory();
    }
    return {};
}

// Searches subfolders too. Tests expect 0 after successful and refused writes alike, since a
// temporary must be either moved into place or removed.
int leftoverTemporaries (const juce::File& folder)
{
    return folder.findChildFiles (juce::File::findFiles, true, "*.partial-*").size();
}

// Creates the parent first so that callers can name nested paths directly. The ASSERT needs a void
// function and leaves only this helper: a failed write is reported, but the calling test carries
// on.
void write (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithText (text));
}
} // namespace

TEST (PresetFolder, FactoryListsMatchTheEmbeddedPresets)
{
    for (const auto& c : levels)
    {
        const auto table = zorvel::factoryPresets (c.level);
        ASSERT_EQ (table.size, c.count) << c.product;

        // Starts empty for each level. Names are compared ignoring case because two that differ
        // only in case would be the same file on some file systems.
        juce::StringArray seen;
        for (const auto& entry : table)
        {
            const juce::String name (entry.fileName);
            EXPECT_TRUE (name.endsWith (juce::String (".") + c.extension)) << name;
            EXPECT_FALSE (seen.contains (name, true)) << name << " twice, ignoring case";
            seen.add (name);

            // Each entry names an embedded preset of its own level.
            const auto bytes = zorvel::test::embeddedBytes (entry.resourceName);
            // Stops the test here, as the parsing and attribute checks below make no sense without
            // bytes.
            ASSERT_GT (bytes.getSize(), 0u) << entry.resourceName;
            const auto xml = zorvel::parseUntrustedXml (bytes.toString());
            ASSERT_NE (xml, nullptr) << name;
            EXPECT_TRUE (xml->hasTagName ("PARAMETERS"));
            EXPECT_EQ (xml->getStringAttribute ("product"), c.product) << name;
            EXPECT_EQ (xml->getNumChildElements(), 137) << name;

            // Matching ignores case but not the level: an upper-cased name is still recognised for
            // its own level, while the unchanged name is refused for the other two.
            EXPECT_TRUE (zorvel::isFactoryPresetFileName (name.toUpperCase(), c.level)) << name;
            for (const auto& other : levels)
                if (other.level != c.level)
                {
                    EXPECT_FALSE (zorvel::isFactoryPresetFileName (name, other.level)) << name;
                }
        }
    }
    EXPECT_FALSE (zorvel::isFactoryPresetFileName ("Sub Quake", PresetLevel::base)) << "the extension is part of the name";
}

// Places two obstacles before the first call, a user's file under the name of entry 0 and a folder
// under that of entry 1, and expects the getter to fill in the rest around them. Each level gets a
// fresh home, so files written for one cannot satisfy the checks of another.
TEST (PresetFolder, GettersWriteMissingFactoryPresetsAndNeverOverwrite)
{
    for (const auto& c : levels)
    {
        zorvel::test::ScopedTemporaryHome home;
        // Takes the marks instead of a .hidden list, which would otherwise be one more file in the
        // count further down.
        zorvel::test::RecordingHiddenFlags flags;
        // The getters take no flags argument, so the recorder is put in place for the scope. Being
        // declared last, this object is destroyed before the recorder it was given.
        const zorvel::ScopedPresetHiddenFileFlags useFlags (flags);

        const auto folder = zorvel::presetFolderLocation();
        const auto table = zorvel::factoryPresets (c.level);
        const auto userOwned = folder.getChildFile (table.entries[0].fileName);
        const auto blockedByFolder = folder.getChildFile (table.entries[1].fileName);
        write (userOwned, "my own sound");
        // Gives the blocking folder some content. It is not counted as a file later, so the base
        // level with its 10 entries ends with 9 files: the user's one and 8 written presets.
        blockedByFolder.getChildFile ("inside").createDirectory();

        EXPECT_EQ (callGetter (c.level), folder) << c.product;
        EXPECT_EQ (folder, home.path().getChildFile ("Documents/Brimvale Audio/Zorvel/Presets"));

        for (int i = 0; i < table.size; ++i)
        {
            const auto file = folder.getChildFile (table.entries[i].fileName);
            if (i == 0)
            {
                EXPECT_EQ (file.loadFileAsString(), "my own sound") << "a user's file is never overwritten";
            }
            else if (i == 1)
            {
                EXPECT_TRUE (file.isDirectory()) << "a folder in the way is left alone";
            }
            else
            {
                EXPECT_EQ (zorvel::test::fileBytes (file), zorvel::test::embeddedBytes (table.entries[i].resourceName)) << file.getFileName();
            }

            if (i != 1)
            {
                // markOf gives 1 for hidden, 0 for shown and -1 for a file that was never marked.
                // Entry 0 is included because a user's file is marked by its level just like a
                // factory one.
                EXPECT_EQ (flags.markOf (file), c.hidden ? 1 : 0) << file.getFileName();
            }
        }

        // Only this level's presets were written.
        EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, "*").size(), table.size - 1) << c.product;

        // A deleted factory preset comes back at the next call.
        const auto deleted = folder.getChildFile (table.entries[2].fileName);
        ASSERT_TRUE (deleted.deleteFile());
        callGetter (c.level);
        EXPECT_EQ (zorvel::test::fileBytes (deleted), zorvel::test::embeddedBytes (table.entries[2].resourceName));
        EXPECT_EQ (leftoverTemporaries (folder), 0);
    }
}

// Runs the three getters in turn over one tree. After each call the files of that level have their
// mark, and those of levels not yet called still read -1, which shows that a getter touches only
// its own extension.
TEST (PresetFolder, VisibilityFollowsTheLevelInTheWholeTree)
{
    zorvel::test::ScopedTemporaryHome home;
    zorvel::test::RecordingHiddenFlags flags;
    const zorvel::ScopedPresetHiddenFileFlags useFlags (flags);

    const auto folder = zorvel::presetFolderLocation();
    const auto userBase = folder.getChildFile ("Mine/Deeper/Kick.zrvel");
    const auto userCat = folder.getChildFile ("Mine/Purr.wskl");
    const auto shoutingCat = folder.getChildFile ("LOUD.WSKL");
    const auto userGame = folder.getChildFile ("Games/Level.gyrb");
    const auto notAPreset = folder.getChildFile ("Mine/readme.txt");
    for (const auto& f : { userBase, userCat, shoutingCat, userGame, notAPreset })
        write (f, "x");
    flags.setHidden (userBase, true); // hidden by the user
    // Drops the test's own call from the record, so that what is recorded from here on comes from
    // the getters.
    flags.calls.clear();

    ZorvelAudioProcessor::getZorvelPresetDirectory();
    EXPECT_EQ (flags.markOf (userBase), 0) << "the base getter shows every base preset";
    EXPECT_EQ (flags.markOf (userCat), -1);
    EXPECT_EQ (flags.markOf (userGame), -1);

    ZorvelAudioProcessor::getWhiskelPresetDirectory();
    EXPECT_EQ (flags.markOf (userCat), 1) << "also in user folders";
    EXPECT_EQ (flags.markOf (shoutingCat), 1) << "the extension is matched ignoring case";
    EXPECT_EQ (flags.markOf (userBase), 0);
    EXPECT_EQ (flags.markOf (userGame), -1);

    ZorvelAudioProcessor::getGyrabblePresetDirectory();
    EXPECT_EQ (flags.markOf (userGame), 1);
    EXPECT_EQ (flags.markOf (notAPreset), -1);

    // No file was renamed or moved to hide it.
    for (const auto& f : { userBase, userCat, shoutingCat, userGame, notAPreset })
        EXPECT_TRUE (f.existsAsFile()) << f.getFullPathName();
}

// Calls the migration directly with its own target and recorder, which makes the result
// independent of whether a getter has already used up the one run per process.
TEST (PresetFolder, MigrationCopiesLegacyPresetsWithoutReplacingAnything)
{
    zorvel::test::ScopedTemporaryHome home;
    zorvel::test::RecordingHiddenFlags flags;

    const auto documents = home.path().getChildFile ("Documents/Brimvale Audio");
    const auto presets = zorvel::presetFolderLocation();
    const auto sameButCase = documents.getChildFile ("zorvel/Presets");
    const auto legacy = documents.getChildFile ("Whiskel/Presets");
    presets.createDirectory();

    // Needs a file system that tells case apart. On one that does not, this would be the target
    // folder itself, and the check that Lower.zrvel is absent would fail.
    write (sameButCase.getChildFile ("Lower.zrvel"), "lower-case folder");
    write (legacy.getChildFile ("Purr.wskl"), "purr");
    write (legacy.getChildFile ("Sub/Folder/Kick.zrvel"), "kick");
    write (legacy.getChildFile (".Secret.wskl"), "hidden file");
    write (juce::File (legacy.getFullPathName() + "/~odd/Tilde.wskl"), "tilde"); // not getChildFile: "~" means home there
    write (legacy.getChildFile ("Game.gyrb"), "game");
    write (legacy.getChildFile ("Taken.wskl"), "legacy copy");
    // Same name on both sides with different text, so the content shows which one survived.
    write (presets.getChildFile ("Taken.wskl"), "already here");
    write (legacy.getChildFile ("EmptyFolder.wskl"), "replaces an empty folder");
    // An empty folder gives way to the copy, whereas the one below, which has a subfolder, must
    // stay.
    presets.getChildFile ("EmptyFolder.wskl").createDirectory();
    write (legacy.getChildFile ("FullFolder.wskl"), "blocked");
    presets.getChildFile ("FullFolder.wskl/inside").createDirectory();

    zorvel::migrateLegacyPresetFolders (presets, flags);

    // The path is relative to the target folder, and mark is a markOf value. Kick.zrvel expects -1
    // because the migration hides cat presets but leaves base presets unmarked.
    struct Expect { const char* path; const char* content; int mark; };
    const Expect expected[] = {
        { "Purr.wskl", "purr", 1 },
        { "Sub/Folder/Kick.zrvel", "kick", -1 },
        { ".Secret.wskl", "hidden file", 1 },
        { "~odd/Tilde.wskl", "tilde", 1 },
        { "Taken.wskl", "already here", 1 },
        { "EmptyFolder.wskl", "replaces an empty folder", 1 },
    };
    for (const auto& e : expected)
    {
        const auto target = juce::File (presets.getFullPathName() + "/" + e.path);
        EXPECT_EQ (target.loadFileAsString(), e.content) << e.path;
        EXPECT_EQ (flags.markOf (target), e.mark) << e.path;
    }

    EXPECT_TRUE (presets.getChildFile ("FullFolder.wskl").isDirectory()) << "a folder with content blocks the copy";
    // The mark does not depend on the copy: this name is hidden although nothing could be copied
    // to it.
    EXPECT_EQ (flags.markOf (presets.getChildFile ("FullFolder.wskl")), 1);
    EXPECT_FALSE (presets.getChildFile ("Game.gyrb").exists()) << "game presets are not migrated";
    EXPECT_FALSE (presets.getChildFile ("Lower.zrvel").exists()) << "the folder that differs only in case is never read";
    EXPECT_FALSE (home.path().getChildFile ("odd").exists());
    EXPECT_EQ (leftoverTemporaries (presets), 0);

    // The sources are left as they were.
    EXPECT_EQ (legacy.getChildFile ("Purr.wskl").loadFileAsString(), "purr");
    EXPECT_EQ (legacy.getChildFile ("Game.gyrb").loadFileAsString(), "game");
}

// The run is counted per process and not per home, so a new temporary home does not bring it back.
// Late.wskl appears only after the run is spent, and only a second migration could copy it.
TEST (PresetFolder, MigrationRunsOncePerProcess)
{
    zorvel::test::ScopedTemporaryHome home;
    zorvel::test::RecordingHiddenFlags flags;
    const zorvel::ScopedPresetHiddenFileFlags useFlags (flags);

    ZorvelAudioProcessor::getZorvelPresetDirectory(); // whatever ran before, the migration has run now
    const auto legacy = home.path().getChildFile ("Documents/Brimvale Audio/Whiskel/Presets");
    write (legacy.getChildFile ("Late.wskl"), "late");

    ZorvelAudioProcessor::getWhiskelPresetDirectory();
    EXPECT_FALSE (zorvel::presetFolderLocation().getChildFile ("Late.wskl").exists());
}

TEST (PresetFolder, NewFilesAreWrittenWholeOrNotAtAll)
{
    zorvel::test::ScopedTemporaryHome home;
    const auto folder = home.path().getChildFile ("target");
    folder.createDirectory();
    // The array holds 11 bytes with its terminator; passing 10 as the size keeps the null out of
    // the file.
    const char bytes[] = "0123456789";

    const auto fresh = folder.getChildFile ("Fresh.wskl");
    EXPECT_TRUE (zorvel::writeNewFile (fresh, bytes, 10));
    EXPECT_EQ (fresh.loadFileAsString(), "0123456789");

    EXPECT_FALSE (zorvel::writeNewFile (fresh, "other", 5)) << "never replaces";
    EXPECT_EQ (fresh.loadFileAsString(), "0123456789");

    const auto dangling = folder.getChildFile ("Dangling.wskl");
    // File::exists follows links and so reports a dangling one as absent. A writer relying on it
    // would write through the link and create "nowhere", which is why both the result and that
    // path are checked.
    ASSERT_EQ (::symlink (folder.getChildFile ("nowhere").getFullPathName().toRawUTF8(), dangling.getFullPathName().toRawUTF8()), 0);
    EXPECT_FALSE (zorvel::writeNewFile (dangling, bytes, 10)) << "a link, even a dangling one, is something";
    EXPECT_FALSE (folder.getChildFile ("nowhere").exists());

    // The parent folder is not created on the way; a missing one makes the write fail.
    EXPECT_FALSE (zorvel::writeNewFile (folder.getChildFile ("missing/File.wskl"), bytes, 10));
    EXPECT_TRUE (zorvel::copyToNewFile (fresh, folder.getChildFile ("Copy.wskl")));
    EXPECT_EQ (folder.getChildFile ("Copy.wskl").loadFileAsString(), "0123456789");

    EXPECT_EQ (leftoverTemporaries (folder), 0);
}

// Uses the real flags, which keep one .hidden list per folder with one file name per line. The
// list may hold lines of other programs or of the user, so edits must add or remove single names
// and keep the rest, blank lines included, in order.
TEST (HiddenFiles, DotHiddenListKeepsEveryOtherLine)
{
    zorvel::test::ScopedTemporaryHome home;
    const auto folder = home.path().getChildFile ("presets");
    const auto a = folder.getChildFile ("A.wskl"), b = folder.getChildFile ("B.wskl");
    write (a, "a");
    write (b, "b");
    const auto list = folder.getChildFile (".hidden");
    ASSERT_EQ (zorvel::SystemHiddenFileFlags::listFileFor (a), list);
    write (list, "Somebody else's file\n\n# a note\n");

    zorvel::SystemHiddenFileFlags flags;
    EXPECT_FALSE (flags.isHidden (a));
    flags.setHidden (a, true);
    flags.setHidden (a, true); // no second entry
    flags.setHidden (b, true);
    EXPECT_TRUE (flags.isHidden (a));
    EXPECT_EQ (list.loadFileAsString(), "Somebody else's file\n\n# a note\nA.wskl\nB.wskl\n");

    // A list that already says so is not rewritten.
    const auto written = list.getLastModificationTime();
    juce::Thread::sleep (20);
    flags.setHidden (b, true);
    EXPECT_EQ (list.getLastModificationTime(), written);

    // Takes out the line for A alone; B and the three foreign lines stay where they were.
    flags.setHidden (a, false);
    EXPECT_FALSE (flags.isHidden (a));
    EXPECT_TRUE (flags.isHidden (b));
    EXPECT_EQ (list.loadFileAsString(), "Somebody else's file\n\n# a note\nB.wskl\n");

    // Our own names gone and nothing else left: the list goes too.
    list.deleteFile();
    // The old list was deleted first, so this name is the only content. Removing it leaves
    // nothing, and the file has to disappear rather than remain empty.
    flags.setHidden (a, true);
    flags.setHidden (a, false);
    EXPECT_FALSE (list.exists());

    // The files themselves are never renamed or touched.
    EXPECT_EQ (a.loadFileAsString(), "a");
    EXPECT_EQ (b.loadFileAsString(), "b");

    // A name that cannot be a line of the list is left alone.
    const auto odd = folder.getChildFile ("two\nlines.wskl");
    write (odd, "odd");
    // Written out, this name would turn into two entries, "two" and "lines.wskl", neither of which
    // names the file.
    flags.setHidden (odd, true);
    EXPECT_FALSE (list.exists());
}

namespace
{
// Lives outside the test because the writer hook is a plain function pointer and cannot capture a
// local.
int hiddenListWrites = 0;

// Stands in for the temporary file writer and counts the writes meant for a .hidden list,
// recognised by the prefix of the temporary's name. It then passes the data to the real writer, so
// presets and lists still reach the disk and presets are not counted.
bool countingListWrites (const juce::File& temporary, const void* data, size_t size)
{
    if (temporary.getFileName().startsWith ("..hidden.partial-"))
        ++hiddenListWrites;
    return zorvel::writeTemporaryFile (temporary, data, size);
}
} // namespace

// Guards against rewriting a list once per file. The cat getter has 300 user and 34 factory names
// to hide in the main folder and 50 in Mine, so marking them singly would take 384 writes instead
// of 2.
TEST (PresetFolder, EachFoldersHiddenListIsWrittenOncePerGetter)
{
    zorvel::test::ScopedTemporaryHome home;
    const zorvel::ScopedTemporaryFileWriter counting (&countingListWrites);
    const auto folder = zorvel::presetFolderLocation();
    for (int i = 0; i < 300; ++i)
        write (folder.getChildFile ("User " + juce::String (i) + ".wskl"), "x");
    for (int i = 0; i < 50; ++i)
        write (folder.getChildFile ("Mine/Mine " + juce::String (i) + ".wskl"), "x");

    // The counter outlives the test, so it is reset before each measured stretch.
    hiddenListWrites = 0;
    ZorvelAudioProcessor::getWhiskelPresetDirectory();
    EXPECT_EQ (hiddenListWrites, 2) << "one list in the folder, one in its subfolder";

    juce::StringArray listed;
    listed.addLines (folder.getChildFile (".hidden").loadFileAsString());
    listed.removeEmptyStrings();
    // The 50 names in Mine are absent here because they belong to the list of their own folder.
    EXPECT_EQ (listed.size(), 300 + 34);
    EXPECT_TRUE (listed.contains ("User 299.wskl"));
    EXPECT_TRUE (listed.contains (zorvel::factoryPresets (PresetLevel::cat).entries[0].fileName));
    EXPECT_TRUE (zorvel::SystemHiddenFileFlags().isHidden (folder.getChildFile ("Mine/Mine 49.wskl")));

    // Nothing to change: nothing written. Other levels leave the cat lists alone.
    hiddenListWrites = 0;
    ZorvelAudioProcessor::getWhiskelPresetDirectory();
    // This writes the base presets, but they are to be shown and no list names them, so no list
    // has to change.
    ZorvelAudioProcessor::getZorvelPresetDirectory();
    EXPECT_EQ (hiddenListWrites, 0);
    ZorvelAudioProcessor::getGyrabblePresetDirectory();
    // The new game presets all go into the main folder and its list grows in one write. Mine holds
    // no game files, so its list is not touched.
    EXPECT_EQ (hiddenListWrites, 1);
}

// Opening a pipe that has no writer can wait forever, and /dev/zero never reaches an end. Both are
// placed where presets, legacy presets and .hidden lists are expected, so code that opens such a
// path without checking its type would hang.
TEST (PresetFolder, PipesAndLinksToDevicesNeverBlockAGetter)
{
    zorvel::test::ScopedTemporaryHome home;
    const auto presets = zorvel::presetFolderLocation();
    const auto legacy = home.path().getChildFile ("Documents/Brimvale Audio/Whiskel/Presets");
    const auto zero = juce::File ("/dev/zero");
    // Creates the parent folder first, as mkfifo does not, and returns whether the pipe was made.
    const auto fifo = [] (const juce::File& f) { f.getParentDirectory().createDirectory(); return ::mkfifo (f.getFullPathName().toRawUTF8(), 0600) == 0; };

    for (const auto& f : { presets.getChildFile ("Pipe.wskl"), presets.getChildFile ("Pipes/.hidden"), legacy.getChildFile ("Pipe.wskl"), legacy.getChildFile ("Pipe.zrvel") })
        ASSERT_TRUE (fifo (f)) << f.getFullPathName();
    for (const auto& f : { presets.getChildFile ("Zero.gyrb"), presets.getChildFile ("Zeros/.hidden"), legacy.getChildFile ("Zero.wskl"), legacy.getChildFile ("Zero.zrvel") })
    {
        f.getParentDirectory().createDirectory();
        ASSERT_TRUE (zero.createSymbolicLink (f, true)) << f.getFullPathName();
    }
    write (presets.getChildFile ("Pipes/Mine.wskl"), "x");
    write (presets.getChildFile ("Zeros/Mine.gyrb"), "x");
    write (legacy.getChildFile ("Fine.wskl"), "fine");

    // The real flags are needed here, because reading and writing the .hidden lists is part of
    // what could block.
    zorvel::SystemHiddenFileFlags flags;
    EXPECT_LT (zorvel::test::millisecondsFor ([&] { zorvel::migrateLegacyPresetFolders (presets, flags); }), 2000.0);
    EXPECT_EQ (presets.getChildFile ("Fine.wskl").loadFileAsString(), "fine");
    // Pipe.wskl is left out because the target folder already has a pipe of that name from the
    // setup.
    for (auto* name : { "Pipe.zrvel", "Zero.wskl", "Zero.zrvel" })
        EXPECT_FALSE (presets.getChildFile (name).exists()) << name << ": only regular files are copied";

    for (auto level : { PresetLevel::base, PresetLevel::cat, PresetLevel::game })
        EXPECT_LT (zorvel::test::millisecondsFor ([&] { callGetter (level); }), 2000.0) << (int) level;

    // Pipes and devices are no presets to hide, and a list that is no regular file is left alone.
    EXPECT_TRUE (flags.isHidden (presets.getChildFile ("Fine.wskl")));
    EXPECT_FALSE (flags.isHidden (presets.getChildFile ("Pipe.wskl")));
    EXPECT_FALSE (flags.isHidden (presets.getChildFile ("Zero.gyrb")));
    // An ordinary cat preset, yet it stays unhidden: the list that would have to name it is a
    // pipe, and that is neither read nor replaced.
    EXPECT_FALSE (flags.isHidden (presets.getChildFile ("Pipes/Mine.wskl")));
    EXPECT_FALSE (flags.isHidden (presets.getChildFile ("Zeros/Mine.gyrb")));
    EXPECT_TRUE (presets.getChildFile ("Zeros/.hidden").isSymbolicLink());
    struct stat info;
    // lstat examines the entry itself without opening it or following a link, so the check cannot
    // block on the pipe.
    ASSERT_EQ (::lstat (presets.getChildFile ("Pipes/.hidden").getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_TRUE (S_ISFIFO (info.st_mode));
}
