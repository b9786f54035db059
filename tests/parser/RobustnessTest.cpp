/*
 * Feeds parsePhrase inputs the rules do not cover and, in both languages, requires only that the
 * result pass phraseFault. The inputs are foreign scripts and symbols, malformed UTF-8, an
 * embedded NUL, and megabyte inputs that overflow the limits. The large tests also confirm that
 * the record fills to exactly kMaxSyllables and kMaxSlots while wordCount keeps counting past
 * them.
 */
#include "ParserTestUtil.h"

#include "engine/Dsp.h"

using namespace borvinge;
using namespace borvinge::testing;

namespace
{
// Texts no rule knows: every one must still give a sound phrase in both languages.
const char* const oddTexts[] = {
    "\xf0\x9f\x98\x80 hej \xf0\x9f\x8e\xb6\xf0\x9f\x8e\xb6",          // emoji
    "e\xcc\x81 a\xcc\x8a\xcc\x8a o\xcc\x88",                          // combining marks
    "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7", // Hebrew, Arabic
    "\xe2\x80\x8f" "abc\xe2\x80\x8e \xe2\x80\xae" "def",              // direction marks
    "\x01\x02\x03\x07\x08\x1b[0m\x7f hej",                            // control characters
    "\xe2\x80\x8b\xef\xbb\xbf\xc2\xa0\xe3\x80\x80",                   // zero width, BOM, wide blanks
    "\x0b\x0c \x0b! ?\x0c ~\x0b 1\x0c" "2",                           // other white space beside marks
    "\xe4\xbd\xa0\xe5\xa5\xbd \xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82", // CJK, Cyrillic
    "\xc3\x9f\xc3\xbf\xc5\xb8\xc3\x97\xc3\xb7",                       // ß ÿ Ÿ × ÷
    "!!!???***~~~;;;:::\"\"\"'''()[]{}",
    "1234567890 0987654321",
    "-.-,-.,,..--",
};

TEST (Robustness, OddTextsGiveSoundPhrases)
{
    for (const auto* text : oddTexts)
        for (bool english : { false, true })
            EXPECT_TRUE (isSound (parse (text, english))) << text;
}

TEST (Robustness, MalformedUtf8GivesASoundPhrase)
{
    const char bytes[] = "\xff\xfe h\xc3 \x80\x80 \xed\xa0\x80 \xf4\x90\x80\x80 \xf8\x88\x80\x80\x80 hej";
    // The String is built from explicit begin and end pointers, which leave out the array's final
    // terminator.
    const juce::String text (juce::CharPointer_UTF8 (bytes), juce::CharPointer_UTF8 (bytes + sizeof (bytes) - 1));
    for (bool english : { false, true })
        EXPECT_TRUE (isSound (parse (text, english)));
}

TEST (Robustness, AnEmbeddedNulEndsTheText)
{
    const char bytes[] = "hej\0d\xc3\xa5";
    // The length is passed so that the String holds the NUL and the bytes after it. The parse must
    // still match that of "hej" alone, byte for byte.
    const auto text = juce::String::fromUTF8 (bytes, (int) sizeof (bytes) - 1);
    const auto p = parse (text, false);
    const auto hej = parse ("hej", false);
    EXPECT_TRUE (isSound (p));
    EXPECT_EQ (std::memcmp (p.phrase.get(), hej.phrase.get(), sizeof (Phrase)), 0);
}

// A megabyte of text drawn from pieces of every kind: the parse stays within the record.
juce::String megabyteOfMixedText (uint32_t seed)
{
    // The pieces mix words, blanks, separators, marks, digits, capitals, and non-Latin or control
    // bytes. The three " " entries weight the draw toward word breaks.
    const char* const pieces[] = {
        "hej", "d\xc3\xa5", "k\xc3\xa4rlek", "techno", "night", "house", " ", " ", " ", "\n", "\t", ",", ".", "-",
        "!", "*", "?", "~", "(", "\"", "1", "42", "\xc3\x85", "\xc3\x96L", "DU", "\xf0\x9f\x98\x80", "e\xcc\x81",
        "\xd7\xa9", "\x01", "\xe2\x80\x8b", "&", "bdfhjlmnprstv",
    };
    constexpr int numPieces = (int) (sizeof (pieces) / sizeof (pieces[0]));
    juce::MemoryOutputStream out;
    // Pieces are appended until at least 1024 × 1024 bytes have been written, so the last piece
    // may overshoot a little.
    while (out.getDataSize() < 1024 * 1024)
        out << pieces[xorshiftNext (seed) % numPieces];
    return out.toUTF8();
}

TEST (Robustness, AMegabyteOfTextStaysWithinTheLimits)
{
    const auto text = megabyteOfMixedText (0x9e3779b9u);
    for (bool english : { false, true })
    {
        const auto p = parse (text, english);
        EXPECT_TRUE (isSound (p));
        // Both limits are reached exactly, and a wordCount above 100000 shows that words are still
        // counted after the record is full.
        EXPECT_EQ (p->syllableCount, kMaxSyllables);
        EXPECT_EQ (p->slotCount, kMaxSlots);
        EXPECT_GT (p->wordCount, 100000);
    }
}

TEST (Robustness, AMegabyteInOneToken)
{
    std::string ab, seventeen;
    // 2^19 repetitions of two characters give 2^20 characters in each string: one single word of
    // letters, and 2^20 digits.
    for (int i = 0; i < (1 << 19); ++i)
    {
        ab += "ab";
        seventeen += "17";
    }
    const auto letters = juce::String (ab);
    const auto digits = juce::String (seventeen);

    // The "~?" marks belong to a word that runs far past the syllable limit; the record must still
    // be sound and hold a single word.
    const auto word = parse (letters + "~?", true);
    EXPECT_TRUE (isSound (word));
    EXPECT_EQ (word->syllableCount, kMaxSyllables);
    EXPECT_EQ (word->wordCount, 1);

    const auto numbers = parse (digits, false);
    EXPECT_TRUE (isSound (numbers));
    // Each of the 2^20 digits counts as its own number word, although only kMaxSyllables syllables
    // fit in the record.
    EXPECT_EQ (numbers->wordCount, 1 << 20);
}
} // namespace
