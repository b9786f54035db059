#pragma once

#include "engine/ParamTable.h"

#include <juce_core/juce_core.h>

namespace borvinge
{
// Value text of a Float or Int row for a plain value, chosen by the row's unit code.
juce::String formatValue (const ParamDef& row, float value);

// Sharp note name with octave, note 60 = "C3".
juce::String noteName (int note);

// Inverse of formatValue: what a user types into a host's value field. Accepts the shown text
// and its variants (unit optional, "kHz", "ms", "%", note names with sharps or flats, a leading
// "+", a decimal comma); a number without a unit is read in the unit the row shows. Any shown
// text reads back to a value that shows the same text. Text that holds no number gives the row's
// default, and malformed UTF-8 is read without its malformed bytes. The result is clamped to the
// row's range.
float parseValue (const ParamDef& row, const juce::String& text);
} // namespace borvinge
