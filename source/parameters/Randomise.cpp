/*
 * Rolls a new random sound and writes it to the host parameters as a single undo step. A uniform
 * pass first covers every parameter outside the protected list, then shaped draws set the
 * protected ones apart from the output stage. Modulation comes last, where one TargetPicker serves
 * all six sources and remembers whether the filter is taken. The patch lock is held throughout.
 * For a given seed and tempo the result depends on the sequence of draws, so moving a draw changes
 * the sound.
 */
#include "parameters/Randomise.h"

#include "parameters/Divisions.h"
#include "parameters/ParameterTable.h"

#include <array>
#include <cmath>
#include <cstring>
#include <iterator>

namespace
{
/** Left alone by the uniform pass: the output stage (never touched) and the
    37 parameters that get shaped values afterwards. */
constexpr std::array<const char*, 40> protectedIds {
    "outputGain", "limiterAmount", "limiterMode", "startPitch", "endPitch", "octave", "dropTime", "dropSync",
    "dropDivision", "curve", "dropShape", "attackTime", "releaseTime", "filterType", "filterCutoff",
    "filterResonance", "filterDrive", "filterMix", "filterAutoModAmount", "filterContext", "delayFeedback",
    "delayFeedbackL", "delayFeedbackR", "delayMix", "delayMixL", "delayMixR", "reverbMix", "grainDensity",
    "lfo1Depth", "lfo2Depth", "lfo3Depth", "lfo4Depth", "lfo1Target", "lfo2Target", "lfo3Target", "lfo4Target",
    "modEnvAmount", "modEnvTarget", "stepDepth", "stepTarget"
};

// A parameter given a shaped value further down belongs in the list; otherwise it is written
// twice, each time with its own change gesture.
bool isProtected (const juce::String& id)
{
    for (const auto* p : protectedIds)
        if (id == p)
            return true;
    return false;
}

/** Cutoff range per filter type (LP12, BP12, HP12, LP24, BP24, HP24, Comb, Vowel), Hz. */
constexpr float cutoffLow[8] { 1200.0f, 220.0f, 35.0f, 1200.0f, 220.0f, 35.0f, 55.0f, 120.0f };
// Indexed by filter type like the lower limits. Both limits must stay above zero, because the
// cutoff is drawn between their logarithms.
constexpr float cutoffHigh[8] { 16000.0f, 6200.0f, 1500.0f, 16000.0f, 6200.0f, 1500.0f, 3200.0f, 3200.0f };

static_assert (std::size (cutoffLow) == zorvel::filterTypeNames.size() && std::size (cutoffHigh) == zorvel::filterTypeNames.size(),
               "a cutoff range for every filter type");

/** Every modulation target except "Output" (6). */
constexpr std::array<int, 26> lfoTargets { 0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26 };
constexpr std::array<int, 26> envStepTargets = lfoTargets;

constexpr int filterTarget = 1;
constexpr int delayFeedbackTarget = 10;
// Matches no table entry, so pick refuses nothing on its account.
constexpr int noExclusion = -1;

// Added to the 0.04 floor in setSource, these give top depths of 0.16 for the filter, 0.34 for
// delay feedback and 0.62 elsewhere.
float depthScale (int target) noexcept
{
    if (target == filterTarget)
        return 0.12f;
    if (target == delayFeedbackTarget)
        return 0.30f;
    return 0.58f;
}

/** Writes values as one change gesture each, the way an automation lane would. */
struct ParameterWriter
{
    juce::AudioProcessorValueTreeState& tree;

    void setNormalised (juce::RangedAudioParameter& p, float value) const
    {
        p.beginChangeGesture();
        p.setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, value));
        p.endChangeGesture();
    }

    void setReal (const char* id, float value) const
    {
        // An id the tree lacks is skipped. The value is in real units, or an index for a choice,
        // and convertTo0to1 snaps it to the parameter's legal range.
        if (auto* p = tree.getParameter (id))
            setNormalised (*p, p->convertTo0to1 (value));
    }
};

/** Draws modulation targets so that at most one source of a randomise aims at the filter. */
struct TargetPicker
{
    juce::Random& random;
    bool filterTaken = false;

    // Redraws when it hits the excluded target, or the filter once that is taken, and gives up
    // after 20 tries. Other targets may be shared by several sources.
    int pick (const std::array<int, 26>& table, int excluded)
    {
        for (int attempt = 0; attempt < 20; ++attempt)
        {
            const int t = table[(size_t) random.nextInt ((int) table.size())];

            if (t == excluded)
                continue;

            if (t == filterTarget)
            {
                if (filterTaken)
                    continue;
                filterTaken = true;
            }

            return t;
        }

        return 0; // Pitch
    }
};

/** Drop division weighted towards lengths near 1.2 s at the given tempo. */
int pickDropDivision (juce::Random& random, double bpm)
{
    constexpr int divisionCount = (int) zorvel::divisionNames.size();
    float weights[divisionCount] {};
    float total = 0.0f;
    bool anyCandidate = false;

    for (int i = 0; i < divisionCount; ++i)
    {
        const float length = (float) zorvel::divisionSeconds (i, bpm);
        if (length >= 0.28f && length <= 5.2f)
        {
            // The log ratio treats half and double the length alike: 1.2 s weighs 1.18, while 0.6
            // s and 2.4 s both weigh about 0.89. Lengths outside 0.28 to 5.2 s keep weight 0.
            const float logRatio = std::log (length / 1.2f);
            weights[i] = std::exp (-0.72f * logRatio * logRatio) + 0.18f;
            total += weights[i];
            anyCandidate = true;
        }
    }

    constexpr int quarterNote = 6;
    if (! anyCandidate)
        return quarterNote;

    // Walks the weights until the draw is used up. With weights 1.18 and 0.89 and r at 1.5, the
    // first leaves 0.32 and the second takes it below zero, so the second is chosen.
    float r = random.nextFloat() * total;
    for (int i = 0; i < divisionCount; ++i)
    {
        // A draw of exactly 0 would otherwise select a division that was ruled out.
        if (weights[i] <= 0.0f)
            continue;

        r -= weights[i];
        if (r <= 0.0f)
            return i;
    }

    // Reached only when rounding leaves r slightly above zero after the last weight.
    return quarterNote;
}
} // namespace

void zorvel::randomiseGyrabblePatch (PatchBook& book, juce::Random& random, double bpm)
{
    const juce::ScopedLock lock (book.getPatchLock());
    auto& apvts = book.apvts;
    auto& undoManager = book.undoManager;
    const ParameterWriter write { apvts };

    // Edits still waiting in the parameters go into the tree now, so that they
    // stay in their own undo step instead of joining this one.
    apvts.copyState();
    undoManager.beginNewTransaction ("Gyrabble randomise");

    // Uniform pass over everything that has no shaped value.
    for (auto* p : apvts.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (! isProtected (ranged->getParameterID()))
                write.setNormalised (*ranged, random.nextFloat());

    auto u = [&random] { return random.nextFloat(); };

    // Pitch: a fall of 12 to 66 semitones from a start between -12 and +24.
    {
        const float u1 = u(), u2 = u();
        const float start = -12.0f + 36.0f * u1;
        // The exponent below 1 favours deep falls: u2 at 0.5 gives about 45 semitones. The lowest
        // end these ranges allow is -78, so the floor of -84 matters only if they are widened.
        const float end = std::max (-84.0f, start - (12.0f + 54.0f * std::pow (u2, 0.72f)));
        write.setReal ("startPitch", start);
        write.setReal ("endPitch", end);
    }

    {
        const float v = u();
        write.setReal ("octave", v < 0.2f ? -1.0f : (v > 0.8f ? 1.0f : 0.0f));
    }

    write.setReal ("curve", -0.92f + 1.4f * u());

    {
        const float v = u();
        // Shapes 0, 1 and 4 get 40, 30 and 20 percent; the last tenth is spread evenly over all
        // six.
        const int shape = v < 0.4f ? 0 : v < 0.7f ? 1 : v < 0.9f ? 4 : random.nextInt (6);
        write.setReal ("dropShape", (float) shape);
    }

    // The free time and the division are both drawn whatever this says, so switching sync later
    // still finds a new value.
    write.setReal ("dropSync", u() < 0.44f ? 1.0f : 0.0f);

    {
        const float u1 = u(), u2 = u();
        // Averaging two draws favours the middle, and the exponential makes that the geometric
        // one: m at 0.5 gives about 1.22 s.
        const float m = (u1 + u2) * 0.5f;
        write.setReal ("dropTime", std::exp (-1.2039728f + m * 2.8134108f)); // 0.3 .. 5 s
    }

    write.setReal ("dropDivision", (float) pickDropDivision (random, bpm));

    // The high exponent favours short attacks: half of the draws land below about 0.017, although
    // the range reaches 0.098.
    write.setReal ("attackTime", 0.001f + 0.097f * std::pow (u(), 2.65f));

    {
        const float v = u();
        const float w = u();
        // Three ranges that meet end to end: 82 percent fall in 0.02 to 0.28, leaning short, 15
        // percent in 0.28 to 0.58 and 3 percent in 0.58 to 0.95.
        const float release = v < 0.82f ? 0.02f + 0.26f * std::pow (w, 2.15f)
                              : v < 0.97f ? 0.28f + 0.30f * w
                                          : 0.58f + 0.37f * w;
        write.setReal ("releaseTime", release);
    }

    // The bound must match the length of the cutoff tables, which this value indexes below.
    const int filterType = random.nextInt (8);
    write.setReal ("filterType", (float) filterType);

    {
        const float u1 = u(), u2 = u();
        const float m = (u1 + u2) * 0.5f;
        const float lowLog = std::log (cutoffLow[filterType]);
        const float highLog = std::log (cutoffHigh[filterType]);
        // Even steps in the logarithm are even steps in pitch. For type 0 the midpoint is about
        // 4382 Hz, not the 8600 Hz a linear draw would give.
        write.setReal ("filterCutoff", std::exp (lowLog + m * (highLog - lowLog)));
    }

    write.setReal ("filterResonance", 0.24f * u());
    write.setReal ("filterDrive", 0.24f * u());
    write.setReal ("filterContext", 0.24f * u());
    write.setReal ("filterAutoModAmount", 0.14f * u());
    // Comb and Vowel, types 6 and 7, stop at 0.52 wet instead of 0.58.
    write.setReal ("filterMix", filterType <= 5 ? 0.10f + 0.48f * u() : 0.10f + 0.42f * u());

    for (const auto* id : { "delayFeedback", "delayFeedbackL", "delayFeedbackR" })
        write.setReal (id, 0.04f + 0.34f * u());

    for (const auto* id : { "delayMix", "delayMixL", "delayMixR" })
        write.setReal (id, 0.58f * u());

    write.setReal ("reverbMix", 0.52f * u());
    write.setReal ("grainDensity", 45.0f + 205.0f * u());

    // Modulation: targets first, then a signed depth scaled for the target.
    TargetPicker picker { random };

    const auto setSource = [&] (const char* targetId, const char* depthId, const std::array<int, 26>& table, int excluded)
    {
        // Sources are served in call order, so an earlier one can take the filter from those after
        // it.
        const int target = picker.pick (table, excluded);
        write.setReal (targetId, (float) target);

        // With u at 0.5 the filter gets about 0.09 and an ordinary target about 0.28. The floor
        // keeps the depth from being zero.
        const float magnitude = 0.04f + depthScale (target) * std::pow (u(), 1.3f);
        write.setReal (depthId, random.nextBool() ? magnitude : -magnitude);
    };

    // The excluded numbers are the LFOs' own rates, the same pairs makePatchTree resets to 0, so
    // change both places together.
    setSource ("lfo1Target", "lfo1Depth", lfoTargets, 12);
    setSource ("lfo2Target", "lfo2Depth", lfoTargets, 13);
    setSource ("lfo3Target", "lfo3Depth", lfoTargets, 20);
    setSource ("lfo4Target", "lfo4Depth", lfoTargets, 21);
    setSource ("modEnvTarget", "modEnvAmount", envStepTargets, noExclusion);
    setSource ("stepTarget", "stepDepth", envStepTargets, noExclusion);

    // Hand the new values to the tree while this transaction is the current one.
    apvts.copyState();
}
