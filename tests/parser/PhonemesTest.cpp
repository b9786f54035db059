/*
 * Checks the phoneme table as read through phDef. Indices past the table fall back to the last
 * row, row 0 is the pause, and each kind fills one contiguous run of rows. A few sample rows hold
 * exact values, and every row keeps ordering and range rules. The tests only read the table, so
 * they need no call order.
 */
#include "engine/Phonemes.h"

#include <gtest/gtest.h>

using namespace borvinge;

// The indices 42, 43, 200 and 255 all return the very same row object as phDef (42), compared by
// address, so an index past the table never reads outside it.
TEST (Phonemes, IndicesAboveTheTableReadTheLastRow)
{
    for (int index : { 42, 43, 200, 255 })
    {
        const auto& g = phDef (index);
        EXPECT_EQ (&g, &phDef (42));
        EXPECT_EQ (g.kind, PhonemeKind::VoicedStop);
        EXPECT_EQ (g.durMs, 65.0f);
    }
}

TEST (Phonemes, RowZeroIsThePause)
{
    const auto& p = phDef (0);
    EXPECT_EQ (p.kind, PhonemeKind::Pause);
    EXPECT_EQ (p.voicing, 0.0f);
    EXPECT_EQ (p.noise, 0.0f);
    EXPECT_EQ (p.durMs, 60.0f);
}

TEST (Phonemes, KindsCoverTheirRows)
{
    // Each range is inclusive, and the runs 0, 1..18, 19..21 and so on up to 40..42 follow one
    // another without gaps, so every row's kind is checked exactly once.
    struct Range { int first, last; PhonemeKind kind; } ranges[] = {
        { 0, 0, PhonemeKind::Pause }, { 1, 18, PhonemeKind::Vowel }, { 19, 21, PhonemeKind::Nasal },
        { 22, 24, PhonemeKind::Liquid }, { 25, 26, PhonemeKind::Glide }, { 27, 31, PhonemeKind::VoicelessFricative },
        { 32, 32, PhonemeKind::Aspirate }, { 33, 36, PhonemeKind::VoicedFricative },
        { 37, 39, PhonemeKind::VoicelessStop }, { 40, 42, PhonemeKind::VoicedStop },
    };
    int vowels = 0;
    for (const auto& r : ranges)
        for (int i = r.first; i <= r.last; ++i)
            EXPECT_EQ (phDef (i).kind, r.kind) << i;
    // isVowelPhoneme is counted over all kNumPhonemes rows, and the count must equal the 18 rows
    // of the Vowel run above.
    for (int i = 0; i < kNumPhonemes; ++i)
        vowels += isVowelPhoneme (i) ? 1 : 0;
    EXPECT_EQ (vowels, 18);
}

TEST (Phonemes, SampleRowsHoldTheirTargets)
{
    const auto& r = phDef (23);
    EXPECT_EQ (r.f1, 450.0f);
    EXPECT_EQ (r.f3, 1750.0f);
    // Exact comparison is used where the stored value is exactly representable; 0.7, 0.1 and 0.45
    // are not, so they use EXPECT_FLOAT_EQ.
    EXPECT_FLOAT_EQ (r.voicing, 0.7f);
    EXPECT_FLOAT_EQ (r.noise, 0.1f);
    EXPECT_EQ (r.noiseCentre, 1800.0f);
    EXPECT_EQ (r.noiseWidth, 1500.0f);
    EXPECT_EQ (r.durMs, 40.0f);

    const auto& z = phDef (34);
    EXPECT_FLOAT_EQ (z.voicing, 0.45f);
    EXPECT_EQ (z.b3, 250.0f);

    const auto& u = phDef (12);
    EXPECT_EQ (u.f2, 620.0f);
    EXPECT_EQ (phDef (9).durMs, 130.0f);

    // Every row keeps these rules: f1 < f2 < f3, voicing and noise lie in 0..1, and duration is
    // positive. A noise band is either absent, with centre and width both 0, or has both set.
    for (int i = 0; i < kNumPhonemes; ++i)
    {
        const auto& d = phDef (i);
        EXPECT_TRUE (d.f1 < d.f2 && d.f2 < d.f3) << i;
        EXPECT_TRUE (d.voicing >= 0.0f && d.voicing <= 1.0f && d.noise >= 0.0f && d.noise <= 1.0f) << i;
        EXPECT_GT (d.durMs, 0.0f) << i;
        EXPECT_EQ (d.noiseCentre == 0.0f, d.noiseWidth == 0.0f) << i;
    }
}
