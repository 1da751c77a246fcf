#pragma once

// Choice widgets drawn from the skin's picture strips: a combo box shown as one
// frame of a strip (optionally stepping through its items on a click), a text
// button drawn from the button strip with art or readout lettering, and a row
// or column of radio buttons bound to a choice parameter.

#include "mirl/ArtStore.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace mirl
{
// A combo box drawn as the frame of its strip that matches the selected item.
class Selector : public juce::ComboBox
{
public:
    enum class Mode
    {
        popup = 0, // a click opens the list
        cycle = 1  // a plain click selects the next item; ctrl or right click opens the list
    };

    Selector (const juce::String& title, Mode mode);
    ~Selector() override;

    // With a picture of that name the combo box's own text is hidden behind it.
    void setSkin (const Skin* newSkin, const juce::String& newArtName);
    bool hasArt() const;

    Mode getMode() const noexcept { return mode; }
    const juce::String& getArtName() const noexcept { return artName; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    const Skin* skin = nullptr; // not owned
    juce::String artName { "selector" };
    Mode mode;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Selector)
};

// A text button drawn from the skin's "button" strip, lettered from a frame of
// the "words" strip or with readout text.
class ArtButton : public juce::TextButton
{
public:
    explicit ArtButton (const juce::String& name);
    ~ArtButton() override;

    // Frame of the "words" strip of that many frames; a negative frame means none.
    void setLetteringFrame (int frame, int frames);

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    const Skin* skin = nullptr; // not owned; the button group writes it

private:
    int letteringFrame = -1;
    int letteringFrames = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArtButton)
};

// One radio art button per choice of a choice parameter, in a row or a column,
// kept in step with the parameter both ways.
class ButtonGroup : public juce::Component
{
public:
    // An ID the tree lacks gives an empty group.
    ButtonGroup (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, const juce::String& title);
    ~ButtonGroup() override;

    void setVertical (bool shouldBeVertical);
    void setSkin (const Skin* newSkin);
    void setHelpText (const juce::String& text);

    // Switches on the button of that choice (rounded), the others off, silently.
    void showParameterValue (float value);
    void choiceClicked (int index);

    int getNumButtons() const noexcept { return buttons.size(); }
    ArtButton* getButton (int index) const noexcept { return buttons[index]; }
    juce::RangedAudioParameter* getParameter() const noexcept { return parameter; }

    void resized() override;

private:
    juce::RangedAudioParameter* parameter = nullptr; // owned by the tree
    juce::OwnedArray<ArtButton> buttons;
    std::unique_ptr<juce::ParameterAttachment> attachment;
    bool vertical = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonGroup)
};
}
