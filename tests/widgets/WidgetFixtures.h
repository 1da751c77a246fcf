#pragma once

// Fixtures of the widget tests, over the shared ones in tests/support:
// pictures for resource tables of the test's own turned into real art stores
// and skins, the tests' processor with its parameter tree, pixel checks, a
// parameter log, and real mouse input through a desktop window.

#include "ArtTable.h"
#include "Desktop.h"
#include "Rendering.h"
#include "RepaintRecorder.h"
#include "TestProcessor.h"

#include "mirl/ArtStore.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace widgettest
{
// Solid cells laid side by side, each cellWidth x height.
juce::Image makeStrip (const std::vector<juce::Colour>& cells, int cellWidth, int height);
juce::Image makeSolid (juce::Colour colour, int width, int height);

using testsupport::ArtTable;
using testsupport::SkinFixture;

// A table's store and skin, kept with the table.
std::unique_ptr<SkinFixture> makeSkin (ArtTable table);

// A skin whose only picture, under that name, does not decode.
std::unique_ptr<SkinFixture> brokenSkin (const juce::String& name);

using testsupport::render;

// Colour of the pixel whose centre lies nearest to a point in component pixels.
juce::Colour pixelAt (const juce::Image& image, float scale, float x, float y);

// Largest difference of the four channels (0..255), on unpremultiplied values.
int colourDistance (juce::Colour a, juce::Colour b);

// True when some pixel inside the area (component pixels) is within the
// tolerance of the colour.
bool areaContains (const juce::Image& image, float scale, juce::Rectangle<float> area, juce::Colour colour, int tolerance);

using testsupport::RepaintRecorder;

// The widget tests' parameters: "mode" (Low, Mid, High), "pair" (Left,
// Right), "gain" (float, -12..12 dB, no value strings) and "drive" (float 0..10).
juce::AudioProcessorValueTreeState::ParameterLayout testParameters();

// The tests' processor with those parameters.
struct ParamProcessor : testsupport::TestProcessor
{
    ParamProcessor() : testsupport::TestProcessor (testParameters()) {}
};

// Records every value write and gesture of one parameter.
class ParameterLog : private juce::AudioProcessorParameter::Listener
{
public:
    explicit ParameterLog (juce::RangedAudioParameter& p);
    ~ParameterLog() override;

    std::vector<float> values; // normalised values written
    int gestureStarts = 0;
    int gestureEnds = 0;

private:
    void parameterValueChanged (int, float newValue) override { values.push_back (newValue); }
    void parameterGestureChanged (int, bool starting) override { ++(starting ? gestureStarts : gestureEnds); }

    juce::RangedAudioParameter& parameter;
};

// A component in a desktop window, driven with real mouse input (positions
// in the component's pixels): placed away from the screen's corner, its
// events a second apart, so no two presses count as a double click.
struct DesktopWindow : testsupport::DesktopWindow
{
    explicit DesktopWindow (juce::Component& content) : testsupport::DesktopWindow (content, juce::Point<int> (40, 40), 1000) {}
};

// The handler that accessibility clients get for a component on the desktop.
juce::AccessibilityHandler* accessibilityOf (juce::Component& component);

// The accessibility notifications that our code sends through a component's
// handler while this lives, in order, as JUCE's platform layer receives them.
class AccessibilityNotices
{
public:
    struct Notice
    {
        const juce::Component* component;
        juce::AccessibilityEvent event;
        juce::String description; // what a client reading on the notice hears
    };

    AccessibilityNotices();
    ~AccessibilityNotices();

    std::vector<Notice> notices() const;

private:
    std::vector<Notice> log;

    JUCE_DECLARE_NON_COPYABLE (AccessibilityNotices)
};
}
