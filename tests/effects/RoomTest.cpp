#include "FxTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace borvinge;
using namespace fxtest;

namespace
{
// Power of one frequency in a signal (Goertzel).
double powerAt (const std::vector<float>& x, size_t from, size_t to, double freqHz, double rate)
{
    const double w = kTwoPi * freqHz / rate;
    const double coeff = 2.0 * std::cos (w);
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = from; i < to; ++i)
    {
        const double s0 = x[i] + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - coeff * s1 * s2;
}
} // namespace

TEST (SheetMetal, CombDelaysAndFeedbackFollowRateAndAmount)
{
    struct Row
    {
        double rate;
        float plat;
        float left, right, feedback;
    };
    const Row rows[] = {
        { 44100.0, 0.0011f, 300.0f, 270.552f, 0.80216f },
        { 44100.0, 1.0f, 300.0f, 270.552f, 0.949f },
        { 48000.0, 0.5f, 326.531f, 294.479f, 0.8755f },
        { 200.0, 0.5f, 2.0f, 2.0f, 0.8755f },
    };
    for (const auto& r : rows)
    {
        auto fx = makeEffects (r.rate, 64);
        std::vector<float> l (64, 0.1f), rr (64, 0.1f);
        fx->processRoom (l.data(), rr.data(), 64, r.plat, 0.5f, 0.5f, 0.0f);
        EXPECT_NEAR (fx->platComb[0].delay, r.left, 1e-3f) << r.rate;
        EXPECT_NEAR (fx->platComb[1].delay, r.right, 1e-3f) << r.rate;
        EXPECT_NEAR (fx->platComb[0].feedback, r.feedback, 1e-4f);
        EXPECT_NEAR (fx->platComb[1].feedback, r.feedback, 1e-4f);
    }
}

TEST (SheetMetal, FullAmountMixesAQuarterOfTheCombIntoTheSignal)
{
    // Room mix 0 keeps the reverb out of the output while the stage runs for the shimmer.
    auto fx = makeEffects (44100.0, 1024);
    const auto in = sine (1024, 440.0, 44100.0, 0.5f);
    auto l = in, r = in;
    fx->processRoom (l.data(), r.data(), 1024, 1.0f, 0.0f, 0.5f, 0.5f);
    for (size_t i = 0; i < 300; ++i) // nothing has come round the 300-sample comb yet
        ASSERT_FLOAT_EQ (l[i], 0.75f * in[i]) << i;
    EXPECT_GT (std::abs (l[400] - 0.75f * in[400]), 1e-3f);

    // No room and no shimmer: no metal either, and the combs stay as they were.
    auto off = makeEffects (44100.0, 1024);
    auto l2 = in, r2 = in;
    off->processRoom (l2.data(), r2.data(), 1024, 1.0f, 0.0f, 0.5f, 0.0f);
    EXPECT_EQ (l2, in);
    EXPECT_EQ (off->platComb[0].write, 0);
}

TEST (Room, WetSignalOnlyWithRoomMixAndShimmerReturnsOneBlockLate)
{
    const double rate = 48000.0;
    const int block = 256;
    auto plain = makeEffects (rate, block);
    auto shimmering = makeEffects (rate, block);
    auto a = voiceLike (static_cast<size_t> (block) * 40, rate, 0.5f);
    auto b = a;
    std::vector<int> differing;
    for (int k = 0; k < 40; ++k)
    {
        const size_t pos = static_cast<size_t> (k * block);
        plain->processRoom (a.left.data() + pos, a.right.data() + pos, block, 0.0f, 0.6f, 0.6f, 0.001f + 1e-6f);
        shimmering->processRoom (b.left.data() + pos, b.right.data() + pos, block, 0.0f, 0.6f, 0.6f, 1.0f);
        if (std::memcmp (a.left.data() + pos, b.left.data() + pos, block * sizeof (float)) != 0)
            differing.push_back (k);
    }
    // The shimmer reaches the reverb one block after it was made, and the framework's reverb
    // needs more than a block (its shortest comb) before anything comes out at all.
    ASSERT_FALSE (differing.empty());
    EXPECT_GE (differing.front(), 1);
    EXPECT_GT (peakOf (shimmering->shimmerVerb.shimmerLeft), 0.0f);

    // Room mix 0: the reverb and the shimmer run but nothing of them is heard.
    auto silentRoom = makeEffects (rate, block);
    auto c = voiceLike (static_cast<size_t> (block) * 8, rate, 0.5f);
    const auto original = c;
    for (int k = 0; k < 8; ++k)
        silentRoom->processRoom (c.left.data() + k * block, c.right.data() + k * block, block, 0.0f, 0.0f, 0.6f, 0.5f);
    EXPECT_EQ (c.left, original.left);
    EXPECT_GT (peakOf (silentRoom->shimmerVerb.reverbInLeft), 0.0f);
}

TEST (Room, BlockLongerThanTheBuffersGetsReverbOnItsStartOnly)
{
    const double rate = 48000.0;
    auto fx = makeEffects (rate, 16); // buffers of 32 samples
    auto warm = voiceLike (static_cast<size_t> (rate / 2), rate, 0.5f);
    for (size_t pos = 0; pos + 16 <= warm.size(); pos += 16)
        fx->processRoom (warm.left.data() + pos, warm.right.data() + pos, 16, 0.0f, 1.0f, 0.6f, 0.8f);

    const auto in = voiceLike (100, rate, 0.5f, 9);
    auto l = in.left, r = in.right;
    fx->processRoom (l.data(), r.data(), 100, 0.0f, 1.0f, 0.6f, 0.8f);
    EXPECT_GT (peakOf (std::vector<float> (l.begin(), l.begin() + 32)), 0.0f);
    for (size_t i = 0; i < 32; ++i)
        EXPECT_NE (l[i], in.left[i]) << i;
    for (size_t i = 32; i < 100; ++i)
        EXPECT_EQ (l[i], in.left[i]) << i;
    EXPECT_EQ (fx->shimmerVerb.shimmerLeft.size(), 32u);
}

TEST (Room, OctaveUpDoublesThePitch)
{
    const double rate = 48000.0;
    ShimmerVerb::OctaveUp shifter;
    shifter.prepare (rate);
    const size_t n = static_cast<size_t> (rate / 2);
    const auto in = sine (n, 300.0, rate, 0.5f);
    std::vector<float> out (n);
    for (size_t i = 0; i < n; ++i)
        out[i] = shifter.process (in[i]);
    const double up = powerAt (out, n / 4, n, 600.0, rate);
    const double same = powerAt (out, n / 4, n, 300.0, rate);
    EXPECT_GT (up, 20.0 * same);
    EXPECT_LE (peakOf (out), 0.5f + 1e-4f); // the weights always sum to one

    // Window per rate: 0.05 s, at most 2048 samples.
    const std::pair<double, float> windows[] = { { 44100.0, 2048.0f }, { 8000.0, 400.0f }, { 22050.0, 1102.5f } };
    for (const auto& [r, w] : windows)
    {
        shifter.prepare (r);
        EXPECT_FLOAT_EQ (shifter.window, w) << r;
    }
}

TEST (Room, RingingOctaveLoopStaysBounded)
{
    const double rate = 44100.0;
    auto fx = makeEffects (rate, 512);
    auto p = dryParams();
    p.rummix = 1.0f;
    p.rumsize = 1.0f;
    p.shimmer = 1.0f;
    p.plat = 1.0f;
    Stereo s (static_cast<size_t> (rate * 4));
    const auto tone = sine (static_cast<size_t> (rate), 220.0, rate, 0.9f);
    std::copy (tone.begin(), tone.end(), s.left.begin());
    std::copy (tone.begin(), tone.end(), s.right.begin());
    runChain (*fx, s, p, 512);
    EXPECT_TRUE (allFinite (s));
    EXPECT_LE (peakOf (fx->shimmerVerb.shimmerLeft), 1.0f);
    EXPECT_GT (rmsOf (s.left, s.size() - 4410, s.size()), 1e-3); // the tail still climbs and rings
}
