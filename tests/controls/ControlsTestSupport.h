#pragma once

// Shared pieces of the control tests: a processor with a host recording its
// parameter gestures and changes (tests/support), a stage that puts a control
// in a real window and sends it mouse input through the framework's own input
// path, message pumping, and rendering a component into an image.

#include "Desktop.h"
#include "HostRecorder.h"
#include "Rendering.h"

#include "PluginProcessor.h"
#include "VelmoraControls.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace controlstest
{
using testsupport::HostRecorder;

//==============================================================================
// A processor with a host listening to it. After every test, whatever it did,
// the host must have been told each change made on the message thread (the
// controls' changes) inside a gesture, gestures one after another and none
// left open; automation from a host's own threads belongs to no gesture.
class ProcessorFixture : public ::testing::Test
{
protected:
    void TearDown() override
    {
        EXPECT_TRUE (host.wholeGestures (true))
            << "changes outside a gesture, gestures not one after another, or one left open: " << host.describe();
    }

    juce::RangedAudioParameter& param (const char* id) { return *processor.apvts.getParameter (id); }

    // The parameter's value in its own units (dB, choice index, 0 or 1).
    float plain (const char* id) { return processor.apvts.getRawParameterValue (id)->load(); }

    // A host change on the message thread; the recorder forgets it.
    void setFromHost (const char* id, float plainValue)
    {
        auto& p = param (id);
        p.setValueNotifyingHost (p.convertTo0to1 (plainValue));
        host.clear();
    }

    VelmoraProcessor processor;
    HostRecorder host { processor };
};

//==============================================================================
// A control as an editor holds it: a child of a panel that is alone in a
// desktop window. Mouse input goes through the window's peer, so the
// framework's own mouse source decides what reaches the control and in what
// order, counts the clicks (a double-click arrives after the second release)
// and tracks hover and held buttons, all by the events' own times. Positions
// are in the control's pixels; outside the control they reach the panel, as
// they would reach the editor.
//
// The window stands on the screen, clear of its edges: a fine (velocity) drag
// that leaves the monitor has the framework move the pointer back over the
// control, as it does for a user.
class Stage
{
public:
    explicit Stage (juce::Component& c) : control (&c)
    {
        panel.setBounds (panelPosition, panelPosition, panelSize, panelSize);
        panel.addAndMakeVisible (c);
        window.emplace (panel);
    }

    ~Stage()
    {
        window.reset();

        // The control may have died on the stage, as one closed mid-gesture.
        if (auto* c = control.getComponent())
            panel.removeChildComponent (c);
    }

    void move (juce::Point<float> p) { window->move (at (p)); }
    void press (juce::Point<float> p, juce::ModifierKeys keys = {}) { window->press (at (p), held (keys)); }
    void drag (juce::Point<float> p, juce::ModifierKeys keys = {}) { window->drag (at (p), held (keys)); }
    void release (juce::Point<float> p, juce::ModifierKeys keys = {}) { window->release (at (p), keys); }
    void click (juce::Point<float> p, juce::ModifierKeys keys = {}) { window->click (at (p), keys.withoutMouseButtons(), keys.isRightButtonDown()); }
    void doubleClick (juce::Point<float> p) { window->doubleClick (at (p)); }
    void wheel (juce::Point<float> p, float deltaY) { window->wheel (at (p), deltaY); }

    // Past the double-click time on the events' clock, so the next press
    // counts its clicks afresh.
    void pause() { window->wait (2 * juce::MouseEvent::getDoubleClickTimeout()); }

private:
    static constexpr int panelPosition = 100; // on the screen, off its edges
    static constexpr int panelSize = 400;     // room for every control the tests size

    juce::Point<float> at (juce::Point<float> p) const
    {
        auto* c = control.getComponent();
        return c != nullptr ? p + c->getPosition().toFloat() : p;
    }

    // The left button unless the keys hold another one, as the press goes on.
    static juce::ModifierKeys held (juce::ModifierKeys keys)
    {
        return keys.isAnyMouseButtonDown() ? keys : keys.withFlags (juce::ModifierKeys::leftButtonModifier);
    }

    juce::Component::SafePointer<juce::Component> control;
    juce::Component panel;
    std::optional<testsupport::DesktopWindow> window;
};

using testsupport::pumpMessagesUntil;
using testsupport::pumpPendingMessages;

//==============================================================================
using testsupport::describe;
using testsupport::pixelAt;
using testsupport::render;
using testsupport::renderScales;

inline bool isBlank (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;
    return true;
}
}
