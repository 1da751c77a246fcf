#pragma once

// Shared pieces of the control tests: a processor with a host recording its
// parameter gestures and changes (tests/support), and pointer gestures made
// of real mouse events handed to a component's handlers; over tests/support's windows that route mouse
// input through the desktop's mouse source (so hover and held-button states
// are real), message pumping, and rendering a component into an image.

#include "Desktop.h"
#include "HostRecorder.h"
#include "Rendering.h"

#include "PluginProcessor.h"
#include "VelmoraControls.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace controlstest
{
using testsupport::HostRecorder;

//==============================================================================
// A processor with a host listening to it.
class ProcessorFixture : public ::testing::Test
{
protected:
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
using testsupport::mouseEvent;

// One pointer gesture on a component: real mouse events from the desktop's
// main mouse source, handed to the component's handlers in the order the
// framework would call them. The left button is pressed unless the keys
// given at the press hold another button.
class Pointer
{
public:
    explicit Pointer (juce::Component& c) : component (c) {}

    void press (juce::Point<float> p, juce::ModifierKeys keys = {}, int clicks = 1)
    {
        held = keys.isAnyMouseButtonDown() ? keys : keys.withFlags (juce::ModifierKeys::leftButtonModifier);
        downPosition = last = p;
        downTime = juce::Time::getCurrentTime();
        numClicks = clicks;
        moved = false;
        component.mouseDown (event (p));

        if (clicks > 1)
            component.mouseDoubleClick (event (p));
    }

    void drag (juce::Point<float> p) { drag (p, held); }

    // A drag with these keys (and the held buttons) down at this moment.
    void drag (juce::Point<float> p, juce::ModifierKeys keys)
    {
        held = keys.withFlags (held.getRawFlags() & juce::ModifierKeys::allMouseButtonModifiers);
        moved = moved || downPosition.getDistanceFrom (p) >= 4.0f;
        last = p;
        component.mouseDrag (event (p));
    }

    void release() { release (last); }

    void release (juce::Point<float> p)
    {
        moved = moved || downPosition.getDistanceFrom (p) >= 4.0f;
        component.mouseUp (event (p));
    }

    void click (juce::Point<float> p, juce::ModifierKeys keys = {})
    {
        press (p, keys);
        release (p);
    }

    void doubleClick (juce::Point<float> p)
    {
        click (p);
        press (p, {}, 2);
        release (p);
    }

private:
    juce::MouseEvent event (juce::Point<float> p) const
    {
        return mouseEvent (component, p, held, downPosition, downTime, numClicks, moved);
    }

    juce::Component& component;
    juce::ModifierKeys held;
    juce::Point<float> downPosition, last;
    juce::Time downTime;
    int numClicks = 1;
    bool moved = false;
};

//==============================================================================
// A component in a window of its own, with mouse input sent through the
// window's peer, so that the desktop's mouse source tracks it: hover and
// held-button states then read as they do for a user.
using Window = testsupport::DesktopWindow;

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
