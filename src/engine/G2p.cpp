/*
 * Holds the language-neutral parts of the letter-to-sound rules: the result lists, the vowel
 * classes, the digit expansion, and the String wrappers that convert a word to code points and
 * hand it to a per-language pass. The number words are stored as UTF-8 literals and converted to
 * code points once, on first use, inside a function-local static.
 */
#include "engine/G2p.h"

#include "engine/TextUtf32.h"

#include <array>

namespace borvinge::g2p
{
namespace
{
// Number words as UTF-8 literals, converted once.
constexpr const char* svWords[10] = { "noll", "ett", "tv\xc3\xa5", "tre", "fyra", "fem", "sex", "sju", "\xc3\xa5tta", "nio" };
constexpr const char* enWords[10] = { "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine" };

// Only called with a digit from 0 to 9, and the index is not checked here. Table 0 is Swedish and
// table 1 is English.
const std::u32string& numberWord (int digit, bool english)
{
    static const auto table = []
    {
        std::array<std::array<std::u32string, 10>, 2> t;
        for (int d = 0; d < 10; ++d)
        {
            t[0][static_cast<size_t> (d)] = toUtf32 (juce::String::fromUTF8 (svWords[d]));
            t[1][static_cast<size_t> (d)] = toUtf32 (juce::String::fromUTF8 (enWords[d]));
        }
        return t;
    }();
    return table[english ? 1 : 0][static_cast<size_t> (digit)];
}
} // namespace

// All four lists grow together, which keeps them the same length. The phoneme is narrowed to 8
// bits.
void Out::add (int phoneme, int charIndex, unsigned char mark, bool tail)
{
    phonemes.push_back (static_cast<uint8_t> (phoneme));
    marks.push_back (mark);
    charIndices.push_back (charIndex);
    tails.push_back (tail);
}

void Out::clear() noexcept
{
    phonemes.clear();
    marks.clear();
    charIndices.clear();
    tails.clear();
}

bool isVowelChar (wchar_t c) noexcept
{
    switch (static_cast<char32_t> (c))
    {
        case U'a': case U'e': case U'i': case U'o': case U'u': case U'y':
        case U'\u00e5': case U'\u00e4': case U'\u00f6': case U'\u00e9': case U'\u00fc':
            return true;
        default:
            return false;
    }
}

bool isFrontVowel (wchar_t c) noexcept
{
    switch (static_cast<char32_t> (c))
    {
        case U'e': case U'i': case U'y': case U'\u00e4': case U'\u00f6': case U'\u00e9':
            return true;
        default:
            return false;
    }
}

void digitsToWords (std::u32string_view word, bool english, std::u32string& result)
{
    result.clear();
    for (auto c : word)
    {
        if (c >= U'0' && c <= U'9')
        {
            // Spaces around each number word split it from neighbouring letters. For example,
            // "x12" becomes "x one  two " and then "x one  two" after trimming, with the double
            // space between the digits kept.
            result.push_back (U' ');
            result += numberWord (static_cast<int> (c - U'0'), english);
            result.push_back (U' ');
        }
        else
        {
            result.push_back (c);
        }
    }

    // Trimming works by index: the trailing end is found first, so the leading scan stays inside
    // the shortened range.
    size_t end = result.size();
    while (end > 0 && isWhiteSpace (result[end - 1]))
        --end;
    size_t begin = 0;
    while (begin < end && isWhiteSpace (result[begin]))
        ++begin;
    result.erase (end);
    result.erase (0, begin);
}

juce::String digitsToWords (const juce::String& word, bool english)
{
    std::u32string result;
    digitsToWords (toUtf32 (word), english, result);
    return fromUtf32 (result);
}

Out swedish (const juce::String& word)
{
    Out out;
    swedish (toUtf32 (word), out);
    return out;
}

Out english (const juce::String& word)
{
    Out out;
    english (toUtf32 (word), out);
    return out;
}
} // namespace borvinge::g2p
