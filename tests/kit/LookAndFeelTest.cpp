// mirl::LookAndFeel: the palette's colour table, and rotary sliders, button
// backgrounds and toggle buttons drawn from a skin's pictures or in vector form,
// rendered into images at several scales.

#include "KitTestSupport.h"

#include "mirl/LookAndFeel.h"
#include "mirl/Palette.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

using namespace kittest;
namespace colours = mirl::colours;

namespace
{
// The fractional scale 1.5 places design pixels between device pixels, which catches rounding in
// the drawing.
const float scales[] = { 1.0f, 1.5f, 2.0f, 3.0f };

// A skin built the real way, through a store over a table of the test's own.
using testsupport::SkinFixture;
using testsupport::textBytes;

// The kit's layout document of a skin.
constexpr const char* kitDocument = "common_json";

// A 20-pixel knob picture, top half red, bottom half blue.
juce::Image halfRedHalfBlueKnob()
{
    juce::Image knob (juce::Image::ARGB, 20, 20, true);
    juce::Graphics g (knob);
    g.setColour (red);
    g.fillRect (0, 0, 20, 10);
    g.setColour (blue);
    g.fillRect (0, 10, 20, 10);
    return knob;
}

// A point at an angle (clockwise from twelve o'clock) and distance from a centre.
juce::Point<float> polar (juce::Point<float> centre, float angle, float distance)
{
    // The angle is measured clockwise from twelve o'clock with y pointing down. For example, angle
    // 0 at distance 10 from (50, 30) gives (50, 20), and angle π/2 gives (60, 30).
    return { centre.x + distance * std::sin (angle), centre.y - distance * std::cos (angle) };
}

// Samples an image at a design point given as a Point, forwarding to the helper that takes
// separate coordinates.
juce::Colour at (const juce::Image& image, float scale, juce::Point<float> p)
{
    return kittest::at (image, scale, p.x, p.y);
}

using kittest::at;

// The slider is drawn at (0, 0) with the full width and height. The default travel of ±2.5 radians
// matches the angles used by the tests below.
juce::Image paintRotary (mirl::LookAndFeel& lf, juce::Slider& slider, int width, int height, float position, float scale,
                         float start = -2.5f, float end = 2.5f)
{
    return render (width, height, scale, [&] (juce::Graphics& g)
    {
        lf.drawRotarySlider (g, 0, 0, width, height, position, start, end, slider);
    });
}

// A button's background or a toggle button over the button's own size; the
// colour handed to the background (green) never shows.
juce::Image paintButtonBackground (mirl::LookAndFeel& lf, juce::Button& button, bool highlighted, bool down, float scale)
{
    return render (button.getWidth(), button.getHeight(), scale, [&] (juce::Graphics& g)
    {
        lf.drawButtonBackground (g, button, green, highlighted, down);
    });
}

juce::Image paintToggle (mirl::LookAndFeel& lf, juce::ToggleButton& button, bool highlighted, bool down, float scale)
{
    return render (button.getWidth(), button.getHeight(), scale, [&] (juce::Graphics& g)
    {
        lf.drawToggleButton (g, button, highlighted, down);
    });
}
}

TEST (LookAndFeel, RecoloursTheFrameworksWidgetsWithThePalette)
{
    // Until a skin is assigned, the look and feel draws every widget in vector form.
    const mirl::LookAndFeel lf;
    EXPECT_EQ (lf.skin, nullptr);

    const std::pair<int, juce::Colour> table[] = {
        { juce::ResizableWindow::backgroundColourId, colours::background },
        { juce::Slider::rotarySliderFillColourId, colours::accent },
        { juce::Slider::rotarySliderOutlineColourId, colours::accentSoft },
        { juce::Slider::thumbColourId, colours::text },
        { juce::Slider::textBoxTextColourId, colours::text },
        { juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack },
        { juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack },
        { juce::Label::textColourId, colours::text },
        { juce::TextButton::buttonColourId, colours::panel },
        { juce::TextButton::buttonOnColourId, colours::accent },
        { juce::TextButton::textColourOffId, colours::text },
        { juce::TextButton::textColourOnId, colours::background },
        { juce::ToggleButton::textColourId, colours::text },
        { juce::ToggleButton::tickColourId, colours::accent },
        { juce::ComboBox::backgroundColourId, colours::panel },
        { juce::ComboBox::textColourId, colours::text },
        { juce::ComboBox::outlineColourId, colours::outline },
        { juce::PopupMenu::backgroundColourId, colours::panel },
        { juce::PopupMenu::textColourId, colours::text },
        { juce::PopupMenu::highlightedBackgroundColourId, colours::accent },
        { juce::PopupMenu::highlightedTextColourId, colours::background },
    };

    // Each colour id set by the palette must come back exactly as the palette defines it.
    for (const auto& [id, colour] : table)
        EXPECT_EQ (lf.findColour (id), colour) << "colour id 0x" << std::hex << id;

    // Everything else keeps the framework's dark scheme.
    const juce::LookAndFeel_V4 dark;

    // A sample of ids the palette leaves alone must match a plain LookAndFeel_V4, whose default
    // scheme is the dark one.
    for (const int id : { static_cast<int> (juce::ScrollBar::thumbColourId), static_cast<int> (juce::TextEditor::backgroundColourId),
                          static_cast<int> (juce::Slider::trackColourId), static_cast<int> (juce::Label::backgroundColourId),
                          static_cast<int> (juce::AlertWindow::backgroundColourId) })
        EXPECT_EQ (lf.findColour (id), dark.findColour (id)) << "colour id 0x" << std::hex << id;

    EXPECT_EQ (mirl::LookAndFeel::knobArtProperty.toString(), "mirlKnobArt");
}

TEST (LookAndFeel, VectorRotarySliderDrawsTrackValueArcDiscAndPointer)
{
    // 112 square: area 100 square at (6, 6), r 50, track 7 thick at radius
    // 46.5, disc radius 36.7, pointer from 32.7 to 16.2 from the centre.
    mirl::LookAndFeel lf;
    juce::Slider slider;
    const juce::Point<float> centre { 56, 56 };
    const float arc = 46.5f;

    // The slider's own colours never reach the vector form.
    slider.setColour (juce::Slider::rotarySliderFillColourId, green);
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, green);

    struct Case
    {
        bool enabled;
        float position;
        std::vector<std::pair<float, juce::Colour>> arcSamples; // angle on the arc, colour
    };

    // The filled part of the track runs from the start angle up to the value angle, in accent when
    // enabled and in textDim when disabled. The rest of the track is accentSoft when enabled and
    // outline when disabled. At position 0.5 the value angle is −2.5 + 0.5 × 5 = 0, so the samples
    // at −2.0 and −0.5 lie on the filled part and those at 0.5 and 2.0 do not.
    const Case cases[] = {
        { true, 0.0f, { { -2.45f, colours::accentSoft }, { -2.0f, colours::accentSoft }, { 0.0f, colours::accentSoft }, { 2.0f, colours::accentSoft } } },
        { true, 0.5f, { { -2.0f, colours::accent }, { -0.5f, colours::accent }, { 0.5f, colours::accentSoft }, { 2.0f, colours::accentSoft } } },
        { true, 1.0f, { { -2.0f, colours::accent }, { 2.0f, colours::accent } } },
        { false, 0.0f, { { -2.0f, colours::outline }, { 2.0f, colours::outline } } },
        { false, 0.5f, { { -2.0f, colours::textDim }, { -0.5f, colours::textDim }, { 0.5f, colours::outline }, { 2.0f, colours::outline } } },
    };

    for (const float scale : scales)
    {
        for (const auto& c : cases)
        {
            slider.setEnabled (c.enabled);
            const auto image = paintRotary (lf, slider, 112, 112, c.position, scale);
            // Uses the same mapping from position to angle as the ±2.5 radian travel passed to the
            // drawing.
            const auto angle = -2.5f + c.position * 5.0f;
            const auto what = juce::String ("position ") + juce::String (c.position) + (c.enabled ? "" : ", disabled") + ", scale " + juce::String (scale);

            for (const auto& [sampleAngle, colour] : c.arcSamples)
                EXPECT_EQ (at (image, scale, polar (centre, sampleAngle, arc)), colour) << what << ", arc at " << sampleAngle;

            // The travel of ±2.5 radians leaves a gap around π, straight below the centre, where
            // nothing is drawn.
            EXPECT_EQ (at (image, scale, polar (centre, juce::MathConstants<float>::pi, arc)), clear) << what << ": the gap below";
            // Distance 25 lies between the pointer's ends, at 16.2 and 32.7 from the centre.
            EXPECT_EQ (at (image, scale, polar (centre, angle, 25.0f)), colours::text) << what << ": pointer";
            EXPECT_EQ (at (image, scale, polar (centre, angle + juce::MathConstants<float>::pi, 20.0f)), colours::panel) << what << ": disc";
            EXPECT_EQ (at (image, scale, polar (centre, angle + 1.0f, 30.0f)), colours::panel) << what << ": disc beside the pointer";
            // (3, 3) lies outside the area, which is inset by 6 pixels.
            EXPECT_EQ (at (image, scale, 3.0f, 3.0f), clear) << what << ": margin";
        }
    }
}

TEST (LookAndFeel, ArtKnobStripShowsTheNearestFrameOverTheWholeArea)
{
    const juce::Colour frameColours[] = { red, green, blue, yellow, cyan };
    SkinFixture art;
    // Five 10-pixel frames side by side at 1x, and the same strip doubled at 2x; the kit document
    // declares 5 frames.
    art.table.add ("knob1x_png", bands ({ { 10, red }, { 10, green }, { 10, blue }, { 10, yellow }, { 10, cyan } }, 10))
        .add ("knob2x_png", bands ({ { 20, red }, { 20, green }, { 20, blue }, { 20, yellow }, { 20, cyan } }, 20))
        .add (kitDocument, textBytes (R"({"frames":{"knob":5}})"));

    mirl::LookAndFeel lf;
    lf.skin = &art.build();
    juce::Slider slider;

    struct Case
    {
        float position;
        int frame;
    };

    // (n - 1) x position rounded, halves to the even frame.
    const Case cases[] = { { 0.0f, 0 }, { 0.125f, 0 }, { 0.375f, 2 }, { 0.5f, 2 }, { 0.6f, 2 }, { 0.625f, 2 }, { 0.7f, 3 }, { 1.0f, 4 } };

    for (const float scale : scales)
    {
        for (const auto& c : cases)
        {
            const auto image = paintRotary (lf, slider, 60, 40, c.position, scale);
            const auto expected = frameColours[c.frame];
            // The frame is stretched over the whole area, 60 × 40 less 6 on each side. At
            // fractional scales the edge pixels may be blended, so the second check drops a
            // one-pixel border.
            EXPECT_TRUE (allPixels (image, juce::Rectangle<float> (6, 6, 48, 28).toNearestInt() * scale, expected)
                         || allPixels (image, (juce::Rectangle<float> (6, 6, 48, 28) * scale).reduced (1).toNearestInt(), expected))
                << "position " << c.position << " at scale " << scale;
            EXPECT_EQ (at (image, scale, 30, 20), expected) << "position " << c.position << " at scale " << scale;
            EXPECT_EQ (at (image, scale, 5, 20), clear) << "nothing in the margin";
            EXPECT_EQ (at (image, scale, 55, 35), clear) << "nothing in the margin";
        }
    }

    // Disabled: veiled with the background over exactly the drawn area.
    slider.setEnabled (false);
    // The veil is the background colour at 55% alpha, laid over the drawn frame.
    const auto veiled = colours::background.withAlpha (0.55f);

    for (const float scale : scales)
    {
        const auto image = paintRotary (lf, slider, 60, 40, 0.5f, scale);
        EXPECT_TRUE (near (at (image, scale, 30, 20), blue.overlaidWith (veiled), 2)) << at (image, scale, 30, 20).toDisplayString (true);
        EXPECT_TRUE (near (at (image, scale, 7, 7), blue.overlaidWith (veiled), 2));
        EXPECT_EQ (at (image, scale, 5, 20), clear) << "the veil stays inside the drawn area";
    }
}

TEST (LookAndFeel, ArtKnobPictureIsTurnedInTheCentredSquare)
{
    // No frame count, so one frame.
    SkinFixture art;
    art.table.add ("dial1x_png", halfRedHalfBlueKnob());
    mirl::LookAndFeel lf;
    lf.skin = &art.build();

    juce::Slider slider;
    // The property names the picture to draw instead of the default "knob", so the "dial" picture
    // is used.
    slider.getProperties().set (mirl::LookAndFeel::knobArtProperty, "dial");

    // 100 by 60: area (6, 6, 88, 48), r 24, square (26, 6, 48, 48) centred on (50, 30).
    const juce::Point<float> centre { 50, 30 };

    for (const float scale : scales)
    {
        for (const float position : { 0.5f, 1.0f, 0.1f })
        {
            const auto angle = -2.5f + position * 5.0f;
            const auto image = paintRotary (lf, slider, 100, 60, position, scale);
            // The red top half of the picture turns with the value, so the point at distance 15 in
            // the value's direction is red, and the opposite point is blue.
            EXPECT_EQ (at (image, scale, polar (centre, angle, 15.0f)), red) << "top half turned to " << angle << " at scale " << scale;
            EXPECT_EQ (at (image, scale, polar (centre, angle + juce::MathConstants<float>::pi, 15.0f)), blue) << "bottom half opposite";
            // x = 15 and x = 85 lie left and right of the square, which spans x 26 to 74.
            EXPECT_EQ (at (image, scale, 15, 30), clear) << "nothing beside the square";
            EXPECT_EQ (at (image, scale, 85, 30), clear) << "nothing beside the square";
        }
    }

    // Disabled: the veil covers the square, also where the turned picture leaves corners bare.
    slider.setEnabled (false);
    const auto veil = colours::background.withAlpha (0.55f);

    for (const float scale : scales)
    {
        const auto image = paintRotary (lf, slider, 100, 60, 1.0f, scale);
        // At position 1 the picture is turned by 2.5 radians, which leaves the corner at (27, 7)
        // uncovered, so only the veil shows there.
        EXPECT_TRUE (near (at (image, scale, 27, 7), veil, 2)) << "bare corner of the square: " << at (image, scale, 27, 7).toDisplayString (true);
        EXPECT_TRUE (near (at (image, scale, polar (centre, 2.5f, 15.0f)), red.overlaidWith (veil), 2));
        EXPECT_EQ (at (image, scale, 15, 30), clear) << "no veil outside the square";
    }
}

TEST (LookAndFeel, RotarySliderFallsBackToVectorWithoutAUsablePicture)
{
    SkinFixture art;
    art.table.add ("knob1x_png", solid (10, 10, red));
    art.table.add ("broken1x_png", brokenPng (solid (10, 10, red)));
    mirl::LookAndFeel lf;
    lf.skin = &art.build();

    struct Case
    {
        const char* what;
        const char* property; // null: no property
        juce::Colour expectedOnTrack;
    };

    // Without the property, the default "knob" picture covers the whole square, so the track point
    // shows red. The other two names find no picture that decodes, so the vector form draws the
    // unfilled track there in accentSoft.
    const Case cases[] = {
        { "the knob picture", nullptr, red },
        { "a name the skin lacks", "dial", colours::accentSoft },
        { "a picture that does not decode", "broken", colours::accentSoft },
    };

    for (const auto& c : cases)
    {
        juce::Slider slider;

        if (c.property != nullptr)
            slider.getProperties().set (mirl::LookAndFeel::knobArtProperty, c.property);

        const auto image = paintRotary (lf, slider, 112, 112, 0.0f, 2.0f);
        EXPECT_EQ (at (image, 2.0f, polar ({ 56, 56 }, 2.0f, 46.5f)), c.expectedOnTrack) << c.what;
    }
}

TEST (LookAndFeel, RotarySliderComponentPaintsThroughTheLookAndFeel)
{
    // The real slider: its rotary angles, property and enablement reach the drawing.
    SkinFixture art;
    // Only a 2x picture exists, so it serves every scale, including 1x.
    art.table.add ("dial2x_png", halfRedHalfBlueKnob());
    mirl::LookAndFeel lf;
    lf.skin = &art.build();

    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    slider.setLookAndFeel (&lf);
    slider.getProperties().set (mirl::LookAndFeel::knobArtProperty, "dial");
    slider.setRange (0.0, 1.0);
    slider.setValue (0.5); // the default rotary travel puts the middle at twelve o'clock
    slider.setBounds (0, 0, 100, 60);

    for (const float scale : { 1.0f, 2.0f })
    {
        const auto image = slider.createComponentSnapshot (slider.getLocalBounds(), true, scale);
        // (50, 15) lies above the centre and (50, 45) below it; with the value at twelve o'clock
        // the picture is upright.
        EXPECT_EQ (at (image, scale, 50, 15), red) << "scale " << scale;
        EXPECT_EQ (at (image, scale, 50, 45), blue) << "scale " << scale;
    }

    slider.setLookAndFeel (nullptr);
}

TEST (LookAndFeel, ButtonBackgroundArtFrames)
{
    struct Case
    {
        int frameCount;
        bool on, highlighted, down;
        int expectedFrame;
    };

    // These rows show the rule. With 2 frames, frame 1 is used when the button is on or down. With
    // 3 frames, a hovered button that is neither on nor down gets frame 2, on or down gets 1, and
    // otherwise 0. With 1 frame, frame 0 is always used.
    const Case cases[] = {
        { 2, false, false, false, 0 }, { 2, false, true, false, 0 }, { 2, false, false, true, 1 }, { 2, true, false, false, 1 },
        { 2, false, true, true, 1 },   { 3, false, true, false, 2 }, { 3, true, true, false, 1 },  { 3, false, true, true, 1 },
        { 3, false, false, false, 0 }, { 1, false, false, false, 0 }, { 1, true, false, false, 0 }, { 1, false, true, true, 0 },
    };

    const juce::Colour frameColours[] = { red, green, blue };

    for (const auto& c : cases)
    {
        SkinFixture art;
        // The three-colour strip is cut to frameCount frames of 8 pixels, so the picture holds
        // only the frames that the document declares.
        art.table.add ("button1x_png", bands ({ { 8, red }, { 8, green }, { 8, blue } }, 6).getClippedImage ({ 0, 0, 8 * c.frameCount, 6 }).createCopy())
            .add (kitDocument, textBytes ("{\"frames\":{\"button\":" + std::to_string (c.frameCount) + "}}"));
        mirl::LookAndFeel lf;
        lf.skin = &art.build();

        juce::TextButton button;
        button.setBounds (0, 0, 60, 30);
        button.setToggleState (c.on, juce::dontSendNotification);

        for (const float scale : scales)
        {
            const auto image = paintButtonBackground (lf, button, c.highlighted, c.down, scale);
            const auto expected = frameColours[c.expectedFrame];
            EXPECT_EQ (at (image, scale, 30, 15), expected) << c.frameCount << " frames, on " << c.on << ", highlighted " << c.highlighted << ", down " << c.down;
            EXPECT_EQ (at (image, scale, 1.5f, 1.5f), expected) << "stretched over the bounds less 1";
            // The picture is drawn over the bounds reduced by 1, so the outer design pixel stays
            // transparent on every side.
            EXPECT_EQ (at (image, scale, 0.5f, 15), clear) << "1 px left free";
            EXPECT_EQ (at (image, scale, 59.5f, 29.5f), clear);
        }
    }
}

TEST (LookAndFeel, ButtonBackgroundVectorColours)
{
    struct Case
    {
        bool on, highlighted, down;
        juce::Colour expected;
    };

    // The base is panel, or accent when on. Hovering brightens it by 0.08 and pressing darkens it
    // by 0.2, and pressing takes precedence when both apply.
    const Case cases[] = {
        { false, false, false, colours::panel },
        { true, false, false, colours::accent },
        { false, true, false, colours::panel.brighter (0.08f) },
        { true, true, false, colours::accent.brighter (0.08f) },
        { false, false, true, colours::panel.darker (0.2f) },
        { false, true, true, colours::panel.darker (0.2f) }, // down wins over highlighted
        { true, true, true, colours::accent.darker (0.2f) },
    };

    SkinFixture noButtonArt;
    // This skin has pictures but no button picture, so the vector form must be drawn exactly as it
    // is with no skin at all.
    noButtonArt.table.add ("knob1x_png", solid (4, 4, red));

    for (const mirl::Skin* skin : { static_cast<const mirl::Skin*> (nullptr), &noButtonArt.build() })
    {
        mirl::LookAndFeel lf;
        lf.skin = skin;

        for (const auto& c : cases)
        {
            juce::TextButton button;
            button.setBounds (0, 0, 60, 30);
            button.setToggleState (c.on, juce::dontSendNotification);

            for (const float scale : scales)
            {
                const auto image = paintButtonBackground (lf, button, c.highlighted, c.down, scale);
                EXPECT_EQ (at (image, scale, 30, 15), c.expected) << "on " << c.on << ", highlighted " << c.highlighted << ", down " << c.down << ", scale " << scale;
                EXPECT_EQ (at (image, scale, 0.2f, 0.2f), clear) << "rounded corner";
            }

            // At 3x the 1-px outline covers whole pixels.
            const auto image = paintButtonBackground (lf, button, c.highlighted, c.down, 3.0f);
            EXPECT_EQ (image.getPixelAt (2, 45), colours::outline);
            EXPECT_EQ (image.getPixelAt (3, 45), colours::outline);
        }
    }
}

namespace
{
// Rows of the image (in design pixels) with a pixel that differs from the background colour.
std::vector<int> rowsDifferingFrom (const juce::Image& image, float scale, juce::Colour background)
{
    std::vector<int> rows;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (! near (image.getPixelAt (x, y), background, 2))
            {
                // Device rows are converted to design rows, so row 45 at scale 3 becomes 15. Rows
                // are pushed in ascending order, so front() and back() give the extremes.
                rows.push_back (static_cast<int> (static_cast<float> (y) / scale));
                break;
            }

    return rows;
}
}

TEST (LookAndFeel, ToggleButtonArtFramesAndLabel)
{
    // A strip of two 16-pixel frames: red for off and blue for on.
    const auto strip = bands ({ { 16, red }, { 16, blue } }, 10);

    SkinFixture withoutPanel;
    withoutPanel.table.add ("toggle1x_png", strip);
    SkinFixture withPanel;
    withPanel.table.add ("toggle1x_png", strip).add ("panel1x_png", solid (4, 4, green));

    juce::ToggleButton button ("ON");
    button.setBounds (0, 0, 80, 50);

    for (const float scale : scales)
    {
        for (const bool on : { false, true })
        {
            button.setToggleState (on, juce::dontSendNotification);
            const auto frame = on ? blue : red;

            // A fresh look and feel each time, so the skin switch further down does not carry over
            // into the next case.
            mirl::LookAndFeel lf;
            lf.skin = &withPanel.build();
            auto image = paintToggle (lf, button, false, false, scale);
            // The frame fills the whole button and no text appears, because the face picture is
            // expected to carry the label.
            EXPECT_TRUE (allPixels (image, image.getBounds(), frame)) << "with a face picture the label is left to the art, on " << on;

            // Hovered (not pressed): a faint wash of the text colour.
            image = paintToggle (lf, button, true, false, scale);
            EXPECT_TRUE (near (at (image, scale, 40, 25), frame.overlaidWith (colours::text.withAlpha (0.08f)), 2)) << "hovered, on " << on;
            image = paintToggle (lf, button, true, true, scale);
            EXPECT_EQ (at (image, scale, 40, 25), frame) << "hovered and pressed: no wash";

            // Without a face picture the text is drawn in the middle 40% of the height.
            lf.skin = &withoutPanel.build();
            image = paintToggle (lf, button, false, false, scale);
            // Rows 15 to 35 of a 50-pixel-high button are 30% to 70% of its height.
            const auto rows = rowsDifferingFrom (image, scale, frame);
            ASSERT_FALSE (rows.empty()) << "text drawn, on " << on;
            EXPECT_GE (rows.front(), 15) << "not above 30% of the height";
            EXPECT_LE (rows.back(), 35) << "not below 70% of the height";
            EXPECT_EQ (at (image, scale, 2, 25), frame);
        }
    }
}

TEST (LookAndFeel, ToggleButtonVectorForm)
{
    // Counts the background calls, to show the toggle goes through the virtual one.
    struct CountingLookAndFeel : public mirl::LookAndFeel
    {
        // Counting here only works if drawToggleButton reaches the background through the virtual
        // call, so that this override is hit.
        void drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour& c, bool h, bool d) override
        {
            ++backgrounds;
            mirl::LookAndFeel::drawButtonBackground (g, b, c, h, d);
        }

        int backgrounds = 0;
    };

    SkinFixture brokenToggle;
    // A toggle picture that never decodes must fall back to the vector form, just like having no
    // skin.
    brokenToggle.table.add ("toggle1x_png", brokenPng (solid (8, 8, red)));

    for (const mirl::Skin* skin : { static_cast<const mirl::Skin*> (nullptr), &brokenToggle.build() })
    {
        CountingLookAndFeel lf;
        lf.skin = skin;
        juce::ToggleButton button ("WWWW");
        button.setBounds (0, 0, 80, 30);

        for (const bool on : { false, true })
        {
            button.setToggleState (on, juce::dontSendNotification);
            const auto fill = on ? colours::accent : colours::panel;
            const auto textColour = on ? colours::background : colours::text;
            const int before = lf.backgrounds;

            const auto image = paintToggle (lf, button, false, false, 2.0f);
            EXPECT_EQ (lf.backgrounds, before + 1);
            EXPECT_EQ (at (image, 2.0f, 5, 15), fill) << "on " << on;

            // The text: pixels of the text colour (or on the way to it) in the middle only.
            int textPixels = 0;

            // A tolerance of 12 also counts antialiased edge pixels of the glyphs, so wide letters
            // yield well over 20 text pixels.
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    if (near (image.getPixelAt (x, y), textColour, 12))
                        ++textPixels;

            EXPECT_GT (textPixels, 20) << "text in " << textColour.toDisplayString (true) << ", on " << on;
        }
    }
}

TEST (LookAndFeel, SliderTextBoxAndLabelFont)
{
    mirl::LookAndFeel lf;
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow);
    slider.setLookAndFeel (&lf);

    juce::Label* textBox = nullptr;

    // The slider creates its text box as a Label child; the last Label found is taken.
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            textBox = label;

    ASSERT_NE (textBox, nullptr);
    EXPECT_EQ (textBox->getFont(), mirl::LookAndFeel::bodyFont (14.0f));
    EXPECT_EQ (textBox->getJustificationType(), juce::Justification::centred);
    EXPECT_EQ (textBox->findColour (juce::Label::textColourId), colours::text);
    slider.setLookAndFeel (nullptr);

    juce::Label label;
    const juce::Font own (23.0f, juce::Font::bold);
    label.setFont (own);
    // getLabelFont returns the label's own font and does not replace it with the kit's body font.
    EXPECT_EQ (lf.getLabelFont (label), own) << "a label keeps the font its owner gave it";
}
