// The tone engine: idle exit, glide timing and landing, block-size
// invariance, mid/side routing, crossfade lengths, recovery from non-finite
// input, and the optimised stretches against a literal reference.

#include <gtest/gtest.h>

#include "DspMeasure.h"
#include "ReferenceEngine.h"
#include "ToneEngine.h"

#include <cstring>
#include <limits>
#include <random>

namespace
{
using velmora::Engine;
using velmora::Gains;
using velmora::Stereo;

using namespace dsptest;

// memcmp compares bits, so unlike == it tells −0 from +0 and matches identical NaNs.
bool bitIdentical (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}

// Runs a stereo signal through the engine in blocks of blockSize, handing
// over the same targets and bypass before every block.
void runInBlocks (Engine& e, std::vector<float>& l, std::vector<float>& r, int blockSize,
                  const Gains& gains, Stereo mode, double bypass)
{
    // The last block takes the remainder: 4096 samples in blocks of 333 are twelve full blocks and
    // one of 100.
    for (std::size_t start = 0; start < l.size(); start += (std::size_t) blockSize)
    {
        const auto n = (std::int32_t) std::min<std::size_t> ((std::size_t) blockSize, l.size() - start);
        // Handing over the same targets before every block relies on unchanged targets leaving a
        // glide running.
        e.setTargets (gains, mode);
        e.bypassTarget = bypass;
        e.process (l.data() + start, r.empty() ? nullptr : r.data() + start, n);
    }
}

// A prepared engine (not bypassed, mode both) and stereo noise (seeds seed
// and seed + 1) with a copy to process in place.
struct NoiseRun
{
    // inL and inR are declared before l and r, so l and r are copied from noise that is already
    // filled.
    NoiseRun (double sampleRate, const Gains& gains, int numSamples, unsigned seed)
        : inL (measure::noise (numSamples, seed)), inR (measure::noise (numSamples, seed + 1))
    {
        e.prepare (sampleRate, true, gains, Stereo::both, 0.0);
    }

    Engine e;
    const std::vector<float> inL, inR;
    std::vector<float> l = inL, r = inR;
};

TEST (ToneEngine, flatAndNotBypassedLeavesEverySampleUntouched)
{
    // With flat gains and bypass off, the engine must take its idle exit and leave the buffers bit
    // for bit.
    NoiseRun run (rate48k, {}, 4096, 1);
    runInBlocks (run.e, run.l, run.r, 333, {}, Stereo::both, 0.0);

    EXPECT_TRUE (bitIdentical (run.l, run.inL)) << "left untouched";
    EXPECT_TRUE (bitIdentical (run.r, run.inR)) << "right untouched";
    EXPECT_EQ (run.e.subSample, 0) << "the grid is held at 0 while idle";
}

struct GlideCase
{
    double sampleRate;
    int steps;
};

// From idle, the first step falls on the first sample of the block that
// brings the change, and the last step lands exactly on the target.
TEST (ToneEngine, glideStepsOnTheGridAndLandsExactly)
{
    // Expected steps are rate × 0.04 / 32 rounded up: 44100 Hz gives 56, 801 Hz gives 2, and 800
    // Hz gives exactly 1.
    const GlideCase cases[] = { { 48000.0, 60 }, { 44100.0, 56 }, { 96000.0, 120 }, { 8000.0, 10 },
                                { 384000.0, 480 }, { 800.0, 1 }, { 801.0, 2 } };

    for (const auto& c : cases)
    {
        Engine e;
        e.prepare (c.sampleRate, true, {}, Stereo::both, 0.0);
        e.setTargets (voiceBoost(), Stereo::both);
        // The first step equals the target divided by steps only because the glide starts from 0
        // dB.
        const double step = boostDb / c.steps;
        float l = 0.1f, r = -0.2f;

        e.process (&l, &r, 1);
        // With a single step, as at 800 Hz, the first grid point already lands on the target.
        EXPECT_EQ (e.midBank.gainDb[voice], c.steps == 1 ? boostDb : step) << c.sampleRate << " Hz: first step on the first sample";
        EXPECT_EQ (e.midBank.rampLeft, c.steps - 1) << c.sampleRate << " Hz";

        // Steps fall once per grid period, starting on sample 0, so the last one is taken on
        // sample (steps − 1) × gridSamples. With one step that is sample 0, and the loop below
        // does nothing.
        const int lastStepSample = (c.steps - 1) * velmora::gridSamples;

        for (int i = 1; i < lastStepSample; ++i)
            e.process (&l, &r, 1);

        if (c.steps > 1)
        {
            EXPECT_EQ (e.midBank.rampLeft, 1) << c.sampleRate << " Hz: one step left before sample " << lastStepSample;
            EXPECT_NE (e.midBank.gainDb[voice], boostDb) << c.sampleRate << " Hz";
        }

        e.process (&l, &r, 1);
        EXPECT_EQ (e.midBank.rampLeft, 0) << c.sampleRate << " Hz: glide over at sample " << lastStepSample;
        EXPECT_EQ (e.midBank.gainDb[voice], boostDb) << c.sampleRate << " Hz: lands exactly on the target";
        EXPECT_EQ (e.sideBank.gainDb[voice], boostDb) << c.sampleRate << " Hz: side chain too in mode both";

        // Exact equality: after landing, the coefficients must be those the design gives for the
        // target itself.
        const auto expected = measure::designBand (voice, boostDb, c.sampleRate);
        EXPECT_EQ (e.midBank.coeffs[voice].b0, expected.b0) << c.sampleRate << " Hz: sections redesigned at the last step";
        EXPECT_EQ (e.midBank.coeffs[voice].a1, expected.a1) << c.sampleRate << " Hz";
    }
}

TEST (ToneEngine, newTargetDuringAGlideRestartsItFromTheCurrentGain)
{
    Engine e;
    e.prepare (rate48k, true, {}, Stereo::both, 0.0);
    std::vector<float> l (320, 0.1f), r (320, 0.1f);
    // One 320-sample block takes the ten steps noted, leaving 50 of the 60.
    runInBlocks (e, l, r, 320, voiceBoost(), Stereo::both, 0.0);  // ten steps taken

    const double reached = e.midBank.gainDb[voice];
    e.setTargets ({}, Stereo::both);

    // 60 is the full step count at 48 kHz; the step is measured from the gain reached, not from
    // the old start.
    EXPECT_EQ (e.midBank.rampLeft, 60) << "full number of steps again";
    EXPECT_EQ (e.midBank.stepDb[voice], (0.0 - reached) / 60) << "from the current gain";
}

TEST (ToneEngine, aChainGlidingBackToFlatGoesIdleOnceItsMemoriesAreZero)
{
    Engine e;
    e.prepare (rate48k, true, voiceBoost(), Stereo::mid, 0.0);
    auto l = measure::noise (1000, 3), r = measure::noise (1000, 4);
    runInBlocks (e, l, r, 1000, voiceBoost(), Stereo::mid, 0.0);

    int samples = 0;
    e.setTargets ({}, Stereo::mid);

    // Runs until the glide has ended and the grid has wrapped back to 0, and always for at least
    // one sample so the new target is taken up.
    while (e.midBank.rampLeft > 0 || e.subSample != 0 || samples == 0)
    {
        float x = 0.3f, y = -0.1f;
        e.process (&x, &y, 1);
        ++samples;
    }

    EXPECT_EQ (e.midBank.gainDb[voice], 0.0) << "landed on flat";
    // The last step lands on flat, but the memories still hold the boosted tail, so the chain
    // cannot be idle yet.
    EXPECT_TRUE (e.midBank.active) << "memories still ring after the last step";

    // The next grid point sees identity sections and memories that became exactly 0.
    auto l1 = measure::noise (32, 5), r1 = measure::noise (32, 6);
    e.process (l1.data(), r1.data(), 32);
    EXPECT_FALSE (e.midBank.active) << "inactive at the next grid point";

    auto l2 = measure::noise (512, 7), r2 = measure::noise (512, 8);
    const auto l2In = l2, r2In = r2;
    // 512 samples with flat gains and zero memories must take the idle exit from their first
    // sample.
    e.process (l2.data(), r2.data(), 512);
    EXPECT_TRUE (bitIdentical (l2, l2In) && bitIdentical (r2, r2In)) << "idle again: untouched";
    EXPECT_EQ (e.subSample, 0) << "idle again: grid held at 0";
}

// A glide and a crossfade in progress run on unchanged across block boundaries.
TEST (ToneEngine, blockSizeDoesNotChangeTheOutput)
{
    // Phase A runs in side mode with bypass on and phase B in mode both with bypass off. The
    // switch at sample 2500 therefore starts glides on both chains and a crossfade back to wet.
    const Gains phaseA { 3.0, -2.0, 1.5, -3.0, 2.0, -1.0 };
    const Gains phaseB { -1.0, 0.0, 0.0, 2.5, 0.0, 3.0 };
    const auto inL = measure::noise (5000, 11), inR = measure::noise (5000, 12);

    auto render = [&] (int blockSize)
    {
        Engine e;
        e.prepare (rate44k, true, {}, Stereo::both, 0.0);
        auto l = inL, r = inR;
        std::vector<float> l1 (l.begin(), l.begin() + 2500), r1 (r.begin(), r.begin() + 2500);
        std::vector<float> l2 (l.begin() + 2500, l.end()), r2 (r.begin() + 2500, r.end());
        runInBlocks (e, l1, r1, blockSize, phaseA, Stereo::side, 1.0);
        runInBlocks (e, l2, r2, blockSize, phaseB, Stereo::both, 0.0);
        l1.insert (l1.end(), l2.begin(), l2.end());
        r1.insert (r1.end(), r2.begin(), r2.end());
        return std::make_pair (l1, r1);
    };

    // A block longer than either half runs each phase as a single block; the smaller block sizes
    // are held to this output.
    const auto longBlock = render (100000);

    for (int blockSize : { 1, 7, 1000 })
    {
        const auto blocks = render (blockSize);
        EXPECT_TRUE (bitIdentical (blocks.first, longBlock.first)) << "left, blocks of " << blockSize;
        EXPECT_TRUE (bitIdentical (blocks.second, longBlock.second)) << "right, blocks of " << blockSize;
    }
}

// The engine runs grid stretches with both chains side by side; a literal
// sample-by-sample transcription must give the same bits and the same state.
TEST (ToneEngine, optimisedStretchesMatchTheLiteralAlgorithmBitForBit)
{
    for (unsigned seed = 1; seed <= 12; ++seed)
    {
        std::mt19937 rng (seed);
        const double rates[] = { 8000.0, 44100.0, 48000.0, 96000.0, 384000.0 };
        // Seeds cycle through the rates, and every third seed (3, 6, 9, 12) runs mono.
        const double rate = rates[seed % 5];
        const bool stereo = seed % 3 != 0;

        Engine e;
        reference::Engine ref;
        e.prepare (rate, stereo, {}, Stereo::both, 0.0);
        ref.prepare (rate, stereo, {}, reference::Stereo::both, 0.0);

        // Both engines start flat and unbypassed, then receive the same random targets, modes and
        // bypass changes block by block.
        Gains gains {};
        int mode = 0;
        double bypass = 0.0;
        auto l = measure::noise (40000, seed), r = measure::noise (40000, seed + 100);
        auto refL = l, refR = r;
        std::size_t pos = 0;

        while (pos < l.size())
        {
            // Block lengths from 1 to 700 are drawn at random, and the last is clipped to what
            // remains.
            const auto n = std::min<std::size_t> (std::uniform_int_distribution<std::size_t> (1, 700) (rng), l.size() - pos);
            std::uniform_real_distribution<double> chance (0.0, 1.0);

            if (chance (rng) < 0.3)
                for (auto& g : gains)
                    g = chance (rng) < 0.3 ? 0.0 : std::uniform_real_distribution<double> (-3.0, 3.0) (rng);

            if (chance (rng) < 0.1)
                mode = (int) (rng() % 3);

            if (chance (rng) < 0.1)
                bypass = 1.0 - bypass;

            // The four fills are joined by commas into one statement under the if.
            if (chance (rng) < 0.05)  // silence lets the chains settle and go idle
                std::fill (l.begin() + (long) pos, l.begin() + (long) (pos + n), 0.0f),
                std::fill (r.begin() + (long) pos, r.begin() + (long) (pos + n), 0.0f),
                std::fill (refL.begin() + (long) pos, refL.begin() + (long) (pos + n), 0.0f),
                std::fill (refR.begin() + (long) pos, refR.begin() + (long) (pos + n), 0.0f);

            e.setTargets (gains, (Stereo) mode);
            e.bypassTarget = bypass;
            // In mono, r is passed to neither engine, so it stays equal to refR and the
            // right-channel check still passes.
            e.process (l.data() + pos, stereo ? r.data() + pos : nullptr, (std::int32_t) n);

            ref.setTargets (gains, (reference::Stereo) mode);
            ref.bypassTarget = bypass;
            ref.process (refL.data() + pos, stereo ? refR.data() + pos : nullptr, (int) n);
            pos += n;
        }

        EXPECT_TRUE (bitIdentical (l, refL)) << "left, seed " << seed << ", " << rate << " Hz, stereo " << stereo;
        EXPECT_TRUE (bitIdentical (r, refR)) << "right, seed " << seed;
        EXPECT_EQ (e.bypassMix, ref.bypassMix) << "seed " << seed;
        EXPECT_EQ (e.subSample, ref.subSample) << "seed " << seed;

        // Besides the output, the chains' state must agree: mid s1, side s2 and mid gains for each
        // band.
        for (std::size_t i = 0; i < (std::size_t) velmora::numBands; ++i)
        {
            EXPECT_EQ (e.midBank.memories[i].s1, ref.midBank.s1[i]) << "seed " << seed << " band " << i;
            EXPECT_EQ (e.sideBank.memories[i].s2, ref.sideBank.s2[i]) << "seed " << seed << " band " << i;
            EXPECT_EQ (e.midBank.gainDb[i], ref.midBank.gainDb[i]) << "seed " << seed << " band " << i;
        }
    }
}

enum class Signal { sameOnBoth, opposite };

struct Routing
{
    Stereo mode;
    Signal signal;
    bool equalised;
};

TEST (ToneEngine, stereoModesRouteTheEqToMidOrSide)
{
    // L = R has no side component and L = −R has no mid component, so the boost shows only where
    // the mode equalises the part the signal lives in.
    const Routing cases[] = {
        { Stereo::both, Signal::sameOnBoth, true },  { Stereo::both, Signal::opposite, true },
        { Stereo::mid,  Signal::sameOnBoth, true },  { Stereo::mid,  Signal::opposite, false },
        { Stereo::side, Signal::sameOnBoth, false }, { Stereo::side, Signal::opposite, true },
    };
    const double expectedDb = measure::chainDb (voiceBoost(), voiceHz, rate48k);

    for (const auto& c : cases)
    {
        const auto what = "mode " + std::to_string ((int) c.mode) + (c.signal == Signal::sameOnBoth ? ", L = R" : ", L = -R");
        Engine e;
        e.prepare (rate48k, true, voiceBoost(), c.mode, 0.0);
        // 24000 samples at 48 kHz are half a second; amplitudes are taken from sample 4800 on,
        // past the first 0.1 s.
        const auto inL = measure::sine (voiceHz, rate48k, 24000);
        auto inR = inL;

        if (c.signal == Signal::opposite)
            for (auto& s : inR)
                s = -s;

        auto l = inL, r = inR;
        runInBlocks (e, l, r, 512, voiceBoost(), c.mode, 0.0);

        if (c.equalised)
        {
            // Both outputs are checked against the chain's design gain at the voice frequency.
            for (const auto* ch : { &l, &r })
                EXPECT_NEAR (measure::toDb (measure::amplitudeAt (*ch, 4800, ch->size(), voiceHz, rate48k)
                                            / measure::amplitudeAt (inL, 4800, inL.size(), voiceHz, rate48k)),
                             expectedDb, gainToleranceDb) << what;
        }
        else
        {
            // Equal values (a zero may come back with the other sign).
            EXPECT_TRUE (l == inL && r == inR) << what << ": passes unchanged";
        }
    }
}

TEST (ToneEngine, monoOutputTakesTheGainsInEveryMode)
{
    const double expectedDb = measure::chainDb (voiceBoost(), voiceHz, rate48k);

    for (auto mode : { Stereo::both, Stereo::mid, Stereo::side })
    {
        Engine e;
        e.prepare (rate48k, false, voiceBoost(), mode, 0.0);
        const auto in = measure::sine (voiceHz, rate48k, 24000);
        auto out = in;
        std::vector<float> none;
        // An empty right vector makes runInBlocks pass nullptr, which selects the mono path.
        runInBlocks (e, out, none, 480, voiceBoost(), mode, 0.0);

        EXPECT_NEAR (measure::toDb (measure::amplitudeAt (out, 4800, out.size(), voiceHz, rate48k)
                                    / measure::amplitudeAt (in, 4800, in.size(), voiceHz, rate48k)),
                     expectedDb, gainToleranceDb) << "mode " << (int) mode;
        EXPECT_FALSE (e.sideBank.active) << "the side chain stays flat on a mono output";
    }
}

struct FadeCase
{
    double sampleRate;
    int samplesToDry;
};

// The crossfade ends on its target: at 48 kHz after exactly 960 samples, at
// 44.1 kHz when the clamp catches the 883rd step.
TEST (ToneEngine, bypassCrossfadeLengths)
{
    // The step sizes are 1/960 and 1/882, from 20 ms of samples at each rate.
    for (const auto& c : { FadeCase { rate48k, 960 }, FadeCase { rate44k, 883 } })
    {
        NoiseRun run (c.sampleRate, voiceBoost(), 4000, 21);
        auto& [e, inL, inR, l, r] = run;
        // 1000 samples in one call settle the engine with bypass off, since prepare snapped the
        // gains.
        e.process (l.data(), r.data(), 1000);  // settled, fully processed

        int samples = 0;
        e.bypassTarget = 1.0;

        // The 2000-sample cap ends the loop if the mix never reaches 1.0, and the count check then
        // fails.
        while (e.bypassMix < 1.0 && samples < 2000)
        {
            e.process (l.data() + 1000 + samples, r.data() + 1000 + samples, 1);
            ++samples;
        }

        EXPECT_EQ (samples, c.samplesToDry) << c.sampleRate << " Hz: samples until fully bypassed";
        EXPECT_EQ (e.bypassMix, 1.0) << c.sampleRate << " Hz: ends exactly on the target";

        const auto memoryBefore = e.midBank.memories[voice].s1;
        const auto last = (std::size_t) (1000 + samples - 1);
        // From the sample that reached 1.0 through 1000 more, the output must equal the input
        // exactly.
        e.process (l.data() + last + 1, r.data() + last + 1, 1000);

        for (std::size_t i = last; i < last + 1001; ++i)
            ASSERT_TRUE (l[i] == inL[i] && r[i] == inR[i]) << c.sampleRate << " Hz: dry bit for bit at sample " << i;

        EXPECT_NE (e.midBank.memories[voice].s1, memoryBefore) << "the active chains keep running while bypassed";
    }

    Engine e;
    e.prepare (rate48k, true, voiceBoost(), Stereo::both, 1.0);
    int samples = 0;
    e.bypassTarget = 0.0;

    while (e.bypassMix > 0.0 && samples < 2000)
    {
        float x = 0.1f, y = 0.2f;
        e.process (&x, &y, 1);
        ++samples;
    }

    // Fading back to wet takes 960 steps of 1/960 from the mix of 1.0 that prepare set.
    EXPECT_EQ (samples, 960) << "bypass off fades back over 960 samples at 48 kHz";
}

TEST (ToneEngine, bypassWhileFlatFadesInvisiblyThenIdles)
{
    NoiseRun run (rate48k, {}, 2000, 31);
    runInBlocks (run.e, run.l, run.r, 100, {}, Stereo::both, 1.0);

    EXPECT_TRUE (bitIdentical (run.l, run.inL) && bitIdentical (run.r, run.inR)) << "wet and dry are equal while flat";
    EXPECT_EQ (run.e.bypassMix, 1.0) << "fade finished";
    EXPECT_EQ (run.e.subSample, 0) << "idle once the fade is over";
}

TEST (ToneEngine, veryLowRatesSwitchInOneSampleAndGlideInOneStep)
{
    // bypassStep is 1 / max(0.02 × rate, 1). 40 Hz gives 0.8, which is clamped to 1, so the step
    // is 1.0. 100 Hz gives 0.5. 8000 Hz gives 1/160 and a glide of ceil(10) = 10 steps.
    const struct { double rate; double bypassStep; int glideSteps; } cases[] = {
        { 40.0, 1.0, 1 }, { 50.0, 1.0, 1 }, { 100.0, 0.5, 1 }, { 800.0, 1.0 / 16.0, 1 }, { 8000.0, 1.0 / 160.0, 10 },
    };

    for (const auto& c : cases)
    {
        Engine e;
        e.prepare (c.rate, true, {}, Stereo::both, 0.0);
        e.setTargets (voiceBoost(), Stereo::both);
        EXPECT_EQ (e.bypassStep, c.bypassStep) << c.rate << " Hz";
        EXPECT_EQ (e.midBank.rampLeft, c.glideSteps) << c.rate << " Hz";
    }
}

struct Poison
{
    const char* what;
    float value;
    bool left, right;
};

// A non-finite sample in an active chain would leave its memories non-finite
// for good; the engine clears them at the next grid point instead.
TEST (ToneEngine, nonFiniteInputRecoversWithinOneGridPeriod)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const Poison cases[] = {
        { "NaN on the left", nan, true, false }, { "NaN on both", nan, true, true },
        { "+inf on the right", inf, false, true }, { "-inf on the left", -inf, true, false },
    };
    // 1024 = 32 × 32 is the first grid point after the poisoned sample; from there on every output
    // must be finite.
    constexpr std::size_t poisonAt = 1000 + 4;  // four samples past a grid point
    constexpr std::size_t nextGridPoint = 1024;

    for (bool stereo : { true, false })
        for (const auto& c : cases)
        {
            // Mono has no right channel, so the right-only poison case is skipped.
            if (! stereo && ! c.left)
                continue;

            const auto what = std::string (c.what) + (stereo ? ", stereo" : ", mono");
            auto l = measure::noise (6000, 41), r = measure::noise (6000, 42);
            l[poisonAt] = c.left ? c.value : l[poisonAt];
            r[poisonAt] = c.right ? c.value : r[poisonAt];
            auto refL = l, refR = r;

            Engine e;
            e.prepare (rate48k, stereo, voiceBoost(), Stereo::both, 0.0);
            reference::Engine literal;
            literal.prepare (rate48k, stereo, voiceBoost(), reference::Stereo::both, 0.0);

            // Both engines get the same 256-sample blocks of the same poisoned input.
            for (std::size_t pos = 0; pos < l.size(); pos += 256)
            {
                const auto n = (std::int32_t) std::min<std::size_t> (256, l.size() - pos);
                e.process (l.data() + pos, stereo ? r.data() + pos : nullptr, n);
                literal.process (refL.data() + pos, stereo ? refR.data() + pos : nullptr, n);
            }

            for (std::size_t i = nextGridPoint; i < l.size(); ++i)
                ASSERT_TRUE (std::isfinite (l[i]) && (! stereo || std::isfinite (r[i]))) << what << ": sample " << i;

            for (std::size_t i = 0; i < poisonAt; ++i)
                ASSERT_TRUE (l[i] == refL[i]) << what << ": finite audio before the fault is unaffected, sample " << i;

            // The reference has no recovery, so its non-finite memories carry through to the last
            // sample.
            EXPECT_FALSE (std::isfinite (refL.back())) << what << ": without the recovery the output stays broken";
        }
}

// From 8 kHz to 384 kHz and in blocks of 1 to 8192 samples the settled gain
// is the design's.
TEST (ToneEngine, settledGainIsTheDesignsAtEveryRateAndBlockSize)
{
    // Band 2 stays flat while the others boost or cut; the probe frequency is 1000 Hz.
    const Gains gains { -2.0, 1.0, 0.0, 3.0, -1.5, 1.5 };
    constexpr double probeHz = 1000.0;

    for (double rate : { 8000.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0 })
        for (int blockSize : { 1, 64, 8192 })
        {
            Engine e;
            e.prepare (rate, true, {}, Stereo::both, 0.0);
            // Half a second of sine; measuring starts at 0.2 s, long after the 40 ms glide has
            // ended.
            const auto in = measure::sine (probeHz, rate, (int) (rate * 0.5));
            auto l = in, r = in;
            runInBlocks (e, l, r, blockSize, gains, Stereo::both, 0.0);

            const auto settled = (std::size_t) (rate * 0.2);
            const double measured = measure::toDb (measure::amplitudeAt (l, settled, l.size(), probeHz, rate)
                                                   / measure::amplitudeAt (in, settled, in.size(), probeHz, rate));
            EXPECT_NEAR (measured, measure::chainDb (gains, probeHz, rate), gainToleranceDb)
                << rate << " Hz in blocks of " << blockSize;
            // L = R carries no side signal, so the two outputs must stay equal value for value.
            EXPECT_TRUE (l == r) << rate << " Hz: identical channels stay identical";
        }
}
}
