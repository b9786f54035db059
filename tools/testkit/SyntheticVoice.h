#pragma once

// A voice-like input signal for tests and benchmarks: a glottal-pulse-like sawtooth with vibrato
// through three formant resonators whose vowel changes every few hundred milliseconds, so a
// vocoder's band envelopes keep moving the way they do on a sung line.

#include <juce_audio_basics/juce_audio_basics.h>

namespace borvinge::testkit
{
struct SyntheticVoiceOptions
{
    double sampleRate = 48000.0;
    double seconds = 1.0;
    double fundamentalHz = 200.0;
    double vibratoSemitones = 0.0; // depth either way
    double vibratoHz = 5.5;
    double vowelSeconds = 0.3;     // time on each vowel before the next
    float peak = 0.5f;             // the signal is scaled to this peak
};

// Stereo buffer holding the same signal in both channels.
juce::AudioBuffer<float> makeSyntheticVoice (const SyntheticVoiceOptions& options);
} // namespace borvinge::testkit
