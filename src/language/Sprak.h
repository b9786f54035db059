#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_data_structures/juce_data_structures.h>

#include <string>
#include <unordered_map>

// The interface language. Every fixed text of the editor is written in Swedish; this namespace
// turns it into English when the interface is English. Message thread only.
namespace sprak
{
// One row of the translation table: the Swedish text exactly as the code passes it (or without
// its outer blanks) and its English form. Both are UTF-8.
struct Rad
{
    const char* sv;
    const char* en;
};

constexpr int kOrdlistaRader = 175;
extern const Rad kOrdlista[kOrdlistaRader];

// True means an English interface. Starts as the computer's language; the editor sets it.
bool& lage();
// False until the editor has decided the language; while false nothing is translated.
bool& laddat();

// The table hashed by its Swedish bytes; built on first use, never changed afterwards.
const std::unordered_map<std::string, const char*>& karta();

// The English form of `s` when the interface is English and a row matches the whole text, or the
// text without its outer white space (which then stays around the English text); otherwise `s`.
juce::String tr (const juce::String& s);
// The same for a UTF-8 literal, so call sites can pass Swedish text directly.
juce::String tr (const char* utf8);

// Translates, in place, the shown texts of `root` and of every component below it. Component
// names are never touched.
void oversattAllt (juce::Component& root);

// True when the computer's language is Swedish.
bool svenskDator();

// Options of the interface-language settings file.
juce::PropertiesFile::Options installningar();

// The interface language the settings file asks for, or the computer's language when it holds
// none: true means English. Reads only; never writes the file.
bool valjSprak();
// Stores the choice in the settings file at once (nothing is reported when writing fails).
void sparaSprak (bool engelska);
} // namespace sprak
