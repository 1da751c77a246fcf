#pragma once

// Hosting the built plug-in the way a host does, through JUCE's own VST3 and
// LV2 hosting: load a bundle, run audio through it, set parameters, save and
// restore state, and open its editor in a window. Used by the host tests and
// the host program. Everything here runs on the message thread (the thread
// that owns the Session).

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "XConnection.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hostkit
{
// How long a wait for something that must happen may last. It only bounds a
// hang: a working plug-in and host are done long before, however slow the
// machine, so no wait depends on speed.
constexpr int hangLimitMs = 60000;

enum class Format
{
    vst3,
    lv2
};

juce::String formatName (Format);

// JUCE's LV2 hosting finds plug-ins by URI and looks only in ~/.lv2,
// /usr/lib/lv2 and /usr/local/lib/lv2. This gives the process a home of its
// own whose ~/.lv2 holds just a link to `bundle`, so that the bundle under
// test is the one found (not one installed for the user). Call it before the
// first Session exists. Returns false if the home could not be made.
bool useLv2BundleInPrivateHome (const juce::File& bundle, const juce::File& home);

// The X display of the host's JUCE (an Xlib Display*), opened if JUCE has not
// yet; null without a display. A loaded plug-in's JUCE has its own.
const void* juceDisplay();

// JUCE's message machinery and the format manager with the VST3 and LV2
// formats. One per process, on the thread that will be the message thread.
//
// From its start every X error of the process is recorded (see XErrors.h),
// those of the host's JUCE connection under the name "the host's JUCE
// connection". A host that aborts on an untrapped X error would crash on any
// of them, so a test fails on each one that unexpectedXErrors reports.
class Session
{
public:
    Session();
    ~Session();

    juce::AudioPluginFormatManager& formats() { return formatManager; }

    // The descriptions a host would list: for VST3 `fileOrIdentifier` is the
    // path of the .vst3 bundle, for LV2 the plug-in's URI.
    juce::OwnedArray<juce::PluginDescription> describe (Format, const juce::String& fileOrIdentifier);

    // Loads and instantiates the first plug-in found; null with `error` set
    // when that fails.
    std::unique_ptr<juce::AudioPluginInstance> load (Format, const juce::String& fileOrIdentifier,
                                                     double sampleRate, int blockSize, juce::String& error);

    // Runs the message loop for a while (editor windows, async callbacks),
    // waking the X connections of every open window as it goes, so that no
    // X event waits unread in a connection's queue (see XConnection::wake).
    static void pump (int milliseconds);

    // Runs the message loop as pump does until `done` holds (asked before
    // each turn of 20 ms), or until hangLimitMs have passed; says whether it held.
    static bool pumpUntil (const std::function<bool()>& done);

    // The X errors recorded since the last call, described, once the
    // session's connections have caught up with the server; leaves out (and
    // prints) the few that JUCE is known to make on another process's windows
    // (see XErrors.h). Works after the session has gone too (for errors made
    // as it closed).
    static std::vector<std::string> unexpectedXErrors();

private:
    // Opened before JUCE opens its display, which then finds the atoms it
    // looks up (see XConnection).
    XConnection x11;

    // Forgets the name of JUCE's connection once JUCE has closed it.
    struct NamedJuceConnection
    {
        NamedJuceConnection() = default;
        ~NamedJuceConnection();
        NamedJuceConnection (const NamedJuceConnection&) = delete;
        NamedJuceConnection& operator= (const NamedJuceConnection&) = delete;

        const void* display = nullptr;
    } juceConnection;

    juce::ScopedJuceInitialiser_GUI juceInit;
    juce::AudioPluginFormatManager formatManager;
};

//==============================================================================
// Parameters.

// The instance's parameter whose name is `name`, or null.
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance&, const juce::String& name);

// Sets a parameter from its normalised value as a host's automation does.
void setNormalised (juce::AudioProcessorParameter&, float normalised);

// A fader's range: -faderRangeDb to +faderRangeDb.
constexpr float faderRangeDb = 3.0f;

// The value of a fader (-3..3 dB) as a normalised parameter value.
float faderToNormalised (float db);

//==============================================================================
// Audio.

// Prepares the instance for stereo (or mono) in and out at the given rate.
// Returns false if the plug-in refuses the layout.
bool prepare (juce::AudioPluginInstance&, double sampleRate, int blockSize, int channels = 2);

// Runs `audio` through the prepared instance in place, in blocks of
// `blockSize` (the block size given to prepare at most).
void process (juce::AudioPluginInstance&, juce::AudioBuffer<float>& audio, int blockSize);

// One block as a host runs it: `block` (sized to the block, with a channel
// for every one the instance has) is filled from `input` at `start`, its
// other channels silent, and processed with no MIDI. Allocates nothing, so a
// host's audio thread can call it.
void processBlock (juce::AudioPluginInstance&, const juce::AudioBuffer<float>& input, int start,
                   juce::AudioBuffer<float>& block, juce::MidiBuffer& midi);

// A sine on every channel.
juce::AudioBuffer<float> sine (double frequencyHz, double sampleRate, int numSamples, int channels = 2, float amplitude = 0.25f);

// Amplitude of the frequencyHz component of `channel` from sample `from` on,
// over the whole periods that fit.
double amplitudeAt (const juce::AudioBuffer<float>&, int channel, int from, double frequencyHz, double sampleRate);

// Runs a sine through the instance (already prepared at sampleRate) and
// returns its gain in dB at that frequency, measured on the first channel
// once glides have settled.
double measureGainDb (juce::AudioPluginInstance&, double frequencyHz, double sampleRate, int blockSize);

//==============================================================================
// State.

juce::MemoryBlock saveState (juce::AudioPluginInstance&);
void restoreState (juce::AudioPluginInstance&, const juce::MemoryBlock&);

//==============================================================================
// The editor in a window of its own, as a host shows it. Needs a display
// (run under xvfb-run without one).
class EditorWindow
{
public:
    // Creates the instance's editor (createEditorIfNeeded) and shows it in a
    // top-level window sized to it. isOpen() is false if the plug-in gave none.
    explicit EditorWindow (juce::AudioPluginInstance&);
    ~EditorWindow();

    bool isOpen() const { return editor != nullptr; }
    juce::AudioProcessorEditor* getEditor() const { return editor; }
    juce::Component* getWindow() const { return window.get(); }

    // Asks the editor for a new size, as a host's window resize does; returns
    // the size the editor took.
    juce::Rectangle<int> resize (int width, int height);

    // Draws the window's content into an image (host-side components only:
    // a native plug-in view embedded in it is not captured).
    juce::Image snapshot (float scale = 1.0f) const;

    // Destroys the editor and the window, as a host closing the view does,
    // once nothing that JUCE's embedding of the plug-in's view has queued is
    // left to run.
    void close();

private:
    juce::AudioPluginInstance& instance;
    juce::AudioProcessorEditor* editor = nullptr;
    std::unique_ptr<juce::DocumentWindow> window;
};
}
