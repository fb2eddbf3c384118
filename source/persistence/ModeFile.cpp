#include "engine/PluginProcessor.h"
#include "persistence/UserFolders.h"

juce::File ZorvelAudioProcessor::getPersistentModeSettingsFile()
{
    auto folder = zorvel::UserFolders::productSettingsFolder();
    folder.createDirectory(); // outcome ignored: a missing folder simply means the base level
    return folder.getChildFile ("Mode.setting");
}

void ZorvelAudioProcessor::savePersistentCatModeSetting (bool catLevel)
{
    // Written through a temporary file in the same folder; a failed write keeps the old content.
    getPersistentModeSettingsFile().replaceWithText (catLevel ? "Whiskel" : "Zorvel", false, false, "\r\n");
}
