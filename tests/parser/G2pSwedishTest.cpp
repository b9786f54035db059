#include "ParserTestUtil.h"

using namespace borvinge;
using namespace borvinge::testing;

namespace
{
struct Case
{
    const char* word;
    const char* phonemes; // "row/mark@index" per phoneme
};

const Case swedishCases[] = {
    // sk before a back vowel is two sounds, before a front vowel the sje-sound
    { "skog", "28/0@0 39/0@1 12/1@2 42/0@3" },
    { "sked", "29/0@0 4/1@2 41/0@3" },
    { "ska", "28/0@0 39/0@1 9/1@2" },
    // sk inside a word stays s, k; a doubled consonant is one phoneme
    { "människa", "19/0@0 5/2@1 20/0@2 2/2@4 28/0@5 39/0@6 9/1@7" },
    { "sjö", "29/0@0 7/1@2" },
    { "kär", "30/0@0 6/1@1 23/0@2" },
    { "kyrka", "30/0@0 3/2@1 23/0@2 39/0@3 9/1@4" },
    { "berg", "40/0@0 5/2@1 23/0@2 25/0@3" },
    { "gata", "42/0@0 9/1@1 38/0@2 9/1@3" },
    { "göra", "25/0@0 8/1@1 23/0@2 9/1@3" },
    { "hallå", "32/0@0 10/2@1 22/0@2 13/1@4" },
    { "bank", "40/0@0 10/2@1 21/0@2 39/0@3" },
    { "tjugo", "30/0@0 15/1@2 42/0@3 12/1@4" },
    { "choklad", "29/0@0 13/2@2 39/0@3 22/0@4 9/1@5 41/0@6" },
    { "gjorde", "25/0@0 13/2@2 23/0@3 41/0@4 4/1@5" },
    { "cykel", "28/0@0 3/1@1 39/0@2 4/1@3 22/0@4" },
    { "quiz", "39/0@0 33/0@1 1/1@2 28/0@3" },
    { "x", "39/0@0 28/0@0" },
    { "&", "" },
    { "", "" },
    // the other clusters
    { "skjorta", "29/0@0 13/2@3 23/0@4 38/0@5 9/1@6" },
    { "stjärna", "29/0@0 6/2@3 23/0@4 20/0@5 9/1@6" },
    { "schack", "29/0@0 10/2@3 39/0@4" },
    { "kjol", "30/0@0 12/1@2 22/0@3" },
    { "hjärta", "25/0@0 6/2@2 23/0@3 38/0@4 9/1@5" },
    { "ljus", "25/0@0 15/1@2 28/0@3" },
    { "djur", "25/0@0 15/1@2 23/0@3" },
    { "mjölk", "19/0@0 25/0@1 8/2@2 22/0@3 39/0@4" },
    { "ung", "16/2@0 21/0@1" },
    { "thé", "38/0@0 4/1@2" },
    { "phon", "27/0@0 12/1@2 20/0@3" },
    // soft g and k only at the start; a final g after l or r is j
    { "gäst", "25/0@0 5/2@1 28/0@2 38/0@3" },
    { "älg", "5/2@0 22/0@1 25/0@2" },
    { "ögon", "7/1@0 42/0@1 12/1@2 20/0@3" },
    { "kille", "30/0@0 2/2@1 22/0@2 4/1@4" },
    { "citron", "28/0@0 2/2@1 38/0@2 23/0@3 12/1@4 20/0@5" },
    // a vowel directly before another vowel is long; x is one character for the length rule
    { "zoo", "28/0@0 12/1@1 12/1@2" },
    { "üx", "3/1@0 39/0@1 28/0@1" },
    { "wow", "33/0@0 12/1@1 33/0@2" },
    // characters outside the rules make no sound but count as consonants
    { "hëj", "32/0@0 25/0@2" },
    { "a&&b", "10/2@0 40/0@3" },
    { "a7", "9/1@0" },
};

class SwedishRules : public ::testing::TestWithParam<Case> {};
} // namespace

TEST_P (SwedishRules, GiveThePhonemesOfTheWord)
{
    const auto& c = GetParam();
    EXPECT_EQ (describe (g2p::swedish (utf8 (c.word))), c.phonemes) << c.word;
}

INSTANTIATE_TEST_SUITE_P (Words, SwedishRules, ::testing::ValuesIn (swedishCases));

TEST (SwedishRuleSet, NoPhonemeIsATailAndEveryVowelHasALength)
{
    for (const auto& c : swedishCases)
    {
        const auto out = g2p::swedish (utf8 (c.word));
        for (int i = 0; i < out.size(); ++i)
        {
            EXPECT_FALSE (out.tails[static_cast<size_t> (i)]) << c.word;
            const bool vowel = isVowelPhoneme (out.phonemes[static_cast<size_t> (i)]);
            EXPECT_EQ (out.marks[static_cast<size_t> (i)] != 0, vowel) << c.word;
        }
    }
}
