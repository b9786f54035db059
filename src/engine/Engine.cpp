/*
 * Implements the engine's voice-level entry points: starting a syllable, releasing or silencing
 * both voices, preparing every sound source for a device rate, and returning the sequencer to
 * rest. triggerSyllable logs each call before anything else, so the log also holds triggers that
 * arrive while there is no live phrase.
 */
#include "engine/Engine.h"

#include "engine/voice/Melody.h"
#include "engine/voice/VoicePitch.h"

namespace borvinge
{
void Engine::triggerSyllable (int syllable, float duration, const Params& params, float pitch, float offset,
                              bool reverse, int seed) noexcept
{
    // The clamp applies only to reading the syllable array, so -1 reads row 0. The record and
    // currentSyllable keep the value as given.
    const int row = syllable < 0 ? 0 : (syllable >= kMaxSyllables ? kMaxSyllables - 1 : syllable);

    TriggerRecord record;
    record.syllable = syllable;
    // The trigger time is the block's start plus the position the walk has reached inside that
    // block.
    record.sampleTime = walkStartSample + walkPosition;
    record.durationSeconds = duration;
    record.pitch = pitch;
    record.offsetSemitones = offset;
    record.reverse = reverse;
    record.seed = seed;
    voiceCalls.add (record);

    if (live == nullptr)
        return;
    const Syllable& syl = live->syllables[row];

    // The sung pitch is chosen before the counter moves on: the arpeggios read it.
    targetPitch = syllableTargetPitch (*live, syllable, pitch, offset, heldNotes.data(), heldCount, triggerCounter, seed,
                                       params);
    noteTime = 0.0f;
    questionActive = syl.question != 0;
    ++triggerCounter;
    currentSyllable.exchange (syllable);

    const VoiceSettings settings = makeVoiceSettings (params, 1.0f);
    for (auto& voice : voices)
        voice.startSyllable (syl, duration, settings, reverse);
}

void Engine::releaseVoices() noexcept
{
    ++voiceCalls.releaseTotal;
    for (auto& voice : voices)
        voice.release();
}

void Engine::silenceVoices() noexcept
{
    ++voiceCalls.silenceTotal;
    for (auto& voice : voices)
        voice.stop();
}

void Engine::prepareVoices (double sampleRateHz) noexcept
{
    for (auto& voice : voices)
        voice.prepare (static_cast<float> (sampleRateHz));
    vocoder.prepare (sampleRateHz);
    pitchTracker.prepare (sampleRateHz);
    carriers[0].reset (0.11, 81);
    carriers[1].reset (0.53, 119);
    carriers[0].setSampleRate (sampleRateHz);
    carriers[1].setSampleRate (sampleRateHz);
}

void Engine::clearHeldNotes() noexcept
{
    heldNotes.fill (-1);
    heldCount = 0;
}

void Engine::restSequencer() noexcept
{
    // Resting also sets triggerCounter back to 0, which restarts the count that the pitch choice
    // reads.
    clearHeldNotes();
    stepIndex = -1;
    groupIndex = -1;
    keyCursor = 0;
    triggerCounter = 0;
    running = false;
    beatPosition = 0.0;
    expectedPpq = -1.0;
    // With glidedPitch at -1, the next note jumps straight to its target instead of gliding from
    // the old pitch.
    glidedPitch = -1.0f;
    vibratoOffset = 0.0f;
}
} // namespace borvinge
