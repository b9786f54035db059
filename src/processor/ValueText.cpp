#include "processor/ValueText.h"

#include "engine/MathUtil.h"

#include <cmath>

namespace borvinge
{
namespace
{
juce::String fixed (float v, int decimals) { return juce::String (static_cast<double> (v), decimals); }
juce::String shortForm (float v) { return juce::String (static_cast<double> (v)); }
juce::String whole (float v) { return juce::String (roundHalfAwayToInt (v)); }
juce::String plusIfPositive (float v) { return v > 0.0f ? juce::String ("+") : juce::String(); }
bool unitIs (const ParamDef& row, const char* code) { return std::strcmp (row.unit, code) == 0; }

constexpr const char* kSharpNames[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

// Pitch class of a note letter (C = 0), or -1.
int letterPitchClass (juce::juce_wchar c)
{
    switch (juce::CharacterFunctions::toUpperCase (c))
    {
        case 'C': return 0;
        case 'D': return 2;
        case 'E': return 4;
        case 'F': return 5;
        case 'G': return 7;
        case 'A': return 9;
        case 'B': return 11;
        default: return -1;
    }
}

// "C3", "c#2", "Db4", "F#-1" -> MIDI note (60 = C3); false when the text is no note name.
bool parseNoteName (const juce::String& text, float& note)
{
    auto p = text.getCharPointer();
    const int pc = letterPitchClass (*p);
    if (pc < 0)
        return false;
    ++p;
    int accidental = 0;
    if (*p == '#') { accidental = 1; ++p; }
    else if (*p == 'b') { accidental = -1; ++p; }
    const juce::String rest = juce::String (p).trim();
    if (! rest.containsOnly ("-0123456789") || rest.isEmpty() || rest.getLastCharacter() == '-')
        return false;
    note = static_cast<float> ((rest.getIntValue() + 2) * 12 + pc + accidental);
    return true;
}

// Leading number of a text (sign, digits, one point); false when it has none.
bool leadingNumber (const juce::String& text, double& value, juce::String& rest)
{
    const auto s = text.trim();
    int i = 0;
    const int n = s.length();
    if (i < n && (s[i] == '+' || s[i] == '-'))
        ++i;
    const int digitsStart = i;
    bool point = false;
    for (; i < n; ++i)
    {
        if (s[i] == '.' && ! point)
            point = true;
        else if (! juce::CharacterFunctions::isDigit (s[i]))
            break;
    }
    if (i == digitsStart || (i == digitsStart + 1 && s[digitsStart] == '.'))
        return false;
    value = s.substring (0, i).getDoubleValue();
    rest = s.substring (i).trim();
    return std::isfinite (value);
}
} // namespace

juce::String noteName (int note)
{
    const int n = juce::jmax (0, note);
    return juce::String (kSharpNames[n % 12]) + juce::String (n / 12 - 2);
}

juce::String formatValue (const ParamDef& row, float v)
{
    if (unitIs (row, "Hz"))
    {
        if (v < 1000.0f)
            return (v < 10.0f ? fixed (v, 2) : shortForm (v)) + " Hz";
        return fixed (v / 1000.0f, 1) + " kHz";
    }
    if (unitIs (row, "s"))
        return v < 1.0f ? whole (v * 1000.0f) + " ms" : fixed (v, 2) + " s";
    if (unitIs (row, "ms"))
        return whole (v) + " ms";
    if (unitIs (row, "dB"))
        return plusIfPositive (v) + fixed (v, 1) + " dB";
    if (unitIs (row, "c"))
        return whole (v) + " c";
    if (unitIs (row, "st"))
        return plusIfPositive (v) + fixed (v, 1) + " st";
    if (unitIs (row, "x"))
        return fixed (v, 2) + "x";
    if (unitIs (row, "note"))
        return noteName (roundHalfAwayToInt (v));

    if (row.kind == Int)
        return (row.min < 0.0f ? plusIfPositive (v) : juce::String()) + whole (v);
    if (row.min < 0.0f)
        return plusIfPositive (v) + whole (v * 100.0f) + " %";
    const float percent = ((v - row.min) / (row.max - row.min)) * 100.0f;
    return whole (percent) + " %";
}

float parseValue (const ParamDef& row, const juce::String& text)
{
    const auto clampToRow = [&row] (double v)
    { return static_cast<float> (juce::jlimit (static_cast<double> (row.min), static_cast<double> (row.max), v)); };

    const auto trimmed = text.trim();
    if (unitIs (row, "note"))
    {
        float note = 0.0f;
        if (parseNoteName (trimmed, note))
            return clampToRow (note);
    }

    double v = 0.0;
    juce::String unit;
    if (! leadingNumber (trimmed, v, unit))
        return row.def;
    unit = unit.toLowerCase();

    if (unitIs (row, "Hz"))
        return clampToRow (unit.startsWith ("k") ? v * 1000.0 : v);
    if (unitIs (row, "s"))
        // The control shows milliseconds below one second; a bare number is read the same way.
        return clampToRow ((unit == "s" || unit == "sec") ? v : v / 1000.0);
    if (unitIs (row, "ms"))
        return clampToRow (unit == "s" ? v * 1000.0 : v);
    if (row.unit[0] != 0 || row.kind == Int)
        return clampToRow (v); // dB, st, c, x, note number and plain integers
    if (row.min < 0.0f)
        return clampToRow (v / 100.0);
    return clampToRow (row.min + (v / 100.0) * (row.max - row.min));
}
} // namespace borvinge
