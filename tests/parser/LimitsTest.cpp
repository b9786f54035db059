/*
 * Checks the parser's caps, which the expected counts show to be 192 syllables, 320 slots and 12
 * phonemes per syllable. Each cap acts on its own and never fails the parse. Text past a cap is
 * dropped for that cap only, so words keep counting after the syllable limit, and syllables that
 * got no slot still keep their labels.
 */
#include "ParserTestUtil.h"

using namespace borvinge;
using namespace borvinge::testing;

namespace
{
juce::String repeated (const char* piece, int times)
{
    juce::String s;
    for (int i = 0; i < times; ++i)
        s += utf8 (piece);
    return s;
}

// Counts the slots that point at a syllable. The "rests only" case shows that rests hold a
// negative syllable index.
int syllableSlots (const Phrase& p)
{
    int n = 0;
    for (int i = 0; i < p.slotCount; ++i)
        n += p.slots[i].syllable >= 0 ? 1 : 0;
    return n;
}

struct LimitCase
{
    const char* name;
    juce::String text;
    int syllables;
    int slots;
    int syllableSlotCount;
    int words;
};

TEST (Limits, ActIndependentlyAndSilently)
{
    // Worked example for "300 words with rests": "hej," gives 300 syllable slots alternating with
    // 300 rests. The 320-slot cap keeps 160 of each, while syllables stop at 192 and words reach
    // 300.
    const LimitCase cases[] = {
        { "200 words", repeated ("hej ", 200), 192, 192, 192, 200 },
        { "300 words with rests", repeated ("hej,", 300), 192, 320, 160, 300 },
        { "rests only", repeated (",", 400), 0, 320, 0, 0 },
        { "rests after the syllable limit", repeated ("hej ", 192) + "- - -", 192, 195, 192, 192 },
        { "words after the syllable limit", repeated ("hej ", 192) + utf8 ("& & då då"), 192, 192, 192, 194 },
        { "syllables after the slot limit", repeated (",", 320) + utf8 ("hej då"), 2, 320, 0, 2 },
        { "one word of 300 syllables", repeated ("ha", 300), 192, 192, 192, 1 },
    };
    for (const auto& c : cases)
    {
        // false selects the Swedish rules, as the same flag does in HandOverTest.
        const auto p = parse (c.text, false);
        EXPECT_TRUE (isSound (p)) << c.name;
        EXPECT_EQ (p->syllableCount, c.syllables) << c.name;
        EXPECT_EQ (p->slotCount, c.slots) << c.name;
        EXPECT_EQ (syllableSlots (*p), c.syllableSlotCount) << c.name;
        EXPECT_EQ (p->wordCount, c.words) << c.name;
        EXPECT_EQ (p.labels.texts.size(), c.syllables) << c.name;
    }
}

TEST (Limits, SyllablesWithoutASlotKeepTheirLabels)
{
    const auto p = parse (repeated (",", 320) + utf8 ("hej då"), false);
    ASSERT_EQ (p.labels.texts.size(), 2);
    EXPECT_EQ (p.labels.texts[0], "HEJ");
    EXPECT_EQ (p.labels.texts[1], utf8 ("DÅ"));
}

TEST (Limits, TwelvePhonemesPerSyllableTheLabelKeepsAllLetters)
{
    // Thirteen consonants and no vowel. Twelve become phonemes, the v is dropped, and the label
    // still shows all thirteen letters.
    const auto p = parse ("bdfhjlmnprstv", false);
    ASSERT_TRUE (isSound (p));
    ASSERT_EQ (p->syllableCount, 1);
    EXPECT_EQ (p->syllables[0].numPhonemes, 12);
    EXPECT_EQ (p->syllables[0].nucleus, 0);
    EXPECT_EQ (describeSyllable (*p, 0), "40/0 41/0 27/0 32/0 25/0 22/0 19/0 20/0 37/0 23/0 28/0 38/0");
    EXPECT_EQ (p.labels.texts[0], "BDFHJLMNPRSTV");

    // The vowel is the thirteenth phoneme and is dropped: the syllable has no vowel left.
    const auto v = parse ("bdfhjlmnprstva", false);
    ASSERT_TRUE (isSound (v));
    ASSERT_EQ (v->syllableCount, 1);
    EXPECT_EQ (v->syllables[0].numPhonemes, 12);
    EXPECT_EQ (v->syllables[0].nucleus, 0);
    EXPECT_EQ (v.labels.texts[0], "BDFHJLMNPRSTVA");
}

TEST (Limits, TheSlotOfAWordCutByTheSyllableLimitIsNotStretched)
{
    // One word of 300 syllables followed by stretch marks. The word is cut at 192 syllables, so
    // the stretch must not land on any kept slot, and the last kept syllable is not marked as a
    // word end.
    const auto p = parse (repeated ("ha", 300) + "~~~", false);
    ASSERT_TRUE (isSound (p));
    for (int i = 0; i < p->slotCount; ++i)
        EXPECT_EQ (p->slots[i].stretch, 0) << i;
    EXPECT_EQ (p->syllables[191].wordEnd, 0);
}
} // namespace
