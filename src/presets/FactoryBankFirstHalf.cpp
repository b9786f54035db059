/*
 * Holds the constant data for the first six factory preset groups, ROBOT through MEGAFON, which
 * cover presets 0 to 102. Each group pairs a leading list of (row, value) settings with a table of
 * presets. Each preset row gives a name, display text and level trim in dB, then the leading
 * values it changes and the rows it adds. makeGroup bundles each group's name, leading list and
 * presets into a GroupDef. firstSixGroups returns the six in bank order. Every table and the group
 * array are constexpr, so the data is fixed at compile time and needs no setup call.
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

// ROBOT, presets 0 to 17.
constexpr Setting kRobotLeading[] = {
    { route, 0 }, { source, 0 }, { autotune, 1 }, { sharp, 0.8f }, { bright, 0.6f }, { glide, 0.002f },
    { rummix, 0.12f }, { root, 45 }
};

constexpr PresetDef kRobotPresets[] = {
    /*   0 */ { "Verkmästaren",    "BORVINGE - BORVINGE",              -1.7f, {}, {} },
    /*   1 */ { "Maskinen Lever",  "MASKINEN LEVER - MASKINEN LEVER",  -0.9f, {}, { { rytm, 1 }, { hits, 5 }, { steps, 8 } } },
    /*   2 */ { "Binär Kod",       "0101 - 1010",                       1.2f, {}, { { div, 4 }, { taltempo, 1.6f }, { crush, 0.15f } } },
    /*   3 */ { "Larm i Hall 3",   "VARNING! VARNING! - hall tre",      0.1f, {}, { { tone, 1 }, { tonemix, 0.5f }, { ekomix, 0.2f } } },
    /*   4 */ { "Stansmaskin",     "STANS STANS STANS STANS",          -9.3f, {}, { { rytm, 2 }, { stammer, 0.5f }, { drive, 0.3f } } },
    /*   5 */ { "Systemstart",     "systemet startar - ett två tre",   -1.8f, {}, { { melody, 2 }, { scale, 0 } } },
    /*   6 */ { "Nattskift",       "NATTSKIFT - nattskift -",           0.6f, { { rummix, 0.3f } }, { { bars, 1 }, { ekomix, 0.25f }, { ekodiv, 2 } } },
    /*   7 */ { "Body Control",    "BODY CONTROL - BODY CONTROL",      -2.6f, {}, { { lang, 1 }, { rytm, 1 }, { hits, 3 }, { steps, 8 } } },
    /*   8 */ { "Data Flow",       "data flow data flow",              -0.3f, {}, { { lang, 1 }, { div, 3 } } },
    /*   9 */ { "Kall Logik",      "logik utan känsla",                -1.6f, { { sharp, 1 }, { bright, 0.3f } }, { { formant, -2 } } },
    /*  10 */ { "Kontrollrum",     "kontrollrummet svarar inte",        1.1f, {}, { { tone, 3 }, { tonemix, 0.6f } } },
    /*  11 */ { "Robotarm",        "GRIP - LYFT - SLÄPP",              -8.6f, {}, { { rytm, 1 }, { hits, 3 }, { steps, 7 }, { drive, 0.25f } } },
    /*  12 */ { "Synkron",         "SYNK - SYNK - SYNK",               -1.1f, {}, { { rytm, 2 }, { div, 0 } } },
    /*  13 */ { "Baklänges Order", "kör maskinen baklänges",           -1.4f, {}, { { rytm, 3 } } },
    /*  14 */ { "Human Machine",   "HUMAN MACHINE",                    -0.9f, {}, { { lang, 1 }, { gate, 1 }, { taltempo, 0.7f }, { div, 0 } } },
    /*  15 */ { "Pulsrobot",       "PULS PULS PULS",                   -0.7f, { { source, 4 } }, { { formant, 2 } } },
    /*  16 */ { "Kort Svar",       "JA - NEJ - JA - NEJ",              -1.6f, {}, { { rytm, 5 }, { bars, 1 } } },
    /*  17 */ { "Stål och Ström",  "stål och ström",                    1.7f, { { source, 1 } }, { { ring, 0.2f }, { ringhz, 90 } } },
};

// VOCODER, presets 18 to 34.
constexpr Setting kVocoderLeading[] = {
    { route, 1 }, { source, 2 }, { bands, 20 }, { react, 15 }, { sibilans, 0.4f }, { autotune, 0.7f },
    { glide, 0.01f }, { rummix, 0.2f }, { root, 48 }, { width, 0.5f }
};

// Unlike ROBOT, the leading list starts with route 1 and source 2, plus bands 20 and react 15. A
// preset that needs a different source or band count overrides them in its third column. For
// example, preset 18 uses source 0 and bands 12 in place of 2 and 20. Preset 34 zeroes autotune
// from 0.7 and adds kor 9. Preset 25's bandrytm and bandhits sit in the last column because this
// leading list does not set them. Trims here run from -11.4 dB at preset 28 to 3.7 dB at preset
// 27.
constexpr PresetDef kVocoderPresets[] = {
    /*  18 */ { "Kraftverk",           "KRAFTVERK - KRAFTVERK",  -3.8f, { { source, 0 }, { bands, 12 } }, {} },
    /*  19 */ { "Vocoder 1982",        "BORVINGE",               -6.7f, { { source, 4 }, { bands, 10 } }, { { gate, 1 }, { div, 0 } } },
    /*  20 */ { "Silkesvocoder",       "mjuk som silke",          3.0f, { { bands, 32 }, { react, 30 }, { rummix, 0.35f } }, { { shimmer, 0.3f } } },
    /*  21 */ { "Kvintvocoder",        "KÄNN BASEN",             -0.5f, {}, { { kor, 2 }, { kormix, 0.7f } } },
    /*  22 */ { "Mollkör Vocoder",     "natten är vår",          -2.4f, { { rummix, 0.35f } }, { { kor, 3 }, { melody, 1 } } },
    /*  23 */ { "Pulsvocoder",         "VALSVERKSTAN",           -0.8f, { { source, 4 }, { bands, 16 } }, {} },
    /*  24 */ { "Brusvocoder",         "viskar i bandet",        -7.6f, { { source, 3 }, { bands, 24 }, { sibilans, 0.2f } }, {} },
    /*  25 */ { "Bandrytm",            "TECHNO TECHNO",           2.9f, {}, { { bandrytm, 0.8f }, { bandhits, 5 } } },
    /*  26 */ { "Euklidisk Vocoder",   "ett två tre fyra",       -0.7f, {}, { { rytm, 1 }, { hits, 5 }, { steps, 8 }, { bandrytm, 0.5f } } },
    /*  27 */ { "Hög Upplösning",      "varje ord syns",          3.7f, { { bands, 40 }, { react, 8 }, { sibilans, 0.6f } }, {} },
    /*  28 */ { "Lågupplöst",          "grovt och fett",        -11.4f, { { source, 1 }, { bands, 6 } }, { { drive, 0.3f } } },
    /*  29 */ { "Formant Upp",         "HÖGRE HÖGRE",             1.3f, {}, { { formant, 6 } } },
    /*  30 */ { "Formant Ner",         "djupare djupare",         1.0f, {}, { { formant, -7 }, { oct, -1 } } },
    /*  31 */ { "Mun i Takt",          "WAH WAH WAH",            -0.3f, {}, { { flfo, 0.6f }, { flfodiv, 4 } } },
    /*  32 */ { "Robotfunk",           "GET DOWN - GET DOWN",    -0.4f, {}, { { lang, 1 }, { swing, 0.35f }, { melody, 4 } } },
    /*  33 */ { "Acid Vocoder",        "SYRA SYRA",              -0.4f, { { source, 4 } }, { { flfo, 0.4f }, { flfodiv, 5 }, { scale, 2 }, { melody, 5 } } },
    /*  34 */ { "Ackord Från Tangent", "spela ackord",           -3.1f, { { autotune, 0 } }, { { kor, 9 } } },
};

// TALKBOX, presets 35 to 51.
constexpr Setting kTalkboxLeading[] = {
    { route, 0 }, { source, 2 }, { sharp, 0.35f }, { bright, 0.75f }, { glide, 0.06f }, { autotune, 0.5f },
    { melody, 1 }, { drive, 0.15f }, { root, 50 }, { width, 0.4f }
};

// Every trim in this group is negative, from -9.3 dB at preset 50 to -3.0 dB at preset 48. Preset
// 37 changes melody in its third column but adds rummix in the last, because this leading list
// sets no rummix while ROBOT's does. Preset 46 restates glide 0.002 and autotune 1, the same two
// values ROBOT's leading list uses. Presets 43 and 46 both override autotune, to 0 and 1, against
// the leading 0.5.
constexpr PresetDef kTalkboxPresets[] = {
    /*  35 */ { "Gummirör",      "kom igen kom igen",       -4.2f, {}, {} },
    /*  36 */ { "Funkbox",       "GET UP - GET DOWN",       -4.9f, { { melody, 4 } }, { { lang, 1 }, { swing, 0.4f } } },
    /*  37 */ { "Housebox",      "dansa hela natten",       -5.5f, { { melody, 2 } }, { { scale, 3 }, { rummix, 0.25f } } },
    /*  38 */ { "Fyrkantsbox",   "fyrkant i munnen",        -6.1f, { { source, 1 } }, {} },
    /*  39 */ { "Pulsbox",       "PULS I RÖRET",            -4.4f, { { source, 4 }, { sharp, 0.5f } }, {} },
    /*  40 */ { "Talkbox Kör",   "tillsammans",             -7.5f, {}, { { kor, 4 }, { kormix, 0.6f } } },
    /*  41 */ { "Slang",         "genom slangen",           -5.7f, { { glide, 0.15f } }, { { vibrato, 0.3f } } },
    /*  42 */ { "Discobox",      "discomaskin",             -6.1f, { { melody, 2 } }, { { scale, 1 }, { ekomix, 0.2f }, { ekodiv, 2 } } },
    /*  43 */ { "Böjd Ton",      "böj tonen",               -4.5f, { { glide, 0.25f }, { autotune, 0 } }, { { vibrato, 0.5f } } },
    /*  44 */ { "Ljus Box",      "ljuset tänds",            -8.1f, { { bright, 0.9f } }, { { formant, 4 } } },
    /*  45 */ { "Mörk Box",      "källarklubb",             -3.4f, { { bright, 0.4f } }, { { formant, -4 } } },
    /*  46 */ { "Robot i Röret", "jag pratar genom röret",  -6.3f, { { glide, 0.002f }, { autotune, 1 } }, {} },
    /*  47 */ { "Box Med Sväng", "svänger svänger",         -6.2f, {}, { { swing, 0.5f }, { rytm, 1 }, { hits, 5 }, { steps, 8 } } },
    /*  48 */ { "Box Ekar",      "eko eko",                 -3.0f, {}, { { ekomix, 0.35f }, { ekodiv, 2 }, { ekofb, 0.5f } } },
    /*  49 */ { "Sommarbox",     "sommar på kajen",         -4.6f, {}, { { scale, 1 }, { rummix, 0.3f } } },
    /*  50 */ { "Tangentbox",    "spela med tangenterna",   -9.3f, {}, { { play, 2 } } },
    /*  51 */ { "Oktavbox",      "två oktaver",             -4.9f, {}, { { kor, 1 }, { kormix, 0.5f } } },
};

// AUTOTUNE, presets 52 to 68.
constexpr Setting kAutotuneLeading[] = {
    { route, 0 }, { source, 0 }, { autotune, 1 }, { glide, 0.04f }, { vibrato, 0.5f }, { melody, 1 },
    { sharp, 0.55f }, { bright, 0.6f }, { rummix, 0.25f }, { root, 52 }, { ekomix, 0.15f }, { ekodiv, 2 }
};

// The leading list also carries ekomix 0.15 and ekodiv 2, so every preset here starts with that
// echo setting. Presets 54 to 59 step through scale values 0, 1, 2, 4, 5 and 6. Presets 57 and 58
// also raise melody to 5, and preset 59 lowers it to 2. Preset 64 softens the group by lowering
// autotune to 0.5 and raising glide to 0.12, both in the third column. Trims run from -3.1 dB at
// preset 68 to 3.3 dB at preset 61.
constexpr PresetDef kAutotunePresets[] = {
    /*  52 */ { "Knivskarp",        "jag hör dig inte",               1.4f, {}, {} },
    /*  53 */ { "Trappsteg",        "upp och ner och upp",            0.0f, { { vibrato, 0.8f }, { melody, 2 } }, {} },
    /*  54 */ { "Moll Autotune",    "natten är lång",                 1.2f, {}, { { scale, 0 } } },
    /*  55 */ { "Dur Autotune",     "solen går upp",                  0.2f, {}, { { scale, 1 } } },
    /*  56 */ { "Frygisk Tune",     "mörker i hallen",                0.5f, {}, { { scale, 2 } } },
    /*  57 */ { "Pentaton Tune",    "fem toner bara",                -1.8f, { { melody, 5 } }, { { scale, 4 } } },
    /*  58 */ { "Harmonisk Tune",   "österländsk natt",              -0.7f, { { melody, 5 } }, { { scale, 5 } } },
    /*  59 */ { "Kromatisk Robot",  "alla toner",                     0.0f, { { melody, 2 } }, { { scale, 6 } } },
    /*  60 */ { "Hög Röst",         "högt upp",                       2.7f, {}, { { oct, 1 }, { formant, 3 } } },
    /*  61 */ { "Djup Röst",        "långt ner",                      3.3f, {}, { { oct, -1 }, { formant, -3 } } },
    /*  62 */ { "Autotune Kör",     "vi sjunger",                     2.0f, {}, { { kor, 3 }, { kormix, 0.5f } } },
    /*  63 */ { "Autotune Oktaver", "oktaver",                        1.2f, {}, { { kor, 8 }, { kormix, 0.4f } } },
    /*  64 */ { "Mjuk Tune",        "mjukt och fint",                 1.0f, { { autotune, 0.5f }, { glide, 0.12f } }, {} },
    /*  65 */ { "Studs Tune",       "studsa studsa",                 -1.6f, { { melody, 4 } }, {} },
    /*  66 */ { "Slumptune",        "vart är vi på väg",              0.5f, { { melody, 5 } }, { { rytm, 4 } } },
    /*  67 */ { "Fråga Svar Tune",  "vem är du? - jag är maskinen",  -0.5f, {}, { { rytm, 5 } } },
    /*  68 */ { "Tangent Tune",     "spela melodin",                 -3.1f, { { vibrato, 0.4f } }, { { play, 2 } } },
};

// KÖR, presets 69 to 85.
constexpr Setting kKorLeading[] = {
    { route, 0 }, { source, 2 }, { kor, 3 }, { kormix, 0.75f }, { spread, 20 }, { gate, 1 },
    { div, 0 }, { taltempo, 0.7f }, { autotune, 0.8f }, { rummix, 0.45f }, { rumsize, 0.8f }, { shimmer, 0.3f },
    { width, 0.6f }, { root, 48 }, { sharp, 0.4f }, { melody, 1 }
};

// With 16 entries, this is the longest leading list before the second half. It sets kor 3 with
// kormix 0.75, and most presets here differ only by a kor value in the third column (6, 4, 5, 2,
// 8, 7 or 9). Preset 76 switches route to 1 as a changed leading value and adds bands 28 as a
// further setting, since bands is not in this list. Preset 82 repeats preset 34's pairing of kor 9
// with autotune 0. Trims run from -3.5 dB at preset 77 to 3.1 dB at preset 83.
constexpr PresetDef kKorPresets[] = {
    /*  69 */ { "Katedral av Betong",    "betong och ljus",       -1.5f, {}, {} },
    /*  70 */ { "Nattskiftets Kör",      "vi arbetar i natt",     -1.0f, { { kor, 6 } }, {} },
    /*  71 */ { "Durkör",                "morgon i hamnen",        0.9f, { { kor, 4 } }, { { scale, 1 } } },
    /*  72 */ { "Sus Kör",               "svävar",                -1.1f, { { kor, 5 } }, {} },
    /*  73 */ { "Kvintkör",              "kvintar",               -1.8f, { { kor, 2 } }, {} },
    /*  74 */ { "Oktavkör",              "en röst två oktaver",   -1.5f, { { kor, 8 } }, {} },
    /*  75 */ { "Klusterkör",            "oro",                    0.2f, { { kor, 7 }, { kormix, 0.5f } }, {} },
    /*  76 */ { "Vocoderkör",            "tillsammans i bandet",  -1.4f, { { route, 1 } }, { { bands, 28 } } },
    /*  77 */ { "Brus Kör",              "andas tillsammans",     -3.5f, { { source, 3 } }, { { breath, 0.5f } } },
    /*  78 */ { "Surr Kör",              "surr surr",             -2.2f, { { source, 0 } }, {} },
    /*  79 */ { "Långsam Kör",           "lång~~ - sam~~",        -1.7f, { { taltempo, 0.5f } }, { { bars, 3 } } },
    /*  80 */ { "Kör i Hallen",          "valsverkstan sjunger",  -1.0f, { { rummix, 0.55f } }, { { plat, 0.4f } } },
    /*  81 */ { "Shimmerkör",            "ljuset stiger",         -2.2f, { { shimmer, 0.7f } }, {} },
    /*  82 */ { "Ackord Från Tangenter", "spela ackord",          -2.4f, { { kor, 9 }, { autotune, 0 } }, {} },
    /*  83 */ { "Mörk Kör",              "mörker",                 3.1f, {}, { { formant, -4 }, { oct, -1 } } },
    /*  84 */ { "Ljus Kör",              "änglar av stål",        -2.0f, { { shimmer, 0.5f } }, { { formant, 4 }, { oct, 1 } } },
    /*  85 */ { "Kör Tangent",           "sjung med mig",         -2.2f, {}, { { play, 2 } } },
};

// MEGAFON, presets 86 to 102.
constexpr Setting kMegafonLeading[] = {
    { route, 0 }, { source, 0 }, { tone, 1 }, { tonemix, 0.85f }, { drive, 0.25f }, { autotune, 0.6f },
    { sharp, 0.6f }, { melody, 1 }, { rummix, 0.2f }, { root, 47 }, { ekomix, 0.2f }, { ekodiv, 2 }
};

// The leading list sets tone 1 with tonemix 0.85, and presets move tone to 2, 3 or 4 in their
// third column. Presets 87, 98 and 100 raise rummix as a changed value and add plat as a further
// one. Preset 95 does the same with rumsize, which goes in the last column because it is absent
// from this list. Trims run from -7.1 dB at preset 89 to 0.2 dB at preset 94.
constexpr PresetDef kMegafonPresets[] = {
    /*  86 */ { "Fabriksutrop",       "ALLA TILL HALL TRE",       -6.1f, {}, {} },
    /*  87 */ { "Kajen 04:00",        "kajen klockan fyra",       -4.4f, { { rummix, 0.4f } }, { { plat, 0.4f } } },
    /*  88 */ { "Polismegafon",       "STOPP! - STOPP!",          -5.0f, { { drive, 0.5f } }, { { rytm, 2 } } },
    /*  89 */ { "Telefonröst",        "hallå hallå vem är det",   -7.1f, { { tone, 2 } }, {} },
    /*  90 */ { "Telefonkö",          "du är nummer tre i kön",   -5.2f, { { tone, 2 }, { melody, 0 } }, {} },
    /*  91 */ { "Kortvåg",            "signal från andra sidan",  -3.6f, { { tone, 3 } }, { { breath, 0.2f } } },
    /*  92 */ { "Piratradio",         "piratradio klockan tolv",  -5.5f, { { tone, 3 } }, { { crush, 0.2f } } },
    /*  93 */ { "Plåtrör",            "genom plåtröret",          -1.0f, { { tone, 4 } }, {} },
    /*  94 */ { "Ventilationstrumma", "luft i trumman",            0.2f, { { tone, 4 } }, { { breath, 0.4f } } },
    /*  95 */ { "Stadionutrop",       "HÄNDERNA UPP",             -0.9f, { { drive, 0.4f }, { rummix, 0.45f } }, { { rumsize, 0.9f }, { plat, 0.2f } } },
    /*  96 */ { "Walkie Talkie",      "kom in kom in - över",     -2.8f, { { tone, 3 } }, { { crush, 0.3f } } },
    /*  97 */ { "Hiss",               "våning sju",               -4.4f, { { tone, 2 }, { melody, 0 }, { rummix, 0.1f } }, {} },
    /*  98 */ { "Perrong",            "tåget går nu",             -2.3f, { { melody, 0 }, { rummix, 0.5f } }, { { plat, 0.5f } } },
    /*  99 */ { "Megafon Eko",        "EKO - EKO - EKO",          -3.4f, { { ekomix, 0.45f } }, { { ekofb, 0.55f } } },
    /* 100 */ { "Tunnelbana",         "stig på - stig av",        -1.2f, { { tone, 3 }, { rummix, 0.35f } }, { { plat, 0.35f } } },
    /* 101 */ { "Varvsvissla",        "skiftet är slut",          -0.3f, { { tone, 4 }, { drive, 0.4f } }, {} },
    /* 102 */ { "Rave Megafon",       "DOCKLANDS DOCKLANDS",      -6.6f, { { drive, 0.5f } }, { { rytm, 1 }, { hits, 5 }, { steps, 8 } } },
};

// clang-format on

constexpr GroupDef kGroups[kGroupsPerHalf] = {
    makeGroup ("ROBOT", kRobotLeading, kRobotPresets),
    makeGroup ("VOCODER", kVocoderLeading, kVocoderPresets),
    makeGroup ("TALKBOX", kTalkboxLeading, kTalkboxPresets),
    makeGroup ("AUTOTUNE", kAutotuneLeading, kAutotunePresets),
    makeGroup ("KÖR", kKorLeading, kKorPresets),
    makeGroup ("MEGAFON", kMegafonLeading, kMegafonPresets),
};
} // namespace

// Returns the first element of kGroups, which has static storage duration, so the pointer stays
// valid for the whole program run. No count comes with it; the array holds kGroupsPerHalf entries.
// Because kGroups is in an unnamed namespace, the array of the same name in the second half's code
// is a separate object with no link clash.
const GroupDef* firstSixGroups() noexcept { return kGroups; }
} // namespace borvinge::bank
