#pragma once

// The audio-rate heart of the plug-in: six bands as two chains of second-order
// sections (mid and side, or one chain on a single channel), gain glides on a
// 32-sample grid and a linear bypass crossfade. Idle, it touches no sample.

#include "FilterDesign.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmora
{
// The "stereo" parameter's choices, in their order.
enum class Stereo
{
    both = 0,
    mid = 1,
    side = 2
};

using Gains = std::array<double, numBands>;

inline constexpr int gridSamples = 32;      // glide steps fall on this grid
inline constexpr double glideSeconds = 0.04;
inline constexpr double fadeSeconds = 0.02;

// One chain of the six bands, in band order.
struct Bank
{
    struct Memory
    {
        double s1 = 0.0, s2 = 0.0;
    };

    double sampleRate = 48000.0;
    Gains gainDb {};
    Gains targetDb {};
    Gains stepDb {};
    std::array<Coeffs, numBands> coeffs {};
    std::array<Memory, numBands> memories {};
    std::int32_t rampLeft = 0;
    bool active = false;

    // One glide step if a glide runs, then works out whether the chain must run.
    // Memories that went non-finite are cleared here, so a stray NaN or infinity
    // in the input costs at most one grid period of output.
    void advance();

    void redesign();

    // Starts a glide to new targets unless they equal the current ones.
    void setTargets (const Gains& newTargets);

    // One sample through the six sections in series (transposed direct form II).
    double process (double x)
    {
        for (std::size_t i = 0; i < (std::size_t) numBands; ++i)
        {
            const auto& c = coeffs[i];
            auto& m = memories[i];
            const double y = c.b0 * x + m.s1;
            m.s1 = (c.b1 * x - c.a1 * y) + m.s2;
            m.s2 = c.b2 * x - c.a2 * y;
            x = y;
        }

        return x;
    }
};

class Engine
{
public:
    bool stereoOut = true;
    Bank midBank;
    Bank sideBank;
    double bypassMix = 0.0;      // 0 fully processed, 1 fully untouched
    double bypassTarget = 0.0;   // set by the owner before each process
    double bypassStep = 0.001;
    std::int32_t subSample = 0;  // position in the 32-sample grid, kept across blocks

    // Ready for a new run of audio: gains, mode and bypass reached at once,
    // memories empty.
    void prepare (double sampleRate, bool stereoOutput, const Gains& gainsDb, Stereo mode, double bypass);

    // The six fader gains (band order) and the stereo mode for the next block.
    void setTargets (const Gains& gainsDb, Stereo mode);

    // In place; right is null when only one channel is processed.
    void process (float* left, float* right, std::int32_t numSamples);

private:
    // Runs samples [begin, end) that lie within one grid period, where the
    // sections and the chains' activity cannot change.
    void processStretch (float* left, float* right, std::int32_t begin, std::int32_t end);
};
}
