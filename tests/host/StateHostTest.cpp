// Saved states from anywhere handed to the VST3 bundle through JUCE's VST3
// hosting (the component's setState, as a host restoring a session): every
// restore returns, the output stays finite, and the values are the old ones
// or the valid new ones.

#include "HostTestSupport.h"
#include "StateBlocks.h"

#include <cmath>
#include <cstring>
#include <iostream>
#include <random>

namespace
{
using namespace hosttest;
using Bytes = stateblocks::Bytes;

// The plug-in's own parameters' normalised values, after one block of noise;
// `finite` says whether every sample of its output was.
std::vector<float> valuesAfterABlock (juce::AudioPluginInstance& instance, bool& finite)
{
    const auto noise = measure::noise (blockSize, 5u);
    juce::AudioBuffer<float> block (2, blockSize);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            block.setSample (ch, i, noise[(std::size_t) i]);

    hostkit::process (instance, block, blockSize);
    finite = true;

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            finite = finite && std::isfinite (block.getSample (ch, i));

    std::vector<float> values;
    for (auto* param : ourParameters (instance))
        values.push_back (param->getValue());

    return values;
}

// JUCE's VST3 hosting saves the component's state as base64 in its own XML;
// these take the component's bytes out and put others in.
Bytes componentStateOf (const juce::MemoryBlock& hostState)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    juce::MemoryBlock component;

    if (xml == nullptr || xml->getChildByName ("IComponent") == nullptr
        || ! component.fromBase64Encoding (xml->getChildByName ("IComponent")->getAllSubText()))
        throw std::runtime_error ("no component state in JUCE's hosted state");

    const auto* bytes = static_cast<const std::uint8_t*> (component.getData());
    return { bytes, bytes + component.getSize() };
}

juce::MemoryBlock withComponentState (const juce::MemoryBlock& hostState, const Bytes& component)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    auto* element = xml->getChildByName ("IComponent");
    element->deleteAllTextElements();
    element->addTextElement (juce::MemoryBlock (component.data(), component.size()).toBase64Encoding());
    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*xml, result);
    return result;
}

// The wrapper's tail after the plug-in's own bytes: a 64-bit zero, the
// private data (none: the plug-in has its own bypass), the private data's
// 64-bit size, then "JUCEPrivateData".
constexpr std::size_t tailBytes = 8 + 8 + 15;

Bytes withTail (Bytes block, std::uint64_t privateDataSize)
{
    block.insert (block.end(), 8, 0);

    for (int shift = 0; shift < 64; shift += 8)
        block.push_back ((std::uint8_t) ((privateDataSize >> shift) & 0xff));

    const std::string magic = "JUCEPrivateData";
    block.insert (block.end(), magic.begin(), magic.end());
    return block;
}

// A tail whose size makes the wrapper's subtraction wrap to a state `extra`
// bytes longer than the plug-in's, with the header's text length enlarged
// to match, so that only the size handed over says where the state ends.
Bytes tailClaimingMore (const Bytes& block, std::uint32_t extra)
{
    auto lying = block;
    const auto claimed = (std::uint32_t) (block.size() + extra - 8);
    std::memcpy (lying.data() + 4, &claimed, 4);  // little-endian, as the machine is
    return withTail (lying, (std::uint64_t) (0x100000000ull - extra));
}

Bytes withText (const Bytes& component, std::string (*change) (const std::string&))
{
    const Bytes block (component.begin(), component.end() - (long) tailBytes);
    return withTail (stateblocks::binaryXml (change (stateblocks::textOf (block))), 0);
}

std::unique_ptr<juce::AudioPluginInstance> load()
{
    juce::String error;
    auto instance = session().load (hostkit::Format::vst3, identifierFor (hostkit::Format::vst3), rate48k, blockSize, error);

    if (instance == nullptr || ! hostkit::prepare (*instance, rate48k, blockSize))
        throw std::runtime_error ("could not load and prepare the VST3 bundle: " + error.toStdString());

    return instance;
}

void set (juce::AudioPluginInstance& instance, float fader, float stereo, float bypass)
{
    for (const auto& name : { "Weight", "Body", "Box", "Voice", "Bite", "Air" })
        hostkit::setNormalised (*ours (instance, name), hostkit::faderToNormalised (fader));

    hostkit::setNormalised (*ours (instance, "Stereo"), stereo);
    hostkit::setNormalised (*ours (instance, "Bypass"), bypass);
}

enum class Outcome
{
    applied,
    kept
};

struct Row
{
    std::string what;
    Bytes component;
    Outcome outcome;
};
}

TEST (HostedState, vst3StatesFromAnywhereReturnWithTheOldOrTheValidNewValues)
{
    bool finite = true;
    auto source = load();
    set (*source, 2.5f, 1.0f, 1.0f);
    const auto saved = valuesAfterABlock (*source, finite);
    const auto hostState = hostkit::saveState (*source);
    const auto honest = componentStateOf (hostState);
    ASSERT_GT (honest.size(), tailBytes);
    const Bytes block (honest.begin(), honest.end() - (long) tailBytes);
    ASSERT_EQ (withTail (block, 0), honest) << "the wrapper's tail is as JUCE 7.0.5 writes it";

    const std::vector<Row> rows {
        { "the saved state", honest, Outcome::applied },
        { "the plug-in's bytes without the wrapper's tail", block, Outcome::applied },
        { "XML text whose last byte is a UTF-8 lead byte", withText (honest, [] (const std::string& t) { return stateblocks::withLeadByteLast (t); }), Outcome::kept },
        { "30,000 nested elements in the state", withText (honest, [] (const std::string& t) { return stateblocks::withNestedElements (t, 30000); }), Outcome::kept },
        { "10,000 nested elements in the state", withText (honest, [] (const std::string& t) { return stateblocks::withNestedElements (t, 10000); }), Outcome::kept },
        { "a private-data size one more than the state holds", withTail (block, block.size() + 1), Outcome::applied },
        { "a private-data size claiming 65,000 bytes past the data", tailClaimingMore (block, 65000), Outcome::kept },
        { "a private-data size claiming 2 GB past the data", tailClaimingMore (block, 0x7fffffffu - (std::uint32_t) block.size()), Outcome::kept },
    };

    for (const auto& row : rows)
    {
        auto target = load();
        set (*target, -1.5f, 0.5f, 0.0f);
        const auto old = valuesAfterABlock (*target, finite);
        ASSERT_NE (old, saved) << "every parameter differs between the old values and the saved ones";

        hostkit::restoreState (*target, withComponentState (hostState, row.component));
        const auto after = valuesAfterABlock (*target, finite);

        EXPECT_TRUE (finite) << row.what << ": the output stays finite";
        EXPECT_EQ (after, row.outcome == Outcome::applied ? saved : old)
            << row.what << (row.outcome == Outcome::applied ? ": the saved values" : ": the old values");
    }
}

// Seeded single-byte changes of the component's state and every truncation of
// it, each restored over the old values through the wrapper's setState. None
// may end the process or draw a sanitizer report; each keeps the old values
// or applies ones whose next save restores alike into a fresh instance.
TEST (HostedState, mutatedVst3StatesAreKeptOrApplied)
{
    bool finite = true;
    auto source = load();
    set (*source, 2.5f, 1.0f, 1.0f);
    valuesAfterABlock (*source, finite);
    const auto hostState = hostkit::saveState (*source);
    const auto honest = componentStateOf (hostState);

    std::vector<Bytes> mutations;
    std::mt19937 rng (20261213u);

    for (int i = 0; i < 1500; ++i)
    {
        auto changed = honest;
        auto& byte = changed[rng() % changed.size()];
        byte = (std::uint8_t) (byte + 1 + rng() % 255);
        mutations.push_back (std::move (changed));
    }

    for (std::size_t length = 0; length < honest.size(); ++length)
        mutations.emplace_back (honest.begin(), honest.begin() + (long) length);

    auto target = load();
    auto second = load();
    int applied = 0, kept = 0, other = 0;

    for (std::size_t i = 0; i < mutations.size(); ++i)
    {
        set (*target, -1.5f, 0.5f, 0.0f);
        const auto old = valuesAfterABlock (*target, finite);
        hostkit::restoreState (*target, withComponentState (hostState, mutations[i]));
        const auto after = valuesAfterABlock (*target, finite);

        std::string fault;

        if (! finite)
            fault = "a non-finite output";
        else if (after != old)
        {
            hostkit::restoreState (*second, hostkit::saveState (*target));

            if (valuesAfterABlock (*second, finite) != after)
                fault = "a save that does not restore alike";
        }

        if (! fault.empty())
        {
            ADD_FAILURE() << "mutation " << i << ": " << fault;
            ++other;
        }
        else if (after == old)
            ++kept;
        else
            ++applied;
    }

    std::cout << mutations.size() << " mutated VST3 states: applied " << applied << ", kept " << kept << ", other " << other << '\n';
    EXPECT_EQ (other, 0);
}
