// The tone engine on stereo audio at 48 kHz, in blocks of 512 frames. Each
// case reports "frame" = time per stereo sample frame.

#include <benchmark/benchmark.h>

#include "BenchSignals.h"
#include "ToneEngine.h"

#include <algorithm>

namespace
{
using namespace velmora::bench;

struct Stereo
{
    std::vector<float> inL = makeSignal (blockSize, 1), inR = makeSignal (blockSize, 2);
    std::vector<float> left = inL, right = inR;

    void refill()
    {
        std::copy (inL.begin(), inL.end(), left.begin());
        std::copy (inR.begin(), inR.end(), right.begin());
    }
};

void reportPerFrame (benchmark::State& state)
{
    state.counters["frame"] = benchmark::Counter ((double) blockSize,
                                                  benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Flat and not bypassed: the engine must not touch a sample.
void engineIdle (benchmark::State& state)
{
    velmora::Engine engine;
    engine.prepare (sampleRate, true, {}, velmora::Stereo::both, 0.0);
    Stereo io;

    for (auto _ : state)
    {
        engine.setTargets ({}, velmora::Stereo::both);
        engine.process (io.left.data(), io.right.data(), blockSize);
        benchmark::DoNotOptimize (io.left.data());
    }

    reportPerFrame (state);
}

// Six bands away from 0 dB in both chains, no glide.
void engineStatic (benchmark::State& state)
{
    velmora::Engine engine;
    engine.prepare (sampleRate, true, gainsA, velmora::Stereo::both, 0.0);
    Stereo io;

    for (auto _ : state)
    {
        io.refill();
        engine.setTargets (gainsA, velmora::Stereo::both);
        engine.process (io.left.data(), io.right.data(), blockSize);
        benchmark::DoNotOptimize (io.left.data());
    }

    reportPerFrame (state);
}

// Every block brings new targets, so all six bands of both chains glide and
// redesign at every grid point.
void engineGliding (benchmark::State& state)
{
    velmora::Engine engine;
    engine.prepare (sampleRate, true, gainsA, velmora::Stereo::both, 0.0);
    Stereo io;
    bool toB = true;

    for (auto _ : state)
    {
        io.refill();
        engine.setTargets (toB ? gainsB : gainsA, velmora::Stereo::both);
        toB = ! toB;
        engine.process (io.left.data(), io.right.data(), blockSize);
        benchmark::DoNotOptimize (io.left.data());
    }

    reportPerFrame (state);
}

// Six static bands while the bypass crossfade runs (the target flips every
// block, before the 20 ms fade can finish).
void engineBypassFade (benchmark::State& state)
{
    velmora::Engine engine;
    engine.prepare (sampleRate, true, gainsA, velmora::Stereo::both, 0.0);
    Stereo io;

    for (auto _ : state)
    {
        io.refill();
        engine.setTargets (gainsA, velmora::Stereo::both);
        engine.bypassTarget = engine.bypassTarget > 0.5 ? 0.0 : 1.0;
        engine.process (io.left.data(), io.right.data(), blockSize);
        benchmark::DoNotOptimize (io.left.data());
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
