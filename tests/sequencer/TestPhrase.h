#pragma once

#include "engine/Phrase.h"

namespace seqtest
{
// Marks of one word, as the parser would set them.
struct WordMarks
{
    int stretch = 0;       // extra steps on the word's last syllable
    bool stutter = false;  // repeat mark on the word's first syllable
    bool question = false; // on the word's last syllable
    bool hard = false;     // on the word's first syllable
};

// Fills a phrase by hand: words of a few syllables and rests, in slot order.
class PhraseBuilder
{
public:
    PhraseBuilder() { borvinge::makeEmptyPhrase (phrase); }

    PhraseBuilder& word (int syllables = 1, WordMarks marks = {})
    {
        for (int i = 0; i < syllables; ++i)
        {
            if (phrase.syllableCount >= borvinge::kMaxSyllables || phrase.slotCount >= borvinge::kMaxSlots)
                break;
            const int index = phrase.syllableCount++;
            auto& s = phrase.syllables[index];
            s.numPhonemes = 1;
            s.phonemes[0] = 1;
            s.wordIndex = static_cast<int16_t> (phrase.wordCount);
            s.wordStart = i == 0 ? 1 : 0;
            s.wordEnd = i == syllables - 1 ? 1 : 0;
            s.hard = (i == 0 && marks.hard) ? 1 : 0;
            s.question = (i == syllables - 1 && marks.question) ? 1 : 0;

            auto& slot = phrase.slots[phrase.slotCount++];
            slot.syllable = static_cast<int16_t> (index);
            slot.stretch = static_cast<uint8_t> (i == syllables - 1 ? marks.stretch : 0);
            slot.stutter = (i == 0 && marks.stutter) ? 1 : 0;
        }
        ++phrase.wordCount;
        return *this;
    }

    // `count` one-syllable words.
    PhraseBuilder& words (int count)
    {
        for (int i = 0; i < count; ++i)
            word();
        return *this;
    }

    PhraseBuilder& rest (int count = 1)
    {
        for (int i = 0; i < count && phrase.slotCount < borvinge::kMaxSlots; ++i)
            phrase.slots[phrase.slotCount++] = { -1, 0, 0 };
        return *this;
    }

    const borvinge::Phrase& get() const { return phrase; }

private:
    borvinge::Phrase phrase;
};
} // namespace seqtest
