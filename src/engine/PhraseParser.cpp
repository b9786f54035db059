/*
 * Parses free text into a fixed-size Phrase of syllables and slots, and optionally into display
 * labels. parsePhrase empties the output and hands UTF-32 text to Parser::run. That splits tokens
 * at whitespace and rest marks. Each word token is stripped of mark-up, lower-cased, has its
 * digits spelled out, and is split into words. Each word goes through the Swedish or English
 * letter-to-sound rules, and storeWord then cuts the sounds into syllables around vowel nuclei,
 * appending one syllable and one slot for each. Once the syllable or slot capacity is reached,
 * further entries are silently dropped.
 */
#include "engine/PhraseParser.h"

#include "engine/CaseMap.h"
#include "engine/G2p.h"
#include "engine/Phonemes.h"
#include "engine/TextUtf32.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace borvinge
{
namespace
{
// Matches the 0..7 range of PhraseSlot::stretch.
constexpr int kMaxStretch = 7;

// These end a token and add a rest slot, so "la,la" becomes word, rest, word.
bool isRestMark (char32_t c) noexcept { return c == U'-' || c == U',' || c == U'.'; }

// Mark-up and punctuation that a word token loses before its letters are read.
bool isStrippedChar (char32_t c) noexcept
{
    switch (c)
    {
        case U'!': case U'*': case U'?': case U'~':
        case U';': case U':': case U'"': case U'\'':
        case U'(': case U')': case U'[': case U']': case U'{': case U'}':
            return true;
        default:
            return false;
    }
}

bool isBlank (std::u32string_view s) noexcept
{
    return std::all_of (s.begin(), s.end(), [] (char32_t c) { return isWhiteSpace (c); });
}

// What one word token carries besides its words.
struct TokenMarks
{
    bool stress = false;
    bool stutter = false;
    bool question = false;
    int stretch = 0;
};

class Parser
{
public:
    Parser (bool englishRules, Phrase& phrase, PhraseLabels* labelsOut)
        : english (englishRules), out (phrase), labels (labelsOut)
    {
    }

    void run (const std::u32string& text)
    {
        // Without a single lower-case letter the whole text is capitals, and then no word is
        // singled out as stressed.
        mixedCase = std::any_of (text.begin(), text.end(), [] (char32_t c) { return upperChar (c) != c; });

        // One pass does the line-break replacement, the spacing around rest marks and the
        // split into tokens.
        std::u32string_view all (text);
        size_t tokenStart = 0;
        // The pass runs one step past the end with a virtual space, which flushes the last token.
        // Repeated separators give empty spans, and the `i > tokenStart` test skips them.
        for (size_t i = 0; i <= all.size(); ++i)
        {
            const char32_t c = i < all.size() ? all[i] : U' ';
            const bool breaks = c == U' ' || c == U'\n' || c == U'\r' || c == U'\t';
            if (! breaks && ! isRestMark (c))
                continue;
            if (i > tokenStart)
                wordToken (all.substr (tokenStart, i - tokenStart));
            // The rest is appended after the token that precedes the mark, so the slot order
            // follows the text.
            if (isRestMark (c))
                appendRest();
            tokenStart = i + 1;
        }
    }

private:
    void appendRest() noexcept
    {
        if (out.slotCount < kMaxSlots)
            out.slots[out.slotCount++] = PhraseSlot { -1, 0, 0 };
    }

    void wordToken (std::u32string_view token)
    {
        // A token of only white space produces no word, syllable or slot.
        if (isBlank (token))
            return;

        TokenMarks marks;
        bool hard = false;
        int tildes = 0;
        clean.clear();
        for (auto c : token)
        {
            // Marks count wherever they sit in the token: "!ja" and "ja!" are both hard.
            hard = hard || c == U'!';
            marks.stutter = marks.stutter || c == U'*';
            marks.question = marks.question || c == U'?';
            // Each tilde adds one step of stretch: "la~~" holds for 2 extra steps.
            tildes += c == U'~' ? 1 : 0;
            if (! isStrippedChar (c))
                clean.push_back (c);
        }

        bool unchangedByUpper = true;
        bool changedByLower = false;
        for (auto c : clean)
        {
            unchangedByUpper = unchangedByUpper && upperChar (c) == c;
            changedByLower = changedByLower || lowerChar (c) != c;
        }
        // In mixed-case text, "OK" counts as stressed. "A" (too short) and "42" (digits have no
        // lower-case form) do not.
        const bool capitalWord = mixedCase && clean.size() >= 2 && unchangedByUpper && changedByLower;

        for (auto& c : clean)
            c = lowerChar (c);
        g2p::digitsToWords (clean, english, spelled);
        // When spelling-out leaves nothing, the token is dropped before its "?" rest is added.
        if (spelled.empty())
            return;

        marks.stress = hard || capitalWord;
        marks.stretch = std::min (tildes, kMaxStretch);

        words.clear();
        std::u32string_view all (spelled);
        size_t start = 0;
        // Spelled-out digits can produce several space-separated words from one token.
        for (size_t i = 0; i <= all.size(); ++i)
        {
            if (i < all.size() && all[i] != U' ')
                continue;
            const auto word = all.substr (start, i - start);
            if (! word.empty() && ! isBlank (word))
                words.push_back (word);
            start = i + 1;
        }

        const int numWords = static_cast<int> (words.size());
        for (int q = 0; q < numWords; ++q)
        {
            sounds.clear();
            if (english)
                g2p::english (words[static_cast<size_t> (q)], sounds);
            else
                g2p::swedish (words[static_cast<size_t> (q)], sounds);
            // Every word shares the token's marks; stretch lands only on the last syllable of the
            // last word.
            storeWord (words[static_cast<size_t> (q)], marks, q == numWords - 1);
        }

        if (marks.question)
            appendRest();
    }

    void storeWord (std::u32string_view word, const TokenMarks& marks, bool lastWordOfToken)
    {
        const int m = sounds.size();
        if (m == 0)
            return; // no character made a sound: no word index, no syllables

        // The word index advances even when the syllable store is full, so indices stay aligned
        // with the words of the text.
        const int wordIndex = out.wordCount++;
        if (out.syllableCount >= kMaxSyllables)
            return;

        // Nuclei: vowels that are not diphthong tails. Without any, the word is one syllable.
        nuclei.clear();
        for (int p = 0; p < m; ++p)
            if (isVowelPhoneme (sounds.phonemes[static_cast<size_t> (p)]) && ! sounds.tails[static_cast<size_t> (p)])
                nuclei.push_back (p);
        // A word without a vowel phoneme becomes one syllable that starts at phoneme 0.
        if (nuclei.empty())
            nuclei.push_back (0);

        const int numSyllables = static_cast<int> (nuclei.size());
        // starts[k] is the first phoneme of syllable k, and the final entry m closes the last one.
        starts.assign (1, 0);
        for (int k = 1; k < numSyllables; ++k)
        {
            // Starts after the previous nucleus and its diphthong tails. For a-n-t-a, the nuclei
            // are 0 and 3 and j is 1, giving 2 consonants, so the syllables are "an" and "ta". For
            // a-n-a there is 1 consonant, giving "a" and "na".
            int j = nuclei[static_cast<size_t> (k - 1)] + 1;
            while (j < m && sounds.tails[static_cast<size_t> (j)])
                ++j;
            const int consonantsBetween = nuclei[static_cast<size_t> (k)] - j;
            // Two or more: the first closes the syllable before, the rest open this one.
            starts.push_back (consonantsBetween >= 2 ? j + 1 : j);
        }
        starts.push_back (m);

        for (int k = 0; k < numSyllables; ++k)
        {
            if (out.syllableCount >= kMaxSyllables)
                return;

            const bool first = k == 0;
            const bool last = k == numSyllables - 1;
            const int index = out.syllableCount;
            // numPhonemes is counted up from the zero that makeEmptyPhrase wrote, so a Phrase must
            // be emptied before it is parsed again.
            auto& syl = out.syllables[index];
            syl.wordIndex = static_cast<int16_t> (wordIndex);
            syl.wordStart = first ? 1 : 0;
            syl.wordEnd = last ? 1 : 0;
            syl.hard = (first && marks.stress) ? 1 : 0;
            syl.question = (last && marks.question) ? 1 : 0;

            bool haveNucleus = false;
            // Phonemes beyond 12 are dropped from the syllable.
            for (int p = starts[static_cast<size_t> (k)]; p < starts[static_cast<size_t> (k + 1)] && syl.numPhonemes < kMaxPhonemesPerSyllable; ++p)
            {
                const auto row = sounds.phonemes[static_cast<size_t> (p)];
                if (! haveNucleus && isVowelPhoneme (row))
                {
                    // Holds the position within the syllable, and stays 0 when the syllable has no
                    // vowel.
                    syl.nucleus = syl.numPhonemes;
                    haveNucleus = true;
                }
                syl.phonemes[syl.numPhonemes] = row;
                syl.marks[syl.numPhonemes] = sounds.marks[static_cast<size_t> (p)];
                ++syl.numPhonemes;
            }

            if (labels != nullptr)
                labels->texts.add (labelOf (word, k, last));

            // When the slots are full, the syllable is still stored and counted but is never
            // scheduled.
            if (out.slotCount < kMaxSlots)
            {
                auto& slot = out.slots[out.slotCount++];
                slot.syllable = static_cast<int16_t> (index);
                slot.stutter = (first && marks.stutter) ? 1 : 0;
                slot.stretch = static_cast<uint8_t> ((last && lastWordOfToken) ? marks.stretch : 0);
            }
            ++out.syllableCount;
        }
    }

    // The letters from the one that made the syllable's first phoneme up to the one that made
    // the next syllable's first phoneme, so silent letters stay with the syllable they sit in.
    juce::String labelOf (std::u32string_view word, int k, bool last) const
    {
        const int n = static_cast<int> (word.size());
        // charIndices maps a phoneme to the letter that made it. The clamp keeps a start index
        // past the word inside it.
        const int a = std::min (sounds.charIndices[static_cast<size_t> (starts[static_cast<size_t> (k)])], n);
        int b = last ? n : sounds.charIndices[static_cast<size_t> (starts[static_cast<size_t> (k + 1)])];
        // A label always spans at least one letter when the word has room. For example, if two
        // syllables start at the same letter, the first still takes that letter.
        b = std::min (std::max (b, a + 1), n);
        std::u32string text (word.substr (static_cast<size_t> (a), static_cast<size_t> (std::max (0, b - a))));
        for (auto& c : text)
            c = upperChar (c);
        return fromUtf32 (text);
    }

    const bool english;
    Phrase& out;
    PhraseLabels* const labels;
    // Set once per text by run and read by every wordToken.
    bool mixedCase = false;

    // Working storage reused across tokens, so a long text allocates only while these grow.
    std::u32string clean;
    std::u32string spelled;
    std::vector<std::u32string_view> words;
    g2p::Out sounds;
    std::vector<int> nuclei;
    std::vector<int> starts;
};
} // namespace

void parsePhrase (const juce::String& text, bool english, Phrase& out, PhraseLabels* labels)
{
    // Starting empty means that text with no words yields zero counts and only rest slots.
    makeEmptyPhrase (out);
    if (labels != nullptr)
        labels->texts.clear();

    Parser parser (english, out, labels);
    parser.run (toUtf32 (text));
}
} // namespace borvinge
