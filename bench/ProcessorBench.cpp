// The processor's block handler on stereo audio at 48 kHz, in blocks of 512
// frames, as a host drives it: parameters set through the framework, then
// processBlock. "frame" = time per stereo sample frame.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "JuceBench.h"

namespace
{
using namespace velmora::bench;

// A processor prepared with its faders at the starting gains, and a stereo
// block refilled with the same input when asked.
struct Rig
{
    explicit Rig (const std::array<double, 6>& startGains = {})
    {
        const auto l = makeSignal (blockSize, 1), r = makeSignal (blockSize, 2);
        input.copyFrom (0, 0, l.data(), blockSize);
        input.copyFrom (1, 0, r.data(), blockSize);
        buffer.makeCopyOf (input);
        setFaders (startGains);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    void setFaders (const std::array<double, 6>& gains)
    {
        for (std::size_t i = 0; i < gains.size(); ++i)
            setParameter (processor, VelmoraProcessor::faderIDs[i], (float) gains[i]);
    }

    void refill() { buffer.makeCopyOf (input, true); }

    void run()
    {
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    // One block per iteration; before each, untimed, the change a host
    // makes and a fresh input.
    template <typename Change>
    void runChangingEveryBlock (benchmark::State& state, Change change)
    {
        for (auto _ : state)
        {
            state.PauseTiming();
            change();
            refill();
            state.ResumeTiming();
            run();
        }

        reportPerFrame (state);
    }

    VelmoraProcessor processor;
    juce::AudioBuffer<float> input { 2, blockSize }, buffer { 2, blockSize };
    juce::MidiBuffer midi;
};

void processorIdle (benchmark::State& state)
{
    Rig rig;

    for (auto _ : state)
        rig.run();

    reportPerFrame (state);
}

void processorStatic (benchmark::State& state)
{
    Rig rig (gainsA);

    for (auto _ : state)
    {
        rig.refill();
        rig.run();
    }

    reportPerFrame (state);
}

void processorGliding (benchmark::State& state)
{
    Rig rig (gainsA);
    bool toB = true;

    rig.runChangingEveryBlock (state, [&]
    {
        rig.setFaders (toB ? gainsB : gainsA);
        toB = ! toB;
    });
}

void processorBypassFade (benchmark::State& state)
{
    Rig rig (gainsA);
    bool bypass = true;

    rig.runChangingEveryBlock (state, [&]
    {
        setParameter (rig.processor, "bypass", bypass ? 1.0f : 0.0f);
        bypass = ! bypass;
    });
}
}

BENCHMARK (processorIdle);
BENCHMARK (processorStatic);
BENCHMARK (processorGliding);
BENCHMARK (processorBypassFade);

int main (int argc, char** argv)
{
    return velmora::bench::runWithJuce (argc, argv);
}
