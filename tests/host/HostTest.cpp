// The built VST3 and LV2 bundles as a host sees them, through JUCE's own
// hosting: identity, parameters, layouts, audio with a fader raised, the
// stereo modes and bypass, state carried between instances, and the editor.

#include <gtest/gtest.h>

#include "DspMeasure.h"
#include "HostTestSupport.h"

namespace
{
using hostkit::Format;

using dsptest::gainToleranceDb;
using dsptest::voiceHz;
using hosttest::blockSize;
using hosttest::ours;
using hosttest::ourParameters;
using hosttest::rate48k;

const juce::StringArray ourNames { "Weight", "Body", "Box", "Voice", "Bite", "Air", "Stereo", "Bypass" };

class Hosted : public hosttest::BundleTest
{
protected:
    std::unique_ptr<juce::AudioPluginInstance> loadPrepared() { return BundleTest::loadPrepared ({}, "stereo to stereo"); }
};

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

TEST_P (Hosted, bypassPassesTheSignalUntouched)
{
    auto instance = loadPrepared();
    ASSERT_NE (instance, nullptr);
    hostkit::setNormalised (*ours (*instance, "Air"), 1.0f);
    // The host's own bypass switch: the "bypass" parameter for VST3, the
    // "enabled" port for LV2 (JUCE's LV2 client drives the parameter from it).
    auto* hostBypass = instance->getBypassParameter();
    ASSERT_NE (hostBypass, nullptr);
    hostkit::setNormalised (*hostBypass, 1.0f);

    auto audio = hostkit::sine (10000.0, rate48k, 9600);
    const auto input = audio;
    hostkit::process (*instance, audio, blockSize);

    const int afterFade = 2 * 960;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = afterFade; i < audio.getNumSamples(); ++i)
            ASSERT_EQ (audio.getSample (ch, i), input.getSample (ch, i)) << what() << ": channel " << ch << " sample " << i;
}

TEST_P (Hosted, stateSavedFromOneInstanceRestoresAnother)
{
    auto source = loadPrepared();
    auto target = loadPrepared();
    ASSERT_TRUE (source != nullptr && target != nullptr);

    hostkit::setNormalised (*ours (*source, "Weight"), hostkit::faderToNormalised (-1.5f));
    hostkit::setNormalised (*ours (*source, "Voice"), hostkit::faderToNormalised (2.5f));
    hostkit::setNormalised (*ours (*source, "Air"), hostkit::faderToNormalised (3.0f));
    hostkit::setNormalised (*ours (*source, "Stereo"), 1.0f);

    auto warmUp = hostkit::sine (100.0, rate48k, blockSize);
    hostkit::process (*source, warmUp, blockSize);  // LV2 parameters reach the plug-in with a block
    const auto state = hostkit::saveState (*source);
    ASSERT_GT (state.getSize(), 0u) << what();

    hostkit::restoreState (*target, state);

    // Both now run the same settings: same input, same output.
    auto a = hostkit::sine (3000.0, rate48k, 24000), b = a;
    a.applyGain (1, 0, a.getNumSamples(), 0.3f);
    b.applyGain (1, 0, b.getNumSamples(), 0.3f);
    const auto input = a;
    hostkit::process (*source, a, blockSize);
    hostkit::process (*target, b, blockSize);
    hostkit::Session::pump (50);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 12000; i < a.getNumSamples(); ++i)
            ASSERT_NEAR (b.getSample (ch, i), a.getSample (ch, i), 1.0e-6f) << what() << ": channel " << ch << " sample " << i;

    EXPECT_NE (a.getSample (0, 20000), input.getSample (0, 20000)) << what() << ": the settings do something";

    for (const auto& name : { "Weight", "Voice", "Air", "Stereo" })
        EXPECT_NEAR (ours (*target, name)->getValue(), ours (*source, name)->getValue(), 1.0e-6f) << what() << ": " << name;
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
