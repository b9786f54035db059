#pragma once

#include "engine/Dsp.h"

#include <cstdint>

namespace borvinge
{
// Carrier oscillators: up to four voices of one of five waveforms, added into a buffer.
// Periodic waveforms are band-limited with PolyBLEP steps.
struct SourceBank
{
    static constexpr int kMaxVoices = 4;
    static constexpr int kOscillators = 5; // only the supersaw uses more than oscillator 0

    enum Source : int32_t { Surr = 0, Fyrkant = 1, Supersag = 2, Brus = 3, Puls = 4 };

    float phases[kMaxVoices][kOscillators] = {}; // cycles, 0 <= phase < 1
    uint32_t noiseState = 12345;
    float noiseGain = 1.0f; // amplitude of the noise source for the rate it runs at (1 at 48 kHz)

    // Phase of voice v, oscillator o = fractional part of offset + 0.23 v + 0.137 o^2.
    void reset (double offset, uint32_t seed) noexcept;

    // The rate the bank will be rendered at, for the level of its noise: the same level per hertz
    // as at 48 kHz.
    void setSampleRate (double sampleRate) noexcept { noiseGain = noiseGainForRate (sampleRate); }

    // Adds numSamples samples into out. freqs (Hz) and amps hold numVoices entries (at most 4
    // are read). spreadCents is read only by the supersaw, with its sign.
    void render (int source, const float* freqs, const float* amps, int numVoices, float spreadCents,
                 float* out, int numSamples, float sampleRate) noexcept;

    // Band-limiting correction of a unit step at phase 0 for increment dt; 0 when dt is 0.
    static float polyBlep (float t, float dt) noexcept
    {
        if (t < dt)
        {
            const float u = t / dt;
            return 2.0f * u - u * u - 1.0f;
        }
        if (t > 1.0f - dt)
        {
            const float u = (t - 1.0f) / dt;
            return u * u + 2.0f * u + 1.0f;
        }
        return 0.0f;
    }

    // Phase increment for a frequency: never negative, never above 0.45 of the rate.
    static float increment (float freqHz, float sampleRate) noexcept
    {
        const float dt = freqHz / sampleRate;
        if (! (dt > 0.0f))
            return 0.0f; // negative, zero or not a number
        return dt > 0.45f ? 0.45f : dt;
    }

private:
    void renderNoise (const float* amps, int numVoices, float* out, int numSamples) noexcept;
};
} // namespace borvinge
