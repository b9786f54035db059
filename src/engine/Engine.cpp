#include "engine/Engine.h"

namespace borvinge
{
void Engine::triggerSyllable (int syllable, float duration, const Params& params, float pitch, float offset,
                              bool reverse, int seed) noexcept
{
    const int row = syllable < 0 ? 0 : (syllable >= kMaxSyllables ? kMaxSyllables - 1 : syllable);

    TriggerRecord record;
    record.syllable = syllable;
    record.sampleTime = walkStartSample + walkPosition;
    record.durationSeconds = duration;
    record.pitch = pitch;
    record.offsetSemitones = offset;
    record.reverse = reverse;
    record.seed = seed;
    voiceCalls.add (record);

    // The sung pitch is chosen here, before the counter moves on: the arpeggios read it.

    noteTime = 0.0f;
    questionActive = live != nullptr && live->syllables[row].question != 0;
    ++triggerCounter;
    currentSyllable.exchange (syllable);

    // Both speech voices start the syllable here.
    juce::ignoreUnused (params);
}

void Engine::renderSpan (float* outL, float* outR, const float* input, int from, int to, const Params& params) noexcept
{
    juce::ignoreUnused (outL, outR, input, from, to, params);
}

void Engine::releaseVoices() noexcept
{
    ++voiceCalls.releaseTotal;
}

void Engine::silenceVoices() noexcept
{
    ++voiceCalls.silenceTotal;
}

void Engine::clearHeldNotes() noexcept
{
    heldNotes.fill (-1);
    heldCount = 0;
}

void Engine::restSequencer() noexcept
{
    clearHeldNotes();
    stepIndex = -1;
    groupIndex = -1;
    keyCursor = 0;
    triggerCounter = 0;
    running = false;
    beatPosition = 0.0;
    expectedPpq = -1.0;
    glidedPitch = -1.0f;
}
} // namespace borvinge
