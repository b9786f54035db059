/*
 * Runs the whole effect chain in place on one stereo block and owns every state kept between
 * blocks. prepare sizes each unit for the sample rate and must run first; until then process only
 * writes silence. After that, process zeroes non-finite samples and takes a range-checked snapshot
 * of the parameters. It then passes the same two buffers through drive, ring, crush, horn, grains,
 * DC blocker, echo, room, width, gain and limiter in that fixed order. It returns the limiter's
 * reduction and the final peak for the meter, while resetTails clears only the echo, room and
 * grain tails.
 */
#include "engine/fx/Effects.h"

#include "engine/Params.h"
#include "engine/fx/Distortion.h"
#include "engine/fx/FxUtil.h"
#include "engine/ParamTable.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace borvinge
{
namespace
{
// The DC blocker runs after the non-linear stages and grains and before the echo and room, so any
// offset they leave is removed before it reaches those feedback loops.
constexpr double kDcBlockHz = 20.0;
// Comb delays are the sample rate divided by these, e.g. 48000 / 147 ≈ 326.5 and 48000 / 163 ≈
// 294.5 samples, so the left and right combs ring at different pitches.
constexpr float kPlatLeftDivisor = 147.0f;
constexpr float kPlatRightDivisor = 163.0f;

// A value of the snapshot held inside its parameter's range; a value that is not a number
// takes the parameter's default. The framework's parameters never leave their ranges, so for
// them this changes nothing.
float inRange (float v, int row) noexcept
{
    const auto& def = paramDefs()[row];
    // v == v is false only for NaN; an infinity is not NaN and is clamped to the nearer range end.
    if (! (v == v))
        return def.def;
    return std::clamp (v, def.min, def.max);
}

// The amounts the chain reads, taken once per block.
struct Amounts
{
    float drive, ring, ringHz, crush, toneMix, korn, echoMix, echoBeats, echoFeedback;
    float roomMix, roomSize, shimmer, plat, width, gain;
    int tone;
};

Amounts amountsFrom (const Params& p) noexcept
{
    Amounts a;
    a.drive = inRange (p.drive, row::drive);
    a.ring = inRange (p.ring, row::ring);
    a.ringHz = inRange (p.ringhz, row::ringhz);
    a.crush = inRange (p.crush, row::crush);
    a.toneMix = inRange (p.tonemix, row::tonemix);
    a.tone = p.tone;
    a.korn = inRange (p.korn, row::korn);
    a.echoMix = inRange (p.ekomix, row::ekomix);
    a.echoBeats = p.ekoBeats; // the echo limits the time it gives
    a.echoFeedback = inRange (p.ekofb, row::ekofb);
    a.roomMix = inRange (p.rummix, row::rummix);
    a.roomSize = inRange (p.rumsize, row::rumsize);
    a.shimmer = inRange (p.shimmer, row::shimmer);
    a.plat = inRange (p.plat, row::plat);
    a.width = inRange (p.width, row::width);
    // The gain ceiling is the vol parameter's maximum in dB turned into a linear factor, e.g. a 6
    // dB maximum allows about 2.0. A NaN gain falls back to unity.
    const float maxGain = std::pow (10.0f, paramDefs()[row::vol].max / 20.0f);
    a.gain = p.gain == p.gain ? std::clamp (p.gain, 0.0f, maxGain) : 1.0f;
    return a;
}

float limitCombDelay (float samples) noexcept
{
    // Keeps comb delays within 2..8188 samples, so a very low or very high sample rate cannot push
    // them outside those bounds.
    return samples < 2.0f ? 2.0f : (samples > 8188.0f ? 8188.0f : samples);
}
} // namespace

void applyWidth (float* left, float* right, int numSamples, float width) noexcept
{
    if (! (width > 0.001f))
        return;

    // The side is scaled by 1 + width. At width 1 a left-only sample (L = 1, R = 0) has mid 0.5
    // and side 1, giving L = 1.5 and R = -0.5.
    const float k = 1.0f + width;
    for (int i = 0; i < numSamples; ++i)
    {
        const float mid = (left[i] + right[i]) * 0.5f;
        const float side = (left[i] - right[i]) * 0.5f * k;
        left[i] = mid + side;
        right[i] = mid - side;
    }
}

void Effects::prepare (double sampleRateHz, int maxBlockSize)
{
    sampleRate = usableSampleRate (sampleRateHz);
    const double srf = static_cast<double> (static_cast<float> (sampleRate));

    crushHeldLeft = crushHeldRight = 0.0f;
    crushPhase = 1.0f;
    horn.prepare (sampleRate);
    grainCloud.prepare (sampleRate);
    echo.prepare (sampleRate);
    shimmerVerb.prepare (sampleRate, maxBlockSize);
    limiter.prepare (sampleRate);
    for (auto& dc : dcBlock)
    {
        dc.setFrequency (kDcBlockHz, srf);
        dc.reset();
    }
    for (auto& comb : platComb)
        comb.reset();

    // From here on, process runs the chain instead of muting the block.
    prepared = true;
}

void Effects::resetTails() noexcept
{
    echo.reset();
    shimmerVerb.reset();
    grainCloud.clear();
}

BlockMeters Effects::process (float* left, float* right, int numSamples, const Params& params,
                              double bpm) noexcept
{
    BlockMeters meters;
    // A negative count, or a null buffer when there are samples to process, returns zero meters
    // without touching any audio. Null buffers with zero samples pass through and yield an empty
    // block.
    if (numSamples < 0 || ((left == nullptr || right == nullptr) && numSamples > 0))
        return meters;

    if (! prepared)
    {
        std::fill (left, left + numSamples, 0.0f);
        std::fill (right, right + numSamples, 0.0f);
        return meters;
    }

    // One broken sample would live on in every line and in the limiter's envelope.
    for (float* x : { left, right })
        for (int i = 0; i < numSamples; ++i)
            if (! std::isfinite (x[i]))
                x[i] = 0.0f;

    const Amounts a = amountsFrom (params);
    // Tempo is held to 30..300 BPM and a NaN tempo becomes 120, so the echo always gets a finite
    // beat length.
    const double tempo = bpm == bpm ? std::clamp (bpm, 30.0, 300.0) : 120.0;

    applyDrive (left, right, numSamples, a.drive);
    applyRing (left, right, numSamples, a.ring, a.ringHz, sampleRate, ringPhase);
    applyCrush (left, right, numSamples, a.crush, crushHeldLeft, crushHeldRight, crushPhase);
    horn.process (left, right, numSamples, a.tone, a.toneMix);

    grainCloud.process (left, right, numSamples, a.korn, grainsActive);

    for (int i = 0; i < numSamples; ++i)
    {
        // Each channel has its own filter state, so the two sides never share history.
        left[i] = dcBlock[0].highPass (left[i]);
        right[i] = dcBlock[1].highPass (right[i]);
    }
    echo.process (left, right, numSamples, a.echoMix, a.echoBeats, a.echoFeedback, tempo);

    processRoom (left, right, numSamples, a.plat, a.roomMix, a.roomSize, a.shimmer);

    applyWidth (left, right, numSamples, a.width);
    for (int i = 0; i < numSamples; ++i)
    {
        left[i] *= a.gain;
        right[i] *= a.gain;
    }
    // Gain comes before the limiter, so any boost up to the vol maximum is still caught by it.
    meters.limiterReduction = limiter.process (left, right, numSamples);

    // The peak is measured after the limiter, so the meter shows what actually leaves the chain.
    float peak = 0.0f;
    for (int i = 0; i < numSamples; ++i)
        peak = std::max (peak, std::max (std::abs (left[i]), std::abs (right[i])));
    meters.outputPeak = peak;
    return meters;
}

void Effects::processRoom (float* left, float* right, int numSamples, float plat, float roomMix,
                            float roomSize, float shimmer) noexcept
{
    // The combs live inside the room stage: with no room and no shimmer there is no metal either.
    if (! (roomMix > 0.001f || shimmer > 0.001f))
        return;

    if (plat > 0.001f)
    {
        const float srf = static_cast<float> (sampleRate);
        // Delays are recomputed every block from the current rate, and the clamp keeps them within
        // the comb's bounds.
        platComb[0].delay = limitCombDelay (srf / kPlatLeftDivisor);
        platComb[1].delay = limitCombDelay (srf / kPlatRightDivisor);
        // At plat 1, c is 0.95 and the comb feedback is about 0.949. Just above 0.001, the
        // feedback is about 0.80.
        const float c = std::clamp (0.6f + 0.35f * plat, 0.0f, 1.0f);
        platComb[0].feedback = platComb[1].feedback = 0.55f + 0.42f * c;

        for (int i = 0; i < numSamples; ++i)
        {
            const float xL = left[i];
            const float rL = platComb[0].process (xL);
            // This simplifies to x + (r - x) * plat / 4. At plat 1 the output is 0.75 of the dry
            // signal plus 0.25 of the comb output.
            left[i] = xL + ((rL + xL) * 0.5f - xL) * plat * 0.5f;

            const float xR = right[i];
            const float rR = platComb[1].process (xR);
            right[i] = xR + ((rR + xR) * 0.5f - xR) * plat * 0.5f;
        }
    }

    shimmerVerb.process (left, right, numSamples, roomMix, roomSize, shimmer);
}
} // namespace borvinge
