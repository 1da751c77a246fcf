// The filter design: its published figures, the three matched frequencies for
// every band across the supported sample rates, the pole branches and the
// stability of every section the engine can ask for.

#include <gtest/gtest.h>

#include "DspMeasure.h"
#include "FilterDesign.h"

namespace
{
using velmora::Kind;

using namespace dsptest;

// Indices into velmora::bands; the table test below pins index 0 to the 40 Hz low shelf, 1 to the
// 120 Hz bell and 5 to the 12 kHz high shelf.
constexpr int weight = 0, body = 1, air = 5;
constexpr double cutDb = -3.0;
// Half of the last published digit, so a figure such as 1.500 passes anywhere from 1.4995 to
// 1.5005.
constexpr double figureToleranceDb = 0.0005;  // the figures are given to 0.001 dB
constexpr double matchToleranceDb = 1.0e-6;   // matched points are exact up to rounding

// 26667 Hz is where 0.45 × 26667 = 12000.15 first reaches the highest band frequency, so it is the
// lowest rate here at which every band is matched at its own frequency.
const std::vector<double> supportedRates { 8000.0, 11025.0, 16000.0, 22050.0, 26667.0, 32000.0, 44100.0,
                                           48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 384000.0 };

// Compared with EXPECT_EQ, not a tolerance: at 0 dB the design must return exactly b0 = 1 and zero
// for every other coefficient.
TEST (FilterDesign, zeroGainIsTheIdentityForEveryKind)
{
    for (auto kind : { Kind::lowShelf, Kind::peak, Kind::highShelf })
    {
        const auto c = velmora::design (kind, 1000.0, 0.5, 0.0, rate48k);
        EXPECT_EQ (c.b0, 1.0) << "kind " << (int) kind;
        EXPECT_EQ (c.b1, 0.0) << "kind " << (int) kind;
        EXPECT_EQ (c.b2, 0.0) << "kind " << (int) kind;
        EXPECT_EQ (c.a1, 0.0) << "kind " << (int) kind;
        EXPECT_EQ (c.a2, 0.0) << "kind " << (int) kind;
    }
}

TEST (FilterDesign, bandTableHoldsTheSixRegions)
{
    const struct { Kind kind; double hz; } expected[] = {
        { Kind::lowShelf, 40.0 }, { Kind::peak, 120.0 }, { Kind::peak, 400.0 },
        { Kind::peak, 1200.0 }, { Kind::peak, 4000.0 }, { Kind::highShelf, 12000.0 },
    };

    // Each band is checked for q = 0.5 as well as for its kind and frequency.
    for (std::size_t i = 0; i < velmora::bands.size(); ++i)
    {
        EXPECT_EQ (velmora::bands[i].kind, expected[i].kind) << "band " << i;
        EXPECT_EQ (velmora::bands[i].frequencyHz, expected[i].hz) << "band " << i;
        EXPECT_EQ (velmora::bands[i].q, 0.5) << "band " << i;
    }
}

// One point of a published response: the band index, the gain and rate it is designed at, the
// frequency measured there and the tolerance allowed for that point.
struct Figure
{
    const char* what;
    int band;
    double gainDb, sampleRate, frequencyHz, expectedDb, toleranceDb;
};

TEST (FilterDesign, responseMatchesThePublishedFigures)
{
    // Shelves reach half their dB gain at the corner and bells their full gain at the centre. The
    // air entry at Nyquist gets a loose 0.05 dB because at 48 kHz Nyquist is only twice the 12 kHz
    // corner. The 44.1 kHz body cut exercises the real-pole branch. The twice-centre pair shows
    // that boost and cut are not mirror images, 1.909 against -1.905.
    const Figure figures[] = {
        { "weight +3 dB, full gain at 0 Hz",        weight, boostDb, rate48k,     0.0,  3.000, figureToleranceDb },
        { "weight +3 dB, half gain at the corner",  weight, boostDb, rate48k,    40.0,  1.500, figureToleranceDb },
        { "weight +3 dB, flat at Nyquist",          weight, boostDb, rate48k, 24000.0,  0.000, 0.0001 },
        { "voice +3 dB, full gain at the centre",   voice,  boostDb, rate48k,  1200.0,  3.000, figureToleranceDb },
        { "voice +3 dB, flat at 0 Hz",              voice,  boostDb, rate48k,     0.0,  0.000, figureToleranceDb },
        { "air -3 dB, half gain at the corner",     air,    cutDb,   rate48k, 12000.0, -1.500, figureToleranceDb },
        { "air -3 dB, flat at 0 Hz",                air,    cutDb,   rate48k,     0.0,  0.000, figureToleranceDb },
        { "air -3 dB, short of full cut at Nyquist", air,   cutDb,   rate48k, 24000.0, -2.4,   0.05 },
        { "body -3 dB at 44.1 kHz (cosh branch)",   body,   cutDb,   rate44k,   120.0, -3.000, figureToleranceDb },
        { "voice +3 dB at twice the centre",        voice,  boostDb, rate48k,  2400.0,  1.909, figureToleranceDb },
        { "voice -3 dB at twice the centre",        voice,  cutDb,   rate48k,  2400.0, -1.905, figureToleranceDb },
    };

    for (const auto& f : figures)
    {
        const auto c = measure::designBand (f.band, f.gainDb, f.sampleRate);
        EXPECT_NEAR (measure::magnitudeDb (c, f.frequencyHz, f.sampleRate), f.expectedDb, f.toleranceDb) << f.what;
    }
}

// Ties down the loose -2.4 dB figure above: the design must equal the analog prototype at 24 kHz,
// and that prototype value must lie above -2.5 dB, more than 0.5 dB short of the full cut.
TEST (FilterDesign, airAtNyquistIsThePrototypesValueThere)
{
    const auto& band = velmora::bands[air];
    const auto c = measure::designBand (air, cutDb, rate48k);
    const double prototype = measure::prototypeDb (band.kind, band.frequencyHz, band.q, cutDb, 24000.0);

    EXPECT_NEAR (measure::magnitudeDb (c, 24000.0, rate48k), prototype, matchToleranceDb) << "air -3 dB at 24 kHz";
    EXPECT_GT (prototype, cutDb + 0.5) << "the prototype is well short of the full cut at twice the corner";
}

// The design matches the analog prototype exactly at 0 Hz, at Nyquist and at
// the band's frequency, or at 0.45 fs when the band lies above that.
TEST (FilterDesign, matchesThePrototypeAtItsThreeFrequenciesForEveryBandAndRate)
{
    // Thirteen rates, every band and four gains of both signs, including a small 0.5 dB and a
    // non-round -1.25 dB.
    for (double rate : supportedRates)
        for (int b = 0; b < velmora::numBands; ++b)
            for (double gain : { -3.0, -1.25, 0.5, 3.0 })
            {
                const auto& band = velmora::bands[(std::size_t) b];
                const auto c = velmora::design (band.kind, band.frequencyHz, band.q, gain, rate);
                // At 8000 Hz this is min(3600, f): the 4000 Hz bell is matched at 3600 Hz, while
                // the 1200 Hz bell keeps its own frequency.
                const double fm = std::min (0.45 * rate, band.frequencyHz);

                for (double hz : { 0.0, fm, 0.5 * rate })
                    EXPECT_NEAR (measure::magnitudeDb (c, hz, rate),
                                 measure::prototypeDb (band.kind, band.frequencyHz, band.q, gain, hz),
                                 matchToleranceDb)
                        << "band " << b << " at " << gain << " dB, " << rate << " Hz, measured at " << hz << " Hz";

                // From 26667 Hz up, 0.45 × rate is at least 12000.15, so fm must already be the
                // band frequency.
                if (rate >= 26667.0)
                {
                    EXPECT_EQ (fm, band.frequencyHz) << "band " << b << " is matched at its own frequency at " << rate << " Hz";
                }
            }
}

// At 22050 Hz, 0.45 × 22050 = 9922.5 Hz lies below the 12 kHz corner, so the match moves there,
// and 12 kHz itself must differ from the 1.5 dB half-gain value by more than 0.001 dB.
TEST (FilterDesign, airBelow26667HzIsMatchedAtPoint45TimesTheRateInstead)
{
    constexpr double rate = 22050.0;
    const auto& band = velmora::bands[air];
    const auto c = measure::designBand (air, boostDb, rate);
    const double fm = 0.45 * rate;

    EXPECT_NEAR (measure::magnitudeDb (c, fm, rate), measure::prototypeDb (band.kind, band.frequencyHz, band.q, boostDb, fm),
                 matchToleranceDb) << "matched at 0.45 fs";
    EXPECT_GT (std::abs (measure::magnitudeDb (c, band.frequencyHz, rate) - 1.5), 0.001)
        << "12 kHz is not a matched point at 22.05 kHz";
}

// Shelves have a double pole, a boosting bell complex poles and a cutting
// bell two real poles (the cosh branch).
TEST (FilterDesign, poleBranchFollowsTheDamping)
{
    // sign is the expected sign of the denominator discriminant a1² − 4·a2: 0 for a double pole,
    // −1 for complex poles, +1 for two real poles.
    const struct { const char* what; int band; double gainDb; int sign; } cases[] = {
        { "low shelf +3 dB: double pole", weight, boostDb, 0 },
        { "low shelf -3 dB: double pole", weight, cutDb,   0 },
        { "high shelf +3 dB: double pole", air,   boostDb, 0 },
        { "bell +3 dB: complex poles",    body,   boostDb, -1 },
        { "bell -3 dB: real poles",       body,   cutDb,   +1 },
    };

    for (const auto& k : cases)
    {
        const auto c = measure::designBand (k.band, k.gainDb, rate44k);
        const double discriminant = c.a1 * c.a1 - 4.0 * c.a2;

        // An exact zero, so the shelf design must make a1² equal 4·a2 to the last bit.
        if (k.sign == 0)
            EXPECT_EQ (discriminant, 0.0) << k.what;
        else
            EXPECT_EQ (discriminant > 0.0 ? 1 : -1, k.sign) << k.what << " (discriminant " << discriminant << ")";
    }
}

// A second-order section's poles lie inside the unit circle when a2 < 1 and |a1| < 1 + a2. The
// second check also forces 1 + a2 > 0, so a2 > −1 needs no check of its own.
TEST (FilterDesign, everySectionTheEngineCanAskForIsStable)
{
    for (double rate : supportedRates)
        for (int b = 0; b < velmora::numBands; ++b)
            for (double gain : { -3.0, -2.0, -0.01, 0.01, 1.0, 3.0 })
            {
                const auto c = measure::designBand (b, gain, rate);
                const bool finite = std::isfinite (c.b0) && std::isfinite (c.b1) && std::isfinite (c.b2)
                                 && std::isfinite (c.a1) && std::isfinite (c.a2);
                EXPECT_TRUE (finite) << "band " << b << " at " << gain << " dB, " << rate << " Hz";
                EXPECT_LT (c.a2, 1.0) << "band " << b << " at " << gain << " dB, " << rate << " Hz";
                EXPECT_LT (std::abs (c.a1), 1.0 + c.a2) << "band " << b << " at " << gain << " dB, " << rate << " Hz";
            }
}
}
