#pragma once

#include "engine/Phrase.h"

#include <juce_core/juce_core.h>

namespace borvinge
{
// Turns a typed text into a phrase: rests, marks, number words, letter-to-sound rules of the
// chosen language, syllables and rhythm slots. When `labels` is given, its texts become one
// upper-case display text per syllable. Accepts any text; the capacities of the record are
// silent limits. Message thread only: it allocates.
void parsePhrase (const juce::String& text, bool english, Phrase& out, PhraseLabels* labels);
} // namespace borvinge
