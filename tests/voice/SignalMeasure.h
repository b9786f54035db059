/*
 * Measurements the voice tests make on rendered float buffers: RMS from an offset, mean, a
 * finiteness check, cents between two frequencies, pitch by normalised autocorrelation and the
 * amplitude of one Hann-windowed DFT bin. rms, mean and the pitch search return 0 on empty or
 * too-short input.
 */
#pragma once

// Measurements on rendered signals for the voice tests.

#include <cmath>
#include <vector>

namespace voicetest
{
inline double rms (const std::vector<float>& x, size_t from = 0)
{
    double sum = 0.0;
    for (size_t i = from; i < x.size(); ++i)
        sum += static_cast<double> (x[i]) * x[i];
    // Averages over the samples from `from` onward. A start at or past the end gives 0.
    return x.size() > from ? std::sqrt (sum / static_cast<double> (x.size() - from)) : 0.0;
}

inline double mean (const std::vector<float>& x)
{
    double sum = 0.0;
    for (float v : x)
        sum += v;
    return x.empty() ? 0.0 : sum / static_cast<double> (x.size());
}

inline bool allFinite (const std::vector<float>& x)
{
    for (float v : x)
        if (! std::isfinite (v))
            return false;
    return true;
}

inline double cents (double measuredHz, double expectedHz) { return 1200.0 * std::log2 (measuredHz / expectedHz); }

// Fundamental by normalised autocorrelation: the shortest lag whose correlation comes within 3 %
// of the best one in the search range, refined by a parabola through its neighbours.
inline double pitchByAutocorrelation (const std::vector<float>& x, double sampleRate, double minHz, double maxHz)
{
    const double m = mean (x);
    // The lags come from the frequency bounds: at 48 kHz and 60 to 1000 Hz they run from 48 to
    // 801. n leaves room for the largest lag plus one.
    const int minLag = static_cast<int> (sampleRate / maxHz);
    const int maxLag = static_cast<int> (sampleRate / minHz) + 1;
    const int n = static_cast<int> (x.size()) - maxLag - 1;
    if (n <= 0 || minLag < 1)
        return 0.0;
    std::vector<double> r (static_cast<size_t> (maxLag + 2), 0.0);
    // One lag past each end is also measured, so the chosen peak always has both neighbours for
    // the parabola.
    for (int lag = minLag - 1; lag <= maxLag + 1; ++lag)
    {
        double xy = 0.0, xx = 0.0, yy = 0.0;
        for (int i = 0; i < n; ++i)
        {
            const double a = x[static_cast<size_t> (i)] - m;
            const double b = x[static_cast<size_t> (i + lag)] - m;
            xy += a * b;
            xx += a * a;
            yy += b * b;
        }
        // Correlation is normalised by the energies of both windows. The tiny constant turns
        // silence into 0 rather than 0/0.
        r[static_cast<size_t> (lag)] = xy / std::sqrt (xx * yy + 1e-30);
    }
    double best = -2.0;
    for (int lag = minLag; lag <= maxLag; ++lag)
        best = std::max (best, r[static_cast<size_t> (lag)]);
    for (int lag = minLag; lag <= maxLag; ++lag)
    {
        const double c = r[static_cast<size_t> (lag)];
        // Taking the first local peak within 0.03 of the best picks the fundamental over a
        // multiple of its period, which correlates almost as well.
        if (c >= best - 0.03 && c >= r[static_cast<size_t> (lag - 1)] && c >= r[static_cast<size_t> (lag + 1)])
        {
            const double a = r[static_cast<size_t> (lag - 1)], b = r[static_cast<size_t> (lag + 1)];
            const double denom = a - 2.0 * c + b;
            // The vertex of a parabola through lags k-1, k and k+1 lies 0.5(a - b)/(a - 2c + b)
            // from k. A flat curvature gives no shift.
            const double shift = std::abs (denom) > 1e-12 ? 0.5 * (a - b) / denom : 0.0;
            return sampleRate / (lag + shift);
        }
    }
    return 0.0;
}

// Amplitude of the component at freqHz (single-bin DFT over the whole signal, Hann window).
inline double amplitudeAt (const std::vector<float>& x, double freqHz, double sampleRate)
{
    const double n = static_cast<double> (x.size());
    double re = 0.0, im = 0.0, wsum = 0.0;
    for (size_t i = 0; i < x.size(); ++i)
    {
        const double w = 0.5 - 0.5 * std::cos (2.0 * M_PI * static_cast<double> (i) / (n - 1.0));
        const double ph = 2.0 * M_PI * freqHz * static_cast<double> (i) / sampleRate;
        re += w * x[i] * std::cos (ph);
        im -= w * x[i] * std::sin (ph);
        wsum += w;
    }
    return 2.0 * std::sqrt (re * re + im * im) / wsum;
}
} // namespace voicetest
