#pragma once

#include <juce_core/juce_core.h>

/** Where the instrument keeps its per-user files. Everything follows the
    user's home folder, so a test can move all of it by pointing HOME elsewhere. */
namespace zorvel::UserFolders
{
/** The user's documents folder (presets and rendered drops live below it). */
juce::File documents();

/** The user's application-data folder (mode file and high scores live below it). */
juce::File applicationData();

/** applicationData() / "Brimvale Audio" / "Zorvel". */
juce::File productSettingsFolder();
} // namespace zorvel::UserFolders
