#pragma once

// Shared fixtures of the widget tests: a resource table made by the test (PNG
// pictures encoded with JUCE, JSON layout text) turned into a real art store
// and skin, a small processor with a parameter tree, rendering into images,
// a repaint counter, and real mouse input through a desktop window.

#include "mirl/ArtStore.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace widgettest
{
// Solid cells laid side by side, each cellWidth x height.
juce::Image makeStrip (const std::vector<juce::Colour>& cells, int cellWidth, int height);
juce::Image makeSolid (juce::Colour colour, int width, int height);

// A resource table of the test's own. Pictures are registered under identifiers
// such as "lamp_png" or "lamp2x_png"; the bytes live as long as the table.
class ArtTable
{
public:
    ArtTable& picture (const juce::String& base, const juce::Image& image, int density = 1);
    ArtTable& rawPicture (const juce::String& base, const juce::String& bytes, int density = 1);
    ArtTable& json (const juce::String& base, const juce::String& text); // "common" or "art"

    // Builds a real store from the table; the table must outlive it.
    std::unique_ptr<mirl::ArtStore> makeStore();

private:
    static const char* lookup (const char* name, int& size);
    static ArtTable* building;

    std::map<std::string, juce::MemoryBlock> resources;
    std::vector<const char*> names;
};

// A table, its store and the skin made from it, kept together.
struct SkinFixture
{
    explicit SkinFixture (ArtTable tableToUse);

    ArtTable table;
    std::unique_ptr<mirl::ArtStore> store;
    mirl::Skin skin;
};

std::unique_ptr<SkinFixture> makeSkin (ArtTable table);

// Renders the component (and its children) at a scale into a cleared ARGB image.
juce::Image render (juce::Component& component, float scale);

// Colour of the pixel whose centre lies nearest to a point in component pixels.
juce::Colour pixelAt (const juce::Image& image, float scale, float x, float y);

// Largest difference of the four channels (0..255), on unpremultiplied values.
int colourDistance (juce::Colour a, juce::Colour b);

// True when some pixel inside the area (component pixels) is within the
// tolerance of the colour.
bool areaContains (const juce::Image& image, float scale, juce::Rectangle<float> area, juce::Colour colour, int tolerance);

// Counts repaint requests of a visible component; installed as its cached image
// (which the component owns). Remove it before rendering the component.
class RepaintCounter : public juce::CachedComponentImage
{
public:
    static RepaintCounter& install (juce::Component& component);

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { ++count; return true; }
    bool invalidate (const juce::Rectangle<int>&) override { ++count; return true; }
    void releaseResources() override {}

    int count = 0;
};

// A processor of the test's own with a parameter tree: "mode" (Low, Mid, High),
// "pair" (Left, Right), "gain" (float, -12..12 dB, no value strings) and
// "drive" (float 0..10).
class ParamProcessor : public juce::AudioProcessor
{
public:
    ParamProcessor();

    using juce::AudioProcessor::processBlock;

    const juce::String getName() const override { return "Widget test"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::RangedAudioParameter& parameter (const juce::String& id) { return *state.getParameter (id); }

    juce::AudioProcessorValueTreeState state;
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

// Puts a component in a desktop window and drives it with real mouse input
// through the window's peer (positions in the component's pixels).
class DesktopWindow
{
public:
    explicit DesktopWindow (juce::Component& content);
    ~DesktopWindow();

    static bool available(); // a display exists (the tests run under a virtual one)

    void moveTo (juce::Point<float> position);
    void press (juce::Point<float> position, juce::ModifierKeys buttonsAndKeys);
    void release (juce::Point<float> position, juce::ModifierKeys keys = {});
    void click (juce::Point<float> position, juce::ModifierKeys keys = {}, bool rightButton = false);

private:
    void send (juce::Point<float> position, juce::ModifierKeys mods);

    juce::Component& component;
    static juce::int64 clock;
};

// The handler that accessibility clients get for a component on the desktop.
juce::AccessibilityHandler* accessibilityOf (juce::Component& component);
}
