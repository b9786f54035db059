/*
 * phraseFault checks a Phrase in a fixed order: counts first, then every slot, then every
 * syllable, then the word totals, and last the optional labels. It stops at the first rule broken
 * and names it, with the offending index where there is one. Slots and syllables are checked over
 * their whole fixed arrays, not only the used part, so values left from an earlier parse count as
 * faults.
 */
#pragma once

// The rules every parsed phrase keeps, checked in one place. Plain C++ so that both the unit
// tests and the fuzz target use it: it returns an empty string when the phrase is sound, else a
// description of the first broken rule.

#include "engine/CaseMap.h"
#include "engine/Phonemes.h"
#include "engine/Phrase.h"

#include <string>

namespace borvinge::testing
{
inline std::string phraseFault (const Phrase& p, const PhraseLabels* labels = nullptr)
{
    // fail appends " at <index>" only for a non-negative index: fail ("x", 3) gives "x at 3", and
    // fail ("x") gives "x".
    const auto fail = [] (const std::string& what, int index = -1)
    { return index < 0 ? what : what + " at " + std::to_string (index); };

    if (p.slotCount < 0 || p.slotCount > kMaxSlots)
        return fail ("slotCount out of range");
    if (p.syllableCount < 0 || p.syllableCount > kMaxSyllables)
        return fail ("syllableCount out of range");
    if (p.wordCount < 0)
        return fail ("wordCount negative");

    // nextSyllable is the syllable the next playing slot must name. Playing slots name 0, 1, 2 and
    // so on in order, each once, while rests may fall anywhere between them.
    int nextSyllable = 0;
    for (int i = 0; i < kMaxSlots; ++i)
    {
        const auto& s = p.slots[i];
        // A slot past slotCount and a rest (syllable -1) are treated alike: both must carry no
        // stretch and no stutter.
        if (i >= p.slotCount || s.syllable == -1)
        {
            if (s.syllable != -1 || s.stretch != 0 || s.stutter != 0)
                return fail ("rest or unused slot not clean", i);
            continue;
        }
        // Because nextSyllable counts up from 0, this check rejects a repeated or skipped
        // syllable. The next check catches a slot that runs past syllableCount.
        if (s.syllable != nextSyllable)
            return fail ("slots do not name the syllables in order", i);
        if (s.syllable >= p.syllableCount)
            return fail ("slot names a syllable past syllableCount", i);
        // stretch is 0..7 and stutter 0 or 1. A stutter may only fall on a word's first syllable,
        // and a stretch only on its last.
        if (s.stretch > 7 || s.stutter > 1)
            return fail ("slot stretch or stutter out of range", i);
        if (s.stutter == 1 && p.syllables[s.syllable].wordStart != 1)
            return fail ("stutter on a slot that does not open a word", i);
        if (s.stretch > 0 && p.syllables[s.syllable].wordEnd != 1)
            return fail ("stretch on a slot that does not end a word", i);
        ++nextSyllable;
    }

    for (int i = 0; i < kMaxSyllables; ++i)
    {
        const auto& s = p.syllables[i];
        if (i >= p.syllableCount)
        {
            // Unused syllables are compared byte by byte against zero. This relies on Syllable
            // having no padding, which the record tests assert as 32 bytes.
            const auto* bytes = reinterpret_cast<const unsigned char*> (&s);
            for (size_t b = 0; b < sizeof (Syllable); ++b)
                if (bytes[b] != 0)
                    return fail ("unused syllable not zero", i);
            continue;
        }
        if (s.numPhonemes < 1 || s.numPhonemes > kMaxPhonemesPerSyllable)
            return fail ("numPhonemes out of range", i);
        if (s.nucleus >= s.numPhonemes)
            return fail ("nucleus past the phonemes", i);
        // firstVowel is the first used entry whose row is of kind Vowel. The nucleus must be that
        // entry, or 0 when the syllable has no vowel, as for English "the".
        int firstVowel = -1;
        for (int k = 0; k < kMaxPhonemesPerSyllable; ++k)
        {
            if (k >= s.numPhonemes)
            {
                if (s.phonemes[k] != 0 || s.marks[k] != 0)
                    return fail ("unused phoneme entry not zero", i);
                continue;
            }
            // Used entries hold rows 1..42, so row 0, the pause, never appears inside a syllable;
            // marks are 0..2.
            if (s.phonemes[k] < 1 || s.phonemes[k] > 42)
                return fail ("phoneme row out of 1..42", i);
            if (s.marks[k] > 2)
                return fail ("mark out of range", i);
            if (firstVowel < 0 && phDef (s.phonemes[k]).kind == PhonemeKind::Vowel)
                firstVowel = k;
        }
        if (s.nucleus != (firstVowel < 0 ? 0 : firstVowel))
            return fail ("nucleus is not the first vowel", i);
        if (s.hard > 1 || s.wordStart > 1 || s.wordEnd > 1 || s.question > 1)
            return fail ("flag out of range", i);
        if (s.hard == 1 && s.wordStart != 1)
            return fail ("hard on a syllable that does not open a word", i);
        if (s.question == 1 && s.wordEnd != 1)
            return fail ("question on a syllable that does not end a word", i);

        // The first syllable opens word 0. After it, a syllable opens a word exactly when the
        // previous one ended a word, and wordIndex then rises by one. For example, wordEnd flags
        // 0, 1, 1 give wordIndex 0, 0, 1.
        if (i == 0)
        {
            if (s.wordStart != 1 || s.wordIndex != 0)
                return fail ("first syllable does not open word 0");
        }
        else
        {
            const auto& prev = p.syllables[i - 1];
            const bool newWord = prev.wordEnd == 1;
            if ((s.wordStart == 1) != newWord)
                return fail ("word start and previous word end disagree", i);
            if (s.wordIndex != prev.wordIndex + (newWord ? 1 : 0))
                return fail ("wordIndex does not follow the words", i);
        }
    }
    if (p.syllableCount > 0)
    {
        const auto& last = p.syllables[p.syllableCount - 1];
        // Only a syllable limit may cut a word short.
        if (last.wordEnd != 1 && p.syllableCount != kMaxSyllables)
            return fail ("last syllable does not end its word");
        // Only a lower bound is checked, because wordCount can run past the stored words, as when
        // the syllable limit cuts later words off.
        if (p.wordCount < last.wordIndex + 1)
            return fail ("wordCount below the words stored");
    }

    if (labels != nullptr)
    {
        // Labels, when given, are one per syllable, never empty, and already upper case, that is,
        // unchanged by upperCase.
        if (labels->texts.size() != p.syllableCount)
            return fail ("labels and syllables differ in number");
        for (int i = 0; i < labels->texts.size(); ++i)
        {
            const auto& t = labels->texts[i];
            if (t.isEmpty())
                return fail ("empty label", i);
            if (upperCase (t) != t)
                return fail ("label not upper case", i);
        }
    }
    return {};
}
} // namespace borvinge::testing
