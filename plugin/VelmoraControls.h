#pragma once

// The product's own controls: the band fader that glides to where it is
// pressed or dragged, the three-detent stereo selector with its clickable
// words, and the ON switch bound to the host's bypass. Each paints a plain
// vector form until the editor puts it in face mode, where it paints nothing
// and only takes the pointer over the face picture.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <optional>

namespace velmoraui
{
// One band's vertical fader: grabbing the cap never jumps, a press beside it
// glides the cap there, plain drags move a glide target the cap follows, a
// zone three pixels wide around 0 dB snaps to 0, Ctrl/Command gives fine moves.
// The slider's drag is the host gesture; a glide still running when the
// pointer lets go keeps it open until the cap lands.
class Fader : public juce::Slider,
              public juce::Timer
{
public:
    Fader (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID,
           const juce::String& title, const juce::String& description);
    ~Fader() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    double snapValue (double attemptedValue, juce::Slider::DragMode) override;
    void startedDragging() override;
    void stoppedDragging() override;
    void timerCallback() override;

    // Face art present: paint nothing, the editor draws the cap picture.
    bool faceMode = false;

private:
    double snapWidth = 0.2; // half-width in dB of the zone around 0 that snaps to 0
    double glideTarget = 0.0;
    bool animating = false;
    bool fineMode = false;

public:
    // Half-height in pixels of the grab zone around the cap centre.
    float capHalfHeight = 9.0f;

private:
    float grabOffset = 0.0f; // pointer y minus cap centre y at the grab
    int openDrags = 0;       // the slider's drags under way; while one is, the host gesture is open
    // The last event the slider had of a press that it has not been released
    // from yet; the release waits for the landing when the pointer lets go
    // of a glide.
    std::optional<juce::MouseEvent> unreleased;
    bool releaseOnLanding = false;
    juce::AudioProcessorValueTreeState::SliderAttachment attachment;

    bool isOverCap (float y) const;
    juce::MouseEvent gripped (const juce::MouseEvent&) const;
    double valueAt (float y) const;
    int pad() const;
    void updateCursor (float y);
    void stopGlide();
    void releaseSlider();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Fader)
};

// The stereo selector: a rotary switch with detents Both, Mid and Side, and
// the three words around it as click targets.
class Selector : public juce::Component
{
public:
    // The rotary switch: three detents, a lean toward the next one while dragged,
    // and a click that steps to the next detent.
    class Knob : public juce::Slider
    {
    public:
        Knob() = default;
        ~Knob() override;

        void mouseDown (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        double proportionOfLengthToValue (double proportion) override;
        double valueToProportionOfLength (double value) override;

        // How far a held drag has pulled toward the neighbouring detent, -1 to 1.
        float getLean() const;

        bool faceMode = false; // set by the selector's setFace

    private:
        double lastProportion = 0.5;
        bool pressWasReset = false; // the press was a double-click's second or an Alt-click

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
    };

    Selector (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID);
    ~Selector() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // Face mode for good: the knob and the words become input areas at these
    // rectangles (selector coordinates).
    void setFace (juce::Rectangle<int> knobArea, std::array<juce::Rectangle<int>, 3> wordAreas);
    // Mono tracks have no sides: the selector is disabled and, before face mode, dimmed.
    void setStereo (bool isStereo);

    juce::Point<float> labelCentre (int index) const;
    juce::Rectangle<float> labelBounds (int index) const;

    // Run after every value change of the knob.
    std::function<void()> onChange;

private:
    juce::String helpText;

public:
    Knob knob;

private:
    juce::AudioProcessorValueTreeState::SliderAttachment attachment;
    juce::StringArray words;

public:
    bool stereo = true; // the value last given to setStereo

private:
    bool faceMode = false;
    juce::Rectangle<int> knobArea;
    std::array<juce::Rectangle<int>, 3> wordAreas;

    void knobChanged();
    void setValueAsGesture (int index);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Selector)
};

// The ON switch: lit while bypass is off. A click asks the parameter to flip
// and the toggle only ever follows the parameter.
class OnButton : public juce::Button
{
public:
    explicit OnButton (juce::RangedAudioParameter& bypass);
    ~OnButton() override;

    using juce::Button::clicked;
    void clicked() override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // Face art present: paint nothing, the editor draws the switch and lamp.
    bool faceMode = false;
    // Run after every update of the toggle from the parameter.
    std::function<void()> onChange;

private:
    juce::ParameterAttachment attachment;

    void bypassChanged (float value);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnButton)
};
}
