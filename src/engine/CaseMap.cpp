/*
 * Maps the case of a whole string by converting it to code points, applying upperChar or lowerChar
 * to each, and converting back.
 */
#include "engine/CaseMap.h"

#include "engine/TextUtf32.h"

namespace borvinge
{
namespace
{
template <typename Map>
juce::String mapCase (const juce::String& text, Map map)
{
    auto chars = toUtf32 (text);
    for (auto& c : chars)
        c = map (c);
    return fromUtf32 (chars);
}
} // namespace

juce::String upperCase (const juce::String& text) { return mapCase (text, upperChar); }
juce::String lowerCase (const juce::String& text) { return mapCase (text, lowerChar); }
} // namespace borvinge
