/*
 * Tests the band vocoder's filter-bank layout, per-band envelope following, formant shifting of
 * the carrier bands, redesign rules, band rhythm gating, freezing, sibilance, carrier noise and
 * behaviour on bad input. The helper run feeds whole signals through process in 32-sample chunks
 * and collects the stereo output. vocoderParams starts from the defaults with sibilance, band
 * rhythm and freezing turned off, so each test enables only what it measures. Many tests read the
 * vocoder's public state (envelopes, gates, filter states, coefficients, designed settings)
 * directly, and some copy a vocoder to compare its state before and after a run.
 */
#include "engine/vocoder/BandVocoder.h"
#include "engine/vocoder/PitchTracker.h"

#include "engine/Params.h"
#include "Signals.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace borvinge;
using namespace borvinge::testing;

namespace
{
constexpr double kRate = 48000.0;

struct Output
{
    std::vector<float> left, right;
};

// Runs the vocoder over whole signals in chunks of 32 samples, as the engine does.
Output run (BandVocoder& vocoder, const Params& params, const std::vector<float>& modulator,
            const std::vector<float>& carrierLeft, const std::vector<float>& carrierRight,
            float formantRatio = 1.0f, int64_t sixteenth = 0)
{
    // The output has the modulator's length. Both carrier vectors are read at the same offsets, so
    // they must be at least that long.
    const int total = static_cast<int> (modulator.size());
    Output out { std::vector<float> (modulator.size(), 0.0f), std::vector<float> (modulator.size(), 0.0f) };
    for (int pos = 0; pos < total; pos += 32)
    {
        // The last chunk is shorter when the length is not a multiple of 32; for example, 4810
        // samples end with a 10-sample chunk.
        const int length = std::min (32, total - pos);
        vocoder.process (modulator.data() + pos, carrierLeft.data() + pos, carrierRight.data() + pos,
                         out.left.data() + pos, out.right.data() + pos, length, formantRatio, sixteenth, params);
    }
    return out;
}

// Mono-carrier form: the same carrier feeds both channels, and the band rhythm counter stays at
// sixteenth 0.
Output run (BandVocoder& vocoder, const Params& params, const std::vector<float>& modulator,
            const std::vector<float>& carrier, float formantRatio = 1.0f)
{
    return run (vocoder, params, modulator, carrier, carrier, formantRatio);
}

// The defaults, 20 bands at sharp 0.5, are the layout checked first by the figures test.
Params vocoderParams (int bands = 20, float sharp = 0.5f)
{
    Params p = defaultParams();
    p.bands = bands;
    p.sharp = sharp;
    p.sibilans = 0.0f;
    p.bandrytm = 0.0f;
    p.frys = false;
    return p;
}

// Used after feeding NaN and infinity, to check that nothing non-finite reaches the output.
bool allFinite (const std::vector<float>& x)
{
    return std::all_of (x.begin(), x.end(), [] (float v) { return std::isfinite (v); });
}
} // namespace

TEST (BandVocoder, BandLayoutFigures)
{
    // Figures as far as their digits go; each tolerance is half a unit of the last digit.
    struct Figure
    {
        float value, tolerance;
    };
    struct Case
    {
        int bands;
        float sharp;
        Figure q, gain;
        std::vector<Figure> firstCentresHz;
    };
    // Every layout starts at 110 Hz, and the centres step by a fixed ratio. With 20 bands that
    // ratio is 1.25710, so 110 × 1.2571 ≈ 138.3 and 138.3 × 1.2571 ≈ 173.8. With 6 bands the step
    // is about 2.385, giving 262.4 next.
    const Case cases[] = {
        { 20, 0.5f, { 5.741f, 0.0005f }, { 7.558f, 0.0005f },
          { { 110.0f, 0.05f }, { 138.3f, 0.05f }, { 173.8f, 0.05f }, { 218.5f, 0.05f } } },
        { 6, 0.0f, { 0.458f, 0.0005f }, { 10.61f, 0.005f },
          { { 110.0f, 0.05f }, { 262.4f, 0.05f }, { 626.0f, 0.05f }, { 1493.5f, 0.05f }, { 3563.0f, 0.05f }, { 8500.0f, 0.05f } } },
        { 40, 1.0f, { 19.70f, 0.005f }, { 6.578f, 0.0005f }, { { 110.0f, 0.05f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bands);
        const BandLayout layout = BandVocoder::layoutFor (c.bands, c.sharp);
        EXPECT_EQ (layout.count, c.bands);
        EXPECT_NEAR (layout.q, c.q.value, c.q.tolerance);
        EXPECT_NEAR (layout.gain, c.gain.value, c.gain.tolerance);
        for (size_t i = 0; i < c.firstCentresHz.size(); ++i)
            EXPECT_NEAR (layout.centreHz (static_cast<int> (i)), c.firstCentresHz[i].value, c.firstCentresHz[i].tolerance);
        EXPECT_NEAR (layout.centreHz (c.bands - 1), 8500.0f, 0.05f);
    }
    // The ratio spreads 19 steps between 110 and 8500 Hz: 1.2571 to the 19th power is about 77.3,
    // which equals 8500 / 110.
    EXPECT_NEAR (BandVocoder::layoutFor (20, 0.5f).ratio, 1.25710f, 0.000005f);

    // Out-of-range counts are held to 4..40.
    EXPECT_EQ (BandVocoder::layoutFor (1, 0.5f).count, 4);
    EXPECT_EQ (BandVocoder::layoutFor (99, 0.5f).count, 40);
}

TEST (BandVocoder, EachBandFollowsItsPartOfTheModulator)
{
    // A tone at one band's centre raises that band's envelope above all others.
    const auto layout = BandVocoder::layoutFor (20, 0.5f);
    // These bands lie near the bottom, middle and top of the 20-band layout. The carrier is silent
    // because only the analysis envelopes are measured.
    for (const int band : { 2, 9, 17 })
    {
        SCOPED_TRACE (band);
        BandVocoder vocoder;
        vocoder.prepare (kRate);
        const int n = 9600;
        run (vocoder, vocoderParams(), sine (layout.centreHz (band), kRate, n, 0.5f), std::vector<float> (n, 0.0f));
        // Only the first 20 envelopes belong to the active layout, so the search stops there.
        const auto* loudest = std::max_element (vocoder.bandEnvelopes, vocoder.bandEnvelopes + 20);
        EXPECT_EQ (loudest - vocoder.bandEnvelopes, band);
    }
}

TEST (BandVocoder, FormantRatioShiftsTheCarrierBands)
{
    // Modulator at 660 Hz, a 55 Hz sawtooth carrier with harmonics at 660 and 1320 Hz: the
    // output keeps the harmonic at 660 Hz times the formant ratio.
    const int n = 24000;
    // 660 Hz is the sawtooth's 12th harmonic and 1320 Hz its 24th.
    const auto modulator = sine (660.0, kRate, n, 0.5f);
    const auto carrier = saw (55.0, kRate, n, 0.5f);

    for (const float ratio : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (ratio);
        BandVocoder vocoder;
        vocoder.prepare (kRate);
        // Forty narrow bands (sharp 1, Q about 19.7) keep 660 and 1320 Hz in well-separated bands.
        const auto out = run (vocoder, vocoderParams (40, 1.0f), modulator, carrier, ratio);
        // Only the second half is measured, after the filters and envelopes have settled.
        const float* tail = out.left.data() + n / 2;
        const double at660 = amplitudeAt (tail, n / 2, 660.0, kRate);
        const double at1320 = amplitudeAt (tail, n / 2, 1320.0, kRate);
        // At ratio 1 the 660 Hz harmonic must be at least 12 dB above the one at 1320 Hz; at ratio
        // 2 the order is reversed.
        EXPECT_GT (toDb (ratio == 1.0f ? at660 / at1320 : at1320 / at660), 12.0);
    }
}

TEST (BandVocoder, DesignsAgainOnlyOnAnExactChange)
{
    BandVocoder vocoder;
    vocoder.prepare (kRate);
    const auto params = vocoderParams();
    const std::vector<float> silence (32, 0.0f);
    // The first chunk after prepare designs the filters and records the band count, ratio and
    // sharpness used.
    run (vocoder, params, silence, silence, 1.0f);
    EXPECT_EQ (vocoder.designedBands, 20);
    EXPECT_EQ (vocoder.designedRatio, 1.0f);
    EXPECT_EQ (vocoder.designedSharp, 0.5f);

    // A marker in the coefficients survives a chunk with the same settings...
    vocoder.synthCoefficients.b0[0] = 123.0f;
    run (vocoder, params, silence, silence, 1.0f);
    EXPECT_EQ (vocoder.synthCoefficients.b0[0], 123.0f);

    // ...and is replaced when the ratio moves by the smallest step.
    vocoder.synthStatesLeft.z1[0] = 0.25f;
    // std::nextafter gives the next float above 1, which is the smallest possible change in ratio.
    run (vocoder, params, silence, std::vector<float> (32, 0.0f), std::nextafter (1.0f, 2.0f));
    EXPECT_NE (vocoder.synthCoefficients.b0[0], 123.0f);
    EXPECT_NE (vocoder.synthStatesLeft.z1[0], 0.0f);   // the design keeps the filter states

    // Preparing forces a design at the next chunk even with unchanged settings.
    vocoder.synthCoefficients.b0[0] = 123.0f;
    // A different rate, while the settings match the last design exactly, so only the prepare can
    // trigger the redesign.
    vocoder.prepare (44100.0);
    run (vocoder, params, silence, silence, std::nextafter (1.0f, 2.0f));
    EXPECT_NE (vocoder.synthCoefficients.b0[0], 123.0f);
}

TEST (BandVocoder, BandsAboveTheCountAreLeftAlone)
{
    BandVocoder vocoder;
    vocoder.prepare (kRate);
    const int n = 4800;
    // Different seeds give independent modulator and carrier noise.
    const auto modulator = noise (n, 0.5f, 3u);
    const auto carrier = noise (n, 0.5f, 5u);
    // A 40-band run first puts nonzero state in every band, so an untouched upper band can be told
    // apart from a reset one.
    run (vocoder, vocoderParams (40), modulator, carrier);

    // The copy is the snapshot that every band is compared against below.
    const BandVocoder before = vocoder;
    // The second run changes the band count, band rhythm and formant ratio together, and band
    // rhythm is fully on.
    auto params = vocoderParams (6);
    params.bandrytm = 1.0f;
    run (vocoder, params, modulator, carrier, 1.5f);

    for (int i = 6; i < 40; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (vocoder.bandEnvelopes[i], before.bandEnvelopes[i]);
        EXPECT_EQ (vocoder.bandGates[i], before.bandGates[i]);
        EXPECT_EQ (vocoder.analysisStates.z1[i], before.analysisStates.z1[i]);
        EXPECT_EQ (vocoder.synthStatesLeft.z2[i], before.synthStatesLeft.z2[i]);
        EXPECT_EQ (vocoder.synthStatesRight.z1[i], before.synthStatesRight.z1[i]);
        EXPECT_EQ (vocoder.synthCoefficients.a1[i], before.synthCoefficients.a1[i]);
    }
    // Band 0 did change, which shows the second run really processed the active bands.
    EXPECT_NE (vocoder.bandEnvelopes[0], before.bandEnvelopes[0]);
}

TEST (BandVocoder, ReleaseFollowsReact)
{
    // Six wide bands (sharp 0): the top band rings out in microseconds, so once the modulator
    // stops its envelope falls by the release alone. Measured over 1 ms.
    struct Case
    {
        float react;
        double releaseMs;
    };
    // The release in milliseconds equals react for 2, 15 and 200. A react of 1 expects the same 2
    // ms release as a react of 2.
    const Case cases[] = { { 15.0f, 15.0 }, { 2.0f, 2.0 }, { 200.0f, 200.0 }, { 1.0f, 2.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.react);
        BandVocoder vocoder;
        vocoder.prepare (kRate);
        auto params = vocoderParams (6, 0.0f);
        params.react = c.react;
        const std::vector<float> quiet (4800, 0.0f);
        // An 8500 Hz tone fills the top band, whose centre is 8500 Hz in every layout.
        run (vocoder, params, sine (8500.0, kRate, 4800, 0.5f), quiet);
        // 96 silent samples (2 ms) let the band filter ring out before the reference level is
        // taken.
        run (vocoder, params, std::vector<float> (96, 0.0f), quiet);
        const float start = vocoder.bandEnvelopes[5];
        // 48 samples at 48 kHz is 1 ms. An exponential release of T ms therefore leaves exp(-1/T)
        // of the level; for react 15 that is exp(-1/15), about 0.936.
        run (vocoder, params, std::vector<float> (48, 0.0f), quiet);
        ASSERT_GT (start, 0.0f);
        EXPECT_NEAR (vocoder.bandEnvelopes[5] / start, std::exp (-1.0 / c.releaseMs), 1e-4);
    }
}

TEST (BandVocoder, BandRhythmTargets)
{
    auto params = vocoderParams();
    params.bandrytm = 0.7f;
    float targets[BandVocoder::kMaxBands];

    // Returns the sixteenths 0..15 on which a band's target is fully open. Every other target must
    // be 1 - bandrytm, here 0.3.
    const auto openSixteenths = [&] (int band) {
        std::vector<int> open;
        for (int s = 0; s < 16; ++s)
        {
            BandVocoder::bandTargets (s, params, targets);
            if (targets[band] == 1.0f)
                open.push_back (s);
            else
                EXPECT_NEAR (targets[band], 0.3f, 1e-6f);
        }
        return open;
    };

    params.bandhits = 5;
    EXPECT_EQ (openSixteenths (0), (std::vector<int> { 0, 4, 7, 10, 13 }));
    EXPECT_EQ (openSixteenths (3), (std::vector<int> { 1, 4, 7, 10, 13 }));   // the pattern moved by 3
    params.bandhits = 4;
    EXPECT_EQ (openSixteenths (0), (std::vector<int> { 0, 4, 8, 12 }));
    // Sixteen hits open band 39 on every sixteenth, and zero hits never open band 7.
    params.bandhits = 16;
    EXPECT_EQ (openSixteenths (39).size(), 16u);
    params.bandhits = 0;
    EXPECT_TRUE (openSixteenths (7).empty());

    // A counter below zero still lands on a sixteenth 0..15.
    params.bandhits = 5;
    float shifted[BandVocoder::kMaxBands];
    // -13 and 3 are 16 apart, so wrapping the counter onto 0..15 must give identical targets for
    // all 40 bands.
    BandVocoder::bandTargets (-13, params, targets);
    BandVocoder::bandTargets (3, params, shifted);
    EXPECT_TRUE (std::equal (targets, targets + 40, shifted));

    // At bandrytm 0.001 or less every band stays open.
    params.bandrytm = 0.001f;
    // Even with no hits, a rhythm depth this small has no effect on the targets.
    params.bandhits = 0;
    BandVocoder::bandTargets (5, params, targets);
    EXPECT_TRUE (std::all_of (targets, targets + 40, [] (float t) { return t == 1.0f; }));
}

TEST (BandVocoder, GatesGlideWithFourMillisecondSmoothing)
{
    BandVocoder vocoder;
    vocoder.prepare (kRate);
    auto params = vocoderParams();
    params.bandrytm = 1.0f;
    params.bandhits = 0;   // every band closes to 0
    const std::vector<float> quiet (192, 0.0f);
    // 192 samples at 48 kHz is one 4 ms time constant. Gates starting at 1 and heading to 0
    // therefore reach exp(-1), about 0.368.
    run (vocoder, params, quiet, quiet);
    for (int i = 0; i < 20; ++i)
        EXPECT_NEAR (vocoder.bandGates[i], std::exp (-1.0f), 1e-4f);   // 4 ms = 192 samples
}

TEST (BandVocoder, FrozenSpectrumSustainsWhileGatesStillMove)
{
    // Denormals are flushed while the silent tails decay.
    juce::ScopedNoDenormals noDenormals;
    const int n = 24000;
    // 96000 samples, two seconds at 48 kHz. The first half second feeds the speaking run.
    const auto carrier = saw (110.0, kRate, 4 * n, 0.5f);
    const std::vector<float> carrierHead (carrier.begin(), carrier.begin() + n);
    const std::vector<float> silence (static_cast<size_t> (n), 0.0f);

    auto params = vocoderParams();
    BandVocoder speaking;
    speaking.prepare (kRate);
    // Half a second of noise gives every band a nonzero envelope. Each case below starts from a
    // copy of this state.
    run (speaking, params, noise (n, 0.5f, 11u), carrierHead);

    // Silent modulator, frozen: the level holds over two seconds.
    params.frys = true;
    BandVocoder frozen = speaking;
    const float envelopeBefore = frozen.bandEnvelopes[7];
    const auto held = run (frozen, params, std::vector<float> (4 * n, 0.0f), carrier);
    // The first 100 ms (4800 samples) is the reference. Each later 100 ms block must stay within
    // 0.5 dB of it.
    const double firstLevel = rms (held.left, 0, 4800);
    ASSERT_GT (toDb (firstLevel), -40.0);
    for (int pos = 4800; pos + 4800 <= 4 * n; pos += 4800)
        EXPECT_NEAR (toDb (rms (held.left, pos, 4800) / firstLevel), 0.0, 0.5) << "at " << pos;
    // Freezing holds the envelope exactly, bit for bit.
    EXPECT_EQ (frozen.bandEnvelopes[7], envelopeBefore);

    // Silent modulator, not frozen: the bands die away.
    params.frys = false;
    BandVocoder released = speaking;
    const auto fading = run (released, params, silence, carrierHead);
    // After half a second without freezing, the last 100 ms must be more than 80 dB below the held
    // level.
    EXPECT_LT (toDb (rms (fading.left, n - 4800, 4800) / firstLevel), -80.0);

    // Frozen, but the band rhythm closes every band: the gates still move and silence it.
    params.frys = true;
    params.bandrytm = 1.0f;
    params.bandhits = 0;
    BandVocoder gated = speaking;
    const auto closed = run (gated, params, silence, carrierHead);
    EXPECT_LT (toDb (rms (closed.left, n - 4800, 4800) / firstLevel), -80.0);
    // The envelope stays frozen, so the silence comes from the gates alone.
    EXPECT_EQ (gated.bandEnvelopes[7], envelopeBefore);
}

TEST (BandVocoder, QuietInputLeavesTheCarrierOutAndGoesToExactZero)
{
    // The engine's input path in miniature: the tracker's peak decides whether the carrier (here
    // a sawtooth plus the carrier noise) is rendered at all.
    juce::ScopedNoDenormals noDenormals;
    auto params = vocoderParams();
    params.sibilans = 0.4f;

    BandVocoder vocoder;
    PitchTracker tracker;
    vocoder.prepare (kRate);
    tracker.prepare (kRate);

    // 200 ms of a 220 Hz tone followed by silence, three seconds in all.
    const int loudLength = 9600, total = 144000;
    std::vector<float> input (static_cast<size_t> (total), 0.0f);
    const auto voice = sine (220.0, kRate, loudLength, 0.5f);
    std::copy (voice.begin(), voice.end(), input.begin());
    const auto saw110 = saw (110.0, kRate, total, 0.5f);

    std::vector<float> outL (static_cast<size_t> (total), 0.0f), outR (static_cast<size_t> (total), 0.0f);
    int lastCarrierChunk = -1;
    for (int pos = 0; pos < total; pos += 32)
    {
        tracker.feed (input.data() + pos, 32);
        float m[32], cL[32] = {}, cR[32] = {};
        BandVocoder::inputModulator (input.data() + pos, m, 32);
        // The carrier is rendered only while carrierSounds allows it, judged on the tracker's peak
        // after this chunk has been fed. Otherwise the carrier buffers stay zero.
        if (BandVocoder::carrierSounds (params, true, tracker.peakFollower, false))
        {
            std::copy (saw110.begin() + pos, saw110.begin() + pos + 32, cL);
            std::copy (saw110.begin() + pos, saw110.begin() + pos + 32, cR);
            vocoder.addCarrierNoise (cL, cR, 32);
            lastCarrierChunk = pos;
        }
        vocoder.process (m, cL, cR, outL.data() + pos, outR.data() + pos, 32, 1.0f, 0, params);
    }

    // The carrier stops once the peak has decayed below 0.005 (0.5 x 0.9995^n: about 9200
    // samples after the tone), and the band and sibilance tails then end in exact zeros.
    EXPECT_NEAR (lastCarrierChunk, loudLength + 9200, 300);
    // The tone itself must come through to the output.
    EXPECT_GT (rms (outL, 0, loudLength), 0.01);
    const auto lastNonZero = std::find_if (outL.rbegin(), outL.rend(), [] (float v) { return v != 0.0f; });
    // The distance from rend is one past the last nonzero index. It must fall inside the first two
    // seconds, so the final second is exact zeros.
    EXPECT_LT (outL.rend() - lastNonZero, total - 48000);
    EXPECT_TRUE (std::all_of (outR.end() - 48000, outR.end(), [] (float v) { return v == 0.0f; }));

    // A fresh vocoder given input that never reaches the gate adds no noise floor at all.
    BandVocoder fresh;
    fresh.prepare (kRate);
    params.sibilans = 0.0f;
    // Amplitude 0.004 stays below the 0.005 peak threshold, so carrierSounds refuses the carrier.
    const auto whisper = sine (220.0, kRate, 4800, 0.004f);
    std::vector<float> m (whisper.size());
    BandVocoder::inputModulator (whisper.data(), m.data(), static_cast<int> (m.size()));
    EXPECT_FALSE (BandVocoder::carrierSounds (params, true, 0.004f, false));
    // The carrier is zero as well, as the engine leaves it when carrierSounds refuses.
    const auto out = run (fresh, params, m, std::vector<float> (m.size(), 0.0f));
    EXPECT_TRUE (std::all_of (out.left.begin(), out.left.end(), [] (float v) { return v == 0.0f; }));
}

TEST (BandVocoder, CarrierSoundsRule)
{
    auto params = vocoderParams();
    struct Case
    {
        bool frys, audioInput;
        float peak;
        bool speechActive, expected;
    };
    // Without freezing, audio input is judged by the peak alone: 0.006 sounds, but 0.005 does not
    // even with speech active. Without audio input, speech activity decides. With freezing, both
    // audio-input cases sound even at peak 0.
    const Case cases[] = {
        { false, true, 0.006f, false, true },  { false, true, 0.005f, true, false },
        { false, false, 0.0f, true, true },    { false, false, 1.0f, false, false },
        { true, true, 0.0f, false, true },     { true, false, 0.0f, false, true },
    };
    for (const auto& c : cases)
    {
        params.frys = c.frys;
        EXPECT_EQ (BandVocoder::carrierSounds (params, c.audioInput, c.peak, c.speechActive), c.expected)
            << c.frys << c.audioInput << c.peak << c.speechActive;
    }
}

TEST (BandVocoder, SibilancePassesTheModulatorsTopEnd)
{
    struct Case
    {
        double freqHz;
        bool frys;
        float sibilans;
        double minGain, maxGain;   // output amplitude / (input amplitude x 0.8 x sibilans)
    };
    const Case cases[] = {
        { 9000.0, false, 1.0f, 0.60, 0.72 },   // a one-pole high-pass at 4500 Hz: about -3.7 dB
        { 9000.0, true, 0.5f, 0.60, 0.72 },    // frozen or not
        { 300.0, false, 1.0f, 0.0, 0.06 },     // about -26 dB
    };
    const int n = 9600;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.freqHz);
        BandVocoder vocoder;
        vocoder.prepare (kRate);
        auto params = vocoderParams();
        params.sibilans = c.sibilans;
        params.frys = c.frys;
        const auto out = run (vocoder, params, sine (c.freqHz, kRate, n, 0.5f), std::vector<float> (n, 0.0f));
        // Measured over the second half, after the high-pass has settled. The silent carrier
        // leaves only the sibilance path in the output.
        const double gain = amplitudeAt (out.left.data() + n / 2, n / 2, c.freqHz, kRate) / (0.5 * 0.8 * c.sibilans);
        EXPECT_GE (gain, c.minGain);
        EXPECT_LE (gain, c.maxGain);
        // Sibilance goes into both channels equally.
        EXPECT_EQ (out.left, out.right);
    }

    BandVocoder off;
    off.prepare (kRate);
    auto params = vocoderParams();
    // At 0.001 the sibilance path adds nothing at all.
    params.sibilans = 0.001f;
    const auto out = run (off, params, sine (9000.0, kRate, n, 0.5f), std::vector<float> (n, 0.0f));
    EXPECT_TRUE (std::all_of (out.left.begin(), out.left.end(), [] (float v) { return v == 0.0f; }));
}

TEST (BandVocoder, CarrierNoiseIsSharedAndRunsOnAcrossPreparation)
{
    BandVocoder once, twice;
    std::vector<float> l1 (9600, 0.0f), r1 (9600, 0.0f), l2 (9600, 0.0f), r2 (9600, 0.0f);
    // One call of 9600 samples is compared with two calls of 4800 that have a prepare at the same
    // rate between them. Identical output shows that prepare does not restart the noise and that
    // both channels carry the same noise.
    once.addCarrierNoise (l1.data(), r1.data(), 9600);
    twice.addCarrierNoise (l2.data(), r2.data(), 4800);
    twice.prepare (48000.0);
    twice.addCarrierNoise (l2.data() + 4800, r2.data() + 4800, 4800);

    EXPECT_EQ (l1, r1);
    EXPECT_EQ (l1, l2);
    EXPECT_LE (*std::max_element (l1.begin(), l1.end()), 0.08f);
    EXPECT_GE (*std::min_element (l1.begin(), l1.end()), -0.08f);
    // Uniform noise in ±a has an RMS of a/√3, about 0.0462 for a = 0.08.
    EXPECT_NEAR (rms (l1, 0, 9600), 0.08 / std::sqrt (3.0), 0.002);   // uniform in +-0.08

    // At any other rate the noise keeps its level per hertz: its power spreads over a band that
    // grows with the rate, so four times the rate takes twice the amplitude.
    for (const double rate : { 12000.0, 192000.0 })
    {
        BandVocoder other;
        other.prepare (rate);
        std::vector<float> l (9600, 0.0f), r (9600, 0.0f);
        other.addCarrierNoise (l.data(), r.data(), 9600);
        // The expected ratio is 0.5 at 12 kHz and 2 at 192 kHz.
        EXPECT_NEAR (rms (l, 0, 9600) / rms (l1, 0, 9600), std::sqrt (rate / 48000.0), 0.01) << rate;
    }
}

TEST (BandVocoder, BadValuesGiveFiniteOutput)
{
    const int n = 4800;
    const auto loudCarrier = saw (97.0, kRate, n, 1.0f);
    // Every seventh sample of the first 1400 is replaced, alternating NaN and infinity, starting
    // with NaN.
    std::vector<float> poisoned = noise (n, 1.0f, 21u);
    for (int i = 0; i < 200; ++i)
        poisoned[static_cast<size_t> (i * 7)] = i % 2 ? std::numeric_limits<float>::infinity()
                                                      : std::numeric_limits<float>::quiet_NaN();

    BandVocoder vocoder;
    vocoder.prepare (kRate);
    // The formant ratio is NaN as well.
    const auto hit = run (vocoder, vocoderParams(), poisoned, loudCarrier, std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE (allFinite (hit.left));
    EXPECT_TRUE (allFinite (hit.right));
    // Fresh noise afterwards must give audible output again, so the bad values must not have left
    // the vocoder silent.
    const auto after = run (vocoder, vocoderParams(), noise (n, 0.5f, 22u), loudCarrier);
    EXPECT_GT (rms (after.left, n / 2, n / 2), 0.01);

    // Extreme settings and rates, including a rate the framework never gives.
    for (const double rate : { 8000.0, 192000.0, 0.0 })
        for (const int bands : { 4, 40 })
            for (const float sharp : { 0.0f, 1.0f })
                for (const float ratio : { 0.0f, 0.25f, 4.0f })
                {
                    SCOPED_TRACE (::testing::Message() << rate << " " << bands << " " << sharp << " " << ratio);
                    BandVocoder v;
                    // Rate 0 and ratio 0 are included as degenerate values alongside the extremes.
                    v.prepare (rate);
                    auto params = vocoderParams (bands, sharp);
                    params.react = 2.0f;
                    params.sibilans = 1.0f;
                    const auto out = run (v, params, noise (n, 1.0f, 23u), loudCarrier, ratio);
                    ASSERT_TRUE (allFinite (out.left));
                    // Beyond being finite, the output must stay below 100 with a full-scale
                    // carrier and full-scale noise.
                    EXPECT_LT (*std::max_element (out.left.begin(), out.left.end()), 100.0f);
                }
}

TEST (BandVocoder, LongCallsMatchChunkedCalls)
{
    // 320 samples make ten 32-sample chunks.
    const int n = 320;
    const auto modulator = noise (n, 0.5f, 31u);
    const auto carrier = saw (150.0, kRate, n, 0.5f);
    auto params = vocoderParams (16, 0.3f);
    params.sibilans = 0.5f;

    BandVocoder chunked, whole;
    chunked.prepare (kRate);
    whole.prepare (kRate);
    const auto a = run (chunked, params, modulator, carrier);
    std::vector<float> left (n, 0.0f), right (n, 0.0f);
    // One call over all 320 samples must match the chunked run exactly, so the chunk size does not
    // change the result.
    whole.process (modulator.data(), carrier.data(), carrier.data(), left.data(), right.data(), n, 1.0f, 0, params);
    EXPECT_EQ (a.left, left);
    EXPECT_EQ (a.right, right);
}
