/*
 * These tests prepare a Limiter at a sample rate, push audio through process, and check its
 * look-ahead delay, envelope, gain and the reduction it returns. They cover the delay table,
 * settling on steady full scale, catching a spike before it leaves the delay, the static soft
 * knee, and the release back to unity gain.
 */
#include "FxTestUtil.h"

#include <gtest/gtest.h>

using namespace borvinge;
using namespace fxtest;

TEST (Limiter, LookAheadTable)
{
    // The look-ahead is 1.5 ms rounded to the nearest sample: 44100 * 0.0015 = 66.15 gives 66, and
    // 11025 gives 16.5375, which rounds to 17.
    const std::pair<double, int> rows[] = {
        { 44100.0, 66 }, { 48000.0, 72 }, { 96000.0, 144 }, { 8000.0, 12 }, { 192000.0, 288 },
        { 22050.0, 33 }, { 11025.0, 17 }, // 16.5375 rounds up
    };
    for (const auto& [rate, d] : rows)
    {
        Limiter lim;
        lim.prepare (rate);
        EXPECT_EQ (lim.delay, d) << rate;
        EXPECT_EQ (Limiter::lookAheadFor (rate), d);

        // An impulse leaves exactly D samples later.
        std::vector<float> l (static_cast<size_t> (d) + 8), r (l.size());
        l[0] = 0.5f;
        lim.process (l.data(), r.data(), static_cast<int> (l.size()));
        for (int i = 0; i < static_cast<int> (l.size()); ++i)
            EXPECT_EQ (l[static_cast<size_t> (i)], i == d ? 0.5f : 0.0f) << rate << " " << i;
    }
}

TEST (Limiter, SteadyFullScaleSettlesAtTheCeiling)
{
    const double rate = 48000.0;
    Limiter lim;
    lim.prepare (rate);
    const size_t n = static_cast<size_t> (rate / 2);
    std::vector<float> l (n), r (n);
    for (size_t i = 0; i < n; ++i)
        l[i] = r[i] = ((i / 48) % 2 == 0) ? 1.0f : -1.0f;

    float reduction = 0.0f;
    for (size_t pos = 0; pos < n; pos += 480)
        reduction = lim.process (l.data() + pos, r.data() + pos, 480);

    EXPECT_FLOAT_EQ (lim.envelope, 1.0f);
    EXPECT_NEAR (lim.gain, 0.71f, 1e-4f);
    // The returned reduction is 1 - gain: 1 - 0.71 = 0.29.
    EXPECT_NEAR (reduction, 0.29f, 1e-3f);
    // After the 1.2 ms attack (a few dozen samples) every output sample sits at 0.71.
    for (size_t i = 2000; i < n; ++i)
        ASSERT_NEAR (std::abs (l[i]), 0.71f, 1e-3f) << i;
}

TEST (Limiter, SingleSpikeIsCaughtBeforeItArrives)
{
    for (double rate : { 8000.0, 44100.0, 192000.0 })
    {
        Limiter lim;
        lim.prepare (rate);
        const size_t n = static_cast<size_t> (rate * 1.5);
        std::vector<float> l (n), r (n);
        l[100] = 1.0f;
        // Alone, the left spike would leave the knee at about 0.9448; a left peak below 0.8 shows
        // that the right's -4 pulls down the gain both channels share.
        r[100] = -4.0f;
        lim.process (l.data(), r.data(), static_cast<int> (n));
        EXPECT_LT (peakOf (l), 0.98f) << rate;
        EXPECT_LT (peakOf (r), 0.98f) << rate;
        EXPECT_LT (peakOf (l), 0.8f) << rate; // the gain has fallen well before the spike leaves
        EXPECT_NE (l[100 + static_cast<size_t> (lim.delay)], 0.0f);

        // Then the gain recovers towards unity.
        EXPECT_GT (lim.gain, 0.98f) << rate;
    }
}

TEST (Limiter, KneeLeavesQuietSamplesAndBendsLoudOnes)
{
    // The knee is the identity up to 0.8, bends 1.0 to 0.9448, and approaches 0.98 for any larger
    // input.
    const std::pair<float, float> rows[] = {
        { 0.0f, 0.0f },    { 0.5f, 0.5f },      { 0.8f, 0.8f },        { -0.8f, -0.8f },
        { 1.0f, 0.9448f }, { -1.0f, -0.9448f }, { 100.0f, 0.98f },
    };
    for (const auto& [in, out] : rows)
        EXPECT_NEAR (Limiter::softKnee (in), out, 1e-4f) << in;
    EXPECT_LE (Limiter::softKnee (1.0e30f), 0.98f);
}

TEST (Limiter, ReleaseTakesAboutOneHundredSixtyMilliseconds)
{
    const double rate = 48000.0;
    Limiter lim;
    lim.prepare (rate);
    std::vector<float> loud (4800, 1.0f), loudR (4800, 1.0f);
    lim.process (loud.data(), loudR.data(), 4800);
    ASSERT_NEAR (lim.gain, 0.71f, 1e-3f);

    std::vector<float> quiet (static_cast<size_t> (rate * 2)), quietR (quiet.size());
    float previous = lim.gain;
    size_t halfway = 0;
    for (size_t i = 0; i < quiet.size(); ++i)
    {
        lim.process (&quiet[i], &quietR[i], 1);
        // While released, the gain may only rise.
        ASSERT_GE (lim.gain, previous - 1e-7f);
        previous = lim.gain;
        // 0.855 lies half-way between the settled 0.71 and unity.
        if (halfway == 0 && lim.gain > 0.855f)
            halfway = i;
    }
    // Envelope and gain share the release; half-way back takes a few time constants' worth of
    // fractions of a second, and two seconds later the gain is back at unity.
    EXPECT_GT (halfway, static_cast<size_t> (rate * 0.1));
    EXPECT_LT (halfway, static_cast<size_t> (rate * 0.5));
    EXPECT_GT (lim.gain, 0.99f);
}
