#pragma once

// What the benchmarks on the plug-in's shared code share: parameters set the
// way a host sets them, and a main that runs the benchmarks with JUCE's
// message machinery in place (the parameter tree runs a timer, the editor
// needs the message manager, as in a host).

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include "PluginProcessor.h"

namespace velmora::bench
{
inline void setParameter (VelmoraProcessor& p, const char* id, float plainValue)
{
    auto* param = p.apvts.getParameter (id);
    param->setValueNotifyingHost (param->convertTo0to1 (plainValue));
}

inline int runWithJuce (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
}
