/*
 * Holds the parameter table that defines every parameter's id, label, kind, range, default, curve
 * centre, unit and choice names, along with lookups by row and by id. The row order is the
 * parameter's identity. It must line up with the row enum in ParamTable.h and with the
 * field-by-field reads in makeParamsFromValues. For a Choice row, the names array, the row's max
 * plus one, and its count must all be the same number.
 */
#include "engine/ParamTable.h"

#include <cstring>

namespace borvinge
{
namespace
{
// Choice names in index order (UTF-8).
constexpr const char* kLangChoices[] = { "Svenska", "English" };
// Index order matches the PlayMode enum in MidiNotes.cpp (takt 0, fras 1, tangent 2), so
// reordering these changes what a MIDI note does.
constexpr const char* kPlayChoices[] = { "Takt", "Fras", "Tangent" };
// Six names, matching max 5 and count 6 in the "rytm" row and the order listed beside
// Params::rytm.
constexpr const char* kRytmChoices[] = { "Rak", "Euklid", "Stamning", "Baklänges", "Slump", "Fråga/svar" };
// Each index maps through kDivBeats in Params.cpp: 1/8 is 0.5 beats, 1/16 is 0.25, 1/8 T is 1/3,
// 1/16 T is 1/6 and 1/32 is 0.125. The default, 1, is 1/16.
constexpr const char* kDivChoices[] = { "1/8", "1/16", "1/8 T", "1/16 T", "1/32" };
// Each index maps through kBars to 0 (free), 1, 2, 4 or 8 bars. The default, 2, gives groups of
// two bars.
constexpr const char* kBarsChoices[] = { "Fri", "1 takt", "2 takter", "4 takter", "8 takter" };
// Same order as the comment on Params::melody.
constexpr const char* kMelodyChoices[] = { "Rak", "Prat", "Arp upp", "Arp ner", "Studs", "Slump" };
// Same order as the comment on Params::scale. Seven names for max 6.
constexpr const char* kScaleChoices[] = { "Moll", "Dur", "Frygisk", "Dorisk", "Pentaton", "Harmonisk", "Kromatisk" };
// Ten names, matching the "kor" row's max of 9 and count of 10.
constexpr const char* kKorChoices[] = { "Av", "Oktav", "Kvint", "Moll", "Dur", "Sus4", "Moll 7", "Kluster", "Oktaver", "Tangenter" };
// Index 1 selects the microphone or track input path.
constexpr const char* kInputChoices[] = { "Text", "Mik / spår" };
// Two entries: Direkt is 0 and Vocoder is 1.
constexpr const char* kRouteChoices[] = { "Direkt", "Vocoder" };
// Params::source keeps this index; 0 is Surr and 4 is Puls.
constexpr const char* kSourceChoices[] = { "Surr", "Fyrkant", "Supersåg", "Brus", "Puls" };
// Each index maps through kFlfoBeats: "4 takter" is 16 beats, so the table counts four beats to a
// bar. The default, 4 ("1/4"), is one beat.
constexpr const char* kFlfodivChoices[] = { "4 takter", "2 takter", "1 takt", "1/2", "1/4", "1/8", "1/16" };
// The table's "tone" row has a count of 5 and a max of 4, matching these names.
constexpr const char* kToneChoices[] = { "Av", "Megafon", "Telefon", "Radio", "Plåtrör" };
// Each index maps through kEkoBeats: 1/8 punkt is 0.75 beats, 1/4 T is 2/3 and 3/16 is 0.375. The
// default, 2, is the dotted eighth.
constexpr const char* kEkodivChoices[] = { "1/16", "1/8", "1/8 punkt", "1/4", "1/4 punkt", "1/8 T", "1/4 T", "3/16" };

// clang-format off
constexpr ParamDef kTable[kNumParams] = {
    //  id          label          kind       min     max     def    centre  unit    choices                count
    { "lang",     "SPRÅK",     Choice,    0.0f,   1.0f,   0.0f,   0.0f, "",     kLangChoices,          2 },
    { "play",     "SPELA",       Choice,    0.0f,   2.0f,   0.0f,   0.0f, "",     kPlayChoices,          3 },
    { "rytm",     "RYTM",        Choice,    0.0f,   5.0f,   0.0f,   0.0f, "",     kRytmChoices,          6 },
    { "div",      "STEG",        Choice,    0.0f,   4.0f,   1.0f,   0.0f, "",     kDivChoices,           5 },
    { "hits",     "TRÄFFAR",   Int,       1.0f,  16.0f,   5.0f,   0.0f, "",     nullptr,               0 },
    { "steps",    "AV",          Int,       2.0f,  16.0f,   8.0f,   0.0f, "",     nullptr,               0 },
    { "bars",     "TAKTER",      Choice,    0.0f,   4.0f,   2.0f,   0.0f, "",     kBarsChoices,          5 },
    { "swing",    "SVÄNG",     Float,     0.0f,   0.6f,   0.0f,   0.0f, "",     nullptr,               0 },
    { "gate",     "LÄNGD",     Float,     0.1f,   1.0f,  0.85f,   0.0f, "",     nullptr,               0 },
    { "stammer",  "STAMNING",    Float,     0.0f,   1.0f,   0.0f,   0.0f, "",     nullptr,               0 },
    { "taltempo", "TALTEMPO",    Float,     0.5f,   2.0f,   1.0f,   1.0f, "x",    nullptr,               0 },
    { "root",     "GRUNDTON",    Int,      24.0f,  84.0f,  48.0f,   0.0f, "note", nullptr,               0 },
    { "melody",   "MELODI",      Choice,    0.0f,   5.0f,   0.0f,   0.0f, "",     kMelodyChoices,        6 },
    { "scale",    "SKALA",       Choice,    0.0f,   6.0f,   0.0f,   0.0f, "",     kScaleChoices,         7 },
    { "autotune", "AUTOTUNE",    Float,     0.0f,   1.0f,   0.0f,   0.0f, "",     nullptr,               0 },
    { "glide",    "GLID",        Float,   0.002f,   0.5f,  0.03f,  0.06f, "s",    nullptr,               0 },
    { "vibrato",  "VIBRATO",     Float,     0.0f,   1.0f,   0.0f,   0.0f, "",     nullptr,               0 },
    { "oct",      "OKTAV",       Int,      -2.0f,   2.0f,   0.0f,   0.0f, "",     nullptr,               0 },
    { "kor",      "KÖR",       Choice,    0.0f,   9.0f,   0.0f,   0.0f, "",     kKorChoices,           10 },
    { "kormix",   "KÖR-NIVÅ",  Float,     0.0f,   1.0f,   0.6f,   0.0f, "",     nullptr,               0 },
    { "spread",   "SVÄV",      Float,     0.0f,  50.0f,  10.0f,   0.0f, "c",    nullptr,               0 },
    { "input",    "INGÅNG",    Choice,    0.0f,   1.0f,   0.0f,   0.0f, "",     kInputChoices,         2 },
    { "route",    "VÄG",       Choice,    0.0f,   1.0f,   0.0f,   0.0f, "",     kRouteChoices,         2 },
    { "source",   "KÄLLA",     Choice,    0.0f,   4.0f,   0.0f,   0.0f, "",     kSourceChoices,        5 },
    { "formant",  "FORMANT",     Float,   -12.0f,  12.0f,   0.0f,   0.0f, "st",   nullptr,               0 },
    { "flfo",     "MUN-LFO",     Float,     0.0f,   1.0f,   0.0f,   0.0f, "",     nullptr,               0 },
    { "flfodiv",  "MUN-TAKT",    Choice,    0.0f,   6.0f,   4.0f,   0.0f, "",     kFlfodivChoices,       7 },
    { "breath",   "ANDNING",     Float,     0.0f,   1.0f,   0.0f,   0.0f, "",     nullptr,               0 },
    { "bright",   "LJUS",        Float,     0.0f,   1.0f,   0.5f,   0.0f, "",     nullptr,               0 },
    { "sharp",    "SKÄRPA",    Float,     0.0f,   1.0f,   0.5f,   0.0f, "",     nullptr,               0 },
    { "bands",    "BAND",        Int,       6.0f,  40.0f,  20.0f,   0.0f, "",     nullptr,               0 },
    { "react",    "REAKTION",    Float,     2.0f, 200.0f,  15.0f,  25.0f, "ms",   nullptr,               0 },
    { "bandrytm", "BAND-RYTM",   Float,     0.0f,   1.0f,   0.0f,   0.0f, "",     nullptr,               0 },
    { "bandhits", "BAND-TRÄFF", Int,       1.0f,  15.0f,   5.0f,   0.0f, "",     nullptr,               0 },
    { "frys",     "FRYS",        Bool,      0.0f,   1.0f,   0.0f,   0.0f, "",     nullptr,               0 },
    { "sibilans", "SIBILANS",    Float,     0.0f,   1.0f,   0.4f,   0.0f, "",     nullptr,               0 },
    { "ring",     "RING",        Float,     0.0f,   1.0f,   0.0f,   0.0f, "",     nullptr,               0 },
    { "ringhz",   "RING-TON",    Float,    10.0f, 1200.0f,  60.0f, 120.0f, "Hz",   nullptr,               0 },
    { "crush",    "KROSS",       Float,     0.0f,   1.0f,   0.0f,   0.0f, "",     nullptr,               0 },
    { "tone",     "LUR",         Choice,    0.0f,   4.0f,   0.0f,   0.0f, "",     kToneChoices,          5 },
    { "tonemix",  "LUR-MÄNGD", Float,     0.0f,   1.0f,   0.7f,   0.0f, "",     nullptr,               0 },
    { "korn",     "KORN",        Float,     0.0f,   1.0f,   0.0f,   0.0f, "",     nullptr,               0 },
    { "ekomix",   "EKO",         Float,     0.0f,   1.0f,   0.0f,   0.0f, "",     nullptr,               0 },
    { "ekodiv",   "EKO-TID",     Choice,    0.0f,   7.0f,   2.0f,   0.0f, "",     kEkodivChoices,        8 },
    { "ekofb",    "EKO-ÅTER",  Float,     0.0f,   0.7f,  0.35f,   0.0f, "",     nullptr,               0 },
    { "rummix",   "RUM",         Float,     0.0f,   1.0f,  0.15f,   0.0f, "",     nullptr,               0 },
    { "rumsize",  "STORLEK",     Float,     0.0f,   1.0f,   0.6f,   0.0f, "",     nullptr,               0 },
    { "shimmer",  "SHIMMER",     Float,     0.0f,   1.0f,   0.0f,   0.0f, "",     nullptr,               0 },
    { "plat",     "PLÅT",      Float,     0.0f,   1.0f,   0.0f,   0.0f, "",     nullptr,               0 },
    { "width",    "BREDD",       Float,     0.0f,   1.0f,   0.3f,   0.0f, "",     nullptr,               0 },
    { "drive",    "DRIV",        Float,     0.0f,   1.0f,   0.0f,   0.0f, "",     nullptr,               0 },
    { "vol",      "VOLYM",       Float,   -24.0f,  12.0f,   0.0f,   0.0f, "dB",   nullptr,               0 },
};
// clang-format on
} // namespace

// Returns the start of the static array of kNumParams rows. Callers index it with the row enum and
// must stay below kNumParams.
const ParamDef* paramDefs() noexcept { return kTable; }

// A linear scan with strcmp over all rows that returns the first exact, case-sensitive match. For
// example, "vol" gives the last row, 51.
int paramIndex (const char* id) noexcept
{
    // A null id cannot be compared, so it is treated as not found.
    if (id == nullptr)
        return -1;
    for (int i = 0; i < kNumParams; ++i)
        if (std::strcmp (kTable[i].id, id) == 0)
            return i;
    // An unknown id also gives -1, so callers must check before indexing.
    return -1;
}
} // namespace borvinge
