#include "processor/ValueText.h"

#include "engine/MathUtil.h"

#include <cmath>
#include <cstring>
#include <string>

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

// Leading number of a text: sign, digits, one decimal separator (a point, or the Swedish comma).
struct TypedNumber
{
    double value = 0.0;
    int decimals = 0;
    juce::juce_wchar sign = 0;
    juce::String rest;
};

bool leadingNumber (const juce::String& text, TypedNumber& number)
{
    const auto s = text.trim();
    int i = 0;
    const int n = s.length();
    if (i < n && (s[i] == '+' || s[i] == '-'))
        number.sign = s[i++];
    const int digitsStart = i;
    int separatorAt = -1;
    for (; i < n; ++i)
    {
        if ((s[i] == '.' || s[i] == ',') && separatorAt < 0)
            separatorAt = i;
        else if (! juce::CharacterFunctions::isDigit (s[i]))
            break;
    }
    if (i == digitsStart || (i == digitsStart + 1 && separatorAt == digitsStart))
        return false;
    number.value = s.substring (0, i).replaceCharacter (',', '.').getDoubleValue();
    number.decimals = separatorAt < 0 ? 0 : i - separatorAt - 1;
    number.rest = s.substring (i).trim();
    return std::isfinite (number.value);
}

// The text's bytes without the malformed UTF-8 sequences in them. The framework's string
// functions assume valid UTF-8: behind a lead byte whose continuation bytes are missing they step
// over the terminating zero and read past the string.
juce::String withValidUtf8 (const juce::String& text)
{
    const char* bytes = text.toRawUTF8();
    const size_t numBytes = std::strlen (bytes);
    std::string kept;
    kept.reserve (numBytes);
    for (size_t i = 0; i < numBytes;)
    {
        const auto lead = static_cast<unsigned char> (bytes[i]);
        const size_t length = lead < 0x80 ? 1 : (lead & 0xe0) == 0xc0 ? 2 : (lead & 0xf0) == 0xe0 ? 3 : (lead & 0xf8) == 0xf0 ? 4 : 0;
        bool complete = length > 0 && i + length <= numBytes;
        for (size_t k = 1; complete && k < length; ++k)
            complete = (static_cast<unsigned char> (bytes[i + k]) & 0xc0) == 0x80;
        if (complete)
            kept.append (bytes + i, length);
        i += complete ? length : 1;
    }
    return juce::String (juce::CharPointer_UTF8 (kept.data()), juce::CharPointer_UTF8 (kept.data() + kept.size()));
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
        if (v < 10.0f)
            return fixed (v, 2) + " Hz";
        // The change to kHz follows the number the hertz text would show, not the raw value: 1000
        // comes back from the parameter's normalise round trip as 999.99994, which the short form
        // writes as "1000" and which reads back as the same value as "1.0 kHz".
        const auto hz = shortForm (v);
        if (hz.getDoubleValue() < 1000.0)
            return hz + " Hz";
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

    const auto trimmed = withValidUtf8 (text).trim();
    if (unitIs (row, "note"))
    {
        float note = 0.0f;
        if (parseNoteName (trimmed, note))
            return clampToRow (note);
    }

    TypedNumber number;
    if (! leadingNumber (trimmed, number))
        return row.def;
    const auto unit = number.rest.toLowerCase();
    double v = number.value;
    // A signed zero ("+0.0 dB") names a value just beside zero: the sign shown is that of the
    // value before rounding. It reads as a quarter of its last digit on that side, so it shows
    // the same text again.
    if (v == 0.0 && number.sign != 0)
        v = (number.sign == '-' ? -0.25 : 0.25) * std::pow (10.0, -number.decimals);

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
