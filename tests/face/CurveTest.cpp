// The response curve in the face's window: six sections designed at 48 kHz,
// 240 points from 20 Hz to 20 kHz, plus or minus 6 dB over the half height
// of the window inset by 3 design pixels.

#include "FaceTestSupport.h"

#include "FilterDesign.h"

#include <complex>

namespace facetest
{
namespace
{
    // Checks that the face's response curve depends only on the six fader levels. Each test sets
    // the levels through the parameters or the editor's faders, then reads the curve back as
    // points with pointsOf. It compares every point with an expected height that levelDb and
    // yOfLevel compute without the editor. levelDb redesigns the six sections at a fixed 48 kHz
    // and multiplies their magnitudes, and yOfLevel maps that level into the inset window that the
    // constants here restate.
    constexpr double curveRateHz = 48000.0;
    constexpr double lowHz = 20.0;
    constexpr double highHz = 20000.0;
    constexpr int numPoints = 240;
    constexpr float fullScaleDb = 6.0f;

    // The built-in window inset by 3: (98.7, 137.3, 283.3, 17.7).
    constexpr float insetLeft = 98.7f;
    // 98.7 + 283.3 = 382.0, the inset's right edge, where the last of the 240 points must land.
    constexpr float insetRight = 382.0f;
    constexpr float insetTop = 137.3f;
    constexpr float insetHeight = 17.7f;
    // insetTop plus half of insetHeight: 137.3 + 8.85 = 146.15, the line that a level of 0 dB maps
    // to.
    constexpr float centreY = 146.15f;

    // Parameter ids in band order, so ids[i] drives the same section that levelDb designs from
    // entry i of the band table; index 2 is the box fader.
    const std::array<const char*, 6> ids { "weight", "body", "box", "voice", "bite", "air" };

    // The six faders' combined level in dB at a frequency, evaluated on the
    // unit circle with complex arithmetic.
    double levelDb (const std::array<float, 6>& gainsDb, double hz)
    {
        // z = e^(jω) with ω = 2π·hz / 48000, so 20 Hz gives ω ≈ 0.00262 rad; the host's rate never
        // enters, which the host-rate test below relies on.
        const auto z = std::polar (1.0, juce::MathConstants<double>::twoPi * hz / curveRateHz);
        const auto zi = 1.0 / z;
        double magnitude = 1.0;

        for (size_t i = 0; i < 6; ++i)
        {
            const auto& b = velmora::bands[i];
            const auto c = velmora::design (b.kind, b.frequencyHz, b.q, gainsDb[i], curveRateHz);
            // Each section's response is the standard biquad ratio in powers of z^-1 with a0
            // normalised to 1; magnitudes multiply, so the sections' dB values add.
            magnitude *= std::abs ((c.b0 + c.b1 * zi + c.b2 * zi * zi) / (1.0 + c.a1 * zi + c.a2 * zi * zi));
        }

        // A product of 1.0, as with every section flat, gives exactly 0 dB.
        return 20.0 * std::log10 (magnitude);
    }

    float yOfLevel (double db)
    {
        // Levels map linearly, with ±6 dB at the inset edges and clamping beyond: +3 dB gives v =
        // 0.5 and y = 146.15 - 0.5 × 8.85 = 141.725, while +9 dB clamps to v = 1 and y = 137.3,
        // the top edge, since y grows downward.
        const float v = juce::jlimit (-1.0f, 1.0f, (float) db / fullScaleDb);
        return centreY - v * insetHeight * 0.5f;
    }

    void setFaders (VelmoraProcessor& p, const std::array<float, 6>& gainsDb)
    {
        // Sets the parameters rather than the sliders; the tests read the curve straight
        // afterwards, without calling rebuildCurve.
        for (size_t i = 0; i < 6; ++i)
            setParameter (p, ids[i], gainsDb[i]);
    }
}

TEST (Curve, FlatFadersDrawTheWindowsCentreLine)
{
    VelmoraProcessor processor;
    // The keyless document has no window key, so this also pins the built-in window rectangle
    // behind the inset constants.
    Probe editor (processor, source (Fixture::keyless));
    editor.holdAnimation();

    const auto points = pointsOf (editor.curve);
    ASSERT_EQ (points.size(), (size_t) numPoints);

    EXPECT_NEAR (points.front().x, insetLeft, 1.0e-4f);
    EXPECT_NEAR (points.back().x, insetRight, 1.0e-4f);

    for (size_t i = 0; i < points.size(); ++i)
    {
        EXPECT_NEAR (points[i].y, centreY, 1.0e-4f) << "point " << i;

        // Evenly spaced in x, and so in the logarithm of frequency.
        if (i > 0)
        {
            // 283.3 / 239 ≈ 1.185 design pixels between neighbours: 240 points leave 239 gaps.
            EXPECT_NEAR (points[i].x - points[i - 1].x, (insetRight - insetLeft) / (numPoints - 1), 1.0e-3f) << "point " << i;
        }
    }
}

TEST (Curve, EndsAtTwentyHertzAndTwentyKilohertz)
{
    VelmoraProcessor processor;
    Probe editor (processor);
    editor.holdAnimation();

    struct Case
    {
        const char* label;
        std::array<float, 6> gains;
    };

    // Mirror-image end tilts plus a mixed setting, so the level at each end is non-zero and an end
    // drawn a few hertz off would show.
    const std::array<Case, 3> cases { {
        { "weight cut, air boost", { -3.0f, 0.0f, 0.0f, 0.0f, 0.0f, 3.0f } },
        { "weight boost, air cut", { 3.0f, 0.0f, 0.0f, 0.0f, 0.0f, -3.0f } },
        { "mixed", { 1.5f, -2.0f, 0.5f, 2.5f, -1.0f, 2.0f } },
    } };

    for (const auto& c : cases)
    {
        setFaders (processor, c.gains);
        const auto points = pointsOf (editor.curve);
        ASSERT_EQ (points.size(), (size_t) numPoints) << c.label;

        // The ends sit on the levels at exactly 20 Hz and 20 kHz, and a few
        // hertz away would not.
        EXPECT_NEAR (points.front().y, yOfLevel (levelDb (c.gains, lowHz)), 2.0e-4f) << c.label;
        EXPECT_NEAR (points.back().y, yOfLevel (levelDb (c.gains, highHz)), 2.0e-4f) << c.label;
        // These counterchecks need 23 Hz and 19 kHz to land more than 2e-3 pixels away; otherwise
        // the 2e-4 matches above would not prove the exact end frequencies.
        EXPECT_GT (std::abs (yOfLevel (levelDb (c.gains, 23.0)) - points.front().y), 2.0e-3f) << c.label;
        EXPECT_GT (std::abs (yOfLevel (levelDb (c.gains, 19000.0)) - points.back().y), 2.0e-3f) << c.label;

        // Every point on the log scale between them.
        for (size_t i = 0; i < points.size(); i += 17)
        {
            // Point i sits at 20 × 1000^(i/239) Hz: i = 0 gives 20 Hz, and i = 238, the last
            // multiple of 17 checked, gives about 19.43 kHz.
            const double hz = lowHz * std::pow (highHz / lowHz, (double) i / (numPoints - 1));
            EXPECT_NEAR (points[i].y, yOfLevel (levelDb (c.gains, hz)), 2.0e-4f) << c.label << " point " << i << " at " << hz << " Hz";
        }
    }
}

TEST (Curve, LevelsBeyondSixDecibelsStayOnTheInsetEdges)
{
    VelmoraProcessor processor;
    Probe editor (processor);
    editor.holdAnimation();

    // The product's faders peak at about 5.2 dB combined, so the edges are
    // reached here by widening the sliders' range past the parameters'.
    constexpr float wideDb = 12.0f;

    struct Case
    {
        const char* label;
        std::array<float, 6> gains;
    };

    // Only the first case is exempt from the clamped count below; the other three push overlapping
    // bands to ±12 dB, so long stretches pass ±6 dB.
    const std::array<Case, 4> cases { {
        { "all up", { 3.0f, 3.0f, 3.0f, 3.0f, 3.0f, 3.0f } },
        { "overlapping bells far up", { 0.0f, wideDb, wideDb, wideDb, 0.0f, 0.0f } },
        { "overlapping bells far down", { 0.0f, -wideDb, -wideDb, -wideDb, 0.0f, 0.0f } },
        { "everything far up or down", { wideDb, -wideDb, wideDb, -wideDb, wideDb, -wideDb } },
    } };

    for (const auto& c : cases)
    {
        for (size_t i = 0; i < 6; ++i)
        {
            // The range is widened before setValue because a JUCE slider clamps a value to its
            // range; dontSendNotification keeps the parameters out of it, hence the explicit
            // rebuildCurve.
            editor.faders[i]->setRange (-wideDb, wideDb);
            editor.faders[i]->setValue (c.gains[i], juce::dontSendNotification);
        }

        editor.rebuildCurve();
        const auto points = pointsOf (editor.curve);
        ASSERT_EQ (points.size(), (size_t) numPoints) << c.label;
        int clamped = 0;

        for (size_t i = 0; i < points.size(); ++i)
        {
            const double hz = lowHz * std::pow (highHz / lowHz, (double) i / (numPoints - 1));
            const double db = levelDb (c.gains, hz);

            // Every point, clamped or not, stays between the inset's top and bottom edges.
            EXPECT_GE (points[i].y, insetTop - 1.0e-4f) << c.label << " point " << i;
            EXPECT_LE (points[i].y, insetTop + insetHeight + 1.0e-4f) << c.label << " point " << i;

            // The 0.01 dB margin sends levels right around ±6 dB to the last branch, where
            // yOfLevel clamps as well, so rounding at the boundary cannot pick the wrong branch.
            if (db > fullScaleDb + 0.01)
            {
                EXPECT_NEAR (points[i].y, insetTop, 1.0e-4f) << c.label << " point " << i << " at " << db << " dB";
                ++clamped;
            }
            else if (db < -fullScaleDb - 0.01)
            {
                EXPECT_NEAR (points[i].y, insetTop + insetHeight, 1.0e-4f) << c.label << " point " << i << " at " << db << " dB";
                ++clamped;
            }
            else
            {
                EXPECT_NEAR (points[i].y, yOfLevel (db), 2.0e-3f) << c.label << " point " << i;
            }
        }

        // Compares label pointers, which match only for the first case's own entry, so "all up" is
        // the one case not required to clamp.
        if (c.label != cases[0].label)
        {
            EXPECT_GT (clamped, 20) << c.label << ": a stretch of the curve passes 6 dB";
        }
    }
}

TEST (Curve, IgnoresHostRateStereoModeAndBypass)
{
    VelmoraProcessor processor;
    Probe editor (processor);
    editor.holdAnimation();

    // The reference is taken at the default rate and mode, with box at 3 dB.
    setFaders (processor, { 2.0f, -1.0f, 3.0f, -3.0f, 1.0f, 2.5f });
    const auto reference = pointsOf (editor.curve);

    const std::vector<std::function<void()>> changes {
        [&] { processor.prepareToPlay (44100.0, 512); },
        [&] { processor.prepareToPlay (96000.0, 512); },
        [&] { setParameter (processor, "stereo", 2.0f); },
        [&] { setParameter (processor, "bypass", 1.0f); },
    };

    for (size_t k = 0; k < changes.size(); ++k)
    {
        // The changes pile up: by the last step the rate is 96 kHz, stereo is 2 and bypass is on.
        changes[k]();
        // A fader touched and put back rebuilds the curve under the new conditions.
        setParameter (processor, "box", 0.0f);
        setParameter (processor, "box", 3.0f);
        // Exact equality: the curve may not move by any rounding under any of the changes.
        EXPECT_EQ (pointsOf (editor.curve), reference) << "change " << k;
    }
}

TEST (Curve, DegenerateWindowsAndVectorMode)
{
    {
        // A window 4 by 5 design pixels: every point on the inset's left edge and top line.
        VelmoraProcessor processor;
        // The fixture's window is [100, 140, 4, 5]; inset by 3 on each side it has no width or
        // height left, so every point sits at (100 + 3, 140 + 3) whatever the level.
        Probe editor (processor, source (Fixture::narrowWindow));
        editor.holdAnimation();
        setParameter (processor, "voice", 3.0f);

        const auto points = pointsOf (editor.curve);
        ASSERT_EQ (points.size(), (size_t) numPoints);

        for (const auto& p : points)
        {
            EXPECT_EQ (p.x, 103.0f);
            EXPECT_EQ (p.y, 143.0f);
        }

        // The degenerate curve is painted as well; the rendered image is not inspected.
        render (editor);
    }

    {
        VelmoraProcessor processor;
        // An empty art source gives the column layout.
        Probe editor (processor, mirl::ArtSource {});

        for (const auto* id : ids)
            setParameter (processor, id, 2.0f);

        EXPECT_TRUE (editor.curve.isEmpty()) << "no curve without the face";
    }
}
}
