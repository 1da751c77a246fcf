#pragma once

// Shared pieces of the control tests: a host-side recorder of parameter
// gestures and changes, pointer gestures made of real mouse events handed to
// a component's handlers, a window that routes mouse input through the
// desktop's mouse source (so hover and held-button states are real), message
// pumping, and rendering a component into an image.

#include "PluginProcessor.h"
#include "VelmoraControls.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <dlfcn.h>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace juce
{
// The Linux message loop's single dispatch step; the framework's own plug-in
// clients pump their message thread with it.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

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

    // Gesture depth never below zero and back at zero: nothing left open.
    bool balanced() const
    {
        int depth = 0;
        for (const auto& e : events())
        {
            depth += e.kind == Kind::begin ? 1 : (e.kind == Kind::end ? -1 : 0);
            if (depth < 0)
                return false;
        }
        return depth == 0;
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
inline juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> position, juce::ModifierKeys mods,
                                    juce::Point<float> downPosition, juce::Time downTime, int clicks, bool dragged)
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &c, &c, juce::Time::getCurrentTime(),
                             downPosition, downTime, clicks, dragged);
}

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
// Puts a component in a window of its own and sends mouse input through the
// window's peer, so that the desktop's mouse source tracks it: hover and
// held-button states then read as they do for a user.
class Window
{
public:
    explicit Window (juce::Component& c) : component (c)
    {
        ignoreXErrors();
        component.addToDesktop (0);
        component.setVisible (true);
        clock() += 1000; // never a double-click with an earlier test's press
    }

    ~Window()
    {
        send ({ -1000.0f, -1000.0f }, {});
        component.removeFromDesktop();
    }

    void move (juce::Point<float> p) { send (p, {}); }
    void press (juce::Point<float> p) { send (p, juce::ModifierKeys::leftButtonModifier); }
    void drag (juce::Point<float> p) { send (p, juce::ModifierKeys::leftButtonModifier); }
    void release (juce::Point<float> p) { send (p, {}); }

private:
    // The test X server runs no window manager, so atoms such as WM_PROTOCOLS
    // do not exist and the framework's window code sets them anyway. A host
    // installs an X error handler that shrugs such errors off (the framework
    // only installs its own in stand-alone apps); Xlib's default one would end
    // the process.
    static void ignoreXErrors()
    {
        static const bool installed = []
        {
            using Handler = int (*) (void*, void*);
            using SetHandler = Handler (*) (Handler);

            if (auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY))
                if (auto* set = reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler")))
                    set ([] (void*, void*) { return 0; });

            return true;
        }();
        juce::ignoreUnused (installed);
    }

    static juce::int64& clock()
    {
        static juce::int64 t = juce::Time::currentTimeMillis();
        return t;
    }

    void send (juce::Point<float> p, juce::ModifierKeys mods)
    {
        if (auto* peer = component.getPeer())
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, mods,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    clock() += 20);
    }

    juce::Component& component;
};

//==============================================================================
// Runs the message loop until the condition holds or the time is up.
inline bool pumpMessagesUntil (const std::function<bool()>& done, int timeoutMs = 2000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }

    return true;
}

// Everything already posted to the message loop, dispatched.
inline void pumpPendingMessages()
{
    for (int i = 0; i < 10000 && juce::dispatchNextMessageOnSystemQueue (true); ++i) {}
}

//==============================================================================
// The component and its children as the screen would show them at that
// pixel scale, opacity included.
inline juce::Image render (juce::Component& c, float scale)
{
    juce::Image image (juce::Image::ARGB,
                       juce::jmax (1, juce::roundToInt ((float) c.getWidth() * scale)),
                       juce::jmax (1, juce::roundToInt ((float) c.getHeight() * scale)), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    c.paintEntireComponent (g, false);
    return image;
}

// The pixel that covers a point given in component pixels.
inline juce::Colour pixelAt (const juce::Image& image, juce::Point<float> p, float scale)
{
    return image.getPixelAt ((int) std::floor (p.x * scale), (int) std::floor (p.y * scale));
}

inline bool isBlank (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;
    return true;
}

inline std::string argb (juce::Colour c) { return c.toDisplayString (true).toStdString(); }

constexpr std::array<float, 4> renderScales { 1.0f, 1.5f, 2.0f, 3.0f };
}
