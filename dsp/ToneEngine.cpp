/*
 * Runs the six-band chains on audio in place. Bank holds one chain's gains, glide state, designed
 * sections and filter memories. Engine owns a mid and a side Bank: it splits left/right into mid
 * (L+R)/2 and side (L−R)/2 and rebuilds the channels as mid ± side. At each grid point every bank
 * takes one glide step, redesigns its sections and decides whether it must run. process cuts each
 * block at grid points and hands each stretch to a template chosen by the bypass state. prepare
 * must come before the first process.
 */
#include "ToneEngine.h"

#include <algorithm>
#include <cmath>

namespace velmora
{
void Bank::advance()
{
    // Gains and sections change only here, once per grid point, so a glide costs one design per
    // band every 32 samples.
    if (rampLeft > 0)
    {
        for (std::size_t i = 0; i < (std::size_t) numBands; ++i)
            gainDb[i] += stepDb[i];

        // The last step snaps to the target, so rounding left over from repeated additions never
        // lingers.
        if (--rampLeft == 0)
            gainDb = targetDb;

        redesign();
    }

    bool anyGain = false;
    bool anyMemory = false;
    bool finite = true;

    for (std::size_t i = 0; i < (std::size_t) numBands; ++i)
    {
        // A bank stays active while memories are non-zero. Once all gains reach 0 dB, the sections
        // are pass-throughs: s1 takes s2 and s2 becomes 0, so the memories empty within two
        // samples and the bank goes idle at a later grid point.
        anyGain = anyGain || ! (gainDb[i] == 0.0);
        const auto& m = memories[i];
        anyMemory = anyMemory || ! (m.s1 == 0.0) || ! (m.s2 == 0.0);
        finite = finite && std::isfinite (m.s1) && std::isfinite (m.s2);
    }

    // Clearing every band's memories, not just the bad one, stops a NaN from passing through the
    // later sections again.
    if (! finite)
    {
        memories = {};
        anyMemory = false;
    }

    active = anyGain || rampLeft > 0 || anyMemory;
}

void Bank::redesign()
{
    for (std::size_t i = 0; i < (std::size_t) numBands; ++i)
        coeffs[i] = design (bands[i].kind, bands[i].frequencyHz, bands[i].q, gainDb[i], sampleRate);
}

// The comparison is exact; repeated calls with unchanged fader values cost nothing and do not
// restart a glide.
void Bank::setTargets (const Gains& newTargets)
{
    bool same = true;

    for (std::size_t i = 0; i < (std::size_t) numBands; ++i)
        same = same && newTargets[i] == targetDb[i];

    if (same)
        return;

    targetDb = newTargets;
    // At 48 kHz, 1920 samples over the 32-sample grid gives 60 steps, so a glide lasts 40 ms. Very
    // low rates fall back to one step, which jumps at the next grid point.
    auto steps = (std::int32_t) std::ceil (sampleRate * glideSeconds * (1.0 / gridSamples));

    if (steps < 2)
        steps = 1;

    // Steps start from the current gains, so a retarget in mid-glide continues from where the gain
    // is and takes the full glide length again.
    for (std::size_t i = 0; i < (std::size_t) numBands; ++i)
        stepDb[i] = (targetDb[i] - gainDb[i]) / steps;

    rampLeft = steps;
    // Forces a run at the next grid point even if the bank was idle.
    active = true;
}

void Engine::prepare (double sampleRate, bool stereoOutput, const Gains& gainsDb, Stereo mode, double bypass)
{
    stereoOut = stereoOutput;
    midBank.sampleRate = sampleRate;
    sideBank.sampleRate = sampleRate;
    // One sample moves the bypass mix by bypassStep. At 48 kHz that is 1/960, so a full fade takes
    // 960 samples (20 ms). The max with 1 keeps the step finite at a zero or tiny rate.
    bypassStep = 1.0 / std::max (sampleRate * fadeSeconds, 1.0);
    subSample = 0;

    // Routes the gains by mode. Copying targets into gainDb below then skips the glide that
    // setTargets started.
    setTargets (gainsDb, mode);
    bypassTarget = bypass;

    for (auto* bank : { &midBank, &sideBank })
    {
        bank->gainDb = bank->targetDb;
        bank->rampLeft = 0;
        bank->redesign();
        // Memories are emptied after redesign so the new run starts from silence with sections for
        // the new rate.
        bank->memories = {};
    }

    bypassMix = bypassTarget;
    subSample = 0;

    // Works out each bank's activity now, so the first process call already knows whether it can
    // skip.
    midBank.advance();
    sideBank.advance();
}

void Engine::setTargets (const Gains& gainsDb, Stereo mode)
{
    static constexpr Gains flat {};

    // With stereo output, "both" sends the gains to both banks, "mid" only to mid, and "side" only
    // to side. With a single output, only the mid bank gets gains and the side bank stays flat.
    midBank.setTargets (stereoOut && mode == Stereo::side ? flat : gainsDb);
    sideBank.setTargets (stereoOut && mode != Stereo::mid ? gainsDb : flat);
}

void Engine::process (float* left, float* right, std::int32_t numSamples)
{
    // Idle returns without touching a sample. Resetting the grid position means the next non-idle
    // block advances both banks on its first sample.
    if (! midBank.active && ! sideBank.active && bypassMix == bypassTarget)
    {
        subSample = 0;
        return;
    }

    if (numSamples <= 0)
        return;

    // Sections and activity change only at grid points, so the block is run
    // in stretches that end on the grid.
    for (std::int32_t i = 0; i < numSamples;)
    {
        if (subSample == 0)
        {
            midBank.advance();
            sideBank.advance();
        }

        // Stretches end on grid points. With subSample 20 and 100 samples, the stretches are 12,
        // 32, 32 and 24, leaving subSample at 24 for the next block.
        const auto end = std::min (numSamples, i + (gridSamples - subSample));
        processStretch (left, right, i, end);
        subSample = (subSample + (end - i)) % gridSamples;
        i = end;
    }
}

//==============================================================================
namespace
{
// The mid and side chains side by side in the two lanes of one register (mid
// in lane 0, side in lane 1). The arithmetic is lane-wise IEEE double, so
// each lane computes bit for bit what the chain would compute on its own.
using Pair = double __attribute__ ((vector_size (2 * sizeof (double))));

// A chain's sections and memories held in locals for one stretch, so that the
// memories stay in registers.
template <typename Value>
struct Sections
{
    Value b0[numBands], b1[numBands], b2[numBands], a1[numBands], a2[numBands];
    Value s1[numBands], s2[numBands];

    // The same transposed direct form II as Bank::process, on local copies, so a Pair runs mid and
    // side together.
    Value run (Value x)
    {
       #pragma GCC unroll 6
        for (int i = 0; i < numBands; ++i)
        {
            const Value y = b0[i] * x + s1[i];
            s1[i] = (b1[i] * x - a1[i] * y) + s2[i];
            s2[i] = b2[i] * x - a2[i] * y;
            x = y;
        }

        return x;
    }
};

// Copies out one bank's sections and memories. Only the memories come back through store, since
// the sections cannot change within a stretch.
Sections<double> load (const Bank& bank)
{
    Sections<double> s;

    for (std::size_t i = 0; i < (std::size_t) numBands; ++i)
    {
        const auto& c = bank.coeffs[i];
        s.b0[i] = c.b0; s.b1[i] = c.b1; s.b2[i] = c.b2; s.a1[i] = c.a1; s.a2[i] = c.a2;
        s.s1[i] = bank.memories[i].s1;
        s.s2[i] = bank.memories[i].s2;
    }

    return s;
}

void store (const Sections<double>& s, Bank& bank)
{
    for (std::size_t i = 0; i < (std::size_t) numBands; ++i)
        bank.memories[i] = { s.s1[i], s.s2[i] };
}

// Lane 0 gets the mid bank's values and lane 1 the side bank's, matching the order the stereo
// lambda packs its input in.
Sections<Pair> load (const Bank& mid, const Bank& side)
{
    Sections<Pair> s;

    for (std::size_t i = 0; i < (std::size_t) numBands; ++i)
    {
        const auto& m = mid.coeffs[i];
        const auto& d = side.coeffs[i];
        s.b0[i] = Pair { m.b0, d.b0 };
        s.b1[i] = Pair { m.b1, d.b1 };
        s.b2[i] = Pair { m.b2, d.b2 };
        s.a1[i] = Pair { m.a1, d.a1 };
        s.a2[i] = Pair { m.a2, d.a2 };
        s.s1[i] = Pair { mid.memories[i].s1, side.memories[i].s1 };
        s.s2[i] = Pair { mid.memories[i].s2, side.memories[i].s2 };
    }

    return s;
}

void store (const Sections<Pair>& s, Bank& mid, Bank& side)
{
    for (std::size_t i = 0; i < (std::size_t) numBands; ++i)
    {
        mid.memories[i] = { s.s1[i][0], s.s2[i][0] };
        side.memories[i] = { s.s1[i][1], s.s2[i][1] };
    }
}

// What happens to the wet signal: written as it is (bypass off and settled),
// not written at all (fully bypassed), or crossfaded sample by sample.
enum class Mix
{
    wet,
    dry,
    fade
};

struct Crossfade
{
    // mix: 0 is fully processed and 1 fully untouched. step is added or subtracted once per
    // sample.
    double mix, target, step;

    // Moves the mix one sample toward its target, stopping on it.
    void ramp()
    {
        // The min and max clamp the last step onto the target. Once mix equals target, further
        // calls leave it unchanged.
        if (mix != target)
            mix = mix < target ? std::min (mix + step, target) : std::max (mix - step, target);
    }
};

template <Mix mode, typename WetFn>
void runStereo (float* left, float* right, std::int32_t begin, std::int32_t end, Crossfade& fade, WetFn&& wetOf)
{
    for (auto i = begin; i < end; ++i)
    {
        const double L = (double) left[i];
        const double R = (double) right[i];
        double wetL, wetR;
        // The wet signal is computed in every mode, including dry, so the filter memories keep
        // following the input and a later fade back starts from a current state.
        wetOf (L, R, wetL, wetR);

        if constexpr (mode == Mix::wet)
        {
            left[i] = (float) wetL;
            right[i] = (float) wetR;
        }
        else if constexpr (mode == Mix::fade)
        {
            fade.ramp();

            // At mix 1 neither branch writes, so the buffer keeps its original samples, the same
            // as dry mode.
            if (fade.mix == 0.0)
            {
                left[i] = (float) wetL;
                right[i] = (float) wetR;
            }
            else if (fade.mix > 0.0 && fade.mix < 1.0)
            {
                // A linear blend: at mix 0.25, a wet 0.8 and a dry 0.4 give 0.8 + (0.4 − 0.8) ×
                // 0.25 = 0.7.
                left[i] = (float) (wetL + (L - wetL) * fade.mix);
                right[i] = (float) (wetR + (R - wetR) * fade.mix);
            }
        }
    }
}

template <Mix mode, typename WetFn>
void runMono (float* samples, std::int32_t begin, std::int32_t end, Crossfade& fade, WetFn&& wetOf)
{
    for (auto i = begin; i < end; ++i)
    {
        const double L = (double) samples[i];
        const double wetL = wetOf (L);

        if constexpr (mode == Mix::wet)
        {
            samples[i] = (float) wetL;
        }
        else if constexpr (mode == Mix::fade)
        {
            fade.ramp();

            if (fade.mix == 0.0)
                samples[i] = (float) wetL;
            else if (fade.mix > 0.0 && fade.mix < 1.0)
                samples[i] = (float) (wetL + (L - wetL) * fade.mix);
        }
    }
}

template <Mix mode>
void runStretch (Bank& midBank, Bank& sideBank, float* left, float* right,
                 std::int32_t begin, std::int32_t end, Crossfade& fade)
{
    // A null right channel means a single channel: only the mid bank applies, and the side bank is
    // ignored.
    if (right == nullptr)
    {
        if (midBank.active)
        {
            auto chain = load (midBank);
            runMono<mode> (left, begin, end, fade, [&] (double x) { return chain.run (x); });
            store (chain, midBank);
        }
        else
        {
            runMono<mode> (left, begin, end, fade, [] (double x) { return x; });
        }

        return;
    }

    if (midBank.active && sideBank.active)
    {
        auto chains = load (midBank, sideBank);
        runStereo<mode> (left, right, begin, end, fade, [&] (double L, double R, double& wetL, double& wetR)
        {
            // Mid and side share the same halving. For L = 1, R = 0.5 this gives mid 0.75 and side
            // 0.25, and then L = 1.0 and R = 0.5 again when both chains are pass-through.
            const Pair y = chains.run (Pair { L + R, L - R } * 0.5);
            wetL = y[0] + y[1];
            wetR = y[0] - y[1];
        });
        store (chains, midBank, sideBank);
    }
    else if (midBank.active)
    {
        auto chain = load (midBank);
        runStereo<mode> (left, right, begin, end, fade, [&] (double L, double R, double& wetL, double& wetR)
        {
            const double mid = chain.run ((L + R) * 0.5);
            const double side = (L - R) * 0.5;
            wetL = mid + side;
            wetR = mid - side;
        });
        store (chain, midBank);
    }
    else if (sideBank.active)
    {
        auto chain = load (sideBank);
        runStereo<mode> (left, right, begin, end, fade, [&] (double L, double R, double& wetL, double& wetR)
        {
            const double mid = (L + R) * 0.5;
            const double side = chain.run ((L - R) * 0.5);
            wetL = mid + side;
            wetR = mid - side;
        });
        store (chain, sideBank);
    }
    else
    {
        // With both banks idle, the wet signal is just L and R rebuilt through mid and side. It
        // still takes this path so a bypass fade has a wet signal to blend toward.
        runStereo<mode> (left, right, begin, end, fade, [] (double L, double R, double& wetL, double& wetR)
        {
            const double mid = (L + R) * 0.5;
            const double side = (L - R) * 0.5;
            wetL = mid + side;
            wetR = mid - side;
        });
    }
}
}

void Engine::processStretch (float* left, float* right, std::int32_t begin, std::int32_t end)
{
    // A local copy for the template. It is written back below so the fade continues across
    // stretches and blocks.
    Crossfade fade { bypassMix, bypassTarget, bypassStep };

    // A fade runs while the mix is still moving, or when it rests between 0 and 1. Otherwise mix 0
    // is plain wet and mix 1 (or beyond) leaves the samples alone.
    if (bypassMix != bypassTarget || (bypassMix > 0.0 && bypassMix < 1.0))
        runStretch<Mix::fade> (midBank, sideBank, left, right, begin, end, fade);
    else if (bypassMix == 0.0)
        runStretch<Mix::wet> (midBank, sideBank, left, right, begin, end, fade);
    else
        runStretch<Mix::dry> (midBank, sideBank, left, right, begin, end, fade);

    bypassMix = fade.mix;
}
}
