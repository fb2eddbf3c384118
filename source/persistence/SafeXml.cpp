#include "persistence/SafeXml.h"

#include <cstring>
#include <limits>

namespace zorvel
{
namespace
{
constexpr int maxNestingDepth = 32;

/** A quick scan that refuses anything our documents never contain: document
    type or entity declarations, processing instructions after the document
    element has begun, and elements nested deeper than a patch could be.

    Processing instructions are refused there because the class library's reader
    never gets past one that is followed by text inside an element: it loops on
    the same spot for ever. Only the declaration before the document element is
    part of our files, so from the first tag on the text is searched as it is,
    whatever a broken tag might make of it. */
bool looksSafe (const juce::String& text)
{
    int depth = 0;
    bool elementSeen = false;
    auto p = text.getCharPointer();

    while (! p.isEmpty())
    {
        if (*p != '<')
        {
            ++p;
            continue;
        }

        ++p;
        const auto next = *p;

        if (next == '!')
        {
            // Comments and CDATA are harmless; declarations are not.
            if (p.compareUpTo (juce::CharPointer_ASCII ("!--"), 3) != 0 && p.compareUpTo (juce::CharPointer_ASCII ("![CDATA["), 8) != 0)
                return false;
            continue;
        }

        if (next == '?')
        {
            if (elementSeen)
                return false;
            continue;
        }

        if (next == '/')
        {
            --depth;
            continue;
        }

        // An opening tag: find its end, skipping quoted attribute values.
        if (! elementSeen)
        {
            elementSeen = true;
            if (p.indexOf (juce::CharPointer_ASCII ("<?")) >= 0)
                return false;
        }
        juce::juce_wchar quote = 0, previous = 0;
        while (! p.isEmpty())
        {
            const auto c = *p;
            if (quote != 0)
            {
                if (c == quote)
                    quote = 0;
            }
            else if (c == '"' || c == '\'')
                quote = c;
            else if (c == '>')
                break;
            previous = c;
            ++p;
        }

        if (previous != '/' && ++depth > maxNestingDepth)
            return false;
    }

    return true;
}

/** Every numeric character reference must be complete: the class library's
    reader steps past the end of the text on a bare "&#x" at its very end. */
bool characterReferencesAreComplete (const juce::String& text)
{
    for (auto p = text.getCharPointer();; ++p)
    {
        const auto at = p.indexOf (juce::CharPointer_ASCII ("&#"));
        if (at < 0)
            return true;

        p += at + 2;
        const bool hex = (*p == 'x' || *p == 'X');
        if (hex)
            ++p;

        int digits = 0;
        while (hex ? juce::CharacterFunctions::getHexDigitValue (*p) >= 0 : (*p >= '0' && *p <= '9'))
        {
            ++p;
            ++digits;
        }

        if (digits == 0 || digits > (hex ? 8 : 12) || *p != ';')
            return false;
    }
}
} // namespace

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text)
{
    if (text.getNumBytesAsUTF8() > (size_t) maxUntrustedXmlBytes || ! looksSafe (text) || ! characterReferencesAreComplete (text))
        return nullptr;

    juce::XmlDocument document (text);
    return document.getDocumentElement();
}

bool decodeUntrustedText (const void* data, size_t sizeInBytes, juce::String& text)
{
    if (data == nullptr || sizeInBytes > (size_t) std::numeric_limits<int>::max())
        return false;

    auto* bytes = static_cast<const char*> (data);
    if (sizeInBytes >= 3 && juce::CharPointer_UTF8::isByteOrderMark (bytes))
    {
        bytes += 3;
        sizeInBytes -= 3;
    }

    if (const auto* nul = static_cast<const char*> (std::memchr (bytes, 0, sizeInBytes)))
        sizeInBytes = (size_t) (nul - bytes);

    if (! juce::CharPointer_UTF8::isValidString (bytes, (int) sizeInBytes))
        return false;

    text = juce::String::fromUTF8 (bytes, (int) sizeInBytes);
    return true;
}

std::unique_ptr<juce::XmlElement> parseUntrustedXmlBytes (const void* data, size_t sizeInBytes)
{
    // The size limit applies to the text, which ends at its first NUL.
    juce::String text;
    return decodeUntrustedText (data, sizeInBytes, text) ? parseUntrustedXml (text) : nullptr;
}

std::unique_ptr<juce::XmlElement> parseUntrustedXmlFile (const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() > maxUntrustedXmlBytes)
        return nullptr;

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return nullptr;

    return parseUntrustedXmlBytes (bytes.getData(), bytes.getSize());
}
} // namespace zorvel
