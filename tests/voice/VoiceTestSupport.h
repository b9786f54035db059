/*
 * Builds borvinge::Syllable values for voice tests. Each helper zeroes the whole struct, copies
 * phoneme rows in order as bytes and sets the count, so every field it does not write stays zero.
 */
#pragma once

#include "engine/Phrase.h"

#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

namespace voicetest
{
// A syllable of the given phoneme rows (with optional marks), flags clear.
inline borvinge::Syllable makeSyllable (std::initializer_list<int> rows, std::initializer_list<int> marks = {},
                                        bool hard = false)
{
    borvinge::Syllable s;
    std::memset (&s, 0, sizeof (s));
    int i = 0;
    for (int r : rows)
        s.phonemes[i++] = static_cast<uint8_t> (r);
    s.numPhonemes = static_cast<uint8_t> (i);
    i = 0;
    for (int m : marks)
        s.marks[i++] = static_cast<uint8_t> (m);
    s.hard = hard ? 1 : 0;
    return s;
}

inline borvinge::Syllable makeSyllable (const std::vector<int>& rows)
{
    borvinge::Syllable s;
    std::memset (&s, 0, sizeof (s));
    int n = 0;
    // Rows beyond kMaxPhonemesPerSyllable are dropped, so numPhonemes counts only the rows stored;
    // marks and hard are left zero here.
    for (int r : rows)
        if (n < borvinge::kMaxPhonemesPerSyllable)
            s.phonemes[n++] = static_cast<uint8_t> (r);
    s.numPhonemes = static_cast<uint8_t> (n);
    return s;
}
} // namespace voicetest
