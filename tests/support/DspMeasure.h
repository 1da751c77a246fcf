#pragma once

// Measuring helpers for the DSP tests: the magnitude of a section or of a
// whole chain from its coefficients, the analog prototype the design matches,
// and the steady gain of a sine through a processing function.

#include "FilterDesign.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <vector>

// The settings the DSP, processor and host tests share.
namespace dsptest
{
inline constexpr double rate44k = 44100.0, rate48k = 48000.0;
inline constexpr int voice = 3;                  // the band the tests raise
inline constexpr double voiceHz = 1200.0;        // where that band is measured
inline constexpr double boostDb = 3.0;           // a fader at its top
inline constexpr double gainToleranceDb = 0.01;  // measured against designed gains

// The bypass crossfade: linear over 20 ms (960 samples at 48 kHz), its
// position moved before each sample uses it, so the n-th sample after a
// switch (n from 0) is (n + 1) / 960 of the way through.
inline constexpr double bypassFadeSeconds = 0.02;
inline constexpr float crossfadeTolerance = 1.0e-6f;  // a float sample against the fade's mix

// How far the fade has gone n samples after a switch: 0 to 1.
inline double bypassFadeDone (long n, double sampleRate)
{
    return std::min (1.0, (double) (n + 1) / (sampleRate * bypassFadeSeconds));
}

// The first sample left untouched after a switch to bypass at sample `on`:
// the fade's last, where it reaches 1.
inline int bypassDryFrom (int on, double sampleRate)
{
    return on + (int) (sampleRate * bypassFadeSeconds) - 1;
}

// The crossfade's position at sample i of a run switched to bypass at sample
// `on` and back at sample `off`: 0 fully processed, 1 untouched.
inline double bypassMixAt (long i, long on, long off, double sampleRate)
{
    if (i < on)
        return 0.0;

    if (i < off)
        return bypassFadeDone (i - on, sampleRate);

    return 1.0 - bypassFadeDone (i - off, sampleRate);
}

// What leaves the plug-in at a crossfade position: the processed sample moved
// toward the untouched one by the mix (exactly the untouched one at 1).
inline double crossfaded (float processed, float untouched, double mix)
{
    return mix >= 1.0 ? (double) untouched : processed + ((double) untouched - processed) * mix;
}

// Every fader flat but the voice, raised to the top.
inline std::array<double, velmora::numBands> voiceBoost()
{
    std::array<double, velmora::numBands> g {};
    g[voice] = boostDb;
    return g;
}
}

namespace measure
{
inline constexpr double pi = 3.14159265358979323846;

inline double toDb (double gain) { return 20.0 * std::log10 (gain); }

// |H(e^jw)| of one section at frequencyHz.
inline double magnitude (const velmora::Coeffs& c, double frequencyHz, double sampleRate)
{
    const auto z1 = std::polar (1.0, -2.0 * pi * frequencyHz / sampleRate);
    const auto z2 = z1 * z1;
    return std::abs ((c.b0 + c.b1 * z1 + c.b2 * z2) / (1.0 + c.a1 * z1 + c.a2 * z2));
}

inline double magnitudeDb (const velmora::Coeffs& c, double frequencyHz, double sampleRate)
{
    return toDb (magnitude (c, frequencyHz, sampleRate));
}

// The design of band `band` at a gain, as the engine makes it.
inline velmora::Coeffs designBand (int band, double gainDb, double sampleRate)
{
    const auto& b = velmora::bands[(std::size_t) band];
    return velmora::design (b.kind, b.frequencyHz, b.q, gainDb, sampleRate);
}

// The six bands in series at the given gains.
inline double chainDb (const std::array<double, velmora::numBands>& gainsDb, double frequencyHz, double sampleRate)
{
    double sum = 0.0;

    for (int i = 0; i < velmora::numBands; ++i)
        sum += magnitudeDb (designBand (i, gainsDb[(std::size_t) i], sampleRate), frequencyHz, sampleRate);

    return sum;
}

// The analog prototype's magnitude in dB at frequencyHz (what the design matches).
inline double prototypeDb (velmora::Kind kind, double f0, double q, double gainDb, double frequencyHz)
{
    const double A = std::pow (10.0, gainDb / 40.0);
    const double x = frequencyHz / f0, x2 = x * x;
    double h2 = 1.0;

    switch (kind)
    {
        case velmora::Kind::lowShelf:
            h2 = A * A * ((A - x2) * (A - x2) + A * x2 / (q * q)) / ((1 - A * x2) * (1 - A * x2) + A * x2 / (q * q));
            break;
        case velmora::Kind::peak:
            h2 = ((1 - x2) * (1 - x2) + (A * x / q) * (A * x / q)) / ((1 - x2) * (1 - x2) + (x / (A * q)) * (x / (A * q)));
            break;
        case velmora::Kind::highShelf:
            h2 = A * A * ((1 - A * x2) * (1 - A * x2) + A * x2 / (q * q)) / ((A - x2) * (A - x2) + A * x2 / (q * q));
            break;
    }

    return 10.0 * std::log10 (h2);
}

// A sine of the given amplitude.
inline std::vector<float> sine (double frequencyHz, double sampleRate, int numSamples, double amplitude = 0.25)
{
    std::vector<float> s ((std::size_t) numSamples);

    for (int i = 0; i < numSamples; ++i)
        s[(std::size_t) i] = (float) (amplitude * std::sin (2.0 * pi * frequencyHz * i / sampleRate));

    return s;
}

// Amplitude of the frequencyHz component from sample `begin` on, by
// correlation over the whole periods that fit before `end`.
inline double amplitudeAt (const std::vector<float>& s, std::size_t begin, std::size_t end, double frequencyHz, double sampleRate)
{
    const double periods = std::floor ((double) (end - begin) * frequencyHz / sampleRate);
    end = begin + (std::size_t) std::llround (periods * sampleRate / frequencyHz);
    double re = 0.0, im = 0.0;

    for (std::size_t i = begin; i < end; ++i)
    {
        const double phase = 2.0 * pi * frequencyHz * (double) i / sampleRate;
        re += s[i] * std::cos (phase);
        im += s[i] * std::sin (phase);
    }

    return 2.0 * std::sqrt (re * re + im * im) / (double) (end - begin);
}

// The gain in dB at frequencyHz from `in` to `out`, both measured from
// sample `begin` on.
inline double gainDb (const std::vector<float>& in, const std::vector<float>& out, std::size_t begin, double frequencyHz, double sampleRate)
{
    return toDb (amplitudeAt (out, begin, out.size(), frequencyHz, sampleRate) / amplitudeAt (in, begin, in.size(), frequencyHz, sampleRate));
}

// Deterministic noise-like audio in [-amplitude, amplitude].
inline std::vector<float> noise (int numSamples, unsigned seed, float amplitude = 0.5f)
{
    std::vector<float> s ((std::size_t) numSamples);
    unsigned state = seed * 2654435761u + 1u;

    for (auto& v : s)
    {
        state = state * 1664525u + 1013904223u;
        v = ((float) (state >> 8) / 8388608.0f - 1.0f) * amplitude;
    }

    return s;
}
}
