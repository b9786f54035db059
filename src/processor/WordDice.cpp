#include "processor/PluginProcessor.h"

#include "engine/CaseMap.h"

namespace
{
template <size_t N>
juce::String pick (const char* const (&list)[N], juce::Random& random)
{
    return juce::String::fromUTF8 (list[static_cast<size_t> (random.nextInt (static_cast<int> (N)))]);
}
} // namespace

juce::String BorvingeProcessor::randomText()
{
    // Openings, verbs and endings (UTF-8). Their order is part of the dice: the same seed gives
    // the same phrase.
    static constexpr const char* sv1[] = { "känn", "mer", "hela", "maskinen", "basen", "natten",
                                           "hallen", "kajen", "skiftet", "ljuset", "pulsen", "systemet",
                                           "stålet", "rytmen", "varvet", "signalen", "ånga", "betong",
                                           "syra", "eko" };
    static constexpr const char* sv2[] = { "lever", "brinner", "startar", "ropar", "svänger", "andas",
                                           "kallar", "faller", "stiger", "pumpar", "dansar", "vaknar" };
    static constexpr const char* sv3[] = { "nu", "igen", "hela natten", "i hallen", "på kajen",
                                           "för evigt", "baklänges", "tillsammans", "i mörkret", "i takt" };
    static constexpr const char* en1[] = { "the machine", "the bass", "the night", "the signal", "the system",
                                           "the body", "the rhythm", "the steel", "the pulse", "the acid" };
    static constexpr const char* en2[] = { "is alive", "takes control", "is calling", "keeps moving",
                                           "never stops", "breaks down", "goes deeper", "comes back" };
    static constexpr const char* en3[] = { "now", "again", "all night", "tonight", "forever", "in the dark",
                                           "on the floor", "together" };

    // The lists follow the language the text is read in, not the interface's.
    const bool english = rawValue (borvinge::row::lang) > 0.5f;

    // One draw per statement: the order of the draws is fixed.
    juce::String s = english ? pick (en1, random) : pick (sv1, random);
    s << " " << (english ? pick (en2, random) : pick (sv2, random));

    if (random.nextBool())
        s << " - " << (english ? pick (en3, random) : pick (sv3, random));

    switch (random.nextInt (4))
    {
        // The locale-free map: the framework's own upper case leaves å, ä and ö as they are.
        case 0: s = borvinge::upperCase (s); break;
        case 1: s = s.replaceFirstOccurrenceOf (" ", "* "); break; // stutter on the first word
        case 2: s << "~~"; break;                                  // stretch the last word
        default: break;
    }
    return s;
}
