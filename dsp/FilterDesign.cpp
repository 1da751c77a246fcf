/*
 * Designs one band's biquad by matching it to an analog prototype. The poles are the prototype's
 * pole pair sampled through exp(sT), and the numerator is then solved so that the section's
 * squared magnitude equals the prototype's at 0 Hz, at Nyquist and at one match frequency. A
 * private helper evaluates the prototype's squared magnitude. design keeps no state, so the engine
 * and the editor's curve get identical sections from identical inputs.
 */
#include "FilterDesign.h"

#include <algorithm>
#include <cmath>

namespace velmora
{
namespace
{
constexpr double twoPi = 6.283185307179586;

// Squared magnitude of the analog prototype at x = f / f0.
double prototypeMagnitudeSquared (Kind kind, double A, double Q, double x)
{
    // x = 0 is 0 Hz. For a low shelf, num is A² and den is 1, so the result is A⁴. At +6 dB that
    // is a power of about 4, which is +6 dB at DC.
    const double x2 = x * x;

    switch (kind)
    {
        case Kind::lowShelf:
        {
            const double num = (A - x2) * (A - x2) + A * x2 / (Q * Q);
            const double den = (1.0 - A * x2) * (1.0 - A * x2) + A * x2 / (Q * Q);
            return A * A * num / den;
        }
        case Kind::peak:
        {
            const double s = (1.0 - x2) * (1.0 - x2);
            const double n = A * x / Q;
            const double d = x / (A * Q);
            return (s + n * n) / (s + d * d);
        }
        case Kind::highShelf:
        {
            const double num = (1.0 - A * x2) * (1.0 - A * x2) + A * x2 / (Q * Q);
            const double den = (A - x2) * (A - x2) + A * x2 / (Q * Q);
            return A * A * num / den;
        }
    }

    // Reached only by a Kind value outside the three cases, which is treated as a flat band.
    return 1.0;
}
}

Coeffs design (Kind kind, double f0, double Q, double gainDb, double fs)
{
    // Exactly 0 dB returns the default Coeffs, a pass-through section. The engine uses this to let
    // a flat bank decay to silence.
    if (gainDb == 0.0)
        return {};

    // A is the square root of the linear gain. For example +6 dB gives A ≈ 1.41, and a plateau or
    // peak of A² ≈ 2.
    const double A = std::pow (10.0, gainDb / 40.0);
    const double T = 1.0 / fs;
    double w = twoPi * f0;
    // zeta is the pole pair's damping. The bands' Q of 0.5 gives zeta = 1, which is critically
    // damped.
    double zeta = 1.0 / (2.0 * Q);

    switch (kind)
    {
        case Kind::lowShelf:  w = w / std::sqrt (A); break;
        case Kind::peak:      zeta = 1.0 / (2.0 * A * Q); break;
        case Kind::highShelf: w = w * std::sqrt (A); break;
    }

    // R is the pole radius. a1 uses cos for complex poles (zeta < 1) and cosh for real ones, so
    // both stay real-valued.
    const double R = std::exp ((w * -zeta) * T);
    const double a1 = zeta < 1.0 ? -2.0 * R * std::cos (w * T * std::sqrt (1.0 - zeta * zeta))
                                 : -2.0 * R * std::cosh (w * T * std::sqrt (zeta * zeta - 1.0));
    const double a2 = R * R;

    // A0 and A1 are the denominator's squared magnitude at 0 Hz and at Nyquist. A2, weighted by
    // phi2, adds the cross term needed at fm.
    const double A0 = (1.0 + a1 + a2) * (1.0 + a1 + a2);
    const double A1 = (1.0 - a1 + a2) * (1.0 - a1 + a2);
    const double A2 = -4.0 * a2;

    // Matching must stay below Nyquist. For example, a 12 kHz band at 24 kHz matches at 10.8 kHz.
    const double fm = std::min (0.45 * fs, f0);
    const double sinHalf = std::sin (T * (twoPi * fm) * 0.5);
    const double phi1 = sinHalf * sinHalf;
    const double phi0 = 1.0 - phi1;
    const double phi2 = 4.0 * phi0 * phi1;

    const double h0 = prototypeMagnitudeSquared (kind, A, Q, 0.0);
    const double hNyquist = prototypeMagnitudeSquared (kind, A, Q, 0.5 * fs / f0);
    const double hMatch = prototypeMagnitudeSquared (kind, A, Q, fm / f0);

    const double B0 = A0 * h0;
    const double B1 = A1 * hNyquist;
    const double R1 = A2 * phi2 + (A0 * phi0 + A1 * phi1);
    // B2 is solved from the constraint that the numerator's squared magnitude at fm equals the
    // prototype's times the denominator's.
    const double B2 = (R1 * hMatch - B0 * phi0 - B1 * phi1) / phi2;

    const double W = (std::sqrt (B1) + std::sqrt (B0)) * 0.5;
    // The max with 0 keeps the square root real when rounding makes W² + B2 slightly negative.
    const double b0 = (std::sqrt (std::max (W * W + B2, 0.0)) + W) * 0.5;
    const double b1 = (std::sqrt (B0) - std::sqrt (B1)) * 0.5;
    const double b2 = B2 / (b0 * -4.0);

    return { b0, b1, b2, a1, a2 };
}
}
