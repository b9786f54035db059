#pragma once

// The three colouring stages that open the chain: drive, ring modulator and bit crusher. Each
// works in place on the two channels of one block and is skipped whole (state frozen) when its
// amount does not pass its threshold.

namespace borvinge
{
// Soft-clipping drive; runs when `drive` > 0.001.
void applyDrive (float* left, float* right, int numSamples, float drive) noexcept;

// Ring modulator with its oscillator phase in cycles (0..1); runs when `ring` > 0.001.
void applyRing (float* left, float* right, int numSamples, float ring, float ringHz,
                double sampleRate, float& phase) noexcept;

// Sample-and-hold plus quantiser; runs when `crush` >= 0.001. `holdPhase` counts hold periods
// and starts at 1, so the first sample after preparation is taken at once.
void applyCrush (float* left, float* right, int numSamples, float crush, float& heldLeft,
                 float& heldRight, float& holdPhase) noexcept;
} // namespace borvinge
