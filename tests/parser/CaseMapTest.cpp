#include "ParserTestUtil.h"

#include "engine/CaseMap.h"

using namespace borvinge;
using namespace borvinge::testing;

namespace
{
TEST (CaseMap, MapsAsciiAndLatin1Letters)
{
    struct Pair { char32_t lower, upper; } pairs[] = {
        { U'a', U'A' }, { U'z', U'Z' }, { 0xE5, 0xC5 } /* å */, { 0xE4, 0xC4 } /* ä */,
        { 0xF6, 0xD6 } /* ö */, { 0xE9, 0xC9 } /* é */, { 0xFC, 0xDC } /* ü */, { 0xE0, 0xC0 } /* à */,
        { 0xFE, 0xDE } /* þ */, { 0xFF, 0x178 } /* ÿ */,
    };
    for (const auto& p : pairs)
    {
        EXPECT_EQ (upperChar (p.lower), p.upper) << (uint32_t) p.lower;
        EXPECT_EQ (lowerChar (p.upper), p.lower) << (uint32_t) p.upper;
        EXPECT_EQ (upperChar (p.upper), p.upper);
        EXPECT_EQ (lowerChar (p.lower), p.lower);
    }

    // No case: digits, signs, ß, ×, ÷, µ, the terminator and other scripts.
    for (char32_t c : { U'1', U'!', char32_t (0xDF), char32_t (0xD7), char32_t (0xF7), char32_t (0xB5), char32_t (0),
                        char32_t (0x3C9), char32_t (0x416), char32_t (0x1F600) })
    {
        EXPECT_EQ (upperChar (c), c) << (uint32_t) c;
        EXPECT_EQ (lowerChar (c), c) << (uint32_t) c;
    }

    EXPECT_EQ (upperCase (utf8 ("h\xc3\xa4r \xc3\xa5t \xc3\xb6l")), utf8 ("H\xc3\x84R \xc3\x85T \xc3\x96L"));
    EXPECT_EQ (lowerCase (utf8 ("\xc3\x85TTA \xc3\x89")), utf8 ("\xc3\xa5tta \xc3\xa9"));
}

// The framework's case functions follow the process locale, which is "C" in a plug-in and in
// this test: there å, ä, ö have no upper case. The parser must not care.
TEST (CaseMap, TheParserDoesNotDependOnTheProcessLocale)
{
    const auto atta = parse ("\xc3\x85tta", false); // Åtta
    const auto lower = parse ("\xc3\xa5tta", false);
    ASSERT_TRUE (isSound (atta));
    ASSERT_EQ (atta->syllableCount, 2);
    EXPECT_EQ (describeSyllable (*atta, 0), "13/2");
    EXPECT_EQ (std::memcmp (atta.phrase.get(), lower.phrase.get(), sizeof (Phrase)), 0);
    EXPECT_EQ (describeSlots (atta), "\xc3\x85 TTA");

    const auto ol = parse ("hej \xc3\x96L", false); // hej ÖL
    ASSERT_TRUE (isSound (ol));
    ASSERT_EQ (ol->syllableCount, 2);
    EXPECT_EQ (describeSyllable (*ol, 1), "7/1 22/0");
    EXPECT_EQ (ol->syllables[1].hard, 1);

    const auto vowels = parse ("\xc3\xa5\xc3\xa4\xc3\xb6\xc3\xa9\xc3\xbc", false); // åäöéü
    ASSERT_TRUE (isSound (vowels));
    EXPECT_EQ (vowels.labels.texts.joinIntoString (" "), utf8 ("\xc3\x85 \xc3\x84 \xc3\x96 \xc3\x89 \xc3\x9c"));
}
} // namespace
