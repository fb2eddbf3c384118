/*
 * Asks the user for a line of text in a modal window and offers helpers that clean and shorten
 * such text. ask returns at once; the answer arrives later through the callback, with the field's
 * text as typed. Cleaning is a separate step: cleanTypedText drops control characters, trims and
 * limits the length, then leaves the byte limit to cutToUtf8Bytes.
 */
#include "controls/TextPromptDialog.h"

#include <memory>

namespace zorvel::controls
{
namespace
{
// Covers tab and line breaks, the delete character and the range after it, and the Unicode line
// and paragraph separators. They are removed, not replaced: "a", tab, "b" becomes "ab".
bool isControlCharacter (juce::juce_wchar c) noexcept
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029;
}
} // namespace

void AlertTextPromptDialog::ask (const TextPrompt& prompt, TextPromptAnswer answer)
{
    JUCE_ASSERT_MESSAGE_THREAD

    auto* window = new juce::AlertWindow (prompt.title, prompt.message, juce::MessageBoxIconType::NoIcon,
                                          prompt.associatedComponent);
    window->addTextEditor (fieldName, prompt.initialText, prompt.fieldLabel);
    window->addButton (prompt.confirmButton, 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton (prompt.cancelButton, 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // Becomes null when the window is deleted, so neither lambda can reach a dead window.
    juce::Component::SafePointer<juce::AlertWindow> safeWindow (window);
    if (auto* field = window->getTextEditor (fieldName))
        field->onReturnKey = [safeWindow]
        {
            if (safeWindow != nullptr)
                safeWindow->exitModalState (1);
        };

    // The modal manager runs the callback while the window still exists, then deletes the window.
    window->enterModalState (true,
                             juce::ModalCallbackFunction::create ([safeWindow, answer = std::move (answer)] (int result)
                             {
                                 juce::String text;
                                 if (safeWindow != nullptr)
                                     if (auto* field = safeWindow->getTextEditor (fieldName))
                                         text = field->getText();

                                 // Cancelling gives false but still passes the text; the text is
                                 // empty if the window is gone.
                                 if (answer != nullptr)
                                     answer (result == 1, text);
                             }),
                             true);
}

juce::String cutToUtf8Bytes (const juce::String& text, size_t maxUtf8Bytes)
{
    if (text.getNumBytesAsUTF8() <= maxUtf8Bytes)
        return text;

    size_t bytes = 0;
    int characters = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++characters)
    {
        // Counts whole characters, so a multi-byte one is never split: "né" cut to 2 bytes gives
        // "n", since "é" needs two more.
        const auto size = juce::CharPointer_UTF8::getBytesRequiredFor (p.getAndAdvance());
        if (bytes + size > maxUtf8Bytes)
            break;
        bytes += size;
    }
    return text.substring (0, characters);
}

juce::String cleanTypedText (const juce::String& text, int maxCharacters, size_t maxUtf8Bytes)
{
    bool anyControl = false;
    for (auto p = text.getCharPointer(); ! p.isEmpty() && ! anyControl;)
        anyControl = isControlCharacter (p.getAndAdvance());

    juce::String kept;
    if (anyControl)
    {
        juce::Array<juce::juce_wchar> characters;
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
            if (const auto c = p.getAndAdvance(); ! isControlCharacter (c))
                characters.add (c);
        // The UTF-32 pointer reads up to a zero, so the array must end with one.
        characters.add (0);
        kept = juce::String (juce::CharPointer_UTF32 (characters.getRawDataPointer()));
    }
    else
    {
        kept = text;
    }

    // Trimming first keeps leading spaces from using up the limit. Each cut can end on a space and
    // is trimmed again: "ab cd" cut to 3 characters gives "ab".
    kept = kept.trim();
    if (kept.length() > juce::jmax (0, maxCharacters))
        kept = kept.substring (0, juce::jmax (0, maxCharacters)).trimEnd();

    return cutToUtf8Bytes (kept, maxUtf8Bytes).trimEnd();
}
} // namespace zorvel::controls
