#pragma once

// Small display components a product face can place: a four-state lamp, a
// readout window, a meter lane with marks, and a hidden readout. They only
// display; their words reach accessibility clients through the description.

#include "mirl/ArtStore.h"
#include "mirl/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>

namespace mirl
{
// A status lamp: a frame of the skin's "lamp" strip, or a coloured disc.
class Lamp : public juce::Component
{
public:
    enum class State : std::int32_t
    {
        off = 0,
        warn = 1,
        good = 2,
        lit = 3 // any value beyond is drawn like lit
    };

    explicit Lamp (const juce::String& title);
    ~Lamp() override;

    // The text is the word spoken for the state; an empty text reads "off".
    void setState (State newState, const juce::String& text);
    State getState() const noexcept { return state; }

    void paint (juce::Graphics&) override;

    const Skin* skin = nullptr; // not owned; the owner writes it and repaints

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    State state = State::off;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lamp)
};

// A short value text over the skin's bezel picture, or over a dark window.
class ValueWindow : public juce::Component
{
public:
    explicit ValueWindow (const juce::String& title);
    ~ValueWindow() override;

    // Accessibility clients read the spoken text, or the drawn one when it is empty.
    void setText (const juce::String& newText, const juce::String& spoken);
    void setDimmed (bool shouldBeDimmed);

    const juce::String& getText() const noexcept { return text; }
    bool isDimmed() const noexcept { return dimmed; }

    void paint (juce::Graphics&) override;

    const Skin* skin = nullptr; // not owned; the owner writes it and repaints
    float textHeight = 0.62f;   // share of the window's height given to the text

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    juce::String text;
    bool dimmed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueWindow)
};

// A horizontal meter bar, filled from the left or from the centre, with up to
// four marks along it.
class Lane : public juce::Component
{
public:
    struct Mark
    {
        float position = 0.0f; // 0..1 across the bar's area
        juce::Colour colour;   // transparent black when cleared
        juce::String label;    // kept with the mark, not drawn
        bool shown = false;
    };

    static constexpr int numMarks = 4;

    explicit Lane (const juce::String& title);
    ~Lane() override;

    // Value 0..1; the text is the value's words (empty leaves the description).
    void setValue (float newValue, const juce::String& text);
    void setMark (int index, float position, juce::Colour markColour, const juce::String& label);
    void clearMarks();

    float getValue() const noexcept { return value; }
    const Mark& getMark (int index) const noexcept { return marks[(size_t) juce::jlimit (0, numMarks - 1, index)]; }

    void paint (juce::Graphics&) override;

    const Skin* skin = nullptr;              // not owned; the owner writes it and repaints
    bool bipolar = false;                    // true: the bar grows from the centre
    juce::Colour colour = colours::accent;   // bar colour

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    float value = 0.0f;
    std::array<Mark, numMarks> marks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lane)
};

// A readout kept for products that place one: hidden, silent, draws nothing.
class DevReadout : public juce::Component
{
public:
    DevReadout();
    ~DevReadout() override;

    void setText (const juce::String&) {}
    void paint (juce::Graphics&) override {}

    juce::String text; // never written

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DevReadout)
};
}
