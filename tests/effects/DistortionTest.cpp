/*
 * Tests the free stage functions `applyDrive`, `applyRing`, `applyCrush` and `applyWidth` on
 * single samples or short buffers, checking exact outputs. Each stage is bypassed at or below a
 * small threshold (0.001 for the first three), and at width zero the input is unchanged. Ring
 * phase and crush hold state are passed by reference, so the tests also check how that state moves
 * across samples and stays within range.
 */
#include "FxTestUtil.h"

#include "engine/fx/Distortion.h"

#include <gtest/gtest.h>

using namespace borvinge;
using namespace fxtest;

TEST (Drive, ClipLevelAndThreshold)
{
    struct Row
    {
        float drive, in, out;
    };
    // The clip level is 1.6 / 3.5, about 0.457. At full drive an input of 1/3 already reaches it,
    // and any larger input is held there.
    const float clip = 1.6f / 3.5f; // pre-gain 9 reaches the clipper's end at +-1/3 in
    const Row rows[] = {
        { 1.0f, 0.5f, clip },   { 1.0f, -2.0f, -clip },  { 1.0f, 1.0f / 3.0f, clip },
        { 1.0f, 0.0f, 0.0f },   { 0.001f, 0.3f, 0.3f },  { 0.0f, -0.7f, -0.7f },
    };
    for (const auto& r : rows)
    {
        float l = r.in, rr = -r.in;
        applyDrive (&l, &rr, 1, r.drive);
        EXPECT_NEAR (l, r.out, 1e-5f) << r.drive << " " << r.in;
        EXPECT_NEAR (rr, -r.out, 1e-5f);
    }

    // Just above the threshold the clipper already acts: a small sample gains 1.6 / (1 + 2.5 d).
    float l = 0.01f, rr = 0.01f;
    applyDrive (&l, &rr, 1, 0.0011f);
    // The expected value is worked as follows: pre-gain 1 + 8 x 0.0011 = 1.0088, divided by 1 +
    // 2.5 x 0.0011 = 1.00275 and scaled by 1.6. That gives about 0.016097 for an input of 0.01.
    EXPECT_NEAR (l, 0.01f * 1.6f * 1.0088f / 1.00275f, 1e-5f);
}

TEST (RingModulator, FullRingIsAPureProductAndThePhaseWraps)
{
    const double rate = 44100.0;
    std::vector<float> l (735 * 3, 1.0f), r (735 * 3, -0.5f);
    float phase = 0.0f;
    applyRing (l.data(), r.data(), static_cast<int> (l.size()), 1.0f, 60.0f, rate, phase);

    for (size_t i = 0; i < l.size(); i += 37)
    {
        // The sample at index i uses the phase at i + 1, so the phase is advanced before it is
        // used. The left input of 1 leaves just 1.3 times the sine.
        const double expected = 1.3 * std::sin (kTwoPi * 60.0 * static_cast<double> (i + 1) / rate);
        EXPECT_NEAR (l[i], expected, 2e-3) << i;
        EXPECT_NEAR (r[i], -0.5 * expected, 1e-3) << i;
    }
    // 60 Hz at 44.1 kHz is 735 samples per cycle: three cycles later the phase is back near 0.
    EXPECT_LT (std::min (phase, 1.0f - phase), 1e-3f);
    EXPECT_GE (phase, 0.0f);
    EXPECT_LE (phase, 1.0f);

    // At the threshold it is skipped and the phase does not move.
    float frozen = 0.25f;
    float a = 0.5f, b = 0.5f;
    // A ring amount of 0.001 is at the bypass threshold: the sample and the phase stay exactly as
    // they were.
    applyRing (&a, &b, 1, 0.001f, 60.0f, rate, frozen);
    EXPECT_EQ (a, 0.5f);
    EXPECT_EQ (frozen, 0.25f);

    // A tone far above a low rate keeps the phase inside one cycle.
    float fast = 0.0f;
    std::vector<float> x (1000, 1.0f), y (1000, 1.0f);
    // 1200 Hz at a 200 Hz rate advances the phase by six whole cycles per sample, yet the phase
    // must still stay in 0..1.
    applyRing (x.data(), y.data(), 1000, 1.0f, 1200.0f, 200.0, fast);
    EXPECT_GE (fast, 0.0f);
    EXPECT_LE (fast, 1.0f);
}

TEST (BitCrusher, QuantisesHalvesAwayAndHoldsSamples)
{
    struct Row
    {
        float crush, in, out;
    };
    // At full crush the step is 1/8. Halves round away from zero (0.0625 becomes 0.125), 0.3
    // becomes 0.25, and -0.94 becomes -1. At crush 0.5 the step is 2^-8.5, and 0.0009 is bypassed.
    const Row rows[] = {
        { 1.0f, 0.0625f, 0.125f },  { 1.0f, -0.0625f, -0.125f }, { 1.0f, 0.0624f, 0.0f },
        { 1.0f, 0.3f, 0.25f },      { 1.0f, -0.94f, -1.0f },     { 0.5f, 0.1f, std::round (0.1f * std::pow (2.0f, 8.5f)) / std::pow (2.0f, 8.5f) },
        { 0.0009f, 0.123456f, 0.123456f },
    };
    for (const auto& r : rows)
    {
        float l = r.in, rr = -r.in, hl = 0.0f, hr = 0.0f, phase = 1.0f;
        applyCrush (&l, &rr, 1, r.crush, hl, hr, phase);
        EXPECT_FLOAT_EQ (l, r.out) << r.crush << " " << r.in;
        EXPECT_FLOAT_EQ (rr, -r.out);
    }

    // Full crush takes a new sample about every 25 samples, the first one at once.
    float hl = 0.0f, hr = 0.0f, phase = 1.0f;
    std::vector<int> captures;
    for (int i = 0; i < 1000; ++i)
    {
        float l = static_cast<float> (i + 1) / 1000.0f, r = -l;
        applyCrush (&l, &r, 1, 1.0f, hl, hr, phase);
        // The input ramp rises by 1/1000 each sample, so a held value that differs from the
        // previous capture marks a new capture.
        if (captures.empty() || hl != static_cast<float> (captures.back() + 1) / 1000.0f)
            captures.push_back (i);
        EXPECT_EQ (hr, -hl);
    }
    ASSERT_FALSE (captures.empty());
    EXPECT_EQ (captures.front(), 0);
    // About 40 captures in 1000 samples, spaced 24 to 26 samples apart, means a new sample is
    // taken roughly every 25 samples.
    EXPECT_NEAR (static_cast<double> (captures.size()), 40.0, 1.0);
    for (size_t k = 1; k < captures.size(); ++k)
    {
        EXPECT_GE (captures[k] - captures[k - 1], 24);
        EXPECT_LE (captures[k] - captures[k - 1], 26);
    }
}

TEST (Width, SideSignalScalesWithWidth)
{
    struct Row
    {
        float width, left, right;
    };
    // For l = 0.4 and r = 0, mid and side are both 0.2, and the side is scaled by 1 + width. At
    // width 1: l = 0.2 + 0.4 = 0.6 (1.5 x 0.4) and r = -0.2 (-0.5 x 0.4). At width 0 the input is
    // unchanged.
    const Row rows[] = {
        { 1.0f, 1.5f, -0.5f }, { 0.5f, 1.25f, -0.25f }, { 0.001f, 1.0f, 0.0f }, { 0.0f, 1.0f, 0.0f },
    };
    for (const auto& r : rows)
    {
        float l = 0.4f, rr = 0.0f;
        applyWidth (&l, &rr, 1, r.width);
        EXPECT_FLOAT_EQ (l, 0.4f * r.left) << r.width;
        EXPECT_FLOAT_EQ (rr, 0.4f * r.right) << r.width;
    }
    float l = 0.3f, rr = 0.3f;
    // Equal channels have no side signal, so even full width leaves them unchanged.
    applyWidth (&l, &rr, 1, 1.0f);
    EXPECT_FLOAT_EQ (l, 0.3f);
    EXPECT_FLOAT_EQ (rr, 0.3f);
}
