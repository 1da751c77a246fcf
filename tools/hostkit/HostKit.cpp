#include "HostKit.h"

#include "XErrors.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace hostkit
{
juce::String formatName (Format f)
{
    return f == Format::vst3 ? "VST3" : "LV2";
}

bool useLv2BundleInPrivateHome (const juce::File& bundle, const juce::File& home)
{
    const auto lv2Folder = home.getChildFile (".lv2");

    if (! bundle.isDirectory() || ! lv2Folder.createDirectory())
        return false;

    // Several test processes may start at once: a link that is already
    // right is left alone.
    const auto link = lv2Folder.getChildFile (bundle.getFileName());

    if (! (link.isSymbolicLink() && link.getLinkedTarget() == bundle))
    {
        link.deleteRecursively (false);  // an old link or copy: the link itself, not its target
        bundle.createSymbolicLink (link, false);
    }

    if (! (link.isSymbolicLink() && link.getLinkedTarget() == bundle))
        return false;

    return setenv ("HOME", home.getFullPathName().toRawUTF8(), 1) == 0;
}

//==============================================================================
namespace
{
// The running session's X connection, for the static pump, and JUCE's.
XConnection* sessionX11 = nullptr;
const void* sessionJuceDisplay = nullptr;

// How often the pump wakes the windows' X connections.
constexpr int wakeIntervalMs = 20;

constexpr const char* hostJuceConnection = "the host's JUCE connection";
}

Session::Session()
{
    juceConnection.display = juceDisplay();
    xerrors::nameConnection (juceConnection.display, hostJuceConnection);
    sessionJuceDisplay = juceConnection.display;

    formatManager.addFormat (new juce::VST3PluginFormat());
    formatManager.addFormat (new juce::LV2PluginFormat());
    sessionX11 = &x11;
}

Session::~Session()
{
    sessionX11 = nullptr;
    sessionJuceDisplay = nullptr;
}

Session::NamedJuceConnection::~NamedJuceConnection()
{
    xerrors::nameConnection (display, {});
}

std::vector<std::string> Session::unexpectedXErrors()
{
    return xerrors::takeUnexpected (sessionJuceDisplay);
}

namespace
{
juce::AudioPluginFormat* findFormat (juce::AudioPluginFormatManager& manager, Format f)
{
    for (auto* format : manager.getFormats())
        if (format->getName() == formatName (f))
            return format;

    return nullptr;
}
}

juce::OwnedArray<juce::PluginDescription> Session::describe (Format f, const juce::String& fileOrIdentifier)
{
    juce::OwnedArray<juce::PluginDescription> found;

    if (auto* format = findFormat (formatManager, f))
        format->findAllTypesForFile (found, fileOrIdentifier);

    return found;
}

std::unique_ptr<juce::AudioPluginInstance> Session::load (Format f, const juce::String& fileOrIdentifier,
                                                          double sampleRate, int blockSize, juce::String& error)
{
    const auto found = describe (f, fileOrIdentifier);

    if (found.isEmpty())
    {
        error = formatName (f) + ": no plug-in found at " + fileOrIdentifier;
        return {};
    }

    return formatManager.createPluginInstance (*found.getFirst(), sampleRate, blockSize, error);
}

void Session::pump (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, milliseconds);

    do
    {
        if (sessionX11 != nullptr)
            for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
                sessionX11->wake ((unsigned long) (juce::pointer_sized_uint) juce::ComponentPeer::getPeer (i)->getNativeHandle());

        const auto now = juce::Time::getMillisecondCounter();
        juce::MessageManager::getInstance()->runDispatchLoopUntil ((int) (end > now ? juce::jmin ((juce::uint32) wakeIntervalMs, end - now) : 0));
    } while (juce::Time::getMillisecondCounter() < end);
}

bool Session::pumpUntil (const std::function<bool()>& done)
{
    const auto start = juce::Time::getMillisecondCounter();

    while (! done())
    {
        if (juce::Time::getMillisecondCounter() - start >= (juce::uint32) hangLimitMs)
            return false;

        pump (wakeIntervalMs);
    }

    return true;
}

//==============================================================================
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (auto* p : instance.getParameters())
        if (p->getName (1024) == name)
            return p;

    return nullptr;
}

void setNormalised (juce::AudioProcessorParameter& p, float normalised)
{
    p.beginChangeGesture();
    p.setValueNotifyingHost (normalised);
    p.endChangeGesture();
}

float faderToNormalised (float db)
{
    return juce::jlimit (0.0f, 1.0f, (db + faderRangeDb) / (2.0f * faderRangeDb));
}

//==============================================================================
bool prepare (juce::AudioPluginInstance& instance, double sampleRate, int blockSize, int channels)
{
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);

    if (! instance.setBusesLayout (layout))
        return false;

    instance.setRateAndBufferSizeDetails (sampleRate, blockSize);
    instance.prepareToPlay (sampleRate, blockSize);
    return true;
}

void process (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& audio, int blockSize)
{
    juce::MidiBuffer midi;
    const int channels = juce::jmax (audio.getNumChannels(),
                                     instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels());
    juce::AudioBuffer<float> block (channels, blockSize);

    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        const int n = juce::jmin (blockSize, audio.getNumSamples() - start);
        block.setSize (channels, n, false, false, true);
        processBlock (instance, audio, start, block, midi);

        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            audio.copyFrom (ch, start, block, ch, 0, n);
    }
}

void processBlock (juce::AudioPluginInstance& instance, const juce::AudioBuffer<float>& input, int start,
                   juce::AudioBuffer<float>& block, juce::MidiBuffer& midi)
{
    block.clear();

    for (int ch = 0; ch < input.getNumChannels(); ++ch)
        block.copyFrom (ch, 0, input, ch, start, block.getNumSamples());

    midi.clear();
    instance.processBlock (block, midi);
}

juce::AudioBuffer<float> sine (double frequencyHz, double sampleRate, int numSamples, int channels, float amplitude)
{
    juce::AudioBuffer<float> b (channels, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto v = (float) (amplitude * std::sin (juce::MathConstants<double>::twoPi * frequencyHz * i / sampleRate));

        for (int ch = 0; ch < channels; ++ch)
            b.setSample (ch, i, v);
    }

    return b;
}

double amplitudeAt (const juce::AudioBuffer<float>& b, int channel, int from, double frequencyHz, double sampleRate)
{
    const double periods = std::floor ((b.getNumSamples() - from) * frequencyHz / sampleRate);
    const int to = from + (int) std::llround (periods * sampleRate / frequencyHz);
    double re = 0.0, im = 0.0;

    for (int i = from; i < to; ++i)
    {
        const double phase = juce::MathConstants<double>::twoPi * frequencyHz * i / sampleRate;
        re += b.getSample (channel, i) * std::cos (phase);
        im += b.getSample (channel, i) * std::sin (phase);
    }

    return to > from ? 2.0 * std::sqrt (re * re + im * im) / (to - from) : 0.0;
}

double measureGainDb (juce::AudioPluginInstance& instance, double frequencyHz, double sampleRate, int blockSize)
{
    // Long enough for glides to settle and for a 40 Hz shelf to be measured
    // over many periods.
    const int length = (int) (sampleRate * 0.75);
    const int settled = (int) (sampleRate * 0.25);
    const auto input = sine (frequencyHz, sampleRate, length);
    auto output = input;
    process (instance, output, blockSize);

    return juce::Decibels::gainToDecibels (amplitudeAt (output, 0, settled, frequencyHz, sampleRate)
                                               / amplitudeAt (input, 0, settled, frequencyHz, sampleRate),
                                           -1000.0);
}

//==============================================================================
juce::MemoryBlock saveState (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock block;
    instance.getStateInformation (block);
    return block;
}

void restoreState (juce::AudioPluginInstance& instance, const juce::MemoryBlock& block)
{
    instance.setStateInformation (block.getData(), (int) block.getSize());
}

//==============================================================================
EditorWindow::EditorWindow (juce::AudioPluginInstance& i)
    : instance (i)
{
    editor = instance.createEditorIfNeeded();

    if (editor == nullptr)
        return;

    window = std::make_unique<juce::DocumentWindow> (instance.getName(), juce::Colours::black,
                                                     juce::DocumentWindow::closeButton, true);
    window->setUsingNativeTitleBar (true);
    window->setContentOwned (editor, true);
    window->setResizable (editor->isResizable(), false);
    window->setVisible (true);
}

EditorWindow::~EditorWindow()
{
    close();
}

juce::Rectangle<int> EditorWindow::resize (int width, int height)
{
    if (editor == nullptr)
        return {};

    editor->setSize (width, height);
    Session::pump (50);
    return editor->getBounds();
}

juce::Image EditorWindow::snapshot (float scale) const
{
    if (window == nullptr)
        return {};

    auto* content = window->getContentComponent();
    return content->createComponentSnapshot (content->getLocalBounds(), true, scale);
}

namespace
{
// JUCE's host-side X embedding answers each configure event of the window it
// embeds by queueing a MessageManager::callAsync into itself that holds a raw
// pointer to it. Once an embedding has let go of its window no more are
// queued, and the ones already queued only touch the embedding's own window.
void releaseEmbeddedWindows (juce::Component& component)
{
   #if JUCE_LINUX || JUCE_BSD
    if (auto* embedding = dynamic_cast<juce::XEmbedComponent*> (&component))
        embedding->removeClient();
   #endif

    for (auto* child : component.getChildren())
        releaseEmbeddedWindows (*child);
}

// Runs the message loop until every call queued so far has run: the queue is
// first in, first out, so a call of our own queued now runs after them all.
// False if they have not run within the hang limit.
bool runCallsQueuedSoFar()
{
    const auto ran = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([ran] { *ran = true; });
    return Session::pumpUntil ([ran] { return *ran; });
}
}

void EditorWindow::close()
{
    if (window == nullptr)
        return;

    // The embedding must outlive every call it has queued (the window, once
    // open, always holds the editor).
    releaseEmbeddedWindows (*editor);

    if (! runCallsQueuedSoFar())
    {
        // Deleting them now would leave those calls pointing at freed memory:
        // the editor and its window are leaked instead, and the instance
        // keeps its active editor, which a caller can see.
        std::fprintf (stderr, "hostkit: the calls queued by the editor of %s did not run within %d ms; "
                              "its editor and window are left open, not deleted\n",
                      instance.getName().toRawUTF8(), hangLimitMs);
        editor = nullptr;
        juce::ignoreUnused (window.release());
        return;
    }

    window->clearContentComponent();  // deletes the editor, which tells the instance
    editor = nullptr;
    window.reset();
}
}
