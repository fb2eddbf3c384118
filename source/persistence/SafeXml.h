#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace zorvel
{
/** What one XML document from outside may hold. Everything past a limit is
    refused as a whole; the size is checked before any parsing starts. */
struct UntrustedXmlLimits
{
    size_t maxBytes;              // the whole text (after a byte-order mark, up to a NUL)
    int maxDepth;                 // element nesting, the document element counting as 1
    int maxElements;              // elements and text blocks together
    int maxAttributesPerElement;
    size_t maxAttributeBytes;     // one attribute value after entity decoding, in UTF-8 bytes
};

/** A host's state blob. A real one is 15 to 50 KB: the parameters, up to three
    level patches and the game's return patch, each patch text escaped into one
    attribute of about 11 KB (about 6 KB once decoded). */
inline constexpr UntrustedXmlLimits stateXmlLimits { 192 * 1024, 8, 512, 128, 32 * 1024 };

/** A level patch stored as text inside a state blob. A real one is about 6 KB.
    A patch made from an older state may carry that state's keys as attributes,
    the game's return patch text among them, so attributes may be long. */
inline constexpr UntrustedXmlLimits patchTextXmlLimits { 32 * 1024, 8, 512, 64, 32 * 1024 };

/** A preset file, written by us or embedded; a real one is about 6 KB with
    attributes of at most a few dozen bytes. */
inline constexpr UntrustedXmlLimits presetXmlLimits { 32 * 1024, 8, 512, 64, 1024 };

/** The game's high-score file: a root and up to three short entries, a few hundred bytes. */
inline constexpr UntrustedXmlLimits highScoreXmlLimits { 16 * 1024, 4, 128, 16, 1024 };

/** The largest file that can hold such a document: a byte-order mark does not count toward the limit. */
constexpr size_t maxFileBytes (const UntrustedXmlLimits& limits) noexcept
{
    return limits.maxBytes + 3;
}

/** The largest XML text we accept from anywhere. */
inline constexpr int maxUntrustedXmlBytes = (int) stateXmlLimits.maxBytes;

/** Parses XML that came from outside the program with a streaming parser made
    for untrusted input; the tree is built without recursion. Returns null for
    text past the limits, any document type or entity declaration, a processing
    instruction once the document element has begun, a byte-order mark inside
    the text, or anything that is not well-formed. Nothing outside the text is
    ever read. Attribute values come back entity-decoded, attributes and children
    in document order, non-blank character data as text elements, comments dropped.
    Without limits, those of a state blob (the most generous) apply. */
std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text);
std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text, const UntrustedXmlLimits& limits);

/** Outside bytes as text: a leading UTF-8 byte-order mark is skipped, the text ends at
    its first NUL, and anything that is not valid UTF-8 is refused (false) before it
    becomes a string, since malformed sequences can make string walks run past the end. */
bool decodeUntrustedText (const void* data, size_t sizeInBytes, juce::String& text);

/** The same for raw bytes that should hold UTF-8 text: a leading byte-order mark is
    skipped, the text ends at its first NUL, anything that is not valid UTF-8 is refused. */
std::unique_ptr<juce::XmlElement> parseUntrustedXmlBytes (const void* data, size_t sizeInBytes);
std::unique_ptr<juce::XmlElement> parseUntrustedXmlBytes (const void* data, size_t sizeInBytes, const UntrustedXmlLimits& limits);

/** The same for a file: only a regular file no larger than the limit is read (a pipe or
    a device is refused without blocking). Without limits, those of a preset file apply. */
std::unique_ptr<juce::XmlElement> parseUntrustedXmlFile (const juce::File& file);
std::unique_ptr<juce::XmlElement> parseUntrustedXmlFile (const juce::File& file, const UntrustedXmlLimits& limits);

/** The value tree of a document read by the functions above. Value trees hold no text, so
    the document's text elements (character data, CDATA) are removed from it first: they are
    left out as juce::ValueTree::fromXml leaves them out, without its assertion. */
juce::ValueTree valueTreeFromUntrustedXml (juce::XmlElement& xml);
} // namespace zorvel
