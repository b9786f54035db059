/*
 * Checks the pitch helpers: the pull to a scale, glide timing, choir chords, the question
 * intonation, vibrato, the mouth LFO, the tracked pitch, and computeChunkVoice, which combines
 * them for one chunk of samples. computeChunkVoice reads and writes the voice's own pitch fields
 * through a PitchState built from Members, so each test can inspect those fields after the call.
 * quietParams turns every modulation and routing option off, so each test enables only what it
 * checks. The ChunkContext carries the tracker result and the held keys, and the tests reuse it
 * across blocks, so earlier settings stay in effect.
 */
#include "engine/Params.h"
#include "engine/voice/VoicePitch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace borvinge;

namespace
{
// Interval in cents, 1200 × log2(a/b). A ratio of 2 gives 1200.
double centsBetween (float a, float b) { return 1200.0 * std::log2 (static_cast<double> (a) / b); }

// The per-voice fields that one chunk updates. glidedPitch starts at -1, meaning no pitch has been
// sung yet, so the first target is taken without a glide.
struct Members
{
    float targetPitch = 48.0f, noteTime = 0.0f, glidedPitch = -1.0f, vibratoPhase = 0.0f, mouthLfoPhase = 0.0f,
          vibratoOffset = 0.0f;
    PitchState state() { return { targetPitch, noteTime, glidedPitch, vibratoPhase, mouthLfoPhase, vibratoOffset }; }
};

// Starts from the default parameters and clears vibrato, autotune, melody, the mouth LFO, the
// choir and the input, routing, play and octave options.
Params quietParams()
{
    Params p = defaultParams();
    p.vibrato = 0.0f;
    p.autotune = 0.0f;
    p.melody = 0;
    p.flfo = 0.0f;
    p.kor = 0;
    p.spread = 0.0f;
    p.input = 0;
    p.route = 0;
    p.play = 0;
    p.oct = 0;
    return p;
}
} // namespace

// Pull to the scale at full autotune, by scale and root; a tie keeps the lower step.
TEST (VoicePitch, AutotuneQuantisationTable)
{
    struct Case
    {
        int scale, root;
        float in, out;
    };
    // Scale 0 with root 48 has steps at 48 and 50, so 49.2 moves up and the tie at 49.0 moves
    // down. Scale 99 gives the same result as scale 0. Negative pitches are pulled in the same
    // way.
    const Case cases[] = {
        { 0, 48, 49.2f, 50.0f }, { 0, 48, 49.0f, 48.0f }, { 0, 48, 59.6f, 60.0f }, { 0, 48, 46.5f, 46.0f },
        { 0, 48, 48.0f, 48.0f }, { 0, 48, 44.5f, 44.0f }, { 0, 48, 36.8f, 36.0f }, { 0, 50, 49.4f, 50.0f },
        { 1, 60, 61.0f, 60.0f }, { 1, 60, 66.0f, 65.0f }, { 1, 60, 70.0f, 69.0f }, { 1, 60, 70.6f, 71.0f },
        { 4, 45, 46.5f, 45.0f }, { 4, 45, 51.0f, 50.0f }, { 4, 45, 53.5f, 52.0f }, { 4, 45, 54.0f, 55.0f },
        { 6, 48, 50.4f, 50.0f }, { 6, 48, 50.5f, 50.0f }, { 6, 48, 50.6f, 51.0f }, { 99, 48, 49.2f, 50.0f },
        { 0, 48, -3.0f, -4.0f }, { 0, 48, -0.5f, 0.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (pullToScale (c.in, c.root, c.scale, 1.0f), c.out, 1e-4f)
            << "scale " << c.scale << " root " << c.root << " pitch " << c.in;
    // Partial pull moves part of the way; none leaves the pitch alone.
    EXPECT_NEAR (pullToScale (49.2f, 48, 0, 0.5f), 49.6f, 1e-4f);
    EXPECT_EQ (pullToScale (49.2f, 48, 0, 0.0f), 49.2f);
}

TEST (VoicePitch, GlideTimeAndGlide)
{
    EXPECT_FLOAT_EQ (glideTimeSeconds (0.03f, 1.0f), 0.002f) << "0.0015 raised to the minimum";
    EXPECT_FLOAT_EQ (glideTimeSeconds (0.2f, 0.0f), 0.2f);
    // Three points of the curve: amount 0 keeps the time, 0.5 scales it by 0.525, and 1 lands
    // below 0.002 s and is raised to that floor.
    EXPECT_FLOAT_EQ (glideTimeSeconds (0.2f, 0.5f), 0.2f * 0.525f);

    float glided = -1.0f;
    // With glidedPitch at -1 the target is adopted at once, whatever the time step.
    EXPECT_EQ (glideTowards (glided, 60.0f, 0.001f, 0.1f, 0.0f), 60.0f) << "the first pitch is taken at once";
    // One time constant later the pitch has covered 1 - 1/e of a jump.
    const float after = glideTowards (glided, 72.0f, 0.1f, 0.1f, 0.0f);
    EXPECT_NEAR (after, 60.0f + 12.0f * (1.0f - std::exp (-1.0f)), 1e-4f);
}

TEST (VoicePitch, ChoirVoicesAndAmplitudesPerMode)
{
    struct Case
    {
        int kor;
        std::vector<float> offsets;
    };
    // The interval offsets in semitones expected for each kor value. Modes 9 and 10 with no keys
    // held, and out-of-range values, give a single voice.
    const Case cases[] = {
        { 0, { 0 } },          { 1, { 0, 12 } },      { 2, { 0, 7 } },         { 3, { 0, 3, 7 } },
        { 4, { 0, 4, 7 } },    { 5, { 0, 5, 7 } },    { 6, { 0, 3, 7, 10 } },  { 7, { 0, 1, 2 } },
        { 8, { -12, 0, 12 } }, { 9, { 0 } },          { 10, { 0 } },           { -1, { 0 } },
    };
    Params p = quietParams();
    p.kormix = 0.6f;
    p.spread = 0.0f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.kor);
        p.kor = c.kor;
        ChoirChord chord;
        buildChoirChord (chord, 57.0f, p, nullptr, 0);
        const int n = static_cast<int> (c.offsets.size());
        ASSERT_EQ (chord.count, n);
        // The root has amplitude 1 and each other voice has kormix, and all are divided by sqrt(1
        // + (n - 1) × kormix). For n = 3: 1/sqrt(2.2) ≈ 0.6742.
        const float norm = 1.0f / std::sqrt (std::max (1.0f + (n - 1) * 0.6f, 1.0f));
        for (int k = 0; k < n; ++k)
        {
            // Pitch 57 is 220 Hz, so each voice lies at 220 × 2^(offset/12).
            EXPECT_NEAR (chord.freqsL[k], 220.0f * std::exp2 (c.offsets[static_cast<size_t> (k)] / 12.0f), 1e-2f);
            EXPECT_NEAR (chord.amps[k], (k == 0 ? 1.0f : 0.6f) * norm, 1e-6f);
        }
        for (int k = n; k < 4; ++k)
            EXPECT_EQ (chord.amps[k], 0.0f);
    }
}

TEST (VoicePitch, ChoirDetuneAndWeights)
{
    Params p = quietParams();
    p.kor = 3;
    p.kormix = 0.6f;
    p.spread = 10.0f;
    ChoirChord chord;
    buildChoirChord (chord, 60.0f, p, nullptr, 0);
    // Spread does not change the weights: 0.6742 for the root and 0.6 × 0.6742 ≈ 0.4045 for each
    // other voice.
    EXPECT_NEAR (chord.amps[0], 0.6742f, 1e-4f);
    EXPECT_NEAR (chord.amps[1], 0.4045f, 1e-4f);
    EXPECT_NEAR (chord.amps[2], 0.4045f, 1e-4f);
    // With spread 10, the root's left and right are detuned by ±2.5 cents, so they lie 5 cents
    // apart. The other voices use ±10 cents, 20 cents apart, and voice 2 sits 10 cents below 67 on
    // the left.
    EXPECT_NEAR (centsBetween (chord.freqsR[0], chord.freqsL[0]), 5.0, 0.01) << "root: +-2.5 cents";
    EXPECT_NEAR (centsBetween (chord.freqsR[1], chord.freqsL[1]), 20.0, 0.01) << "others: +-10 cents";
    EXPECT_NEAR (centsBetween (chord.freqsL[2], 440.0f * std::exp2 ((67.0f - 69.0f) / 12.0f)), -10.0, 0.01);

    p.kormix = 0.0f; // a silent choir leaves the root at full level
    buildChoirChord (chord, 60.0f, p, nullptr, 0);
    EXPECT_FLOAT_EQ (chord.amps[0], 1.0f);
}

TEST (VoicePitch, ChoirOfHeldKeys)
{
    Params p = quietParams();
    p.kor = 9;
    p.kormix = 1.0f;
    ChoirChord chord;
    const int32_t keys[] = { 60, 64, 67 };
    // The newest key, 67, moves to pitch 50. The others keep their distance from it: 64 goes to 47
    // and 60 to 43. With kormix 1, all three voices share 1/sqrt(3).
    buildChoirChord (chord, 50.0f, p, keys, 3);
    ASSERT_EQ (chord.count, 3);
    const float expected[] = { 50.0f, 47.0f, 43.0f }; // newest at the pitch, the others keep their intervals
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR (chord.freqsL[k], 440.0f * std::exp2 ((expected[k] - 69.0f) / 12.0f), 1e-3f);
    EXPECT_NEAR (chord.amps[0], 1.0f / std::sqrt (3.0f), 1e-6f);

    buildChoirChord (chord, 50.0f, p, keys, 1);
    EXPECT_EQ (chord.count, 1);
    EXPECT_FLOAT_EQ (chord.amps[0], 1.0f);

    const int32_t many[] = { 40, 41, 42, 43, 44, 45 };
    // Only the four newest keys, 45, 44, 43 and 42, are used. They map to 50, 49, 48 and 47.
    buildChoirChord (chord, 50.0f, p, many, 6);
    EXPECT_EQ (chord.count, 4) << "at most four voices: the newest keys";
    EXPECT_NEAR (chord.freqsL[3], 440.0f * std::exp2 ((47.0f - 69.0f) / 12.0f), 1e-3f);
}

TEST (VoicePitch, IntonationVibratoAndTrackedPitch)
{
    // With the question flag the offset reaches 1.25 semitones at 0.125 and 2.5 at 1. Without the
    // flag it is -1.2 at 1.
    EXPECT_FLOAT_EQ (intonationOffset (0.0f, true), 0.0f);
    EXPECT_FLOAT_EQ (intonationOffset (0.125f, true), 1.25f);
    EXPECT_FLOAT_EQ (intonationOffset (1.0f, true), 2.5f);
    EXPECT_FLOAT_EQ (intonationOffset (1.0f, false), -1.2f);

    Params p = quietParams();
    // Intonation is on when autotune is above 0.05 or melody is set.
    EXPECT_FALSE (intonationEnabled (p));
    p.autotune = 0.05f;
    EXPECT_FALSE (intonationEnabled (p));
    p.autotune = 0.06f;
    EXPECT_TRUE (intonationEnabled (p));
    p.autotune = 0.0f;
    p.melody = 1;
    EXPECT_TRUE (intonationEnabled (p));

    // A quarter of a 5.6 Hz cycle after the fade-in: the full 0.7 semitone.
    float phase = 0.0f;
    // Vibrato runs at 5.6 Hz with a full depth of 0.7 semitones. A quarter cycle lands on the peak
    // of the swing.
    EXPECT_NEAR (advanceVibrato (phase, 0.25f / 5.6f, 1.0f, 1.0f), 0.7f, 1e-5f);
    float stillPhase = 0.0f;
    EXPECT_EQ (advanceVibrato (stillPhase, 0.01f, 1.0f, 0.0f), 0.0f);
    // The phase counts cycles, so 0.01 s at 5.6 Hz advances it by 0.056 even when the depth is 0.
    EXPECT_NEAR (stillPhase, 0.056f, 1e-6f) << "the phase runs at depth 0";

    // 220 Hz is pitch 57, and an octave setting of -1 takes 12 off. Very low frequencies are
    // raised to a floor, so 10 Hz reads the same as 40 Hz.
    EXPECT_NEAR (trackedPitch (220.0f, 0), 57.0f, 1e-4f);
    EXPECT_NEAR (trackedPitch (220.0f, -1), 45.0f, 1e-4f);
    EXPECT_NEAR (trackedPitch (10.0f, 0), trackedPitch (40.0f, 0), 1e-6f);
}

TEST (VoicePitch, MouthLfoSwingsTheFormantRatioOncePerPeriod)
{
    Params p = quietParams();
    p.flfo = 1.0f;
    p.flfoBeats = 1.0f;
    float phase = 0.0f, lo = 10.0f, hi = 0.0f;
    // Each call advances one 32-sample chunk. 750 calls are 0.5 s, one beat at 120 BPM with
    // flfoBeats 1.
    const float dt = 32.0f / 48000.0f;
    int chunks = 0;
    for (; chunks < 750; ++chunks) // 0.5 s at 120 BPM
    {
        const float f = advanceMouthLfo (phase, dt, 120.0, p);
        lo = std::min (lo, f);
        hi = std::max (hi, f);
    }
    // The extremes are close to reciprocals: 0.574 × 1.741 ≈ 1.0.
    EXPECT_NEAR (lo, 0.574f, 0.002f);
    EXPECT_NEAR (hi, 1.741f, 0.002f);
    EXPECT_NEAR (std::min (phase, 1.0f - phase), 0.0f, 1e-3f) << "one whole period in 0.5 s";

    // Below a small depth the LFO returns a ratio of 1 and leaves the phase where it was.
    p.flfo = 0.001f;
    float still = 0.3f;
    EXPECT_EQ (advanceMouthLfo (still, dt, 120.0, p), 1.0f);
    EXPECT_EQ (still, 0.3f);
}

TEST (VoicePitch, SettingsFromTheSnapshot)
{
    Params p = quietParams();
    p.source = 2;
    p.formant = 12.0f;
    p.sharp = 1.0f;
    p.breath = 0.3f;
    p.bright = 0.4f;
    p.taltempo = 1.5f;
    p.width = 0.7f;
    p.spread = 20.0f;
    // Most fields are copied straight across. formant and sharp are mapped: formant 12 gives a
    // ratio of 1.0 and sharp 1 gives 0.4.
    const VoiceSettings s = makeVoiceSettings (p, 0.5f);
    EXPECT_EQ (s.source, 2);
    EXPECT_FLOAT_EQ (s.formantRatio, 1.0f);
    EXPECT_FLOAT_EQ (s.sharpFactor, 0.4f);
    EXPECT_FLOAT_EQ (s.breath, 0.3f);
    EXPECT_FLOAT_EQ (s.bright, 0.4f);
    EXPECT_FLOAT_EQ (s.talkTempo, 1.5f);
    EXPECT_FLOAT_EQ (s.width, 0.7f);
    EXPECT_FLOAT_EQ (s.spread, 20.0f);
}

// The pitch source, the path and the members one chunk reads and writes.
TEST (VoicePitch, ChunkPitchSourcesAndPath)
{
    Params p = quietParams();
    ChunkContext ctx;
    const int32_t keys[] = { 62, 65 };

    {   // Typed text: the trigger's pitch, direct path unless routed to the vocoder.
        Members m;
        m.targetPitch = 55.0f;
        const ChunkVoice v = computeChunkVoice (32, m.state(), ctx, p);
        EXPECT_FLOAT_EQ (v.sungPitch, 55.0f);
        EXPECT_FLOAT_EQ (m.glidedPitch, 55.0f);
        EXPECT_FALSE (v.vocoderPath);
        // noteTime grows by one chunk, 32/48000 s.
        EXPECT_NEAR (m.noteTime, 32.0f / 48000.0f, 1e-9f);
        p.route = 1;
        EXPECT_TRUE (computeChunkVoice (32, m.state(), ctx, p).vocoderPath);
        p.route = 0;
    }
    {   // Input audio always takes the vocoder path; with no key held the tracker gives the pitch.
        Members m;
        // ctx and p are reused by the blocks that follow, so input mode and the tracker settings
        // stay in effect there.
        p.input = 1;
        ctx.inputGiven = true;
        ctx.trackerVoiced = true;
        ctx.trackerPitchHz = 220.0f;
        const ChunkVoice v = computeChunkVoice (32, m.state(), ctx, p);
        EXPECT_TRUE (v.vocoderPath);
        EXPECT_NEAR (v.sungPitch, 57.0f, 1e-4f);
        EXPECT_FLOAT_EQ (m.targetPitch, 48.0f) << "the tracked pitch does not touch the target";
    }
    {   // Unvoiced: the last sung pitch, or the root before any.
        Members m;
        // With the tracker unvoiced the last sung pitch is held. Before any pitch, glidedPitch is
        // -1 and the root, 52, is used.
        ctx.trackerVoiced = false;
        p.root = 52;
        EXPECT_FLOAT_EQ (computeChunkVoice (32, m.state(), ctx, p).sungPitch, 52.0f);
        m.glidedPitch = 61.0f;
        EXPECT_FLOAT_EQ (computeChunkVoice (32, m.state(), ctx, p).sungPitch, 61.0f);
    }
    {   // Input mode without an input channel: the route still decides.
        Members m;
        ctx.inputGiven = false;
        EXPECT_FALSE (computeChunkVoice (32, m.state(), ctx, p).vocoderPath);
    }
    {   // Input mode with keys held (not Tangent): the newest key becomes the target.
        Members m;
        ctx.heldNotes = keys;
        ctx.heldCount = 2;
        p.oct = 1;
        // The newest held key, 65, plus one octave gives 77, which becomes both the target and the
        // sung pitch.
        const ChunkVoice v = computeChunkVoice (32, m.state(), ctx, p);
        EXPECT_FLOAT_EQ (m.targetPitch, 77.0f);
        EXPECT_FLOAT_EQ (v.sungPitch, 77.0f);
        p.play = 2;
        m.targetPitch = 50.0f;
        m.glidedPitch = -1.0f;
        EXPECT_FLOAT_EQ (computeChunkVoice (32, m.state(), ctx, p).sungPitch, 50.0f) << "Tangent keeps the target";
    }
}

TEST (VoicePitch, ChunkQuestionSlideAndAutotune)
{
    Params p = quietParams();
    p.melody = 1;
    ChunkContext ctx;
    ctx.questionActive = true;
    Members m;
    m.targetPitch = 48.0f;
    m.noteTime = 1.0f;
    p.glide = 0.002f;
    // Melody on with noteTime 1 gives the full question rise: 48 + 2.5 = 50.5. glidedPitch is -1,
    // so no glide delays it.
    ChunkVoice v = computeChunkVoice (32, m.state(), ctx, p);
    EXPECT_NEAR (v.sungPitch, 50.5f, 1e-4f) << "the question slides up 2.5 semitones";

    p.autotune = 1.0f; // Moll on 48: 50.5 is pulled to 50
    m.glidedPitch = -1.0f;
    v = computeChunkVoice (32, m.state(), ctx, p);
    EXPECT_NEAR (v.sungPitch, 50.0f, 1e-4f);

    // Tracked input gets no slide.
    p.input = 1;
    p.autotune = 0.0f;
    ctx.inputGiven = true;
    ctx.trackerVoiced = true;
    ctx.trackerPitchHz = 220.0f;
    m.glidedPitch = -1.0f;
    v = computeChunkVoice (32, m.state(), ctx, p);
    EXPECT_NEAR (v.sungPitch, 57.0f, 1e-4f);
}

// Input audio that loses its pitch (noise, silence) holds the last sung pitch: the vibrato and the
// pull to the scale go on around it and never carry it away. A3 (57) lies on A minor, so the pull
// leaves the sung pitch where it is.
TEST (VoicePitch, PitchlessInputHoldsTheLastSungPitch)
{
    Params p = quietParams();
    p.input = 1;
    p.root = 45;
    p.scale = 0;
    ChunkContext ctx;
    ctx.inputGiven = true;
    ctx.trackerPitchHz = 220.0f;
    // Each run holds 2 s with the tracker voiced at 57, so the glide settles, then 3 s unvoiced.
    const int chunksPerSecond = 1500; // 32 samples at 48 kHz
    for (const float vibrato : { 0.0f, 0.5f, 1.0f })
        for (const float glide : { 0.002f, 0.05f, 0.5f })
            for (const float autotune : { 0.0f, 0.5f, 1.0f })
            {
                SCOPED_TRACE (testing::Message() << "vibrato " << vibrato << ", glide " << glide << ", autotune "
                                                 << autotune);
                p.vibrato = vibrato;
                p.glide = glide;
                p.autotune = autotune;
                Members m;
                ctx.trackerVoiced = true;
                for (int i = 0; i < 2 * chunksPerSecond; ++i)
                    computeChunkVoice (32, m.state(), ctx, p);
                ctx.trackerVoiced = false;
                float low = 1000.0f, high = -1000.0f;
                for (int i = 0; i < 3 * chunksPerSecond; ++i)
                {
                    const float g = computeChunkVoice (32, m.state(), ctx, p).sungPitch;
                    low = std::min (low, g);
                    high = std::max (high, g);
                }
                // The held pitch may move only by the vibrato depth, 0.7 semitones at full
                // setting, around 57.
                const float depth = 0.7f * vibrato;
                EXPECT_GE (low, 57.0f - depth - 0.01f);
                EXPECT_LE (high, 57.0f + depth + 0.01f);
            }
}
