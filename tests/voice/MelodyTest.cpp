/*
 * Checks the melody code. It covers the scale tables and how melodyDegree picks a scale degree for
 * a syllable from the melody number, counter and seed. It also covers how degreeToPitch turns a
 * degree into a semitone note number about a root, and the order syllableTargetPitch follows:
 * explicit pitch, then the newest held key, then the melody. Phrases are built by hand with one
 * phoneme per syllable, so each case decides which word and stress flags the melody sees.
 */
#include "engine/Params.h"
#include "engine/voice/Melody.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace borvinge;

namespace
{
// A phrase whose words have the given syllable counts; flags per syllable are set afterwards.
std::unique_ptr<Phrase> makePhrase (std::vector<int> wordSizes)
{
    auto p = std::make_unique<Phrase>();
    // Starting from an empty phrase leaves every syllable past the built ones with its cleared
    // fields. Syllables are numbered across words, so word sizes {1, 2, 2} fill syllables 0 to 4.
    makeEmptyPhrase (*p);
    int s = 0;
    for (size_t w = 0; w < wordSizes.size(); ++w)
        for (int k = 0; k < wordSizes[w]; ++k, ++s)
        {
            Syllable& syl = p->syllables[s];
            syl.numPhonemes = 1;
            syl.phonemes[0] = 10;
            syl.wordIndex = static_cast<int16_t> (w);
            syl.wordStart = k == 0 ? 1 : 0;
            syl.wordEnd = k == wordSizes[w] - 1 ? 1 : 0;
        }
    p->syllableCount = s;
    return p;
}

Params melodyParams (int melody, int scale, int root, int oct = 0)
{
    Params p = defaultParams();
    p.melody = melody;
    p.scale = scale;
    p.root = root;
    p.oct = oct;
    return p;
}
} // namespace

TEST (Melody, ScaleTables)
{
    const std::vector<std::vector<int>> expected = {
        { 0, 2, 3, 5, 7, 8, 10 }, { 0, 2, 4, 5, 7, 9, 11 }, { 0, 1, 3, 5, 7, 8, 10 }, { 0, 2, 3, 5, 7, 9, 10 },
        { 0, 3, 5, 7, 10 },       { 0, 2, 3, 5, 7, 8, 11 }, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 },
    };
    for (int scale = -1; scale <= 8; ++scale)
    {
        int count = 0;
        const int32_t* steps = scaleSteps (scale, count);
        // Scales outside 1 to 6 (here -1, 0, 7 and 8) must return the same table as scale 0.
        const auto& want = expected[static_cast<size_t> (scale >= 1 && scale <= 6 ? scale : 0)];
        ASSERT_EQ (count, static_cast<int> (want.size())) << scale;
        for (int i = 0; i < count; ++i)
            EXPECT_EQ (steps[i], want[static_cast<size_t> (i)]) << scale;
    }
}

// Successive triggers, no key held: the target pitch by melody, scale, root and octave.
TEST (Melody, TargetPitchesOfSuccessiveTriggers)
{
    struct Case
    {
        const char* what;
        int melody, scale, root, oct;
        std::vector<float> pitches; // triggers 0, 1, 2, ...
    };
    const Case cases[] = {
        { "Rak", 0, 0, 48, 0, { 48, 48, 48 } },
        { "Rak two octaves down", 0, 0, 48, -2, { 24, 24 } },
        { "Arp upp in Dur", 2, 1, 60, 0, { 60, 64, 67, 72, 60 } },
        { "Arp ner in Dur", 3, 1, 60, 0, { 72, 67, 64, 60, 72 } },
        { "Arp upp in Pentaton", 2, 4, 45, 0, { 45, 50, 55, 62 } },
        { "Studs in Moll", 4, 0, 50, 1, { 62, 74, 62, 74 } },
        { "unknown melody is Rak", 9, 0, 50, 0, { 50, 50 } },
    };
    auto phrase = makePhrase ({ 1, 1, 1, 1, 1 });
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const Params p = melodyParams (c.melody, c.scale, c.root, c.oct);
        // The trigger number is passed as the counter, and the syllable index wraps at 5 to stay
        // inside the phrase. For the rising arpeggio in Dur on 60 the degrees run 0, 2, 4, 7 and
        // then start again, giving 60, 64, 67, 72, 60.
        for (size_t t = 0; t < c.pitches.size(); ++t)
            EXPECT_FLOAT_EQ (syllableTargetPitch (*phrase, static_cast<int> (t % 5), -1.0f, 0.0f, nullptr, 0,
                                                  static_cast<int32_t> (t), 0, p),
                             c.pitches[t])
                << "trigger " << t;
    }
}

TEST (Melody, PratFollowsStressQuestionsAndWordPosition)
{
    // Words: 0 = one syllable; 1 = two syllables; 2 = two syllables, stressed, a question.
    auto phrase = makePhrase ({ 1, 2, 2 });
    phrase->syllables[3].hard = 1;
    phrase->syllables[4].question = 1;
    struct Case
    {
        int syllable, degree;
    };
    for (const Case c : { Case { 0, 1 },         // plain one-syllable word
                          Case { 1, 1 + 1 },     // word 1 is one degree higher
                          Case { 2, 1 - 1 + 1 }, // its second syllable steps down
                          Case { 3, 1 + 2 },     // stressed word opening
                          Case { 4, 1 - 1 + 3 } })
        EXPECT_EQ (melodyDegree (*phrase, c.syllable, 1, 0, 0), c.degree) << c.syllable;

    // Moll on 48: degree 3 is 53, degree 1 is 50.
    const Params p = melodyParams (1, 0, 48);
    EXPECT_FLOAT_EQ (syllableTargetPitch (*phrase, 3, -1.0f, 0.0f, nullptr, 0, 0, 0, p), 53.0f);
}

TEST (Melody, NegativeDegreesFallIntoTheOctaveBelow)
{
    struct Case
    {
        int degree, scale, root;
        float pitch;
    };
    // Degrees wrap by the scale length and drop an octave per wrap. In Moll on 48, degree -1 is
    // step 10 of the octave below (48 - 12 + 10 = 46), and -8 is the same step two octaves down
    // (34).
    for (const Case c : { Case { -1, 0, 48, 46 }, Case { -3, 0, 48, 43 }, Case { -7, 0, 48, 36 },
                          Case { -8, 0, 48, 34 }, Case { -3, 4, 48, 41 }, Case { 5, 4, 48, 60 },
                          Case { 5, 0, 48, 56 }, Case { 7, 1, 60, 72 }, Case { 12, 6, 60, 72 } })
        EXPECT_FLOAT_EQ (degreeToPitch (c.degree, c.scale, c.root), c.pitch) << c.degree << " " << c.scale;
}

TEST (Melody, SlumpStaysWithinItsDegreesAndRepeatsForTheSameSeed)
{
    auto phrase = makePhrase ({ 1 });
    int lo = 100, hi = -100;
    for (int syl = 0; syl < 192; ++syl)
        for (int seed = 0; seed < 8; ++seed)
        {
            // Melody 5 draws its degree from syllable and seed only. Over 192 syllables and 8
            // seeds the lowest and highest draws must be exactly -3 and 5, and a counter of 99
            // instead of 0 must change nothing.
            const int d = melodyDegree (*phrase, syl, 5, 0, seed);
            lo = std::min (lo, d);
            hi = std::max (hi, d);
            EXPECT_EQ (d, melodyDegree (*phrase, syl, 5, 99, seed)) << "the counter does not matter";
        }
    EXPECT_EQ (lo, -3);
    EXPECT_EQ (hi, 5);
    // For syllable 0 and seed 0 the draw is pinned to mixHash(5) modulo 9, less 3, which spans the
    // nine degrees -3 to 5.
    EXPECT_EQ (melodyDegree (*phrase, 0, 5, 0, 0), static_cast<int> (mixHash (5u) % 9u) - 3);
    // Pentaton spans root - 7 .. root + 12, Moll root - 5 .. root + 8.
    EXPECT_FLOAT_EQ (degreeToPitch (-3, 4, 48), 41.0f);
    EXPECT_FLOAT_EQ (degreeToPitch (5, 4, 48), 60.0f);
    EXPECT_FLOAT_EQ (degreeToPitch (-3, 0, 48), 43.0f);
    EXPECT_FLOAT_EQ (degreeToPitch (5, 0, 48), 56.0f);
}

TEST (Melody, ExplicitPitchThenNewestKeyThenMelody)
{
    auto phrase = makePhrase ({ 1 });
    const Params p = melodyParams (2, 1, 60, -1);
    const int32_t keys[] = { 50, 57, 53 };
    // The fourth argument adds semitones, and octave -1 takes off 12. Explicit 64 gives 52. With
    // keys held, the last one gives 53 + 5 - 12 = 46. With no keys, arpeggio trigger 1 gives 64 +
    // 5 - 12 = 57.
    EXPECT_FLOAT_EQ (syllableTargetPitch (*phrase, 0, 64.0f, 0.0f, keys, 3, 1, 0, p), 52.0f) << "explicit";
    EXPECT_FLOAT_EQ (syllableTargetPitch (*phrase, 0, -1.0f, 5.0f, keys, 3, 1, 0, p), 46.0f) << "newest key";
    EXPECT_FLOAT_EQ (syllableTargetPitch (*phrase, 0, -1.0f, 5.0f, keys, 0, 1, 0, p), 57.0f) << "melody";
}

TEST (Melody, SyllableIndexBeyondThePhraseReadsTheLastSyllable)
{
    auto phrase = makePhrase ({ 1 });
    phrase->syllables[191].hard = 1;
    phrase->syllables[191].wordStart = 1;
    // Index 500 gets degree 3, the value of the stressed word opening set on syllable 191. The
    // negative index gets 1, the plain-syllable degree.
    EXPECT_EQ (melodyDegree (*phrase, 500, 1, 0, 0), 3);
    EXPECT_EQ (melodyDegree (*phrase, -4, 1, 0, 0), 1);
}

TEST (Melody, CounterWrapsWithoutLeavingTheTables)
{
    auto phrase = makePhrase ({ 1 });
    // The four-step arpeggio position is taken as a non-negative remainder. INT32_MIN + 1 leaves 1
    // and picks degree 2 of the rising 0, 2, 4, 7. Counter -1 leaves 3 and picks the last of the
    // falling 7, 4, 2, 0.
    EXPECT_EQ (melodyDegree (*phrase, 0, 2, INT32_MIN + 1, 0), 2);
    EXPECT_EQ (melodyDegree (*phrase, 0, 3, -1, 0), 0);
}
