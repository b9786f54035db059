/*
 * Three in-place colouring stages for a stereo block: a soft-clipping drive, a ring modulator
 * blended with the dry signal, and a sample-and-hold with an amplitude quantiser. The caller owns
 * the ring's oscillator phase and the crusher's held samples and hold phase, and passes them by
 * reference, so they carry across blocks and stay frozen while a stage is skipped.
 */
#include "engine/fx/Distortion.h"

#include "engine/Dsp.h"
#include "engine/MathUtil.h"

#include <cmath>
#include <initializer_list>

namespace borvinge
{
void applyDrive (float* left, float* right, int numSamples, float drive) noexcept
{
    // The test is written as a negated comparison so that a NaN drive also skips the stage; the
    // same form guards the ring and crush stages.
    if (! (drive > 0.001f))
        return;

    // Pre-gain rises and post-gain falls with drive. At drive 1 the signal is boosted 9 times into
    // the clipper, and the result is scaled by 1.6 / 3.5, about 0.46.
    const float pre = 1.0f + 8.0f * drive;
    const float post = 1.0f / (1.0f + 2.5f * drive);
    for (float* x : { left, right })
        for (int i = 0; i < numSamples; ++i)
            x[i] = softClip (x[i] * pre) * post * 1.6f;
}

void applyRing (float* left, float* right, int numSamples, float ring, float ringHz,
                double sampleRate, float& phase) noexcept
{
    if (! (ring > 0.001f))
        return;

    // The increment is in cycles per sample, e.g. 480 Hz at 48 kHz gives 0.01. A zero sample rate
    // gives an infinity or a NaN here, which the next check turns into a stopped oscillator.
    float inc = static_cast<float> (static_cast<double> (ringHz) / sampleRate);
    if (! std::isfinite (inc))
        inc = 0.0f;
    const float twoPi = static_cast<float> (kTwoPi);
    const float dry = 1.0f - ring;

    for (int i = 0; i < numSamples; ++i)
    {
        phase += inc;
        if (phase > 1.0f)
        {
            phase -= 1.0f;
            // Only a tone above the sample rate (or a negative one) steps past a whole cycle.
            if (phase > 1.0f || phase < 0.0f)
                phase -= std::floor (phase);
        }
        else if (phase < 0.0f)
        {
            phase -= std::floor (phase);
        }
        const float s = std::sin (twoPi * phase);
        // The dry share falls as ring rises; at ring 1 only the modulated product is left, scaled
        // by 1.3.
        left[i] = dry * left[i] + left[i] * s * ring * 1.3f;
        right[i] = dry * right[i] + right[i] * s * ring * 1.3f;
    }
}

void applyCrush (float* left, float* right, int numSamples, float crush, float& heldLeft,
                 float& heldRight, float& holdPhase) noexcept
{
    if (! (crush >= 0.001f))
        return;

    // At crush 0.001 there are about 2^14 levels per unit. At crush 1 there are 2^3 = 8, so values
    // snap to multiples of 1/8.
    const float levels = std::pow (2.0f, 14.0f - 11.0f * crush);
    // At crush 1 the step is 1/25, so a new sample is held every 25 samples; near zero crush the
    // step is close to 1 and nearly every sample is taken.
    const float step = 1.0f / (24.0f * crush * crush + 1.0f);
    const auto quantise = [levels] (float v) { return roundHalfAway (v * levels) / levels; };

    for (int i = 0; i < numSamples; ++i)
    {
        holdPhase += step;
        if (holdPhase >= 1.0f)
        {
            holdPhase -= 1.0f;
            heldLeft = left[i];
            heldRight = right[i];
        }
        left[i] = quantise (heldLeft);
        right[i] = quantise (heldRight);
    }
}
} // namespace borvinge
