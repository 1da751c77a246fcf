#pragma once

// The kit's one look and feel: the framework's widgets recoloured with the kit
// palette, and rotary sliders, button backgrounds and toggle buttons drawn from
// the skin's pictures when it has them, in a plain vector form otherwise.

#include "mirl/ArtStore.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace mirl
{
class LookAndFeel : public juce::LookAndFeel_V4
{
public:
    // Slider property naming the knob picture ("knob" when absent).
    static const juce::Identifier knobArtProperty; // "mirlKnobArt"

    LookAndFeel();
    ~LookAndFeel() override;

    // The framework's default typeface at that height; the title font is its bold style.
    static juce::Font bodyFont (float height);
    static juce::Font titleFont (float height);

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getLabelFont (juce::Label&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;

    // Not owned; set once by the editor before the look and feel is installed.
    const Skin* skin = nullptr;
};
}
