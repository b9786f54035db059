#include "LanguageTestSupport.h"

#include "engine/ParamTable.h"

#include <set>

TEST (Ordlista, RowsAreUniqueTrimmedAndComplete)
{
    std::set<std::string> swedish;
    for (const auto& rad : sprak::kOrdlista)
    {
        ASSERT_NE (rad.sv, nullptr);
        ASSERT_NE (rad.en, nullptr);
        const auto sv = u (rad.sv);
        EXPECT_FALSE (sv.isEmpty());
        EXPECT_FALSE (u (rad.en).isEmpty()) << rad.sv;
        EXPECT_EQ (sv, sv.trim()) << "stored with outer blanks: " << rad.sv;
        EXPECT_TRUE (swedish.insert (rad.sv).second) << "two rows share " << rad.sv;
    }
    EXPECT_EQ (sprak::karta().size(), (size_t) sprak::kOrdlistaRader);

    // An English text that is itself a Swedish key would translate twice when a component tree
    // is translated again (a combo box's own label after its items, for example).
    for (const auto& rad : sprak::kOrdlista)
        EXPECT_EQ (sprak::karta().count (rad.en), 0u) << rad.en;
}

TEST (Ordlista, EveryParameterTextHasARowExceptTheSharedNames)
{
    // Names that read the same in both languages.
    const std::set<std::string> untranslated {
        "AUTOTUNE", "VIBRATO", "FORMANT", "RING", "SHIMMER",
        "Svenska", "English", "Sus4", "Text", "Vocoder", "Telefon", "Radio",
        "1/2", "1/4", "1/8", "1/16", "1/32", "3/16", "1/8 T", "1/16 T", "1/4 T"
    };
    const auto* defs = borvinge::paramDefs();
    for (int i = 0; i < borvinge::kNumParams; ++i)
    {
        const auto& def = defs[i];
        if (untranslated.count (def.label) == 0)
            EXPECT_EQ (sprak::karta().count (def.label), 1u) << def.label;
        else
            EXPECT_EQ (sprak::karta().count (def.label), 0u) << def.label;
        for (int c = 0; c < def.numChoices; ++c)
        {
            if (untranslated.count (def.choices[c]) == 0)
                EXPECT_EQ (sprak::karta().count (def.choices[c]), 1u) << def.choices[c];
            else
                EXPECT_EQ (sprak::karta().count (def.choices[c]), 0u) << def.choices[c];
        }
    }
}

TEST (Tr, EnglishCases)
{
    const LanguageScope scope (true, true);
    struct Case { const char* in; const char* out; } cases[] = {
        // Whole-text rows.
        { "RYTM", "RHYTHM" },
        { "AV", "OFF" },
        { "Av", "Off" },
        { "BAND", "TAPE" },
        { "BAND-RYTM", "BAND RHYTHM" },
        { "NIVÅ · VENTIL", "LEVEL · VENTIL" },
        { "Plåtrör", "Tin pipe" },
        { "Skriv text. Tecken:  -  paus   *  stamning   ~  dra ut   !  hårt   ?  fråga",
          "Type text. Signs:  -  pause   *  stutter   ~  stretch   !  hard   ?  question" },
        { "Byggt i ett båtvarv.", "Built in a boatyard." },
        // Trimmed rows: the white space around the text stays exactly as it was.
        { "Slumpat ljud · ", "Random sound · " },
        { "  KÖR", "  CHOIR" },
        { "\n\tÅNGRA \n", "\n\tUNDO \n" },
        { " står för trumman som växlar: en rytm som byter skepnad men aldrig tappar takten.",
          " stands for the drum that shifts: a rhythm that changes shape but never loses the beat." },
        // No row: unchanged.
        { "  ·  ", "  ·  " },
        { "   ", "   " },
        { "", "" },
        { "Telefon", "Telefon" },
        { "BORVINGE", "BORVINGE" },
        { "Raka, kalla maskinröster", "Raka, kalla maskinröster" },
        // No case folding and no partial match.
        { "rytm", "rytm" },
        { "Rytm", "Rytm" },
        { "RYTM 2", "RYTM 2" },
        { "205 ljud", "205 ljud" },
        { "Slumpat ljud · ROBOT", "Slumpat ljud · ROBOT" },
        { "KÖR KÖR", "KÖR KÖR" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (sprak::tr (u (c.in)), u (c.out)) << c.in;

    // Long white space around a row's text, and text beyond the basic plane.
    const auto blanks = juce::String::repeatedString (" ", 200000);
    EXPECT_EQ (sprak::tr (blanks + "RYTM\n"), blanks + "RHYTHM\n");
    EXPECT_EQ (sprak::tr (u ("\xf0\x9f\x98\x80 RYTM ")), u ("\xf0\x9f\x98\x80 RYTM "));
    EXPECT_EQ (sprak::tr (u (" \xc2\xa0RYTM")), u (" \xc2\xa0RYTM")); // a no-break space is not a blank

    // The literal overload reads UTF-8 and survives a null pointer.
    EXPECT_EQ (sprak::tr ("KÖR-NIVÅ"), "CHOIR LEVEL");
    EXPECT_EQ (sprak::tr ((const char*) nullptr), juce::String());
}

TEST (Tr, SwedishOrUnsetLanguageChangesNothing)
{
    for (const auto& [loaded, english] : { std::pair { true, false }, std::pair { false, true }, std::pair { false, false } })
    {
        const LanguageScope scope (loaded, english);
        for (const char* text : { "RYTM", "Slumpat ljud · ", "ÅNGRA", "Telefon" })
            EXPECT_EQ (sprak::tr (u (text)), u (text)) << text << " loaded " << loaded << " english " << english;
    }
}
