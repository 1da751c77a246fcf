// The three controls' vector paint, rendered into images at several pixel
// scales and read back where the geometry makes a pixel's colour exact. The
// renderings are also written as PNGs into the build folder for people to
// look at (normal, hovered, pressed, mono).

#include "ControlsTestSupport.h"

#include "mirl/Palette.h"

namespace
{
using namespace controlstest;
namespace colours = mirl::colours;

// Written over the editor's backdrop colour, as the window shows it, then
// decoded again to make sure the file holds that picture.
void writePng (const juce::Image& rendering, const juce::String& name)
{
    // Cleared ARGB image, so the backdrop fill decides every pixel the rendering leaves
    // transparent.
    juce::Image image (juce::Image::ARGB, rendering.getWidth(), rendering.getHeight(), true);
    {
        juce::Graphics g (image);
        g.fillAll (colours::background);
        g.drawImageAt (rendering, 0, 0);
    }

    // A failed ASSERT here returns only from this helper; the calling test goes on.
    ASSERT_TRUE (testsupport::writeRender (image, name)) << name;

    const auto file = testsupport::renderFolder().getChildFile (name + ".png");
    juce::FileInputStream in (file);
    const auto decoded = juce::PNGImageFormat().decodeImage (in);
    ASSERT_TRUE (decoded.isValid()) << file.getFullPathName();
    ASSERT_EQ (decoded.getBounds(), image.getBounds());

    // Checks every seventh pixel both ways: a 116 by 216 rendering (the fader at 2x) checks 17 by
    // 31 pixels.
    for (int y = 0; y < image.getHeight(); y += 7)
        for (int x = 0; x < image.getWidth(); x += 7)
            ASSERT_EQ (decoded.getPixelAt (x, y), image.getPixelAt (x, y)) << name << " at " << x << ", " << y;
}

bool hasOpaquePixelOf (const juce::Image& image, juce::Rectangle<float> area, float scale, juce::Colour colour)
{
    // The design rectangle is scaled to image pixels and widened to whole pixels, then clipped to
    // the image; an area fully outside gives an empty range and false.
    const auto r = (area * scale).getSmallestIntegerContainer().getIntersection (image.getBounds());
    for (int y = r.getY(); y < r.getBottom(); ++y)
        for (int x = r.getX(); x < r.getRight(); ++x)
            if (image.getPixelAt (x, y) == colour)
                return true;
    return false;
}

//==============================================================================
class FaderRenderTest : public ProcessorFixture
{
protected:
    // 58 wide (pad 12, cap 42) by 108 (travel 84): +1.5 dB sits on whole pixels.
    FaderRenderTest() { fader.setBounds (0, 0, 58, 108); }

    velmoraui::Fader fader { processor.apvts, "weight", "Weight", "Weight" };
};

TEST_F (FaderRenderTest, VectorFaderPixels)
{
    setFromHost ("weight", 1.5f);
    // The exact position is asserted first so the probes below, with the cap line at 32.5, fall on
    // whole pixels; a different mapping would make every colour check meaningless.
    ASSERT_EQ (fader.getPositionOfValue (1.5), 33.0f);

    for (auto scale : renderScales)
    {
        const auto image = render (fader, scale);
        // Both sides go through describe(), so a failure prints the two colours in the same form.
        const auto at = [&] (float px, float py) { return describe (pixelAt (image, { px, py }, scale)); };
        EXPECT_EQ (at (41.0f, 38.0f), describe (colours::text.darker (0.15f))) << "cap at rest, scale " << scale;
        EXPECT_EQ (at (39.0f, 32.5f), describe (colours::accent)) << "cap line off zero, scale " << scale;
        EXPECT_EQ (at (29.0f, 45.0f), describe (colours::accentSoft)) << "value bar from 0 dB, scale " << scale;
        EXPECT_EQ (at (29.0f, 80.0f), describe (colours::background.darker (0.4f))) << "slot, scale " << scale;
        // Zero alpha here shows the fader paints no backdrop of its own.
        EXPECT_EQ (pixelAt (image, { 2.0f, 80.0f }, scale).getAlpha(), 0) << "no background, scale " << scale;
    }

    writePng (render (fader, 2.0f), "fader-normal");

    setFromHost ("weight", 0.0f);
    for (auto scale : renderScales)
    {
        const auto image = render (fader, scale);
        // At 0 dB the cap line moves from y 32.5 down to 53.5 and takes the outline colour instead
        // of the accent.
        EXPECT_EQ (describe (pixelAt (image, { 39.0f, 53.5f }, scale)), describe (colours::outline.darker (0.2f))) << "cap line at zero, scale " << scale;
        EXPECT_EQ (describe (pixelAt (image, { 29.0f, 30.0f }, scale)), describe (colours::background.darker (0.4f))) << "no value bar at zero, scale " << scale;
    }
    writePng (render (fader, 2.0f), "fader-zero");
}

TEST_F (FaderRenderTest, HoveredCapIsBrighter)
{
    setFromHost ("weight", 1.5f);
    Stage stage (fader);
    stage.move ({ 29.0f, 33.0f });
    // The move must register as hover before rendering, or the checks below would read the resting
    // cap.
    ASSERT_TRUE (fader.isMouseOverOrDragging());

    for (auto scale : renderScales)
        EXPECT_EQ (describe (pixelAt (render (fader, scale), { 41.0f, 38.0f }, scale)), describe (colours::text)) << "scale " << scale;

    writePng (render (fader, 2.0f), "fader-hovered");
}

//==============================================================================
class SelectorRenderTest : public ProcessorFixture
{
protected:
    SelectorRenderTest() { selector.setBounds (0, 0, 200, 100); }

    velmoraui::Selector selector { processor.apvts, "stereo" };
    // The knob of a 200 x 100 selector: centre (100, 58), drawn radius 21.
    const juce::Point<float> centre { 100.0f, 58.0f };
};

TEST_F (SelectorRenderTest, VectorSelectorPixels)
{
    struct Case { int value; juce::Point<float> dot; juce::Rectangle<float> tick; };
    // The dot sits 16.8 from the hub: 58 - 41.2 = 16.8 straight up for value 1, and sqrt(14.549² +
    // 8.4²) = 16.8 at 60 degrees either side for values 0 and 2; only value 1 has a tick probe.
    const Case cases[] {
        { 1, { 100.0f, 41.2f }, { 99.5f, 22.5f, 1.0f, 6.0f } },
        { 0, { 100.0f - 14.549f, 58.0f - 8.4f }, {} },
        { 2, { 100.0f + 14.549f, 58.0f - 8.4f }, {} },
    };

    for (const auto& c : cases)
    {
        setFromHost ("stereo", (float) c.value);

        for (auto scale : renderScales)
        {
            const auto image = render (selector, scale);
            EXPECT_EQ (describe (pixelAt (image, c.dot, scale)), describe (colours::accent)) << "dot, value " << c.value << ", scale " << scale;
            EXPECT_EQ (describe (pixelAt (image, centre, scale)), describe (colours::panel)) << "hub, scale " << scale;
            EXPECT_EQ (describe (pixelAt (image, { 100.0f, 72.0f }, scale)), describe (colours::panel.brighter (0.1f))) << "body, scale " << scale;
            EXPECT_EQ (pixelAt (image, { 5.0f, 95.0f }, scale).getAlpha(), 0) << "no background";

            if (! c.tick.isEmpty())
            {
                EXPECT_EQ (describe (pixelAt (image, c.tick.getCentre(), scale)), describe (colours::accent)) << "selected tick, scale " << scale;
            }

            // The label check runs only at scale 2 and up; it needs one exact-colour pixel, text
            // for the chosen word and textDim for the others.
            if (scale >= 2.0f)
            {
                for (int i = 0; i < 3; ++i)
                    EXPECT_TRUE (hasOpaquePixelOf (image, selector.labelBounds (i), scale, i == c.value ? colours::text : colours::textDim))
                        << "word " << i << ", value " << c.value << ", scale " << scale;
            }
        }

        writePng (render (selector, 2.0f), "selector-" + juce::String (c.value));
    }
}

TEST_F (SelectorRenderTest, HoveredKnobIsBrighter)
{
    setFromHost ("stereo", 1.0f);
    Stage stage (selector);
    // Moved 14 below the hub, inside the drawn radius of 21, so the hover lands on the knob child,
    // which the ASSERT checks.
    stage.move (centre + juce::Point<float> (0.0f, 14.0f));
    ASSERT_TRUE (selector.knob.isMouseOverOrDragging());

    for (auto scale : renderScales)
        EXPECT_EQ (describe (pixelAt (render (selector, scale), { 100.0f, 72.0f }, scale)), describe (colours::panel.brighter (0.25f))) << "scale " << scale;

    writePng (render (selector, 2.0f), "selector-hovered");
}

TEST_F (SelectorRenderTest, MonoSelectorDrawsAtAThirdOpacity)
{
    setFromHost ("stereo", 1.0f);
    selector.setStereo (false);

    for (auto scale : renderScales)
    {
        const auto dot = pixelAt (render (selector, scale), { 100.0f, 41.2f }, scale);
        // 0.35 × 255 = 89.25, so alpha 88 to 90 passes; red stays within 2 of the accent, so only
        // opacity changes.
        EXPECT_NEAR (dot.getAlpha(), 0.35 * 255.0, 1.5) << "scale " << scale;
        EXPECT_NEAR (dot.getRed(), colours::accent.getRed(), 2) << "scale " << scale;
    }

    writePng (render (selector, 2.0f), "selector-mono");
}

TEST_F (SelectorRenderTest, FaceModePaintsNothing)
{
    // After setFace every scale renders blank, and setStereo(false) then leaves the component's
    // alpha at 1.0.
    selector.setFace ({ 7, 28, 84, 84 }, { juce::Rectangle<int> { 0, 15, 27, 19 }, { 38, -1, 24, 17 }, { 75, 15, 28, 19 } });
    for (auto scale : renderScales)
        EXPECT_TRUE (isBlank (render (selector, scale))) << "scale " << scale;

    selector.setStereo (false);
    EXPECT_EQ (selector.getAlpha(), 1.0f);
}

//==============================================================================
class OnButtonRenderTest : public ProcessorFixture
{
protected:
    OnButtonRenderTest()
    {
        button.setBounds (0, 0, 104, 30);
        button.setVisible (true);
    }

    velmoraui::OnButton button { *processor.apvts.getParameter ("bypass") };
};

TEST_F (OnButtonRenderTest, LitUnlitAndHoveredFills)
{
    struct Case { float bypass; bool hover; juce::Colour fill; const char* name; };
    // bypass 0 means the unit is on and lit with the good colour; bypass 1 shows the plain panel
    // fill, brighter when hovered.
    const Case cases[] {
        { 0.0f, false, colours::good, "onbutton-on" },
        { 1.0f, false, colours::panel.brighter (0.08f), "onbutton-off" },
        { 1.0f, true, colours::panel.brighter (0.2f), "onbutton-off-hovered" },
    };

    for (const auto& c : cases)
    {
        setFromHost ("bypass", c.bypass);
        // The optional lives inside the loop body, so each case's Stage is destroyed before the
        // next case runs.
        std::optional<Stage> stage;
        if (c.hover)
        {
            stage.emplace (button);
            stage->move ({ 50.0f, 15.0f });
            ASSERT_TRUE (button.isOver());
        }

        for (auto scale : renderScales)
        {
            const auto image = render (button, scale);
            EXPECT_EQ (describe (pixelAt (image, { 8.0f, 15.0f }, scale)), describe (c.fill)) << c.name << ", scale " << scale;
            if (scale >= 2.0f)
            {
                EXPECT_EQ (pixelAt (image, { 0.2f, 15.0f }, scale).getAlpha(), 0) << "nothing outside the outline";
                // The ON label is drawn in the background colour on the lit fill and in textDim
                // when off.
                EXPECT_TRUE (hasOpaquePixelOf (image, { 40.0f, 6.0f, 24.0f, 18.0f }, scale,
                                               c.bypass < 0.5f ? colours::background : colours::textDim))
                    << c.name << ": the ON label, scale " << scale;
            }
        }

        writePng (render (button, 2.0f), c.name);
    }
}

TEST_F (OnButtonRenderTest, PressedFillDropsOnePixelWhileOutlineAndLabelStay)
{
    setFromHost ("bypass", 0.0f);

    for (auto scale : renderScales)
    {
        // The state is set directly, with no click, so the bypass parameter is never touched; the
        // check at the end relies on this.
        button.setState (juce::Button::buttonNormal);
        const auto up = render (button, scale);
        button.setState (juce::Button::buttonDown);
        const auto down = render (button, scale);

        // Row 1.75 is filled only when up and row 29.75 only when down, which shows the whole fill
        // dropping by one pixel.
        EXPECT_EQ (pixelAt (up, { 50.0f, 1.75f }, scale).getAlpha(), 255) << "scale " << scale;
        EXPECT_LT (pixelAt (down, { 50.0f, 1.75f }, scale).getAlpha(), 255) << "fill left the top row, scale " << scale;
        EXPECT_LT (pixelAt (up, { 50.0f, 29.75f }, scale).getAlpha(), 255) << "scale " << scale;
        EXPECT_EQ (pixelAt (down, { 50.0f, 29.75f }, scale).getAlpha(), 255) << "fill reached the bottom row, scale " << scale;

        // The label area is compared pixel for pixel between up and down, so any shift of the
        // label fails.
        const auto label = (juce::Rectangle<float> (30.0f, 6.0f, 44.0f, 18.0f) * scale).getSmallestIntegerContainer();
        bool same = true;
        for (int y = label.getY(); y < label.getBottom(); ++y)
            for (int x = label.getX(); x < label.getRight(); ++x)
                same = same && up.getPixelAt (x, y) == down.getPixelAt (x, y);
        EXPECT_TRUE (same) << "the label does not move, scale " << scale;

        if (scale == 2.0f)
            writePng (down, "onbutton-down");
    }

    // The button is put back to normal before the parameter is read, so the test ends with it
    // released.
    button.setState (juce::Button::buttonNormal);
    EXPECT_EQ (processor.apvts.getRawParameterValue ("bypass")->load(), 0.0f) << "pressing alone changes nothing";
}
}
