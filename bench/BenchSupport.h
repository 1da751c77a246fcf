#pragma once

// What the audio benchmarks share: a stereo block of noise-like music level
// audio at 48 kHz, the gain settings each case runs with, and the per-frame
// counter they report.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

namespace velmora::bench
{
inline constexpr double sampleRate = 48000.0;
inline constexpr int blockSize = 512;

// Six bands, all away from 0 dB, and a second set to glide between.
inline constexpr std::array<double, 6> gainsA { 1.5, -2.0, 2.5, -1.0, 1.0, -2.5 };
inline constexpr std::array<double, 6> gainsB { -1.5, 2.0, -2.5, 1.0, -1.0, 2.5 };

// A deterministic, noise-like signal around -12 dBFS.
inline std::vector<float> makeSignal (int numSamples, std::uint32_t seed)
{
    std::vector<float> out ((std::size_t) numSamples);
    std::uint32_t state = seed;

    for (auto& s : out)
    {
        state = state * 1664525u + 1013904223u;
        s = ((float) (state >> 8) / 16777216.0f - 0.5f) * 0.5f;
    }

    return out;
}

// Reports "frame" = time per stereo sample frame of a block.
inline void reportPerFrame (benchmark::State& state)
{
    state.counters["frame"] = benchmark::Counter ((double) blockSize,
                                                  benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
}
