// The tone engine on stereo audio at 48 kHz, in blocks of 512 frames. Each
// case reports "frame" = time per stereo sample frame.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "ToneEngine.h"

#include <algorithm>

namespace
{
using namespace velmora::bench;

// An engine prepared with six bands at the starting gains, and a stereo
// block refilled with the same input before every run when asked.
struct EngineRig
{
    explicit EngineRig (const velmora::Gains& start)
    {
        engine.prepare (sampleRate, true, start, velmora::Stereo::both, 0.0);
    }

    void run (const velmora::Gains& targets, bool refill = true)
    {
        if (refill)
        {
            std::copy (inL.begin(), inL.end(), left.begin());
            std::copy (inR.begin(), inR.end(), right.begin());
        }

        engine.setTargets (targets, velmora::Stereo::both);
        engine.process (left.data(), right.data(), blockSize);
        benchmark::DoNotOptimize (left.data());
    }

    velmora::Engine engine;
    std::vector<float> inL = makeSignal (blockSize, 1), inR = makeSignal (blockSize, 2);
    std::vector<float> left = inL, right = inR;
};

// Flat and not bypassed: the engine must not touch a sample.
void engineIdle (benchmark::State& state)
{
    EngineRig rig ({});

    for (auto _ : state)
        rig.run ({}, false);

    reportPerFrame (state);
}

// Six bands away from 0 dB in both chains, no glide.
void engineStatic (benchmark::State& state)
{
    EngineRig rig (gainsA);

    for (auto _ : state)
        rig.run (gainsA);

    reportPerFrame (state);
}

// Every block brings new targets, so all six bands of both chains glide and
// redesign at every grid point.
void engineGliding (benchmark::State& state)
{
    EngineRig rig (gainsA);
    bool toB = true;

    for (auto _ : state)
    {
        rig.run (toB ? gainsB : gainsA);
        toB = ! toB;
    }

    reportPerFrame (state);
}

// Six static bands while the bypass crossfade runs (the target flips every
// block, before the 20 ms fade can finish).
void engineBypassFade (benchmark::State& state)
{
    EngineRig rig (gainsA);

    for (auto _ : state)
    {
        rig.engine.bypassTarget = rig.engine.bypassTarget > 0.5 ? 0.0 : 1.0;
        rig.run (gainsA);
    }

    reportPerFrame (state);
}

// One section design, as every glide step makes twelve of them: the cost
// behind the gliding case.
void designOneSection (benchmark::State& state)
{
    double gain = 0.01;

    for (auto _ : state)
    {
        const auto& band = velmora::bands[3];
        benchmark::DoNotOptimize (velmora::design (band.kind, band.frequencyHz, band.q, gain, sampleRate));
        gain = gain > 2.9 ? 0.01 : gain + 0.05;
    }
}
}

BENCHMARK (designOneSection);
BENCHMARK (engineIdle);
BENCHMARK (engineStatic);
BENCHMARK (engineGliding);
BENCHMARK (engineBypassFade);
