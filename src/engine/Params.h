#pragma once

#include <atomic>
#include <cstdint>

namespace borvinge
{
// The audio path's view of the 52 parameters, built once at the start of every block and handed
// by const reference to every engine call of that block. Choices and integers are whole numbers
// (halves away from zero); a choice field holds the choice index.
struct Params
{
    bool english;
    int32_t play;     // 0 Takt, 1 Fras, 2 Tangent
    int32_t rytm;     // 0 Rak, 1 Euklid, 2 Stamning, 3 Baklänges, 4 Slump, 5 Fråga/svar
    int32_t div;      // choice index; length via divBeats
    int32_t hits;
    int32_t steps;
    int32_t bars;     // choice index; bars per group via barsChoice
    float swing;
    float gate;
    float stammer;
    float taltempo;
    int32_t root;     // MIDI note
    int32_t melody;   // 0 Rak, 1 Prat, 2 Arp upp, 3 Arp ner, 4 Studs, 5 Slump
    int32_t scale;    // 0 Moll, 1 Dur, 2 Frygisk, 3 Dorisk, 4 Pentaton, 5 Harmonisk, 6 Kromatisk
    int32_t kor;      // 0..9
    int32_t oct;      // -2..2
    float autotune;
    float glide;      // seconds
    float vibrato;
    float kormix;
    float spread;     // cents
    int32_t input;    // 0 Text, 1 Mik / spår
    int32_t route;    // 0 Direkt, 1 Vocoder
    int32_t source;   // 0 Surr .. 4 Puls
    float formant;    // semitones
    float flfo;
    float flfoBeats;  // mouth-LFO period in beats
    float breath;
    float bright;
    float sharp;
    int32_t bands;
    int32_t bandhits;
    float react;      // milliseconds
    float bandrytm;
    float sibilans;
    bool frys;
    float ring;
    float ringhz;     // Hz
    float crush;
    float tonemix;
    float korn;
    int32_t tone;     // 0 Av .. 4 Plåtrör
    float ekomix;
    float ekoBeats;   // echo time in beats
    float ekofb;
    float rummix;
    float rumsize;
    float shimmer;
    float plat;
    float width;
    float drive;
    float gain;       // linear output gain from "vol"
};

float divBeats (int choice) noexcept;     // step length in beats
float fLfoBeatsFor (int choice) noexcept; // mouth-LFO period in beats
float ekoBeatsFor (int choice) noexcept;  // echo time in beats
int32_t barsChoice (int choice) noexcept; // bars per sequencer group, 0 = free

// Reads every raw parameter value exactly once (pointers in table row order).
Params makeParams (const std::atomic<float>* const* rawParams) noexcept;

// The same conversion from 52 plain values in table row order (tests and offline tools).
Params makeParamsFromValues (const float* plainValues) noexcept;

// Every parameter at its table default.
Params defaultParams() noexcept;
} // namespace borvinge
