/*
 * Constructs the test processor with enabled stereo input and output buses and a parameter tree
 * without an undo manager.
 */
#include "TestProcessor.h"

namespace testsupport
{
TestProcessor::TestProcessor (juce::AudioProcessorValueTreeState::ParameterLayout layout)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      state (*this, nullptr, "STATE", std::move (layout))
{
}
}
