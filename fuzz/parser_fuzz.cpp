// libFuzzer target: any bytes, read as a typed text, must parse into a sound phrase in both
// languages, and the labels must never change the record.

#include "PhraseInvariants.h"

#include "engine/PhraseParser.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // A terminated copy: the UTF-8 decoder may look past a truncated character's lead byte, and
    // must find the terminator there rather than the end of the fuzzer's buffer.
    const std::string bytes (reinterpret_cast<const char*> (data), size);
    const juce::String text (juce::CharPointer_UTF8 (bytes.c_str()), juce::CharPointer_UTF8 (bytes.c_str() + bytes.size()));

    static auto withLabels = std::make_unique<borvinge::Phrase>();
    static auto without = std::make_unique<borvinge::Phrase>();
    borvinge::PhraseLabels labels;

    for (bool english : { false, true })
    {
        borvinge::parsePhrase (text, english, *withLabels, &labels);
        const auto fault = borvinge::testing::phraseFault (*withLabels, &labels);
        if (! fault.empty())
        {
            std::fprintf (stderr, "phrase fault (%s): %s\n", english ? "English" : "Swedish", fault.c_str());
            std::abort();
        }

        borvinge::parsePhrase (text, english, *without, nullptr);
        if (std::memcmp (withLabels.get(), without.get(), sizeof (borvinge::Phrase)) != 0)
        {
            std::fprintf (stderr, "labels changed the record (%s)\n", english ? "English" : "Swedish");
            std::abort();
        }
    }
    return 0;
}
