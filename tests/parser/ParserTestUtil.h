#pragma once

#include "PhraseInvariants.h"

#include "engine/G2p.h"
#include "engine/PhraseParser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace borvinge::testing
{
inline juce::String utf8 (const char* s) { return juce::String::fromUTF8 (s); }

// "row/mark@index", with "t" after the mark for a diphthong tail, one entry per phoneme.
inline std::string describe (const g2p::Out& out)
{
    std::string s;
    for (int i = 0; i < out.size(); ++i)
    {
        const auto at = static_cast<size_t> (i);
        if (! s.empty())
            s += ' ';
        s += std::to_string (out.phonemes[at]) + '/' + std::to_string (out.marks[at]) + (out.tails[at] ? "t" : "")
             + '@' + std::to_string (out.charIndices[at]);
    }
    return s;
}

// A parsed text: the record (on the heap, it is large) with the labels of the same parse.
struct Parsed
{
    std::unique_ptr<Phrase> phrase = std::make_unique<Phrase>();
    PhraseLabels labels;

    const Phrase& operator*() const { return *phrase; }
    const Phrase* operator->() const { return phrase.get(); }
};

inline Parsed parse (const juce::String& text, bool english = false)
{
    Parsed p;
    parsePhrase (text, english, *p.phrase, &p.labels);
    return p;
}

inline Parsed parse (const char* utf8Text, bool english = false) { return parse (utf8 (utf8Text), english); }

inline ::testing::AssertionResult isSound (const Parsed& p)
{
    const auto fault = phraseFault (*p.phrase, &p.labels);
    if (fault.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << fault;
}

// The slots in playing order: "_" for a rest, else the syllable's label followed by "!" (hard),
// "?" (question), "*" (stutter) and "~n" (stretch) where set.
inline std::string describeSlots (const Parsed& p)
{
    std::string s;
    for (int i = 0; i < p->slotCount; ++i)
    {
        if (! s.empty())
            s += ' ';
        const auto& slot = p->slots[i];
        if (slot.syllable < 0)
        {
            s += '_';
            continue;
        }
        const auto& syl = p->syllables[slot.syllable];
        s += p.labels.texts[slot.syllable].toStdString();
        if (syl.hard) s += '!';
        if (syl.question) s += '?';
        if (slot.stutter) s += '*';
        if (slot.stretch) s += '~' + std::to_string (slot.stretch);
    }
    return s;
}

// Phonemes of one syllable as "row/mark" entries.
inline std::string describeSyllable (const Phrase& p, int index)
{
    std::string s;
    const auto& syl = p.syllables[index];
    for (int k = 0; k < syl.numPhonemes; ++k)
    {
        if (! s.empty())
            s += ' ';
        s += std::to_string (syl.phonemes[k]) + '/' + std::to_string (syl.marks[k]);
    }
    return s;
}
} // namespace borvinge::testing
