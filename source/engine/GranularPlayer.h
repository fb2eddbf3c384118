#pragma once

#include "engine/EmbeddedSounds.h"
#include "engine/RenderSettings.h"
#include "engine/Voice.h"

namespace zorvel
{
/** The granular cat-sample player: the next raw (pre-envelope) sample of a voice
    that plays a cat recording at the frequency hz. Schedules, renders and
    retires the voice's grains; reads the source and never writes it.
    Silence, with the grains left as they are, when the source holds fewer
    than four samples in its region. Allocates nothing. */
float renderGranularSample (Voice& voice, const CatSampleSource& source, const RenderSettings& settings,
                            const ModulationFrame& frame, double sampleRate, float hz) noexcept;
} // namespace zorvel
