/*
 * Holds the constant data for the last six factory preset groups, SPÖKE through FRYS, which cover
 * presets 103 to 204. The tables use the same five columns as the first half. Each group joins a
 * leading list of (row, value) settings with a preset table, and makeGroup bundles them with the
 * group name into a GroupDef. lastSixGroups returns the six in bank order. Each group holds 17
 * presets, so these six add 102, and with the first half's 103 the bank reaches 205. Rows named
 * neither in the leading list nor by the preset load at their defaults, as Preset.h states.
 */
#include "presets/BankData.h"

#include "engine/ParamTable.h"

namespace borvinge::bank
{
namespace
{
using namespace borvinge::row;

// Columns: name, text, trim dB, changed leading values, further settings.
// clang-format off

// SPÖKE, presets 103 to 119.
constexpr Setting kSpokeLeading[] = {
    { route, 0 }, { source, 3 }, { breath, 0.9f }, { bright, 0.55f }, { rummix, 0.5f }, { rumsize, 0.85f },
    { shimmer, 0.25f }, { ekomix, 0.3f }, { ekodiv, 6 }, { gate, 0.7f }, { root, 48 }, { width, 0.7f }
};

// The leading list sets source 3 with breath 0.9, gate 0.7 and ekodiv 6. Presets 112 and 115
// switch source to 0 and ease breath to 0.6 or 0.8 in the third column. Presets 105 and 118 raise
// gate to 1 and add a taltempo. Preset 119 is the only negative trim here, at -2.5 dB. Preset
// 111's 7.9 dB is the highest trim in the bank.
constexpr PresetDef kSpokePresets[] = {
    /* 103 */ { "Viskande Ventil",   "hör du mig",            7.0f, {}, {} },
    /* 104 */ { "Röst i Tunneln",    "kom närmare",           5.2f, {}, { { plat, 0.4f } } },
    /* 105 */ { "Andetag",           "andas in andas ut",     0.8f, { { gate, 1 } }, { { taltempo, 0.6f } } },
    /* 106 */ { "Baklänges Spöke",   "hemligt meddelande",    6.6f, {}, { { rytm, 3 } } },
    /* 107 */ { "Spöktåg",           "nästa station",         0.6f, {}, { { tone, 3 }, { tonemix, 0.5f } } },
    /* 108 */ { "Ekande Spöke",      "eko från förr",         6.5f, { { ekomix, 0.5f } }, { { ekofb, 0.6f } } },
    /* 109 */ { "Kornspöke",         "sönderfall",            7.6f, {}, { { korn, 0.6f } } },
    /* 110 */ { "Iskall Viskning",   "kallt",                 4.8f, { { shimmer, 0.7f } }, { { formant, 3 } } },
    /* 111 */ { "Djup Viskning",     "djupt nere",            7.9f, {}, { { formant, -5 } } },
    /* 112 */ { "Halv Röst",         "halvt här",             2.8f, { { source, 0 }, { breath, 0.6f } }, {} },
    /* 113 */ { "Slumpviskning",     "vem vad var när",       4.5f, {}, { { rytm, 4 } } },
    /* 114 */ { "Stammande Spöke",   "jag jag jag",           5.6f, {}, { { rytm, 2 } } },
    /* 115 */ { "Viskkör",           "vi viskar",             0.4f, { { source, 0 }, { breath, 0.8f } }, { { kor, 3 } } },
    /* 116 */ { "Rummet Andas",      "rummet andas",          1.3f, { { rummix, 0.7f }, { rumsize, 1 } }, {} },
    /* 117 */ { "Ventilationsspöke", "luften pratar",         2.9f, {}, { { tone, 4 }, { tonemix, 0.5f } } },
    /* 118 */ { "Nattvakten",        "allt är lugnt",         1.3f, { { gate, 1 } }, { { taltempo, 0.7f } } },
    /* 119 */ { "Viskning Tangent",  "viska med tangenter",  -2.5f, {}, { { play, 2 } } },
};

// MONSTER, presets 120 to 136.
constexpr Setting kMonsterLeading[] = {
    { route, 0 }, { source, 0 }, { formant, -8 }, { oct, -1 }, { drive, 0.35f }, { sharp, 0.6f },
    { autotune, 0.7f }, { root, 40 }, { rummix, 0.2f }, { bright, 0.45f }
};

// The leading list pulls the voice down with formant -8, oct -1 and drive 0.35. Presets 128 to 131
// reverse that by restating formant, oct and drive in their third column. For example, preset 128
// sets formant 8, oct 1, drive 0 and moves root from 40 to 55. Preset 132 goes the other way to
// formant -11 and oct -2. Preset 127 adds ring at ringhz 45, against 90 at preset 17 and 800 at
// preset 147. Trims run from -9.8 dB at preset 136 to -0.8 dB at preset 131.
constexpr PresetDef kMonsterPresets[] = {
    /* 120 */ { "Grävskopa",         "GRÄV GRÄV GRÄV",     -0.9f, {}, {} },
    /* 121 */ { "Hydraulpress",      "PRESS - PRESS",      -2.1f, { { oct, -2 }, { drive, 0.5f } }, {} },
    /* 122 */ { "Jätten Vaknar",     "jag vaknar",         -3.1f, { { formant, -10 } }, { { taltempo, 0.7f } } },
    /* 123 */ { "Källarmonster",     "ner i källaren",     -2.5f, { { rummix, 0.4f } }, { { plat, 0.4f } } },
    /* 124 */ { "Pulsmonster",       "PULS",               -2.3f, { { source, 4 } }, { { rytm, 2 } } },
    /* 125 */ { "Monsterkör",        "vi är många",        -3.0f, {}, { { kor, 8 }, { kormix, 0.5f } } },
    /* 126 */ { "Distmonster",       "sönder",             -4.4f, { { drive, 0.8f } }, { { crush, 0.2f } } },
    /* 127 */ { "Ringmonster",       "metallmonster",      -2.9f, {}, { { ring, 0.5f }, { ringhz, 45 } } },
    /* 128 */ { "Chipmunk",          "snabb och liten",    -1.1f, { { formant, 8 }, { oct, 1 }, { drive, 0 }, { root, 55 }, { bright, 0.8f } }, { { taltempo, 1.4f } } },
    /* 129 */ { "Helium",            "helium helium",      -3.9f, { { formant, 11 }, { oct, 1 }, { drive, 0 }, { root, 60 } }, {} },
    /* 130 */ { "Mus i Maskinen",    "pip pip",            -4.3f, { { source, 1 }, { formant, 9 }, { oct, 2 }, { drive, 0 }, { root, 48 } }, {} },
    /* 131 */ { "Liten Robot",       "jag är liten",       -0.8f, { { formant, 6 }, { oct, 1 }, { drive, 0 }, { autotune, 1 } }, {} },
    /* 132 */ { "Jätterobot",        "JAG ÄR STOR",        -3.4f, { { formant, -11 }, { oct, -2 }, { sharp, 0.9f }, { autotune, 1 } }, {} },
    /* 133 */ { "Monster Baklänges", "baklänges monster",  -4.3f, {}, { { rytm, 3 } } },
    /* 134 */ { "Monster Eko",       "eko i grottan",      -3.1f, { { rummix, 0.5f } }, { { ekomix, 0.4f }, { ekofb, 0.55f } } },
    /* 135 */ { "Kross Monster",     "krossa",             -2.4f, {}, { { crush, 0.6f } } },
    /* 136 */ { "Monster Tangent",   "spela monstret",     -9.8f, {}, { { play, 2 } } },
};

// CHIP, presets 137 to 153.
constexpr Setting kChipLeading[] = {
    { route, 0 }, { source, 1 }, { crush, 0.55f }, { sharp, 0.9f }, { bright, 0.8f }, { autotune, 1 },
    { glide, 0.002f }, { melody, 2 }, { root, 55 }, { div, 1 }, { rummix, 0.05f }, { width, 0.1f }
};

// The leading list sets source 1 with crush 0.55, almost no rummix (0.05) and width 0.1. Presets
// vary crush in the third column from 0.4 at preset 150 to 0.9 at preset 144. Preset 147 moves to
// source 3 and adds ring at ringhz 800. Preset 148 drops div from the leading 1 to 0. Preset 151
// adds rytm 1 with hits 7 over steps 12. Trims run from -8.7 dB at preset 153 to 0.0 dB at preset
// 145.
constexpr PresetDef kChipPresets[] = {
    /* 137 */ { "C64 Rave",       "READY - RUN",             -3.4f, {}, { { lang, 1 } } },
    /* 138 */ { "Telex",          "telex från hamnen",       -1.8f, { { crush, 0.7f } }, {} },
    /* 139 */ { "Hemdator",       "hemdatorn startar",       -1.4f, { { source, 4 } }, {} },
    /* 140 */ { "Pixelröst",      "pixel pixel",             -4.2f, { { crush, 0.8f }, { div, 4 } }, {} },
    /* 141 */ { "Arkadhall",      "INSERT COIN",             -3.4f, { { melody, 4 } }, { { lang, 1 } } },
    /* 142 */ { "Game Over",      "GAME OVER",               -5.1f, { { melody, 3 } }, { { lang, 1 }, { gate, 1 } } },
    /* 143 */ { "Diskett",        "laddar - laddar - klar",  -5.4f, { { crush, 0.5f } }, { { rytm, 2 } } },
    /* 144 */ { "Bit för Bit",    "bit för bit",             -2.6f, { { crush, 0.9f }, { div, 3 } }, {} },
    /* 145 */ { "Chip Kör",       "chipkör",                  0.0f, {}, { { kor, 4 }, { kormix, 0.5f } } },
    /* 146 */ { "Chip Eko",       "eko i datorn",            -7.1f, {}, { { ekomix, 0.35f }, { ekodiv, 5 } } },
    /* 147 */ { "Modem",          "modem ansluter",          -0.8f, { { source, 3 }, { crush, 0.6f } }, { { ring, 0.3f }, { ringhz, 800 } } },
    /* 148 */ { "Kalkylator",     "1 2 3 4 5 6 7 8",         -5.2f, { { div, 0 } }, {} },
    /* 149 */ { "Robotspel",      "nivå två",                -6.8f, { { melody, 5 } }, { { scale, 4 } } },
    /* 150 */ { "Pulsdator",      "puls i kretsen",          -0.9f, { { source, 4 }, { crush, 0.4f } }, {} },
    /* 151 */ { "Euklid Chip",    "chip chip chip",          -2.4f, {}, { { rytm, 1 }, { hits, 7 }, { steps, 12 } } },
    /* 152 */ { "Baklänges Disk", "spela skivan baklänges",  -2.3f, {}, { { rytm, 3 } } },
    /* 153 */ { "Chip Tangent",   "spela datorn",            -8.7f, {}, { { play, 2 } } },
};

// RAVE, presets 154 to 170.
constexpr Setting kRaveLeading[] = {
    { route, 1 }, { source, 2 }, { bands, 18 }, { kor, 3 }, { kormix, 0.6f }, { autotune, 1 },
    { rytm, 2 }, { stammer, 0.35f }, { div, 1 }, { rummix, 0.3f }, { ekomix, 0.25f }, { ekodiv, 2 },
    { width, 0.6f }, { root, 50 }, { drive, 0.15f }
};

// Like VOCODER, the leading list starts at route 1 with bands, and it adds kor 3, rytm 2 and
// stammer 0.35. Presets 156 and 162 move rytm to 1 in the third column but put hits and steps in
// the last, because this list does not set them. Preset 170 sets rytm to 0 next to play 2. Every
// trim here is negative, and preset 160's -14.0 dB is the lowest in the bank.
constexpr PresetDef kRavePresets[] = {
    /* 154 */ { "Händerna Upp",     "HÄNDERNA UPP",               -6.7f, {}, {} },
    /* 155 */ { "Docklands Kallar", "DOCKLANDS - DOCKLANDS",      -6.1f, {}, { { plat, 0.4f } } },
    /* 156 */ { "Känn Basen",       "KÄNN BASEN",                 -9.6f, { { rytm, 1 } }, { { hits, 5 }, { steps, 8 } } },
    /* 157 */ { "Mer Bas",          "MER BAS MER BAS",            -9.2f, { { kor, 1 } }, {} },
    /* 158 */ { "Hela Natten",      "hela natten lång",          -10.2f, {}, { { melody, 2 } } },
    /* 159 */ { "Rave Rave",        "RAVE RAVE RAVE",            -10.5f, { { stammer, 0.6f } }, {} },
    /* 160 */ { "Hoover Rop",       "HOOOO~ - VER",              -14.0f, { { autotune, 0.3f } }, { { glide, 0.2f } } },
    /* 161 */ { "Stabrop",          "HEJ! - HEJ!",                -2.3f, { { kor, 6 } }, { { gate, 0.4f } } },
    /* 162 */ { "Euklid Rop",       "TECHNO",                    -11.0f, { { rytm, 1 } }, { { hits, 7 }, { steps, 16 } } },
    /* 163 */ { "Slumprop",         "dansa svettas skrik hoppa",  -8.5f, { { rytm, 4 } }, {} },
    /* 164 */ { "Kvintrop",         "VALSVERKSTAN",               -7.2f, { { kor, 2 } }, {} },
    /* 165 */ { "Lagerlokal",       "lagerlokal klockan tre",    -10.1f, { { rummix, 0.45f } }, { { plat, 0.5f } } },
    /* 166 */ { "Fråga och Svar",   "är ni med? - JA!",           -7.9f, { { rytm, 5 } }, {} },
    /* 167 */ { "Brusrop",          "VISSLA",                     -9.4f, { { source, 3 } }, { { sibilans, 0.6f } } },
    /* 168 */ { "Pulsrop",          "PULSEN",                     -0.7f, { { source, 4 } }, { { bandrytm, 0.6f }, { bandhits, 7 } } },
    /* 169 */ { "Rave Hall",        "STOCKHOLM",                  -5.0f, { { rummix, 0.55f } }, { { shimmer, 0.4f } } },
    /* 170 */ { "Rop Tangent",      "ropa med tangenter",        -12.8f, { { rytm, 0 } }, { { play, 2 } } },
};

// ACID, presets 171 to 187.
constexpr Setting kAcidLeading[] = {
    { route, 0 }, { source, 4 }, { flfo, 0.55f }, { flfodiv, 5 }, { sharp, 0.95f }, { bright, 0.7f },
    { melody, 5 }, { scale, 2 }, { autotune, 1 }, { glide, 0.08f }, { drive, 0.3f }, { rytm, 1 },
    { hits, 5 }, { steps, 8 }, { root, 45 }, { ekomix, 0.2f }, { ekodiv, 2 }
};

// At 17 entries, this leading list already sets rytm 1 with hits 5 and steps 8. Presets 183, 184
// and 187 can therefore change rytm to 5, 2 or 0 without restating hits and steps. Preset 179
// switches route to 1 and adds bands 14. Preset 173 swaps source 4 for source 2. flfodiv ranges
// from 2 at preset 177 to 6 at presets 172 and 178. Every trim is negative, from -12.3 dB at
// preset 187 to -5.0 dB at preset 175.
constexpr PresetDef kAcidPresets[] = {
    /* 171 */ { "303 Pratar",     "syra syra syra",      -11.6f, {}, {} },
    /* 172 */ { "Syrabad",        "ner i syrabadet",     -10.4f, { { flfo, 0.8f }, { flfodiv, 6 } }, {} },
    /* 173 */ { "Wah Mun",        "wah wah wah",          -8.8f, { { source, 2 }, { flfo, 0.7f }, { flfodiv, 4 } }, {} },
    /* 174 */ { "Kokande",        "det kokar",            -7.9f, { { drive, 0.6f } }, {} },
    /* 175 */ { "Rostig Mun",     "rost",                 -5.0f, {}, { { crush, 0.3f } } },
    /* 176 */ { "Acid Kör",       "syrakör",              -9.5f, {}, { { kor, 2 }, { kormix, 0.5f } } },
    /* 177 */ { "Långsam Syra",   "långsam syra",        -11.8f, { { flfodiv, 2 } }, { { div, 0 } } },
    /* 178 */ { "Snabb Syra",     "snabb snabb snabb",    -6.4f, { { flfodiv, 6 } }, { { div, 3 } } },
    /* 179 */ { "Acid Vocoder 2", "ACID HOUSE",           -7.6f, { { route, 1 } }, { { lang, 1 }, { bands, 14 } } },
    /* 180 */ { "Resonansmun",    "resonans",            -10.8f, { { sharp, 1 }, { bright, 0.9f } }, {} },
    /* 181 */ { "Acid Monster",   "syramonster",          -8.3f, {}, { { formant, -6 }, { oct, -1 } } },
    /* 182 */ { "Acid Chip",      "syrachip",            -10.2f, { { source, 1 } }, { { crush, 0.4f } } },
    /* 183 */ { "Acid Fråga",     "syra? - SYRA!",        -9.4f, { { rytm, 5 } }, {} },
    /* 184 */ { "Acid Stamning",  "S-S-SYRA",            -10.6f, { { rytm, 2 } }, {} },
    /* 185 */ { "Frygisk Mun",    "mörk syra",            -9.0f, { { melody, 3 } }, {} },
    /* 186 */ { "Acid Eko",       "eko av syra",          -8.5f, { { ekomix, 0.4f } }, { { ekofb, 0.55f } } },
    /* 187 */ { "Acid Tangent",   "syra på tangenterna", -12.3f, { { rytm, 0 } }, { { play, 2 } } },
};

// FRYS, presets 188 to 204.
constexpr Setting kFrysLeading[] = {
    { route, 0 }, { source, 2 }, { gate, 1 }, { div, 0 }, { bars, 3 }, { taltempo, 0.5f },
    { korn, 0.35f }, { rummix, 0.55f }, { rumsize, 0.9f }, { shimmer, 0.45f }, { kor, 5 }, { kormix, 0.5f },
    { width, 0.7f }, { autotune, 0.6f }, { glide, 0.15f }, { root, 48 }, { sharp, 0.45f }
};

// The leading list combines gate 1, div 0, bars 3, taltempo 0.5, korn 0.35 and glide 0.15 with a
// large room (rumsize 0.9). Preset 194 switches route to 1 and adds bands 30 with react 60. Preset
// 201 sets ekomix, ekofb and ekodiv all as further settings, because this list has no echo rows.
// Preset 204 is the bank's last entry, so it sits at kNumFactoryPresets minus one. Trims run from
// -5.9 dB at preset 204 to 5.3 dB at preset 200.
constexpr PresetDef kFrysPresets[] = {
    /* 188 */ { "Ett Ord För Evigt", "evig~~~~~~~",          0.5f, {}, {} },
    /* 189 */ { "Is i Strupen",      "is~~~ - kall~~~",     -3.3f, { { shimmer, 0.7f } }, { { formant, 3 } } },
    /* 190 */ { "Kornig Yta",        "sönder~~~",            0.0f, { { korn, 0.75f } }, {} },
    /* 191 */ { "Långt Andetag",     "aaaa~~~~~~",          -4.9f, { { source, 3 } }, { { breath, 0.7f } } },
    /* 192 */ { "Moln av Ord",       "moln av ord",          1.1f, { { korn, 0.6f } }, { { rytm, 4 } } },
    /* 193 */ { "Drönarröst",        "ooo~~~~~~~",           0.4f, {}, { { formant, -4 }, { oct, -1 } } },
    /* 194 */ { "Vocoderyta",        "yta~~~~~~",           -3.1f, { { route, 1 } }, { { bands, 30 }, { react, 60 } } },
    /* 195 */ { "Kristall",          "kristall~~~",         -2.9f, { { shimmer, 0.8f } }, { { formant, 6 }, { oct, 1 } } },
    /* 196 */ { "Hallen Sover",      "sov~~~ - sov~~~",     -0.7f, {}, { { plat, 0.4f } } },
    /* 197 */ { "Baklänges Yta",     "tid~~~~ - tillbaka",   0.1f, {}, { { rytm, 3 } } },
    /* 198 */ { "Molnkör",           "vi svävar~~~",         0.1f, { { kor, 6 } }, {} },
    /* 199 */ { "Långsam Robot",     "lång~~~ - sam~~~",    -2.7f, { { source, 0 }, { autotune, 1 } }, {} },
    /* 200 */ { "Isvind",            "vind~~~~~",            5.3f, { { source, 3 }, { korn, 0.5f } }, { { breath, 0.9f } } },
    /* 201 */ { "Ekande Yta",        "eko~~~~",              0.3f, {}, { { ekomix, 0.4f }, { ekofb, 0.6f }, { ekodiv, 4 } } },
    /* 202 */ { "Djup Yta",          "djup~~~~",             4.3f, { { shimmer, 0.2f } }, { { formant, -7 }, { oct, -1 } } },
    /* 203 */ { "Frys Tangent",      "håll tangenten",      -1.5f, {}, { { play, 2 } } },
    /* 204 */ { "Kosmisk",           "rymden~~~~",          -5.9f, { { rumsize, 1 }, { shimmer, 1 } }, {} },
};

// clang-format on

constexpr GroupDef kGroups[kGroupsPerHalf] = {
    makeGroup ("SPÖKE", kSpokeLeading, kSpokePresets),
    makeGroup ("MONSTER", kMonsterLeading, kMonsterPresets),
    makeGroup ("CHIP", kChipLeading, kChipPresets),
    makeGroup ("RAVE", kRaveLeading, kRavePresets),
    makeGroup ("ACID", kAcidLeading, kAcidPresets),
    makeGroup ("FRYS", kFrysLeading, kFrysPresets),
};
} // namespace

// Returns this array of six, so it forms the twelve of kNumPresetGroups together with
// firstSixGroups. The array has static storage duration, so the pointer never dangles. It carries
// no size; kGroupsPerHalf gives the count.
const GroupDef* lastSixGroups() noexcept { return kGroups; }
} // namespace borvinge::bank
