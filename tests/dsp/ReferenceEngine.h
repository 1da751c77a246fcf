/*
 * Models the tone engine one sample at a time. Each Bank runs a chain with one biquad section per
 * entry in velmora::bands and glides its gains toward targets. Engine splits stereo input into mid
 * and side, feeds each to its own Bank and crossfades the result against the dry signal. prepare
 * must come first; after that, setTargets and bypassTarget may change before any process call.
 * Glide steps and the activity check run only every 32nd sample, counted by subSample, which
 * carries over between calls so block size cannot shift them.
 */
#pragma once

// A literal, sample-by-sample transcription of the tone engine's algorithm
// (two chains of six sections, 32-sample grid, glides and crossfade) with
// nothing optimised and without the non-finite recovery. The engine's fast
// paths must match it bit for bit on finite audio.

#include "FilterDesign.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace reference
{
using Gains = std::array<double, velmora::numBands>;

struct Bank
{
    double sampleRate = 48000.0;
    Gains gainDb {}, targetDb {}, stepDb {};
    std::array<velmora::Coeffs, velmora::numBands> coeffs {};
    std::array<double, velmora::numBands> s1 {}, s2 {};
    std::int32_t rampLeft = 0;
    // Whether process should run this chain; advance recomputes it at every grid point.
    bool active = false;

    void redesign()
    {
        for (std::size_t i = 0; i < coeffs.size(); ++i)
            coeffs[i] = velmora::design (velmora::bands[i].kind, velmora::bands[i].frequencyHz,
                                         velmora::bands[i].q, gainDb[i], sampleRate);
    }

    void advance()
    {
        if (rampLeft > 0)
        {
            for (std::size_t i = 0; i < gainDb.size(); ++i)
                gainDb[i] += stepDb[i];

            --rampLeft;

            // Snapping to the target drops the rounding left by adding stepDb once per step, so a
            // glide lands exactly.
            if (rampLeft == 0)
                gainDb = targetDb;

            redesign();
        }

        active = rampLeft > 0;

        // A chain stays active while any memory is non-zero, so a tail still rings out after the
        // gains reach flat. It goes idle only when every gain and memory is exactly zero.
        for (std::size_t i = 0; i < gainDb.size(); ++i)
            active = active || gainDb[i] != 0.0 || s1[i] != 0.0 || s2[i] != 0.0;
    }

    void setTargets (const Gains& t)
    {
        bool equal = true;

        for (std::size_t i = 0; i < t.size(); ++i)
            equal = equal && t[i] == targetDb[i];

        // Equal targets leave a running glide alone, so callers may repeat the same targets before
        // every block.
        if (equal)
            return;

        targetDb = t;
        // 40 ms in 32-sample steps: 48000 Hz gives 60, 44100 Hz gives ceil(55.125) = 56, 801 Hz
        // gives 2 and 800 Hz gives 1.
        int steps = (int) std::ceil (sampleRate * 0.04 * 0.03125);

        if (steps < 2)
            steps = 1;

        for (std::size_t i = 0; i < t.size(); ++i)
            stepDb[i] = (targetDb[i] - gainDb[i]) / steps;

        rampLeft = steps;
        active = true;
    }

    double process (double x)
    {
        for (std::size_t i = 0; i < coeffs.size(); ++i)
        {
            const auto& c = coeffs[i];
            const double y = c.b0 * x + s1[i];
            // Transposed direct form II: s1 is updated first because it reads the previous s2.
            s1[i] = (c.b1 * x - c.a1 * y) + s2[i];
            s2[i] = c.b2 * x - c.a2 * y;
            x = y;
        }

        return x;
    }
};

enum class Stereo { both, mid, side };

struct Engine
{
    bool stereoOut = true;
    Bank midBank, sideBank;
    double bypassMix = 0.0, bypassTarget = 0.0, bypassStep = 0.001;
    std::int32_t subSample = 0;

    void setTargets (const Gains& g, Stereo mode)
    {
        const Gains flat {};
        midBank.setTargets (stereoOut && mode == Stereo::side ? flat : g);
        sideBank.setTargets (stereoOut && mode != Stereo::mid ? g : flat);
    }

    void prepare (double sampleRate, bool stereo, const Gains& g, Stereo mode, double bypass)
    {
        stereoOut = stereo;
        midBank.sampleRate = sideBank.sampleRate = sampleRate;
        // 20 ms crossfade: 1/960 per sample at 48 kHz. Below 50 Hz the max clamps the divisor to
        // 1, so the switch takes one sample.
        bypassStep = 1.0 / std::max (sampleRate * 0.02, 1.0);
        subSample = 0;
        setTargets (g, mode);
        bypassTarget = bypass;

        for (auto* b : { &midBank, &sideBank })
        {
            b->gainDb = b->targetDb;
            b->rampLeft = 0;
            b->redesign();
            b->s1 = {};
            b->s2 = {};
        }

        bypassMix = bypassTarget;
        subSample = 0;
        midBank.advance();
        sideBank.advance();
    }

    void process (float* left, float* right, int numSamples)
    {
        // The idle exit leaves the buffer untouched and resets the grid, so the first step of the
        // next change falls on the first sample.
        if (! midBank.active && ! sideBank.active && bypassMix == bypassTarget)
        {
            subSample = 0;
            return;
        }

        for (int i = 0; i < numSamples; ++i)
        {
            if (subSample == 0)
            {
                midBank.advance();
                sideBank.advance();
            }

            const double L = left[i];
            const double R = right != nullptr ? (double) right[i] : 0.0;
            double wetL = L, wetR = 0.0;

            if (right != nullptr)
            {
                double mid = (L + R) * 0.5;
                double side = (L - R) * 0.5;

                if (midBank.active)
                    mid = midBank.process (mid);

                if (sideBank.active)
                    side = sideBank.process (side);

                wetL = mid + side;
                wetR = mid - side;
            }
            else if (midBank.active)
            {
                wetL = midBank.process (L);
            }

            // The move is clamped to the target, so rounding in the step cannot overshoot it.
            if (bypassMix != bypassTarget)
                bypassMix = bypassMix < bypassTarget ? std::min (bypassMix + bypassStep, bypassTarget)
                                                     : std::max (bypassMix - bypassStep, bypassTarget);

            // At a mix of 1.0 nothing is written, so the output is the dry input bit for bit while
            // the chains above keep running.
            if (bypassMix == 0.0)
            {
                left[i] = (float) wetL;

                if (right != nullptr)
                    right[i] = (float) wetR;
            }
            else if (bypassMix > 0.0 && bypassMix < 1.0)
            {
                left[i] = (float) (wetL + (L - wetL) * bypassMix);

                if (right != nullptr)
                    right[i] = (float) (wetR + (R - wetR) * bypassMix);
            }

            subSample = (subSample + 1) % 32;
        }
    }
};
}
