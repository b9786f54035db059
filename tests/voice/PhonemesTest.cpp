/*
 * Checks the phoneme table read through phDef: indices past the end fall back to the last row, and
 * each kind fills one unbroken block of rows.
 */
#include "engine/Phonemes.h"

#include <gtest/gtest.h>

using namespace borvinge;

TEST (Phonemes, RowsBeyondTheTableReadTheLastRow)
{
    // Both out-of-range lookups return the very same row object as 42, the last row, compared by
    // address.
    EXPECT_EQ (&phDef (42), &phDef (200));
    EXPECT_EQ (phDef (42).kind, PhonemeKind::VoicedStop);
    EXPECT_EQ (phDef (42).durMs, 65.0f);
    EXPECT_EQ (phDef (0).kind, PhonemeKind::Pause);
    EXPECT_EQ (phDef (0).voicing, 0.0f);
    EXPECT_EQ (phDef (0).durMs, 60.0f);
}

TEST (Phonemes, KindsCoverTheirRows)
{
    const struct
    {
        int first, last;
        PhonemeKind kind;
    } ranges[] = {
        { 0, 0, PhonemeKind::Pause },
        { 1, 18, PhonemeKind::Vowel },
        { 19, 21, PhonemeKind::Nasal },
        { 22, 24, PhonemeKind::Liquid },
        { 25, 26, PhonemeKind::Glide },
        { 27, 31, PhonemeKind::VoicelessFricative },
        { 32, 32, PhonemeKind::Aspirate },
        { 33, 36, PhonemeKind::VoicedFricative },
        { 37, 39, PhonemeKind::VoicelessStop },
        { 40, 42, PhonemeKind::VoicedStop },
    };
    // The ranges cover every row from 0 to 42 once, with no gaps.
    for (const auto& r : ranges)
        for (int row = r.first; row <= r.last; ++row)
            EXPECT_EQ (phDef (row).kind, r.kind) << row;
}
