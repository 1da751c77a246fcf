#pragma once

// Shared pieces of the control tests: a host-side recorder of parameter
// gestures and changes, and pointer gestures made of real mouse events handed
// to a component's handlers; over tests/support's windows that route mouse
// input through the desktop's mouse source (so hover and held-button states
// are real), message pumping, and rendering a component into an image.

#include "Desktop.h"
#include "Rendering.h"

#include "PluginProcessor.h"
#include "VelmoraControls.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace controlstest
{
//==============================================================================
// What a host sees of the processor's parameters: gesture begins, value
// changes and gesture ends, in order, with the thread each arrived on.
class HostRecorder : public juce::AudioProcessorListener
{
public:
    enum class Kind { begin, change, end };

    struct Event
    {
        Kind kind;
        int index;
        float value; // normalised, for changes
        bool onMessageThread;
    };

    explicit HostRecorder (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostRecorder() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { add ({ Kind::change, index, value, isMessageThread() }); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { add ({ Kind::begin, index, 0.0f, isMessageThread() }); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { add ({ Kind::end, index, 0.0f, isMessageThread() }); }

    void clear()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        all.clear();
    }

    std::vector<Event> events() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return all;
    }

    int count (Kind kind) const
    {
        int n = 0;
        for (const auto& e : events())
            n += e.kind == kind ? 1 : 0;
        return n;
    }

    std::vector<float> changes() const
    {
        std::vector<float> values;
        for (const auto& e : events())
            if (e.kind == Kind::change)
                values.push_back (e.value);
        return values;
    }

    // Gestures as a host wants them: one after another, never one inside
    // another, none left open, and every change inside one.
    bool wholeGestures() const
    {
        bool open = false;
        for (const auto& e : events())
        {
            // A begin inside a gesture, or a change or an end outside one.
            if (e.kind == Kind::begin ? open : ! open)
                return false;
            if (e.kind != Kind::change)
                open = e.kind == Kind::begin;
        }
        return ! open;
    }

    // Changes that arrived while no gesture was open.
    int changesOutsideGestures() const
    {
        int depth = 0, outside = 0;
        for (const auto& e : events())
        {
            depth += e.kind == Kind::begin ? 1 : (e.kind == Kind::end ? -1 : 0);
            if (e.kind == Kind::change && depth <= 0)
                ++outside;
        }
        return outside;
    }

    // "B C0.5 E" and so on, for failure messages and sequence checks.
    std::string describe() const
    {
        std::ostringstream s;
        for (const auto& e : events())
        {
            if (s.tellp() > 0)
                s << ' ';
            if (e.kind == Kind::begin)
                s << 'B';
            else if (e.kind == Kind::end)
                s << 'E';
            else
                s << 'C' << e.value;
        }
        return s.str();
    }

private:
    static bool isMessageThread() { return juce::MessageManager::getInstance()->isThisTheMessageThread(); }

    void add (Event e)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        all.push_back (e);
    }

    juce::AudioProcessor& processor;
    mutable std::mutex mutex;
    std::vector<Event> all;
};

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
