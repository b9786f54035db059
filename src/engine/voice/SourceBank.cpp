#include "engine/voice/SourceBank.h"

#include "engine/Dsp.h"

#include <cmath>

namespace borvinge
{
namespace
{
constexpr float kAmpFloor = 0.0005f; // quieter carrier voices are skipped, phases frozen

inline float wrapPhase (float p) noexcept { return p >= 1.0f ? p - 1.0f : p; }

inline float saw (float p, float dt) noexcept { return (2.0f * p - 1.0f) - SourceBank::polyBlep (p, dt); }

// A band-limited pulse: high (1) for the first `duty` of the cycle, `low` for the rest, with a
// PolyBLEP at the rise (phase 0) and at the fall (the phase `fallOffset` further on reaches 1).
inline void renderPulse (float& phase, float dt, float duty, float fallOffset, float low, float gain, float* out,
                         int numSamples) noexcept
{
    float p = phase;
    for (int i = 0; i < numSamples; ++i)
    {
        const float q = wrapPhase (p + fallOffset);
        out[i] += ((p < duty ? 1.0f : low) + SourceBank::polyBlep (p, dt) - SourceBank::polyBlep (q, dt)) * gain;
        p = wrapPhase (p + dt);
    }
    phase = p;
}

inline int clampVoices (int numVoices) noexcept
{
    return numVoices < 0 ? 0 : (numVoices > SourceBank::kMaxVoices ? SourceBank::kMaxVoices : numVoices);
}
} // namespace

void SourceBank::reset (double offset, uint32_t seed) noexcept
{
    for (int v = 0; v < kMaxVoices; ++v)
        for (int o = 0; o < kOscillators; ++o)
        {
            const double x = offset + 0.23 * v + 0.137 * o * o;
            float p = static_cast<float> (x - std::floor (x));
            if (! (p >= 0.0f && p < 1.0f))
                p = 0.0f; // rounding to 1.0f in single precision, or an offset that is not a number
            phases[v][o] = p;
        }
    noiseState = seed;
}

void SourceBank::renderNoise (const float* amps, int numVoices, float* out, int numSamples) noexcept
{
    float sum = 0.0f;
    for (int v = 0; v < numVoices; ++v)
        sum += amps[v]; // quiet voices count here too
    const float g = 2.6f * std::sqrt (sum > 0.0f ? sum : 0.0f) * noiseGain;
    // The generator advances by numSamples values even at zero gain.
    for (int i = 0; i < numSamples; ++i)
        out[i] += whiteNoise (noiseState) * g;
}

void SourceBank::render (int source, const float* freqs, const float* amps, int numVoices, float spreadCents,
                         float* out, int numSamples, float sampleRate) noexcept
{
    if (numSamples <= 0)
        return;
    numVoices = clampVoices (numVoices);

    if (source == Brus)
    {
        renderNoise (amps, numVoices, out, numSamples);
        return;
    }

    // Supersaw detune: the width follows the signed argument, so a negated spread gives the
    // narrowest width.
    float detune[kOscillators] = { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };
    if (source == Supersag)
    {
        const float d = 1.2f * (spreadCents > 8.0f ? spreadCents : 8.0f);
        const float cents[kOscillators] = { -d, -0.5f * d, 0.0f, 0.5f * d, d };
        for (int o = 0; o < kOscillators; ++o)
            detune[o] = std::exp2 (cents[o] / 1200.0f);
    }

    for (int v = 0; v < numVoices; ++v)
    {
        const float amp = amps[v];
        if (! (amp >= kAmpFloor))
            continue;
        const float dt = increment (freqs[v], sampleRate);
        float* ph = phases[v];

        switch (source)
        {
            case Fyrkant:
                renderPulse (ph[0], dt, 0.5f, 0.5f, -1.0f, 0.7f * amp, out, numSamples);
                break;
            case Puls:
                renderPulse (ph[0], dt, 0.12f, 0.88f, -0.14f, 0.9f * amp, out, numSamples);
                break;
            case Supersag:
            {
                const float g = 0.38f * amp;
                float dto[kOscillators];
                for (int o = 0; o < kOscillators; ++o)
                {
                    const float x = dt * detune[o];
                    dto[o] = x > 0.45f ? 0.45f : (x > 0.0f ? x : 0.0f);
                }
                // The phases are held in locals: out may not alias them, so they stay in registers.
                float p[kOscillators];
                for (int o = 0; o < kOscillators; ++o)
                    p[o] = ph[o];
                for (int i = 0; i < numSamples; ++i)
                {
                    float sum = 0.0f;
                    for (int o = 0; o < kOscillators; ++o)
                    {
                        sum += saw (p[o], dto[o]);
                        p[o] = wrapPhase (p[o] + dto[o]);
                    }
                    out[i] += sum * g;
                }
                for (int o = 0; o < kOscillators; ++o)
                    ph[o] = p[o];
                break;
            }
            default: // Surr, and any unknown source
            {
                float p = ph[0];
                for (int i = 0; i < numSamples; ++i)
                {
                    out[i] += saw (p, dt) * amp;
                    p = wrapPhase (p + dt);
                }
                ph[0] = p;
                break;
            }
        }
    }
}
} // namespace borvinge
