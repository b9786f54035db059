#pragma once

#include <cstdint>

namespace borvinge
{
enum ParamKind : int32_t { Float = 0, Int = 1, Choice = 2, Bool = 3 };

// One row of the parameter table. Values are plain (not normalised); a Choice row holds its
// choice index, the Bool row 0 or 1.
struct ParamDef
{
    const char* id;               // ASCII, the framework parameter's id
    const char* label;            // UTF-8, Swedish display name in capitals
    int32_t kind;                 // ParamKind
    float min;
    float max;
    float def;
    float centre;                 // Float rows: value at mid travel; 0 = linear
    const char* unit;             // "", "x", "note", "s", "c", "st", "ms", "Hz", "dB"
    const char* const* choices;   // UTF-8 choice names of a Choice row, else null
    int32_t numChoices;
};

constexpr int kNumParams = 52;

// The 52 rows in table order; the row index is the parameter's identity inside the system.
const ParamDef* paramDefs() noexcept;

// Row of a parameter id, or -1.
int paramIndex (const char* id) noexcept;

// Row numbers the code refers to by name.
namespace row
{
enum : int
{
    lang, play, rytm, div, hits, steps, bars, swing, gate, stammer, taltempo, root, melody, scale,
    autotune, glide, vibrato, oct, kor, kormix, spread, input, route, source, formant, flfo,
    flfodiv, breath, bright, sharp, bands, react, bandrytm, bandhits, frys, sibilans, ring, ringhz,
    crush, tone, tonemix, korn, ekomix, ekodiv, ekofb, rummix, rumsize, shimmer, plat, width,
    drive, vol
};
} // namespace row
} // namespace borvinge
