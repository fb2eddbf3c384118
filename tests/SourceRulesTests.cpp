#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <regex>

// Rules every file of source/ keeps, checked on the text itself.
namespace
{
/** The line with its // comment removed (enough for our own code, which keeps no "//" in strings that matter here). */
juce::String codeOf (const juce::String& line)
{
    return line.upToFirstOccurrenceOf ("//", false, false);
}
} // namespace

TEST (SourceRules, NoSynchronousModalCalls)
{
    // A modal loop inside a plug-in blocks the host's message thread, and a window it leaves
    // behind can outlive the plug-in: windows go modal with enterModalState and callbacks.
    const std::regex forbidden (R"((\.|->|::)\s*show\s*\(|\brunModalLoop\b|\brunModal\s*\(|\bshowMessageBox\s*\()"
                                R"(|\bshowOkCancelBox\b|\bshowYesNoCancelBox\b|\bshowYesNoBox\b|\bshowModalDialog\b)"
                                R"(|\bshowNativeDialogBox\b)");

    const juce::File source = juce::File (ZORVEL_SOURCE_DIR).getChildFile ("source");
    ASSERT_TRUE (source.isDirectory());

    int filesRead = 0;
    for (const auto& entry : juce::RangedDirectoryIterator (source, true, "*.h;*.cpp", juce::File::findFiles))
    {
        ++filesRead;
        juce::StringArray lines;
        lines.addLines (entry.getFile().loadFileAsString());
        for (int i = 0; i < lines.size(); ++i)
            EXPECT_FALSE (std::regex_search (codeOf (lines[i]).toStdString(), forbidden))
                << entry.getFile().getRelativePathFrom (source) << ":" << (i + 1) << ": " << lines[i];
    }
    EXPECT_GT (filesRead, 100);

    // The check itself finds what it is for.
    for (auto* bad : { "menu.show();", "window->runModalLoop();", "juce::AlertWindow::showMessageBox (icon, t, m);",
                       "p->show (3)", "juce::NativeMessageBox::showOkCancelBox (a, b, c)",
                       "juce::NativeMessageBox::show (options)", "options.runModal();" })
        EXPECT_TRUE (std::regex_search (std::string (bad), forbidden)) << bad;
    for (auto* fine : { "menu.showMenuAsync (options);", "juce::AlertWindow::showAsync (options, nullptr);",
                        "window->enterModalState (true, callback, true);", "showMessageBoxAsync (x)" })
        EXPECT_FALSE (std::regex_search (std::string (fine), forbidden)) << fine;
}
