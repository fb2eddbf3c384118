/*
 * Builds the per-user folder paths from JUCE's special locations on each call; nothing here
 * creates a folder, so a returned path may not exist.
 */
#include "persistence/UserFolders.h"

namespace zorvel::UserFolders
{
juce::File documents()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

juce::File applicationData()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

juce::File productSettingsFolder()
{
    return applicationData().getChildFile ("Brimvale Audio").getChildFile ("Zorvel");
}
} // namespace zorvel::UserFolders
