/*
 * Each test builds a GrainCloud through makeCloud, drives process one sample or one block at a
 * time, and then reads its internals (grains, countdown, randomState, ringLeft, writeIndex)
 * directly. The first test replays the cloud's random stream from seed 777 with uniform01, so the
 * exact order of draws (interval, length, start offset, optional octave, reverse, pan) is fixed.
 * The others cover the path with no free grain slot, the on/off threshold with its one-block
 * fade-out, a read position just below zero, and the rough statistics of three seconds of dense
 * cloud.
 */
#include "FxTestUtil.h"

#include <gtest/gtest.h>

using namespace borvinge;
using namespace fxtest;

namespace
{
// prepare must run before process; the cloud is held on the heap like the other effects of the
// chain.
std::unique_ptr<GrainCloud> makeCloud (double rate)
{
    auto c = std::make_unique<GrainCloud>();
    c->prepare (rate);
    return c;
}
} // namespace

TEST (GrainCloud, FirstGrainStartsAtOnceWithTheDrawsInOrder)
{
    struct Row
    {
        float korn;
        bool drawsOctave;
    };
    // The flag tells the replay below whether to take the octave draw: at korn 1.0 it is taken, at
    // 0.5 it is not, so the reverse draw moves one place earlier in the stream.
    for (const Row row : { Row { 1.0f, true }, Row { 0.5f, false } })
    {
        SCOPED_TRACE (row.korn);
        const float rate = 48000.0f;
        auto cloud = makeCloud (rate);
        bool active = false;
        float l = 0.4f, r = -0.2f;
        cloud->process (&l, &r, 1, row.korn, active);
        EXPECT_TRUE (active);

        const float k = row.korn;
        // 777 is the cloud's untouched randomState, as the threshold test confirms, so this replay
        // sees the same numbers as the cloud.
        uint32_t x = 777;
        const float u1 = uniform01 (x), u2 = uniform01 (x), u3 = uniform01 (x);
        float rate2 = 0.0f;
        if (row.drawsOctave && uniform01 (x) < 0.3f)
            rate2 = 2.0f;
        // Only a grain that did not go up an octave can come out reversed, with a chance of 0.15 *
        // korn.
        const float grainRate = rate2 != 0.0f ? rate2 : (uniform01 (x) < 0.15f * k ? -1.0f : 1.0f);
        const float u6 = uniform01 (x);

        const Grain& g = cloud->grains[0];
        EXPECT_TRUE (g.active);
        // At korn 1 the interval is (u1 + 0.5) * 0.02 s, that is 480 to 960 samples at 48 kHz.
        EXPECT_FLOAT_EQ (cloud->countdown, (u1 + 0.5f) * (0.09f - 0.07f * k) * rate);
        EXPECT_FLOAT_EQ (g.length, (0.05f + 0.15f * u2) * rate);
        // The start lies behind write position 0 by 0.05 s plus up to 1.2 * korn seconds, so it is
        // negative and wraps back into the ring.
        EXPECT_FLOAT_EQ (g.start, 0.0f - (0.05f + 1.2f * k * u3) * rate);
        EXPECT_EQ (g.rate, grainRate);
        EXPECT_FLOAT_EQ (g.pan, (2.0f * u6 - 1.0f) * 0.8f);
        EXPECT_EQ (g.age, 1.0f);
        // Equal states prove the cloud made exactly the draws replayed here, no more and no fewer.
        EXPECT_EQ (cloud->randomState, x);
        for (int i = 1; i < GrainCloud::kMaxGrains; ++i)
            EXPECT_FALSE (cloud->grains[i].active);

        // The ring is still silent, so the first sample is the dry part alone.
        EXPECT_FLOAT_EQ (l, 0.4f * (1.0f - 0.5f * k));
        EXPECT_FLOAT_EQ (r, -0.2f * (1.0f - 0.5f * k));
        // The ring stores the dry input before the write index moves on to 1.
        EXPECT_EQ (cloud->ringLeft[0], 0.4f);
        EXPECT_EQ (cloud->writeIndex, 1);
    }
}

TEST (GrainCloud, AllGrainsBusyDropsTheGrainButDrawsItsInterval)
{
    auto cloud = makeCloud (48000.0);
    for (auto& g : cloud->grains)
    {
        g.active = true;
        g.age = 0.0f;
        g.length = 1.0e6f;
    }
    // Every slot is busy with a length that cannot run out, and the countdown expires on this very
    // sample.
    cloud->countdown = 0.5f;
    const uint32_t before = cloud->randomState;
    bool active = true;
    float l = 0.0f, r = 0.0f;
    cloud->process (&l, &r, 1, 1.0f, active);

    uint32_t x = before;
    const float u1 = uniform01 (x);
    EXPECT_EQ (cloud->randomState, x); // exactly one draw
    // At korn 1 the interval factor is 0.09 - 0.07 = 0.02 s.
    EXPECT_FLOAT_EQ (cloud->countdown, (u1 + 0.5f) * 0.02f * 48000.0f);
}

TEST (GrainCloud, ThresholdAndTheOneBlockFadeOut)
{
    auto cloud = makeCloud (48000.0);
    bool active = false;
    auto l = sine (512, 300.0, 48000.0, 0.5f);
    auto r = l;
    const auto original = l;

    // An amount of 0.001 is below the threshold: no recording, no draws, and the samples are left
    // as they were.
    cloud->process (l.data(), r.data(), 512, 0.001f, active);
    EXPECT_EQ (l, original);
    EXPECT_FALSE (active);
    EXPECT_EQ (cloud->writeIndex, 0);
    EXPECT_EQ (cloud->randomState, 777u);

    cloud->process (l.data(), r.data(), 512, 1.0f, active);
    EXPECT_TRUE (active);
    EXPECT_EQ (cloud->writeIndex, 512);
    int playing = 0;
    for (const auto& g : cloud->grains)
        playing += g.active ? 1 : 0;
    ASSERT_GT (playing, 0);

    // Turned off: one more block records, starts nothing, and adds nothing at amount 0.
    const uint32_t draws = cloud->randomState;
    l = r = original;
    // The first block at amount 0 still records, which is why writeIndex reaches 1024.
    cloud->process (l.data(), r.data(), 512, 0.0f, active);
    EXPECT_EQ (l, original);
    EXPECT_FALSE (active);
    EXPECT_EQ (cloud->writeIndex, 1024);
    EXPECT_EQ (cloud->randomState, draws);

    // From then on the stage is skipped and the grains keep their age.
    const float age = cloud->grains[0].age;
    cloud->process (l.data(), r.data(), 512, 0.0f, active);
    EXPECT_EQ (cloud->writeIndex, 1024);
    EXPECT_EQ (cloud->grains[0].age, age);
}

TEST (GrainCloud, ReadPositionJustBelowZeroReadsTheRingsLastSample)
{
    auto cloud = makeCloud (48000.0);
    std::fill (cloud->ringLeft.begin(), cloud->ringLeft.end(), 0.25f);
    cloud->ringLeft.back() = 0.75f;
    cloud->writeIndex = 5;
    cloud->countdown = 1.0e6f; // no new grain
    Grain& g = cloud->grains[0];
    g.active = true;
    g.length = 1.0f;
    g.age = 0.5f;   // window sin(pi / 2) = 1
    g.rate = -1.0f;
    // The expected 0.75 * 0.6 shows that the read landed on the ring's last sample, scaled by 0.6
    // at window 1 and pan 0; the dry input is zero.
    g.start = 0.49999997f; // position -3e-8: a float wrap would land on the ring's length
    g.pan = 0.0f;

    bool active = true;
    float l = 0.0f, r = 0.0f;
    cloud->process (&l, &r, 1, 1.0f, active);
    EXPECT_FLOAT_EQ (l, 0.75f * 0.6f);
}

TEST (GrainCloud, DenseCloudAtFullAmountStaysBoundedAndAudible)
{
    const double rate = 44100.0;
    auto cloud = makeCloud (rate);
    bool active = false;
    auto l = sine (static_cast<size_t> (rate * 3), 440.0, rate, 0.5f);
    auto r = l;
    int maxPlaying = 0, octaveUp = 0, reversed = 0, started = 0;
    std::vector<bool> was (GrainCloud::kMaxGrains, false);
    for (size_t pos = 0; pos < l.size(); pos += 1)
    {
        // One sample per call, so the start of every grain is caught at the first frame it plays.
        cloud->process (&l[pos], &r[pos], 1, 1.0f, active);
        int playing = 0;
        for (int i = 0; i < GrainCloud::kMaxGrains; ++i)
        {
            const auto& g = cloud->grains[i];
            playing += g.active ? 1 : 0;
            // A start is counted when a slot changes from inactive to active between two samples.
            if (g.active && ! was[static_cast<size_t> (i)])
            {
                ++started;
                octaveUp += g.rate == 2.0f ? 1 : 0;
                reversed += g.rate == -1.0f ? 1 : 0;
            }
            was[static_cast<size_t> (i)] = g.active;
        }
        maxPlaying = std::max (maxPlaying, playing);
    }
    // About one grain every 20 ms; 30 % an octave up, 15 % of the rest reversed.
    EXPECT_NEAR (started, 150, 30);
    EXPECT_NEAR (static_cast<double> (octaveUp) / started, 0.3, 0.1);
    EXPECT_GT (reversed, 0);
    EXPECT_LE (maxPlaying, GrainCloud::kMaxGrains);
    // The 6.0 bound allows for many overlapping grains on top of the dry tone.
    EXPECT_TRUE (std::all_of (l.begin(), l.end(), [] (float v) { return std::isfinite (v) && std::abs (v) < 6.0f; }));
    // Only the second half is measured, once the cloud is dense.
    EXPECT_GT (rmsOf (l, l.size() / 2, l.size()), 0.2);
}
