/*
 * Checks saving and loading of preset files, and the two init patches, through a real processor in
 * a temporary home folder. Most tests walk a table and build a new Rig for each row, so no file,
 * parameter or state value carries over from one case to the next. A case sets the level first,
 * because the level decides the extension, the product word and the root attributes. Results are
 * read from the bytes on disk, from the live parameter tree and from the patches kept for each
 * level.
 */
#include "PresetTestSupport.h"
#include "TestSupport.h"
#include "processor/PluginProcessor.h"
#include "persistence/PresetFiles.h"
#include "persistence/PresetFolder.h"
#include "persistence/SafeXml.h"
#include "persistence/ScoreGuard.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using zorvel::PresetLevel;

namespace
{
// The order of the members matters. The temporary home and the flag recorder are in place before
// the processor is built and the folder location is asked for. Destruction runs the other way
// round, so the processor goes while its home still exists.
struct Rig
{
    zorvel::test::ScopedTemporaryHome home;
    zorvel::test::RecordingHiddenFlags flags;
    zorvel::ScopedPresetHiddenFileFlags useFlags { flags };
    std::unique_ptr<ZorvelAudioProcessor> processor = std::make_unique<ZorvelAudioProcessor>();
    ZorvelAudioProcessor& p = *processor;
    juce::File folder = zorvel::presetFolderLocation();

    // The raw symlink and mkfifo calls in the tests do not create parent folders, so the preset
    // folder must exist from the start.
    Rig() { folder.createDirectory(); }

    // Sets both switches that make up a level: base is off and off, cat is on and off, game is on
    // and on. It loads no patch, so parameter values stay as they were.
    void setLevel (PresetLevel level)
    {
        p.whiskelModeActive.store (level != PresetLevel::base);
        p.apvts.state.setProperty ("gyrabbleMode", level == PresetLevel::game, nullptr);
    }

    // The raw value is in the parameter's own unit, not the normalised 0 to 1.
    float value (const char* id) { return p.apvts.getRawParameterValue (id)->load(); }

    // Takes a value in the parameter's own unit and goes through the normalised position, as a
    // host would. The stored value can therefore differ from the given one by float rounding.
    void set (const char* id, float real)
    {
        auto* prm = p.apvts.getParameter (id);
        prm->setValueNotifyingHost (prm->convertTo0to1 (real));
    }

    juce::File file (const juce::String& relative) const { return folder.getChildFile (relative); }

    // Creates missing subfolders, then writes UTF-8 without a byte-order mark and leaves line
    // endings as given. Tests that depend on exact bytes need that.
    juce::File write (const juce::String& relative, const juce::String& text) const
    {
        auto f = file (relative);
        f.getParentDirectory().createDirectory();
        f.replaceWithText (text, false, false, nullptr);
        return f;
    }

    // Static, so that a test can write the file before any processor exists.
    static juce::File modeFile() { return ZorvelAudioProcessor::getPersistentModeSettingsFile(); }
};

// The extension has no leading dot. The product is the word a saved file of that level carries in
// its root element.
struct LevelCase
{
    PresetLevel level;
    const char* extension;
    const char* product;
};

const LevelCase levels[] = {
    { PresetLevel::base, "zrvel", "Zorvel" },
    { PresetLevel::cat, "wskl", "Whiskel" },
    { PresetLevel::game, "gyrb", "Gyrabble" },
};

// The declaration uses single quotes and the lines end in a bare LF, unlike files the plug-in
// saves, so loading cannot depend on that exact layout. Extra attributes must bring their own
// leading space.
juce::String presetText (const char* product, const juce::String& children, const juce::String& extraAttributes = {})
{
    return juce::String ("<?xml version='1.0' encoding='UTF-8'?>\n<PARAMETERS product=\"") + product + "\"" + extraAttributes + ">"
         + children + "</PARAMETERS>\n";
}

// The value goes in as raw text without escaping, which lets tests write things such as "nan" or
// an overlong number.
juce::String param (const char* id, const juce::String& value)
{
    return juce::String ("<PARAM id=\"") + id + "\" value=\"" + value + "\"/>";
}

/** The same text, byte for byte, except that a value may differ by what the parameter's own
    round trip through its normalised position (a 32-bit float) moves it. */
void expectSamePresetText (ZorvelAudioProcessor& p, const juce::String& actual, const juce::String& expected, const juce::String& what)
{
    // Character count and byte count agree just for plain ASCII text. A failed ASSERT leaves this
    // helper but not the test that called it.
    ASSERT_EQ (actual.length(), actual.getNumBytesAsUTF8());
    juce::StringArray a, e;
    // Splitting at LF keeps the CR on each line and keeps blank lines as empty entries, so lines
    // that compare equal have equal endings too.
    a.addTokens (actual, "\n", {});
    e.addTokens (expected, "\n", {});
    ASSERT_EQ (a.size(), e.size()) << what;

    for (int i = 0; i < a.size(); ++i)
    {
        if (a[i] == e[i])
            continue;
        const auto id = e[i].fromFirstOccurrenceOf ("<PARAM id=\"", false, false).upToFirstOccurrenceOf ("\"", false, false);
        // A differing line that names no parameter, such as the root element, ends in a null
        // pointer here and fails. Differences are tolerated in parameter values alone.
        auto* prm = dynamic_cast<juce::RangedAudioParameter*> (p.apvts.getParameter (id));
        ASSERT_NE (prm, nullptr) << what << ": " << a[i] << " instead of " << e[i];
        // Everything up to and including "value=" must still be identical, so a different
        // identifier or attribute order is not excused.
        ASSERT_EQ (a[i].upToFirstOccurrenceOf ("value=", true, false), e[i].upToFirstOccurrenceOf ("value=", true, false)) << what;
        const auto valueOf = [] (const juce::String& line) { return line.fromFirstOccurrenceOf ("value=\"", false, false).getFloatValue(); };
        // Compares normalised positions, which makes one tolerance fit parameters of any range.
        // Neighbouring 32-bit floats just below 1 are about 6e-8 apart, so 3e-7 allows roughly
        // five steps.
        EXPECT_NEAR (prm->convertTo0to1 (valueOf (a[i])), prm->convertTo0to1 (valueOf (e[i])), 3.0e-7f) << what << ": " << a[i] << " instead of " << e[i];
    }
}

// Returns null when the file does not parse.
std::unique_ptr<juce::XmlElement> readXml (const juce::File& f)
{
    return juce::XmlDocument::parse (f);
}

// U+FEFF encoded as UTF-8. The explicit character pointer is needed because a plain char string
// given to juce::String has to be ASCII.
const juce::String byteOrderMark (juce::CharPointer_UTF8 ("\xef\xbb\xbf"));
} // namespace

//==============================================================================
TEST (PresetFiles, ValuesAreWrittenWithSixDecimalsAndNoNegativeZero)
{
    // Rounding comes before the sign and the trailing zeros are settled: 0.0000005001 rounds up to
    // 0.000001, while -0.0000004 rounds to zero and must lose its minus. Text is read as a number,
    // and whatever gives no finite number is written as 0.
    struct Case { juce::var value; const char* text; };
    const Case cases[] = {
        { 2.43, "2.43" }, { 20000.0, "20000" }, { 0.1234567, "0.123457" }, { -0.0000001, "0" }, { 3, "3" },
        { -0.75, "-0.75" }, { -0.0, "0" }, { -12.0, "-12" }, { -0.05, "-0.05" }, { -0.0000004, "0" },
        { 0.0000005001, "0.000001" }, { 1.5e-7, "0" }, { -20000.25, "-20000.25" }, { 1.0 / 3.0, "0.333333" },
        { std::numeric_limits<double>::quiet_NaN(), "0" }, { std::numeric_limits<double>::infinity(), "0" },
        { -std::numeric_limits<double>::infinity(), "0" }, { "2.5", "2.5" }, { "-0.000", "0" }, { "abc", "0" },
        { juce::var(), "0" }, { true, "1" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (zorvel::formatPresetValue (c.value), c.text) << c.value.toString();
}

// Pins the saved text down to line breaks and attribute order, so any change in the writer shows
// up here.
TEST (PresetFiles, SavedFilesHaveTheExactLayoutOfTheirLevel)
{
    const juce::String declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n";
    // A wrapped attribute line is indented by 12 spaces, the length of "<PARAMETERS " with its
    // space, so attributes line up below the first one.
    const juce::String indent = "\r\n            ";
    // Root differs by level in the two mode flags, in the name and number of the version attribute
    // and in the product. The game level adds the score token, the player token and the event
    // count.
    struct Case { PresetLevel level; juce::String root; };
    const Case cases[] = {
        { PresetLevel::base, "<PARAMETERS whiskelMode=\"0\" gyrabbleMode=\"0\" zorvelPresetVersion=\"7\" product=\"Zorvel\""
                             + indent + "presetFormatVersion=\"2\" valuePrecision=\"6\">\r\n" },
        { PresetLevel::cat, "<PARAMETERS whiskelMode=\"1\" gyrabbleMode=\"0\" whiskelPresetVersion=\"7\" product=\"Whiskel\""
                            + indent + "presetFormatVersion=\"2\" valuePrecision=\"6\">\r\n" },
        { PresetLevel::game, "<PARAMETERS whiskelMode=\"1\" gyrabbleMode=\"1\" gyrabblePresetVersion=\"2\" product=\"Gyrabble\""
                             + indent + "presetFormatVersion=\"2\" valuePrecision=\"6\" gyrabbleScoreToken=\"" + zorvel::encodeGyrabbleScore (4321) + "\""
                             + indent + "gyrabblePlayerToken=\"" + zorvel::encodeGyrabblePlayerName ("Purrcy")
                             + "\" gyrabbleHighScoreEventCount=\"3\">\r\n" },
    };

    for (const auto& c : cases)
    {
        Rig r;
        r.setLevel (c.level);
        r.set ("startPitch", 5.0f);
        r.set ("dropTime", 0.1234567f);
        // The game values are set at each level on purpose. The roots expected for base and cat
        // show that they are written at the game level alone.
        r.p.apvts.state.setProperty ("gyrabbleCurrentScore", 4321, nullptr);
        r.p.apvts.state.setProperty ("gyrabblePlayerName", "Purrcy", nullptr);
        r.p.apvts.state.setProperty ("gyrabbleHighScoreEventCount", 3, nullptr);
        // Keys of the live tree never reach a preset file.
        r.p.apvts.state.setProperty ("uiScalePercent", 150, nullptr);

        // The extension is not one of the plug-in's own. Saving replaces it with that of the
        // level.
        const auto target = r.file ("Layout.preset");
        ASSERT_TRUE (r.p.saveUserPreset (target));
        const auto written = target.withFileExtension (zorvel::presetLevelInfo (c.level).extension);
        const auto text = written.loadFileAsString();

        ASSERT_TRUE (text.startsWith (declaration + c.root)) << text.substring (0, 400);
        EXPECT_TRUE (text.endsWith ("\"/>\r\n</PARAMETERS>\r\n"));
        // With the CRLF pairs removed, any CR or LF that is left stood alone.
        EXPECT_FALSE (text.replace ("\r\n", "").containsAnyOf ("\r\n")) << "every line ends with CRLF";

        // One child per parameter, in byte order of the identifiers, "id" before "value".
        juce::StringArray lines;
        lines.addTokens (text.fromFirstOccurrenceOf (c.root, false, false).upToLastOccurrenceOf ("\r\n</PARAMETERS>", false, false), "\r\n", {});
        // Each of the two break characters splits on its own, so every CRLF leaves an empty entry
        // between two lines.
        lines.removeEmptyStrings();
        ASSERT_EQ (lines.size(), 137);
        juce::String previous;
        juce::StringPairArray values;
        for (const auto& line : lines)
        {
            ASSERT_TRUE (line.startsWith ("  <PARAM id=\"") && line.endsWith ("\"/>")) << line;
            const auto id = line.fromFirstOccurrenceOf ("id=\"", false, false).upToFirstOccurrenceOf ("\"", false, false);
            // Strictly ascending, so a repeated identifier fails as well. The first comparison is
            // against the empty string.
            EXPECT_LT (std::strcmp (previous.toRawUTF8(), id.toRawUTF8()), 0) << id;
            previous = id;
            values.set (id, line.fromFirstOccurrenceOf ("value=\"", false, false).upToFirstOccurrenceOf ("\"", false, false));
        }
        // Byte order puts capitals before small letters: "waveS" sorts before "wavef" because S is
        // 0x53 and f is 0x66. An order that ignores case would swap the two.
        EXPECT_LT (lines.indexOf ("  <PARAM id=\"waveSpacingAlt\" value=\"0\"/>"), lines.indexOf ("  <PARAM id=\"waveform\" value=\"0\"/>"));
        EXPECT_EQ (values["startPitch"], "5");
        // Set as 0.1234567 above and rounded to six decimals on the way out.
        EXPECT_EQ (values["dropTime"], "0.123457");
        EXPECT_EQ (values["curve"], "-0.75");
        EXPECT_EQ (values["outputGain"], "-7.5");
        EXPECT_EQ (values["filterCutoff"], "20000");
        EXPECT_EQ (values["delayPanL"], "-1");
        EXPECT_EQ (values["lfo2Wave"], "1");
    }
}

// Loads each embedded preset and saves it again under another name. The text must come back the
// same, apart from the float rounding that expectSamePresetText allows.
TEST (PresetFiles, EmbeddedPresetsLoadAndSaveBackUnchanged)
{
    // The generator and the plug-in write the same text, tokens included.
    for (const auto& c : levels)
    {
        Rig r;
        r.setLevel (c.level);
        for (const auto& entry : zorvel::factoryPresets (c.level))
        {
            // Written to disk as raw bytes, so no text conversion comes between the embedded
            // preset and the loader.
            const auto bytes = zorvel::test::embeddedBytes (entry.resourceName);
            const auto source = r.file (juce::String ("source/") + entry.fileName);
            source.getParentDirectory().createDirectory();
            ASSERT_TRUE (source.replaceWithData (bytes.getData(), bytes.getSize()));

            ASSERT_TRUE (r.p.loadUserPreset (source)) << entry.fileName;
            // Goes to a second folder because saving refuses a name that already exists.
            const auto copy = r.file (juce::String ("copy/") + entry.fileName);
            ASSERT_TRUE (r.p.saveUserPreset (copy)) << entry.fileName;
            expectSamePresetText (r.p, copy.loadFileAsString(), bytes.toString(), entry.fileName);
        }
    }

    Rig cat;
    cat.setLevel (PresetLevel::cat);
    cat.p.initialisePatch();
    ASSERT_TRUE (cat.p.saveUserPreset (cat.file ("WhiskelInit.wskl")));
    expectSamePresetText (cat.p, cat.file ("WhiskelInit.wskl").loadFileAsString(), zorvel::test::embeddedBytes ("WhiskelInit_wskl").toString(), "cat init");

    Rig game;
    // Starts at the cat level: starting the game patch is itself what moves the processor to the
    // game level, which the .gyrb extension of the saved file confirms.
    game.setLevel (PresetLevel::cat);
    game.p.initialiseGyrabblePatch();
    ASSERT_TRUE (game.p.saveUserPreset (game.file ("GyrabbleManualInit")));
    expectSamePresetText (game.p, game.file ("GyrabbleManualInit.gyrb").loadFileAsString(), zorvel::test::embeddedBytes ("GyrabbleManualInit_gyrb").toString(), "game init");
}

// The given extension is replaced whatever it was, even when it belongs to another level or
// differs just in case, as with Loud.WSKL. Missing subfolders are created.
TEST (PresetFiles, SavingNeverOverwritesAndUsesTheLevelsExtension)
{
    struct Case { PresetLevel level; const char* given; const char* written; };
    const Case cases[] = {
        { PresetLevel::base, "Drop.zrvel", "Drop.zrvel" },
        { PresetLevel::base, "My Sound.txt", "My Sound.zrvel" },
        { PresetLevel::base, "Cat.wskl", "Cat.zrvel" },
        { PresetLevel::cat, "Sub/Folder/Purr", "Sub/Folder/Purr.wskl" },
        { PresetLevel::cat, "Loud.WSKL", "Loud.wskl" },
        { PresetLevel::game, "Run.zrvel", "Run.gyrb" },
    };
    for (const auto& c : cases)
    {
        Rig r;
        r.setLevel (c.level);
        ASSERT_TRUE (r.p.saveUserPreset (r.file (c.given))) << c.given;
        EXPECT_TRUE (r.file (c.written).existsAsFile()) << c.written;
        // Counts the files below the whole folder, so a temporary or backup file left behind would
        // fail too.
        EXPECT_EQ (r.folder.findChildFiles (juce::File::findFiles, true, "*").size(), 1) << c.given;

        // A second save to the same name is refused and changes nothing.
        const auto before = zorvel::test::fileBytes (r.file (c.written));
        // Changes the patch, so that an overwrite would alter the bytes. Without this a repeated
        // save could write the same content unnoticed.
        r.set ("startPitch", 11.0f);
        // Uses the given name again and not the written one: "My Sound.txt" has to be refused
        // because "My Sound.zrvel" exists.
        EXPECT_FALSE (r.p.saveUserPreset (r.file (c.given))) << c.given;
        EXPECT_EQ (zorvel::test::fileBytes (r.file (c.written)), before);
    }

    // A name that starts with "~" stays a name in the preset folder.
    {
        Rig r;
        // Built as a full path, since getChildFile takes a name with a leading "~" for an absolute
        // path and would leave the folder.
        const juce::File tilde (r.folder.getFullPathName() + "/~Tilde.txt");
        ASSERT_TRUE (r.p.saveUserPreset (tilde));
        EXPECT_TRUE (juce::File (r.folder.getFullPathName() + "/~Tilde.zrvel").existsAsFile());
    }

    // Something that is not a file at the target blocks the save as well.
    Rig r;
    r.file ("Folder.zrvel").createDirectory();
    EXPECT_FALSE (r.p.saveUserPreset (r.file ("Folder.zrvel")));
    EXPECT_TRUE (r.file ("Folder.zrvel").isDirectory());
}

// What counts is where the path really leads, not how it is spelled. A link inside the folder is
// refused when it points out of it and accepted when it stays within.
TEST (PresetFiles, SavingRefusesTargetsOutsideThePresetFolder)
{
    Rig r;
    const auto outside = r.home.path().getChildFile ("outside");
    outside.createDirectory();
    // Makes "Escape" a link in the preset folder that leads to the outside folder, so a path
    // through it looks local.
    ASSERT_EQ (::symlink (outside.getFullPathName().toRawUTF8(), r.file ("Escape").getFullPathName().toRawUTF8()), 0);

    // In "Sub/../../Up.zrvel" the first ".." cancels Sub and the second one leaves the folder. The
    // folder itself is refused because with the extension put on it names a file next to the
    // folder.
    const juce::File targets[] = {
        r.home.path().getChildFile ("Home.zrvel"),
        outside.getChildFile ("Outside.zrvel"),
        r.file ("Escape/Through A Link.zrvel"),
        juce::File (r.folder.getFullPathName() + "/Sub/../../Up.zrvel"),
        r.folder.getSiblingFile ("Presets.zrvel"),
        r.folder, // the folder itself, with the extension put on
        juce::File(),
    };
    for (const auto& target : targets)
        EXPECT_FALSE (r.p.saveUserPreset (target)) << target.getFullPathName();

    EXPECT_EQ (outside.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    // Searches the temporary home with all its subfolders, so a file that a refused save wrote to
    // some other place in it is found too.
    EXPECT_EQ (r.home.path().findChildFiles (juce::File::findFiles, true, "*.zrvel").size(), 0);

    // A link to a folder inside the preset folder is fine.
    r.file ("Real").createDirectory();
    ASSERT_EQ (::symlink (r.file ("Real").getFullPathName().toRawUTF8(), r.file ("Alias").getFullPathName().toRawUTF8()), 0);
    EXPECT_TRUE (r.p.saveUserPreset (r.file ("Alias/Inside.zrvel")));
    // The file saved through the link is found in the real folder behind it.
    EXPECT_TRUE (r.file ("Real/Inside.zrvel").existsAsFile());
}

TEST (PresetFiles, SavedCatAndGamePresetsAreHidden)
{
    for (const auto& c : levels)
    {
        Rig r;
        r.setLevel (c.level);
        ASSERT_TRUE (r.p.saveUserPreset (r.file ("Marked")));
        const auto written = r.file (juce::String ("Marked.") + c.extension);
        // The recorder answers 1 for a file marked hidden and -1 for one that got no mark at all.
        // Base presets must not be touched, which is more than being marked visible.
        EXPECT_EQ (r.flags.markOf (written), c.level == PresetLevel::base ? -1 : 1) << c.product;
    }
}

// The saved score is the better of the running score and a top-three entry under the same name.
// With 5000 running and 9000 listed for MITTENS the file gets 9000; with 12000 running it gets
// 12000.
TEST (PresetFiles, GamePresetsRecordThePlayersBestScoreAndToken)
{
    struct Case
    {
        const char* what;
        // A var and not an int, since the state may hold the score as text: "777" counts as 777
        // and "lots" as 0.
        juce::var score;
        juce::String name, pending;
        juce::String topName;
        juce::var topScore;
        int expectedScore;
        juce::String expectedToken;
    };
    const auto mittens = zorvel::encodeGyrabblePlayerName ("Mittens");
    // Scores are limited to 0 to 99999999 before they are encoded, so 123456789 becomes 99999999
    // and -40 becomes 0. Names match without regard to the case of ASCII letters. An accented
    // letter in another case makes a different name, so that entry's 9000 is ignored.
    const Case cases[] = {
        { "the top-three entry is better", 5000, "Mittens", {}, "MITTENS", 9000, 9000, mittens },
        { "the running score is better", 12000, "Mittens", {}, "mittens", 9000, 12000, mittens },
        { "someone else's entry", 5000, "Mittens", {}, "Socks", 9000, 5000, mittens },
        { "no name: no top-three lookup", 5000, {}, {}, "", 9000, 5000, {} },
        { "no name: the pending token stays", 5000, {}, "0123456789abcdef", "", 0, 5000, "0123456789abcdef" },
        { "a name wins over the pending token", 5000, "Mittens", "0123456789abcdef", "", 0, 5000, mittens },
        { "above the range", 123456789, "Mittens", {}, "", 0, 99999999, mittens },
        { "below the range", -40, "Mittens", {}, "", 0, 0, mittens },
        { "stored as text", "777", "Mittens", {}, "", 0, 777, mittens },
        { "not a number", "lots", "Mittens", {}, "", 0, 0, mittens },
        { "case folding is ASCII only", 5000, juce::String::fromUTF8 ("Zo\xc3\xab"), {}, juce::String::fromUTF8 ("ZO\xc3\x8b"), 9000, 5000,
          zorvel::encodeGyrabblePlayerName (juce::String::fromUTF8 ("Zo\xc3\xab")) },
    };

    for (const auto& c : cases)
    {
        Rig r;
        r.setLevel (PresetLevel::game);
        auto& live = r.p.apvts.state;
        live.setProperty ("gyrabbleCurrentScore", c.score, nullptr);
        live.setProperty ("gyrabblePlayerName", c.name, nullptr);
        // Leaves the key out of the state entirely when there is no pending token, as in a game
        // that has not loaded one.
        if (c.pending.isNotEmpty())
            live.setProperty ("gyrabblePendingNameToken", c.pending, nullptr);
        live.setProperty ("gyrabbleTopName2", c.topName, nullptr);
        live.setProperty ("gyrabbleTopScore2", c.topScore, nullptr);
        live.setProperty ("gyrabbleHighScoreEventCount", 7, nullptr);

        ASSERT_TRUE (r.p.saveUserPreset (r.file ("Scored"))) << c.what;
        const auto xml = readXml (r.file ("Scored.gyrb"));
        ASSERT_NE (xml, nullptr);
        // Starts at a value no case expects, so a decoder that leaves it alone cannot pass.
        int score = -1;
        EXPECT_TRUE (zorvel::decodeGyrabbleScore (xml->getStringAttribute ("gyrabbleScoreToken"), score)) << c.what;
        EXPECT_EQ (score, c.expectedScore) << c.what;
        EXPECT_EQ (xml->getStringAttribute ("gyrabblePlayerToken"), c.expectedToken) << c.what;
        // A missing attribute reads as an empty string as well, so the comparison above could not
        // tell the two apart.
        EXPECT_TRUE (xml->hasAttribute ("gyrabblePlayerToken")) << "written also when empty";
        EXPECT_EQ (xml->getStringAttribute ("gyrabbleHighScoreEventCount"), "7");
    }
}

//==============================================================================
TEST (PresetFiles, LoadingAcceptsOnlyTheActiveLevelsFiles)
{
    // The extension decides, without regard to case. A file called just "zrvel" has no extension
    // and is refused.
    struct Case { PresetLevel level; const char* name; const char* product; bool loads; };
    const Case cases[] = {
        { PresetLevel::base, "A.zrvel", "Zorvel", true },
        { PresetLevel::base, "A.ZRVEL", "Zorvel", true },
        { PresetLevel::base, "A.wskl", "Whiskel", false },
        { PresetLevel::base, "A.gyrb", "Gyrabble", false },
        { PresetLevel::cat, "A.wskl", "Whiskel", true },
        { PresetLevel::cat, "A.Wskl", "Whiskel", true },
        { PresetLevel::cat, "A.zrvel", "Zorvel", false },
        { PresetLevel::cat, "A.gyrb", "Gyrabble", false },
        { PresetLevel::game, "A.gyrb", "Gyrabble", true },
        { PresetLevel::game, "A.GYRB", "Gyrabble", true },
        { PresetLevel::game, "A.wskl", "Whiskel", false },
        { PresetLevel::game, "A.zrvel", "Zorvel", false },
        { PresetLevel::base, "A.xml", "Zorvel", false },
        { PresetLevel::base, "zrvel", "Zorvel", false },
    };
    for (const auto& c : cases)
    {
        Rig r;
        r.setLevel (c.level);
        // The product word fits the level in the A.xml and "zrvel" rows, so the name alone is the
        // reason for the refusal there.
        const auto f = r.write (c.name, presetText (c.product, param ("startPitch", "9")));
        EXPECT_EQ (r.p.loadUserPreset (f), c.loads) << c.name;
        // -12 is the value startPitch has in a new processor, so a refused file must not have
        // moved it.
        EXPECT_EQ (r.value ("startPitch"), c.loads ? 9.0f : -12.0f) << c.name;
    }
}

// A missing or empty product is accepted and case is ignored, but spaces are not trimmed: "Whiskel
// " with a space at the end is refused.
TEST (PresetFiles, LoadingChecksTheProductWord)
{
    struct Case { const char* attributes; bool loads; };
    const Case cases[] = {
        { "", true }, { " product=\"\"", true }, { " product=\"whiskel\"", true }, { " product=\"WHISKEL\"", true },
        { " product=\"Zorvel\"", false }, { " product=\"Whiskel \"", false }, { " product=\"Gyrabble\"", false },
    };
    for (const auto& c : cases)
    {
        Rig r;
        r.setLevel (PresetLevel::cat);
        const auto f = r.write ("P.wskl", juce::String ("<PARAMETERS") + c.attributes + ">" + param ("endPitch", "3") + "</PARAMETERS>");
        EXPECT_EQ (r.p.loadUserPreset (f), c.loads) << c.attributes;
    }
}

// Each file is refused, and afterwards the live state, the three stored patches and the mode file
// must be as they were. The inputs aim at the XML checks that come before loading and at the time
// a hostile file could cost.
TEST (PresetFiles, FailedLoadsChangeNothing)
{
    // Each entity repeats the one before it eight times, so c stands for 8 x 8 x 10 = 640
    // characters. More levels would multiply that again, which is why document types are refused.
    const juce::String bomb = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                              "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]><PARAMETERS product=\"Whiskel\" x=\"&c;\">"
                              + param ("startPitch", "30") + "</PARAMETERS>";
    // The declaration of presetText is cut off and put back in front of the document type, because
    // it has to come first in a file.
    const juce::String external = "<?xml version=\"1.0\"?><!DOCTYPE PARAMETERS SYSTEM \"file:///etc/passwd\">"
                                  + presetText ("Whiskel", param ("startPitch", "30")).fromFirstOccurrenceOf ("?>", false, false);
    juce::String deep = "<PARAMETERS>";
    // The elements are left open, so a parser that calls itself for each level would go 3000 calls
    // deep before it saw an error.
    for (int i = 0; i < 3000; ++i)
        deep << "<PARAM id=\"startPitch\" value=\"30\">";
    const juce::String huge = presetText ("Whiskel", param ("startPitch", "30") + "<!--" + juce::String::repeatedString ("x", 2200000) + "-->");

    struct Case { const char* what; juce::String text; };
    // Most rows set startPitch to 30, a value the live patch does not have, so a load that goes
    // part of the way shows up. The closing tags in comments and character data would push a
    // simple tag counter below zero and hide the nesting that follows.
    const Case cases[] = {
        { "document type with entities", bomb },
        { "external document type", external },
        { "deep nesting", deep },
        { "larger than any preset", huge },
        { "wrong root", "<SOMETHING product=\"Whiskel\">" + param ("startPitch", "30") + "</SOMETHING>" },
        { "not XML", "startPitch = 30" },
        { "empty", "" },
        { "unfinished", "<PARAMETERS product=\"Whiskel\"><PARAM id=\"startPitch\" value=\"30\"" },
        { "foreign product", presetText ("Zorvel", param ("startPitch", "30")) },
        { "processing instruction followed by text", presetText ("Whiskel", param ("startPitch", "30") + "<?pi?>text") },
        { "processing instruction inside a broken tag", presetText ("Whiskel", "<PARAM id=x \"<?pi?>text\" />" + param ("startPitch", "30")) },
        { "character reference cut off at the end", presetText ("Whiskel", param ("startPitch", "30")) + "&#x" },
        { "closing tags in a comment before nesting past the limit",
          presetText ("Whiskel", "<!--" + juce::String::repeatedString ("</PARAM>", 2000) + "-->" + param ("startPitch", "30") + zorvel::test::nestedElements (zorvel::presetXmlLimits.maxDepth)) },
        { "closing tags in character data before nesting past the limit",
          presetText ("Whiskel", "<![CDATA[" + juce::String::repeatedString ("</PARAM>", 2000) + "]]>" + param ("startPitch", "30") + zorvel::test::nestedElements (zorvel::presetXmlLimits.maxDepth)) },
        { "an instruction hiding a tag", presetText ("Whiskel", param ("startPitch", "30") + "<?pi " + param ("endPitch", "3") + "?>") },
        { "nesting one past the limit", presetText ("Whiskel", param ("startPitch", "30") + zorvel::test::nestedElements (zorvel::presetXmlLimits.maxDepth)) },
        { "an attribute of entities past its limit",
          presetText ("Whiskel", param ("startPitch", "30"), " x=\"" + juce::String::repeatedString ("&amp;", (int) zorvel::presetXmlLimits.maxAttributeBytes + 1) + "\"") },
        { "a byte larger than a preset can be", presetText ("Whiskel", param ("startPitch", "30")) + juce::String::repeatedString (" ", (int) zorvel::presetXmlLimits.maxBytes) },
        { "two byte-order marks", byteOrderMark + byteOrderMark + presetText ("Whiskel", param ("startPitch", "30")) },
        { "a byte-order mark after the declaration", "<?xml version='1.0'?>" + byteOrderMark + "<PARAMETERS product=\"Whiskel\">" + param ("startPitch", "30") + "</PARAMETERS>" },
    };

    // Puts the processor into a known state with unusual values, attempts the load and compares
    // everything with copies made just before. It sets that state up anew on each call, so one Rig
    // can be checked several times.
    auto check = [] (Rig& r, const juce::File& f, const char* what)
    {
        r.set ("endPitch", -20.0f);
        r.p.apvts.state.setProperty ("uiScalePercent", 150, nullptr);
        r.p.apvts.state.setProperty ("gyrabbleCurrentScore", 1234, nullptr);
        r.p.whiskelPatch = r.p.captureParameterPatch();
        // The text is no level name, so any rewrite of the mode file is noticed, even one that
        // would store the same level.
        Rig::modeFile().replaceWithText ("marker");
        // copyState writes the current parameter values into the tree first and returns a deep
        // copy. Keeping the tree itself would share its data and compare it with itself.
        const auto before = r.p.apvts.copyState();
        const auto slots = std::vector<juce::ValueTree> { r.p.zorvelPatch.createCopy(), r.p.whiskelPatch.createCopy(), r.p.gyrabblePatch.createCopy() };

        const auto started = juce::Time::getMillisecondCounterHiRes();
        EXPECT_FALSE (r.p.loadUserPreset (f)) << what;
        // Two seconds is generous for a small file. It catches input that makes the loader expand,
        // recurse or read far too long.
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 2000.0) << what;

        EXPECT_TRUE (r.p.apvts.copyState().isEquivalentTo (before)) << what;
        EXPECT_TRUE (r.p.zorvelPatch.isEquivalentTo (slots[0])) << what;
        EXPECT_TRUE (r.p.whiskelPatch.isEquivalentTo (slots[1])) << what;
        EXPECT_TRUE (r.p.gyrabblePatch.isEquivalentTo (slots[2])) << what;
        EXPECT_EQ (Rig::modeFile().loadFileAsString(), "marker") << what;
    };

    for (const auto& c : cases)
    {
        Rig r;
        r.setLevel (PresetLevel::cat);
        check (r, r.write ("Hostile.wskl", c.text), c.what);
    }

    // Things in the folder that are no plain files: a folder, and a named pipe that would block a reader.
    Rig r;
    r.setLevel (PresetLevel::cat);
    r.file ("Folder.wskl").createDirectory();
    check (r, r.file ("Folder.wskl"), "a folder");
    // Opening a pipe for reading blocks until someone writes to it, so the file type has to be
    // checked before opening. Otherwise the test would hang instead of failing.
    ASSERT_EQ (::mkfifo (r.file ("Pipe.wskl").getFullPathName().toRawUTF8(), 0600), 0);
    check (r, r.file ("Pipe.wskl"), "a named pipe");
    check (r, r.file ("Missing.wskl"), "no file at all");
    // Reading this device delivers zero bytes without end, so a loader that reads to the end of
    // the file would not return.
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (r.file ("Zero.wskl"), true));
    check (r, r.file ("Zero.wskl"), "a link to a device that never ends");
    // A little-endian byte-order mark followed by "<P/>" with two bytes per character. The length
    // of 10 is given explicitly because the data contains zero bytes.
    const juce::MemoryBlock utf16 ("\xff\xfe<\0P\0/\0>\0", 10);
    ASSERT_TRUE (r.file ("Wide.wskl").replaceWithData (utf16.getData(), utf16.getSize()));
    check (r, r.file ("Wide.wskl"), "UTF-16 text");
}

// The counterpart of the refusals above: markup inside comments and character data does not count
// as nesting, and input exactly at a limit still loads.
TEST (PresetFiles, HiddenMarkupAndByteOrderMarksWithinTheLimitsLoad)
{
    struct Case { const char* what; juce::String text; };
    // The root element counts as one level, so maxDepth - 1 nested elements reach the limit and
    // maxDepth would pass it. The attribute limit applies to the decoded text: each "&#10;" is
    // five bytes in the file but counts as one.
    const Case cases[] = {
        { "one byte-order mark", byteOrderMark + presetText ("Whiskel", param ("startPitch", "30")) },
        { "tags in a comment", presetText ("Whiskel", "<!--" + juce::String::repeatedString ("<PARAM>", 2000) + "-->" + param ("startPitch", "30")) },
        { "tags in character data", presetText ("Whiskel", "<![CDATA[" + juce::String::repeatedString ("<PARAM>", 2000) + "]]>" + param ("startPitch", "30")) },
        { "nesting at the limit", presetText ("Whiskel", param ("startPitch", "30") + zorvel::test::nestedElements (zorvel::presetXmlLimits.maxDepth - 1)) },
        { "an attribute of entities at its limit",
          presetText ("Whiskel", param ("startPitch", "30"), " x=\"" + juce::String::repeatedString ("&#10;", (int) zorvel::presetXmlLimits.maxAttributeBytes) + "\"") },
    };

    for (const auto& c : cases)
    {
        Rig r;
        r.setLevel (PresetLevel::cat);
        const auto f = r.write ("Odd.wskl", c.text);
        // Set inside the timed call, so the time limit and the result are checked from the same
        // load.
        bool loaded = false;
        EXPECT_LT (zorvel::test::millisecondsFor ([&] { loaded = r.p.loadUserPreset (f); }), 2000.0) << c.what;
        EXPECT_TRUE (loaded) << c.what;
        EXPECT_FLOAT_EQ (r.value ("startPitch"), 30.0f) << c.what;
    }
}

// One bad value does not make the file fail. The parameter is treated as if it were missing, and
// the valid octave of 2 next to it still loads.
TEST (PresetFiles, ValuesThatAreNoFiniteNumbersAreSkipped)
{
    Rig r;
    r.setLevel (PresetLevel::cat);
    // Moved off its default of -0.75 first. Otherwise a skipped value that resets could not be
    // told from one that stays as it was.
    r.set ("curve", 0.5f);
    // "-1e400" looks like an ordinary number but is beyond the range of a double, so it has to be
    // caught after conversion and not by its spelling.
    const auto f = r.write ("Odd.wskl", presetText ("Whiskel", param ("dropTime", "nan") + param ("curve", "inf") + param ("startPitch", "-1e400")
                                                     + param ("endPitch", "-inf") + param ("octave", "2") + param ("reverbMix", "NaN")));
    ASSERT_TRUE (r.p.loadUserPreset (f));
    EXPECT_FLOAT_EQ (r.value ("dropTime"), 2.43f);
    EXPECT_FLOAT_EQ (r.value ("curve"), -0.75f) << "skipped like a missing parameter: back to its default";
    EXPECT_FLOAT_EQ (r.value ("startPitch"), -12.0f);
    EXPECT_FLOAT_EQ (r.value ("endPitch"), -48.0f);
    EXPECT_FLOAT_EQ (r.value ("reverbMix"), 0.0f);
    EXPECT_FLOAT_EQ (r.value ("octave"), 2.0f);
    // Goes through the normalised values of all parameters, including those the file did not name.
    for (auto* prm : r.p.getParameters())
        EXPECT_TRUE (std::isfinite (prm->getValue()));
}

// A load at the base or cat level also refreshes the patch stored for that level. At the game
// level the stored patch stays as it was, and the mode file names the cat level.
TEST (PresetFiles, LoadingRecordsTheLevelPatchAndTheModeFile)
{
    for (const auto& c : levels)
    {
        Rig r;
        r.setLevel (c.level);
        r.p.apvts.state.setProperty ("sparksOn", false, nullptr);
        // A deep copy made before the load, since a plain assignment would follow any later change
        // of the tree.
        const auto untouchedGame = r.p.gyrabblePatch.createCopy();
        // The unknown identifier must be ignored and must not make the load fail.
        const auto f = r.write (juce::String ("L.") + c.extension, presetText (c.product, param ("startPitch", "4") + param ("bogusId", "1")));
        ASSERT_TRUE (r.p.loadUserPreset (f)) << c.product;

        const auto live = r.p.captureParameterPatch();
        if (c.level == PresetLevel::base)
        {
            EXPECT_TRUE (r.p.zorvelPatch.isEquivalentTo (live));
        }
        else if (c.level == PresetLevel::cat)
        {
            EXPECT_TRUE (r.p.whiskelPatch.isEquivalentTo (live));
        }
        else
        {
            EXPECT_TRUE (r.p.gyrabblePatch.isEquivalentTo (untouchedGame)) << "the game patch is captured when the game ends";
        }

        EXPECT_FLOAT_EQ (r.value ("startPitch"), 4.0f);
        EXPECT_EQ ((bool) r.p.apvts.state["whiskelMode"], c.level != PresetLevel::base);
        EXPECT_EQ ((bool) r.p.apvts.state["gyrabbleMode"], c.level == PresetLevel::game);
        EXPECT_FALSE ((bool) r.p.apvts.state["sparksOn"]) << "carried over";
        // The game level is not recorded as such: the file says "Whiskel" for cat and game alike.
        EXPECT_EQ (Rig::modeFile().loadFileAsString(), c.level == PresetLevel::base ? "Zorvel" : "Whiskel");
    }
}

// A preset holds a token and not the player's name. After a load the score is live and also
// pending, the name is blank, and the token waits in the state.
TEST (PresetFiles, GameLoadsRestoreTheScoreAndLeaveTheTokenPending)
{
    // A valid score token has 12 characters. The malformed cases below are made from this one.
    const auto valid = zorvel::encodeGyrabbleScore (4242);
    struct Case { const char* what; juce::String attributes; int score; juce::String pending; };
    // The wrong check swaps the last character between 0 and 1, so it differs from the valid one
    // whatever that is. The "-" case keeps 4 + 1 + 7 = 12 characters, so the length gives nothing
    // away. The overlong player token of 80 characters is passed over and the plain name is used
    // instead.
    const Case cases[] = {
        { "no tokens", "", 0, "" },
        { "score token only", " gyrabbleScoreToken=\"" + valid + "\"", 4242, "" },
        { "player token", " gyrabbleScoreToken=\"" + valid + "\" gyrabblePlayerToken=\"00112233aabbccdd\"", 4242, "00112233aabbccdd" },
        { "name instead of a token", " gyrabblePlayerName=\" mittens \"", 0, zorvel::encodeGyrabblePlayerName ("Mittens") },
        { "11 characters", " gyrabbleScoreToken=\"" + valid.dropLastCharacters (1) + "\"", 0, "" },
        { "13 characters", " gyrabbleScoreToken=\"" + valid + "0\"", 0, "" },
        { "wrong check", " gyrabbleScoreToken=\"" + valid.dropLastCharacters (1) + (valid.getLastCharacter() == '0' ? "1" : "0") + "\"", 0, "" },
        { "non-hex character skipped by lenient readers",
          " gyrabbleScoreToken=\"" + valid.substring (0, 4) + "-" + valid.substring (4, 11) + "\"", 0, "" },
        { "a player token too long for a state",
          " gyrabblePlayerToken=\"" + juce::String::repeatedString ("ab", 40) + "\" gyrabblePlayerName=\"Mittens\"", 0, zorvel::encodeGyrabblePlayerName ("Mittens") },
    };
    for (const auto& c : cases)
    {
        Rig r;
        r.setLevel (PresetLevel::game);
        // Leftovers of an earlier game. They must be gone after the load, also when the file
        // brings no token at all.
        r.p.apvts.state.setProperty ("gyrabblePlayerName", "Somebody", nullptr);
        r.p.apvts.state.setProperty ("gyrabbleCurrentScore", 999, nullptr);
        const auto f = r.write ("G.gyrb", presetText ("Gyrabble", param ("waveform", "12"), c.attributes + " gyrabbleHighScoreEventCount=\"4\""));
        ASSERT_TRUE (r.p.loadUserPreset (f)) << c.what;
        const auto& live = r.p.apvts.state;
        EXPECT_EQ ((int) live["gyrabbleCurrentScore"], c.score) << c.what;
        EXPECT_EQ ((int) live["gyrabblePendingScore"], c.score) << c.what;
        EXPECT_EQ (live["gyrabblePendingNameToken"].toString(), c.pending) << c.what;
        // The key has to exist even when nothing is pending; an absent key would also read as
        // empty above.
        EXPECT_TRUE (live.hasProperty ("gyrabblePendingNameToken"));
        EXPECT_EQ (live["gyrabblePlayerName"].toString(), "") << c.what;
        EXPECT_EQ ((int) live["gyrabbleHighScoreEventCount"], 4) << c.what;
    }

    // An event count or a value too long for a state counts as absent.
    {
        Rig r;
        r.setLevel (PresetLevel::game);
        r.set ("endPitch", 10.0f);
        // A lenient reader would still see the number 4 here, but the text is 71 characters long.
        // The event count falls back to 0 and endPitch to its default of -48, not to the 10 set
        // before.
        const auto longNumber = "4" + juce::String::repeatedString (" ", 70);
        const auto f = r.write ("Long.gyrb", presetText ("Gyrabble", param ("startPitch", "30") + param ("endPitch", longNumber),
                                                         " gyrabbleHighScoreEventCount=\"" + longNumber + "\""));
        ASSERT_TRUE (r.p.loadUserPreset (f));
        EXPECT_EQ ((int) r.p.apvts.state["gyrabbleHighScoreEventCount"], 0);
        EXPECT_FLOAT_EQ (r.value ("startPitch"), 30.0f);
        EXPECT_FLOAT_EQ (r.value ("endPitch"), -48.0f) << "like a missing parameter";
    }

    // Saving and loading again at the game level.
    Rig r;
    r.setLevel (PresetLevel::game);
    r.p.apvts.state.setProperty ("gyrabbleCurrentScore", 31337, nullptr);
    r.p.apvts.state.setProperty ("gyrabblePlayerName", "Captain Whiskers", nullptr);
    r.set ("startPitch", 3.0f);
    ASSERT_TRUE (r.p.saveUserPreset (r.file ("Round Trip")));
    // Moves score and pitch away from the saved values, so that the checks below can pass through
    // the load alone.
    r.p.apvts.state.setProperty ("gyrabbleCurrentScore", 0, nullptr);
    r.set ("startPitch", -30.0f);
    ASSERT_TRUE (r.p.loadUserPreset (r.file ("Round Trip.gyrb")));
    EXPECT_EQ ((int) r.p.apvts.state["gyrabbleCurrentScore"], 31337);
    EXPECT_EQ (r.p.apvts.state["gyrabblePlayerName"].toString(), "");
    // Encoding ignores case, so the lower-case spelling gives the same token as the name that was
    // saved.
    EXPECT_EQ (r.p.apvts.state["gyrabblePendingNameToken"].toString(), zorvel::encodeGyrabblePlayerName ("captain whiskers"));
    EXPECT_FLOAT_EQ (r.value ("startPitch"), 3.0f);

    // Saved again before the owner's name is typed: the owner's token stays.
    ASSERT_TRUE (r.p.saveUserPreset (r.file ("Saved Again")));
    // The name is blank at this point, so the token can come from the pending key alone. Writing
    // an empty one would cut the preset off from its owner.
    EXPECT_EQ (readXml (r.file ("Saved Again.gyrb"))->getStringAttribute ("gyrabblePlayerToken"), zorvel::encodeGyrabblePlayerName ("Captain Whiskers"));
}

//==============================================================================
TEST (InitPresets, ManualGameInitCarriesItsValues)
{
    Rig r;
    // The values that differ from the parameter defaults. Anything not listed here is expected at
    // its default in the loop below.
    const std::pair<const char*, float> manual[] = {
        { "attackTime", 0.005736f }, { "curve", -0.128f }, { "delayDivisionL", 10 }, { "delayPanL", -0.657f }, { "delayPanR", -0.812f },
        { "delayPingPong", 1 }, { "delaySmoothingR", 1 }, { "delayTimeR", 0.25f }, { "delayWarbleR", 0.07f }, { "dropDivision", 8 },
        { "dropSync", 1 }, { "dropTime", 1.875665f }, { "endPitch", -1 }, { "grainAttack", 0.007874f }, { "grainSpacing", 73 },
        { "gyrabbleSparkAmount", 2 }, { "lfo1Sync", 1 }, { "lfo2Sync", 1 }, { "octave", 1 }, { "releaseTime", 0.034974f },
        { "startPitch", -3 }, { "stepDivision", 8 }, { "stepTarget", 14 }, { "waveform", 24 },
    };

    const auto& patch = r.p.gyrabbleManualInitPatch;
    // One child for each parameter. Without this count a missing child would go unnoticed, because
    // the loop looks at the children that are there.
    ASSERT_EQ (patch.getNumChildren(), 137);
    for (const auto& child : patch)
    {
        const auto id = child["id"].toString();
        const auto* listed = std::find_if (std::begin (manual), std::end (manual), [&] (const auto& m) { return id == m.first; });
        const float expected = listed != std::end (manual) ? listed->second
                                                           : (float) zorvel::parameterInfo (zorvel::parameterIndexOf (id.toRawUTF8())).defaultValue;
        // The tolerance grows with the value: at 73 it is 0.000073, while values up to 1 get
        // 0.000001.
        EXPECT_NEAR ((float) child["value"], expected, 1.0e-6f * std::max (1.0f, std::abs (expected))) << id;
    }

    r.setLevel (PresetLevel::cat);
    r.p.initialiseGyrabblePatch();
    // The checks above read the stored patch. These confirm that starting the game makes its
    // values live.
    EXPECT_FLOAT_EQ (r.value ("waveform"), 24.0f);
    EXPECT_FLOAT_EQ (r.value ("gyrabbleSparkAmount"), 2.0f);
    EXPECT_FLOAT_EQ (r.value ("startPitch"), -3.0f);
}

TEST (InitPresets, CatInitValuesAreLiveWhenStartedAtTheCatLevel)
{
    // Uses no Rig, because a Rig builds its processor at once. Here the mode file must be in the
    // temporary home before the processor is constructed.
    zorvel::test::ScopedTemporaryHome home;
    Rig::modeFile().replaceWithText ("Whiskel");
    ZorvelAudioProcessor p;
    ASSERT_TRUE (p.whiskelModeActive.load());

    const std::pair<const char*, float> catInit[] = {
        { "curve", -0.69f }, { "delayDivision", 13 }, { "delayFeedback", 0.37f }, { "delayFeedbackL", 0.37f }, { "delayFeedbackR", 0.37f },
        { "delayMix", 0.453f }, { "delayMixL", 0.453f }, { "delayMixR", 0.453f }, { "delayPingPong", 1 }, { "delaySync", 1 },
        { "delayTimeR", 0.25f }, { "delayTimeStereoAlt", 1 }, { "dropDivision", 7 }, { "dropSync", 1 }, { "dropTime", 3.195639f },
        { "endPitch", 12 }, { "filterAutoModAmount", 0.046f }, { "filterAutoModRate", 0.44f }, { "filterContext", 1 },
        { "filterCutoff", 33 }, { "filterCutoffAlt", 1 }, { "filterDrive", 0.107f }, { "filterMix", 0.693f },
        { "filterResonance", 0.386f }, { "filterResonanceAlt", 1 }, { "filterType", 6 }, { "grainSpacing", 81.7f },
        { "lfo1Depth", 0.146f }, { "lfo1Rate", 16.669209f }, { "lfo2Depth", 0.347f }, { "lfo2Division", 8 }, { "lfo2Sync", 1 },
        { "lfo2Wave", 4 }, { "lfo3Depth", 0.36f }, { "lfo3Division", 8 }, { "lfo3Target", 12 }, { "lfo3Wave", 0 },
        { "outputGain", -4.5f }, { "reverbDecay", 2.978861f }, { "reverbMix", 0.039f }, { "reverbPredelay", 0.017f },
        { "reverbRoom", 5 }, { "reverbSize", 0.65f }, { "reverbWidth", 1.347f }, { "startPitch", 7 }, { "stepSync", 0 },
        { "waveform", 10 },
    };
    ASSERT_EQ (std::size (catInit), 47u);
    // Live values have been through the normalised 32-bit position, so the tolerance is wider than
    // for the stored patch: about 0.0016 at 81.7.
    for (const auto& [id, expected] : catInit)
        EXPECT_NEAR (p.apvts.getRawParameterValue (id)->load(), expected, 2.0e-5f * std::max (1.0f, std::abs (expected))) << id;

    // Everything else stands at its default.
    int atDefault = 0;
    for (int i = 0; i < zorvel::parameterCount; ++i)
    {
        const auto& info = zorvel::parameterInfo (i);
        if (std::abs (p.apvts.getRawParameterValue (info.id)->load() - (float) info.defaultValue) < 1.0e-6f * std::max (1.0, std::abs (info.defaultValue)))
            ++atDefault;
    }
    // 137 parameters less the 47 listed leaves 90. An exact count notices a value that strayed
    // from its default, and also a listed one that fell back to it.
    EXPECT_EQ (atDefault, 137 - 47);
}
