#pragma once

// A small host for processor tests: one VelmoraProcessor, parameters set the
// way a host sets them, blocks run through processBlock, and a play head of
// the test's own.

#include "PluginProcessor.h"

#include <vector>

namespace rig
{
struct PlayHead final : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> position;

    juce::Optional<PositionInfo> getPosition() const override { return position; }
};

inline void setParameter (VelmoraProcessor& p, const juce::String& id, float plainValue)
{
    auto* param = p.apvts.getParameter (id);
    param->setValueNotifyingHost (param->convertTo0to1 (plainValue));
}

inline float parameterValue (VelmoraProcessor& p, const juce::String& id)
{
    return p.apvts.getRawParameterValue (id)->load();
}

// The plain values of all eight parameters, in host order.
inline std::vector<float> allValues (VelmoraProcessor& p)
{
    std::vector<float> v;

    for (auto* param : p.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param))
            v.push_back (ranged->convertFrom0to1 (ranged->getValue()));

    return v;
}

// Runs left/right (right may be empty for a mono layout) through the
// processor in blocks of blockSize.
inline void run (VelmoraProcessor& p, std::vector<float>& left, std::vector<float>& right, int blockSize)
{
    juce::MidiBuffer midi;
    const int channels = right.empty() ? 1 : 2;

    for (std::size_t start = 0; start < left.size(); start += (std::size_t) blockSize)
    {
        const int n = (int) std::min<std::size_t> ((std::size_t) blockSize, left.size() - start);
        float* pointers[] = { left.data() + start, channels == 2 ? right.data() + start : nullptr };
        juce::AudioBuffer<float> buffer (pointers, channels, n);
        p.processBlock (buffer, midi);
    }
}
}
