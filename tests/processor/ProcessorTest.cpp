// The plug-in's processor: identity, parameters, layouts, saved state, the
// block handler's use of the parameters, and what it publishes for the editor.

#include <gtest/gtest.h>

#include "DspMeasure.h"
#include "ProcessorRig.h"
#include "StateBlocks.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <tuple>

namespace
{
using namespace dsptest;

// Wraps measure::gainDb with the output first and the input second, the order every call in this
// file uses. The count it passes is a tenth of a second's worth of samples at the given rate: 4800
// at 48 kHz, 800 at 8 kHz, 38400 at 384 kHz.
double gainDb (const std::vector<float>& out, const std::vector<float>& in, double hz, double rate)
{
    return measure::gainDb (in, out, (std::size_t) (rate * 0.1), hz, rate);
}

// These are the fixed answers a host reads before any audio runs. The published sample rate must
// already read 48000 without a prepare, and the default layout must give two channels each way.
TEST (Processor, identityAndFixedAnswers)
{
    VelmoraProcessor p;
    EXPECT_EQ (p.getName(), "Velmora LQM-350");
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), "Velmora LQM-350") << "a name a host can list";
    EXPECT_EQ (p.getBypassParameter(), p.apvts.getParameter ("bypass")) << "the host's bypass drives our parameter";
    EXPECT_EQ (p.sampleRate.load(), 48000.0) << "published rate before any prepare";
    EXPECT_EQ (p.getTotalNumInputChannels(), 2);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);
}

// Host order means the order getParameters returns them in. Creating the parameters in a different
// order fails here even when every ID still exists.
TEST (Processor, eightParametersInHostOrder)
{
    VelmoraProcessor p;
    const auto& params = p.getParameters();
    // ASSERT rather than EXPECT, because the loop below indexes params[0] to params[7] and would
    // read past the end if fewer were made.
    ASSERT_EQ (params.size(), 8);

    const char* ids[] = { "weight", "body", "box", "voice", "bite", "air", "stereo", "bypass" };
    const char* names[] = { "Weight", "Body", "Box", "Voice", "Bite", "Air", "Stereo", "Bypass" };

    for (int i = 0; i < 8; ++i)
    {
        // getParameters hands out base-class pointers, and the ID, range and label are only
        // reachable through the derived types. Each ASSERT stops the iteration before a null
        // pointer is dereferenced.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (ranged, nullptr) << ids[i];
        EXPECT_EQ (ranged->paramID, ids[i]) << "position " << i;
        EXPECT_EQ (ranged->getName (100), names[i]) << ids[i];
        EXPECT_EQ (ranged->getVersionHint(), 1) << ids[i];
        EXPECT_TRUE (ranged->isAutomatable()) << ids[i];
        EXPECT_FALSE (ranged->isMetaParameter()) << ids[i];

        // Only the first six are faders. Stereo at index 6 and bypass at index 7 are checked with
        // their own types after the loop.
        if (i < 6)
        {
            EXPECT_EQ (juce::String (VelmoraProcessor::faderIDs[(std::size_t) i]), ids[i]) << "faderIDs in band order";
            auto* f = dynamic_cast<juce::AudioParameterFloat*> (ranged);
            ASSERT_NE (f, nullptr) << ids[i];
            EXPECT_EQ (f->range.start, -3.0f) << ids[i];
            EXPECT_EQ (f->range.end, 3.0f) << ids[i];
            EXPECT_EQ (f->range.interval, 0.0f) << ids[i] << " is continuous";
            EXPECT_EQ (f->range.skew, 1.0f) << ids[i] << " is linear";
            // The default is stored normalised. With the linear range of -3 to +3, a default of
            // 0.5 converts back to 0 dB, so every fader starts flat.
            EXPECT_EQ (f->convertFrom0to1 (params[i]->getDefaultValue()), 0.0f) << ids[i];
            EXPECT_EQ (f->getLabel(), "dB") << ids[i];
        }
    }

    // Stereo is a three-way choice whose default index 0 is "Both". A host that saves the index
    // relies on this order of the choices.
    auto* stereo = dynamic_cast<juce::AudioParameterChoice*> (params[6]);
    ASSERT_NE (stereo, nullptr);
    EXPECT_EQ (stereo->choices, juce::StringArray ({ "Both", "Mid", "Side" }));
    EXPECT_EQ (stereo->getIndex(), 0);

    auto* bypass = dynamic_cast<juce::AudioParameterBool*> (params[7]);
    ASSERT_NE (bypass, nullptr);
    EXPECT_FALSE (bypass->get());
}

TEST (Processor, faderValueText)
{
    // Two decimals, an explicit '+' on positive values, and no sign on values that round to zero.
    // So 0.004 and -0.004 both print "0.00 dB", never "-0.00 dB".
    const struct { float db; const char* text; } cases[] = {
        { 3.0f, "+3.00 dB" }, { -3.0f, "-3.00 dB" }, { 1.25f, "+1.25 dB" }, { -1.25f, "-1.25 dB" },
        { 0.0f, "0.00 dB" }, { 0.004f, "0.00 dB" }, { -0.004f, "0.00 dB" }, { 0.5f, "+0.50 dB" },
    };

    VelmoraProcessor p;
    auto* weight = p.apvts.getParameter ("weight");

    for (const auto& c : cases)
    {
        EXPECT_EQ (VelmoraProcessor::faderValueText (c.db, 100), c.text) << c.db << " dB";
        // The same text must come back after a round trip through the weight parameter's
        // normalised value. This ties the parameter's own text function to faderValueText.
        EXPECT_EQ (weight->getText (weight->convertTo0to1 (c.db), 100), c.text) << c.db << " dB through the parameter";
    }
}

TEST (Processor, acceptsOnlyMonoToMonoAndStereoToStereo)
{
    using Set = juce::AudioChannelSet;
    // Only a matching mono or stereo pair is accepted. Mismatched widths, an absent output bus,
    // multichannel sets and a disabled input are all refused.
    const struct { const char* what; juce::Array<Set> in, out; bool accepted; } cases[] = {
        { "mono to mono",     { Set::mono() },   { Set::mono() },   true },
        { "stereo to stereo", { Set::stereo() }, { Set::stereo() }, true },
        { "mono to stereo",   { Set::mono() },   { Set::stereo() }, false },
        { "stereo to mono",   { Set::stereo() }, { Set::mono() },   false },
        { "no output bus",    { Set::stereo() }, {},                false },
        { "5.1 to 5.1",       { Set::create5point1() }, { Set::create5point1() }, false },
        { "disabled input",   { Set::disabled() }, { Set::stereo() }, false },
    };

    VelmoraProcessor p;

    for (const auto& c : cases)
    {
        // Each layout is built by hand and passed to checkBusesLayoutSupported on the same
        // processor, one case after another.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses = c.in;
        layout.outputBuses = c.out;
        EXPECT_EQ (p.checkBusesLayoutSupported (layout), c.accepted) << c.what;
    }
}

//==============================================================================
// Audio through the processor.

struct StereoCase
{
    // The raw value written straight into the stereo parameter's atomic. It need not be one of the
    // three choice indices.
    float raw;
    // Whether the boosted band audibly changes a pure mid signal (sameChanged) and a pure side
    // signal (oppositeChanged) for that raw value.
    bool sameChanged, oppositeChanged;
};

// The voice fader raised, one parameter's raw value stored as the block
// handler reads it (past the framework's range checks), then prepared.
void prepareBoostedWithRaw (VelmoraProcessor& p, const char* id, float raw)
{
    rig::setParameter (p, "voice", (float) boostDb);
    // Written after setParameter and straight into the atomic, so values outside the range reach
    // the block handler unclamped.
    p.apvts.getRawParameterValue (id)->store (raw);
    // Prepared only after both writes, so the first block already sees the raw value.
    p.prepareToPlay (rate48k, 512);
}

// Which of a pure mid (L = R) and a pure side (L = -R) signal the EQ reaches,
// for raw "stereo" values as the block handler reads them.
TEST (Processor, stereoRawValuesRoundAndClampToTheThreeModes)
{
    // The raw value rounds to the nearest index and is clamped to 0..2. Traced: 0.4 gives 0 (Both,
    // so both signals change), 0.6 gives 1 (Mid, only L = R changes), 1.5 gives 2 (Side, only L =
    // -R changes). Out of range, 7.0 clamps to Side and -1.0 clamps to Both.
    const StereoCase cases[] = {
        { 0.0f, true, true }, { 0.4f, true, true }, { 0.6f, true, false }, { 1.0f, true, false },
        { 1.5f, false, true }, { 2.0f, false, true }, { 7.0f, false, true }, { -1.0f, true, true },
    };

    for (const auto& c : cases)
        for (bool opposite : { false, true })
        {
            // A fresh processor for every row and polarity, so no filter state or glide carries
            // over between cases.
            VelmoraProcessor p;
            prepareBoostedWithRaw (p, "stereo", c.raw);

            const auto in = measure::sine (voiceHz, rate48k, 9600);
            auto l = in, r = in;

            // Negating the right channel turns the identical pair into a pure side signal. Left is
            // never negated, so measuring left alone covers both cases.
            if (opposite)
                for (auto& s : r)
                    s = -s;

            rig::run (p, l, r, 512);
            // More than 1 dB away from unity counts as reached by the EQ. Anything within that
            // counts as untouched.
            const bool changed = std::abs (gainDb (l, in, voiceHz, rate48k)) > 1.0;
            EXPECT_EQ (changed, opposite ? c.oppositeChanged : c.sameChanged)
                << "raw stereo " << c.raw << (opposite ? ", L = -R" : ", L = R");
        }
}

// A NaN from a host counts as a flat fader instead of silencing the output.
TEST (Processor, nonFiniteFaderValueCountsAsFlat)
{
    VelmoraProcessor p, flat;
    // Both processors get the same nonzero body setting, so the output is really filtered. The
    // only difference between them is the NaN below.
    rig::setParameter (p, "body", 2.0f);
    rig::setParameter (flat, "body", 2.0f);

    for (auto* proc : { &p, &flat })
        proc->prepareToPlay (rate48k, 256);

    // Stored after prepare and past the framework's range handling, so the block handler itself
    // has to deal with the NaN.
    p.apvts.getRawParameterValue ("voice")->store (std::numeric_limits<float>::quiet_NaN());
    const auto in = measure::noise (4800, 9);
    auto l = in, r = in, fl = in, fr = in;
    rig::run (p, l, r, 256);
    rig::run (flat, fl, fr, 256);

    // Exact equality to the 0 dB twin: the NaN must be replaced by flat, not merely kept from
    // producing non-finite samples.
    EXPECT_TRUE (l == fl && r == fr) << "same output as with the fader at 0 dB";
}

// Bypassed strictly above 0.5; prepare reaches the bypass at once.
TEST (Processor, bypassRawValueThreshold)
{
    // Exactly 0.5 still processes and a value just above 0.5 bypasses, so the comparison is
    // strictly greater than one half.
    for (const auto& c : { std::pair<float, bool> { 0.0f, false }, { 0.5f, false }, { 0.5000001f, true }, { 1.0f, true } })
    {
        VelmoraProcessor p;
        prepareBoostedWithRaw (p, "bypass", c.first);

        const auto in = measure::sine (voiceHz, rate48k, 4800);
        auto l = in, r = in;
        rig::run (p, l, r, 480);

        // Bit-for-bit equality to the input happens only when bypassed. With voice boosted,
        // processing changes the tone, and a fade-in after prepare would also break the equality.
        EXPECT_EQ (l == in && r == in, c.second) << "raw bypass " << c.first;
    }
}

// The host's bypass (processBlockBypassed) fades a boosted steady tone
// linearly over 20 ms to the untouched input and, released, back: every
// sample lies on that fade between a processed reference and the input, so a
// hard switch, or a fade of another length or shape, fails.
TEST (Processor, hostBypassCrossfadesToTheUntouchedSignal)
{
    constexpr int block = 480;
    // At 48 kHz these are 4800, 7200 and 9600 samples: the host's bypass is on from 0.1 s to 0.15
    // s, and the 20 ms fade is 960 samples.
    constexpr int bypassedAt = 10 * block, releasedAt = 15 * block, length = 20 * block;

    // The reference runs the same boosted tone without any bypass. It supplies the fully processed
    // value for every sample position.
    VelmoraProcessor p, reference;

    for (auto* q : { &p, &reference })
    {
        rig::setParameter (*q, "voice", (float) boostDb);
        q->prepareToPlay (rate48k, block);
    }

    const auto in = measure::sine (voiceHz, rate48k, length);
    auto l = in, r = in, wetL = in, wetR = in;
    // The reference is run in full first, so wetL and wetR hold the processed signal for the whole
    // length before p runs.
    rig::run (reference, wetL, wetR, block);
    juce::MidiBuffer midi;

    for (int start = 0; start < length; start += block)
    {
        // The buffer refers to the vectors' own memory, so each block is processed in place into l
        // and r.
        float* ch[] = { l.data() + start, r.data() + start };
        juce::AudioBuffer<float> buffer (ch, 2, block);

        // The choice is made per block: processBlockBypassed for every block from bypassedAt up to
        // releasedAt, processBlock elsewhere.
        if (start >= bypassedAt && start < releasedAt)
            p.processBlockBypassed (buffer, midi);
        else
            p.processBlock (buffer, midi);
    }

    for (std::size_t i = 0; i < in.size(); ++i)
    {
        // bypassMixAt gives the expected share between processed and input for this sample. ASSERT
        // stops at the first sample off the fade rather than reporting thousands of them.
        const auto mix = bypassMixAt ((long) i, bypassedAt, releasedAt, rate48k);
        ASSERT_NEAR (l[i], crossfaded (wetL[i], in[i], mix), crossfadeTolerance) << "left, sample " << i << ", mix " << mix;
        ASSERT_NEAR (r[i], crossfaded (wetR[i], in[i], mix), crossfadeTolerance) << "right, sample " << i << ", mix " << mix;
    }

    // bypassDryFrom marks where the fade has finished. From there until the release, the output
    // must be the input exactly, not merely within the tolerance.
    const auto dryFrom = (std::size_t) bypassDryFrom (bypassedAt, rate48k);
    EXPECT_TRUE (std::equal (l.begin() + (long) dryFrom, l.begin() + releasedAt, in.begin() + (long) dryFrom))
        << "untouched bit for bit once the fade is over";

    float boost = 0.0f;

    // The largest processed-minus-input gap over the fade span. Without it, a fade between two
    // nearly equal signals would pass trivially.
    for (auto i = (std::size_t) bypassedAt; i <= dryFrom; ++i)
        boost = std::max (boost, std::abs (wetL[i] - in[i]));

    EXPECT_GT (boost, 0.05f) << "the fade spans a clear difference between processed and untouched";
}

// After prepare or a host's reset, the first block hears whatever was set
// before it at once, bit for bit as a processor that had it all set before
// prepare (no glide in, no bypass fade, no ringing of the audio before),
// whether the host's bypass, "Bypass" or neither switches it off.
TEST (Processor, firstBlockAfterPrepareOrResetHearsWhatIsSet)
{
    constexpr int block = 480;
    const auto in = measure::sine (voiceHz, rate48k, 8 * block);
    // A different tone, used only to leave p in another state before the reset.
    const auto tone = measure::sine (3000.0, rate48k, 4 * block, 0.5);

    // Voice boosted, weight at -2 dB, stereo on Mid, and "Bypass" on only when viaBypass is set:
    // the settings both processors must end up hearing.
    const auto settle = [] (VelmoraProcessor& p, bool viaBypass)
    {
        rig::setParameter (p, "voice", (float) boostDb);
        rig::setParameter (p, "weight", -2.0f);
        rig::setParameter (p, "stereo", 1.0f);
        rig::setParameter (p, "bypass", viaBypass ? 1.0f : 0.0f);
    };

    // Takes the signal by value, so each call starts from an unprocessed copy. Right is a copy of
    // left, and only the processed left comes back.
    const auto runBlocks = [&] (VelmoraProcessor& p, std::vector<float> l, bool hostBypass)
    {
        auto r = l;
        juce::MidiBuffer midi;

        for (std::size_t start = 0; start < l.size(); start += block)
        {
            float* ch[] = { l.data() + start, r.data() + start };
            juce::AudioBuffer<float> buffer (ch, 2, block);

            if (hostBypass)
                p.processBlockBypassed (buffer, midi);
            else
                p.processBlock (buffer, midi);
        }

        return l;
    };

    // Two timings times three ways of running gives six cases. Each pits a processor set before
    // prepare against one set afterwards.
    for (const char* when : { "after prepare", "after reset" })
        for (const auto& [what, viaBypass, hostBypass] : { std::tuple { "processing", false, false },
                                                           { "\"Bypass\" On", true, false },
                                                           { "the host's bypass", false, true } })
        {
            VelmoraProcessor reference, p;
            settle (reference, viaBypass);
            reference.prepareToPlay (rate48k, block);
            p.prepareToPlay (rate48k, block);

            // In the reset case, p first processes the other tone with voice at -3 dB and stereo
            // on Side. The reset must then clear that filter history and glide before the new
            // settings apply.
            if (std::string (when) == "after reset")
            {
                rig::setParameter (p, "voice", -3.0f);
                rig::setParameter (p, "stereo", 2.0f);
                runBlocks (p, tone, false);
                p.reset();
            }

            settle (p, viaBypass);
            const auto expected = runBlocks (reference, in, hostBypass);
            const auto out = runBlocks (p, in, hostBypass);

            const auto differing = [&] (const std::vector<float>& other)
            {
                // Counts the positions where the two signals differ: the sum starts at 0 and adds
                // 1 wherever not_equal_to holds. For out {1, 2, 3} against {1, 5, 3} this gives 1.
                return std::inner_product (out.begin(), out.end(), other.begin(), 0, std::plus<>(), std::not_equal_to<>());
            };

            EXPECT_EQ (differing (expected), 0) << when << ", " << what << ": samples unlike those with everything set before prepare";
            // The output matches the input exactly when either bypass is on. In the processing
            // case the boost must change at least one sample.
            EXPECT_EQ (differing (in) == 0, viaBypass || hostBypass)
                << when << ", " << what << ": untouched exactly when switched off (" << differing (in) << " samples differ from the input)";
        }
}

TEST (Processor, faderRaisedGivesTheDesignsGainAtRatesAndBlockSizes)
{
    // Rates from 8 kHz to 384 kHz, fed one sample per block and in blocks of 8192. Each run uses
    // 0.3 s of signal: 2400 samples at 8 kHz, 115200 at 384 kHz.
    for (double rate : { 8000.0, 44100.0, 96000.0, 384000.0 })
        for (int blockSize : { 1, 8192 })
        {
            VelmoraProcessor p;
            rig::setParameter (p, "voice", (float) boostDb);
            p.prepareToPlay (rate, blockSize);

            const auto in = measure::sine (voiceHz, rate, (int) (rate * 0.3));
            auto l = in, r = in;
            rig::run (p, l, r, blockSize);

            // The expected gain is the voice design's response at that frequency and rate from
            // measure::chainDb. Block size and rate must not shift it beyond gainToleranceDb.
            EXPECT_NEAR (gainDb (l, in, voiceHz, rate), measure::chainDb (voiceBoost(), voiceHz, rate), gainToleranceDb)
                << rate << " Hz, blocks of " << blockSize;
        }
}

TEST (Processor, monoLayoutIgnoresTheStereoMode)
{
    std::vector<std::vector<float>> outputs;

    for (int mode = 0; mode < 3; ++mode)
    {
        VelmoraProcessor p;
        // The layout is changed to mono before prepare, so the processor prepares for a single
        // channel.
        ASSERT_TRUE (p.setBusesLayout ({ { juce::AudioChannelSet::mono() }, { juce::AudioChannelSet::mono() } }));
        rig::setParameter (p, "voice", (float) boostDb);
        rig::setParameter (p, "stereo", (float) mode);
        p.prepareToPlay (rate48k, 256);

        const auto in = measure::sine (voiceHz, rate48k, 9600);
        auto l = in;
        std::vector<float> none;
        // An empty right vector goes with the single-channel layout.
        rig::run (p, l, none, 256);

        EXPECT_NEAR (gainDb (l, in, voiceHz, rate48k), measure::chainDb (voiceBoost(), voiceHz, rate48k), gainToleranceDb)
            << "mode " << mode;
        outputs.push_back (l);
    }

    // With one channel, the three stereo modes must give the same samples and the design's gain.
    // The mode has no effect at all in mono.
    EXPECT_TRUE (outputs[0] == outputs[1] && outputs[0] == outputs[2]) << "same output in every mode";
}

//==============================================================================
// Published for the editor.

TEST (Processor, publishesTheHostsTransport)
{
    using Info = juce::AudioPlayHead::PositionInfo;
    // `neither` is a position with no time set at all.
    Info seconds, samples, both, neither;
    seconds.setTimeInSeconds (12.5);
    samples.setTimeInSamples (96000);
    both.setTimeInSeconds (3.0);
    both.setTimeInSamples (48000 * 7);

    // Traced: 96000 samples at the prepared 48 kHz give 2.0 s. When both are set, 3.0 s wins over
    // the 336000 samples (7 s). Without a play head or position the flag is cleared and the
    // seconds keep the previous 5.0. A position without any time is valid but also keeps 5.0.
    const struct { const char* what; bool hasHead; juce::Optional<Info> position; bool valid; double seconds; } cases[] = {
        { "no play head",               false, {},      false, 5.0 },
        { "play head without position", true,  {},      false, 5.0 },
        { "time in seconds",            true,  seconds, true,  12.5 },
        { "time in samples only",       true,  samples, true,  2.0 },
        { "seconds win over samples",   true,  both,    true,  3.0 },
        { "position without a time",    true,  neither, true,  5.0 },
    };

    for (const auto& c : cases)
    {
        VelmoraProcessor p;
        p.prepareToPlay (rate48k, 256);
        rig::PlayHead head;
        // A first run at 5 s establishes a previous value, so each case shows whether the seconds
        // change or stay.
        Info start;
        start.setTimeInSeconds (5.0);
        head.position = start;
        p.setPlayHead (&head);

        std::vector<float> l (256, 0.0f), r (256, 0.0f);
        rig::run (p, l, r, 256);
        ASSERT_EQ (p.positionSeconds.load(), 5.0) << c.what;

        head.position = c.position;
        p.setPlayHead (c.hasHead ? &head : nullptr);
        rig::run (p, l, r, 100);

        EXPECT_EQ (p.positionValid.load(), c.valid) << c.what;
        EXPECT_EQ (p.positionSeconds.load(), c.seconds) << c.what;
        // Each run covers all 256 samples of l and r whatever the block size: 256 plus 256 gives
        // 512.
        EXPECT_EQ (p.samplesProcessed.load(), 512) << c.what << ": every block counts";
        // Cleared because head, declared after p, is destroyed first and p would otherwise keep a
        // pointer to it.
        p.setPlayHead (nullptr);
    }
}

// Samples are turned into seconds with the rate from prepareToPlay: 96000 samples at 96 kHz read
// 1.0 s, where the 48 kHz default would give 2.0.
TEST (Processor, samplesInSecondsUseThePreparedRate)
{
    VelmoraProcessor p;
    p.prepareToPlay (96000.0, 64);
    rig::PlayHead head;
    juce::AudioPlayHead::PositionInfo info;
    info.setTimeInSamples (96000);
    head.position = info;
    p.setPlayHead (&head);

    std::vector<float> l (64), r (64);
    rig::run (p, l, r, 64);

    EXPECT_EQ (p.sampleRate.load(), 96000.0);
    EXPECT_EQ (p.positionSeconds.load(), 1.0);
    p.setPlayHead (nullptr);
}

TEST (Processor, outputLevelIsTheRmsOverChannelsAfterProcessing)
{
    for (bool bypassed : { false, true })
    {
        VelmoraProcessor p;
        rig::setParameter (p, "bypass", bypassed ? 1.0f : 0.0f);
        p.prepareToPlay (rate48k, 512);

        // Left alternates +1 and -1 and right is silent. The sum of squares is 512 over 1024
        // samples, a mean of 0.5, so the level is sqrt(0.5), about 0.707. Flat and bypassed must
        // both leave that unchanged.
        std::vector<float> l (512), r (512, 0.0f);

        for (std::size_t i = 0; i < l.size(); ++i)
            l[i] = i % 2 == 0 ? 1.0f : -1.0f;

        rig::run (p, l, r, 512);
        EXPECT_FLOAT_EQ (p.outputLevel.load(), std::sqrt (0.5f)) << (bypassed ? "bypassed" : "flat");
    }

    VelmoraProcessor boosted;
    rig::setParameter (boosted, "voice", (float) boostDb);
    boosted.prepareToPlay (rate48k, 4800);
    const auto in = measure::sine (voiceHz, rate48k, 9600, 0.5);
    auto l = in, r = in;
    rig::run (boosted, l, r, 4800);
    // The RMS of the last 4800 left samples, the final block only. outputLevel is the processed
    // signal of the latest block, not a running mean.
    const double expected = std::sqrt (std::inner_product (l.end() - 4800, l.end(), l.end() - 4800, 0.0) / 4800.0);
    EXPECT_NEAR (boosted.outputLevel.load(), expected, 1.0e-6) << "the level of what leaves the plug-in";
}

// An empty block publishes the transport and nothing else: the glide in
// progress is not advanced and the level stays.
TEST (Processor, emptyBlocksPublishTransportOnly)
{
    // The twin gets the same history and glide start but never sees the empty blocks. The final
    // comparison therefore shows whether the empty blocks advanced anything.
    VelmoraProcessor p, twin;

    for (auto* proc : { &p, &twin })
    {
        proc->prepareToPlay (rate48k, 512);
        std::vector<float> l (512, 0.25f), r (512, 0.25f);
        rig::run (*proc, l, r, 512);
        rig::setParameter (*proc, "voice", (float) boostDb);  // a glide starts with the next block
    }

    rig::PlayHead head;
    juce::AudioPlayHead::PositionInfo info;
    info.setTimeInSeconds (4.0);
    head.position = info;
    p.setPlayHead (&head);

    const float levelBefore = p.outputLevel.load();
    const auto countBefore = p.samplesProcessed.load();
    juce::MidiBuffer midi;
    // One buffer has two channels and no samples. The other has no channels and 64 samples, and
    // that block still counts its 64 samples.
    juce::AudioBuffer<float> noSamples (2, 0), noChannels (0, 64);
    p.processBlock (noSamples, midi);

    EXPECT_EQ (p.samplesProcessed.load(), countBefore) << "zero samples add nothing";
    EXPECT_TRUE (p.positionValid.load()) << "transport published";
    EXPECT_EQ (p.positionSeconds.load(), 4.0) << "transport published";
    EXPECT_EQ (p.outputLevel.load(), levelBefore) << "level kept";

    p.processBlock (noChannels, midi);
    EXPECT_EQ (p.samplesProcessed.load(), countBefore + 64) << "a block without channels still counts its length";
    EXPECT_EQ (p.outputLevel.load(), levelBefore) << "level kept";
    p.setPlayHead (nullptr);

    const auto in = measure::sine (voiceHz, rate48k, 3000);
    auto l = in, r = in, tl = in, tr = in;
    // Both continue in blocks of 300 from the same glide start, and the outputs must match bit for
    // bit.
    rig::run (p, l, r, 300);
    rig::run (twin, tl, tr, 300);
    EXPECT_TRUE (l == tl && r == tr) << "the engine never saw the empty blocks";
}

//==============================================================================
// Saved state.

juce::MemoryBlock stateOf (VelmoraProcessor& p)
{
    // The processor's saved state as the host would receive it.
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

// Body and voice are left at their defaults, so a restore also has to bring back untouched values,
// not only the changed ones.
void setSomeValues (VelmoraProcessor& p)
{
    rig::setParameter (p, "weight", 1.25f);
    rig::setParameter (p, "box", -2.5f);
    rig::setParameter (p, "air", 3.0f);
    rig::setParameter (p, "stereo", 2.0f);
    rig::setParameter (p, "bypass", 1.0f);
}

// Wraps XML in the framework's binary format, so tests can build altered states that look like
// saved ones.
juce::MemoryBlock binaryOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

TEST (ProcessorState, freshStateIsTheTreeOfEightParams)
{
    VelmoraProcessor p;
    const auto block = stateOf (p);
    // getXmlFromBinary gives null for a block it cannot read. The ASSERT stops before that pointer
    // is used.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());

    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "STATE");
    EXPECT_EQ (xml->getNumChildElements(), 8);
    // Eight PARAM children and no attributes on the root: the saved state is exactly the parameter
    // tree.
    EXPECT_EQ (xml->getNumAttributes(), 0) << "nothing of our own added";

    for (auto* child : xml->getChildIterator())
        EXPECT_EQ (child->getTagName(), "PARAM");
}

TEST (ProcessorState, roundTripRestoresEveryValue)
{
    VelmoraProcessor source;
    setSomeValues (source);
    const auto block = stateOf (source);

    VelmoraProcessor target;
    target.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_EQ (rig::allValues (target), rig::allValues (source));
    EXPECT_EQ (rig::parameterValue (target, "air"), 3.0f);
    EXPECT_EQ (rig::parameterValue (target, "stereo"), 2.0f);
    EXPECT_EQ (rig::parameterValue (target, "bypass"), 1.0f);

    const auto unchanged = rig::allValues (source);
    // Restoring the processor's own state back onto it must leave every value where it was.
    source.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (rig::allValues (source), unchanged) << "setting a processor's own state back changes nothing";
}

TEST (ProcessorState, rootTagIsComparedWithoutRegardToCase)
{
    VelmoraProcessor source;
    setSomeValues (source);
    auto xml = source.apvts.copyState().createXml();
    // Only the root tag's case is changed, and the state must still be accepted.
    xml->setTagName ("state");
    const auto block = binaryOf (*xml);

    VelmoraProcessor target;
    target.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (rig::allValues (target), rig::allValues (source));
}

// Bad state of every kind changes nothing and never crashes.
TEST (ProcessorState, foreignBrokenEmptyAndRandomStateIsIgnored)
{
    VelmoraProcessor source;
    setSomeValues (source);
    auto foreign = source.apvts.copyState().createXml();
    // The same parameter values under another root tag, so only the tag tells it apart.
    foreign->setTagName ("PARAMETERS");

    auto nanValue = source.apvts.copyState().createXml();
    // A single value replaced by "nan". The whole state must then be refused, not applied except
    // for that one value.
    nanValue->getChildByAttribute ("id", "weight")->setAttribute ("value", "nan");

    std::vector<std::pair<std::string, juce::MemoryBlock>> blobs {
        { "empty", {} },
        { "another plug-in's root tag", binaryOf (*foreign) },
        { "a non-finite value", binaryOf (*nanValue) },
        { "plain XML text, not the binary block", juce::MemoryBlock (foreign->toString().toRawUTF8(), foreign->toString().getNumBytesAsUTF8()) },
        { "only the magic number", juce::MemoryBlock ("VC2!", 4) },
    };

    {
        // Built to match the row's label: a header claiming more data than follows.
        const char header[] = { 'V', 'C', '2', '!', '\x7f', '\x7f', '\x7f', '\x7f', '<', 'S', 'T' };
        blobs.emplace_back ("a length far beyond the data", juce::MemoryBlock (header, sizeof (header)));
    }

    // A fixed seed, so the twenty random blobs are the same on every run.
    std::mt19937 rng (7);

    for (int i = 0; i < 20; ++i)
    {
        // Sizes from 0 to 1999 bytes, including empty blocks.
        juce::MemoryBlock random ((size_t) (rng() % 2000));

        for (size_t b = 0; b < random.getSize(); ++b)
            random[b] = (char) (rng() & 0xff);

        if (i % 2 == 0 && random.getSize() >= 8)  // random bytes behind a valid header
            std::memcpy (random.getData(), "VC2!\x40\x00\x00\x00", 8);

        blobs.emplace_back ("random bytes " + std::to_string (i), random);
    }

    for (const auto& [what, blob] : blobs)
    {
        VelmoraProcessor target;
        // Body is moved off its default before each attempt, so a rejected state that reset the
        // parameters to their defaults would also fail.
        rig::setParameter (target, "body", -1.5f);
        const auto before = rig::allValues (target);

        target.setStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_EQ (rig::allValues (target), before) << what;
    }
}

TEST (ProcessorState, truncatedStateIsAllOrNothing)
{
    VelmoraProcessor source;
    setSomeValues (source);
    const auto block = stateOf (source);
    const auto saved = rig::allValues (source);

    // Every prefix from zero bytes up to one short of the full block. Each must apply all of the
    // saved values or none of them, never a mix.
    for (size_t size = 0; size < block.getSize(); ++size)
    {
        VelmoraProcessor target;
        rig::setParameter (target, "body", -1.5f);
        const auto before = rig::allValues (target);

        target.setStateInformation (block.getData(), (int) size);
        const auto after = rig::allValues (target);
        EXPECT_TRUE (after == before || after == saved) << "prefix of " << size << " of " << block.getSize() << " bytes";
    }
}

// The state's text is checked before JUCE's parser reads it: strict UTF-8
// without a zero byte, the XML the framework writes, nested no deeper than a
// state of ours with room to spare. What passes applies its values, the rest
// leaves the old ones; the output stays finite either way.
TEST (ProcessorState, textIsCheckedBeforeTheParserReadsIt)
{
    VelmoraProcessor source;
    setSomeValues (source);
    const auto honestBlock = stateOf (source);
    const auto* honestBytes = static_cast<const std::uint8_t*> (honestBlock.getData());
    // The XML text from the honest block. Every row below is built from it, so only the inserted
    // change differs from a state that applies.
    const auto text = stateblocks::textOf ({ honestBytes, honestBytes + honestBlock.getSize() });
    const auto saved = rig::allValues (source);

    // The honest text with `insert` just inside the root element.
    const auto inRoot = [&text] (const std::string& insert)
    {
        // Finds the root's start tag, then the first '>' after it, and inserts just past that, so
        // the insert becomes the root's first content.
        const auto rootOpened = text.find ('>', text.find ("<STATE")) + 1;
        return std::string (text).insert (rootOpened, insert);
    };

    const auto block = [] (const std::string& t) { return stateblocks::binaryXml (t); };
    // Drops the last byte of the block, the terminating zero.
    const auto withoutZero = [] (stateblocks::Bytes b) { b.pop_back(); return b; };
    // Appends zeros and a letter after the terminator. The state must still apply, so reading
    // stops at the first zero.
    const auto withTrailing = [] (stateblocks::Bytes b) { b.insert (b.end(), { 0, 0, 0, 0, 'x' }); return b; };

    enum class Outcome { applied, kept };

    const std::vector<std::tuple<std::string, stateblocks::Bytes, Outcome>> rows {
        { "the saved state", block (text), Outcome::applied },
        { "without the terminating zero", withoutZero (block (text)), Outcome::applied },
        { "with bytes after the terminating zero", withTrailing (block (text)), Outcome::applied },
        { "a comment, a processing instruction and CDATA", block (inRoot ("<!-- caf\xc3\xa9 --><?velmora x?><![CDATA[<a>]]>")), Outcome::applied },
        { "an element of its own with two- to four-byte UTF-8 and references", block (inRoot ("<NOTE text='\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x98\x80 &amp;&quot;&lt;&#233;&#x1F600;'/>")), Outcome::applied },
        { "elements of its own four deep", block (stateblocks::withNestedElements (text, 4)), Outcome::applied },
        { "its last byte a UTF-8 lead byte", block (stateblocks::withLeadByteLast (text)), Outcome::kept },
        { "a three-byte character cut short inside a value", block (inRoot ("<NOTE text='\xe6\x97'/>")), Outcome::kept },
        { "an overlong '/'", block (inRoot ("<NOTE text='\xc0\xaf'/>")), Outcome::kept },
        { "a UTF-16 surrogate", block (inRoot ("<NOTE text='\xed\xa0\x80'/>")), Outcome::kept },
        { "a zero byte inside the text", block (inRoot (std::string ("<NOTE/>\0<NOTE/>", 15))), Outcome::kept },
        { "a character reference cut short", block (inRoot ("<NOTE text='&#x'/><NOTE text='y'/>")), Outcome::kept },
        { "a reference to an entity of its own", block (inRoot ("<NOTE text='&velmora;'/>")), Outcome::kept },
        { "a document type declaring an entity", block ("<!DOCTYPE s [<!ENTITY e \"<a/>\">]>" + text), Outcome::kept },
        { "an attribute without quotes", block (inRoot ("<NOTE text=y/>")), Outcome::kept },
        { "a comment that never ends", block (inRoot ("<!-- ")), Outcome::kept },
        { "100 nested elements", block (stateblocks::withNestedElements (text, 100)), Outcome::kept },
        { "10,000 nested elements", block (stateblocks::withNestedElements (text, 10000)), Outcome::kept },
        { "30,000 nested elements", block (stateblocks::withNestedElements (text, 30000)), Outcome::kept },
    };

    for (const auto& [what, bytes, outcome] : rows)
    {
        VelmoraProcessor target;
        // Prepared, so audio can be run after each restore to check the output.
        target.prepareToPlay (rate48k, 512);
        rig::setParameter (target, "body", -1.5f);
        const auto before = rig::allValues (target);

        target.setStateInformation (bytes.data(), (int) bytes.size());
        EXPECT_EQ (rig::allValues (target), outcome == Outcome::applied ? saved : before)
            << what << (outcome == Outcome::applied ? ": the saved values" : ": the old values");

        // Noise is run through the processor after every row, applied or kept. Neither outcome may
        // leave the processor producing a non-finite sample.
        auto l = measure::noise (4096, 3u), r = measure::noise (4096, 4u);
        rig::run (target, l, r, 512);
        EXPECT_TRUE (std::all_of (l.begin(), l.end(), [] (float x) { return std::isfinite (x); })
                     && std::all_of (r.begin(), r.end(), [] (float x) { return std::isfinite (x); }))
            << what << ": the output stays finite";
    }
}
}
