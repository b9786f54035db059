/*
 * Tests the whole Effects chain made by `makeEffects`. They cover the buffer sizes and look-ahead
 * prepared for each rate, the exact output delay, the output ceiling and the meters. They also
 * cover bit-identity between each stage set to zero and a hand-built chain without it, the DC
 * blocker, recovery from non-finite samples and settings, `resetTails`, and an unprepared chain.
 * FxTestUtil supplies the test signals (`voiceLike`, `sine`), the parameter sets (`busyParams`,
 * `dryParams`), block-wise driving (`runChain`) and the measurements (`peakOf`, `rmsOf`).
 */
#include "FxTestUtil.h"

#include "engine/fx/Distortion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>

using namespace borvinge;
using namespace fxtest;

TEST (EffectsChain, LatencyAndPreparedSizesFollowTheRate)
{
    struct Row
    {
        double rate;
        int block;
        int latency;
        int grainRing;
        int echoLine;
        float octaveWindow;
        size_t scratch;
    };
    const Row rows[] = {
        { 44100.0, 512, 66, 88200, 176408, 2048.0f, 528 },
        { 48000.0, 16, 72, 96000, 192008, 2048.0f, 32 },
        { 96000.0, 0, 144, 192000, 384008, 2048.0f, 32 },
        { 8000.0, 64, 12, 16000, 32008, 400.0f, 80 },
        { 300.0, 64, 1, 600, 1208, 15.0f, 80 }, // 0.45 samples of look-ahead still give one
        { std::numeric_limits<double>::quiet_NaN(), 64, 72, 96000, 192008, 2048.0f, 80 },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.rate);
        auto fx = makeEffects (r.rate, r.block);
        EXPECT_EQ (fx->latencySamples(), r.latency);
        // The limiter's delay line holds one sample more than the reported latency.
        EXPECT_EQ (fx->limiter.delayLeft.size(), static_cast<size_t> (r.latency + 1));
        EXPECT_EQ (fx->grainCloud.ringLength, r.grainRing);
        EXPECT_EQ (fx->grainCloud.ringLeft.size(), static_cast<size_t> (r.grainRing));
        EXPECT_EQ (fx->echo.lineLength(), r.echoLine);
        EXPECT_FLOAT_EQ (fx->shimmerVerb.octaveUp[1].window, r.octaveWindow);
        EXPECT_EQ (fx->shimmerVerb.reverbInLeft.size(), r.scratch);
        EXPECT_EQ (fx->shimmerVerb.shimmerRight.size(), r.scratch);
        // The crush phase starts at 1, so the first sample is captured at once, as BitCrusher
        // tests in DistortionTest.cpp.
        EXPECT_EQ (fx->crushPhase, 1.0f);
        EXPECT_EQ (fx->horn.type, -1);
    }
}

TEST (EffectsChain, OutputIsDelayedByExactlyTheLookAhead)
{
    for (double rate : { 8000.0, 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        // A busy chain and a signal that is never zero: still nothing leaves before D samples.
        auto fx = makeEffects (rate, 512);
        const int d = fx->latencySamples();
        auto s = voiceLike (2048, rate);
        // A +0.3 offset keeps the input from ever being zero, so any zero in the first D outputs
        // can only come from the look-ahead delay.
        for (auto& v : s.left)
            v += 0.3f;
        runChain (*fx, s, busyParams(), 512);
        for (int i = 0; i < d; ++i)
        {
            ASSERT_EQ (s.left[static_cast<size_t> (i)], 0.0f) << i;
            ASSERT_EQ (s.right[static_cast<size_t> (i)], 0.0f) << i;
        }
        EXPECT_NE (s.left[static_cast<size_t> (d)], 0.0f);

        // With every effect off an impulse comes out at D, shaped only by the DC blocker.
        auto dry = makeEffects (rate, 512);
        Stereo impulse (256);
        impulse.left[0] = impulse.right[0] = 0.5f;
        runChain (*dry, impulse, dryParams(), 64);
        EXPECT_EQ (peakOf (impulse.left, 0, static_cast<size_t> (d)), 0.0f);
        // With every effect off, the only change to the impulse is the DC blocker's coefficient
        // `c`, so sample D equals 0.5 x c.
        EXPECT_NEAR (impulse.left[static_cast<size_t> (d)], 0.5f * dry->dcBlock[0].c, 1e-6f);
    }
}

TEST (EffectsChain, HotSignalAtFullVolumeNeverPassesTheCeiling)
{
    auto p = busyParams();
    // 10^(12 / 20), about 3.98, is +12 dB of output gain.
    p.gain = std::pow (10.0f, 12.0f / 20.0f);
    p.drive = 1.0f;
    auto fx = makeEffects (48000.0, 256);

    // Silence, then a full-scale square that starts abruptly, then single spikes.
    Stereo s (48000 * 2);
    for (size_t i = 4800; i < 48000; ++i)
        s.left[i] = s.right[i] = ((i / 40) % 2 == 0) ? 1.0f : -1.0f;
    for (size_t i = 60000; i < s.size(); i += 3001)
        s.left[i] = 1.0f;

    const auto meters = runChain (*fx, s, p, 256);
    EXPECT_TRUE (allFinite (s));
    EXPECT_LE (peakOf (s.left), 0.98f);
    EXPECT_LE (peakOf (s.right), 0.98f);
    EXPECT_GT (peakOf (s.left), 0.7f); // and it is still loud
    EXPECT_LE (meters.outputPeak, 0.98f);
    EXPECT_GT (meters.limiterReduction, 0.5f);
}

TEST (EffectsChain, MetersReportTheBlock)
{
    auto fx = makeEffects (48000.0, 512);
    auto s = voiceLike (512, 48000.0, 0.9f);
    const auto first = fx->process (s.left.data(), s.right.data(), 512, busyParams(), 120.0);
    // The output peak is exactly the largest absolute sample left in the block after processing.
    EXPECT_EQ (first.outputPeak, std::max (peakOf (s.left), peakOf (s.right)));
    EXPECT_GE (first.limiterReduction, 0.0f);

    const auto empty = fx->process (s.left.data(), s.right.data(), 0, busyParams(), 120.0);
    EXPECT_EQ (empty.outputPeak, 0.0f);
    EXPECT_EQ (empty.limiterReduction, 0.0f);
}

namespace
{
// The chain put together stage by stage, leaving one stage out.
void chainWithout (Effects& fx, const std::string& without, float* l, float* r, int n, const Params& p,
                   double bpm)
{
    // The stages run in the order this test expects `process` to follow: drive, ring, crush, horn,
    // grains, DC blocker, echo, room, width, gain, limiter. The DC blockers, the gain and the
    // limiter are never left out.
    if (without != "drive")
        applyDrive (l, r, n, p.drive);
    if (without != "ring")
        applyRing (l, r, n, p.ring, p.ringhz, fx.sampleRate, fx.ringPhase);
    if (without != "crush")
        applyCrush (l, r, n, p.crush, fx.crushHeldLeft, fx.crushHeldRight, fx.crushPhase);
    if (without != "horn")
        fx.horn.process (l, r, n, p.tone, p.tonemix);
    if (without != "grains")
        fx.grainCloud.process (l, r, n, p.korn, fx.grainsActive);
    for (int i = 0; i < n; ++i)
    {
        l[i] = fx.dcBlock[0].highPass (l[i]);
        r[i] = fx.dcBlock[1].highPass (r[i]);
    }
    if (without != "echo")
        fx.echo.process (l, r, n, p.ekomix, p.ekoBeats, p.ekofb, bpm);
    // Leaving out "plat" calls the shimmer reverb directly in place of `processRoom`. Plate at
    // zero must therefore equal the shimmer reverb alone.
    if (without == "plat")
        fx.shimmerVerb.process (l, r, n, p.rummix, p.rumsize, p.shimmer);
    else if (without != "room")
        fx.processRoom (l, r, n, p.plat, p.rummix, p.rumsize, p.shimmer);
    if (without != "width")
        applyWidth (l, r, n, p.width);
    for (int i = 0; i < n; ++i)
    {
        l[i] *= p.gain;
        r[i] *= p.gain;
    }
    fx.limiter.process (l, r, n);
}
} // namespace

TEST (EffectsChain, EachEffectAtZeroIsBitIdenticalToTheChainWithoutIt)
{
    struct Row
    {
        const char* stage;
        std::function<void (Params&)> turnOff;
    };
    const Row rows[] = {
        { "drive", [] (Params& p) { p.drive = 0.0f; } },
        { "ring", [] (Params& p) { p.ring = 0.0f; } },
        { "crush", [] (Params& p) { p.crush = 0.0f; } },
        { "horn", [] (Params& p) { p.tone = 0; } },
        { "horn", [] (Params& p) { p.tonemix = 0.0f; } },
        { "grains", [] (Params& p) { p.korn = 0.0f; } },
        { "echo", [] (Params& p) { p.ekomix = 0.0f; } },
        { "plat", [] (Params& p) { p.plat = 0.0f; } },
        { "room", [] (Params& p) { p.rummix = 0.0f; p.shimmer = 0.0f; } },
        { "width", [] (Params& p) { p.width = 0.0f; } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.stage);
        auto p = busyParams();
        row.turnOff (p);

        auto tested = makeEffects (48000.0, 512);
        auto reference = makeEffects (48000.0, 512);
        auto a = voiceLike (48000 / 2, 48000.0, 0.5f);
        auto b = a;
        // Both chains get identical 480-sample blocks of a 0.5 s signal, and `memcmp` requires
        // every output bit to match, not just a close value.
        for (size_t pos = 0; pos < a.size(); pos += 480)
        {
            const int n = static_cast<int> (std::min<size_t> (480, a.size() - pos));
            tested->process (a.left.data() + pos, a.right.data() + pos, n, p, 128.0);
            chainWithout (*reference, row.stage, b.left.data() + pos, b.right.data() + pos, n, p, 128.0);
        }
        EXPECT_EQ (std::memcmp (a.left.data(), b.left.data(), a.size() * sizeof (float)), 0);
        EXPECT_EQ (std::memcmp (a.right.data(), b.right.data(), a.size() * sizeof (float)), 0);
    }
}

TEST (EffectsChain, DcBlockerRemovesOffsetAndPassesTwentyHertzAtHalfPower)
{
    const double rate = 48000.0;
    auto fx = makeEffects (rate, 480);
    Stereo offset (static_cast<size_t> (rate / 5), 0.5f);
    runChain (*fx, offset, dryParams(), 480);
    // About 8 ms time constant: after 100 ms nothing of the offset is left.
    EXPECT_LT (peakOf (offset.left, static_cast<size_t> (rate / 10)), 1e-4f);
    EXPECT_GT (offset.left[100], 0.4f);

    auto sineFx = makeEffects (rate, 480);
    Stereo s (static_cast<size_t> (rate * 2));
    s.left = s.right = sine (s.size(), 20.0, rate, 0.5f);
    runChain (*sineFx, s, dryParams(), 480);
    // The RMS is measured over the second half, after the start-up transient, and compared with
    // the input RMS of 0.5 / sqrt(2). The result must be about -3 dB.
    const double gainDb = 20.0 * std::log10 (rmsOf (s.left, s.size() / 2, s.size()) / (0.5 / std::sqrt (2.0)));
    EXPECT_NEAR (gainDb, -3.0, 0.3);
}

TEST (EffectsChain, BrokenSamplesAreDroppedAndTheChainRecovers)
{
    auto fx = makeEffects (48000.0, 256);
    auto s = voiceLike (256 * 40, 48000.0);
    s.left[1000] = std::numeric_limits<float>::quiet_NaN();
    s.right[1001] = std::numeric_limits<float>::infinity();
    s.left[3000] = -std::numeric_limits<float>::infinity();
    runChain (*fx, s, busyParams(), 256);
    EXPECT_TRUE (allFinite (s));
    // The last 2000 samples must still carry signal, which shows the broken samples did not leave
    // the chain stuck silent.
    EXPECT_GT (rmsOf (s.left, s.size() - 2000, s.size()), 0.01);
}

TEST (EffectsChain, OutOfRangeSettingsGiveAFiniteBoundedResult)
{
    // Every setting is out of range or non-finite, and the tempo passed to `runChain` is NaN as
    // well.
    auto p = busyParams();
    p.drive = 7.0f;
    p.ring = std::numeric_limits<float>::quiet_NaN();
    p.ringhz = -50.0f;
    p.crush = 3.0f;
    p.tone = 17;
    p.korn = -1.0f;
    p.ekoBeats = std::numeric_limits<float>::infinity();
    p.ekofb = 9.0f;
    p.shimmer = 40.0f;
    p.gain = std::numeric_limits<float>::quiet_NaN();
    auto fx = makeEffects (48000.0, 256);
    auto s = voiceLike (48000, 48000.0, 0.8f);
    runChain (*fx, s, p, 256, std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE (allFinite (s));
    EXPECT_LE (peakOf (s.left), 0.98f);
    EXPECT_GT (peakOf (s.left), 0.01f);
}

TEST (EffectsChain, ResetClearsEchoGrainsRoomAndShimmerWithoutResizing)
{
    auto p = busyParams();
    p.tone = 0; // the horn's pipe keeps ringing through a reset by design
    p.plat = 0.0f;
    const double rate = 48000.0;

    auto withReset = makeEffects (rate, 480);
    auto without = makeEffects (rate, 480);
    auto loud = voiceLike (static_cast<size_t> (rate), rate, 0.6f);
    auto loud2 = loud;
    runChain (*withReset, loud, p, 480);
    runChain (*without, loud2, p, 480);

    const auto echoLength = withReset->echo.lineLength();
    withReset->resetTails();
    EXPECT_EQ (withReset->echo.lineLength(), echoLength);
    // The reset zeroes the buffers in place and brings the write index, wow phase and echo-time
    // smoothing back to their start. The echo line length is unchanged.
    EXPECT_EQ (peakOf (withReset->echo.lineLeft), 0.0f);
    EXPECT_EQ (peakOf (withReset->echo.lineRight), 0.0f);
    EXPECT_EQ (withReset->echo.writeIndex, 0);
    EXPECT_EQ (withReset->echo.wowPhase, 0.0f);
    EXPECT_FALSE (withReset->echo.time.isSmoothing());
    EXPECT_EQ (peakOf (withReset->grainCloud.ringLeft), 0.0f);
    EXPECT_EQ (peakOf (withReset->shimmerVerb.shimmerLeft), 0.0f);
    EXPECT_EQ (peakOf (withReset->shimmerVerb.octaveUp[0].buffer), 0.0f);
    for (const auto& g : withReset->grainCloud.grains)
        EXPECT_FALSE (g.active);
    EXPECT_TRUE (withReset->grainsActive); // the flag belongs to the stage, not to its tail

    Stereo tailA (static_cast<size_t> (rate)), tailB (static_cast<size_t> (rate));
    runChain (*withReset, tailA, p, 480);
    runChain (*without, tailB, p, 480);
    // The comparison starts 50 ms (2400 samples) into the tail. The cleared tail must stay under
    // 3% of the uncut tail's RMS.
    const size_t from = static_cast<size_t> (rate * 0.05);
    const double cleared = rmsOf (tailA.left, from, tailA.size());
    const double ringing = rmsOf (tailB.left, from, tailB.size());
    // What remains is the DC blocker's own memory (it is not part of the reset) passing through
    // the echo and the room: some 35 dB below the tail that was cut.
    EXPECT_GT (ringing, 0.05);
    EXPECT_LT (cleared, ringing * 0.03);
}

TEST (EffectsChain, UnpreparedChainIsSilentAndEmptyBlocksOnlyUpdateTheGrainFlag)
{
    auto fx = std::make_unique<Effects>();
    auto s = voiceLike (64, 48000.0);
    // Before `prepare`, `process` leaves the buffer silent and reports a zero peak.
    const auto m = fx->process (s.left.data(), s.right.data(), 64, busyParams(), 120.0);
    EXPECT_EQ (peakOf (s.left), 0.0f);
    EXPECT_EQ (m.outputPeak, 0.0f);

    fx->prepare (48000.0, 64);
    EXPECT_FALSE (fx->grainsActive);
    // A zero-length block with null buffers still sets the grain flag from the settings but writes
    // nothing to the grain ring.
    fx->process (nullptr, nullptr, 0, busyParams(), 120.0);
    EXPECT_TRUE (fx->grainsActive);
    EXPECT_EQ (fx->grainCloud.writeIndex, 0);
}
