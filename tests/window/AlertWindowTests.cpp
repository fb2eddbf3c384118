// The real windows of the prompt and warning seams, on a display (run under xvfb-run).

#include "controls/TextPromptDialog.h"
#include "menus/MenuSeams.h"

#include <gtest/gtest.h>

namespace
{
// What the dialog's callback wrote down. The callback holds a reference to it, so it must outlive
// the answer.
struct Answer
{
    // A count rather than a flag, so that a second answer to the same prompt shows up.
    int calls = 0;
    bool confirmed = false;
    juce::String text;
};

// Null when nothing is modal, and also when the modal component is not an alert window.
juce::AlertWindow* modalAlertWindow()
{
    return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
}

/** A key as the window's key handling hands it to the alert window. */
void pressKey (juce::Component& window, int keyCode)
{
    window.keyPressed (juce::KeyPress (keyCode));
}

// Answers and window deletions arrive as messages, so they are seen only after the loop has run.
void pump (int ms = 100)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

// The tests compare the window's name and the field's first text with these strings, so change
// them together.
zorvel::controls::TextPrompt namePrompt()
{
    zorvel::controls::TextPrompt prompt;
    prompt.title = "Save Whiskel Preset";
    prompt.message = "Name the preset.";
    prompt.fieldLabel = "Preset name:";
    prompt.initialText = "Whiskel Preset";
    prompt.confirmButton = "Save";
    return prompt;
}

/** Asks and returns the window that came up. */
juce::Component::SafePointer<juce::AlertWindow> ask (zorvel::controls::AlertTextPromptDialog& dialog, Answer& answer)
{
    dialog.ask (namePrompt(), [&answer] (bool confirmed, const juce::String& text)
                {
                    ++answer.calls;
                    answer.confirmed = confirmed;
                    answer.text = text;
                });
    pump (50);
    // The safe pointer turns null when the window is deleted, which is how the tests see it go.
    return modalAlertWindow();
}
} // namespace

// Three endings of one prompt, all through the same dialog. Each must be finished before the next
// asks, because the window is found as the currently modal one.
TEST (AlertWindows, ThePromptAnswersWithWhatWasTypedAndGoesAway)
{
    zorvel::controls::AlertTextPromptDialog dialog;

    // Return in the field saves what was typed.
    {
        Answer answer;
        auto window = ask (dialog, answer);
        ASSERT_NE (window, nullptr);
        EXPECT_TRUE (window->isShowing());
        EXPECT_EQ (window->getName(), "Save Whiskel Preset");
        auto* field = window->getTextEditor ("name");
        ASSERT_NE (field, nullptr);
        EXPECT_EQ (field->getText(), "Whiskel Preset");
        EXPECT_EQ (answer.calls, 0) << "the call returned before any answer";

        field->setText ("Big Drop");
        // Return goes to the field, not the window. `field` belongs to the window and must not be
        // used after the pump below.
        field->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        pump();
        EXPECT_EQ (answer.calls, 1);
        EXPECT_TRUE (answer.confirmed);
        EXPECT_EQ (answer.text, "Big Drop");
        EXPECT_EQ (window, nullptr) << "the modal manager deleted the window";
    }

    // Escape cancels.
    {
        Answer answer;
        auto window = ask (dialog, answer);
        ASSERT_NE (window, nullptr);
        pressKey (*window, juce::KeyPress::escapeKey);
        pump();
        EXPECT_EQ (answer.calls, 1);
        EXPECT_FALSE (answer.confirmed);
        EXPECT_EQ (window, nullptr);
    }

    // Everything modal cancelled at once, as when the plug-in goes away: answered, and deleted.
    {
        Answer answer;
        auto window = ask (dialog, answer);
        ASSERT_NE (window, nullptr);
        // Cancelling still has to answer: the callback runs once, unconfirmed, and is not dropped.
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        pump();
        EXPECT_EQ (answer.calls, 1);
        EXPECT_FALSE (answer.confirmed);
        EXPECT_EQ (window, nullptr);
    }
}

TEST (AlertWindows, AWarningShowsItsTextWithoutBlocking)
{
    zorvel::menus::AlertWarningMessages warnings;
    // The key that closes the warning comes later in this same thread, so a call that waited for
    // it would hang here.
    warnings.showWarning ("Zorvel Drag Render", "Could not open the Zorvel WAV for writing.", nullptr);
    pump (50);

    juce::Component::SafePointer<juce::AlertWindow> window (modalAlertWindow());
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), "Zorvel Drag Render");
    EXPECT_EQ (window->getNumButtons(), 1);

    // An alert window with a single button takes Return as a click on it, hence the button count
    // checked above.
    pressKey (*window, juce::KeyPress::returnKey);
    pump();
    EXPECT_EQ (window, nullptr);
}
