#pragma once

#include "engine/Dsp.h"
#include "engine/Phrase.h"
#include "engine/voice/SourceBank.h"
#include "engine/voice/VoiceSettings.h"

#include <cstdint>

namespace borvinge
{
// The formant values the synthesiser works with, in this order.
struct FormantSet
{
    float f1, f2, f3;    // Hz
    float b1, b2, b3;    // Hz
    float voicing;       // carrier level, 0..1
    float noise;         // band-passed frication level
    float aspiration;    // white noise through the formant filters
    float noiseCentre;   // Hz
    float noiseWidth;    // Hz
};

// Neutral mouth, silent sources: the state of a voice that has not yet spoken.
constexpr FormantSet kRestFormants { 500.0f, 1500.0f, 2500.0f, 80.0f, 100.0f, 140.0f,
                                     0.0f, 0.0f, 0.0f, 3000.0f, 2000.0f };

enum class SegmentRole : uint8_t
{
    Normal = 0,     // a whole phoneme
    Closure = 1,    // silent (or voice-bar) phase of a stop
    Burst = 2,      // release noise of a stop
    Aspiration = 3  // breath after a voiceless stop before a vowel
};

// The formant voice that speaks one syllable at a time: the syllable is expanded into timed
// segments, each segment sets formant targets, and render() glides towards them through a
// source-filter synthesiser.
struct SpeechVoice
{
    static constexpr int kMaxSegments = 48;
    static constexpr int kMaxChunk = 32;
    static constexpr int kNumResonators = 5;

    struct Segment
    {
        uint8_t phoneme;     // phoneme row as given; lookups clamp it
        SegmentRole role;
        uint8_t neighbour;   // vowel row a consonant borrows its formants from; 0 for vowels
        uint8_t vowel;       // 1 for a vowel segment
        uint8_t holdHere;    // 1 where a held syllable waits for its release
        float duration;      // samples
    };

    float sampleRate = 48000.0f;
    Segment segments[kMaxSegments] = {};
    int32_t segmentCount = 0;
    int32_t segmentIndex = 0;   // >= segmentCount once the syllable is finished
    float segmentTime = 0.0f;   // samples spent in the current segment
    float level = 0.0f;         // output envelope, 0..1
    float targetLevel = 0.0f;
    bool active = false;
    bool released = false;
    bool sonorant = true;       // current segment is a vowel, nasal, liquid or glide
    FormantSet current = kRestFormants;
    FormantSet target = kRestFormants;

    SourceBank carriers[2];                       // left, right
    Resonator resonators[2][kNumResonators];      // per channel: F1, F2, F3, 3500 Hz, 4500 Hz
    BandPass noiseFilters[2];                     // frication band per channel
    float toneState[2] = { 0.0f, 0.0f };          // brightness low-pass per channel
    uint32_t noiseState = 1;
    float noiseGain = 1.0f;                       // white-noise amplitude for the rate (1 at 48 kHz)

    // Silent and idle at a new device rate. A rate that is not a positive finite number is ignored
    // (the voice keeps its previous rate, 48000 from construction).
    void prepare (float newSampleRate) noexcept;

    // Replaces the segment list. duration in seconds; 0 or less holds the syllable until release.
    // Only settings.talkTempo is read.
    void expand (const Syllable& syllable, float duration, const VoiceSettings& settings, bool reverse) noexcept;

    // Loads the targets of the current segment, or lets the voice fall silent when none is left.
    void applySegment() noexcept;

    // A new syllable: expand, rewind, and (after silence) start from the last targets with clear
    // filters so no old ringing is heard; a sounding voice glides on from where it is.
    void startSyllable (const Syllable& syllable, float duration, const VoiceSettings& settings, bool reverse) noexcept;

    // Lets a held syllable go on past its hold.
    void release() noexcept { released = true; }

    // Cuts the syllable and fades out.
    void stop() noexcept
    {
        targetLevel = 0.0f;
        segmentCount = 0;
        released = true;
    }

    // Adds the voice into outL (and outR unless mono). numSamples is a control-rate chunk of at
    // most 32 samples; longer calls are taken as successive chunks. freqsL/freqsR/amps/numVoices
    // are the carrier chord; sustain keeps the voice on a vowel.
    void render (float* outL, float* outR, int numSamples, const float* freqsL, const float* freqsR,
                 const float* amps, int numVoices, const VoiceSettings& settings, bool sustain, bool mono) noexcept;

    // Per-chunk rates for a chunk of n samples: formant glide (slow), source levels (fast), the
    // output envelope and the brightness low-pass pole.
    struct ChunkRates
    {
        float kSlow, kFast, levelStep, tonePole;
    };
    static ChunkRates chunkRates (int n, float sampleRate, bool sonorant) noexcept;

    // Unity-gain-at-DC resonator at freqHz with bandwidthHz (after the sharpness factor): the
    // bandwidth is held to 20 Hz .. 0.3 x rate, the frequency to 60 Hz .. 0.45 x rate. A formant
    // above 0.45 x rate sits there and fades out: its pole radius falls in proportion to the
    // way left to half the rate, where the resonator becomes a plain pass-through.
    static void designFormant (Resonator& r, float freqHz, float bandwidthHz, float sampleRate) noexcept;

    // Quality of the frication band for a noise band centre and width.
    static float fricationQ (float centreHz, float widthHz) noexcept;

private:
    void renderChunk (float* outL, float* outR, int n, const float* freqsL, const float* freqsR, const float* amps,
                      int numVoices, const VoiceSettings& settings, bool sustain, bool mono) noexcept;
    void clearFilterStates() noexcept;
};
} // namespace borvinge
