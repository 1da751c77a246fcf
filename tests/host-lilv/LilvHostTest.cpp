// The built LV2 bundle through lilv: found by its URI, its band gains, the
// host's "enabled" port, patch:Get and saved state, all as an LV2 host that
// is not JUCE sees them.

#include "DspMeasure.h"
#include "LilvHost.h"

#include <gtest/gtest.h>
#include <lv2/core/lv2.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <tuple>

namespace
{
using namespace dsptest;

const std::string pluginUri = VELMORA_LV2_URI;
constexpr int blockSize = 512;
constexpr int stepSamples = 12000;  // 0.25 s: every glide and fade long done
constexpr double gainTolerance = 1.0e-3;  // dB: "+3.000 dB"

// A parameter's URI, as the bundle's description names it.
std::string parameter (const std::string& id) { return pluginUri + ":" + id; }

const std::vector<std::string> parameterIds { "weight", "body", "box", "voice", "bite", "air", "stereo", "bypass" };

std::unique_ptr<lilvhost::Instance> load()
{
    return std::make_unique<lilvhost::Instance> (pluginUri, rate48k, blockSize);
}

// The level at voiceHz of the second half of `out` against that of `in`.
double gainDb (const std::vector<float>& in, const std::vector<float>& out)
{
    return measure::gainDb (in, out, in.size() / 2, voiceHz, rate48k);
}

// What the instance answers to a patch:Get for every parameter, by id.
std::map<std::string, float> valuesOf (lilvhost::Instance& instance)
{
    instance.takeNotified();
    instance.patchGet (std::nullopt, std::nullopt);
    const auto silence = std::vector<float> (blockSize, 0.0f);
    instance.process (silence, silence);

    std::map<std::string, float> values;
    for (const auto& n : instance.takeNotified())
        values[n.property.substr (pluginUri.size() + 1)] = n.value;

    return values;
}
}

TEST (LilvHost, findsThePluginByItsUriAndSuppliesEveryFeatureItRequires)
{
    const auto* plugin = lilvhost::World::get().plugin (pluginUri);
    ASSERT_NE (plugin, nullptr) << pluginUri << " is not on LV2_PATH";
    EXPECT_TRUE (lilv_plugin_verify (plugin)) << "lilv finds the description incomplete";

    const auto supplied = lilvhost::Instance::suppliedFeatures();
    LilvNodes* required = lilv_plugin_get_required_features (plugin);
    int count = 0;

    LILV_FOREACH (nodes, it, required)
    {
        const std::string feature = lilv_node_as_uri (lilv_nodes_get (required, it));
        EXPECT_NE (std::find (supplied.begin(), supplied.end(), feature), supplied.end()) << "required but not supplied: " << feature;
        ++count;
    }

    lilv_nodes_free (required);
    EXPECT_GT (count, 0) << "the bundle names the features it needs";
    EXPECT_NO_THROW (load()) << "lilv instantiates the plug-in with what this host supplies";
}

// Voice at the top by a patch:Set on the control port, as a host's generic
// controls and automation send it.
TEST (LilvHost, voiceRaisedByPatchSetMeasuresItsDesignedGain)
{
    auto instance = load();
    instance->patchSet (parameter ("voice"), (float) boostDb);
    const auto in = measure::sine (voiceHz, rate48k, 2 * stepSamples);
    const auto out = instance->process (in, in);

    const auto expected = measure::chainDb (voiceBoost(), voiceHz, rate48k);
    EXPECT_NEAR (gainDb (in, out[0]), expected, gainTolerance) << "left, Voice +3 dB at " << voiceHz << " Hz";
    EXPECT_NEAR (gainDb (in, out[1]), expected, gainTolerance) << "right, Voice +3 dB at " << voiceHz << " Hz";
}

// LV2's "enabled" port: above zero processes, zero or below passes the audio
// unmodified whatever "Bypass" says. While it reads disabled, "Bypass" shows
// On; a rise above zero turns it Off; while enabled, "Bypass" rules. Each
// step runs 0.25 s of a steady tone with Voice at the top; the last step's
// output is either bit-dry once the 20 ms fade is over, or carries the boost.
TEST (LilvHost, enabledPortBypassesWhateverBypassSays)
{
    struct Step
    {
        enum Kind { port, bypass, restoreIntoFresh } kind;
        float value = 0.0f;
    };

    const auto port = [] (float v) { return Step { Step::port, v }; };
    const auto bypass = [] (bool on) { return Step { Step::bypass, on ? 1.0f : 0.0f }; };
    const Step restoreIntoFresh { Step::restoreIntoFresh };

    const struct
    {
        const char* what;
        std::vector<Step> steps;
        bool dry, bypassShown;
    } cases[] = {
        { "disabled, then \"Bypass\" Off", { port (0.0f), bypass (false) }, true, true },
        { "disabled, then enabled", { port (0.0f), port (1.0f) }, false, false },
        { "enabled, then \"Bypass\" On", { port (1.0f), bypass (true) }, true, true },
        { "\"Bypass\" On, then disabled", { bypass (true), port (0.0f) }, true, true },
        { "\"Bypass\" On, disabled, then enabled", { bypass (true), port (0.0f), port (1.0f) }, false, false },
        { "port at 0.3", { port (0.3f) }, false, false },
        { "port below zero", { port (-1.0f) }, true, true },
        { "state saved with \"Bypass\" On, restored with the port at 1", { bypass (true), restoreIntoFresh }, true, true },
        { "state saved with \"Bypass\" Off, restored with the port at 1", { restoreIntoFresh }, false, false },
    };

    const auto in = measure::sine (voiceHz, rate48k, stepSamples);
    const auto expectedDb = measure::chainDb (voiceBoost(), voiceHz, rate48k);

    for (const auto& c : cases)
    {
        auto instance = load();
        instance->patchSet (parameter ("voice"), (float) boostDb);
        std::vector<std::vector<float>> out;

        for (const auto& step : c.steps)
        {
            switch (step.kind)
            {
                case Step::port: instance->setControlPort ("enabled", step.value); break;
                case Step::bypass: instance->patchSet (parameter ("bypass"), step.value); break;
                case Step::restoreIntoFresh:
                {
                    instance->process (in, in);
                    const auto saved = instance->saveState();
                    instance = load();
                    instance->restoreState (saved);
                    instance->setControlPort ("enabled", 1.0f);
                    break;
                }
            }

            out = instance->process (in, in);
        }

        if (c.dry)
        {
            for (std::size_t ch = 0; ch < 2; ++ch)
            {
                auto first = (std::size_t) bypassDryFrom (0, rate48k);
                while (first < in.size() && out[ch][first] == in[first])
                    ++first;

                EXPECT_EQ (first, in.size()) << c.what << ": channel " << ch << " is not dry after the fade at sample " << first
                                             << " (" << gainDb (in, out[ch]) << " dB at " << voiceHz << " Hz)";
            }
        }
        else
        {
            EXPECT_NEAR (gainDb (in, out[0]), expectedDb, gainTolerance) << c.what << ": processing";
        }

        EXPECT_EQ (valuesOf (*instance)["bypass"], c.bypassShown ? 1.0f : 0.0f) << c.what << ": \"Bypass\" as the host is told";
    }
}

// LV2 asks for a click-free move between enabled and disabled: the port
// going to zero and back crossfades over 20 ms between the processed signal
// (a second instance left enabled) and the input, sample by sample.
TEST (LilvHost, enabledPortMovesThroughTheCrossfade)
{
    constexpr int disabledAt = 8 * blockSize, enabledAt = 16 * blockSize, length = 24 * blockSize;
    const auto in = measure::sine (voiceHz, rate48k, length);
    auto instance = load();
    auto reference = load();

    for (auto* i : { instance.get(), reference.get() })
        i->patchSet (parameter ("voice"), (float) boostDb);

    const auto wet = reference->process (in, in);
    std::vector<float> out;

    for (const auto& [from, to, port] : { std::tuple { 0, disabledAt, 1.0f }, { disabledAt, enabledAt, 0.0f }, { enabledAt, length, 1.0f } })
    {
        instance->setControlPort ("enabled", port);
        const std::vector<float> part (in.begin() + from, in.begin() + to);
        const auto processed = instance->process (part, part);
        out.insert (out.end(), processed[0].begin(), processed[0].end());
    }

    for (int i = 0; i < length; ++i)
    {
        const auto mix = bypassMixAt (i, disabledAt, enabledAt, rate48k);
        ASSERT_NEAR (out[(std::size_t) i], crossfaded (wet[0][(std::size_t) i], in[(std::size_t) i], mix), crossfadeTolerance)
            << "sample " << i << ", mix " << mix;
    }
}

// A host's patch:Get is answered in the next block with a patch:Set per
// parameter asked for, carrying the current value.
TEST (LilvHost, patchGetIsAnsweredWithTheCurrentValues)
{
    const std::map<std::string, float> set { { "weight", -1.5f }, { "voice", 3.0f }, { "stereo", 2.0f } };
    const auto valueOf = [&] (const std::string& id) { return set.count (id) != 0 ? set.at (id) : 0.0f; };
    const std::vector<std::string> none, voiceOnly { "voice" };

    const struct
    {
        const char* what;
        std::optional<std::string> subject, property;
        const std::vector<std::string>& answered;
    } cases[] = {
        { "no subject, no property", std::nullopt, std::nullopt, parameterIds },
        { "the plug-in as subject", pluginUri, std::nullopt, parameterIds },
        { "one property", std::nullopt, parameter ("voice"), voiceOnly },
        { "another subject", std::string ("urn:example:another-plugin"), std::nullopt, none },
    };

    for (const auto& c : cases)
    {
        auto instance = load();
        for (const auto& [id, value] : set)
            instance->patchSet (parameter (id), value);

        const auto silence = std::vector<float> (blockSize, 0.0f);
        instance->process (silence, silence);
        EXPECT_TRUE (instance->takeNotified().empty()) << c.what << ": values the host set are not echoed";

        instance->patchGet (c.subject, c.property);
        instance->process (silence, silence);
        const auto answer = instance->takeNotified();

        ASSERT_EQ (answer.size(), c.answered.size()) << c.what << ": one patch:Set per parameter asked for";
        for (std::size_t i = 0; i < answer.size(); ++i)
        {
            const auto& id = c.answered[i];
            EXPECT_EQ (answer[i].property, parameter (id)) << c.what;
            EXPECT_NEAR (answer[i].value, valueOf (id), 1.0e-5f) << c.what << ": " << id;
        }
    }
}

// A state saved from one instance and restored into a fresh one gives the
// same values, and the same output, bit for bit, as a fresh instance that
// was sent those values.
TEST (LilvHost, stateRestoresIntoAFreshInstanceBitForBit)
{
    const std::map<std::string, float> set { { "weight", -2.0f }, { "voice", 3.0f }, { "air", 1.5f }, { "stereo", 1.0f } };
    const auto in = measure::noise (stepSamples, 7u);

    auto source = load();
    for (const auto& [id, value] : set)
        source->patchSet (parameter (id), value);
    source->process (in, in);
    const auto saved = source->saveState();
    const auto sourceValues = valuesOf (*source);

    auto restored = load();
    restored->restoreState (saved);
    EXPECT_EQ (valuesOf (*restored), sourceValues) << "the restored instance holds the saved values";

    auto restoredFresh = load();
    restoredFresh->restoreState (saved);
    auto reference = load();
    for (const auto& [id, value] : set)
        reference->patchSet (parameter (id), value);

    const auto a = restoredFresh->process (in, in);
    const auto b = reference->process (in, in);

    for (int ch = 0; ch < 2; ++ch)
        for (std::size_t i = 0; i < in.size(); ++i)
            ASSERT_EQ (a[(std::size_t) ch][i], b[(std::size_t) ch][i]) << "channel " << ch << " sample " << i;
}

// The process's own LV2_PATH: a link to the built bundle, then /usr/lib/lv2 for
// the core vocabularies, so an installed copy is never the one tested.
int main (int argc, char** argv)
{
    namespace fs = std::filesystem;
    const fs::path dir = VELMORA_LILV_LV2_DIR;
    const fs::path bundle = VELMORA_LV2_BUNDLE;
    fs::create_directories (dir);
    const auto link = dir / bundle.filename();
    std::error_code error;

    // Test processes start side by side: whichever makes the link, it is the same.
    if (fs::read_symlink (link, error) != bundle)
    {
        fs::remove (link, error);
        fs::create_directory_symlink (bundle, link, error);
    }

    if (! fs::equivalent (link, bundle, error))
    {
        std::cerr << "could not link " << bundle << " into " << dir << '\n';
        return 1;
    }

    setenv ("LV2_PATH", (dir.string() + ":/usr/lib/lv2").c_str(), 1);

    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
