/*
 * Runs a table of English words through g2p::english and compares each result, as rendered by
 * describe, with the expected phoneme string. The same table also feeds a property check. Each
 * expected phoneme is written row/mark@index, where index is the position of the letter it comes
 * from. Some letters give no phoneme (the final e of "make", the gh of "night"), and one letter
 * can give two phonemes sharing an index, as with x, j and ch. A new row in englishCases is
 * checked by both tests.
 */
#include "ParserTestUtil.h"

using namespace borvinge;
using namespace borvinge::testing;

namespace
{
struct Case
{
    const char* word;
    const char* phonemes; // "row/mark@index" per phoneme, "t" marking a diphthong tail
};

const Case englishCases[] = {
    // the voiced th looks only at how the word begins
    { "the", "35/0@0" },
    { "this", "35/0@0 2/0@2 28/0@3" },
    { "think", "31/0@0 2/0@2 20/0@3 39/0@4" },
    { "them", "35/0@0 5/0@2 19/0@3" },
    { "theory", "35/0@0 5/0@2 14/0@3 24/0@4 1/0@5" },
    // vowel, one consonant, final e
    { "make", "19/0@0 5/0@1 1/2t@1 39/0@2" },
    { "time", "38/0@0 10/0@1 1/2t@1 19/0@2" },
    { "home", "32/0@0 13/0@1 18/2t@1 19/0@2" },
    { "cute", "39/0@0 25/0@1 18/1@1 38/0@2" },
    { "these", "35/0@0 1/1@2 34/0@3" },
    { "age", "5/0@0 1/2t@0 41/0@1 36/0@1" },
    { "care", "39/0@0 6/0@1 24/0@2" },
    { "be", "40/0@0 5/0@1" },
    // y
    { "happy", "32/0@0 6/0@1 37/0@2 1/0@4" },
    { "my", "19/0@0 10/0@1 1/2t@1" },
    { "yes", "25/0@0 5/0@1 28/0@2" },
    { "city", "28/0@0 2/0@1 38/0@2 1/0@3" },
    { "fly", "27/0@0 22/0@1 10/0@2 1/2t@2" },
    { "gym", "42/0@0 2/0@1 19/0@2" },
    // clusters
    { "nation", "20/0@0 6/0@1 29/0@2 17/0@3 20/0@5" },
    { "tion", "29/0@0 17/0@1 20/0@3" },
    { "house", "32/0@0 10/0@1 18/2t@2 34/0@3" },
    { "her", "32/0@0 17/1@1" },
    { "car", "39/0@0 9/1@1" },
    { "for", "27/0@0 13/1@1" },
    { "bird", "40/0@0 17/1@1 41/0@3" },
    { "arm", "9/1@0 19/0@2" },
    { "area", "6/0@0 24/0@1 1/1@2" },
    { "very", "33/0@0 5/0@1 24/0@2 1/0@3" },
    { "moon", "19/0@0 18/1@1 20/0@3" },
    { "boy", "40/0@0 13/0@1 1/2t@2" },
    { "rain", "24/0@0 5/0@1 1/2t@2 20/0@3" },
    { "saw", "28/0@0 13/1@1" },
    { "boat", "40/0@0 13/0@1 18/2t@2 38/0@3" },
    { "blue", "40/0@0 22/0@1 18/1@2" },
    { "pie", "37/0@0 10/0@1 1/2t@2" },
    { "church", "38/0@0 29/0@0 17/1@2 38/0@4 29/0@4" },
    { "ship", "29/0@0 2/0@2 37/0@3" },
    { "phone", "27/0@0 13/0@2 18/2t@2 20/0@3" },
    { "when", "26/0@0 5/0@2 20/0@3" },
    { "back", "40/0@0 6/0@1 39/0@2" },
    { "sing", "28/0@0 2/0@1 21/0@2" },
    { "queen", "39/0@0 26/0@1 1/1@2 20/0@4" },
    { "laugh", "22/0@0 13/1@1" },
    { "knee", "20/0@0 1/1@2" },
    { "write", "24/0@0 10/0@2 1/2t@2 38/0@3" },
    { "night", "20/0@0 2/0@1 38/0@4" },
    // g and j
    { "jump", "41/0@0 36/0@0 11/0@1 19/0@2 37/0@3" },
    { "page", "37/0@0 5/0@1 1/2t@1 41/0@2 36/0@2" },
    { "gem", "42/0@0 5/0@1 19/0@2" },
    { "techno", "38/0@0 5/0@1 38/0@2 29/0@2 20/0@4 14/0@5" },
    // doubled letters, x and letters of the other language
    { "add", "6/0@0 41/0@1" },
    { "box", "40/0@0 14/0@1 39/0@2 28/0@2" },
    { "zoo", "34/0@0 18/1@1" },
    { "café", "39/0@0 6/0@1 27/0@2 17/0@3" },
    { "x", "39/0@0 28/0@0" },
    { "&", "" },
    { "", "" },
};

// An empty fixture: each row of englishCases becomes one instance of the test below.
class EnglishRules : public ::testing::TestWithParam<Case> {};
} // namespace

TEST_P (EnglishRules, GiveThePhonemesOfTheWord)
{
    const auto& c = GetParam();
    EXPECT_EQ (describe (g2p::english (utf8 (c.word))), c.phonemes) << c.word;
}

// Instances are named Words/EnglishRules.GiveThePhonemesOfTheWord/N, with one N per table row.
INSTANTIATE_TEST_SUITE_P (Words, EnglishRules, ::testing::ValuesIn (englishCases));

TEST (EnglishRuleSet, LetterIndicesNeverDecreaseAndTailsFollowAVowel)
{
    for (const auto& c : englishCases)
    {
        const auto out = g2p::english (utf8 (c.word));
        // Starts at 1 because each check compares a phoneme with the one before it; empty and
        // single-phoneme outputs pass without a check.
        for (int i = 1; i < out.size(); ++i)
        {
            const auto at = static_cast<size_t> (i);
            EXPECT_GE (out.charIndices[at], out.charIndices[at - 1]) << c.word;
            // A tail is the second half of a diphthong, as in "make", where the tail directly
            // follows the phoneme of the a.
            if (out.tails[at])
                EXPECT_TRUE (isVowelPhoneme (out.phonemes[at - 1])) << c.word;
        }
    }
}
