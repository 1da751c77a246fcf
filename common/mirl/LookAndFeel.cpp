/*
 * Implements the kit look and feel. The constructor maps the palette onto the framework's colour
 * ids. Each drawing override first tries the skin's picture and falls back to vector drawing when
 * no skin is set, the picture is absent, or its draw call returns false. Frame counts come from
 * the skin's manifest, with a default for each role. Label fonts and slider text boxes use the kit
 * body font. The skin pointer is read on every draw call.
 */
#include "mirl/LookAndFeel.h"

#include "mirl/Palette.h"
#include "mirl/ValueText.h"

namespace mirl
{
const juce::Identifier LookAndFeel::knobArtProperty { "mirlKnobArt" };

namespace
{
    // A picture counts only when it is non-null and its best field is positive. The knob path does
    // not use this test and checks only skin->art.
    bool present (const ArtImage* picture)
    {
        return picture != nullptr && picture->best > 0;
    }

    // Frame counts of the role strips when the layout documents give none.
    constexpr int defaultKnobFrames = 1;
    // Two frames by default for buttons and toggles: frame 0 up or off, frame 1 down or on.
    constexpr int defaultButtonFrames = 2;
    constexpr int defaultToggleFrames = 2;

    constexpr float textHeight = 14.0f;
    // Opacity of the background-coloured veil laid over a drawn knob picture when the slider is
    // disabled.
    constexpr float disabledVeilAlpha = 0.55f;
}

LookAndFeel::LookAndFeel()
{
    namespace c = colours;

    setColour (juce::ResizableWindow::backgroundColourId, c::background);
    setColour (juce::Slider::rotarySliderFillColourId, c::accent);
    setColour (juce::Slider::rotarySliderOutlineColourId, c::accentSoft);
    setColour (juce::Slider::thumbColourId, c::text);
    setColour (juce::Slider::textBoxTextColourId, c::text);
    setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    setColour (juce::Label::textColourId, c::text);
    setColour (juce::TextButton::buttonColourId, c::panel);
    setColour (juce::TextButton::buttonOnColourId, c::accent);
    setColour (juce::TextButton::textColourOffId, c::text);
    // Lit buttons and highlighted menu items take the background colour for their text, so the
    // text stays dark on the accent fill.
    setColour (juce::TextButton::textColourOnId, c::background);
    setColour (juce::ToggleButton::textColourId, c::text);
    setColour (juce::ToggleButton::tickColourId, c::accent);
    setColour (juce::ComboBox::backgroundColourId, c::panel);
    setColour (juce::ComboBox::textColourId, c::text);
    setColour (juce::ComboBox::outlineColourId, c::outline);
    setColour (juce::PopupMenu::backgroundColourId, c::panel);
    setColour (juce::PopupMenu::textColourId, c::text);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, c::accent);
    setColour (juce::PopupMenu::highlightedTextColourId, c::background);
}

LookAndFeel::~LookAndFeel() = default;

void LookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                                    float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    // The area is inset 6 px on every side, and the radius is half its shorter side. The angle
    // interpolates linearly along the sweep; e.g. 1.25π..2.75π at position 0.5 gives 2π.
    const auto area = juce::Rectangle<float> (static_cast<float> (x), static_cast<float> (y),
                                              static_cast<float> (width), static_cast<float> (height))
                          .reduced (6.0f);
    const auto radius = juce::jmin (area.getWidth(), area.getHeight()) * 0.5f;
    const auto angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);

    if (skin != nullptr)
    {
        const auto& properties = slider.getProperties();
        // A missing property means "knob", matching Knob::artMode.
        const auto name = properties.contains (knobArtProperty) ? properties[knobArtProperty].toString() : juce::String ("knob");

        if (const auto* picture = skin->art (name))
        {
            const int frameCount = skin->manifest.frames (name, defaultKnobFrames);
            const auto pixelScale = skin->pixelScale (g);
            juce::Rectangle<float> drawnArea;
            bool drawn = false;

            g.setOpacity (1.0f);

            if (frameCount >= 2)
            {
                // A strip of knob positions: the nearest frame, stretched over the area.
                const int frame = juce::roundToInt (static_cast<float> (frameCount - 1) * sliderPosProportional);
                drawnArea = area;
                drawn = picture->drawFrame (g, drawnArea, pixelScale, frame, frameCount);
            }
            else
            {
                // One knob picture, turned to the value in the centred square.
                drawnArea = { area.getX() + (area.getWidth() - 2.0f * radius) * 0.5f,
                              area.getY() + (area.getHeight() - 2.0f * radius) * 0.5f,
                              2.0f * radius,
                              2.0f * radius };
                drawn = picture->drawRotated (g, drawnArea, pixelScale, angle);
            }

            // If either draw call returns false, nothing is returned here and the vector form
            // below is drawn instead.
            if (drawn)
            {
                // The veil covers only the drawn picture, not the whole slider bounds.
                if (! slider.isEnabled())
                {
                    g.setColour (colours::background.withAlpha (disabledVeilAlpha));
                    g.fillRect (drawnArea);
                }

                return;
            }
        }
    }

    // Vector form: track, value arc, disc and pointer.
    const auto centre = area.getCentre();
    // The track is 14% of the radius thick, at least 3 px; e.g. radius 40 gives thickness 5.6, arc
    // radius 37.2 and knob radius 37.2 − 7.84 = 29.36.
    const auto thickness = juce::jmax (0.14f * radius, 3.0f);
    const auto arcRadius = radius - thickness * 0.5f;
    const juce::PathStrokeType stroke (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    const bool enabled = slider.isEnabled();

    // Too small a slider leaves no room for an arc or a disc; those parts are left out.
    if (arcRadius > 0.0f)
    {
        juce::Path track;
        track.addCentredArc (centre.x, centre.y, arcRadius, arcRadius, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
        g.setColour (enabled ? colours::accentSoft : colours::outline);
        g.strokePath (track, stroke);

        // At position zero the value arc would have no length, so it is left out.
        if (sliderPosProportional > 0.0f)
        {
            juce::Path value;
            value.addCentredArc (centre.x, centre.y, arcRadius, arcRadius, 0.0f, rotaryStartAngle, angle, true);
            g.setColour (enabled ? colours::accent : colours::textDim);
            g.strokePath (value, stroke);
        }
    }

    const auto knobRadius = arcRadius - 1.4f * thickness;

    if (knobRadius > 0.0f)
    {
        const auto disc = juce::Rectangle<float> (2.0f * knobRadius, 2.0f * knobRadius).withCentre (centre);
        g.setColour (colours::panel);
        g.fillEllipse (disc);
        g.setColour (colours::outline);
        g.drawEllipse (disc, 1.5f);

        // Drawn pointing to twelve o'clock about the origin, then turned and moved.
        const auto pointerWidth = juce::jmax (0.12f * knobRadius, 3.0f);
        juce::Path pointer;
        // The bar starts 4 px inside the disc edge and runs 45% of the knob radius towards the
        // centre. addCentredArc and AffineTransform::rotation both measure clockwise from twelve
        // o'clock, so after turning, the pointer lines up with the end of the value arc.
        pointer.addRoundedRectangle (-pointerWidth * 0.5f, 4.0f - knobRadius, pointerWidth, 0.45f * knobRadius, pointerWidth * 0.5f);
        pointer.applyTransform (juce::AffineTransform::rotation (angle).translated (centre));
        g.setColour (colours::text);
        g.fillPath (pointer);
    }
}

void LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                        bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto area = button.getLocalBounds().toFloat().reduced (1.0f);
    const bool on = button.getToggleState();

    if (skin != nullptr && present (skin->button))
    {
        // Frames: 0 up, 1 down or on, 2 hovered (only when the strip has it).
        const int frameCount = skin->manifest.frames ("button", defaultButtonFrames);
        // The pressed or on state wins over hover. Hover uses frame 2 only when the strip has at
        // least three frames; e.g. with two frames a hovered button shows frame 0. The jmin below
        // keeps the index inside the strip.
        const int wanted = (shouldDrawButtonAsDown || on) ? 1
                         : (shouldDrawButtonAsHighlighted && frameCount >= 3 ? 2 : 0);

        g.setOpacity (1.0f);

        if (skin->button->drawFrame (g, area, skin->pixelScale (g), juce::jmin (wanted, frameCount - 1), frameCount))
            return;
    }

    // In the vector form the fill is accent when on and panel when off. Pressing darkens it by 20%
    // and hovering brightens it by 8%, and pressing wins.
    auto colour = on ? colours::accent : colours::panel;

    if (shouldDrawButtonAsDown)
        colour = colour.darker (0.2f);
    else if (shouldDrawButtonAsHighlighted)
        colour = colour.brighter (0.08f);

    g.setColour (colour);
    g.fillRoundedRectangle (area, 6.0f);
    g.setColour (colours::outline);
    g.drawRoundedRectangle (area, 6.0f, 1.0f);
}

void LookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                    bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto bounds = button.getLocalBounds().toFloat();
    const bool on = button.getToggleState();

    if (skin != nullptr && present (skin->toggle))
    {
        const int frameCount = skin->manifest.frames ("toggle", defaultToggleFrames);
        const auto pixelScale = skin->pixelScale (g);

        g.setOpacity (1.0f);

        // Frame 1 when on and frame 0 when off, clamped, so a one-frame strip always shows frame
        // 0.
        if (skin->toggle->drawFrame (g, bounds, pixelScale, juce::jmin (on ? 1 : 0, frameCount - 1), frameCount))
        {
            // A faint wash in the text colour marks hover over the picture, but not while the
            // toggle is pressed.
            if (shouldDrawButtonAsHighlighted && ! shouldDrawButtonAsDown)
            {
                g.setColour (colours::text.withAlpha (0.08f));
                g.fillRoundedRectangle (bounds, 4.0f);
            }

            // With a face picture the label is part of the art.
            if (present (skin->panel))
                return;

            // The label band is the middle 40% of the height, with 2 px side margins, drawn
            // through the skin's value-text renderer.
            const auto textArea = juce::Rectangle<float> (bounds.getX() + 2.0f,
                                                          bounds.getY() + 0.3f * bounds.getHeight(),
                                                          juce::jmax (0.0f, bounds.getWidth() - 4.0f),
                                                          juce::jmax (0.0f, 0.4f * bounds.getHeight()));
            drawValueText (g, *skin, button.getButtonText(), textArea, juce::Justification::centred, pixelScale, colours::text);
            return;
        }
    }

    // The fallback reuses drawButtonBackground, so a skin with a button strip but no toggle
    // picture draws toggles from the button strip.
    drawButtonBackground (g, button, juce::Colours::transparentBlack, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);

    // The text is dark on the lit accent fill and light otherwise.
    g.setColour (on ? colours::background : colours::text);
    g.setFont (bodyFont (textHeight));
    g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, true);
}

juce::Font LookAndFeel::getLabelFont (juce::Label& label)
{
    // Returning the label's own font keeps fonts set directly on labels, such as the Knob caption,
    // instead of replacing them with the framework's choice.
    return label.getFont();
}

juce::Label* LookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    // The framework builds the text box, and only its font and centring are changed here.
    auto* label = juce::LookAndFeel_V4::createSliderTextBox (slider);
    label->setFont (bodyFont (textHeight));
    label->setJustificationType (juce::Justification::centred);
    return label;
}
}
