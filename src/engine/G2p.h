#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Letter-to-sound rules: one lower-case word in, phoneme-table rows out. No dictionary; one
// left-to-right pass per language.
namespace borvinge::g2p
{
// Result for one word: four parallel lists of equal length.
struct Out
{
    std::vector<uint8_t> phonemes; // rows of the phoneme table
    std::vector<uint8_t> marks;    // 0 normal, 1 long, 2 short
    std::vector<int> charIndices;  // letter of the word that produced the phoneme; never decreases
    std::vector<bool> tails;       // second element of a diphthong

    void add (int phoneme, int charIndex, unsigned char mark, bool tail);
    // Empties the lists but keeps their storage, so one Out can serve a whole text.
    void clear() noexcept;
    int size() const noexcept { return static_cast<int> (phonemes.size()); }
};

// Letter classes, exact and case-sensitive. The character 0, which stands for a position past
// the end of a word, is in neither.
bool isVowelChar (wchar_t c) noexcept;  // a e i o u y å ä ö é ü
bool isFrontVowel (wchar_t c) noexcept; // e i y ä ö é

// Every digit '0'..'9' becomes " <number word> " in the chosen language; the result is trimmed.
juce::String digitsToWords (const juce::String& word, bool english);
void digitsToWords (std::u32string_view word, bool english, std::u32string& result);

Out swedish (const juce::String& word);
Out english (const juce::String& word);

// The same rules on a word of code points, appending to `out` (which the caller clears).
void swedish (std::u32string_view word, Out& out);
void english (std::u32string_view word, Out& out);

// w[p], or 0 past either end: every rule that looks ahead or back reads through this.
inline char32_t charAt (std::u32string_view w, int p) noexcept
{
    return (p >= 0 && p < static_cast<int> (w.size())) ? w[static_cast<size_t> (p)] : 0;
}

inline bool vowelAt (std::u32string_view w, int p) noexcept { return isVowelChar (static_cast<wchar_t> (charAt (w, p))); }
inline bool frontVowelAt (std::u32string_view w, int p) noexcept { return isFrontVowel (static_cast<wchar_t> (charAt (w, p))); }

// True when the characters of w from position i on begin with s.
inline bool startsAt (std::u32string_view w, int i, std::u32string_view s) noexcept
{
    if (i < 0 || static_cast<size_t> (i) + s.size() > w.size())
        return false;
    for (size_t k = 0; k < s.size(); ++k)
        if (w[static_cast<size_t> (i) + k] != s[k])
            return false;
    return true;
}
} // namespace borvinge::g2p
