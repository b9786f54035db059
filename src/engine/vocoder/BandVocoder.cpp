#include "engine/vocoder/BandVocoder.h"

#include "engine/Params.h"

#include <cmath>

namespace borvinge
{
namespace
{
constexpr float kLowestCentreHz = 110.0f;
constexpr float kCentreSpan = 77.272728f;   // 8500 Hz / 110 Hz
constexpr int kLanes = 8;                   // partial sums when the bands are added up

// Sum of the first `count` values, which is a multiple of kLanes, in kLanes partial sums so the
// additions run side by side.
inline float sumInLanes (const float* values, int count) noexcept
{
    float lanes[kLanes] = {};
    for (int base = 0; base < count; base += kLanes)
        for (int k = 0; k < kLanes; ++k)
            lanes[k] += values[base + k];
    return ((lanes[0] + lanes[4]) + (lanes[1] + lanes[5])) + ((lanes[2] + lanes[6]) + (lanes[3] + lanes[7]));
}

inline int clampInt (int v, int lo, int hi) noexcept { return v < lo ? lo : (v > hi ? hi : v); }
} // namespace

float BandLayout::centreHz (int band) const noexcept
{
    return kLowestCentreHz * std::pow (ratio, static_cast<float> (band));
}

BandLayout BandVocoder::layoutFor (int bands, float sharp) noexcept
{
    BandLayout layout;
    layout.count = clampInt (bands, kMinBands, kMaxBands);
    layout.ratio = std::pow (kCentreSpan, 1.0f / static_cast<float> (layout.count - 1));
    layout.q = (0.9f + 3.5f * sharp) / (layout.ratio - 1.0f / layout.ratio);
    layout.gain = 26.0f / std::sqrt (static_cast<float> (layout.count)) * (1.0f + 0.6f * sharp);
    return layout;
}

void BandVocoder::bandTargets (int64_t sixteenthCounter, const Params& params, float* targets) noexcept
{
    if (! (params.bandrytm > 0.001f))
    {
        for (int i = 0; i < kMaxBands; ++i)
            targets[i] = 1.0f;
        return;
    }

    // Each band opens on the Euclidean pattern of k hits in 16 sixteenths, shifted by its index,
    // so the open bands walk across the spectrum with the beat.
    const int hits = clampInt (params.bandhits, 0, 16);
    const float closed = 1.0f - params.bandrytm;
    for (int i = 0; i < kMaxBands; ++i)
    {
        const int step = static_cast<int> (((sixteenthCounter + i) % 16 + 16) % 16);
        targets[i] = (step * hits) % 16 < hits ? 1.0f : closed;
    }
}

bool BandVocoder::carrierSounds (const Params& params, bool audioInput, float inputPeak,
                                 bool speechActive) noexcept
{
    if (params.frys)
        return true;
    return audioInput ? inputPeak > kInputCarrierGate : speechActive;
}

void BandVocoder::inputModulator (const float* input, float* modulator, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        modulator[i] = kInputModulatorGain * input[i];
}

void BandVocoder::prepare (double newSampleRate) noexcept
{
    // The framework always gives a positive rate; anything else keeps the last usable one so the
    // band design stays defined.
    if (std::isfinite (newSampleRate) && newSampleRate > 0.0)
        sampleRate = static_cast<float> (newSampleRate);
    sibilance.setFrequency (kSibilanceHz, sampleRate);
    carrierNoiseGain = kCarrierNoiseLevel * noiseGainForRate (sampleRate);
    reset();
}

void BandVocoder::reset() noexcept
{
    designedBands = 0;
    analysisStates = {};
    synthStatesLeft = {};
    synthStatesRight = {};
    for (int i = 0; i < kMaxBands; ++i)
    {
        bandEnvelopes[i] = 0.0f;
        bandGates[i] = 1.0f;
    }
    sibilance.reset();
}

void BandVocoder::addCarrierNoise (float* carrierLeft, float* carrierRight, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const float w = carrierNoiseGain * whiteNoise (noiseState);
        carrierLeft[i] += w;
        carrierRight[i] += w;
    }
}

void BandVocoder::design (int bands, float formantRatio, float sharp) noexcept
{
    // The modulator's bands and the centres depend on the layout alone: while only the formant
    // ratio moves (the mouth LFO sweeps it every chunk) just the carrier's bands are designed.
    const bool layoutChanged = bands != designedBands || sharp != designedSharp;
    designedBands = bands;
    designedRatio = formantRatio;
    designedSharp = sharp;

    // The shared band-pass design (with its limits on centre and Q) fills one band at a time; only
    // the coefficients change, the filter states carry on.
    BandPass band;
    if (layoutChanged)
    {
        const BandLayout layout = layoutFor (bands, sharp);
        gain = layout.gain;
        bandQ = layout.q;
        for (int i = 0; i < bands; ++i)
        {
            bandCentresHz[i] = layout.centreHz (i);
            band.design (bandCentresHz[i], bandQ, sampleRate);
            analysisCoefficients.b0[i] = band.b0;
            analysisCoefficients.b2[i] = band.b2;
            analysisCoefficients.a1[i] = band.a1;
            analysisCoefficients.a2[i] = band.a2;
        }
    }

    for (int i = 0; i < bands; ++i)
    {
        band.design (bandCentresHz[i] * formantRatio, bandQ, sampleRate);
        synthCoefficients.b0[i] = band.b0;
        synthCoefficients.b2[i] = band.b2;
        synthCoefficients.a1[i] = band.a1;
        synthCoefficients.a2[i] = band.a2;
    }
}

void BandVocoder::process (const float* modulator, const float* carrierLeft, const float* carrierRight,
                           float* outLeft, float* outRight, int numSamples, float formantRatio,
                           int64_t sixteenthCounter, const Params& params) noexcept
{
    if (numSamples <= 0)
        return;

    const int bands = clampInt (params.bands, kMinBands, kMaxBands);
    if (! std::isfinite (formantRatio))
        formantRatio = 1.0f;

    // Exact comparison: a formant ratio swept by the mouth LFO designs again every chunk, a steady
    // one never.
    if (bands != designedBands || formantRatio != designedRatio || params.sharp != designedSharp)
        design (bands, formantRatio, params.sharp);

    const float attackMs = params.react * 0.3f > 0.5f ? params.react * 0.3f : 0.5f;
    const float releaseMs = params.react > 2.0f ? params.react : 2.0f;
    const float attack = std::exp (-1.0f / (attackMs * 0.001f * sampleRate));
    const float release = std::exp (-1.0f / (releaseMs * 0.001f * sampleRate));
    const float gateStep = 1.0f - std::exp (-1.0f / (0.004f * sampleRate));

    float targets[kMaxBands];
    bandTargets (sixteenthCounter, params, targets);

    const bool sibilanceOn = params.sibilans > 0.001f;
    const float sibilanceGain = params.sibilans * 0.8f;

    // Chunks longer than the control period are taken in pieces of it, all with this chunk's
    // design and envelope speeds.
    for (int offset = 0; offset < numSamples; offset += kMaxChunk)
    {
        const int length = numSamples - offset < kMaxChunk ? numSamples - offset : kMaxChunk;

        // A modulator value that is not finite would poison the band filters for good; it is
        // taken as silence.
        float m[kMaxChunk];
        for (int j = 0; j < length; ++j)
            m[j] = std::isfinite (modulator[offset + j]) ? modulator[offset + j] : 0.0f;

        if (params.frys)
            runBands<true> (m, carrierLeft + offset, carrierRight + offset, outLeft + offset,
                            outRight + offset, length, bands, targets, attack, release, gateStep);
        else
            runBands<false> (m, carrierLeft + offset, carrierRight + offset, outLeft + offset,
                             outRight + offset, length, bands, targets, attack, release, gateStep);

        // The modulator's top end passes straight through, frozen or not.
        if (sibilanceOn)
        {
            for (int j = 0; j < length; ++j)
            {
                const float top = sibilance.highPass (m[j]) * sibilanceGain;
                outLeft[offset + j] += top;
                outRight[offset + j] += top;
            }
        }
    }
}

template <bool frozen>
void BandVocoder::runBands (const float* modulator, const float* carrierLeft, const float* carrierRight,
                            float* outLeft, float* outRight, int numSamples, int bands,
                            const float* targets, float attack, float release, float gateStep) noexcept
{
    // Per-band output of one sample; the entries past the last band up to a whole number of lanes
    // stay zero so the sum can run in lanes.
    const int padded = (bands + kLanes - 1) / kLanes * kLanes;
    float partLeft[kMaxBands];
    float partRight[kMaxBands];
    for (int i = bands; i < padded; ++i)
        partLeft[i] = partRight[i] = 0.0f;

    const float bandGain = gain;
    for (int j = 0; j < numSamples; ++j)
    {
        const float x = modulator[j];
        const float xl = carrierLeft[j];
        const float xr = carrierRight[j];

        for (int i = 0; i < bands; ++i)
        {
            if constexpr (! frozen)
            {
                const float y = analysisCoefficients.b0[i] * x + analysisStates.z1[i];
                analysisStates.z1[i] = analysisStates.z2[i] - analysisCoefficients.a1[i] * y;
                analysisStates.z2[i] = analysisCoefficients.b2[i] * x - analysisCoefficients.a2[i] * y;

                const float level = std::abs (y);
                const float envelope = bandEnvelopes[i];
                bandEnvelopes[i] = level + (envelope - level) * (level > envelope ? attack : release);
            }

            bandGates[i] += (targets[i] - bandGates[i]) * gateStep;
            const float v = bandGates[i] * bandEnvelopes[i] * bandGain;

            const float yl = synthCoefficients.b0[i] * xl + synthStatesLeft.z1[i];
            synthStatesLeft.z1[i] = synthStatesLeft.z2[i] - synthCoefficients.a1[i] * yl;
            synthStatesLeft.z2[i] = synthCoefficients.b2[i] * xl - synthCoefficients.a2[i] * yl;

            const float yr = synthCoefficients.b0[i] * xr + synthStatesRight.z1[i];
            synthStatesRight.z1[i] = synthStatesRight.z2[i] - synthCoefficients.a1[i] * yr;
            synthStatesRight.z2[i] = synthCoefficients.b2[i] * xr - synthCoefficients.a2[i] * yr;

            partLeft[i] = yl * v;
            partRight[i] = yr * v;
        }

        outLeft[j] += sumInLanes (partLeft, padded);
        outRight[j] += sumInLanes (partRight, padded);
    }
}
} // namespace borvinge
