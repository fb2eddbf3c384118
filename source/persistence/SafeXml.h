#pragma once

#include <juce_core/juce_core.h>

namespace zorvel
{
/** The largest XML text we accept from outside (state blobs, patch texts, preset and score files). */
inline constexpr int maxUntrustedXmlBytes = 2 * 1024 * 1024;

/** Parses XML that came from outside the program. Returns null for text that is
    too large, nested too deeply, declares a document type or entities, or does
    not parse. The text is parsed from memory: nothing outside it is ever read. */
std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text);

/** Outside bytes as text: a leading UTF-8 byte-order mark is skipped, the text ends at
    its first NUL, and anything that is not valid UTF-8 is refused (false) before it
    becomes a string, since malformed sequences can make string walks run past the end. */
bool decodeUntrustedText (const void* data, size_t sizeInBytes, juce::String& text);

/** The same for raw bytes that should hold UTF-8 text: anything that is not valid
    UTF-8 is refused before it becomes a string. A leading byte-order mark is skipped. */
std::unique_ptr<juce::XmlElement> parseUntrustedXmlBytes (const void* data, size_t sizeInBytes);

/** The same for a file, refusing files larger than the limit before reading them. */
std::unique_ptr<juce::XmlElement> parseUntrustedXmlFile (const juce::File& file);
} // namespace zorvel
