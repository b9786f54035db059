#pragma once

#include <juce_core/juce_core.h>

namespace borvinge
{
// Upper and lower case without the process locale. The framework's case functions go through
// towupper/towlower, and a plug-in runs in the "C" locale, where å, ä, ö, é and ü have no case;
// a text's case would then decide how it sounds. This map covers ASCII and the Latin-1 letters
// (plus ÿ/Ÿ, whose upper case lies just outside Latin-1); every other character has no case.
constexpr char32_t upperChar (char32_t c) noexcept
{
    if (c >= U'a' && c <= U'z')
        return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) // à..þ without ÷
        return c - 32;
    if (c == 0xFF) // ÿ
        return 0x178;
    return c;
}

constexpr char32_t lowerChar (char32_t c) noexcept
{
    if (c >= U'A' && c <= U'Z')
        return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) // À..Þ without ×
        return c + 32;
    if (c == 0x178) // Ÿ
        return 0xFF;
    return c;
}

juce::String upperCase (const juce::String& text);
juce::String lowerCase (const juce::String& text);
} // namespace borvinge
