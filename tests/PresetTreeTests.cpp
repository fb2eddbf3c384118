#include "MenuTestSupport.h"
#include "menus/PresetTree.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace zorvel;
using namespace zorvel::menus;

namespace
{
/** A private folder standing in for the preset folder. */
struct TreeRig
{
    test::ScopedTemporaryHome home;
    juce::File folder = home.path().getChildFile ("Presets");

    TreeRig() { folder.createDirectory(); }

    juce::File add (const juce::String& relative, size_t bytes = 40) const
    {
        auto file = folder.getChildFile (relative);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (juce::String::repeatedString ("x", (int) bytes), false, false, nullptr);
        return file;
    }

    PresetTree tree (Level level) const { return classifyPresetFiles (folder, scanPresetFiles (folder, level), level); }

    juce::String relative (const juce::File& f) const { return f.getRelativePathFrom (folder); }

    juce::StringArray relatives (const std::vector<juce::File>& files) const
    {
        juce::StringArray names;
        for (const auto& f : files)
            names.add (relative (f));
        return names;
    }
};

juce::StringArray titles (const juce::PopupMenu& menu)
{
    juce::StringArray texts;
    for (const auto& row : test::rowsOf (menu))
        texts.add (row.text);
    return texts;
}

LoadMenu load (const TreeRig& rig, Level level)
{
    return buildLoadMenu (rig.tree (level), nullptr);
}
} // namespace

TEST (PresetTree, FactoryListsFactoryFoldersAndUserFolders)
{
    TreeRig rig;
    rig.add ("midnight yowl.wskl");                     // a factory name in another case, at the top
    rig.add ("Deeper/Midnight Yowl.wskl");              // the same name one folder down: a user preset
    rig.add ("factory presets/Old/Deep.wskl");          // a factory folder in any case, however deep
    rig.add ("Factory Presets 2/Second.wskl");          // a numbered factory folder is its own group
    rig.add ("  Factory Presets 10 /Tenth.wskl");       // trimmed, named as the folder is
    rig.add ("Factory Presets Extra/Extra.wskl");       // not a factory folder
    rig.add ("Mine.wskl");
    rig.add ("Mine.WSKL");                              // the extension in any case; a second file
    rig.add ("Other level.zrvel");                      // presets of other levels never appear
    rig.add ("Folder/ /Blank.wskl");                    // a blank folder name is dropped

    const auto tree = rig.tree (Level::cat);

    std::map<juce::String, juce::StringArray> groups;
    for (const auto& [name, files] : tree.factoryGroups)
        groups[name] = rig.relatives (files);

    EXPECT_EQ (groups.size(), 3u);
    EXPECT_EQ (groups["Factory Presets"], juce::StringArray ("factory presets/Old/Deep.wskl", "midnight yowl.wskl"));
    EXPECT_EQ (groups["Factory Presets 2"], juce::StringArray ("Factory Presets 2/Second.wskl"));
    EXPECT_EQ (groups["Factory Presets 10"], juce::StringArray ("  Factory Presets 10 /Tenth.wskl"));

    EXPECT_EQ (rig.relatives (tree.user.files), juce::StringArray ("Mine.WSKL", "Mine.wskl"));
    ASSERT_EQ (tree.user.children.size(), 3u);
    EXPECT_EQ (rig.relatives (tree.user.children.at ("Deeper").files), juce::StringArray ("Deeper/Midnight Yowl.wskl"));
    EXPECT_EQ (rig.relatives (tree.user.children.at ("Factory Presets Extra").files),
               juce::StringArray ("Factory Presets Extra/Extra.wskl"));
    EXPECT_EQ (rig.relatives (tree.user.children.at ("Folder").files), juce::StringArray ("Folder/ /Blank.wskl"));
    EXPECT_TRUE (tree.user.children.at ("Folder").children.empty());

    // A factory name of another level is a user preset at this one.
    rig.add ("Sub Quake.wskl");
    EXPECT_EQ (rig.tree (Level::cat).user.files.size(), 3u);
    EXPECT_EQ (rig.tree (Level::base).factoryGroups.count ("Factory Presets"), 0u);
}

TEST (PresetTree, OrdersPresetsNaturallyAndFoldersByCodePoint)
{
    TreeRig rig;
    for (auto* name : { "Kick 10.wskl", "kick 2.wskl", "Kick  3.wskl", "Snare.wskl", "-Dash.wskl", "b.wskl", "B.wskl" })
        rig.add (name);
    for (auto* name : { "alpha/x.wskl", "Zeta/x.wskl", "Folder 2/x.wskl", "Folder 10/x.wskl" })
        rig.add (name);

    auto menu = load (rig, Level::cat);
    const auto* user = test::submenuOf (menu.menu, "User Presets");
    ASSERT_NE (user, nullptr);

    // Presets first (natural, case ignored; equal names ordered by exact name), then folders
    // by code point (upper case before lower, "Folder 10" before "Folder 2").
    EXPECT_EQ (titles (*user), juce::StringArray ({ "-Dash", "B", "b", "kick 2", "Kick  3", "Kick 10", "Snare", "Folder 10",
                                                    "Folder 2", "Zeta", "alpha" }));

    // Groups: "Factory Presets" first, then numbers in their order.
    EXPECT_TRUE (groupComesBefore ("Factory Presets", "Factory Presets 2"));
    EXPECT_TRUE (groupComesBefore ("Factory Presets 2", "Factory Presets 10"));
    EXPECT_FALSE (groupComesBefore ("Factory Presets 10", "Factory Presets 2"));
    EXPECT_TRUE (groupComesBefore ("Factory Presets", "Aardvark"));
    EXPECT_TRUE (groupComesBefore ("Factory Presets 2", "factory presets 2")); // a tie: the exact names decide

    // Presets equal ignoring case and blank runs: exact name, then path, so ids never move.
    const juce::File a ("/p/one/Kick.wskl"), b ("/p/two/Kick.wskl"), c ("/p/KICK.wskl");
    EXPECT_TRUE (presetComesBefore (a, b));
    EXPECT_FALSE (presetComesBefore (b, a));
    EXPECT_TRUE (presetComesBefore (c, a));
}

TEST (PresetTree, IdsRunThroughUserPresetsThenFactoryGroups)
{
    TreeRig rig;
    for (int i = 0; i < 10; ++i)
        rig.add ("Factory Presets/F" + juce::String (i) + ".wskl");
    const auto u1 = rig.add ("Top.wskl");
    const auto u2 = rig.add ("A/Inner.wskl");
    const auto u3 = rig.add ("A/B/Deepest.wskl");

    auto menu = load (rig, Level::cat);
    ASSERT_EQ (menu.presets.size(), 13u);

    // Depth-first in menu order: the folder's presets, then its subfolders.
    EXPECT_EQ (menu.presets[0], u1);
    EXPECT_EQ (menu.presets[1], u2);
    EXPECT_EQ (menu.presets[2], u3);
    for (size_t i = 3; i < 13; ++i)
        EXPECT_TRUE (menu.presets[i].getParentDirectory().getFileName() == "Factory Presets");

    EXPECT_EQ (titles (menu.menu), juce::StringArray ("Factory Presets", "User Presets"));
    EXPECT_EQ (test::idOf (menu.menu, "Top"), 1000);
    EXPECT_EQ (test::idOf (menu.menu, "Deepest"), 1002);
    EXPECT_EQ (test::idOf (menu.menu, "F0"), 1003);
    EXPECT_EQ (test::idOf (menu.menu, "F9"), 1012);

    // Each item is a hover item whose title is its label, with the audition tooltip.
    auto* item = test::hoverItemOf (menu.menu, 1001);
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (item->text, "Inner");
    EXPECT_EQ (item->getTooltip(), "Mouse over to audition; click to load.");
    EXPECT_FALSE (item->ticked);
}

TEST (PresetTree, PlaceholdersWhenNothingIsThere)
{
    const auto placeholderOf = [] (const juce::PopupMenu& loadMenu, const juce::String& submenu)
    {
        const auto* sub = test::submenuOf (loadMenu, submenu);
        return sub != nullptr ? test::rowsOf (*sub) : std::vector<test::MenuRow> {};
    };

    {
        TreeRig rig;
        rig.folder.deleteRecursively(); // a missing folder yields no files
        auto menu = load (rig, Level::game);
        EXPECT_TRUE (menu.presets.empty());
        const auto factory = placeholderOf (menu.menu, "Factory Presets");
        const auto user = placeholderOf (menu.menu, "User Presets");
        ASSERT_EQ (factory.size(), 1u);
        ASSERT_EQ (user.size(), 1u);
        EXPECT_EQ (factory[0].id, 900);
        EXPECT_EQ (user[0].id, 901);
        EXPECT_EQ (factory[0].text, "No presets");
        EXPECT_FALSE (factory[0].enabled);
        EXPECT_FALSE (user[0].enabled);
    }
    {
        TreeRig rig;
        rig.add ("Factory Presets 3/Only.gyrb");
        auto menu = load (rig, Level::game);
        EXPECT_EQ (titles (menu.menu), juce::StringArray ("Factory Presets 3", "User Presets"));
        const auto user = placeholderOf (menu.menu, "User Presets");
        ASSERT_EQ (user.size(), 1u);
        EXPECT_EQ (user[0].id, 901);
        EXPECT_EQ (test::idOf (menu.menu, "Only"), 1000);
    }
}

TEST (PresetTree, ScansOnlyPlainFilesOfAPresetsSizeAndNeverFollowsLinks)
{
    TreeRig rig;
    const auto kept = rig.add ("Kept.wskl");
    rig.add ("Large.wskl", maxPresetFileBytes() + 1);
    rig.add ("Just fits.wskl", maxPresetFileBytes());

    // A link cycle, a link to a file and a link to a big tree outside, a pipe.
    const auto cycle = rig.folder.getChildFile ("Loop");
    ASSERT_EQ (::symlink (rig.folder.getFullPathName().toRawUTF8(), cycle.getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink (kept.getFullPathName().toRawUTF8(), rig.folder.getChildFile ("Link.wskl").getFullPathName().toRawUTF8()), 0);
    const auto outside = rig.home.path().getChildFile ("Outside");
    for (int i = 0; i < 50; ++i)
        outside.getChildFile ("o" + juce::String (i) + ".wskl").create();
    ASSERT_EQ (::symlink (outside.getFullPathName().toRawUTF8(), rig.folder.getChildFile ("Out").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::mkfifo (rig.folder.getChildFile ("Pipe.wskl").getFullPathName().toRawUTF8(), 0600), 0);

    std::vector<juce::File> files;
    const auto ms = test::millisecondsFor ([&] { files = scanPresetFiles (rig.folder, Level::cat); });
    EXPECT_LT (ms, 1000.0);
    EXPECT_EQ (rig.relatives (files), juce::StringArray ("Just fits.wskl", "Kept.wskl"));
}

TEST (PresetTree, LabelsDropControlCharacters)
{
    TreeRig rig;
    rig.add (juce::String ("Bell") + juce::String::charToString (0x0a) + "Fall.wskl");
    rig.add (juce::String ("Sub") + juce::String::charToString (0x1b) + "/x.wskl");

    auto menu = load (rig, Level::cat);
    const auto* user = test::submenuOf (menu.menu, "User Presets");
    ASSERT_NE (user, nullptr);
    EXPECT_EQ (titles (*user), juce::StringArray ("BellFall", "Sub"));
}
