/*
 * Table-driven and single tests of parsePhrase and the g2p helpers. Each Case is parsed in its
 * language, checked with phraseFault through isSound, and rendered by describeSlots. The expected
 * string then shows syllable division, rests, labels and marks at once. The other tests look
 * inside the record: phoneme rows per syllable, word indices, labels leaving the record unchanged,
 * and a parse fully resetting a Phrase that was already filled.
 */
#include "ParserTestUtil.h"

using namespace borvinge;
using namespace borvinge::testing;

namespace
{
struct Case
{
    const char* text;
    bool english;
    const char* slots; // see describeSlots
};

// PrintTo lets gtest name a failing parameter by its text and language rather than by raw bytes.
void PrintTo (const Case& c, std::ostream* os) { *os << '"' << c.text << '"' << (c.english ? " (en)" : " (sv)"); }

class ParseTable : public ::testing::TestWithParam<Case> {};

TEST_P (ParseTable, GivesTheSlotsLabelsAndMarks)
{
    const auto& c = GetParam();
    const auto p = parse (c.text, c.english);
    EXPECT_TRUE (isSound (p));
    EXPECT_EQ (describeSlots (p), c.slots);
}

// Words, syllable division and labels.
const Case wordCases[] = {
    { "hej, då", false, "HEJ _ DÅ" },
    { "a-b", false, "A _ B" },
    { "hej - då", false, "HEJ _ DÅ" },
    { "hej--då", false, "HEJ _ _ DÅ" },
    { "hej.då", false, "HEJ _ DÅ" },
    { "-,.", false, "_ _ _" },
    { "hej\ndå\r\nhej\tdå", false, "HEJ DÅ HEJ DÅ" },
    { "techno", false, "TECH NO" },
    { "techno", true, "TE CHNO" },
    { "hallå", false, "HA LLÅ" },
    { "människa", false, "MÄ NNIS KA" },
    { "choklad", false, "CHOK LAD" },
    { "hejdå", false, "HEJ DÅ" },
    { "zoo", false, "ZO O" },                 // two vowels in a row split between them
    { "happy", true, "HA PPY" },
    { "very", true, "VE RY" },
    { "nation", true, "NA TION" },
    { "house", true, "HOUSE" },               // a diphthong tail never opens a syllable
    { "rainy", true, "RAI NY" },
    { "area", true, "A REA" },
    { "make", true, "MAKE" },                 // the silent e stays with its syllable
    { "the", true, "THE" },                   // no vowel: one syllable all the same
    { "bdfhjlmnprstv", false, "BDFHJLMNPRSTV" },
    // ignored punctuation and characters without a sound
    { "(hej)", false, "HEJ" },
    { "\"hej\" [då] {nu}", false, "HEJ DÅ NU" },
    { "hej;då", false, "HEJ DÅ" },
    { "don't", true, "DONT" },
    { "h\xe2\x82\xac" "j", false, "H\xe2\x82\xac" "J" },
    { "&", false, "" },
    { "& hej", false, "HEJ" },
    { "", false, "" },
    { "   \t\n\r  ", false, "" },
};
// A run of separators gives one rest per character, so "-" gives one rest and "--" two, while
// whitespace between words gives none. Swedish splits "techno" as TECH NO, English as TE CHNO.
INSTANTIATE_TEST_SUITE_P (Words, ParseTable, ::testing::ValuesIn (wordCases));

// Rests and the per-token marks.
const Case markCases[] = {
    { "hej?", false, "HEJ? _" },
    { "?", false, "" },
    { "!!!", false, "" },
    { "()", false, "" },
    { "hej ? då", false, "HEJ DÅ" },
    { "hej?,", false, "HEJ? _ _" },
    { "&?", false, "_" },                     // a word without sound still gets its question rest
    { "hej~~~", false, "HEJ~3" },
    { "hej~~~~~~~~~", false, "HEJ~7" },
    { "~hej", false, "HEJ~1" },
    { "hej*", false, "HEJ*" },
    { "hej!", false, "HEJ!" },
    { "*!?~hej", false, "HEJ!?*~1 _" },
    { "hallå!", false, "HA! LLÅ" },
    { "hallå*", false, "HA* LLÅ" },
    { "hallå~~", false, "HA LLÅ~2" },
    { "hallå?", false, "HA LLÅ? _" },
    { "hej12~", false, "HEJ ETT TVÅ~1" },
    { "hej12*", false, "HEJ* ETT* TVÅ*" },
    { "hej12?", false, "HEJ? ETT? TVÅ? _" },
    { "hej12!", false, "HEJ! ETT! TVÅ!" },
    { "hej1&~", false, "HEJ ETT" },           // the token's last word makes no sound
    { "hej~ då", false, "HEJ~1 DÅ" },
};
// A question mark adds one rest after its token, and a token of marks alone gives nothing. In a
// word of several syllables, "!" and "*" land on the first syllable, while "~" and "?" land on the
// last. Each tilde adds one stretch step, and more than seven tildes still give ~7. When a token
// spells out into several words, as "hej12" does, "*", "!" and "?" go to each word, but only one
// rest follows. "~" goes only to the last word and is lost when that word makes no sound.
INSTANTIATE_TEST_SUITE_P (Marks, ParseTable, ::testing::ValuesIn (markCases));

// Digits become number words of the text's language.
const Case numberCases[] = {
    { "3.5", false, "TRE _ FEM" },
    { "2024", false, "TVÅ NOLL TVÅ FY RA" },
    { "8", false, "Å TTA" },
    { "0", false, "NOLL" },
    { "6", false, "SEX" },
    { "abc12", true, "ABC ONE TWO" },
    { "7", true, "SE VEN" },
    { "10", true, "ONE ZE RO" },
    { "9", true, "NINE" },
    { "3", true, "THREE" },
    { "r2d2", true, "R TWO D TWO" },
    { "\xd9\xa3", false, "" },                 // other scripts' digits are not spelled out
};
// Each digit becomes a word of its own, so English "10" is ONE ZE RO, and a "." between digits
// gives a rest like any other separator.
INSTANTIATE_TEST_SUITE_P (Numbers, ParseTable, ::testing::ValuesIn (numberCases));

// A word in capitals inside a text that is not all capitals is stressed.
const Case capitalCases[] = {
    { "hej DU", false, "HEJ DU!" },
    { "HEJ DU", false, "HEJ DU" },
    { "HEJ!", false, "HEJ!" },
    { "I am", true, "I AM" },
    { "hej A", false, "HEJ A" },
    { "hej Du", false, "HEJ DU" },
    { "hej DU!", false, "HEJ DU!" },
    { "hej HALLÅ", false, "HEJ HA! LLÅ" },
    { "hej DU2", false, "HEJ DU! TVÅ!" },
    { "hej 12", false, "HEJ ETT TVÅ" },        // no letters: never a capital word
    { "(HEJ) då", false, "HEJ! DÅ" },
    { "hej ÖL", false, "HEJ ÖL!" },
    { "hej ÖL", true, "HEJ ÖL!" },
    { "åå ÖÖ", false, "Å Å Ö! Ö" },            // only Swedish letters decide the mixed case
    { "ÅÄÖ", false, "Å Ä Ö" },
};
// A word all in capitals gets the hard mark only when the text also has lower-case letters. Single
// capitals such as "A" or "I" and mixed words such as "Du" stay unmarked. The mark goes on the
// word's first syllable, and for "DU2" on each of its number words too.
INSTANTIATE_TEST_SUITE_P (Capitals, ParseTable, ::testing::ValuesIn (capitalCases));

TEST (Parser, LetterClasses)
{
    const std::u32string vowels = U"aeiouy\u00e5\u00e4\u00f6\u00e9\u00fc";
    const std::u32string front = U"eiy\u00e4\u00f6\u00e9";
    // Every code point below 0x300 is checked, so a letter added to or missing from either class
    // fails here. The front vowels are a subset of the vowels.
    for (char32_t c = 0; c < 0x300; ++c)
    {
        EXPECT_EQ (g2p::isVowelChar (static_cast<wchar_t> (c)), vowels.find (c) != std::u32string::npos) << (uint32_t) c;
        EXPECT_EQ (g2p::isFrontVowel (static_cast<wchar_t> (c)), front.find (c) != std::u32string::npos) << (uint32_t) c;
    }
    // The terminator, read for a position past the end of a word, is in neither class.
    EXPECT_FALSE (g2p::isVowelChar (0));
    EXPECT_FALSE (g2p::isFrontVowel (0));
    // describe gives one row/mark@charIndex entry per phoneme. Here each letter gives one row at
    // its own character index, except English "er", which gives a single row 17 with mark 1 at
    // index 0.
    EXPECT_EQ (describe (g2p::swedish ("sk")), "28/0@0 39/0@1");
    EXPECT_EQ (describe (g2p::swedish ("g")), "42/0@0");
    EXPECT_EQ (describe (g2p::english ("is")), "2/0@0 28/0@1");
    EXPECT_EQ (describe (g2p::english ("ac")), "6/0@0 39/0@1");
    EXPECT_EQ (describe (g2p::english ("er")), "17/1@0");
}

TEST (Parser, DigitsToWords)
{
    // Each digit is replaced by its word with a space on either side, and the result is trimmed.
    // That is why adjacent digits leave a double space, as in "one  two", and "x9y" becomes "x
    // nine y".
    struct D { const char* word; bool english; const char* words; } cases[] = {
        { "abc12", true, "abc one  two" },
        { "3", false, "tre" },
        { "8", false, "\xc3\xa5tta" },
        { "x9y", true, "x nine y" },
        { "0", true, "zero" },
        { "  a  ", false, "a" },
        { "", false, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (g2p::digitsToWords (utf8 (c.word), c.english), utf8 (c.words)) << c.word;
}

TEST (Parser, WordsAndWordIndices)
{
    // "abc12" gives three words of one syllable each; every syllable both opens and ends its word,
    // with word indices 0, 1, 2.
    const auto p = parse ("abc12", true);
    ASSERT_TRUE (isSound (p));
    ASSERT_EQ (p->syllableCount, 3);
    EXPECT_EQ (p->wordCount, 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (p->syllables[i].wordIndex, i);
        EXPECT_EQ (p->syllables[i].wordStart, 1);
        EXPECT_EQ (p->syllables[i].wordEnd, 1);
    }

    // A word without sound gets no index: the next word takes it.
    const auto q = parse ("hallå & du", false);
    ASSERT_TRUE (isSound (q));
    EXPECT_EQ (q->wordCount, 2);
    ASSERT_EQ (q->syllableCount, 3);
    EXPECT_EQ (q->syllables[0].wordIndex, 0);
    EXPECT_EQ (q->syllables[0].wordStart, 1);
    EXPECT_EQ (q->syllables[0].wordEnd, 0);
    EXPECT_EQ (q->syllables[1].wordIndex, 0);
    EXPECT_EQ (q->syllables[1].wordStart, 0);
    EXPECT_EQ (q->syllables[1].wordEnd, 1);
    EXPECT_EQ (q->syllables[2].wordIndex, 1);
}

TEST (Parser, SyllablePhonemesAndNuclei)
{
    // In both syllables the first entry is a consonant row and the second a vowel row, so each
    // nucleus is 1.
    const auto p = parse ("techno", false);
    ASSERT_EQ (p->syllableCount, 2);
    EXPECT_EQ (describeSyllable (*p, 0), "38/0 5/2 29/0");
    EXPECT_EQ (describeSyllable (*p, 1), "20/0 12/1");
    EXPECT_EQ (p->syllables[0].nucleus, 1);
    EXPECT_EQ (p->syllables[1].nucleus, 1);

    const auto h = parse ("house", true);
    ASSERT_EQ (h->syllableCount, 1);
    EXPECT_EQ (describeSyllable (*h, 0), "32/0 10/0 18/2 34/0");
    EXPECT_EQ (h->syllables[0].nucleus, 1);

    // With no vowel row in the syllable, the nucleus falls back to entry 0.
    const auto t = parse ("the", true); // no vowel
    ASSERT_EQ (t->syllableCount, 1);
    EXPECT_EQ (describeSyllable (*t, 0), "35/0");
    EXPECT_EQ (t->syllables[0].nucleus, 0);
}

TEST (Parser, LanguageSelectsTheRules)
{
    // The same letters give three rows in Swedish and four in English, so the language flag picks
    // the rules and not only the number words.
    const auto sv = parse ("hej", false);
    const auto en = parse ("hej", true);
    ASSERT_EQ (sv->syllableCount, 1);
    ASSERT_EQ (en->syllableCount, 1);
    EXPECT_EQ (describeSyllable (*sv, 0), "32/0 4/1 25/0");
    EXPECT_EQ (describeSyllable (*en, 0), "32/0 5/0 41/0 36/0");
}

TEST (Parser, LabelsAreOptionalAndChangeNothing)
{
    const auto text = utf8 ("Hej, DU! 12 kära~ vänner?");
    for (bool english : { false, true })
    {
        // Parsing with and without a labels sink must give byte-identical records in both
        // languages, so collecting labels must never touch the Phrase.
        const auto withLabels = parse (text, english);
        auto without = std::make_unique<Phrase>();
        parsePhrase (text, english, *without, nullptr);
        EXPECT_EQ (std::memcmp (without.get(), withLabels.phrase.get(), sizeof (Phrase)), 0);
    }
}

TEST (Parser, EveryParseStartsFromTheEmptyPhrase)
{
    // A filled record is parsed again from an empty string into the same Phrase and labels. It
    // must then equal makeEmptyPhrase byte for byte, with the labels cleared, so parsePhrase
    // resets everything rather than overwriting only what it writes.
    auto p = parse ("hallå hallå, 123 DU!", false);
    ASSERT_GT (p->syllableCount, 0);
    parsePhrase ({}, false, *p.phrase, &p.labels);

    auto empty = std::make_unique<Phrase>();
    makeEmptyPhrase (*empty);
    EXPECT_EQ (std::memcmp (empty.get(), p.phrase.get(), sizeof (Phrase)), 0);
    EXPECT_TRUE (p.labels.texts.isEmpty());
    for (const auto& slot : p->slots)
        EXPECT_EQ (slot.syllable, -1);
}
} // namespace
