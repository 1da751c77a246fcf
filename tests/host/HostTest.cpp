// The built VST3 and LV2 bundles as a host sees them, through JUCE's own
// hosting: identity, parameters, layouts, audio with a fader raised, the
// stereo modes and bypass, state carried between instances, and the editor.

#include <gtest/gtest.h>

#include "DspMeasure.h"
#include "HostTestSupport.h"

// The VST3 interfaces a host reads a program list through, as JUCE's own
// hosting includes them.
#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

namespace
{
using hostkit::Format;

using dsptest::boostDb;
using dsptest::bypassDryFrom;
using dsptest::bypassMixAt;
using dsptest::crossfaded;
using dsptest::crossfadeTolerance;
using dsptest::gainToleranceDb;
using dsptest::voiceHz;
using hosttest::blockSize;
using hosttest::ours;
using hosttest::ourParameters;
using hosttest::rate48k;

const juce::StringArray ourNames { "Weight", "Body", "Box", "Voice", "Bite", "Air", "Stereo", "Bypass" };

// The names in the VST3 bundle's program lists, read through its unit
// information as VST3 hosts (and Steinberg's validator) read them. JUCE's
// own VST3 hosting lists programs only for a plug-in with more than one.
juce::StringArray vst3ProgramNames (juce::AudioPluginInstance& instance)
{
    struct Reader final : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override
        {
            Steinberg::FUnknownPtr<Steinberg::Vst::IUnitInfo> units (client.getIComponentPtr());

            if (units == nullptr)
                return;

            for (Steinberg::int32 list = 0; list < units->getProgramListCount(); ++list)
            {
                Steinberg::Vst::ProgramListInfo info {};

                if (units->getProgramListInfo (list, info) != Steinberg::kResultOk)
                    continue;

                for (Steinberg::int32 program = 0; program < info.programCount; ++program)
                {
                    Steinberg::Vst::String128 name {};

                    if (units->getProgramName (info.id, program, name) == Steinberg::kResultOk)
                        names.add (juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (name))));
                }
            }
        }

        juce::StringArray names;
    };

    Reader reader;
    instance.getExtensions (reader);
    return reader.names;
}

// Runs samples [from, to) of `audio` through the instance, in place.
void processRange (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& audio, int from, int to)
{
    juce::AudioBuffer<float> part (audio.getArrayOfWritePointers(), audio.getNumChannels(), from, to - from);
    hostkit::process (instance, part, blockSize);
}

class Hosted : public hosttest::BundleTest
{
protected:
    std::unique_ptr<juce::AudioPluginInstance> loadPrepared() { return BundleTest::loadPrepared ({}, "stereo to stereo"); }
};

// Every fader off zero and "Stereo" at "Mid" on `source`, reached with one
// block (LV2 parameters reach the plug-in with a block), then saved.
juce::MemoryBlock setAndSaveSomeSettings (juce::AudioPluginInstance& source)
{
    const float faders[] = { -1.5f, 0.75f, -2.25f, 2.5f, 1.25f, 3.0f };

    for (int band = 0; band < velmora::numBands; ++band)
        hostkit::setNormalised (*ours (source, ourNames[band]), hostkit::faderToNormalised (faders[band]));

    hostkit::setNormalised (*ours (source, "Stereo"), 0.5f);
    auto warmUp = hostkit::sine (100.0, rate48k, blockSize);
    hostkit::process (source, warmUp, blockSize);
    return hostkit::saveState (source);
}

// A 3 kHz tone, its right channel at 0.3 of the left, through two instances.
struct TwoRuns
{
    juce::AudioBuffer<float> input, first, second;
};

TwoRuns throughBoth (juce::AudioPluginInstance& first, juce::AudioPluginInstance& second, int numSamples)
{
    TwoRuns runs;
    runs.input = hostkit::sine (3000.0, rate48k, numSamples);
    runs.input.applyGain (1, 0, numSamples, 0.3f);
    runs.first = runs.input;
    runs.second = runs.input;
    hostkit::process (first, runs.first, blockSize);
    hostkit::process (second, runs.second, blockSize);
    return runs;
}

TEST_P (Hosted, describesItselfAsTheProduct)
{
    const auto found = hosttest::session().describe (GetParam(), hosttest::identifierFor (GetParam()));
    ASSERT_EQ (found.size(), 1) << what() << ": one plug-in in the bundle";

    const auto& d = *found.getFirst();
    EXPECT_EQ (d.name, "Velmora LQM-350") << what();
    EXPECT_EQ (d.manufacturerName, "Quillfern Audio") << what();
    EXPECT_FALSE (d.isInstrument) << what();
    EXPECT_EQ (d.numInputChannels, 2) << what();
    EXPECT_EQ (d.numOutputChannels, 2) << what();

    if (GetParam() == Format::vst3)
    {
        EXPECT_EQ (d.version, "0.1.1");
        EXPECT_EQ (d.category, "Fx");
    }
    else
    {
        EXPECT_EQ (d.fileOrIdentifier, "https://quillfern.audio/lv2/velmora");
    }

    auto instance = load();
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (instance->getName(), "Velmora LQM-350") << what();
    EXPECT_TRUE (instance->hasEditor()) << what();
}

// The one program carries a name a host can show: in the VST3 program list
// and as the LV2 preset's label (a host's preset menu).
TEST_P (Hosted, theOneProgramCarriesTheProductsName)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    juce::StringArray names;

    if (GetParam() == Format::vst3)
    {
        names = vst3ProgramNames (*instance);
    }
    else
    {
        for (int i = 0; i < instance->getNumPrograms(); ++i)
            names.add (instance->getProgramName (i));
    }

    EXPECT_EQ (names.joinIntoString (" | "), "Velmora LQM-350") << what() << ": one program, named";
}

TEST_P (Hosted, eightParametersWithTheirNamesRangesAndDefaults)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    const auto params = ourParameters (*instance);
    ASSERT_EQ (params.size(), 8) << what();

    juce::StringArray names;

    for (auto* p : params)
        names.add (p->getName (100));

    if (GetParam() == Format::vst3)
        EXPECT_EQ (names, ourNames) << "the host's order";
    else  // JUCE's LV2 hosting lists parameters in an order of its own
        for (const auto& n : ourNames)
            EXPECT_TRUE (names.contains (n)) << "LV2 has " << n;

    for (int i = 0; i < 6; ++i)
    {
        auto* fader = ours (*instance, ourNames[i]);
        ASSERT_NE (fader, nullptr) << what() << " " << ourNames[i];
        EXPECT_EQ (fader->getDefaultValue(), 0.5f) << what() << " " << ourNames[i] << " defaults to 0 dB";
        EXPECT_EQ (fader->getValueForText ("1.5"), 0.75f) << what() << " " << ourNames[i] << " spans -3 to 3 dB";
        EXPECT_FALSE (fader->isDiscrete()) << what() << " " << ourNames[i] << " is continuous";
    }

    auto* stereo = ours (*instance, "Stereo");
    auto* bypass = ours (*instance, "Bypass");
    ASSERT_TRUE (stereo != nullptr && bypass != nullptr) << what();
    EXPECT_EQ (stereo->getNumSteps(), 3) << what();
    EXPECT_EQ (stereo->getDefaultValue(), 0.0f) << what() << ": Both";
    EXPECT_EQ (stereo->getText (0.0f, 100), "Both") << what();
    EXPECT_EQ (stereo->getText (1.0f, 100), "Side") << what();
    EXPECT_EQ (bypass->getNumSteps(), 2) << what();
    EXPECT_EQ (bypass->getDefaultValue(), 0.0f) << what() << ": off";
    EXPECT_EQ (bypass->getText (0.0f, 100), "Off") << what();
    EXPECT_EQ (bypass->getText (1.0f, 100), "On") << what();
    EXPECT_NE (instance->getBypassParameter(), nullptr) << what() << ": the host's bypass switch is wired";
}

// VST3 carries the plug-in's own value texts; LV2 has no such call and its
// hosts format the number themselves.
TEST_P (Hosted, valueTexts)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    auto* weight = ours (*instance, "Weight");
    auto* stereo = ours (*instance, "Stereo");
    ASSERT_TRUE (weight != nullptr && stereo != nullptr);

    if (GetParam() == Format::vst3)
    {
        EXPECT_EQ (weight->getText (0.0f, 100), "-3.00 dB");
        EXPECT_EQ (weight->getText (0.5f, 100), "0.00 dB");
        EXPECT_EQ (weight->getText (1.0f, 100), "+3.00 dB");
        EXPECT_EQ (weight->getText (hostkit::faderToNormalised (1.25f), 100), "+1.25 dB");
        EXPECT_EQ (weight->getLabel(), "dB");
        EXPECT_EQ (stereo->getText (0.5f, 100), "Mid");
    }
    else
    {
        EXPECT_EQ (weight->getText (0.0f, 100).getFloatValue(), -3.0f);
        EXPECT_EQ (weight->getText (1.0f, 100).getFloatValue(), 3.0f);
    }
}

TEST_P (Hosted, busLayouts)
{
    using Set = juce::AudioChannelSet;
    const bool vst3 = GetParam() == Format::vst3;
    // JUCE's LV2 client declares fixed stereo ports, so LV2 hosts get stereo only.
    const struct { const char* what; Set in, out; bool accepted; } cases[] = {
        { "stereo to stereo", Set::stereo(), Set::stereo(), true },
        { "mono to mono", Set::mono(), Set::mono(), vst3 },
        { "mono to stereo", Set::mono(), Set::stereo(), false },
        { "stereo to mono", Set::stereo(), Set::mono(), false },
        { "5.1 to 5.1", Set::create5point1(), Set::create5point1(), false },
    };

    auto instance = load();
    ASSERT_NE (instance, nullptr);

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (instance->checkBusesLayoutSupported (layout), c.accepted) << what() << ": " << c.what;
    }
}

// Each fader raised (or lowered) on its own: the gain measured at the band's
// frequency is the design's.
TEST_P (Hosted, raisedFaderGivesTheDesignsGainAtItsBand)
{
    auto instance = loadPrepared();
    ASSERT_NE (instance, nullptr);
    const float settings[] = { 3.0f, -3.0f, 2.0f, 3.0f, -1.5f, 3.0f };

    for (int band = 0; band < velmora::numBands; ++band)
    {
        auto* fader = ours (*instance, ourNames[band]);
        ASSERT_NE (fader, nullptr);
        hostkit::setNormalised (*fader, hostkit::faderToNormalised (settings[band]));

        std::array<double, velmora::numBands> gains {};
        gains[(std::size_t) band] = settings[band];
        const double hz = velmora::bands[(std::size_t) band].frequencyHz;

        EXPECT_NEAR (hostkit::measureGainDb (*instance, hz, rate48k, blockSize), measure::chainDb (gains, hz, rate48k), gainToleranceDb)
            << what() << ": " << ourNames[band] << " at " << settings[band] << " dB, measured at " << hz << " Hz";

        hostkit::setNormalised (*fader, 0.5f);
    }
}

// Mode "Mid" through the host: a pure side signal (L = -R) passes unchanged,
// a pure mid signal (L = R) is equalised.
TEST_P (Hosted, stereoModeReachesThePlugin)
{
    auto instance = loadPrepared();
    ASSERT_NE (instance, nullptr);
    hostkit::setNormalised (*ours (*instance, "Voice"), 1.0f);
    hostkit::setNormalised (*ours (*instance, "Stereo"), 0.5f);

    auto side = hostkit::sine (voiceHz, rate48k, 24000);
    side.applyGain (1, 0, side.getNumSamples(), -1.0f);
    const auto sideIn = side;
    hostkit::process (*instance, side, blockSize);

    const int settled = 12000;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = settled; i < side.getNumSamples(); ++i)
            ASSERT_EQ (side.getSample (ch, i), sideIn.getSample (ch, i)) << what() << ": side untouched, channel " << ch << " sample " << i;

    std::array<double, velmora::numBands> gains {};
    gains[3] = 3.0;
    EXPECT_NEAR (hostkit::measureGainDb (*instance, voiceHz, rate48k, blockSize), measure::chainDb (gains, voiceHz, rate48k), gainToleranceDb)
        << what() << ": mid equalised";
}

// A boosted steady tone, switched off and on again mid-stream. The host's own
// switch is the "bypass" parameter for VST3 and the "enabled" port for LV2
// (JUCE's LV2 client moves the parameter when the port changes); the
// plug-in's "Bypass" parameter is what its ON switch and a host's automation
// move. Either way the switch holds across blocks, and every sample lies on
// the 20 ms linear crossfade between a processed reference and the input:
// a hard switch, a switch that snaps back, or no switch at all fails.
TEST_P (Hosted, bypassCrossfadesToTheUntouchedSignalAndBack)
{
    constexpr int bypassedAt = 8 * blockSize, releasedAt = 16 * blockSize, length = 24 * blockSize;
    const struct { const char* what; bool hostSwitch; } routes[] = {
        { "the host's bypass switch", true },
        { "the plug-in's \"Bypass\" parameter", false },
    };

    for (const auto& route : routes)
    {
        const auto label = what() + ", " + route.what;
        auto instance = loadPrepared();
        auto reference = loadPrepared();
        ASSERT_TRUE (instance != nullptr && reference != nullptr) << label;

        for (auto* i : { instance.get(), reference.get() })
            hostkit::setNormalised (*ours (*i, "Voice"), hostkit::faderToNormalised ((float) boostDb));

        auto* bypass = ours (*instance, "Bypass");
        auto* toSwitch = route.hostSwitch ? instance->getBypassParameter() : bypass;
        ASSERT_TRUE (bypass != nullptr && toSwitch != nullptr) << label;

        const auto input = hostkit::sine (voiceHz, rate48k, length);
        auto audio = input, wet = input;
        hostkit::process (*reference, wet, blockSize);

        processRange (*instance, audio, 0, bypassedAt);
        hostkit::setNormalised (*toSwitch, 1.0f);
        processRange (*instance, audio, bypassedAt, releasedAt);
        EXPECT_EQ (toSwitch->getValue(), 1.0f) << label << ": still switched off after " << (releasedAt - bypassedAt) << " samples";
        EXPECT_EQ (bypass->getValue(), 1.0f) << label << ": the plug-in's \"Bypass\" reads On";

        hostkit::setNormalised (*toSwitch, 0.0f);
        processRange (*instance, audio, releasedAt, length);
        EXPECT_EQ (toSwitch->getValue(), 0.0f) << label << ": switched on again";
        EXPECT_EQ (bypass->getValue(), 0.0f) << label << ": the plug-in's \"Bypass\" reads Off";

        for (int ch = 0; ch < 2; ++ch)
        {
            for (int i = 0; i < length; ++i)
            {
                const auto mix = bypassMixAt (i, bypassedAt, releasedAt, rate48k);
                ASSERT_NEAR (audio.getSample (ch, i), crossfaded (wet.getSample (ch, i), input.getSample (ch, i), mix), crossfadeTolerance)
                    << label << ": channel " << ch << " sample " << i << ", mix " << mix;
            }
        }

        const int dryFrom = bypassDryFrom (bypassedAt, rate48k);
        for (int i = dryFrom; i < releasedAt; ++i)
            ASSERT_EQ (audio.getSample (0, i), input.getSample (0, i)) << label << ": untouched bit for bit at sample " << i;
    }
}

// LV2's "enabled" port as JUCE's LV2 hosting drives it (its bypass switch):
// while it reads disabled, the unit passes audio unmodified whatever
// "Bypass" says; a rise turns "Bypass" Off; while enabled, "Bypass" rules.
// Voice stays at the top; each step runs 12 blocks, and the last step's
// output is bit-dry once the 20 ms fade is over, or carries the boost.
TEST_P (Hosted, lv2EnabledPortHoldsWhateverBypassSays)
{
    if (GetParam() != Format::lv2)
        GTEST_SKIP() << "VST3 has no enabled port: its host switch is the bypass parameter itself";

    constexpr int stepLength = 12 * blockSize;
    enum Switch { hostSwitch, pluginBypass };
    struct Step { Switch which; bool on; };

    const struct
    {
        const char* what;
        std::vector<Step> steps;
        bool dry;
    } cases[] = {
        { "disabled, then \"Bypass\" Off", { { hostSwitch, true }, { pluginBypass, false } }, true },
        { "disabled, then enabled", { { hostSwitch, true }, { hostSwitch, false } }, false },
        { "enabled, then \"Bypass\" On", { { hostSwitch, false }, { pluginBypass, true } }, true },
        { "\"Bypass\" On, then disabled", { { pluginBypass, true }, { hostSwitch, true } }, true },
    };

    const auto input = hostkit::sine (voiceHz, rate48k, stepLength);
    const auto boosted = measure::chainDb (dsptest::voiceBoost(), voiceHz, rate48k);

    for (const auto& c : cases)
    {
        auto instance = loadPrepared();
        ASSERT_NE (instance, nullptr) << c.what;
        hostkit::setNormalised (*ours (*instance, "Voice"), hostkit::faderToNormalised ((float) boostDb));
        auto* bypass = ours (*instance, "Bypass");
        auto audio = input;

        for (const auto& step : c.steps)
        {
            hostkit::setNormalised (step.which == hostSwitch ? *instance->getBypassParameter() : *bypass, step.on ? 1.0f : 0.0f);
            audio = input;
            hostkit::process (*instance, audio, blockSize);
        }

        if (c.dry)
        {
            for (int i = bypassDryFrom (0, rate48k); i < stepLength; ++i)
                ASSERT_EQ (audio.getSample (0, i), input.getSample (0, i)) << c.what << ": dry after the fade at sample " << i;

            EXPECT_EQ (bypass->getValue(), 1.0f) << c.what << ": the face shows the unit off";
        }
        else
        {
            constexpr int half = stepLength / 2;
            const auto measured = measure::toDb (hostkit::amplitudeAt (audio, 0, half, voiceHz, rate48k)
                                                 / hostkit::amplitudeAt (input, 0, half, voiceHz, rate48k));
            EXPECT_NEAR (measured, boosted, gainToleranceDb) << c.what << ": the EQ is back";
            EXPECT_EQ (bypass->getValue(), 0.0f) << c.what << ": the face shows the unit on";
        }
    }
}

// A session saved with the unit off (its "Bypass" On) opens with it off.
TEST_P (Hosted, stateSavedWithBypassOnRestoresBypassed)
{
    auto source = loadPrepared();
    auto target = loadPrepared();
    ASSERT_TRUE (source != nullptr && target != nullptr);

    hostkit::setNormalised (*ours (*source, "Voice"), hostkit::faderToNormalised ((float) boostDb));
    hostkit::setNormalised (*ours (*source, "Bypass"), 1.0f);
    auto blocks = hostkit::sine (voiceHz, rate48k, 4 * blockSize);
    hostkit::process (*source, blocks, blockSize);
    ASSERT_EQ (ours (*source, "Bypass")->getValue(), 1.0f) << what() << ": Bypass On before saving";

    hostkit::restoreState (*target, hostkit::saveState (*source));

    const auto input = hostkit::sine (voiceHz, rate48k, 12 * blockSize);
    auto audio = input;
    hostkit::process (*target, audio, blockSize);

    EXPECT_EQ (ours (*target, "Bypass")->getValue(), 1.0f) << what() << ": Bypass On after restoring and processing";
    EXPECT_NEAR (ours (*target, "Voice")->getValue(), hostkit::faderToNormalised ((float) boostDb), 1.0e-6f) << what() << ": the boost came back too";

    const int dryFrom = bypassDryFrom (0, rate48k);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = dryFrom; i < audio.getNumSamples(); ++i)
            ASSERT_EQ (audio.getSample (ch, i), input.getSample (ch, i)) << what() << ": untouched, channel " << ch << " sample " << i;
}

// A restored state reaches the audio and the host: after one block the
// host's parameters read the restored values (for LV2 they arrive as the
// plug-in's patch:Set messages on its notify port).
TEST_P (Hosted, stateSavedFromOneInstanceRestoresAnother)
{
    auto source = loadPrepared();
    auto target = loadPrepared();
    ASSERT_TRUE (source != nullptr && target != nullptr);

    const auto state = setAndSaveSomeSettings (*source);
    ASSERT_GT (state.getSize(), 0u) << what();

    hostkit::restoreState (*target, state);
    auto oneBlock = hostkit::sine (100.0, rate48k, blockSize);
    hostkit::process (*target, oneBlock, blockSize);

    for (const auto& name : ourNames)
        EXPECT_NEAR (ours (*target, name)->getValue(), ours (*source, name)->getValue(), 1.0e-6f)
            << what() << ": the host reads the restored " << name << " after one block";

    // Both now run the same settings: same input, same output.
    const auto [input, a, b] = throughBoth (*source, *target, 24000);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 12000; i < a.getNumSamples(); ++i)
            ASSERT_NEAR (b.getSample (ch, i), a.getSample (ch, i), 1.0e-6f) << what() << ": channel " << ch << " sample " << i;

    EXPECT_NE (a.getSample (0, 20000), input.getSample (0, 20000)) << what() << ": the settings do something";
}

// A state set between prepare and the first block (a host loading a session
// into a prepared plug-in) is heard from the first sample as if it had been
// set before prepare: bit for bit the same output, no glide in from flat.
TEST_P (Hosted, stateSetAfterPrepareSoundsAsIfSetBefore)
{
    auto source = loadPrepared();
    ASSERT_TRUE (source != nullptr);
    const auto state = setAndSaveSomeSettings (*source);

    auto before = load();
    ASSERT_TRUE (before != nullptr);
    hostkit::restoreState (*before, state);
    ASSERT_TRUE (hostkit::prepare (*before, rate48k, blockSize)) << what();

    auto after = loadPrepared();
    ASSERT_TRUE (after != nullptr);
    hostkit::restoreState (*after, state);

    const auto [input, a, b] = throughBoth (*before, *after, 8 * blockSize);

    for (int ch = 0; ch < 2; ++ch)
    {
        int differ = 0, first = -1;
        float largest = 0.0f;

        for (int i = 0; i < a.getNumSamples(); ++i)
            if (! (b.getSample (ch, i) == a.getSample (ch, i)))
            {
                first = differ++ == 0 ? i : first;
                largest = std::max (largest, std::abs (b.getSample (ch, i) - a.getSample (ch, i)));
            }

        EXPECT_EQ (differ, 0) << what() << ", channel " << ch << ": " << differ << " of " << a.getNumSamples()
                              << " samples differ from the state set before prepare (first at " << first << ", by up to " << largest << ")";
    }

    EXPECT_NE (a.getSample (0, 4 * blockSize), input.getSample (0, 4 * blockSize)) << what() << ": the settings do something";
}

// The editor opens in a window, takes a size and closes, as a host drives it.
TEST_P (Hosted, editorOpensAndCloses)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "no display (run under xvfb-run)";

    auto instance = loadPrepared();
    ASSERT_NE (instance, nullptr);

    {
        hostkit::EditorWindow window (*instance);
        ASSERT_TRUE (window.isOpen()) << what();
        hostkit::Session::pump (200);
        EXPECT_GT (window.getEditor()->getWidth(), 0) << what();
        EXPECT_GT (window.getEditor()->getHeight(), 0) << what();
        EXPECT_TRUE (window.getWindow()->isShowing()) << what();

        const auto resized = window.resize (window.getEditor()->getWidth() + 40, window.getEditor()->getHeight() + 30);
        EXPECT_FALSE (resized.isEmpty()) << what() << ": a size after the host's resize";
        EXPECT_TRUE (window.snapshot().isValid()) << what();

        window.close();
        EXPECT_FALSE (window.isOpen()) << what();
        EXPECT_EQ (instance->getActiveEditor(), nullptr) << what() << ": the instance knows its editor is gone";
    }

    hostkit::Session::pump (50);
    auto audio = hostkit::sine (voiceHz, rate48k, 4096);
    hostkit::process (*instance, audio, blockSize);  // still runs after the editor closed
}

INSTANTIATE_TEST_SUITE_P (BuiltBundles, Hosted, ::testing::Values (Format::vst3, Format::lv2), hosttest::formatTestName);
}
