// The processor's block handler on stereo audio at 48 kHz, in blocks of 512
// frames, as a host drives it: parameters set through the framework, then
// processBlock. "frame" = time per stereo sample frame.

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include "BenchSignals.h"
#include "PluginProcessor.h"

namespace
{
using namespace velmora::bench;

void reportPerFrame (benchmark::State& state)
{
    state.counters["frame"] = benchmark::Counter ((double) blockSize,
                                                  benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

struct Rig
{
    VelmoraProcessor processor;
    juce::AudioBuffer<float> input { 2, blockSize }, buffer { 2, blockSize };
    juce::MidiBuffer midi;

    Rig()
    {
        const auto l = makeSignal (blockSize, 1), r = makeSignal (blockSize, 2);
        input.copyFrom (0, 0, l.data(), blockSize);
        input.copyFrom (1, 0, r.data(), blockSize);
        buffer.makeCopyOf (input);
    }

    void setFaders (const std::array<double, 6>& gains)
    {
        for (std::size_t i = 0; i < gains.size(); ++i)
            set (VelmoraProcessor::faderIDs[i], (float) gains[i]);
    }

    void set (const char* id, float value)
    {
        auto* p = processor.apvts.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    void prepare() { processor.prepareToPlay (sampleRate, blockSize); }

    void refill() { buffer.makeCopyOf (input, true); }

    void run()
    {
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
};

void processorIdle (benchmark::State& state)
{
    Rig rig;
    rig.prepare();

    for (auto _ : state)
        rig.run();

    reportPerFrame (state);
}

void processorStatic (benchmark::State& state)
{
    Rig rig;
    rig.setFaders (gainsA);
    rig.prepare();

    for (auto _ : state)
    {
        rig.refill();
        rig.run();
    }

    reportPerFrame (state);
}

void processorGliding (benchmark::State& state)
{
    Rig rig;
    rig.setFaders (gainsA);
    rig.prepare();
    bool toB = true;

    for (auto _ : state)
    {
        state.PauseTiming();
        rig.setFaders (toB ? gainsB : gainsA);
        toB = ! toB;
        rig.refill();
        state.ResumeTiming();
        rig.run();
    }

    reportPerFrame (state);
}

void processorBypassFade (benchmark::State& state)
{
    Rig rig;
    rig.setFaders (gainsA);
    rig.prepare();
    bool bypass = true;

    for (auto _ : state)
    {
        state.PauseTiming();
        rig.set ("bypass", bypass ? 1.0f : 0.0f);
        bypass = ! bypass;
        rig.refill();
        state.ResumeTiming();
        rig.run();
    }

    reportPerFrame (state);
}
}

BENCHMARK (processorIdle);
BENCHMARK (processorStatic);
BENCHMARK (processorGliding);
BENCHMARK (processorBypassFade);

int main (int argc, char** argv)
{
    // The parameter tree runs a timer: JUCE's message machinery must exist.
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
