// The built bundles on a host's threads at once: audio blocks on an audio
// thread of their own, parameter automation from another, while the editor
// animates and follows on the message thread. In a thread-sanitizer build
// this is where unsynchronised sharing between them shows; in every build the
// audio keeps flowing, the editor survives it, and once the automation has
// stopped and the gains have glided there, what the audio thread hears is the
// response of the settings the automation left.

#include <gtest/gtest.h>

#include "HostTestSupport.h"

#include <array>
#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

namespace
{
using hostkit::Format;

using dsptest::gainToleranceDb;
using hosttest::blockSize;
using hosttest::ours;
using hosttest::rate48k;

// Blocks and automation steps to run, and how long the message loop runs
// beside them at least: the editor's 60 Hz animation reads what the audio
// thread publishes a few dozen times.
constexpr int blocksToRun = 400;
constexpr int automationSteps = blocksToRun;
constexpr int messageLoopMs = 600;

// The automation thread's nap while it waits for the next block, rather than
// spinning beside the threads it waits for.
constexpr std::chrono::microseconds automationPoll { 200 };

// Where the automation leaves the plug-in: faders at values the steps before
// never take (they move in tenths of the range), Both, and the unit on.
constexpr std::array<double, velmora::numBands> finalFadersDb { 2.0, -2.75, 1.25, 2.5, -1.75, -0.5 };
const std::array<const char*, velmora::numBands> faderNames { "Weight", "Body", "Box", "Voice", "Bite", "Air" };
constexpr float stereoBoth = 0.0f, bypassOff = 0.0f;

// Test tones: whole periods in every block (multiples of 48000 / 512 = 93.75
// Hz), so the one block of input loops without a seam and each tone is
// measured apart from the others. One near each band but the 40 Hz shelf,
// which the lowest tone hears on its slope.
constexpr std::array<int, 5> toneBins { 1, 4, 13, 43, 128 };  // 93.75 Hz, 375 Hz, 1218.75 Hz, 4031.25 Hz, 12 kHz
constexpr float toneAmplitude = 0.1f;                          // five tones and the boosts stay below full scale

double toneHz (int bin) { return bin * rate48k / blockSize; }

// What the audio thread keeps after the automation has stopped: the glides
// (40 ms) and the sections' ringing die out in the first blocks, the rest is
// measured.
constexpr int settleBlocks = 24;   // 256 ms
constexpr int measureBlocks = 96;  // 1.02 s, whole periods of every tone

using HostThreads = hosttest::BundleEditorTest;

TEST_P (HostThreads, audioAutomationAndEditorEachOnTheirOwnThread)
{
    auto instance = loadPrepared (what(), what());
    ASSERT_NE (instance, nullptr);

    const auto params = hosttest::ourParameters (*instance);
    ASSERT_FALSE (params.isEmpty()) << what();

    std::array<std::pair<juce::AudioProcessorParameter*, float>, velmora::numBands + 2> finalSettings {};

    for (std::size_t band = 0; band < faderNames.size(); ++band)
        finalSettings[band] = { ours (*instance, faderNames[band]), hostkit::faderToNormalised ((float) finalFadersDb[band]) };

    finalSettings[velmora::numBands] = { ours (*instance, "Stereo"), stereoBoth };
    finalSettings[velmora::numBands + 1] = { ours (*instance, "Bypass"), bypassOff };

    for (const auto& s : finalSettings)
        ASSERT_NE (s.first, nullptr) << what() << ": every parameter the automation ends on";

    hostkit::EditorWindow window (*instance);
    ASSERT_TRUE (window.isOpen()) << what();

    juce::AudioBuffer<float> input (2, blockSize);
    input.clear();

    for (const auto bin : toneBins)
        for (int ch = 0; ch < input.getNumChannels(); ++ch)
            input.addFrom (ch, 0, hostkit::sine (toneHz (bin), rate48k, blockSize, 1, toneAmplitude), 0, 0, blockSize);

    // Made before the threads start: the audio thread only copies into it.
    juce::AudioBuffer<float> heard (2, (settleBlocks + measureBlocks) * blockSize);

    std::atomic<bool> stop { false }, automationDone { false };
    std::atomic<int> blocks { 0 }, changes { 0 }, recorded { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> block (juce::jmax (2, instance->getTotalNumOutputChannels()), blockSize);
        juce::MidiBuffer midi;

        while (! stop)
        {
            // A block begun after the last automation step carries it.
            const bool after = automationDone;
            hostkit::processBlock (*instance, input, 0, block, midi);

            if (after && recorded < heard.getNumSamples())
            {
                for (int ch = 0; ch < heard.getNumChannels(); ++ch)
                    heard.copyFrom (ch, recorded, block, ch, 0, blockSize);

                recorded += blockSize;
            }

            ++blocks;
        }
    });

    std::thread automation ([&]
    {
        // Each parameter in turn, to values spread over its whole range, one
        // change per block at most, as a host automates: changes without end
        // would keep the hosts' queues to the editor full, and on a slow
        // (sanitizer) build the message thread would do nothing but drain them.
        for (int step = 0; step < automationSteps && ! stop; ++step)
        {
            while (! stop && changes > blocks)
                std::this_thread::sleep_for (automationPoll);

            auto* p = params[step % params.size()];
            hostkit::setNormalised (*p, (float) ((step * 7) % 11) / 10.0f);
            ++changes;
        }

        for (const auto& s : finalSettings)
            hostkit::setNormalised (*s.first, s.second);

        automationDone = true;
    });

    hostkit::Session::pump (messageLoopMs);
    const bool ranThemAll = hostkit::Session::pumpUntil ([&]
    {
        return blocks >= blocksToRun && changes >= automationSteps && recorded >= heard.getNumSamples();
    });

    stop = true;
    audio.join();
    automation.join();

    window.close();

    ASSERT_TRUE (ranThemAll) << what() << ": " << blocksToRun << " blocks and " << automationSteps << " automation steps ran, then "
                             << heard.getNumSamples() << " samples were heard; " << blocks.load() << " blocks, "
                             << changes.load() << " steps, " << recorded.load() << " samples";

    const int measureFrom = settleBlocks * blockSize;

    for (const auto bin : toneBins)
    {
        const auto hz = toneHz (bin);
        const auto in = hostkit::amplitudeAt (input, 0, 0, hz, rate48k);
        const auto expectedDb = measure::chainDb (finalFadersDb, hz, rate48k);

        for (int ch = 0; ch < heard.getNumChannels(); ++ch)
        {
            const auto heardDb = measure::toDb (hostkit::amplitudeAt (heard, ch, measureFrom, hz, rate48k) / in);
            EXPECT_NEAR (heardDb, expectedDb, gainToleranceDb)
                << what() << ": the audio thread's gain at " << hz << " Hz, channel " << ch
                << ", once the automation has left the faders at the final settings";
        }
    }
}

INSTANTIATE_TEST_SUITE_P (BuiltBundles, HostThreads, ::testing::Values (Format::vst3, Format::lv2), hosttest::formatTestName);
}
