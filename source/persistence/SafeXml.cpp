#include "persistence/SafeXml.h"

#include "persistence/SafeFiles.h"

#include <expat.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace zorvel
{
namespace
{
bool startsWithByteOrderMark (const char* bytes, size_t size)
{
    return size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (bytes);
}

/** The text part of outside bytes: after one leading byte-order mark, up to the first NUL,
    and only when it is valid UTF-8 of at most maxBytes. The NUL is looked for within the
    limit only, so a huge block costs no more than a small one. */
bool textBytes (const void* data, size_t sizeInBytes, size_t maxBytes, const char*& text, size_t& length)
{
    if (data == nullptr)
        return false;

    auto* bytes = static_cast<const char*> (data);
    if (startsWithByteOrderMark (bytes, sizeInBytes))
    {
        bytes += 3;
        sizeInBytes -= 3;
    }

    const auto searched = std::min (sizeInBytes, maxBytes + 1);
    if (const auto* nul = static_cast<const char*> (std::memchr (bytes, 0, searched)))
        sizeInBytes = (size_t) (nul - bytes);

    if (sizeInBytes > maxBytes || sizeInBytes > (size_t) std::numeric_limits<int>::max()
        || ! juce::CharPointer_UTF8::isValidString (bytes, (int) sizeInBytes))
        return false;

    text = bytes;
    length = sizeInBytes;
    return true;
}

/** Builds the element tree from the parser's events, with an explicit stack of open
    elements in place of recursion. Children are kept aside until their parent closes,
    then handed over in document order. */
class TreeBuilder
{
public:
    explicit TreeBuilder (const UntrustedXmlLimits& l) : limits (l) {}

    std::unique_ptr<juce::XmlElement> parse (const char* text, size_t length)
    {
        if (length > limits.maxBytes || length > (size_t) std::numeric_limits<int>::max())
            return nullptr;

        // Leading blanks are allowed before the declaration, as the class library's reader allows them.
        while (length > 0 && (*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n'))
        {
            ++text;
            --length;
        }

        // One byte-order mark may stand before the bytes (taken off by the caller), never inside the text.
        if (startsWithByteOrderMark (text, length))
            return nullptr;

        // The encoding is fixed: a declaration naming another one changes nothing.
        parser = XML_ParserCreate ("UTF-8");
        if (parser == nullptr)
            return nullptr;

        XML_SetUserData (parser, this);
        XML_SetParamEntityParsing (parser, XML_PARAM_ENTITY_PARSING_NEVER);
        XML_SetElementHandler (parser, &TreeBuilder::startElement, &TreeBuilder::endElement);
        XML_SetCharacterDataHandler (parser, &TreeBuilder::characterData);
        XML_SetProcessingInstructionHandler (parser, &TreeBuilder::processingInstruction);
        XML_SetStartDoctypeDeclHandler (parser, &TreeBuilder::documentType);
        XML_SetEntityDeclHandler (parser, &TreeBuilder::entityDeclaration);

        const bool parsed = XML_Parse (parser, text, (int) length, XML_TRUE) == XML_STATUS_OK;
        XML_ParserFree (parser);
        parser = nullptr;

        if (! parsed || refused || root == nullptr)
            return nullptr;
        return std::move (root);
    }

private:
    struct Open
    {
        std::unique_ptr<juce::XmlElement> element;
        std::vector<std::unique_ptr<juce::XmlElement>> children;
    };

    const UntrustedXmlLimits limits;
    XML_Parser parser = nullptr;
    std::vector<Open> open;
    std::string pendingText;
    std::unique_ptr<juce::XmlElement> root;
    int elements = 0;
    bool rootStarted = false;
    bool refused = false;

    static TreeBuilder& of (void* userData) { return *static_cast<TreeBuilder*> (userData); }

    void refuse()
    {
        refused = true;
        XML_StopParser (parser, XML_FALSE);
    }

    bool countElement()
    {
        if (++elements > limits.maxElements)
        {
            refuse();
            return false;
        }
        return true;
    }

    /** Character data gathered since the last tag becomes a text element, unless it is all blank. */
    void flushText()
    {
        if (pendingText.empty())
            return;

        const bool blank = pendingText.find_first_not_of (" \t\r\n") == std::string::npos;
        if (! blank && ! open.empty() && countElement())
            open.back().children.push_back (std::unique_ptr<juce::XmlElement> (
                juce::XmlElement::createTextElement (juce::String::fromUTF8 (pendingText.data(), (int) pendingText.size()))));
        pendingText.clear();
    }

    static void XMLCALL startElement (void* userData, const XML_Char* name, const XML_Char** attributes)
    {
        auto& b = of (userData);
        if (b.refused)
            return;

        b.flushText();
        b.rootStarted = true;

        if ((int) b.open.size() >= b.limits.maxDepth || ! b.countElement())
        {
            b.refuse();
            return;
        }

        auto element = std::make_unique<juce::XmlElement> (juce::String::fromUTF8 (name));

        // The parser has already refused repeated names, so each one is simply added in order.
        int count = 0;
        for (auto** a = attributes; *a != nullptr; a += 2)
        {
            const auto valueBytes = std::strlen (a[1]);
            if (++count > b.limits.maxAttributesPerElement || valueBytes > b.limits.maxAttributeBytes)
            {
                b.refuse();
                return;
            }
            element->setAttribute (juce::Identifier (juce::String::fromUTF8 (a[0])), juce::String::fromUTF8 (a[1], (int) valueBytes));
        }

        b.open.push_back ({ std::move (element), {} });
    }

    static void XMLCALL endElement (void* userData, const XML_Char*)
    {
        auto& b = of (userData);
        if (b.refused || b.open.empty())
            return;

        b.flushText();

        auto closed = std::move (b.open.back());
        b.open.pop_back();

        // Prepending from the last child to the first keeps the order at a constant cost per child.
        for (auto child = closed.children.rbegin(); child != closed.children.rend(); ++child)
            closed.element->prependChildElement (child->release());

        if (b.open.empty())
            b.root = std::move (closed.element);
        else
            b.open.back().children.push_back (std::move (closed.element));
    }

    static void XMLCALL characterData (void* userData, const XML_Char* text, int length)
    {
        auto& b = of (userData);
        if (! b.refused && ! b.open.empty())
            b.pendingText.append (text, (size_t) length);
    }

    /** Only the prolog may hold instructions; none of our documents has one further in. */
    static void XMLCALL processingInstruction (void* userData, const XML_Char*, const XML_Char*)
    {
        auto& b = of (userData);
        if (b.rootStarted)
            b.refuse();
    }

    static void XMLCALL documentType (void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        of (userData).refuse();
    }

    static void XMLCALL entityDeclaration (void* userData, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                           const XML_Char*, const XML_Char*, const XML_Char*)
    {
        of (userData).refuse();
    }
};

std::unique_ptr<juce::XmlElement> parseText (const char* text, size_t length, const UntrustedXmlLimits& limits)
{
    TreeBuilder builder (limits);
    return builder.parse (text, length);
}
} // namespace

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text)
{
    return parseUntrustedXml (text, stateXmlLimits);
}

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text, const UntrustedXmlLimits& limits)
{
    return parseText (text.toRawUTF8(), text.getNumBytesAsUTF8(), limits);
}

bool decodeUntrustedText (const void* data, size_t sizeInBytes, juce::String& text)
{
    const char* bytes = nullptr;
    size_t length = 0;
    if (! textBytes (data, sizeInBytes, (size_t) std::numeric_limits<int>::max(), bytes, length))
        return false;

    text = juce::String::fromUTF8 (bytes, (int) length);
    return true;
}

std::unique_ptr<juce::XmlElement> parseUntrustedXmlBytes (const void* data, size_t sizeInBytes)
{
    return parseUntrustedXmlBytes (data, sizeInBytes, stateXmlLimits);
}

std::unique_ptr<juce::XmlElement> parseUntrustedXmlBytes (const void* data, size_t sizeInBytes, const UntrustedXmlLimits& limits)
{
    const char* bytes = nullptr;
    size_t length = 0;
    return textBytes (data, sizeInBytes, limits.maxBytes, bytes, length) ? parseText (bytes, length, limits) : nullptr;
}

std::unique_ptr<juce::XmlElement> parseUntrustedXmlFile (const juce::File& file)
{
    return parseUntrustedXmlFile (file, presetXmlLimits);
}

std::unique_ptr<juce::XmlElement> parseUntrustedXmlFile (const juce::File& file, const UntrustedXmlLimits& limits)
{
    juce::MemoryBlock bytes;
    if (! readRegularFile (file, maxFileBytes (limits), bytes, true))
        return nullptr;

    return parseUntrustedXmlBytes (bytes.getData(), bytes.getSize(), limits);
}

juce::ValueTree valueTreeFromUntrustedXml (juce::XmlElement& xml)
{
    if (xml.isTextElement())
        return {};

    // Without recursion, like the reader: each element's text children go, its elements are visited.
    std::vector<juce::XmlElement*> pending { &xml };
    while (! pending.empty())
    {
        auto* element = pending.back();
        pending.pop_back();
        element->deleteAllTextElements();
        for (auto* child : element->getChildIterator())
            pending.push_back (child);
    }
    return juce::ValueTree::fromXml (xml);
}
} // namespace zorvel
