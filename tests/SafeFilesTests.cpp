/*
 * Checks that a write which cannot finish leaves the old file as it was and no temporary file
 * beside it. The first test calls the file functions directly; the other two go through the mode
 * setting and the hidden list, using OwnFiles to create both, attempt a change and compare.
 * Failure comes from a substituted writer that stops half-way, or from a small tmpfs filled to the
 * last byte. A ScopedTemporaryHome has to exist before OwnFiles, because the paths are worked out
 * when OwnFiles is constructed.
 */
#include "TestSupport.h"
#include "processor/PluginProcessor.h"
#include "persistence/HiddenFiles.h"
#include "persistence/SafeFiles.h"
#include "persistence/UserFolders.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace
{
/** A disk that fills up half-way through the write, as a full one does. */
bool diskFullHalfWay (const juce::File& temporary, const void* data, size_t size)
{
    // Half of the data really reaches the temporary file before false is returned, so the caller
    // has a partial file to clean up.
    juce::FileOutputStream out (temporary);
    out.write (data, size / 2);
    out.flush();
    return false;
}

int leftoverTemporaries (const juce::File& folder)
{
    return folder.findChildFiles (juce::File::findFiles, true, "*.partial-*", juce::File::FollowSymlinks::no).size();
}

/** The two small files a full disk used to empty: the mode file and a ".hidden" list. */
struct OwnFiles
{
    juce::File mode = ZorvelAudioProcessor::getPersistentModeSettingsFile();
    // Declared before list, listed and unlisted, whose initialisers use it; members are
    // initialised in declaration order.
    juce::File presets = zorvel::UserFolders::documents().getChildFile ("presets");
    juce::File list = presets.getChildFile (".hidden");
    juce::File listed = presets.getChildFile ("A.wskl"), unlisted = presets.getChildFile ("B.wskl");

    void create()
    {
        ZorvelAudioProcessor::savePersistentCatModeSetting (true);
        presets.createDirectory();
        listed.replaceWithText ("a");
        unlisted.replaceWithText ("b");
        zorvel::SystemHiddenFileFlags().setHidden (listed, true);
    }

    /** Rewrites the mode file and adds a name to the list. */
    void tryToChange()
    {
        ZorvelAudioProcessor::savePersistentCatModeSetting (false);
        zorvel::SystemHiddenFileFlags().setHidden (unlisted, true);
    }

    void expectUnchanged (const char* what) const
    {
        EXPECT_EQ (mode.loadFileAsString(), "Whiskel") << what;
        EXPECT_EQ (list.loadFileAsString(), "A.wskl\n") << what;
        EXPECT_EQ (leftoverTemporaries (mode.getParentDirectory()), 0) << what;
        EXPECT_EQ (leftoverTemporaries (presets), 0) << what;
    }
};
} // namespace

TEST (SafeFiles, ReplacingWritesEverythingOrLeavesTheOldFile)
{
    zorvel::test::ScopedTemporaryHome home;
    const auto folder = home.path().getChildFile ("files");
    folder.createDirectory();
    const auto file = folder.getChildFile ("file.txt");

    EXPECT_TRUE (zorvel::replaceFileSafely (file, juce::String ("first")));
    EXPECT_TRUE (zorvel::replaceFileSafely (file, juce::String ("second, longer")));
    EXPECT_EQ (file.loadFileAsString(), "second, longer");

    {
        // The substituted writer applies only inside this block; both the replacement and the new
        // file must fail without leaving a trace.
        const zorvel::ScopedTemporaryFileWriter full (&diskFullHalfWay);
        EXPECT_FALSE (zorvel::replaceFileSafely (file, juce::String ("third")));
        EXPECT_FALSE (zorvel::writeNewFile (folder.getChildFile ("new.txt"), "new", 3));
    }
    EXPECT_EQ (file.loadFileAsString(), "second, longer");
    EXPECT_FALSE (folder.getChildFile ("new.txt").exists());

    // A folder in the way, or no folder to write into, fails without leaving anything behind.
    const auto blocked = folder.getChildFile ("blocked");
    // A folder with something in it, which renaming a file onto it cannot replace.
    blocked.getChildFile ("inside").createDirectory();
    EXPECT_FALSE (zorvel::replaceFileSafely (blocked, juce::String ("x")));
    EXPECT_TRUE (blocked.isDirectory());
    EXPECT_FALSE (zorvel::replaceFileSafely (folder.getChildFile ("missing/file.txt"), juce::String ("x")));
    EXPECT_EQ (leftoverTemporaries (folder), 0);

    // A new empty file is made only where nothing stands, and never through a link.
    const auto dangling = folder.getChildFile ("dangling");
    // The link points at a file that does not exist. Opening it with plain creation would follow
    // it and create "nowhere", so the absence of that file is checked as well.
    ASSERT_TRUE (folder.getChildFile ("nowhere").createSymbolicLink (dangling, true));
    EXPECT_FALSE (zorvel::createNewEmptyFile (dangling));
    EXPECT_FALSE (folder.getChildFile ("nowhere").exists());
    EXPECT_FALSE (zorvel::createNewEmptyFile (file));
    EXPECT_EQ (file.loadFileAsString(), "second, longer");
    EXPECT_TRUE (zorvel::createNewEmptyFile (folder.getChildFile ("empty")));
    EXPECT_EQ (folder.getChildFile ("empty").getSize(), 0);
}

TEST (SafeFiles, AWriteThatFailsKeepsTheModeFileAndTheHiddenList)
{
    zorvel::test::ScopedTemporaryHome home;
    OwnFiles files;
    files.create();
    files.expectUnchanged ("before");

    // Installed only after create(), whose own writes have to succeed.
    const zorvel::ScopedTemporaryFileWriter full (&diskFullHalfWay);
    files.tryToChange();
    files.expectUnchanged ("a write that fails half-way");
}

TEST (SafeFiles, AFullFileSystemKeepsTheModeFileAndTheHiddenList)
{
    zorvel::test::ScopedTemporaryHome home;
    const auto path = home.path().getFullPathName();
    if (::mount ("tmpfs", path.toRawUTF8(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "a tmpfs cannot be mounted here (" << std::strerror (errno) << "); the failing write above stands in for it";

    // Declared after home, so it is destroyed first and the mount is gone before home is
    // destroyed. MNT_DETACH takes it off even while something in it is still in use.
    struct Unmount
    {
        juce::String path;
        ~Unmount() { ::umount2 (path.toRawUTF8(), MNT_DETACH); }
    } unmount { path };

    OwnFiles files;
    files.create();

    // Fill what is left of the file system.
    const auto filler = home.path().getChildFile ("filler");
    const int fd = ::open (filler.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE (fd, 0);
    const std::vector<char> block (4096, 'x');
    // Whole blocks go in until one fails, then single bytes use up any remainder too small for a
    // block.
    while (::write (fd, block.data(), block.size()) > 0) {}
    while (::write (fd, block.data(), 1) > 0) {}
    ::close (fd);
    EXPECT_FALSE (zorvel::writeNewFile (home.path().getChildFile ("probe"), "probe", 5)) << "the file system should be full";

    files.tryToChange();
    files.expectUnchanged ("a full file system");

    // Once there is room again, the writes go through.
    filler.deleteFile();
    // With the filler closed and deleted its space is free, and the same change now succeeds,
    // adding B.wskl after the name already listed.
    files.tryToChange();
    EXPECT_EQ (files.mode.loadFileAsString(), "Zorvel");
    EXPECT_EQ (files.list.loadFileAsString(), "A.wskl\nB.wskl\n");
}
