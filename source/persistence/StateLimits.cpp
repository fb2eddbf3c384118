#include "persistence/StateLimits.h"

namespace zorvel
{
size_t storedTextBytes (const juce::String& text)
{
    // Measured with the writer itself, so that the count can never drift from what it writes.
    static const juce::String prefix = "<a v=\"", suffix = "\"/>";
    juce::XmlElement element ("a");
    element.setAttribute ("v", text);
    const auto written = element.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    return written.getNumBytesAsUTF8() - (size_t) (prefix.length() + suffix.length());
}

bool fitsStored (const juce::var& value, size_t limit)
{
    const auto text = value.toString();
    // Escaping makes a byte at most six bytes long, so short texts need no measuring.
    return text.getNumBytesAsUTF8() * 6 <= limit || storedTextBytes (text) <= limit;
}

bool fitsStored (const juce::var& value, StateKey key)
{
    return fitsStored (value, stateKeyInfo (key).storedBytes);
}

juce::var storedStateValue (const juce::ValueTree& tree, StateKey key)
{
    const auto& info = stateKeyInfo (key);
    const auto* value = tree.getPropertyPointer (info.id);
    return value != nullptr && fitsStored (*value, info.storedBytes) ? *value : info.defaultValue;
}

void dropOversizedValues (juce::ValueTree& patch)
{
    for (auto child : patch)
        if (const auto* value = child.getPropertyPointer ("value"); value != nullptr && ! fitsStored (*value, storedLimits::value))
            child.removeProperty ("value", nullptr);
}
} // namespace zorvel
