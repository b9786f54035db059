/*
 * Checks the Phrase record itself: its layout at compile time, the empty phrase, whole-record
 * copies, and that phraseFault rejects deliberately broken copies of a good parse. The memcmp
 * comparisons here and in the parser tests depend on the layout asserts at the top.
 */
#include "ParserTestUtil.h"

#include <type_traits>

using namespace borvinge;
using namespace borvinge::testing;

static_assert (std::is_trivially_copyable_v<Phrase>);
static_assert (std::is_standard_layout_v<Phrase>);
// No padding: a whole-record copy and a byte comparison see every field and nothing else.
static_assert (sizeof (Syllable) == 32 && sizeof (PhraseSlot) == 4);
// The record is exactly its two arrays plus three 32-bit counts, so a memcmp over sizeof (Phrase)
// compares fields only.
static_assert (sizeof (Phrase) == kMaxSyllables * sizeof (Syllable) + kMaxSlots * sizeof (PhraseSlot) + 3 * sizeof (int32_t));

namespace
{
TEST (PhraseRecord, TheEmptyPhrase)
{
    auto p = std::make_unique<Phrase>();
    // Filling with 0x5a first makes makeEmptyPhrase prove it writes every field itself, rather
    // than relying on the zeroed allocation from make_unique.
    std::memset (p.get(), 0x5a, sizeof (Phrase));
    makeEmptyPhrase (*p);
    EXPECT_EQ (p->slotCount, 0);
    EXPECT_EQ (p->syllableCount, 0);
    EXPECT_EQ (p->wordCount, 0);
    for (const auto& slot : p->slots)
    {
        EXPECT_EQ (slot.syllable, -1);
        EXPECT_EQ (slot.stretch, 0);
        EXPECT_EQ (slot.stutter, 0);
    }
    EXPECT_EQ (phraseFault (*p), "");

    // The parse of an empty text must equal makeEmptyPhrase byte for byte.
    const auto parsed = parse ("", false);
    EXPECT_EQ (std::memcmp (parsed.phrase.get(), p.get(), sizeof (Phrase)), 0);
}

TEST (PhraseRecord, ACopyIsByteForByteTheSame)
{
    const auto source = parse ("Hej, DU! 12 k\xc3\xa4ra~ v\xc3\xa4nner? techno*", false);
    auto copy = std::make_unique<Phrase>();
    *copy = *source.phrase;
    EXPECT_EQ (std::memcmp (copy.get(), source.phrase.get(), sizeof (Phrase)), 0);
    EXPECT_EQ (phraseFault (*copy, &source.labels), "");
}

TEST (PhraseRecord, TheCheckerCatchesBrokenRecords)
{
    const auto good = parse ("hall\xc3\xa5 du, techno", false);
    ASSERT_EQ (phraseFault (*good.phrase, &good.labels), "");

    // Each breaker changes one field of a copy of the good parse. Setting slots[0].syllable to 1
    // breaks the slot order, for example, and setting numPhonemes on syllables[syllableCount]
    // makes an unused syllable non-zero.
    const std::function<void (Phrase&)> breakers[] = {
        [] (Phrase& p) { p.slotCount = kMaxSlots + 1; },
        [] (Phrase& p) { p.slots[0].syllable = 1; },
        [] (Phrase& p) { p.slots[p.slotCount].syllable = 0; },
        [] (Phrase& p) { p.syllables[0].numPhonemes = 0; },
        [] (Phrase& p) { p.syllables[0].nucleus = 5; },
        [] (Phrase& p) { p.syllables[0].phonemes[0] = 0; },
        [] (Phrase& p) { p.syllables[1].wordStart = 1; },
        [] (Phrase& p) { p.syllables[2].wordIndex = 5; },
        [] (Phrase& p) { p.syllables[0].question = 1; },
        [] (Phrase& p) { p.syllables[p.syllableCount].numPhonemes = 1; },
    };
    for (size_t i = 0; i < std::size (breakers); ++i)
    {
        auto broken = std::make_unique<Phrase>();
        *broken = *good.phrase;
        breakers[i] (*broken);
        // No labels are passed, so only the record's own rules can flag each break.
        EXPECT_NE (phraseFault (*broken), "") << "breaker " << i;
    }
}
} // namespace
