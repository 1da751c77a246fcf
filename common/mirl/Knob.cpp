/*
 * Builds a rotary slider bound to one parameter through a slider attachment, with a caption label
 * above it and a hidden readout window over its lower middle. setSkin picks art mode when the skin
 * has the named knob picture, taking the sweep from the layout manifest; otherwise it picks the
 * plain mode with a text box below. The readout appears only in art mode while the pointer is over
 * the knob. Its text is refreshed by the slider's value changes and by this component listening to
 * the slider's mouse events.
 */
#include "mirl/Knob.h"

#include "mirl/LookAndFeel.h"

#include <cmath>

namespace mirl
{
namespace
{
constexpr int textBoxWidth = 72;
constexpr int textBoxHeight = 18;
constexpr int captionHeight = 18;
constexpr float captionFontHeight = 14.0f;

// Beyond this many turns below zero a sweep is taken as broken rather than
// shifted a turn at a time (single-precision steps would never reach zero).
constexpr float maxTurnsToShift = 64.0f;
}

// Only the attachment is built in the initialiser list; the slider is declared before it, so it
// already exists when the attachment binds to it.
Knob::Knob (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, const juce::String& displayName)
    : attachment (state, parameterID, slider)
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, textBoxWidth, textBoxHeight);
    slider.setTitle (displayName);
    slider.setDescription (displayName);
    addAndMakeVisible (slider);

    nameLabel.setText (displayName, juce::dontSendNotification);
    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setFont (LookAndFeel::bodyFont (captionFontHeight));
    nameLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (nameLabel);

    valueWindow.setTitle (displayName);
    valueWindow.setInterceptsMouseClicks (false, false);
    valueWindow.setVisible (false);
    addChildComponent (valueWindow);

    // Nested listening means pointer entry and exit over the slider, or any of its children, reach
    // mouseEnter and mouseExit here.
    slider.addMouseListener (this, true);
    slider.onValueChange = [this] { updateValueText(); };
}

Knob::~Knob()
{
    // The listener added in the constructor is removed before the slider member is destroyed.
    slider.removeMouseListener (this);
}

bool Knob::artMode() const
{
    if (skin == nullptr)
        return false;

    // Reads the same property and default as LookAndFeel::drawRotarySlider, so both look up the
    // same picture.
    const auto name = slider.getProperties().getWithDefault (LookAndFeel::knobArtProperty, "knob").toString();
    return skin->art (name) != nullptr;
}

void Knob::setSkin (const Skin* newSkin, const juce::String& artName)
{
    skin = newSkin;
    slider.getProperties().set (LookAndFeel::knobArtProperty, artName);
    valueWindow.skin = newSkin;
    valueWindow.repaint();

    if (artMode())
    {
        // On a picture face the caption belongs to the picture.
        nameLabel.setVisible (skin->panel == nullptr);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, textBoxWidth, textBoxHeight);
        // In art mode the readout follows the stored enabled flag, which is the same rule
        // setValueWindowEnabled applies.
        valueWindowActive = valueWindowEnabled;

        const auto current = slider.getRotaryParameters();
        const auto sweep = skin->manifest.knobAngles ({ current.startAngleRadians, current.endAngleRadians });
        auto start = sweep.getStart();
        auto end = sweep.getEnd();

        if (std::isfinite (start) && std::isfinite (end)
            && start >= -maxTurnsToShift * juce::MathConstants<float>::twoPi)
        {
            // Both ends move by whole turns together until the start is non-negative, so the sweep
            // width is kept; e.g. −0.75π..0.75π becomes 1.25π..2.75π.
            while (start < 0.0f)
            {
                start += juce::MathConstants<float>::twoPi;
                end += juce::MathConstants<float>::twoPi;
            }

            // A sweep that is empty or reversed after the shift is not applied, and the slider
            // keeps its old angles.
            if (start < end)
                slider.setRotaryParameters (start, end, true);
        }
    }
    else
    {
        // Plain mode always shows the caption, even if setNameVisible hid it earlier.
        nameLabel.setVisible (true);
        slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, textBoxWidth, textBoxHeight);
        valueWindowActive = false;
        valueWindow.setVisible (false);
    }

    // Caption visibility and the text box style both change the layout, so bounds are worked out
    // again before repainting.
    resized();
    repaint();
}

void Knob::setNameVisible (bool shouldBeVisible)
{
    nameLabel.setVisible (shouldBeVisible);
    resized();
}

void Knob::setValueWindowEnabled (bool shouldBeEnabled)
{
    valueWindowEnabled = shouldBeEnabled;
    // The flag is kept even outside art mode, so a later setSkin into art mode turns the readout
    // on.
    valueWindowActive = shouldBeEnabled && artMode();

    if (! valueWindowActive)
        valueWindow.setVisible (false);
}

void Knob::updateValueText()
{
    if (! valueWindowActive)
        return;

    const auto text = slider.getTextFromValue (slider.getValue());
    valueWindow.setText (text, text);
}

void Knob::mouseEnter (const juce::MouseEvent&)
{
    if (! valueWindowActive)
        return;

    updateValueText();
    valueWindow.setVisible (true);
}

void Knob::mouseExit (const juce::MouseEvent&)
{
    // Children count, so the readout stays up while the pointer is still over any part of the knob
    // or a drag is running.
    if (! isMouseOverOrDragging (true))
        valueWindow.setVisible (false);
}

void Knob::resized()
{
    auto r = getLocalBounds();

    // The caption takes up to 18 px from the top; when hidden, the slider gets the whole area.
    if (nameLabel.isVisible())
        nameLabel.setBounds (r.removeFromTop (juce::jmin (r.getHeight(), captionHeight)));

    slider.setBounds (r);

    const auto width = (float) r.getWidth();
    const auto height = (float) r.getHeight();
    // The readout is 62% wide and 24% high, centred across and pushed 22% of the height below
    // centre; e.g. a 100×100 area gives 62×24 at (19, 60).
    const auto windowWidth = 0.62f * width;
    const auto windowHeight = 0.24f * height;
    valueWindow.setBounds (juce::roundToInt ((float) r.getX() + (width - windowWidth) * 0.5f),
                           juce::roundToInt ((float) r.getY() + (height - windowHeight) * 0.5f + 0.22f * height),
                           juce::roundToInt (windowWidth),
                           juce::roundToInt (windowHeight));
}
}
