/*
 * Applies six band gains to a mid/side or mono signal. Each Bank glides its gains toward targets
 * in steps taken every gridSamples samples, redesigning its filters at each step. Engine splits
 * stereo into mid and side, runs only the banks that are active, and crossfades between the
 * processed and dry signal by bypassMix. prepare sets everything at once; setTargets starts
 * glides.
 */
#include "ToneEngine.h"

#include <algorithm>
#include <cmath>

namespace velmora
{
// Runs once per grid step. It moves the gains one step along any ramp, then decides whether the
// bank still needs processing.
void Bank::advance()
{
    if (rampLeft > 0)
    {
        for (std::size_t i = 0; i < (std::size_t) numBands; ++i)
            gainDb[i] += stepDb[i];

        // The last step copies the targets, so rounding left in stepDb leaves no residue.
        if (--rampLeft == 0)
            gainDb = targetDb;

        redesign();
    }

    bool anyGain = false;
    bool anyMemory = false;
    bool finite = true;

    for (std::size_t i = 0; i < (std::size_t) numBands; ++i)
    {
        anyGain = anyGain || ! (gainDb[i] == 0.0);
        const auto& m = memories[i];
        anyMemory = anyMemory || ! (m.s1 == 0.0) || ! (m.s2 == 0.0);
        finite = finite && std::isfinite (m.s1) && std::isfinite (m.s2);
    }

    // A non-finite filter memory is cleared so it cannot keep feeding into the output.
    if (! finite)
    {
        memories = {};
        anyMemory = false;
    }

    // A bank stays active while its memories decay, so filter tails ring out after the gains
    // return to 0 dB.
    active = anyGain || rampLeft > 0 || anyMemory;
}

void Bank::redesign()
{
    for (std::size_t i = 0; i < (std::size_t) numBands; ++i)
        coeffs[i] = design (bands[i].kind, bands[i].frequencyHz, bands[i].q, gainDb[i], sampleRate);
}

void Bank::setTargets (const Gains& newTargets)
{
    bool same = true;

    for (std::size_t i = 0; i < (std::size_t) numBands; ++i)
        same = same && newTargets[i] == targetDb[i];

    if (same)
        return;

    targetDb = newTargets;
    // For example, with 48000 Hz, a 0.05 s glide and a 32-sample grid, ceil(75) gives 75 steps. A
    // result below 2 becomes one step, which jumps at the next grid tick.
    auto steps = (std::int32_t) std::ceil (sampleRate * glideSeconds * (1.0 / gridSamples));

    if (steps < 2)
        steps = 1;

    for (std::size_t i = 0; i < (std::size_t) numBands; ++i)
        stepDb[i] = (targetDb[i] - gainDb[i]) / steps;

    rampLeft = steps;
    active = true;
}

void Engine::prepare (double sampleRate, bool stereoOutput, const Gains& gainsDb, Stereo mode, double bypass)
{
    stereoOut = stereoOutput;
    midBank.sampleRate = sampleRate;
    sideBank.sampleRate = sampleRate;
    bypassStep = 1.0 / std::max (sampleRate * fadeSeconds, 1.0);
    subSample = 0;

    setTargets (gainsDb, mode);
    bypassTarget = bypass;

    // Banks land on their targets without a glide and with empty memories.
    for (auto* bank : { &midBank, &sideBank })
    {
        bank->gainDb = bank->targetDb;
        bank->rampLeft = 0;
        bank->redesign();
        bank->memories = {};
    }

    bypassMix = bypassTarget;
    subSample = 0;

    midBank.advance();
    sideBank.advance();
}

void Engine::setTargets (const Gains& gainsDb, Stereo mode)
{
    static constexpr Gains flat {};

    // Side mode leaves mid flat, and mid mode leaves side flat. With mono output, midBank takes
    // the gains and sideBank stays flat.
    midBank.setTargets (stereoOut && mode == Stereo::side ? flat : gainsDb);
    sideBank.setTargets (stereoOut && mode != Stereo::mid ? gainsDb : flat);
}

void Engine::process (float* left, float* right, std::int32_t numSamples)
{
    // There is nothing to change, so the buffer is left untouched and the next run starts on a
    // grid step.
    if (! midBank.active && ! sideBank.active && bypassMix == bypassTarget)
    {
        subSample = 0;
        return;
    }

    if (numSamples <= 0)
        return;

    for (std::int32_t i = 0; i < numSamples; ++i)
    {
        if (subSample == 0)
        {
            midBank.advance();
            sideBank.advance();
        }

        const double L = (double) left[i];
        const double R = right != nullptr ? (double) right[i] : 0.0;
        double wetL, wetR = 0.0;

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
        else
        {
            wetL = midBank.active ? midBank.process (L) : L;
        }

        if (bypassMix != bypassTarget)
            bypassMix = bypassMix < bypassTarget ? std::min (bypassMix + bypassStep, bypassTarget)
                                                 : std::max (bypassMix - bypassStep, bypassTarget);

        // A bypassMix of 0 is fully processed; at exactly 1 the input samples stay as they are.
        if (bypassMix == 0.0)
        {
            left[i] = (float) wetL;

            if (right != nullptr)
                right[i] = (float) wetR;
        }
        else if (bypassMix < 1.0)
        {
            left[i] = (float) (wetL + (L - wetL) * bypassMix);

            if (right != nullptr)
                right[i] = (float) (wetR + (R - wetR) * bypassMix);
        }

        subSample = (subSample + 1) % gridSamples;
    }
}
}
