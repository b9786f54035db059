/*
 * Maps a preset group name to its fixed Swedish one-line description by a linear search of a
 * constant table of UTF-8 pairs.
 */
#include "editor/GroupInfo.h"

namespace borvinge
{
namespace
{
struct GroupDescription
{
    const char* group;       // UTF-8, spelled as in the preset bank
    const char* description; // UTF-8
};

// Names are compared exactly, so a name spelled or cased differently from the bank gets no
// description.
constexpr GroupDescription kDescriptions[] = {
    { "ROBOT",    "Raka, kalla maskinröster" },
    { "VOCODER",  "Klassisk vocoder, 80-tal till nu" },
    { "TALKBOX",  "Gummiaktig talkbox, funk och house" },
    { "AUTOTUNE", "Hård autotune och trappiga toner" },
    { "KÖR",      "Körer, ackord och katedraler" },
    { "MEGAFON",  "Megafon, telefon, radio och plåtrör" },
    { "SPÖKE",    "Viskningar, andning och spöken" },
    { "MONSTER",  "Monster, jättar och chipmunks" },
    { "CHIP",     "Gamla datorröster och 8-bit" },
    { "RAVE",     "Rave-rop, stamning och vocoder-stabs" },
    { "ACID",     "Syra, wah-munnar och resonans" },
    { "FRYS",     "Långa ord, korn och ytor" },
};
} // namespace

juce::String groupInfo (const juce::String& group)
{
    // Each row's name is decoded from UTF-8 for its comparison; the first match wins, and no match
    // returns an empty string.
    for (const auto& row : kDescriptions)
        if (group == juce::String::fromUTF8 (row.group))
            return juce::String::fromUTF8 (row.description);
    return {};
}
} // namespace borvinge
