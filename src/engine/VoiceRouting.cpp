/*
 * Renders spans of the voice in chunks of 32 samples. renderSpan feeds any input to the pitch
 * tracker and gathers the engine state into a context. computeChunkVoice then settles pitch, chord
 * and settings for the chunk. The choir chord is either rendered on voice 0 straight into the
 * output or sent through the vocoder path, where the input or voice 1 is the modulator and the
 * carrier banks play the chord.
 */
#include "engine/Engine.h"

#include "engine/voice/VoicePitch.h"

#include <cmath>

namespace borvinge
{
namespace
{
constexpr int kChunk = 32; // the control period: pitch, chord and settings are computed once per chunk

// The vocoder path for one chunk: the modulator is the audio input or the second speech voice,
// the carrier the choir chord on the vocoder's own oscillator banks.
void renderVocoderChunk (Engine& e, const ChunkVoice& cv, float* outL, float* outR, const float* input, int length,
                         const Params& params) noexcept
{
    // A chunk never exceeds kChunk samples, so these stack buffers hold any chunk.
    float modulator[kChunk] = {};
    if (input != nullptr)
    {
        BandVocoder::inputModulator (input, modulator, length);
    }
    else
    {
        // The typed text always speaks through a plain sawtooth with unshifted formants; the
        // carrier alone carries the source and the formant shift.
        VoiceSettings plain = cv.settings;
        plain.source = SourceBank::Surr;
        plain.formantRatio = 1.0f;
        // MIDI note to hertz: note 69 is 440 Hz, so a sung pitch of 57 gives 220 Hz.
        const float freqHz = 440.0f * std::exp2 ((cv.sungPitch - 69.0f) / 12.0f);
        const float amp = 1.0f;
        e.voices[1].render (modulator, nullptr, length, &freqHz, &freqHz, &amp, 1, plain, params.frys, true);
    }

    float carrierL[kChunk] = {};
    float carrierR[kChunk] = {};
    const bool speaking = e.voices[0].active || e.voices[1].active;
    // When carrierSounds says no, the zero-filled carrier stays silent for this chunk.
    if (BandVocoder::carrierSounds (params, input != nullptr, e.pitchTracker.peakFollower, speaking))
    {
        const auto rate = static_cast<float> (e.sampleRate);
        const ChoirChord& chord = cv.chord;
        // The two banks get opposite spread, negative on the left and positive on the right.
        e.carriers[0].render (params.source, chord.freqsL, chord.amps, chord.count, -params.spread, carrierL, length,
                              rate);
        e.carriers[1].render (params.source, chord.freqsR, chord.amps, chord.count, params.spread, carrierR, length,
                              rate);
        e.vocoder.addCarrierNoise (carrierL, carrierR, length);
    }

    e.vocoder.process (modulator, carrierL, carrierR, outL, outR, length, cv.settings.formantRatio,
                       e.sixteenthCounter, params);
}
} // namespace

void Engine::renderSpan (float* outL, float* outR, const float* input, int from, int to, const Params& params) noexcept
{
    // Both outputs must be given; walkBlock passes the left buffer as the right one when there is
    // no right channel.
    if (outL == nullptr || outR == nullptr)
        return;

    for (int start = from; start < to; start += kChunk)
    {
        // The last chunk of a span may be shorter, so a span of 70 samples runs as 32, 32 and 6.
        const int length = to - start < kChunk ? to - start : kChunk;
        const float* chunkInput = input != nullptr ? input + start : nullptr;
        if (chunkInput != nullptr)
            pitchTracker.feed (chunkInput, length);

        ChunkContext context;
        context.sampleRate = sampleRate;
        context.bpm = bpm;
        context.questionActive = questionActive;
        context.heldNotes = heldNotes.data();
        context.heldCount = heldCount;
        context.inputGiven = chunkInput != nullptr;
        context.trackerVoiced = pitchTracker.voiced;
        context.trackerPitchHz = pitchTracker.detectedPitch;

        const ChunkVoice cv = computeChunkVoice (length, { targetPitch, noteTime, glidedPitch, vibratoPhase,
                                                           mouthLfoPhase, vibratoOffset },
                                                 context, params);
        if (cv.vocoderPath)
        {
            renderVocoderChunk (*this, cv, outL + start, outR + start, chunkInput, length, params);
        }
        else
        {
            const ChoirChord& chord = cv.chord;
            voices[0].render (outL + start, outR + start, length, chord.freqsL, chord.freqsR, chord.amps, chord.count,
                              cv.settings, params.frys, false);
        }
    }
}
} // namespace borvinge
