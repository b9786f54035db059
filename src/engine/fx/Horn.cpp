/*
 * Applies the horn colouring: each type band-limits the input with a high-pass and a low-pass,
 * adds a resonant band-pass, then applies its own drive or pipe-comb stage, blended with the input
 * by mix. process clamps the requested tone and redesigns the filters only when the type changes.
 * It then runs processChannel on the left and then the right channel, each with its own filter
 * states. The radio wobble phase is shared: both passes start from the phase saved before the
 * block, and only the left pass stores its end phase.
 */
#include "engine/fx/Horn.h"

#include "engine/fx/FxUtil.h"

namespace borvinge
{
namespace
{
// Per type: the band-pass centre and Q, and the corners of the band-limiting filters.
struct HornDesign
{
    double centreHz, q, highPassHz, lowPassHz;
};

// Indexed by type; row 0 is never used (the horn is off).
constexpr HornDesign kDesigns[] = {
    { 1000.0, 1.0, 100.0, 5000.0 },
    { 1700.0, 0.9, 450.0, 3800.0 },
    { 1100.0, 0.6, 320.0, 3300.0 },
    { 1500.0, 0.5, 220.0, 4800.0 },
    { 900.0, 1.2, 150.0, 6000.0 },
};

constexpr double kPipeBandHz = 2600.0;
constexpr double kPipeBandQ = 3.0;
constexpr float kPipeLeftDivisor = 210.0f;
constexpr float kPipeRightDivisor = 223.0f;
constexpr float kPipeFeedback = 0.865f;

float limitCombDelay (float samples) noexcept
{
    return samples < 2.0f ? 2.0f : (samples > 8188.0f ? 8188.0f : samples);
}
} // namespace

void Horn::prepare (double sampleRateHz) noexcept
{
    sampleRate = static_cast<float> (usableSampleRate (sampleRateHz));
    for (auto& c : comb)
        c.reset();
    type = -1;
}

void Horn::design (int32_t newType) noexcept
{
    type = newType;
    // newType is always 1..4 here, because process returns on off and clamps everything else
    // before calling.
    const auto& d = kDesigns[newType];
    const double sr = static_cast<double> (sampleRate);
    for (int ch = 0; ch < 2; ++ch)
    {
        bandPassA[ch].design (d.centreHz, d.q, sr);
        highPass[ch].setFrequency (d.highPassHz, sr);
        lowPass[ch].setFrequency (d.lowPassHz, sr);
    }

    // Only the pipe type uses the second band-pass and the combs, so they are designed only then.
    // Switching to another type leaves their states untouched.
    if (newType == platror)
    {
        for (auto& bp : bandPassB)
            bp.design (kPipeBandHz, kPipeBandQ, sr);
        comb[0].delay = limitCombDelay (sampleRate / kPipeLeftDivisor);
        comb[1].delay = limitCombDelay (sampleRate / kPipeRightDivisor);
        comb[0].feedback = comb[1].feedback = kPipeFeedback;
    }
}

void Horn::process (float* left, float* right, int numSamples, int tone, float mix) noexcept
{
    if (tone == off || ! (mix >= 0.001f))
        return;

    // An out-of-range choice reads the last row, as every table lookup does.
    const int32_t wanted = tone < off ? platror : (tone > platror ? platror : tone);
    if (type != wanted)
        design (wanted);

    // The phase is captured before either pass, so the right channel's wobble matches the left's
    // instead of starting where the left pass ended.
    const float startPhase = radioPhase;
    processChannel (left, numSamples, 0, mix, startPhase);
    processChannel (right, numSamples, 1, mix, startPhase);
}

void Horn::processChannel (float* x, int numSamples, int ch, float mix, float startPhase) noexcept
{
    auto& hp = highPass[ch];
    auto& lp = lowPass[ch];
    auto& bpA = bandPassA[ch];

    switch (type)
    {
        case megafon:
            for (int i = 0; i < numSamples; ++i)
            {
                const float in = x[i];
                // Each type band-limits first: high-pass, then low-pass.
                const float band = lp.lowPass (hp.highPass (in));
                const float a = bpA.process (band);
                // This type drives hardest: gain 3 into the clipper, against 1.8 for Telefon and
                // 1.6 for Radio.
                const float y = softClip ((1.5f * a + band) * 3.0f) * 0.55f;
                // Mix 1 gives only the horn signal; mix 0.5 is an even blend of input and horn.
                x[i] = in + (y - in) * mix;
            }
            break;

        case telefon:
            for (int i = 0; i < numSamples; ++i)
            {
                const float in = x[i];
                const float band = lp.lowPass (hp.highPass (in));
                const float a = bpA.process (band);
                const float y = softClip ((0.6f * a + band) * 1.8f) * 0.7f;
                x[i] = in + (y - in) * mix;
            }
            break;

        case radio:
        {
            // Both channels walk the same wobble; the left pass leaves the phase for the next
            // block. Noise is drawn per sample of each channel, the whole left pass first.
            float phase = startPhase;
            for (int i = 0; i < numSamples; ++i)
            {
                // The wrap at 2π/7 keeps sin(7 × phase) continuous. At 0.0002 per sample, one
                // wobble lasts about 4488 samples, roughly 0.09 s at 48 kHz.
                phase += kRadioStep;
                if (phase >= kRadioPeriod)
                    phase -= kRadioPeriod;
                const float in = x[i];
                const float band = lp.lowPass (hp.highPass (in));
                const float a = bpA.process (band);
                // The wobble gain moves between 0.7 and 1.0.
                const float wobble = 0.85f + 0.15f * std::sin (7.0f * phase);
                const float y = wobble * softClip ((0.4f * a + band) * 1.6f) * 0.75f
                                + whiteNoise (radioNoise) * 0.004f;
                x[i] = in + (y - in) * mix;
            }
            if (ch == 0)
                radioPhase = phase;
            break;
        }

        case platror:
        {
            auto& bpB = bandPassB[ch];
            auto& pipe = comb[ch];
            for (int i = 0; i < numSamples; ++i)
            {
                const float in = x[i];
                const float band = lp.lowPass (hp.highPass (in));
                const float a = bpA.process (band);
                const float b = bpB.process (band);
                // Both band-passes and the band feed the pipe comb, and its output and input are
                // summed at 0.4 each.
                const float s = 0.8f * a + band + 0.6f * b;
                const float r = pipe.process (s);
                const float y = (r + s) * 0.4f;
                x[i] = in + (y - in) * mix;
            }
            break;
        }

        // Type -1 is never reached here, because process designs a type before any channel runs.
        default:
            break;
    }
}
} // namespace borvinge
