#include "PluginProcessor.h"
#include "PluginEditor.h"
#include "StateText.h"

#include <cmath>

namespace
{
constexpr int parameterVersion = 1;
constexpr float faderRangeDb = 3.0f;

const std::array<const char*, velmora::numBands> faderNames { "Weight", "Body", "Box", "Voice", "Bite", "Air" };
}

const std::array<const char*, velmora::numBands> VelmoraProcessor::faderIDs { "weight", "body", "box", "voice", "bite", "air" };

VelmoraProcessor::VelmoraProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "STATE", createParameterLayout())
{
    for (std::size_t i = 0; i < faderIDs.size(); ++i)
        faderParams[i] = apvts.getRawParameterValue (faderIDs[i]);

    stereoParam = apvts.getRawParameterValue ("stereo");
    bypassParam = apvts.getRawParameterValue ("bypass");
}

VelmoraProcessor::~VelmoraProcessor() = default;

juce::AudioProcessorValueTreeState::ParameterLayout VelmoraProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (std::size_t i = 0; i < faderIDs.size(); ++i)
        layout.add (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { faderIDs[i], parameterVersion },
            faderNames[i],
            juce::NormalisableRange<float> (-faderRangeDb, faderRangeDb),
            0.0f,
            juce::AudioParameterFloatAttributes().withLabel ("dB").withStringFromValueFunction (faderValueText)));

    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "stereo", parameterVersion },
                                                              "Stereo",
                                                              juce::StringArray { "Both", "Mid", "Side" },
                                                              0));

    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "bypass", parameterVersion }, "Bypass", false));

    return layout;
}

juce::String VelmoraProcessor::faderValueText (float valueDb, int)
{
    if (std::abs (valueDb) < 0.005f)
        return "0.00 dB";

    return (valueDb > 0.0f ? "+" : "") + juce::String (valueDb, 2) + " dB";
}

const juce::String VelmoraProcessor::getName() const { return JucePlugin_Name; }

void VelmoraProcessor::prepareToPlay (double newSampleRate, int)
{
    stereoOut = getTotalNumOutputChannels() >= 2;
    sampleRate.store (newSampleRate, std::memory_order_relaxed);
    startAfresh.store (true, std::memory_order_release);
}

void VelmoraProcessor::releaseResources() {}

// A host's reset (VST3's end of processing, LV2's activate) forgets the audio
// that ran before: no ringing on, and the next block hears what is set.
void VelmoraProcessor::reset() { startAfresh.store (true, std::memory_order_release); }

void VelmoraProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) { run (buffer, false); }

void VelmoraProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) { run (buffer, true); }

double VelmoraProcessor::getTailLengthSeconds() const { return 0.0; }
bool VelmoraProcessor::acceptsMidi() const { return false; }
bool VelmoraProcessor::producesMidi() const { return false; }
bool VelmoraProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorParameter* VelmoraProcessor::getBypassParameter() const { return apvts.getParameter ("bypass"); }

juce::AudioProcessorEditor* VelmoraProcessor::createEditor()
{
    return new VelmoraEditor (*this);
}

bool VelmoraProcessor::hasEditor() const { return true; }
int VelmoraProcessor::getNumPrograms() { return 1; }
int VelmoraProcessor::getCurrentProgram() { return 0; }
void VelmoraProcessor::setCurrentProgram (int) {}

// The one program carries the product's name: hosts list it (a VST3 program
// list, an LV2 preset menu), and an empty name shows as a blank entry.
const juce::String VelmoraProcessor::getProgramName (int) { return getName(); }

void VelmoraProcessor::changeProgramName (int, const juce::String&) {}

void VelmoraProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (auto xml = apvts.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

namespace
{
// The plug-in's own states nest two deep (the tree, its parameters); a
// state nested deeper than this is not one of ours.
constexpr int deepestStateNesting = 16;

// The binary XML block holds a magic number, the text's length, the text and
// a terminating zero. The framework reads as much of the text as there is,
// and its parser takes a cut-off document for a complete one; a tree that
// lost its parameters would then reset them all. A block shorter than its
// own length is refused, and so is text the parser could read past or
// recurse too deep in (see StateText.h).
bool isWholeBinaryXml (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes < 8)
        return false;

    const auto declaredLength = (juce::int64) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    return declaredLength <= (juce::int64) sizeInBytes - 8
           && velmora::isReadableStateText (static_cast<const char*> (data) + 8, (std::size_t) declaredLength, deepestStateNesting);
}

// A parameter saved as "nan" would pass straight through the parameter's
// range to the engine and silence the output for good.
bool hasOnlyFiniteValues (const juce::XmlElement& state)
{
    for (const auto* param : state.getChildIterator())
        if (param->hasAttribute ("value") && ! std::isfinite (param->getDoubleAttribute ("value")))
            return false;

    return true;
}
}

void VelmoraProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (! isWholeBinaryXml (data, sizeInBytes))
        return;

    if (auto xml = getXmlFromBinary (data, sizeInBytes))
        if (xml->hasTagName (apvts.state.getType()) && hasOnlyFiniteValues (*xml))
            apvts.replaceState (juce::ValueTree::fromXml (*xml));
}

bool VelmoraProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();

    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == out;
}

velmora::Gains VelmoraProcessor::faderValues() const
{
    velmora::Gains gains {};

    // A host that sends a NaN would otherwise leave the output NaN for as long
    // as the value stands; such a fader counts as flat.
    for (std::size_t i = 0; i < gains.size(); ++i)
    {
        const auto value = (double) faderParams[i]->load();
        gains[i] = std::isfinite (value) ? value : 0.0;
    }

    return gains;
}

velmora::Stereo VelmoraProcessor::stereoMode() const
{
    return static_cast<velmora::Stereo> (juce::jlimit (0, 2, juce::roundToInt ((double) stereoParam->load())));
}

void VelmoraProcessor::run (juce::AudioBuffer<float>& buffer, bool bypassed)
{
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    publishTransport (numSamples);

    const int numChannels = buffer.getNumChannels();

    // Never past the buffer's own channels, whatever the host hands over.
    for (auto ch = getTotalNumInputChannels(); ch < juce::jmin (getTotalNumOutputChannels(), numChannels); ++ch)
        buffer.clear (ch, 0, numSamples);

    if (numChannels == 0 || numSamples == 0)
        return;

    const auto bypass = (bypassed || bypassParam->load() > 0.5f) ? 1.0 : 0.0;

    if (startAfresh.exchange (false, std::memory_order_acquire))
    {
        engine.prepare (sampleRate.load (std::memory_order_relaxed), stereoOut, faderValues(), stereoMode(), bypass);
    }
    else
    {
        engine.setTargets (faderValues(), stereoMode());
        engine.bypassTarget = bypass;
    }

    float* left = buffer.getWritePointer (0);
    float* right = (stereoOut && numChannels >= 2) ? buffer.getWritePointer (1) : nullptr;
    engine.process (left, right, numSamples);

    float sumOfSquares = 0.0f;

    for (int ch = 0; ch < numChannels; ++ch)
    {
        const float level = buffer.getRMSLevel (ch, 0, numSamples);
        sumOfSquares += level * level;
    }

    outputLevel.store (std::sqrt (sumOfSquares / (float) juce::jmax (1, numChannels)), std::memory_order_relaxed);
}

void VelmoraProcessor::publishTransport (int numSamples)
{
    samplesProcessed.fetch_add (numSamples, std::memory_order_relaxed);

    auto* head = getPlayHead();

    if (head == nullptr)
    {
        positionValid.store (false, std::memory_order_relaxed);
        return;
    }

    const auto position = head->getPosition();

    if (! position.hasValue())
    {
        positionValid.store (false, std::memory_order_relaxed);
        return;
    }

    positionValid.store (true, std::memory_order_relaxed);

    if (const auto seconds = position->getTimeInSeconds())
        positionSeconds.store (*seconds, std::memory_order_relaxed);
    else if (const auto samples = position->getTimeInSamples())
        positionSeconds.store ((double) *samples / sampleRate.load (std::memory_order_relaxed), std::memory_order_relaxed);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VelmoraProcessor();
}
