#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <string_view>

namespace borvinge
{
// The parser works on whole code points: one array element per character, so positions in a
// word are character positions and every scan is a plain index walk.
inline std::u32string toUtf32 (const juce::String& text)
{
    std::u32string out;
    out.reserve (static_cast<size_t> (text.length()));
    auto p = text.getCharPointer();
    while (auto c = p.getAndAdvance())
        out.push_back (static_cast<char32_t> (c));
    return out;
}

inline juce::String fromUtf32 (std::u32string_view chars)
{
    if (chars.empty())
        return {};
    static_assert (sizeof (juce::CharPointer_UTF32::CharType) == sizeof (char32_t));
    const auto* begin = reinterpret_cast<const juce::CharPointer_UTF32::CharType*> (chars.data());
    return juce::String (juce::CharPointer_UTF32 (begin), juce::CharPointer_UTF32 (begin + chars.size()));
}

// Blank, tab, line feed, vertical tab, form feed and carriage return: what counts as white space
// in the "C" locale, fixed here so that no locale a host may set changes how a text is read.
constexpr bool isWhiteSpace (char32_t c) noexcept
{
    return c == U' ' || (c >= 9 && c <= 13);
}
} // namespace borvinge
