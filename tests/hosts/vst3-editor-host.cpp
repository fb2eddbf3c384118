// A small VST3 host of our own: loads a built .vst3 bundle through the class library's
// VST3 format, asks the plug-in for its editor through the plug-in's own editor
// interface, shows it in a window on the X server and closes it again.
//
//   zorvel-vst3-editor-host BUNDLE [SECONDS]
//
// Prints the editor's size and one "ok" line; any failure is one "FAIL: reason" line
// and exit code 1 (2 for bad arguments).

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <X11/Xlib.h>

#include <iostream>

namespace
{
int ignoreXError (Display*, XErrorEvent*) { return 0; }

int fail (const juce::String& reason)
{
    std::cout << "FAIL: " << reason << std::endl;
    return 1;
}

struct HostWindow final : juce::DocumentWindow
{
    HostWindow() : DocumentWindow ("Zorvel VST3 editor", juce::Colours::black, 0, true) {}
    void closeButtonPressed() override {}
};
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: zorvel-vst3-editor-host BUNDLE [SECONDS]" << std::endl;
        return 2;
    }
    const juce::File bundle (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const int showMs = argc > 2 ? juce::jlimit (100, 60000, (int) (1000.0 * juce::String (argv[2]).getDoubleValue())) : 1500;

    XSetErrorHandler (ignoreXError);
    juce::ScopedJuceInitialiser_GUI juce;

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundle.getFullPathName());
    if (found.isEmpty())
        return fail ("no VST3 plug-in found in " + bundle.getFullPathName());

    juce::String error;
    auto instance = format.createInstanceFromDescription (*found[0], 48000.0, 512, error);
    if (instance == nullptr)
        return fail ("the plug-in did not load: " + error);
    std::cout << "-- loaded " << found[0]->name << " (" << found[0]->manufacturerName << ")" << std::endl;

    instance->prepareToPlay (48000.0, 512);
    if (! instance->hasEditor())
        return fail ("the plug-in says it has no editor");

    int width = 0, height = 0;
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        if (editor == nullptr)
            return fail ("the plug-in made no editor");

        HostWindow window;
        window.setContentNonOwned (editor.get(), true);
        window.setTopLeftPosition (40, 40);
        window.setVisible (true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (showMs);

        width = editor->getWidth();
        height = editor->getHeight();
        std::cout << "-- editor " << width << " x " << height << ", window " << window.getWidth() << " x " << window.getHeight()
                  << ", on screen " << (editor->isShowing() ? "yes" : "no") << std::endl;
        if (! editor->isShowing())
            return fail ("the editor's window is not showing");

        window.clearContentComponent();
        editor.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    }

    instance->releaseResources();
    instance.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    if (width != 705 || height != 354)
        return fail ("the editor is " + juce::String (width) + " x " + juce::String (height) + ", not 705 x 354");

    std::cout << "ok: the VST3's editor opened at 705 x 354 in a window and closed again" << std::endl;
    return 0;
}
