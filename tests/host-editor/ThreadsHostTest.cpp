// The built bundles on a host's threads at once: audio blocks on an audio
// thread of their own, parameter automation from another, while the editor
// animates and follows on the message thread. In a thread-sanitizer build
// this is where unsynchronised sharing between them shows; in every build the
// audio keeps flowing and the editor survives it.

#include <gtest/gtest.h>

#include "HostTestSupport.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
using hostkit::Format;

using hosttest::blockSize;
using hosttest::rate48k;

// Blocks and automation steps to run, and how long the message loop runs
// beside them at least: the editor's 60 Hz animation reads what the audio
// thread publishes a few dozen times.
constexpr int blocksToRun = 400;
constexpr int messageLoopMs = 600;

// The automation thread's nap while it waits for the next block, rather than
// spinning beside the threads it waits for.
constexpr std::chrono::microseconds automationPoll { 200 };

using HostThreads = hosttest::BundleEditorTest;

TEST_P (HostThreads, audioAutomationAndEditorEachOnTheirOwnThread)
{
    auto instance = loadPrepared (what(), what());
    ASSERT_NE (instance, nullptr);

    const auto params = hosttest::ourParameters (*instance);
    ASSERT_FALSE (params.isEmpty()) << what();

    hostkit::EditorWindow window (*instance);
    ASSERT_TRUE (window.isOpen()) << what();

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 }, changes { 0 };
    std::atomic<float> loudest { 0.0f };

    std::thread audio ([&]
    {
        const auto input = hostkit::sine (1000.0, rate48k, blockSize);
        juce::AudioBuffer<float> block (juce::jmax (2, instance->getTotalNumOutputChannels()), blockSize);
        juce::MidiBuffer midi;

        while (! stop)
        {
            hostkit::processBlock (*instance, input, 0, block, midi);
            loudest = juce::jmax (loudest.load(), block.getMagnitude (0, 0, blockSize));
            ++blocks;
        }
    });

    std::thread automation ([&]
    {
        // Each parameter in turn, to values spread over its whole range, one
        // change per block at most, as a host automates: changes without end
        // would keep the hosts' queues to the editor full, and on a slow
        // (sanitizer) build the message thread would do nothing but drain them.
        for (int step = 0; ! stop; ++step)
        {
            while (! stop && changes > blocks)
                std::this_thread::sleep_for (automationPoll);

            auto* p = params[step % params.size()];
            hostkit::setNormalised (*p, (float) ((step * 7) % 11) / 10.0f);
            ++changes;
        }
    });

    hostkit::Session::pump (messageLoopMs);
    const bool ranThemAll = hostkit::Session::pumpUntil ([&] { return blocks >= blocksToRun && changes >= blocksToRun; });

    stop = true;
    audio.join();
    automation.join();

    window.close();

    EXPECT_TRUE (ranThemAll) << what() << ": " << blocksToRun << " blocks and automation steps ran; "
                             << blocks.load() << " blocks, " << changes.load() << " steps";
    EXPECT_GT (loudest.load(), 0.0f) << what() << ": the audio thread's blocks carried the signal";
}

INSTANTIATE_TEST_SUITE_P (BuiltBundles, HostThreads, ::testing::Values (Format::vst3, Format::lv2), hosttest::formatTestName);
}
