// The face's painting, read back from pixels: solid-colour fixture pictures
// make every layer identifiable, and the layout numbers say where to look.

#include "FaceTestSupport.h"

#include <cmath>

namespace facetest
{
namespace
{
    // A face on the solid fixture, animation held, at a window size.
    struct Face
    {
        explicit Face (int width = 520, int height = 416, bool mono = false)
        {
            if (mono)
                processor.setBusesLayout ({ { juce::AudioChannelSet::mono() }, { juce::AudioChannelSet::mono() } });

            editor = std::make_unique<Probe> (processor, source (Fixture::solid));
            editor->holdAnimation();
            editor->setSize (width, height);
        }

        float scale() const { return editor->getUiScale(); }

        // A design point in window pixels.
        juce::Point<float> at (float x, float y) const
        {
            const auto r = editor->toScreen ({ x, y, 0.0f, 0.0f });
            return { r.getX(), r.getY() };
        }

        VelmoraProcessor processor;
        std::unique_ptr<Probe> editor;
    };

    ::testing::AssertionResult near (juce::Colour actual, juce::Colour expected, int tolerance)
    {
        if (distance (actual, expected) <= tolerance)
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << describe (actual) << " instead of " << describe (expected);
    }

    juce::Colour over (juce::Colour below, juce::Colour above, float alpha)
    {
        return below.interpolatedWith (above.withAlpha (1.0f), alpha);
    }
}

//==============================================================================
TEST (Paint, CurveBrightnessFollowsOnAndGlow)
{
    struct Case
    {
        const char* label;
        bool bypass;
        float glow;
        float brightness;
    };

    const std::array<Case, 4> cases { {
        { "bypassed", true, 0.8f, 0.22f },
        { "ON, no glow", false, 0.0f, 0.55f },
        { "ON, half glow", false, 0.5f, 0.775f },
        { "ON, full glow", false, 1.0f, 1.0f },
    } };

    for (const int width : { 520, 1040 })
    {
        Face face (width, width * 4 / 5);
        auto& e = *face.editor;
        const float s = face.scale();

        // Between the window's left edge and the curve's inset start only the
        // centre line is drawn: one window pixel high at every scale.
        const int row = juce::roundToInt ((134.3f + 23.7f * 0.5f) * s);
        const int column = (int) std::ceil (95.7f * s) + 1;

        for (const auto& c : cases)
        {
            setParameter (face.processor, "bypass", c.bypass ? 1.0f : 0.0f);
            e.glow = c.glow;
            const auto image = render (e);
            const auto label = std::string (c.label) + " at " + std::to_string (width);

            const auto expected = over (colour::panel, colour::phosphor, (float) juce::roundToInt (0.07f * c.brightness * 255.0f) / 255.0f);
            EXPECT_TRUE (near (image.getPixelAt (column, row), expected, 1)) << label << ": centre line";
            EXPECT_EQ (image.getPixelAt (column, row - 1), colour::panel) << label << ": above the centre line";
            EXPECT_EQ (image.getPixelAt (column, row + 1), colour::panel) << label << ": below the centre line";

            // No switch picture, lamp or recess while bypassed.
            const auto onCentre = face.at (438.8f + 13.35f, 294.5f + 9.0f);
            const auto lampCentre = face.at (441.6f + 11.15f, 272.9f + 11.15f);
            EXPECT_EQ (pixelAt (image, onCentre), c.bypass ? colour::panel : colour::onButton) << label;
            EXPECT_EQ (pixelAt (image, lampCentre), c.bypass ? colour::panel : colour::lampLit) << label;
        }
    }

    // The trace's three strokes, 3, 1.5 and 0.6 design pixels wide: a flat
    // curve lights about 3 window pixels of rows per UI scale.
    for (const int width : { 520, 780, 1040, 1560 })
    {
        Face face (width, width * 4 / 5);
        const float s = face.scale();
        const auto image = render (*face.editor);
        const int column = juce::roundToInt (240.0f * s);
        int lit = 0;

        for (int y = (int) (130.0f * s); y < (int) (162.0f * s); ++y)
            lit += image.getPixelAt (column, y) != colour::panel ? 1 : 0;

        EXPECT_GE (lit, (int) std::floor (3.0f * s)) << width;
        EXPECT_LE (lit, (int) std::ceil (3.0f * s) + 1) << width;
    }
}

TEST (Paint, LatchedSwitchSitsLowerOverItsRecess)
{
    // At 3x the recess strip above the lowered switch is whole pixels wide.
    Face face (1560, 1248);
    const auto image = render (*face.editor);
    const float s = face.scale();

    // (The lamp's rectangle reaches 0.7 design pixels into the switch's.)
    EXPECT_EQ (image.getPixelAt (juce::roundToInt (452.0f * s), (int) ((294.5f + 0.9f) * s)), colour::recess);
    EXPECT_EQ (image.getPixelAt (juce::roundToInt (452.0f * s), (int) ((294.5f + 8.0f) * s)), colour::onButton);
    EXPECT_EQ (image.getPixelAt (juce::roundToInt (452.0f * s), (int) ((294.5f + 15.9f + 0.6f) * s)), colour::onButton)
        << "the switch reaches 1.2 design pixels below its rectangle";
}

TEST (Paint, MonoTrackShadesTheSelector)
{
    for (const bool mono : { false, true })
    {
        for (const int width : { 520, 1040 })
        {
            Face face (width, width * 4 / 5, mono);
            const float s = face.scale();
            const auto image = render (*face.editor);
            const auto label = std::string (mono ? "mono" : "stereo") + " at " + std::to_string (width);

            // The pointer at 0.45 over the panel, then black at 0.45 over the knob.
            const auto pointerCentre = face.at (pointerFixture::square.getCentreX(), pointerFixture::square.getCentreY());
            const auto expected = mono ? over (over (colour::panel, colour::pointer, 0.45f), juce::Colours::black, 0.45f) : colour::pointer;
            EXPECT_TRUE (near (pixelAt (image, pointerCentre), expected, 3)) << label;

            // The word shading grows by 2 window pixels at every scale.
            const int left = (int) std::floor (407.2f * s);
            const int y = juce::roundToInt ((167.6f + 6.0f) * s);
            const auto shaded = over (colour::panel, juce::Colours::black, 0.45f);
            EXPECT_TRUE (near (image.getPixelAt (left - 1, y), mono ? shaded : colour::panel, 2)) << label << ": inside the growth";
            EXPECT_EQ (image.getPixelAt (left - 3, y), colour::panel) << label << ": outside the growth";
        }
    }
}

TEST (Paint, CapsFollowTheirFaders)
{
    const std::array<float, 5> values { -3.0f, -1.5f, 0.0f, 1.7f, 3.0f };

    for (const int width : { 520, 1040 })
    {
        Face face (width, width * 4 / 5);
        auto& e = *face.editor;
        const float s = face.scale();

        for (const float v : values)
        {
            setParameter (face.processor, "bite", v);
            const auto image = render (e);
            const auto& fader = *e.faders[4];
            const auto label = std::to_string (width) + " at " + std::to_string (v) + " dB";

            // The cap's rows in the column through its middle.
            const int column = juce::roundToInt ((287.3f + 15.2f) * s);
            int top = -1, bottom = -1;

            for (int y = 0; y < image.getHeight(); ++y)
            {
                if (image.getPixelAt (column, y) == colour::cap)
                {
                    top = top < 0 ? y : top;
                    bottom = y;
                }
            }

            ASSERT_GE (top, 0) << label;
            const float centre = (float) (top + bottom + 1) * 0.5f;
            const float valueRow = (float) fader.getY() + fader.getPositionOfValue (v);
            // The cap at 0 dB is centred 0.35 design pixels below its travel's centre.
            const float capOffset = (221.1f + 31.9f * 0.5f - (194.4f + 83.8f * 0.5f)) * s;
            EXPECT_NEAR (centre, valueRow + capOffset, 1.0f) << label;

            if (v == 3.0f)
            {
                const int pad = juce::jmin (12, fader.getWidth() / 2);
                EXPECT_NEAR (valueRow, (float) (fader.getY() + pad), 0.5f) << label << ": top of the track";
            }
        }
    }

    // At 0 dB the cap sits on its own layout rectangle, within the faders' whole-pixel rounding.
    Face face;
    const auto image = render (*face.editor);
    EXPECT_EQ (image.getPixelAt (113, 222), colour::cap);
    EXPECT_EQ (image.getPixelAt (113, 218), colour::panel);
    EXPECT_EQ (image.getPixelAt (113, 251), colour::cap);
    EXPECT_EQ (image.getPixelAt (113, 255), colour::panel);
}

TEST (Paint, TrayAndEjectButtonOverTheJudder)
{
    Face face (1560, 1248);
    auto& e = *face.editor;
    const float s = face.scale();
    const auto px = [&] (const juce::Image& image, float x, float y) { return pixelAt (image, face.at (x, y)); };

    // Just pressed: the button is down over its recess and the tray still rests.
    e.startEjectAgo (0.02);
    auto image = render (e);
    EXPECT_EQ (px (image, 468.0f, 376.8f + 0.5f), colour::recess) << "the hollow above the lowered button";
    EXPECT_EQ (px (image, 468.0f, 376.8f + 12.0f), colour::ejectButton);
    EXPECT_EQ (px (image, 270.0f, 390.0f), colour::panel) << "no tray before 0.08 s";

    // Out: the tray nearly 4 design pixels down over the recess, the button back up.
    e.startEjectAgo (0.3);
    image = render (e);
    EXPECT_EQ (px (image, 270.0f, 380.5f + 1.0f), colour::recess);
    EXPECT_EQ (px (image, 270.0f, 390.0f), colour::cdTray);
    EXPECT_EQ (px (image, 270.0f, 399.8f + 3.0f), colour::cdTray) << "below the tray's own rectangle";
    EXPECT_EQ (px (image, 468.0f, 376.8f + 12.0f), colour::panel) << "the button is up from 0.18 s";

    // The judder never carries the tray more than 0.7 design pixels sideways.
    for (const double t : { 0.35, 0.42, 0.5, 0.58, 0.66 })
    {
        e.startEjectAgo (t);
        image = render (e);
        EXPECT_EQ (image.getPixelAt ((int) std::floor (115.0f * s) - 1, (int) (392.0f * s)), colour::panel) << t;
        EXPECT_EQ (image.getPixelAt ((int) std::ceil (116.4f * s) + 1, (int) (392.0f * s)), colour::cdTray) << t;
    }

    // From 1.15 s nothing of the tray is drawn, though the eject is still running.
    e.startEjectAgo (1.16);
    image = render (e);
    EXPECT_TRUE (e.ejecting);
    EXPECT_EQ (px (image, 270.0f, 390.0f), colour::panel);
    EXPECT_EQ (px (image, 270.0f, 381.0f), colour::panel);
}

TEST (Paint, PointerBeforeTheFirstTickAndAfterTheSpring)
{
    Face face;
    auto& e = *face.editor;
    setParameter (face.processor, "stereo", 2.0f);

    // Before any tick the pointer is drawn on its target (73.9 degrees):
    // the same picture as after the spring has come to rest there.
    ASSERT_FALSE (e.pointerInit);
    const auto before = render (e);

    for (int i = 0; i < 3; ++i)
        e.tick();

    EXPECT_TRUE (e.pointerInit);
    EXPECT_EQ (e.pointerAngle, 73.9f);

    const auto after = render (e);
    const auto centre = face.at (pointerFixture::square.getCentreX(), pointerFixture::square.getCentreY());
    EXPECT_EQ (pixelAt (before, centre), pixelAt (after, centre));

    // The turned square's corner: at 73.9 degrees the unturned top-left corner is bare panel.
    EXPECT_EQ (pixelAt (after, face.at (411.0f, 178.0f)), colour::panel);

    setParameter (face.processor, "stereo", 0.0f);
    for (int i = 0; i < 60; ++i)
        e.tick();
    EXPECT_EQ (pixelAt (render (e), face.at (411.0f, 178.0f)), colour::pointer) << "unturned at Both";

    // The tip, straight up on the picture, turns clockwise by the detent's
    // angle; turned the other way it would lie where the body is.
    // The tip mark's middle, half its length below the top of the picture.
    const auto pivot = pointerFixture::square.getCentre();
    const auto tipRadius = pointerFixture::square.getHeight() * 0.5f - (float) pointerFixture::tipLength * 0.5f;
    const auto tip = [&] (float degrees)
    {
        const auto a = juce::degreesToRadians (degrees);
        const auto p = pivot + juce::Point<float> (std::sin (a), -std::cos (a)) * tipRadius;
        return face.at (p.x, p.y);
    };

    for (const auto& [stereo, degrees] : { std::pair { 0.0f, 0.0f }, std::pair { 1.0f, 37.3f }, std::pair { 2.0f, 73.9f } })
    {
        setParameter (face.processor, "stereo", stereo);
        for (int i = 0; i < 60; ++i)
            e.tick();

        const auto image = render (e);
        EXPECT_EQ (pixelAt (image, tip (degrees)), colour::pointerTip) << degrees << " degrees";
        EXPECT_EQ (pixelAt (image, tip (-degrees)), degrees == 0.0f ? colour::pointerTip : colour::pointer) << degrees << " degrees";
    }
}

TEST (Paint, VectorModeDrawsOnlyCaptions)
{
    VelmoraProcessor processor;
    Probe e (processor, mirl::ArtSource {});

    for (const float scale : renderScales)
    {
        const auto image = render (e, scale);
        const auto onArea = (e.onSwitch.getBounds().toFloat() * scale).getSmallestIntegerContainer();
        int greenish = 0;

        // Green only where the lit vector ON switch is.
        for (int y = 0; y < image.getHeight(); ++y)
        {
            for (int x = 0; x < image.getWidth(); ++x)
            {
                if (onArea.contains (x, y))
                    continue;

                const auto c = image.getPixelAt (x, y);
                greenish += (c.getGreen() > c.getRed() + 40 && c.getGreen() > c.getBlue() + 20) ? 1 : 0;
            }
        }

        EXPECT_EQ (greenish, 0) << "no phosphor trace at display scale " << scale;

        // Each caption box holds text in its upper and lower part.
        for (size_t band = 0; band < 6; ++band)
        {
            const auto box = e.captionAreas[band];
            int upper = 0, lower = 0;

            for (int y = box.getY(); y < box.getBottom(); ++y)
                for (int x = box.getX(); x < box.getRight(); ++x)
                    (y < box.getY() + box.getHeight() / 2 ? upper : lower)
                        += distance (pixelAt (image, { (float) x + 0.5f, (float) y + 0.5f }, scale), juce::Colour (0xFF1F1D1B)) > 60 ? 1 : 0;

            EXPECT_GT (upper, 10) << "caption " << band << " at " << scale;
            EXPECT_GT (lower, 5) << "frequency " << band << " at " << scale;
        }
    }
}

TEST (Paint, UndecodablePicturesDrawNothingAndRetry)
{
    VelmoraProcessor processor;
    Probe e (processor, source (Fixture::undecodable));
    e.holdAnimation();
    ASSERT_TRUE (e.hasFace());

    e.startEjectAgo (0.3);
    const auto image = render (e);

    // Where pictures would be, only the ground and the recesses show.
    EXPECT_EQ (pixelAt (image, { 453.0f, 220.0f }), juce::Colour (0xFF1F1D1B));
    EXPECT_EQ (pixelAt (image, { 113.0f, 236.0f }), juce::Colour (0xFF1F1D1B));
    EXPECT_EQ (pixelAt (image, { 270.0f, 390.0f }), colour::recess);

    // Every paint tries again; nothing is kept from a failed decode.
    for (int i = 0; i < 3; ++i)
        render (e);

    EXPECT_FALSE (e.skin.art ("cap0")->decode (1).isValid());
}
}
