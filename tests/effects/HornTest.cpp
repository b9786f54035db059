/*
 * These tests run a Horn at a chosen type and mix through process and read its comb settings, its
 * radio state and its output levels. hornGainDb sends a quiet sine through a freshly prepared horn
 * and compares the RMS of the settled second half with the sine's own RMS. Other tests cover the
 * skip below the mix threshold or when off, the clamping of out-of-range types, the radio noise
 * draw order, and the radio phase staying bounded over a long run.
 */
#include "FxTestUtil.h"

#include <gtest/gtest.h>

using namespace borvinge;
using namespace fxtest;

namespace
{
std::unique_ptr<Horn> makeHorn (double rate)
{
    auto h = std::make_unique<Horn>();
    h->prepare (rate);
    return h;
}

// Level in dB of a sine of `freqHz` after the horn, once settled.
double hornGainDb (int type, double freqHz, double rate)
{
    auto h = makeHorn (rate);
    const size_t n = static_cast<size_t> (rate / 4);
    auto l = sine (n, freqHz, rate, 0.05f);
    auto r = l;
    h->process (l.data(), r.data(), static_cast<int> (n), type, 1.0f);
    // The input sine's RMS is 0.05 / sqrt(2); 1e-12 keeps log10 away from zero.
    return 20.0 * std::log10 (rmsOf (l, n / 2, n) / (0.05 / std::sqrt (2.0)) + 1e-12);
}
} // namespace

TEST (Horn, PipeCombDelaysFollowTheRate)
{
    struct Row
    {
        double rate;
        float left, right;
    };
    // The delays scale with the rate: 210 * 48000 / 44100 = 228.571. At 400 Hz both delays stop at
    // a floor of 2 samples.
    const Row rows[] = { { 44100.0, 210.0f, 197.758f }, { 48000.0, 228.571f, 215.247f }, { 400.0, 2.0f, 2.0f } };
    for (const auto& r : rows)
    {
        auto h = makeHorn (r.rate);
        float l = 0.1f, rr = 0.1f;
        h->process (&l, &rr, 1, Horn::platror, 1.0f);
        EXPECT_NEAR (h->comb[0].delay, r.left, 1e-3f) << r.rate;
        EXPECT_NEAR (h->comb[1].delay, r.right, 1e-3f) << r.rate;
        EXPECT_FLOAT_EQ (h->comb[0].feedback, 0.865f);
        EXPECT_EQ (h->type, Horn::platror);
    }
}

TEST (Horn, EveryTypeIsABandAroundTheVoice)
{
    const double rate = 48000.0;
    // The loop relies on every type from megafon to platror having a contiguous value.
    for (int type = Horn::megafon; type <= Horn::platror; ++type)
    {
        SCOPED_TRACE (type);
        const double low = hornGainDb (type, 40.0, rate);
        const double mid = hornGainDb (type, 1500.0, rate);
        const double high = hornGainDb (type, 15000.0, rate);
        EXPECT_GT (mid - low, 12.0);
        EXPECT_GT (mid - high, 6.0);
    }
}

TEST (Horn, SkippedBelowTheMixThresholdOrWhenOff)
{
    auto h = makeHorn (48000.0);
    auto l = sine (256, 700.0, 48000.0, 0.5f);
    auto r = l;
    const auto original = l;
    h->process (l.data(), r.data(), 256, Horn::radio, 0.0005f);
    h->process (l.data(), r.data(), 256, Horn::off, 1.0f);
    EXPECT_EQ (l, original);
    // type -1 together with the untouched radio phase and noise seed 99 shows that neither call
    // did any work.
    EXPECT_EQ (h->type, -1);
    EXPECT_EQ (h->radioPhase, 0.0f);
    EXPECT_EQ (h->radioNoise, 99u);

    // A choice beyond the table reads its last row.
    h->process (l.data(), r.data(), 256, 9, 1.0f);
    EXPECT_EQ (h->type, Horn::platror);
}

TEST (Horn, RadioChannelsShareTheWobbleAndTheLeftPassDrawsNoiseFirst)
{
    auto h = makeHorn (48000.0);
    std::vector<float> l (64, 0.0f), r (64, 0.0f);
    h->process (l.data(), r.data(), 64, Horn::radio, 1.0f);
    // Silence in: what comes out is the noise alone, the left block from the first 64 draws.
    uint32_t state = 99;
    for (size_t i = 0; i < 64; ++i)
        EXPECT_FLOAT_EQ (l[i], whiteNoise (state) * 0.004f) << i;
    for (size_t i = 0; i < 64; ++i)
        EXPECT_FLOAT_EQ (r[i], whiteNoise (state) * 0.004f) << i;
    // The wobble phase advances by 0.0002 per frame, once for both channels.
    EXPECT_NEAR (h->radioPhase, 64 * 0.0002f, 1e-6f);
}

TEST (Horn, RadioWobbleStillMovesAfterEightMinutes)
{
    // A float phase that only grows would stop moving after about 20 million frames.
    const double rate = 48000.0;
    auto h = makeHorn (rate);
    const int block = 8192;
    std::vector<float> l (block, 0.0f), r (block, 0.0f);
    // 480 s at 48 kHz is 23,040,000 frames.
    const long long frames = static_cast<long long> (rate * 480.0);
    for (long long done = 0; done < frames; done += block)
        h->process (l.data(), r.data(), block, Horn::radio, 1.0f);
    EXPECT_GE (h->radioPhase, 0.0f);
    EXPECT_LT (h->radioPhase, Horn::kRadioPeriod);

    // One wobble period (about 4488 frames) of a steady tone swings the level by 0.7 to 1.
    const size_t n = 6000;
    auto tone = sine (n, 1500.0, rate, 0.1f);
    auto toneR = tone;
    h->process (tone.data(), toneR.data(), static_cast<int> (n), Horn::radio, 1.0f);
    double lowest = 1e9, highest = 0.0;
    // Windows of 320 samples that overlap by half.
    for (size_t from = 0; from + 320 <= n; from += 160)
    {
        const double level = rmsOf (tone, from, from + 320);
        lowest = std::min (lowest, level);
        highest = std::max (highest, level);
    }
    EXPECT_GT (highest / lowest, 1.3);
}
