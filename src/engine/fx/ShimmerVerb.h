#pragma once

#include "engine/Dsp.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

namespace borvinge
{
// Room reverb ("RUM", "STORLEK") whose own output returns into its input an octave higher
// ("SHIMMER"), one block late.
struct ShimmerVerb
{
    // Two-tap delay-line pitch shifter: each tap's delay shrinks by one sample per sample, so it
    // reads at double speed; the taps are half a window apart and cross-fade with sin^2 weights.
    struct OctaveUp
    {
        static constexpr int kLength = 4096; // a power of two: indices wrap with a mask

        std::vector<float> buffer;
        int32_t writeIndex = 0;
        float phase = 0.0f;      // 0..1
        float window = 2048.0f;  // samples

        void prepare (double sampleRateHz);
        void clear() noexcept;
        float process (float x) noexcept;
    };

    double sampleRate = 48000.0;
    juce::Reverb reverb;
    std::vector<float> reverbInLeft, reverbInRight;  // reverb input, processed in place
    std::vector<float> shimmerLeft, shimmerRight;    // last block's feedback, sample by sample
    OctaveUp octaveUp[2];
    OnePole shimmerLowPass[2];  // 5500 Hz
    OnePole shimmerHighPass[2]; // 250 Hz, output subtracted

    // Sets the reverb's rate (the framework allocates there) and sizes every buffer for blocks
    // of up to `maxBlockSize` samples.
    void prepare (double sampleRateHz, int maxBlockSize);

    // Silences the tail without allocating: reverb cleared, feedback and octave-up lines zeroed.
    // The filter states and the reverb's parameters stay.
    void reset() noexcept;

    // Adds the room to the block in place. Only the first min(block, buffer) samples get reverb;
    // the feedback beyond them is cleared.
    void process (float* left, float* right, int numSamples, float roomMix, float roomSize,
                  float shimmer) noexcept;
};
} // namespace borvinge
