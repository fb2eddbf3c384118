/*
 * Holds the XML reader to two promises: valid documents come out as JUCE's own parser gives them,
 * and documents past a limit or outside the accepted syntax give a null pointer. Text, raw bytes
 * and files are each fed in; the byte route also deals with byte-order marks and broken UTF-8, and
 * the file route with the kind of file it may read. Limits are passed as a value, so small ones
 * reach a boundary with short texts while the real ones serve for size and speed. The case tables
 * carry a description that names the failing row.
 */
#include "PresetTestSupport.h"
#include "TestSupport.h"
#include "processor/PluginProcessor.h"
#include "persistence/PresetFolder.h"
#include "persistence/SafeXml.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using zorvel::UntrustedXmlLimits;
using zorvel::test::millisecondsFor;
using zorvel::test::nestedElements;

namespace
{
// Joins the parts byte by byte, so NULs and invalid UTF-8 survive, which they would not in a
// juce::String.
juce::MemoryBlock bytesOf (std::initializer_list<juce::MemoryBlock> parts)
{
    juce::MemoryBlock all;
    for (const auto& part : parts)
        all.append (part.getData(), part.getSize());
    return all;
}

juce::MemoryBlock utf8 (const juce::String& text)
{
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

const juce::MemoryBlock bom ("\xef\xbb\xbf", 3);
} // namespace

TEST (SafeXml, ValidDocumentsReadExactlyAsTheClassLibraryReadsThem)
{
    zorvel::test::ScopedTemporaryHome home;
    ZorvelAudioProcessor p;

    // A real state of the game level with all its patch texts and a return patch.
    p.whiskelModeActive.store (true);
    p.apvts.state.setProperty ("gyrabbleMode", true, nullptr);
    p.apvts.state.setProperty ("gyrabbleReturnPatchXml", p.whiskelInitPatch.toXmlString(), nullptr);
    const juce::String name (juce::CharPointer_UTF8 ("Zo\xc3\xab \"Z\" <&>"));
    p.apvts.state.setProperty ("gyrabblePlayerName", name, nullptr);
    p.zorvelPatch = p.defaultPatch.createCopy();
    p.whiskelPatch = p.whiskelInitPatch.createCopy();
    juce::MemoryBlock blob;
    p.getStateInformation (blob);
    // The offsets fit JUCE's binary form of XML: 8 bytes of header in front and a closing NUL
    // behind, so 8 + 1 = 9 bytes are not text.
    const auto stateText = juce::String::fromUTF8 (static_cast<const char*> (blob.getData()) + 8, (int) blob.getSize() - 9);

    // The short documents cover what the real ones may lack: named and numeric references, both
    // quote styles, text around elements, comments, character data and blanks before the
    // declaration.
    juce::StringArray documents { stateText, p.whiskelInitPatch.toXmlString(),
                                  "<a x=\"&lt;&amp;&gt;&quot;&apos;&#10;&#x41;&#13;&#233;\" y='single \"quoted\"' z=\"\"/>",
                                  "<a> x <b c=\"1\"/>y<!-- gone --><d/>\r\n  </a>",
                                  "<a><![CDATA[<not a tag>]]></a>",
                                  "\r\n <?xml version=\"1.0\"?>\n<a/>" };

    for (const auto& table : { zorvel::PresetLevel::base, zorvel::PresetLevel::cat, zorvel::PresetLevel::game })
        for (const auto& entry : zorvel::factoryPresets (table))
            documents.add (zorvel::test::embeddedBytes (entry.resourceName).toString());
    for (auto* resource : { p.embeddedWhiskelInitName, p.embeddedGyrabbleInitName, p.embeddedGyrabbleManualInitName })
        documents.add (zorvel::test::embeddedBytes (resource).toString());

    // Both trees are written out again in the same format without a header, so one string
    // comparison covers names, attributes, text and their order.
    const auto asText = [] (const juce::XmlElement& e) { return e.toString (juce::XmlElement::TextFormat().withoutHeader()); };
    for (const auto& text : documents)
    {
        const auto expected = juce::parseXML (text);
        ASSERT_NE (expected, nullptr) << text.substring (0, 80);
        const auto ours = zorvel::parseUntrustedXml (text);
        ASSERT_NE (ours, nullptr) << text.substring (0, 80);
        EXPECT_EQ (asText (*ours), asText (*expected)) << text.substring (0, 80);
    }

    // The patch texts inside the state come back with their CRLF line breaks.
    const auto state = zorvel::parseUntrustedXml (stateText, zorvel::stateXmlLimits);
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getStringAttribute ("whiskelPatchXml"), p.whiskelInitPatch.toXmlString());
    EXPECT_EQ (state->getStringAttribute ("gyrabbleReturnPatchXml"), p.whiskelInitPatch.toXmlString());
    EXPECT_EQ (state->getStringAttribute ("gyrabblePlayerName"), name);
}

TEST (SafeXml, EachLimitHoldsAtItsValueAndRefusesOneMore)
{
    // In order: 200 bytes in all, depth 3, 5 elements, 2 attributes per element and 10 bytes per
    // attribute value.
    const UntrustedXmlLimits limits { 200, 3, 5, 2, 10 };
    // The comment marks take 7 characters, so for "<a/>" and size 200 the filling is 200 - 4 - 7 =
    // 189.
    const auto padded = [] (const juce::String& text, int size) { return text + "<!--" + juce::String::repeatedString ("x", size - text.length() - 7) + "-->"; };

    struct Case { const char* what; juce::String atLimit, pastLimit; };
    // In the second row a, b, c, t and d make 5, and u is the sixth. The attribute value is
    // measured after decoding: five references and 56789 give 10, although the source is 29
    // characters long.
    const Case cases[] = {
        { "depth", nestedElements (3), nestedElements (4) },
        { "elements, text blocks counted", "<a><b/><c/>t<d/></a>", "<a><b/><c/>t<d/>u</a>" },
        { "attributes per element", "<a x=\"1\" y=\"2\"><b x=\"1\" y=\"2\"/></a>", "<a x=\"1\" y=\"2\" z=\"3\"/>" },
        { "attribute length once decoded", "<a x=\"&amp;&lt;&gt;&#10;&#x41;56789\"/>", "<a x=\"&amp;&lt;&gt;&#10;&#x41;567890\"/>" },
        { "whole size", padded ("<a/>", 200), padded ("<a/>", 201) },
    };

    for (const auto& c : cases)
    {
        EXPECT_NE (zorvel::parseUntrustedXml (c.atLimit, limits), nullptr) << c.what;
        EXPECT_EQ (zorvel::parseUntrustedXml (c.pastLimit, limits), nullptr) << c.what;
        EXPECT_EQ (zorvel::parseUntrustedXmlBytes (c.pastLimit.toRawUTF8(), c.pastLimit.getNumBytesAsUTF8(), limits), nullptr) << c.what;
    }

    // The real limits hold real documents with room to spare.
    for (const auto& l : { zorvel::stateXmlLimits, zorvel::patchTextXmlLimits, zorvel::presetXmlLimits, zorvel::highScoreXmlLimits })
    {
        EXPECT_NE (zorvel::parseUntrustedXml (nestedElements (l.maxDepth), l), nullptr);
        EXPECT_EQ (zorvel::parseUntrustedXml (nestedElements (l.maxDepth + 1), l), nullptr);
    }
}

TEST (SafeXml, MarkupInsideCommentsDataAndInstructionsCountsForNothing)
{
    const UntrustedXmlLimits limits { 100000, 3, 50, 8, 1000 };
    // 2000 copies are far beyond 50 elements and depth 3, yet their 8000 characters at most stay
    // well below the size limit, so size cannot be the reason for a refusal.
    const auto many = [] (const char* piece) { return juce::String::repeatedString (piece, 2000); };

    struct Case { const char* what; juce::String text; bool accepted; };
    // A scan that counted the closing tags inside the comment would stand at -2000 and let four
    // levels through. In the character data row the enclosing a adds a level, so nestedElements
    // (3) reaches 4.
    const Case cases[] = {
        { "opening tags in a comment", "<a><!--" + many ("<e>") + "--><b/></a>", true },
        { "opening tags in character data", "<a><![CDATA[" + many ("<e>") + "]]></a>", true },
        { "opening tags in an instruction before the document", "<?note " + many ("<e>") + "?><a/>", true },
        { "closing tags in a comment do not make room for deeper nesting", "<!--" + many ("</e>") + "-->" + nestedElements (4), false },
        { "closing tags in character data neither", "<a><![CDATA[" + many ("</e>") + "]]>" + nestedElements (3) + "</a>", false },
        { "an instruction inside the document", "<a><?pi data?>text</a>", false },
        { "an instruction after the document", "<a/><?pi data?>", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (zorvel::parseUntrustedXml (c.text, limits) != nullptr, c.accepted) << c.what;

    const auto data = zorvel::parseUntrustedXml ("<a><![CDATA[<e>]]></a>", limits);
    ASSERT_NE (data, nullptr);
    EXPECT_EQ (data->getAllSubText(), "<e>");
}

TEST (SafeXml, DeclarationsByteOrderMarksAndBrokenTextAreRefused)
{
    // The length is given because the text contains NULs: 2 bytes of mark and 4 characters of 2
    // bytes make 10.
    const auto utf16 = juce::MemoryBlock ("\xff\xfe<\0a\0/\0>\0", 10);
    struct Case { const char* what; juce::MemoryBlock bytes; bool accepted; };
    // One byte-order mark is accepted, and only at the very start. Bytes from the first NUL on are
    // ignored, so the unfinished "<b" behind it does not matter. A document type is refused even
    // when it declares nothing.
    const Case cases[] = {
        { "one byte-order mark", bytesOf ({ bom, utf8 ("<?xml version=\"1.0\"?><a/>") }), true },
        { "a byte-order mark, then blanks", bytesOf ({ bom, utf8 ("\n  <a/>") }), true },
        { "text ending at a NUL", bytesOf ({ utf8 ("<a/>"), juce::MemoryBlock ("\0<b", 3) }), true },
        { "another encoding declared: still read as UTF-8", utf8 (juce::CharPointer_UTF8 ("<?xml version='1.0' encoding='ISO-8859-1'?><a x='\xc3\xa9'/>")), true },
        { "two byte-order marks", bytesOf ({ bom, bom, utf8 ("<a/>") }), false },
        { "a byte-order mark after blanks", bytesOf ({ utf8 (" "), bom, utf8 ("<a/>") }), false },
        { "UTF-16", utf16, false },
        { "malformed UTF-8", juce::MemoryBlock ("<a x=\"\xc3\"/>", 9), false },
        { "a document type", utf8 ("<!DOCTYPE a><a/>"), false },
        { "an entity declaration", utf8 ("<!DOCTYPE a [<!ENTITY e \"x\">]><a x=\"&e;\"/>"), false },
        { "an external document type", utf8 ("<!DOCTYPE a SYSTEM \"/etc/passwd\"><a/>"), false },
        { "an undeclared entity", utf8 ("<a x=\"&e;\"/>"), false },
        { "a cut-off character reference", utf8 ("<a>&#x"), false },
        { "a character that XML does not allow", utf8 ("<a x=\"&#1;\"/>"), false },
        { "something after the document", utf8 ("<a/><b/>"), false },
        { "an unclosed element", utf8 ("<a><b></a>"), false },
        { "nothing", {}, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (zorvel::parseUntrustedXmlBytes (c.bytes.getData(), c.bytes.getSize()) != nullptr, c.accepted) << c.what;

    // Text handed over as a string may not start with a byte-order mark either.
    EXPECT_EQ (zorvel::parseUntrustedXml (juce::String (juce::CharPointer_UTF8 ("\xef\xbb\xbf<a/>"))), nullptr);

    const auto latin = zorvel::parseUntrustedXml (juce::CharPointer_UTF8 ("<?xml version='1.0' encoding='ISO-8859-1'?><a x='\xc3\xa9'/>"));
    ASSERT_NE (latin, nullptr);
    // Read as ISO-8859-1 the two bytes would become two characters; a single one shows that the
    // declared encoding is ignored.
    EXPECT_EQ (latin->getStringAttribute ("x"), juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")));
}

TEST (SafeXml, HostileDocumentsAreRefusedQuicklyOnASmallStack)
{
    // Inputs of the size a host can hand us: far past the limits, and just inside them.
    const auto limits = zorvel::stateXmlLimits;
    struct Case { const char* what; juce::String text; bool accepted; };
    // References are the dense case: 5 source bytes of "&#10;" decode to one, so a value at its
    // limit is five times as long in the text. 100 attributes of 450 references come to 180000
    // characters before their names. The elements row adds the enclosing a to maxElements, and the
    // last row has 4 + maxBytes - 3 = maxBytes + 1 bytes.
    const Case cases[] = {
        { "nesting a hundred thousand deep", nestedElements (100000), false },
        { "nesting just past the limit, at the size limit", "<!--" + juce::String::repeatedString ("x", 190000) + "-->" + nestedElements (limits.maxDepth + 1), false },
        { "an attribute of entities past its limit", "<a x=\"" + juce::String::repeatedString ("&amp;", (int) limits.maxAttributeBytes + 1) + "\"/>", false },
        { "an attribute of entities at its limit", "<a x=\"" + juce::String::repeatedString ("&#10;", (int) limits.maxAttributeBytes) + "\"/>", true },
        { "a state's worth of entity-dense attributes", "<a " + [&] { juce::String s; for (int i = 0; i < 100; ++i) s << "x" << i << "=\"" << juce::String::repeatedString ("&lt;", 450) << "\" "; return s; }() + "/>", true },
        { "elements past the limit", "<a>" + juce::String::repeatedString ("<b/>", limits.maxElements) + "</a>", false },
        { "the size limit and one more", "<a/>" + juce::String::repeatedString (" ", (int) limits.maxBytes - 3), false },
    };

    for (const auto& c : cases)
    {
        bool accepted = false;
        double ms = 0;
        // Recursion as deep as the input would overflow the small stack here. The lambdas write
        // accepted and ms by reference, and both are read only after the call has returned.
        ASSERT_TRUE (zorvel::test::runOnSmallStack ([&] { ms = millisecondsFor ([&] { accepted = zorvel::parseUntrustedXml (c.text, limits) != nullptr; }); })) << c.what;
        EXPECT_EQ (accepted, c.accepted) << c.what;
        EXPECT_LT (ms, 250.0) << c.what;
    }
}

TEST (SafeXml, FilesAreReadOnlyWhenTheyArePlainAndSmall)
{
    zorvel::test::ScopedTemporaryHome home;
    const auto folder = home.path();
    const auto plain = folder.getChildFile ("plain.xml");
    ASSERT_TRUE (plain.replaceWithText ("<a/>"));
    const auto withMark = folder.getChildFile ("mark.xml");
    // The document is 4 + (maxBytes - 4) = maxBytes bytes and the mark adds 3, so the file is
    // larger than the limit but still accepted: the mark does not count.
    const auto atLimit = bytesOf ({ bom, utf8 ("<a/>" + juce::String::repeatedString (" ", (int) zorvel::presetXmlLimits.maxBytes - 4)) });
    ASSERT_TRUE (withMark.replaceWithData (atLimit.getData(), atLimit.getSize()));
    const auto large = folder.getChildFile ("large.xml");
    ASSERT_TRUE (large.replaceWithText ("<a/>" + juce::String::repeatedString (" ", (int) zorvel::presetXmlLimits.maxBytes)));
    const auto pipe = folder.getChildFile ("pipe.xml");
    // Nothing writes to this pipe, so an ordinary blocking open for reading would hang.
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    const auto zero = folder.getChildFile ("zero.xml");
    // Reading /dev/zero never reaches an end, so what lies behind the link has to be judged, not
    // only the link.
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (zero, true));
    const auto link = folder.getChildFile ("link.xml");
    ASSERT_TRUE (plain.createSymbolicLink (link, true));

    struct Case { const char* what; juce::File file; bool read; };
    const Case cases[] = {
        { "a plain file", plain, true },
        { "a byte-order mark and a document at the size limit", withMark, true },
        { "a link to a plain file", link, true },
        { "a file past the size limit", large, false },
        { "a named pipe", pipe, false },
        { "a link to a device", zero, false },
        { "a folder", folder, false },
        { "nothing", folder.getChildFile ("missing.xml"), false },
    };

    for (const auto& c : cases)
    {
        bool read = false;
        const auto ms = millisecondsFor ([&] { read = zorvel::parseUntrustedXmlFile (c.file) != nullptr; });
        EXPECT_EQ (read, c.read) << c.what;
        EXPECT_LT (ms, 250.0) << c.what;
    }

    // Without following links, a link is not read at all.
    juce::MemoryBlock bytes;
    EXPECT_FALSE (zorvel::readRegularFile (link, 100, bytes, false));
    // The limit is inclusive: the 4 bytes of "<a/>" pass with 4 and fail with 3.
    EXPECT_TRUE (zorvel::readRegularFile (plain, 4, bytes, false));
    EXPECT_EQ (bytes.toString(), "<a/>");
    EXPECT_FALSE (zorvel::readRegularFile (plain, 3, bytes, false));
}
