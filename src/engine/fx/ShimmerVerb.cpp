/*
 * Adds a stereo room reverb to a block in place and feeds an octave-up copy of the reverb's output
 * back into its next input. Each call mixes half the dry signal with the stored feedback into
 * scratch buffers and runs the framework reverb wet-only over them in place. It then passes each
 * wet sample through that channel's OctaveUp, a 250 Hz high-pass, a 5500 Hz low-pass and softClip
 * into the feedback buffers, and adds the wet signal, scaled by the room mix, to the block.
 * prepare must run first, because process handles only as many samples as the buffers hold.
 */
#include "engine/fx/ShimmerVerb.h"

#include "engine/fx/FxUtil.h"

#include <algorithm>

namespace borvinge
{
namespace
{
constexpr double kShimmerLowPassHz = 5500.0;
constexpr double kShimmerHighPassHz = 250.0;
constexpr int kMaxScratchBlock = 65536; // longer prepared blocks get reverb on their start only
} // namespace

void ShimmerVerb::OctaveUp::prepare (double sampleRateHz)
{
    buffer.assign (kLength, 0.0f);
    writeIndex = 0;
    phase = 0.0f;
    // 50 ms of samples, capped at 2048 so the longest tap delay (window + 2) fits the 4096-sample
    // ring: at 48 kHz the 2400 is capped to 2048, and at 22050 Hz it stays 1102.5.
    window = std::min (0.05f * static_cast<float> (sampleRateHz), 2048.0f);
}

void ShimmerVerb::OctaveUp::clear() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    writeIndex = 0;
    phase = 0.0f;
}

float ShimmerVerb::OctaveUp::process (float x) noexcept
{
    // Returns silence until prepare has sized the ring.
    if (static_cast<int> (buffer.size()) != kLength)
        return 0.0f;

    constexpr int mask = kLength - 1;
    buffer[static_cast<size_t> (writeIndex)] = x;
    // Each tap's delay shrinks by one sample while the write position moves on one, so its read
    // position advances two samples per sample, which is double speed and an octave up.
    phase += 1.0f / window;
    if (phase >= 1.0f)
        phase -= 1.0f;

    const auto tap = [this] (float p) noexcept
    {
        // With p below 1 the delay exceeds 2, so even the second interpolation index stays behind
        // the sample just written.
        const float delay = (1.0f - p) * window + 2.0f;
        float q = static_cast<float> (writeIndex) - delay;
        while (q < 0.0f)
            q += static_cast<float> (kLength);
        const float base = std::floor (q);
        // A position a hair below zero wraps onto exactly kLength; the mask reads it as 0.
        const int i0 = static_cast<int> (base) & mask;
        const int i1 = (i0 + 1) & mask;
        const float f = q - base;
        const float a = buffer[static_cast<size_t> (i0)];
        return a + (buffer[static_cast<size_t> (i1)] - a) * f;
    };

    const float pA = phase;
    float pB = phase + 0.5f;
    if (pB >= 1.0f)
        pB -= 1.0f;
    const float pi = static_cast<float> (kPi);
    // sin^2(pi p) + sin^2(pi (p + 0.5)) = sin^2 + cos^2 = 1, so the two weights sum to one. A
    // tap's weight is zero at p = 0, where its delay jumps from about 2 back to window + 2.
    const float wA = std::sin (pi * pA);
    const float wB = std::sin (pi * pB);
    const float y = tap (pA) * (wA * wA) + tap (pB) * (wB * wB);

    if (++writeIndex >= kLength)
        writeIndex = 0;
    return y;
}

void ShimmerVerb::prepare (double sampleRateHz, int maxBlockSize)
{
    sampleRate = usableSampleRate (sampleRateHz);
    reverb.setSampleRate (sampleRate);
    reverb.reset();

    // A block of 512 gives 528-sample buffers; a block of 0 or less gives 32.
    const int block = std::clamp (maxBlockSize, 0, kMaxScratchBlock);
    const auto scratch = static_cast<size_t> (std::max (16, block) + 16);
    reverbInLeft.assign (scratch, 0.0f);
    reverbInRight.assign (scratch, 0.0f);
    shimmerLeft.assign (scratch, 0.0f);
    shimmerRight.assign (scratch, 0.0f);

    for (auto& o : octaveUp)
        o.prepare (sampleRate);

    for (int ch = 0; ch < 2; ++ch)
    {
        shimmerLowPass[ch].setFrequency (kShimmerLowPassHz, static_cast<float> (sampleRate));
        shimmerHighPass[ch].setFrequency (kShimmerHighPassHz, static_cast<float> (sampleRate));
        shimmerLowPass[ch].reset();
        shimmerHighPass[ch].reset();
    }
}

void ShimmerVerb::reset() noexcept
{
    reverb.reset();
    // The reverb input buffers need no clearing, since process writes each sample before reading
    // it.
    std::fill (shimmerLeft.begin(), shimmerLeft.end(), 0.0f);
    std::fill (shimmerRight.begin(), shimmerRight.end(), 0.0f);
    for (auto& o : octaveUp)
        o.clear();
}

void ShimmerVerb::process (float* left, float* right, int numSamples, float roomMix, float roomSize,
                           float shimmer) noexcept
{
    juce::Reverb::Parameters params;
    // A roomSize of 0 gives 0.45; a roomSize of 1 gives 0.98.
    params.roomSize = 0.45f + 0.53f * roomSize;
    params.damping = 0.35f;
    params.wetLevel = 1.0f;
    params.dryLevel = 0.0f;
    params.width = 1.0f;
    params.freezeMode = 0.0f;
    reverb.setParameters (params);

    const float g = std::clamp (shimmer, 0.0f, 1.0f) * 0.55f;
    const size_t capacity = std::min ({ reverbInLeft.size(), reverbInRight.size(), shimmerLeft.size(),
                                        shimmerRight.size() });
    const int m = std::max (0, std::min (numSamples, static_cast<int> (capacity)));

    for (int i = 0; i < m; ++i)
    {
        const auto s = static_cast<size_t> (i);
        // The value stored at index s by the previous call is read at index s here.
        reverbInLeft[s] = 0.5f * left[i] + g * shimmerLeft[s];
        reverbInRight[s] = 0.5f * right[i] + g * shimmerRight[s];
    }

    if (m > 0)
        reverb.processStereo (reverbInLeft.data(), reverbInRight.data(), m);

    // Runs only after the whole reverb input is built, because it overwrites the left and right
    // samples that the first loop read.
    for (int i = 0; i < m; ++i)
    {
        const auto s = static_cast<size_t> (i);
        const float wetL = reverbInLeft[s];
        const float wetR = reverbInRight[s];

        const float aL = octaveUp[0].process (wetL);
        const float bL = shimmerLowPass[0].lowPass (shimmerHighPass[0].highPass (aL));
        shimmerLeft[s] = softClip (bL);

        const float aR = octaveUp[1].process (wetR);
        const float bR = shimmerLowPass[1].lowPass (shimmerHighPass[1].highPass (aR));
        shimmerRight[s] = softClip (bR);

        left[i] += wetL * roomMix * 0.8f;
        right[i] += wetR * roomMix * 0.8f;
    }

    // Feedback past this block's length is zeroed, so a longer next block gets none there rather
    // than stale samples.
    std::fill (shimmerLeft.begin() + m, shimmerLeft.end(), 0.0f);
    std::fill (shimmerRight.begin() + m, shimmerRight.end(), 0.0f);
}
} // namespace borvinge
