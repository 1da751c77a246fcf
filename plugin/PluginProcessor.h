#pragma once

// The plug-in's audio processor: eight parameters, mono or stereo buses, the
// tone engine run over every block, saved state, and a few values published
// for the editor's animation (written whole on the audio thread, read whole
// on the message thread, no locks).

#include <juce_audio_processors/juce_audio_processors.h>

#include "ToneEngine.h"

#include <array>
#include <atomic>

class VelmoraProcessor : public juce::AudioProcessor
{
public:
    // The fader parameter IDs in band order.
    static const std::array<const char*, velmora::numBands> faderIDs;

    VelmoraProcessor();
    ~VelmoraProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void reset() override;
    // Only the single-precision paths are ours; the double ones stay the framework's.
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorParameter* getBypassParameter() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int) override;
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // The six faders' text: "+1.25 dB", "-3.00 dB", "0.00 dB" near zero.
    static juce::String faderValueText (float valueDb, int maximumLength);

    juce::AudioProcessorValueTreeState apvts;

    // Published for the editor.
    std::atomic<double> positionSeconds { 0.0 };
    std::atomic<bool> positionValid { false };
    std::atomic<std::int64_t> samplesProcessed { 0 };
    std::atomic<double> sampleRate { 48000.0 };
    std::atomic<float> outputLevel { 0.0f };

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    velmora::Gains faderValues() const;
    velmora::Stereo stereoMode() const;
    void run (juce::AudioBuffer<float>& buffer, bool bypassed);
    void publishTransport (int numSamples);

    std::array<const std::atomic<float>*, velmora::numBands> faderParams {};
    const std::atomic<float>* stereoParam = nullptr;
    const std::atomic<float>* bypassParam = nullptr;
    velmora::Engine engine;
    bool stereoOut = true;

    // Set by prepareToPlay and reset, taken by the next block that runs the
    // engine: that block starts from empty filter memories with whatever is
    // set by then, at once, as if it had been set before. Glides and the
    // bypass crossfade are for changes while audio runs. Atomic: hosts call
    // reset from the message thread or the audio thread.
    std::atomic<bool> startAfresh { true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraProcessor)
};
