/*
 * Builds the per-block Params snapshot. makeParams loads each atomic value exactly once into a
 * local array, and then makeParamsFromValues does the conversion. That conversion rounds choice
 * and integer rows half away from zero, turns choice indices into beat lengths through clamped
 * table lookups, and converts volume from dB to linear gain. defaultParams sends the table
 * defaults through the same path, so defaults and live values are converted the same way.
 */
#include "engine/Params.h"

#include "engine/MathUtil.h"
#include "engine/ParamTable.h"

#include <cmath>

namespace borvinge
{
namespace
{
// Indexed by the "div" choice; lengths in beats.
constexpr float kDivBeats[] = { 0.5f, 0.25f, 1.0f / 3.0f, 1.0f / 6.0f, 0.125f };
constexpr float kFlfoBeats[] = { 16.0f, 8.0f, 4.0f, 2.0f, 1.0f, 0.5f, 0.25f };
constexpr float kEkoBeats[] = { 0.25f, 0.5f, 0.75f, 1.0f, 1.5f, 1.0f / 3.0f, 2.0f / 3.0f, 0.375f };
// Bars per group for each "bars" choice; 0 means free.
constexpr int32_t kBars[] = { 0, 1, 2, 4, 8 };

template <typename T, size_t N>
T lookup (const T (&table)[N], int choice) noexcept
{
    // Out-of-range choices are clamped rather than read past the table: -1 reads entry 0, and 9 on
    // a seven-entry table reads entry 6.
    return table[choice < 0 ? 0 : (choice >= static_cast<int> (N) ? static_cast<int> (N) - 1 : choice)];
}
} // namespace

float divBeats (int choice) noexcept { return lookup (kDivBeats, choice); }
float fLfoBeatsFor (int choice) noexcept { return lookup (kFlfoBeats, choice); }
float ekoBeatsFor (int choice) noexcept { return lookup (kEkoBeats, choice); }
int32_t barsChoice (int choice) noexcept { return lookup (kBars, choice); }

Params makeParams (const std::atomic<float>* const* raw) noexcept
{
    // Copying into a local array first means each atomic is read once, even though
    // makeParamsFromValues may read a row several times.
    float v[kNumParams];
    for (int i = 0; i < kNumParams; ++i)
        v[i] = raw[i]->load();
    return makeParamsFromValues (v);
}

Params makeParamsFromValues (const float* v) noexcept
{
    // 1.5 rounds to 2, -0.5 rounds to -1, and NaN gives 0.
    const auto nearest = [&v] (int r) { return roundHalfAwayToInt (v[r]); };

    Params p;
    // Only a rounded value of exactly 1 selects English; anything else, including NaN, stays
    // Swedish.
    p.english = nearest (row::lang) == 1;
    p.play = nearest (row::play);
    p.rytm = nearest (row::rytm);
    p.div = nearest (row::div);
    p.hits = nearest (row::hits);
    p.steps = nearest (row::steps);
    p.bars = nearest (row::bars);
    p.swing = v[row::swing];
    p.gate = v[row::gate];
    p.stammer = v[row::stammer];
    p.taltempo = v[row::taltempo];
    p.root = nearest (row::root);
    p.melody = nearest (row::melody);
    p.scale = nearest (row::scale);
    p.kor = nearest (row::kor);
    p.oct = nearest (row::oct);
    p.autotune = v[row::autotune];
    p.glide = v[row::glide];
    p.vibrato = v[row::vibrato];
    p.kormix = v[row::kormix];
    p.spread = v[row::spread];
    p.input = nearest (row::input);
    p.route = nearest (row::route);
    p.source = nearest (row::source);
    p.formant = v[row::formant];
    p.flfo = v[row::flfo];
    // The mouth-LFO choice is stored as beats, not as an index.
    p.flfoBeats = fLfoBeatsFor (nearest (row::flfodiv));
    p.breath = v[row::breath];
    p.bright = v[row::bright];
    p.sharp = v[row::sharp];
    p.bands = nearest (row::bands);
    p.bandhits = nearest (row::bandhits);
    p.react = v[row::react];
    p.bandrytm = v[row::bandrytm];
    p.sibilans = v[row::sibilans];
    // Bool rows are read with a 0.5 threshold, not by rounding.
    p.frys = v[row::frys] > 0.5f;
    p.ring = v[row::ring];
    p.ringhz = v[row::ringhz];
    p.crush = v[row::crush];
    p.tonemix = v[row::tonemix];
    p.korn = v[row::korn];
    p.tone = nearest (row::tone);
    p.ekomix = v[row::ekomix];
    p.ekoBeats = ekoBeatsFor (nearest (row::ekodiv));
    p.ekofb = v[row::ekofb];
    p.rummix = v[row::rummix];
    p.rumsize = v[row::rumsize];
    p.shimmer = v[row::shimmer];
    p.plat = v[row::plat];
    p.width = v[row::width];
    p.drive = v[row::drive];
    // Converts dB to linear gain: 0 dB gives 1, -6 dB about 0.50 and +12 dB about 3.98. At or
    // below -100 dB, and for NaN because the comparison fails, the gain is 0.
    p.gain = v[row::vol] > -100.0f ? std::pow (10.0f, v[row::vol] / 20.0f) : 0.0f;
    return p;
}
Params defaultParams() noexcept
{
    float v[kNumParams];
    for (int i = 0; i < kNumParams; ++i)
        v[i] = paramDefs()[i].def;
    return makeParamsFromValues (v);
}
} // namespace borvinge
