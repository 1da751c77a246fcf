#pragma once

// The six regions of the spectrum and the one design that turns a region's
// settings into a second-order section. Plain arithmetic on doubles: the engine
// calls it at the host's rate, the editor's curve at 48 kHz.

#include <array>

namespace velmora
{
enum class Kind
{
    lowShelf = 0,
    peak = 1,
    highShelf = 2
};

// y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] - a1 y[n-1] - a2 y[n-2]; a0 is 1.
struct Coeffs
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
};

struct Band
{
    Kind kind;
    double frequencyHz;
    double q;
};

inline constexpr int numBands = 6;

// Band order: weight, body, box, voice, bite, air (also the faders' order).
inline constexpr std::array<Band, numBands> bands { {
    { Kind::lowShelf,    40.0, 0.5 },
    { Kind::peak,       120.0, 0.5 },
    { Kind::peak,       400.0, 0.5 },
    { Kind::peak,      1200.0, 0.5 },
    { Kind::peak,      4000.0, 0.5 },
    { Kind::highShelf, 12000.0, 0.5 },
} };

// A matched design: impulse-invariant poles, zeros solved so that the
// magnitude equals the analog prototype's at 0 Hz, at Nyquist and at the
// band's frequency (or 0.45 fs when the band lies above that).
Coeffs design (Kind kind, double frequencyHz, double q, double gainDb, double sampleRate);
}
