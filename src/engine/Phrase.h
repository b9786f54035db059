#pragma once

#include <juce_core/juce_core.h>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace borvinge
{
constexpr int kMaxSyllables = 192;
constexpr int kMaxPhonemesPerSyllable = 12;
constexpr int kMaxSlots = 320;

// Length mark of a phoneme.
enum PhonemeMark : uint8_t { markNormal = 0, markLong = 1, markShort = 2 };

struct Syllable
{
    uint8_t phonemes[kMaxPhonemesPerSyllable]; // rows of the phoneme table, in speaking order
    uint8_t marks[kMaxPhonemesPerSyllable];    // PhonemeMark per phoneme
    uint8_t numPhonemes;                       // 1..12 for a used syllable
    uint8_t nucleus;                           // position of the first vowel, 0 when none
    int16_t wordIndex;
    uint8_t hard;      // opens a word marked with "!" or written in capitals
    uint8_t wordStart;
    uint8_t wordEnd;
    uint8_t question;  // ends a word marked with "?"
};

struct PhraseSlot
{
    int16_t syllable; // -1 = rest
    uint8_t stretch;  // extra steps the syllable is held, 0..7
    uint8_t stutter;  // the token was marked with "*"
};

// The parsed text as one fixed-size record: no pointers and no heap storage, so the audio
// thread adopts a new phrase with a plain copy and never allocates or frees.
struct Phrase
{
    Syllable syllables[kMaxSyllables];
    PhraseSlot slots[kMaxSlots];
    int32_t syllableCount;
    int32_t slotCount;
    int32_t wordCount;
};

static_assert (std::is_trivially_copyable_v<Phrase>, "Phrase must be copyable as bytes");

// Every syllable zero, every slot a rest, all counts 0. Not all-zero bytes: a rest is syllable -1.
inline void makeEmptyPhrase (Phrase& p) noexcept
{
    std::memset (&p, 0, sizeof (Phrase));
    for (auto& s : p.slots)
        s.syllable = -1;
}

// Display text of every syllable of the last parse; message thread only, never copied to audio.
struct PhraseLabels
{
    juce::StringArray texts;
};
} // namespace borvinge
