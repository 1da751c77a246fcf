// The built LV2 bundle through lilv: found by its URI, its band gains, the
// host's "enabled" port and the "Bypass" messages it brings, the first
// blocks after activation, patch:Get and saved state, all as an LV2 host
// that is not JUCE sees them.

#include "DspMeasure.h"
#include "LilvHost.h"
#include "ToneEngine.h"

#include <gtest/gtest.h>
#include <lv2/core/lv2.h>

#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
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

constexpr int activationBlock = 480;  // 10 ms at 48 kHz

std::unique_ptr<lilvhost::Instance> loadForActivation (lilvhost::Instance::Activation activation)
{
    return std::make_unique<lilvhost::Instance> (pluginUri, rate48k, activationBlock, activation);
}

std::vector<float> scaled (std::vector<float> s, float gain)
{
    for (auto& v : s)
        v *= gain;

    return s;
}

// Where two signals differ: how many samples, the first, and by how much at most.
struct Difference
{
    std::size_t count = 0, first = 0;
    float largest = 0.0f;
};

Difference difference (const std::vector<float>& a, const std::vector<float>& b)
{
    Difference d;

    for (std::size_t i = 0; i < std::min (a.size(), b.size()); ++i)
        if (! (a[i] == b[i]))
        {
            d.first = d.count++ == 0 ? i : d.first;
            d.largest = std::max (d.largest, std::abs (a[i] - b[i]));
        }

    return d;
}

// The gain at voiceHz of each activation block in dB, "+0.39 +1.14 ..." (a
// block holds 12 whole periods).
std::string blockGains (const std::vector<float>& in, const std::vector<float>& out)
{
    std::ostringstream text;
    text << std::showpos << std::fixed << std::setprecision (2);

    for (std::size_t start = 0; start + activationBlock <= in.size(); start += activationBlock)
    {
        const auto end = start + activationBlock;
        text << measure::toDb (measure::amplitudeAt (out, start, end, voiceHz, rate48k) / measure::amplitudeAt (in, start, end, voiceHz, rate48k))
             << ' ';
    }

    return text.str();
}

// The tone engine prepared with these faders (stereo "Both", no bypass) and
// run over the input: the plug-in's output from a session holding them.
std::vector<std::vector<float>> engineOutput (std::vector<float> left, std::vector<float> right, const velmora::Gains& faders)
{
    velmora::Engine engine;
    engine.prepare (rate48k, true, faders, velmora::Stereo::both, 0.0);
    engine.process (left.data(), right.data(), (std::int32_t) left.size());
    return { left, right };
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

// The first blocks after activation, at 48 kHz in 480-frame blocks as the
// hosts we met run: whatever was set before the first block (a restored
// state, before or after activate, or a patch:Set with that block) is heard
// from sample 0 as saved. With the "enabled" port at 0 the audio passes
// unmodified from sample 0; at 1 it is, bit for bit, the tone engine
// prepared with those settings (no glide in from flat). Voice +3 dB, the
// right channel at half the left's level so that mid and side both carry it.
TEST (LilvHost, firstBlockAfterActivationSoundsAsSet)
{
    enum class Set { stateBeforeActivate, stateAfterActivate, patchSetWithFirstBlock };
    const auto in = measure::sine (voiceHz, rate48k, 12 * activationBlock);
    const auto right = scaled (in, 0.5f);
    const velmora::Gains flat {};

    const struct
    {
        const char* what;
        Set set;
        velmora::Gains faders;
        bool bypassOn;
        float port;
    } cases[] = {
        { "port 0, flat state restored before activate", Set::stateBeforeActivate, flat, false, 0.0f },
        { "port 0, flat state restored after activate", Set::stateAfterActivate, flat, false, 0.0f },
        { "port 0, Voice state restored before activate", Set::stateBeforeActivate, voiceBoost(), false, 0.0f },
        { "port 0, Voice state restored after activate", Set::stateAfterActivate, voiceBoost(), false, 0.0f },
        { "port 0, Voice by patch:Set", Set::patchSetWithFirstBlock, voiceBoost(), false, 0.0f },
        { "port 1, Voice state restored before activate", Set::stateBeforeActivate, voiceBoost(), false, 1.0f },
        { "port 1, Voice state restored after activate", Set::stateAfterActivate, voiceBoost(), false, 1.0f },
        { "port 1, Voice by patch:Set", Set::patchSetWithFirstBlock, voiceBoost(), false, 1.0f },
        { "port 1, Voice state with \"Bypass\" On restored before activate", Set::stateBeforeActivate, voiceBoost(), true, 1.0f },
        { "port 1, Voice state with \"Bypass\" On restored after activate", Set::stateAfterActivate, voiceBoost(), true, 1.0f },
    };

    for (const auto& c : cases)
    {
        const auto sendSettings = [&] (lilvhost::Instance& instance)
        {
            for (std::size_t band = 0; band < c.faders.size(); ++band)
                instance.patchSet (parameter (parameterIds[band]), (float) c.faders[band]);

            instance.patchSet (parameter ("bypass"), c.bypassOn ? 1.0f : 0.0f);
        };

        auto instance = loadForActivation (lilvhost::Instance::Activation::later);

        if (c.set == Set::patchSetWithFirstBlock)
        {
            instance->activate();
            sendSettings (*instance);
        }
        else
        {
            auto source = loadForActivation (lilvhost::Instance::Activation::now);
            sendSettings (*source);
            source->process (in, in);
            const auto saved = source->saveState();

            if (c.set == Set::stateAfterActivate)
                instance->activate();

            instance->restoreState (saved);

            if (c.set == Set::stateBeforeActivate)
                instance->activate();
        }

        instance->setControlPort ("enabled", c.port);  // after the state, which carries the port's saved value
        const auto out = instance->process (in, right);
        const bool dry = c.port <= 0.0f || c.bypassOn;
        const auto expected = dry ? std::vector<std::vector<float>> { in, right } : engineOutput (in, right, c.faders);

        for (std::size_t ch = 0; ch < 2; ++ch)
        {
            const auto d = difference (out[ch], expected[ch]);
            EXPECT_EQ (d.count, 0u) << c.what << ", channel " << ch << ": " << d.count << " of " << in.size() << " samples differ from "
                                    << (dry ? "the input" : "the engine prepared with the settings") << " (first at " << d.first
                                    << ", by up to " << d.largest << "); gain per block: " << blockGains (ch == 0 ? in : right, out[ch]);
        }
    }
}

// Deactivated and activated again (a host's deactivate switch), the plug-in
// keeps nothing of what it ran before: silence in is silence out, from the
// first sample, where the filters would otherwise ring on.
TEST (LilvHost, activateAgainForgetsWhatRanBefore)
{
    auto instance = loadForActivation (lilvhost::Instance::Activation::now);
    instance->patchSet (parameter ("voice"), (float) boostDb);
    const auto tone = measure::sine (voiceHz, rate48k, 6 * activationBlock, 0.5);
    instance->process (tone, scaled (tone, -0.5f));

    instance->deactivate();
    instance->activate();

    const std::vector<float> silence ((std::size_t) (6 * activationBlock), 0.0f);
    const auto out = instance->process (silence, silence);

    for (std::size_t ch = 0; ch < 2; ++ch)
    {
        const auto d = difference (out[ch], silence);
        EXPECT_EQ (d.count, 0u) << "channel " << ch << ": " << d.count << " non-zero samples after activate (first at " << d.first
                                << ", up to " << d.largest << ")";
    }
}

// The "Bypass" messages on the notify port as the "enabled" port moves:
// exactly one (On) as it falls to zero with "Bypass" Off, none when "Bypass"
// is already On, one (Off) as it rises again, and none in the blocks
// between or while it stays above zero. A message a block would flood the
// host's event stream for as long as the unit is switched off.
TEST (LilvHost, enabledPortSendsBypassOnlyWhenItMoves)
{
    struct Step
    {
        float port;
        std::optional<float> bypassSet;  // a host's patch:Set with the step's first block
        int blocks;
        std::vector<float> sentInFirstBlock;  // "Bypass" values on the notify port; none in the others
    };

    const struct
    {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        { "enabled throughout", { { 1.0f, {}, 8, {} } } },
        { "falls to zero, then rises", { { 1.0f, {}, 2, {} }, { 0.0f, {}, 8, { 1.0f } }, { 1.0f, {}, 8, { 0.0f } } } },
        { "zero from the first block, then 0.3", { { 0.0f, {}, 8, { 1.0f } }, { 0.3f, {}, 8, { 0.0f } } } },
        { "below zero, then rises", { { 1.0f, {}, 2, {} }, { -1.0f, {}, 8, { 1.0f } }, { 1.0f, {}, 8, { 0.0f } } } },
        { "\"Bypass\" On as it falls", { { 1.0f, 1.0f, 2, {} }, { 0.0f, {}, 8, {} }, { 1.0f, {}, 8, { 0.0f } } } },
        { "\"Bypass\" switched while enabled", { { 1.0f, 1.0f, 4, {} }, { 1.0f, 0.0f, 4, {} } } },
    };

    const auto block = measure::sine (voiceHz, rate48k, activationBlock);

    for (const auto& c : cases)
    {
        auto instance = loadForActivation (lilvhost::Instance::Activation::now);
        instance->patchSet (parameter ("voice"), (float) boostDb);

        for (std::size_t s = 0; s < c.steps.size(); ++s)
        {
            const auto& step = c.steps[s];
            instance->setControlPort ("enabled", step.port);

            if (step.bypassSet)
                instance->patchSet (parameter ("bypass"), *step.bypassSet);

            std::vector<std::vector<float>> sent;

            for (int b = 0; b < step.blocks; ++b)
            {
                instance->process (block, block);
                sent.emplace_back();

                for (const auto& n : instance->takeNotified())
                    if (n.property == parameter ("bypass"))
                        sent.back().push_back (n.value);
            }

            std::vector<std::vector<float>> expected ((std::size_t) step.blocks);
            expected.front() = step.sentInFirstBlock;
            std::ostringstream perBlock;

            for (const auto& values : sent)
                perBlock << ' ' << values.size();

            EXPECT_EQ (sent, expected) << c.what << ", step " << s << " (port " << step.port
                                       << "): \"Bypass\" messages per block:" << perBlock.str();
        }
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
