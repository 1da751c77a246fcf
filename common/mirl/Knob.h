#pragma once

// The kit's ready-made rotary control for one parameter: a slider bound to the
// parameter, its name above it, and a small readout window shown while the
// pointer is over an art knob. Without the knob picture it is a plain rotary
// slider with a text box.

#include "mirl/ArtStore.h"
#include "mirl/StatusWidgets.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace mirl
{
class Knob : public juce::Component
{
public:
    Knob (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, const juce::String& displayName);
    ~Knob() override;

    // True when the skin has the picture named by the slider's knob-art property.
    bool artMode() const;

    // Switches between the art knob (sweep from the layout) and the plain knob.
    void setSkin (const Skin* newSkin, const juce::String& artName);
    void setNameVisible (bool shouldBeVisible);
    void setValueWindowEnabled (bool shouldBeEnabled);
    void updateValueText();

    juce::Slider& getSlider() noexcept { return slider; }
    juce::Label& getNameLabel() noexcept { return nameLabel; }
    ValueWindow& getValueWindow() noexcept { return valueWindow; }
    bool isValueWindowActive() const noexcept { return valueWindowActive; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void resized() override;

private:
    juce::Slider slider;
    juce::Label nameLabel;
    ValueWindow valueWindow { "Value" };
    const Skin* skin = nullptr; // not owned
    bool valueWindowActive = false;
    bool valueWindowEnabled = true;
    juce::AudioProcessorValueTreeState::SliderAttachment attachment; // last: goes before the slider

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};
}
