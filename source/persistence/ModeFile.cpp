#include "engine/PluginProcessor.h"
#include "persistence/SafeFiles.h"
#include "persistence/UserFolders.h"

juce::File ZorvelAudioProcessor::getPersistentModeSettingsFile()
{
    auto folder = zorvel::UserFolders::productSettingsFolder();
    folder.createDirectory(); // outcome ignored: a missing folder simply means the base level
    return folder.getChildFile ("Mode.setting");
}

void ZorvelAudioProcessor::savePersistentCatModeSetting (bool catLevel)
{
    // Written through a temporary file in the same folder that replaces the old one only once
    // all of it is on the disk; a failed write (a full disk) keeps the old content and is ignored.
    zorvel::replaceFileSafely (getPersistentModeSettingsFile(), juce::String (catLevel ? "Whiskel" : "Zorvel"));
}
