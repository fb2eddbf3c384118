#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A small modal window that asks for one line of text (a preset name, a player name).
    The interface asks through the seam below, so that tests answer without a window;
    the real one is a class-library alert window that never blocks the message thread. */
namespace zorvel::controls
{
/** What the window shows. */
struct TextPrompt
{
    juce::String title;
    juce::String message;
    juce::String fieldLabel;          // beside the text field, for instance "Preset name:"
    juce::String initialText;
    juce::String confirmButton;       // result 1, also the Return key and Return in the field
    juce::String cancelButton = "Cancel"; // result 0, also the Escape key
    juce::Component* associatedComponent = nullptr; // placed relative to it; may be null
};

/** Called once when the window closes: confirmed (Return or the confirm button) with the
    field's text as typed, or not confirmed (cancel, Escape, or the window went away). */
using TextPromptAnswer = std::function<void (bool confirmed, const juce::String& text)>;

class TextPromptDialog
{
public:
    virtual ~TextPromptDialog() = default;

    /** Opens the window and returns at once; the answer comes later on the message thread. */
    virtual void ask (const TextPrompt& prompt, TextPromptAnswer answer) = 0;
};

/** The real window: a juce::AlertWindow made modal with enterModalState (true, callback, true),
    so the modal manager owns it and deletes it however it ends (also when the plug-in is
    unloaded with the window open). No synchronous modal loop is ever run. Message thread only. */
class AlertTextPromptDialog final : public TextPromptDialog
{
public:
    void ask (const TextPrompt& prompt, TextPromptAnswer answer) override;

    /** The name of the window's text field. */
    static constexpr const char* fieldName = "name";
};

/** Text typed by the user or read from a file, made safe to keep: control characters
    (U+0000..U+001F, U+007F..U+009F, the line and paragraph separators) removed, blanks
    trimmed, then cut to at most maxCharacters characters and to at most maxUtf8Bytes bytes
    of UTF-8 (the longest file name a file system takes), never inside a character. */
juce::String cleanTypedText (const juce::String& text, int maxCharacters, size_t maxUtf8Bytes = 255);

/** The longest prefix of the text that takes at most maxUtf8Bytes bytes of UTF-8. */
juce::String cutToUtf8Bytes (const juce::String& text, size_t maxUtf8Bytes);
} // namespace zorvel::controls
