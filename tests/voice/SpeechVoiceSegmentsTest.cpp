/*
 * Checks how SpeechVoice::expand turns a syllable of phoneme rows into timed segments, and how
 * applySegment loads formant targets from those segments. Each test prepares a voice at 48 kHz,
 * expands one syllable with a length in seconds and a tempo, then reads segments, segmentCount and
 * the per-segment role, neighbour and holdHere. A negative length, and in these cases also 0,
 * keeps the natural lengths. All durations are in samples. The target tests step segmentIndex
 * upward from 0 before calling applySegment, because a segment can keep values loaded by an
 * earlier one.
 */
#include "engine/Phonemes.h"
#include "engine/voice/SpeechVoice.h"
#include "VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace borvinge;
using namespace voicetest;

namespace
{
// Phoneme table rows passed to makeSyllable. kSchwa is the row expected as the neighbour when a
// syllable has no vowel.
constexpr int kT = 38, kAe = 6, kM = 19, kD = 41, kS = 28, kH = 32, kA = 10, kSchwa = 17;
// Durations are compared in samples, so 1 ms is 48 samples at this rate.
constexpr float kRate = 48000.0f;

// The voice is prepared at the given rate, so expand reports segment lengths in samples at that
// rate.
std::unique_ptr<SpeechVoice> makeVoice (float rate = kRate)
{
    auto v = std::make_unique<SpeechVoice>();
    v->prepare (rate);
    return v;
}

VoiceSettings tempo (float talkTempo)
{
    VoiceSettings s;
    s.talkTempo = talkTempo;
    return s;
}

// Sums only the first segmentCount entries, so entries left over from an earlier expand are not
// counted.
float totalLength (const SpeechVoice& v)
{
    float sum = 0.0f;
    for (int i = 0; i < v.segmentCount; ++i)
        sum += v.segments[i].duration;
    return sum;
}
} // namespace

// "t" + "æ" fitted into three syllable lengths: stretched vowel, squeezed syllable, 20 ms floor.
TEST (SpeechVoiceSegments, StopAndVowelFittedIntoTheSyllable)
{
    struct Case
    {
        float durationSeconds;
        float closure, burst, aspiration, vowel;
    };
    // The natural lengths 2016 + 1344 + 1344 + 1848 sum to 6552 samples. At 0.1 s the target is
    // (0.1 - 0.01) × 48000 = 4320, so every segment is scaled by 4320/6552. At 0.02 s the
    // 960-sample floor applies in the same way.
    const float squeeze = 4320.0f / 6552.0f, floor20 = 960.0f / 6552.0f;
    // At 0.5 s the target is 0.49 × 48000 = 23520. The stop keeps its natural 4704 samples and the
    // vowel takes the remaining 18816.
    const Case cases[] = {
        { 0.5f, 2016.0f, 1344.0f, 1344.0f, 18816.0f },
        { 0.1f, 2016.0f * squeeze, 1344.0f * squeeze, 1344.0f * squeeze, 1848.0f * squeeze },
        { 0.02f, 2016.0f * floor20, 1344.0f * floor20, 1344.0f * floor20, 1848.0f * floor20 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.durationSeconds);
        auto v = makeVoice();
        v->expand (makeSyllable ({ kT, kAe }), c.durationSeconds, tempo (1.0f), false);
        ASSERT_EQ (v->segmentCount, 4);
        const SegmentRole roles[] = { SegmentRole::Closure, SegmentRole::Burst, SegmentRole::Aspiration,
                                      SegmentRole::Normal };
        const float lengths[] = { c.closure, c.burst, c.aspiration, c.vowel };
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ (v->segments[i].role, roles[i]);
            EXPECT_NEAR (v->segments[i].duration, lengths[i], 0.05f) << "segment " << i;
            // The stop's segments carry the following vowel's row as their neighbour, and the
            // vowel segment has 0.
            EXPECT_EQ (v->segments[i].neighbour, i < 3 ? kAe : 0);
            EXPECT_EQ (v->segments[i].holdHere, 0);
        }
        EXPECT_EQ (v->segments[3].vowel, 1);
        // Ten ms are taken off the syllable, with 20 ms as the lowest result. For example, 0.02 s
        // gives max(0.01, 0.02) × 48000 = 960 samples.
        const float expectedTotal = std::max (c.durationSeconds - 0.01f, 0.02f) * kRate;
        EXPECT_NEAR (totalLength (*v), expectedTotal, 0.1f);
    }
}

TEST (SpeechVoiceSegments, TalkTempoIsHeldToItsRangeAndBurstsLastAtLeastEightMs)
{
    struct Case
    {
        float talkTempo;
        float k;
    };
    // k is the expected length factor. It is 1/talkTempo held to [0.4, 2.5]: 0.2 gives 5 and is
    // held to 2.5, 4 gives 0.25 and is raised to 0.4, and NaN is read as the slowest, 2.5.
    for (const Case c : { Case { 0.2f, 2.5f }, Case { 0.4f, 2.5f }, Case { 1.0f, 1.0f }, Case { 4.0f, 0.4f },
                          Case { std::nanf (""), 2.5f } })
    {
        SCOPED_TRACE (c.talkTempo);
        auto v = makeVoice();
        v->expand (makeSyllable ({ kD, kA }), -1.0f, tempo (c.talkTempo), false); // held: natural lengths
        ASSERT_EQ (v->segmentCount, 3) << "a voiced stop has no aspiration";
        // n is a 60 ms stop scaled by k. At k = 1, n = 2880 samples: the closure takes 1728, the
        // burst 1152 (never below 384, which is 8 ms) and the vowel 4800.
        const float n = 60.0f * 0.001f * c.k * kRate;
        EXPECT_NEAR (v->segments[0].duration, 0.6f * n, 0.01f);
        EXPECT_NEAR (v->segments[1].duration, std::max (0.4f * n, 0.008f * kRate), 0.01f);
        EXPECT_GE (v->segments[1].duration, 0.008f * kRate);
        EXPECT_NEAR (v->segments[2].duration, 100.0f * 0.001f * c.k * kRate, 0.01f);
    }
}

TEST (SpeechVoiceSegments, LengthMarksAndHardFlagScaleVowelsOnly)
{
    struct Case
    {
        int mark;
        bool hard;
        float factor;
    };
    // Mark 1 lengthens the vowel by 1.35, mark 2 shortens it to 0.75, and the hard flag multiplies
    // by 1.15 on top of the mark.
    for (const Case c : { Case { 0, false, 1.0f }, Case { 1, false, 1.35f }, Case { 2, false, 0.75f },
                          Case { 0, true, 1.15f }, Case { 1, true, 1.35f * 1.15f } })
    {
        auto v = makeVoice();
        // The same mark is given to both rows, yet only the vowel's length changes.
        v->expand (makeSyllable ({ kM, kA }, { c.mark, c.mark }, c.hard), 0.0f, tempo (1.0f), false);
        ASSERT_EQ (v->segmentCount, 2);
        EXPECT_NEAR (v->segments[0].duration, 70.0f * 48.0f, 0.01f) << "the nasal keeps its length";
        EXPECT_NEAR (v->segments[1].duration, 100.0f * 48.0f * c.factor, 0.05f);
    }
}

TEST (SpeechVoiceSegments, ReverseMovesTheStopToTheEndWithoutAspiration)
{
    auto v = makeVoice();
    // Reversed, the vowel comes first with its own mark 2: 110 ms × 48 × 0.75 = 3960 samples.
    v->expand (makeSyllable ({ kT, kAe }, { 0, 2 }), -1.0f, tempo (1.0f), true);
    ASSERT_EQ (v->segmentCount, 3);
    EXPECT_EQ (v->segments[0].phoneme, kAe);
    EXPECT_NEAR (v->segments[0].duration, 110.0f * 48.0f * 0.75f, 0.01f) << "the mark travels with its vowel";
    EXPECT_EQ (v->segments[1].role, SegmentRole::Closure);
    EXPECT_EQ (v->segments[2].role, SegmentRole::Burst);
    EXPECT_EQ (v->segments[2].neighbour, kAe) << "the vowel before becomes the neighbour";
}

TEST (SpeechVoiceSegments, ConsonantWithoutVowelBorrowsTheNeutralVowel)
{
    auto v = makeVoice();
    // The segments are s, then the t closure and burst. The whole 0.3 s minus 10 ms, 0.29 s, is
    // shared among them.
    v->expand (makeSyllable ({ kS, kT }), 0.3f, tempo (1.0f), false);
    ASSERT_EQ (v->segmentCount, 3) << "no aspiration without a vowel after the stop";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (v->segments[i].neighbour, kSchwa);
    // No vowel to absorb the time: the whole syllable is scaled to fit.
    EXPECT_NEAR (totalLength (*v), 0.29f * kRate, 0.1f);
}

TEST (SpeechVoiceSegments, HeldSyllableWaitsOnTheRightSegment)
{
    struct Case
    {
        const char* what;
        std::vector<int> rows;
        int holdAt;
    };
    // holdAt is the index of the one segment expected to wait. A lone t gives closure 0 and burst
    // 1, with no aspiration.
    const Case cases[] = {
        { "first vowel", { kM, kA, kS, kA }, 1 },
        { "one nasal", { kM }, 0 },
        { "final nasal after a fricative", { kS, kM }, 1 },
        { "one voiceless stop: its burst", { kT }, 1 },
        { "fricative alone: last segment", { kS }, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const Syllable syl = makeSyllable (c.rows);
        auto v = makeVoice();
        v->expand (syl, -1.0f, tempo (1.0f), false);
        int holds = 0;
        for (int i = 0; i < v->segmentCount; ++i)
            holds += v->segments[i].holdHere;
        EXPECT_EQ (holds, 1);
        EXPECT_EQ (v->segments[c.holdAt].holdHere, 1);
    }
}

TEST (SpeechVoiceSegments, TwelveStopsStayWithinTheSegmentLimit)
{
    // Each of the six t rows gives a closure, a burst and an aspiration, and each vowel gives one
    // segment: 18 + 6 = 24.
    Syllable syl = makeSyllable (std::vector<int> { kT, kA, kT, kA, kT, kA, kT, kA, kT, kA, kT, kA });
    auto v = makeVoice();
    v->expand (syl, 0.4f, tempo (1.0f), false);
    EXPECT_EQ (v->segmentCount, 6 * 3 + 6);
    // A bad phoneme count reads at most the 12 stored entries.
    syl.numPhonemes = 200;
    v->expand (syl, 0.4f, tempo (1.0f), false);
    EXPECT_EQ (v->segmentCount, 24);
}

TEST (SpeechVoiceSegments, EmptySyllableFadesTheVoice)
{
    auto v = makeVoice();
    // An empty syllable leaves the voice active with a level target of 0, so the sound fades
    // instead of stopping at once.
    v->startSyllable (makeSyllable (std::vector<int> {}), 0.2f, tempo (1.0f), false);
    EXPECT_EQ (v->segmentCount, 0);
    EXPECT_TRUE (v->active);
    EXPECT_EQ (v->targetLevel, 0.0f);
}

// The targets each kind of segment loads.
TEST (SpeechVoiceSegments, SegmentsLoadTheirTargets)
{
    struct Case
    {
        const char* what;
        std::vector<int> rows;
        int segment;
        float f1, f2, voicing, noise, aspiration, noiseCentre;
    };
    // Segments that borrow the vowel take their expected f1 and f2 from the table row of kAe.
    const PhonemeDef& ae = phDef (kAe);
    const Case cases[] = {
        { "t closure keeps the formants", { kT, kAe }, 0, 500, 1500, 0, 0, 0, 3000 },
        { "t burst: vowel formants, own noise", { kT, kAe }, 1, ae.f1, ae.f2, 0, 0.9f, 0, 4000 },
        { "t aspiration: breath through the vowel", { kT, kAe }, 2, ae.f1, ae.f2, 0, 0, 0.45f, 4000 },
        { "vowel", { kT, kAe }, 3, ae.f1, ae.f2, 1, 0, 0, 4000 },
        { "d closure: 220 Hz voice bar", { kD, kAe }, 0, 220, 1500, 0.22f, 0, 0, 3000 },
        { "d burst is voiced", { kD, kAe }, 1, ae.f1, ae.f2, 0.45f, 0.7f, 0, 4000 },
        { "h borrows the vowel, only breath", { kH, kAe }, 0, ae.f1, ae.f2, 0, 0, 0.6f, 3000 },
        { "s loads its band", { kS, kAe }, 0, 400, 1600, 0, 1, 0, 6500 },
        { "m keeps the last band", { kS, kM }, 1, 280, 1100, 0.6f, 0, 0, 6500 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const Syllable syl = makeSyllable (c.rows);
        auto v = makeVoice();
        v->expand (syl, 0.5f, tempo (1.0f), false);
        // Segments are applied in order, because values such as the s band's noiseCentre of 6500
        // stay in the target for the m that follows.
        for (v->segmentIndex = 0; v->segmentIndex <= c.segment; ++v->segmentIndex)
            v->applySegment();
        const FormantSet& t = v->target;
        EXPECT_FLOAT_EQ (t.f1, c.f1);
        EXPECT_FLOAT_EQ (t.f2, c.f2);
        EXPECT_FLOAT_EQ (t.voicing, c.voicing);
        EXPECT_FLOAT_EQ (t.noise, c.noise);
        EXPECT_FLOAT_EQ (t.aspiration, c.aspiration);
        EXPECT_FLOAT_EQ (t.noiseCentre, c.noiseCentre);
    }
}

TEST (SpeechVoiceSegments, SonorantFollowsTheSegmentKind)
{
    auto v = makeVoice();
    v->expand (makeSyllable ({ kS, kM, kA, kT }), 0.5f, tempo (1.0f), false);
    // The segments are s, m, a, the t closure and the t burst. The final t has no aspiration
    // because no vowel follows it.
    const bool expected[] = { false, true, true, false, false };
    for (int i = 0; i < v->segmentCount; ++i)
    {
        v->segmentIndex = i;
        v->applySegment();
        EXPECT_EQ (v->sonorant, expected[i]) << i;
    }
    // An index at segmentCount lies past the last segment, and applying it drops targetLevel to 0.
    v->segmentIndex = v->segmentCount;
    v->targetLevel = 1.0f;
    v->applySegment();
    EXPECT_EQ (v->targetLevel, 0.0f);
}

TEST (SpeechVoiceSegments, PhonemeRowsBeyondTheTableReadTheLastRow)
{
    auto v = makeVoice();
    // Row 200 lies beyond the table. It is stored as given but read as the last row, here a stop
    // with a 220 Hz closure f1.
    v->expand (makeSyllable ({ 200 }), 0.5f, tempo (1.0f), false);
    ASSERT_EQ (v->segmentCount, 2) << "read as g: closure and burst";
    EXPECT_EQ (v->segments[0].phoneme, 200) << "stored unchanged";
    v->segmentIndex = 0;
    v->applySegment();
    EXPECT_FLOAT_EQ (v->target.f1, 220.0f);
}
