// The built bundles' editor as a host drives it: opened in a window, resized
// within its limits, painted, closed; several editors of one bundle open at
// once (they share the bundle's art cache) and closed in any order; and the
// instance still processing audio afterwards.

#include <gtest/gtest.h>

#include "HostTestSupport.h"
#include "XErrors.h"
#include "XProbe.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
using hostkit::Format;

using hosttest::blockSize;
using hosttest::rate48k;

// The product's design size and the largest window the kit's editor takes.
constexpr int designWidth = 520;
constexpr int designHeight = 416;
constexpr int maxWindow = 6000;

class HostedEditor : public hosttest::BundleEditorTest
{
protected:
    std::unique_ptr<juce::AudioPluginInstance> loadPrepared() { return BundleEditorTest::loadPrepared (what(), what()); }

    // The window is on screen and draws (a snapshot holds the host's side
    // only: the plug-in's own view is a native window embedded in it).
    void expectPainted (const hostkit::EditorWindow& window, const std::string& label) const
    {
        EXPECT_TRUE (window.getWindow()->isShowing()) << label;
        const auto image = window.snapshot();
        ASSERT_TRUE (image.isValid()) << label;
        EXPECT_GT (image.getWidth(), 0) << label;
    }

    void expectStillProcesses (juce::AudioPluginInstance& instance) const
    {
        auto audio = hostkit::sine (1000.0, rate48k, 4 * blockSize);
        hostkit::process (instance, audio, blockSize);
        EXPECT_GT (audio.getMagnitude (0, 0, audio.getNumSamples()), 0.0f) << what() << ": audio still flows";
    }
};

// Open, resize within the editor's limits and beyond them, back again, close.
TEST_P (HostedEditor, resizesWithinItsLimitsAndCloses)
{
    auto instance = loadPrepared();
    ASSERT_NE (instance, nullptr);

    {
        hostkit::EditorWindow window (*instance);
        ASSERT_TRUE (window.isOpen()) << what();
        hostkit::Session::pump (200);

        const auto firstSize = window.getEditor()->getBounds();
        ASSERT_GT (firstSize.getWidth(), 0) << what();
        ASSERT_GT (firstSize.getHeight(), 0) << what();
        expectPainted (window, what() + " firstSize size");

        const int w = firstSize.getWidth(), h = firstSize.getHeight();

        // An editor on the kit's editor base opens at its design size, the
        // smallest it takes, and takes every size up to the largest window.
        // (Until the product's editor exists the processor shows a stand-in
        // without those limits; then only the window's life is checked.)
        const bool kitEditor = w == designWidth && h == designHeight;

        // Within the limits.
        const juce::Point<int> sizes[] = { { w + 40, h + 30 }, { 2 * w, 2 * h }, { 2 * w, h }, { w, 2 * h },
                                           { w + 1, h + 1 }, { maxWindow, maxWindow }, { w, h } };

        for (const auto size : sizes)
        {
            const auto label = what() + " at " + std::to_string (size.x) + "x" + std::to_string (size.y);
            const auto taken = window.resize (size.x, size.y);
            EXPECT_FALSE (taken.isEmpty()) << label;

            if (kitEditor)
            {
                EXPECT_EQ (taken.getWidth(), size.x) << label;
                EXPECT_EQ (taken.getHeight(), size.y) << label;
            }

            expectPainted (window, label);
        }

        // Beyond them. JUCE's VST3 hosting asks the plug-in's view to check
        // the size, so the editor's limits hold; its LV2 hosting does not ask,
        // so there the request only has to be survived.
        struct Beyond
        {
            juce::Point<int> asked, taken;
        };

        for (const auto& beyond : { Beyond { { w / 2, h / 2 }, { w, h } }, Beyond { { 7000, 7000 }, { maxWindow, maxWindow } } })
        {
            const auto label = what() + " asked for " + std::to_string (beyond.asked.x) + "x" + std::to_string (beyond.asked.y);
            const auto taken = window.resize (beyond.asked.x, beyond.asked.y);

            if (kitEditor && GetParam() == Format::vst3)
            {
                EXPECT_EQ (taken.getWidth(), beyond.taken.x) << label;
                EXPECT_EQ (taken.getHeight(), beyond.taken.y) << label;
            }

            expectPainted (window, label);
        }

        window.resize (w, h);
        window.close();
        EXPECT_FALSE (window.isOpen()) << what();
        EXPECT_EQ (instance->getActiveEditor(), nullptr) << what() << ": the instance knows its editor is gone";
    }

    hostkit::Session::pump (50);
    expectStillProcesses (*instance);
}

// Two instances of one bundle with their editors open at once; the firstSize
// closed while the second stays and keeps painting; a third opened after
// both closed builds what it needs again.
TEST_P (HostedEditor, editorsOfOneBundleOpenAndCloseInAnyOrder)
{
    ASSERT_NO_FATAL_FAILURE (openTwoEditors (what(), what()));
    hostkit::Session::pump (200);
    expectPainted (*first, what() + " first of two");
    expectPainted (*second, what() + " second of two");

    first.reset();
    hostkit::Session::pump (50);
    EXPECT_EQ (a->getActiveEditor(), nullptr) << what();

    const auto size = second->getEditor()->getBounds();
    second->resize (size.getWidth() + 20, size.getHeight() + 20);
    expectPainted (*second, what() + " second after the first closed");
    second.reset();
    hostkit::Session::pump (50);
    EXPECT_EQ (b->getActiveEditor(), nullptr) << what();

    for (int round = 0; round < 3; ++round)
    {
        hostkit::EditorWindow again (*a);
        ASSERT_TRUE (again.isOpen()) << what() << " round " << round;
        hostkit::Session::pump (100);
        expectPainted (again, what() + " reopened, round " + std::to_string (round));
    }

    EXPECT_EQ (a->getActiveEditor(), nullptr) << what();
    expectStillProcesses (*a);
    expectStillProcesses (*b);
}

// A host asking about the plug-in's view once it is gone, as a host that
// kept its window's id would: every error on those windows fails the check,
// the ones of the plug-in's own JUCE connection included, though that
// connection has made no error itself and nobody named it.
TEST_P (HostedEditor, errorsOnTheGoneViewsWindowsFailTheCheck)
{
    auto instance = loadPrepared();
    ASSERT_NE (instance, nullptr);
    xprobe::Connection asker ("the editor test's asking connection");
    ASSERT_TRUE (asker.isOpen());
    std::vector<unsigned long> windows;

    {
        hostkit::EditorWindow window (*instance);
        ASSERT_TRUE (window.isOpen()) << what();
        hostkit::Session::pump (200);
        windows = asker.windowsFrom ((unsigned long) (juce::pointer_sized_uint) window.getWindow()->getPeer()->getNativeHandle());
        window.close();
    }

    xerrors::sync (hostkit::juceDisplay());

    for (const auto w : windows)
        EXPECT_FALSE (asker.queryTree (w)) << what() << ": window 0x" << std::hex << w << " is gone";

    int onPluginsOwn = 0, onTheView = 0;

    for (const auto& e : xerrors::takeRecorded().errors)
    {
        const auto described = xerrors::describe (e);

        if (std::find (windows.begin(), windows.end(), e.resource) == windows.end())
        {
            if (xerrors::knownJuceCause (e) == nullptr)
                ADD_FAILURE() << what() << ": X error beside the ones asked for: " << described;

            continue;
        }

        ++onTheView;
        EXPECT_TRUE (xprobe::isBadWindowFromQueryTree (e)) << what() << ": " << described;
        EXPECT_EQ (xerrors::knownJuceCause (e), nullptr) << what() << ": fails the check: " << described;

        if (described.find ("which nobody named: a loaded plug-in's own") != std::string::npos)
            ++onPluginsOwn;
    }

    EXPECT_EQ (onTheView, (int) windows.size()) << what() << ": one error on each window asked about";
    EXPECT_GT (onPluginsOwn, 0) << what() << ": some of them the plug-in's own JUCE made";
}

INSTANTIATE_TEST_SUITE_P (BuiltBundles, HostedEditor, ::testing::Values (Format::vst3, Format::lv2), hosttest::formatTestName);
}
