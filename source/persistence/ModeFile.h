#pragma once

#include <juce_core/juce_core.h>

/** The per-user mode file "Mode.setting": the level a new instance starts at. */
namespace zorvel::modefile
{
/** application data / "Brimvale Audio" / "Zorvel" / "Mode.setting"; creates the folder
    (the outcome is ignored: a missing folder simply means the base level). */
juce::File location();

/** Writes "Whiskel" (cat level) or "Zorvel" as the whole file; failures are ignored. */
void write (bool catLevel);

/** Whether the file's text, trimmed, is "Whiskel" ignoring case. A file over 4 KB, one
    that is not valid UTF-8, a folder, a pipe, a device or no file read as the base level;
    only a regular file (a link is followed to one) is read at all. */
bool namesCatLevel();
} // namespace zorvel::modefile
