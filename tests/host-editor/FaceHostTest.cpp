// The real editor of both built bundles, opened the way a host opens it:
// resized from its design size to the largest window and back, driven by
// parameter changes from the host side while audio runs (what the plug-in's
// own view painted is read back from the X server), closed, opened twice at
// once, and pressed with the real pointer (the ON switch, and a fader while
// the host records the gesture).

#include <gtest/gtest.h>

#include "HostRecorder.h"
#include "HostTestSupport.h"
#include "WindowCapture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

namespace
{
using hostkit::Format;
using IRect = juce::Rectangle<int>;
using hosteditortest::Capture;

using hosttest::blockSize;
using hosttest::ours;

// Animation steps of the plug-in with nothing but the reels moving, after
// which its face is at rest: more than the pointer's spring takes (26).
constexpr int restSteps = 30;

std::string str (IRect r) { return r.toString().toStdString(); }

// The face's areas at the design size, window pixels (the layout numbers).
const IRect weightFaderArea { 91, 171, 47, 130 }; // the weight fader grown by 12, as the editor repaints it
const IRect curveWindow { 95, 134, 290, 24 };
const IRect pointerArea { 407, 174, 93, 92 };
const IRect onSwitchArea { 436, 272, 31, 54 };    // the switch with the lamp above it
const IRect reelsArea { 280, 0, 96, 21 };          // turning while audio runs

// The X window of the editor's top-level window, and the editor's area in it;
// no window (0) before the window has one on the screen.
struct OnScreen
{
    unsigned long windowId = 0;
    IRect area;
};

OnScreen onScreen (const hostkit::EditorWindow& window)
{
    auto* top = window.getWindow();
    auto* editor = window.getEditor();

    if (top == nullptr || editor == nullptr || top->getPeer() == nullptr)
        return {};

    return { (unsigned long) (juce::pointer_sized_uint) top->getPeer()->getNativeHandle(),
             top->getLocalArea (editor, editor->getLocalBounds()) };
}

// What the screen shows of the editor in its window.
Capture captureEditor (const hostkit::EditorWindow& window)
{
    const auto where = onScreen (window);

    if (where.windowId == 0)
        return {};

    return hosteditortest::capture (where.windowId, where.area.getX(), where.area.getY(), where.area.getWidth(), where.area.getHeight());
}

// Mostly painted: what the plug-in's view shows before it paints is black.
bool painted (const Capture& c)
{
    const auto lit = std::count_if (c.rgb.begin(), c.rgb.end(), [] (std::uint32_t p) { return p != 0; });
    return c.valid() && lit > (long) c.rgb.size() * 9 / 10;
}

// Runs the message loop (and whatever `step` does between looks) until what
// the screen shows of the editor satisfies `done`; returns that look, or
// nothing if the hang limit passed first.
std::optional<Capture> waitUntil (const hostkit::EditorWindow& window, const std::function<bool (const Capture&)>& done,
                                  const std::function<void()>& step = {})
{
    Capture now;

    const bool held = hostkit::Session::pumpUntil ([&]
    {
        now = captureEditor (window);

        if (done (now))
            return true;

        if (step)
            step();

        return false;
    });

    return held ? std::optional<Capture> (std::move (now)) : std::nullopt;
}

// The face the plug-in's view paints when it opens (an LV2 view paints its
// first frame a while after it opens): painted, and the same at two looks.
std::optional<Capture> waitForFace (const hostkit::EditorWindow& window)
{
    Capture last;

    return waitUntil (window, [&] (const Capture& now)
    {
        const bool same = now.valid() && now.width == last.width && now.rgb == last.rgb;
        last = now;
        return same && painted (now);
    });
}

// Waits until the editor shows exactly `face`.
std::optional<Capture> waitForSameFace (const hostkit::EditorWindow& window, const Capture& face)
{
    return waitUntil (window, [&] (const Capture& now) { return now.width == face.width && now.rgb == face.rgb; });
}

// A host's transport, playing on with the audio the test runs.
struct Transport final : juce::AudioPlayHead
{
    juce::int64 samples = 0;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setTimeInSamples (samples);
        info.setTimeInSeconds ((double) samples / hosttest::rate48k);
        return info;
    }
};

// A few blocks of silence, as a host keeps running audio: LV2 hands the
// plug-in its parameter values only with a block. The transport moves on,
// so the reels turn.
void runAudio (juce::AudioPluginInstance& instance, Transport& transport)
{
    juce::AudioBuffer<float> silence (2, blockSize * 4);
    silence.clear();
    instance.setPlayHead (&transport);
    hostkit::process (instance, silence, blockSize);
    instance.setPlayHead (nullptr);
    transport.samples += silence.getNumSamples();
}

// The smallest rectangle holding every pixel that differs.
IRect changedArea (const Capture& a, const Capture& b)
{
    IRect changed;

    if (a.width != b.width || a.height != b.height)
        return { 0, 0, juce::jmax (a.width, b.width), juce::jmax (a.height, b.height) };

    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.at (x, y) != b.at (x, y))
                changed = changed.getUnion ({ x, y, 1, 1 });

    return changed;
}

// Whether any pixel differs inside `area`, and whether any differs outside it.
struct Difference
{
    bool inside = false, outside = false;
};

Difference difference (const Capture& a, const Capture& b, IRect area)
{
    Difference d;

    if (a.width != b.width || a.height != b.height)
        return { true, true };

    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.at (x, y) != b.at (x, y))
                (area.contains (x, y) ? d.inside : d.outside) = true;

    return d;
}

// Runs audio and the message loop until a change made from the host shows
// in `mustChange` and the face has come to rest. The reels turn with the
// audio processed, so a look that finds them turned proves the plug-in's
// animation ran a step since the last look; at rest, restSteps such steps
// pass with nothing else changing. Nothing if either does not happen within
// the hang limit.
std::optional<Capture> waitForRest (const hostkit::EditorWindow& window, juce::AudioPluginInstance& instance, Transport& transport,
                                    const Capture& before, IRect mustChange)
{
    const auto audio = [&] { runAudio (instance, transport); };
    const auto changed = waitUntil (window, [&] (const Capture& now) { return changedArea (before, now).intersects (mustChange); }, audio);

    if (! changed)
        return std::nullopt;

    auto last = *changed;
    int quietSteps = 0;

    return waitUntil (window, [&] (const Capture& now)
    {
        const auto d = difference (last, now, reelsArea);
        quietSteps = d.outside ? 0 : quietSteps + (d.inside ? 1 : 0);
        last = now;
        return quietSteps >= restSteps;
    }, audio);
}

class HostedFace : public hosttest::BundleEditorTest
{
protected:
    void SetUp() override
    {
        BundleEditorTest::SetUp();

        // Pixels are compared only on a true-colour screen (xvfb-run -s "-screen 0 1920x1080x24").
        pixels = hosteditortest::screenDepth() >= 24;
    }

    // A prepared instance with its editor open at the screen's corner, and
    // the face it shows once painted.
    void openOne()
    {
        instance = loadPrepared();
        ASSERT_NE (instance, nullptr);

        window = std::make_unique<hostkit::EditorWindow> (*instance);
        ASSERT_TRUE (window->isOpen()) << what();
        window->getWindow()->setTopLeftPosition (0, 0);

        if (pixels)
        {
            const auto face = waitForFace (*window);
            ASSERT_TRUE (face.has_value()) << what() << ": the plug-in's view settles on a painted face; it shows "
                                           << (painted (captureEditor (*window)) ? "one still changing" : "no painted face");
            firstFace = *face;
            ASSERT_TRUE (painted (firstFace)) << what() << ": the plug-in's view shows its face";
        }
    }

    // A click of the real pointer at a point of the face (window pixels of
    // the editor); false when the X server fakes no input.
    bool click (juce::Point<int> onFace) const
    {
        const auto where = onScreen (*window);
        return where.windowId != 0
               && hosteditortest::click (where.windowId, where.area.getX() + onFace.x, where.area.getY() + onFace.y);
    }

    bool pixels = false;
    Transport transport;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<hostkit::EditorWindow> window;
    Capture firstFace;
};

//==============================================================================
TEST_P (HostedFace, ResizesFromDesignSizeToTheLargestAndBack)
{
    ASSERT_NO_FATAL_FAILURE (openOne());

    EXPECT_EQ (window->getEditor()->getWidth(), 520) << what();
    EXPECT_EQ (window->getEditor()->getHeight(), 416) << what();

    const std::vector<std::pair<int, int>> sizes { { 780, 624 }, { 1040, 832 }, { 1000, 500 }, { 2000, 1600 },
                                                   { 6000, 6000 }, { 1040, 832 }, { 520, 416 } };

    for (const auto& [w, h] : sizes)
    {
        const auto taken = window->resize (w, h);
        hostkit::Session::pump (200);
        EXPECT_EQ (taken.getWidth(), w) << what() << " asked for " << w << "x" << h;
        EXPECT_EQ (taken.getHeight(), h) << what() << " asked for " << w << "x" << h;
    }

    // Back at the design size the face is exactly what it was.
    if (pixels)
    {
        const auto again = waitForSameFace (*window, firstFace);
        ASSERT_TRUE (again.has_value()) << what() << ": back at the design size the face is what it was; changed "
                                        << str (changedArea (firstFace, captureEditor (*window)));
        EXPECT_TRUE (changedArea (firstFace, *again).isEmpty()) << what() << ": changed " << str (changedArea (firstFace, *again));
    }

    window->close();
    EXPECT_EQ (instance->getActiveEditor(), nullptr) << what();
}

TEST_P (HostedFace, ControlsFollowTheHost)
{
    ASSERT_NO_FATAL_FAILURE (openOne());

    struct Case
    {
        const char* parameter;
        float normalised;
        std::vector<IRect> allowed; // where the change may show
        IRect mustChange;           // where it must show
    };

    const std::vector<Case> cases {
        // The weight cap rises to the top of its travel, and the curve follows.
        { "Weight", hostkit::faderToNormalised (3.0f), { weightFaderArea, curveWindow }, { 100, 190, 30, 20 } },
        { "Weight", hostkit::faderToNormalised (-3.0f), { weightFaderArea, curveWindow }, { 100, 265, 30, 20 } },
        // The pointer springs to Side.
        { "Stereo", 1.0f, { pointerArea }, { 440, 190, 40, 30 } },
        // Bypassed: the switch comes out, the lamp goes dark, the trace dims.
        { "Bypass", 1.0f, { onSwitchArea, curveWindow }, { 441, 273, 22, 22 } },
    };

    auto before = firstFace;

    for (const auto& c : cases)
    {
        // Bypass through the host's own switch: the "bypass" parameter for
        // VST3, the "enabled" port for LV2.
        auto* parameter = juce::String (c.parameter) == "Bypass" ? instance->getBypassParameter() : ours (*instance, c.parameter);
        ASSERT_NE (parameter, nullptr) << what() << ": " << c.parameter;

        hostkit::setNormalised (*parameter, c.normalised);
        runAudio (*instance, transport);
        EXPECT_NEAR (parameter->getValue(), c.normalised, 1.0e-6f) << what() << ": " << c.parameter;

        if (! pixels)
            continue;

        const auto label = what() + " " + c.parameter;
        const auto rested = waitForRest (*window, *instance, transport, before, c.mustChange);
        ASSERT_TRUE (rested.has_value()) << label << ": the change shows and the face comes to rest; changed "
                                         << str (changedArea (before, captureEditor (*window)));
        const auto& after = *rested;
        const auto changed = changedArea (before, after);

        EXPECT_TRUE (changed.intersects (c.mustChange)) << label << ": changed " << str (changed);

        // Nothing else on the face moves.
        for (int y = 0; y < after.height; ++y)
        {
            for (int x = 0; x < after.width; ++x)
            {
                if (before.at (x, y) == after.at (x, y))
                    continue;

                const bool expected = reelsArea.contains (x, y)
                                      || std::any_of (c.allowed.begin(), c.allowed.end(), [&] (IRect r) { return r.contains (x, y); });
                EXPECT_TRUE (expected) << label << ": pixel (" << x << ", " << y << ") changed outside the control's area";

                if (! expected)
                    break;
            }
        }

        before = after;
    }

    window->close();
}

TEST_P (HostedFace, TwoEditorsOfOneBundleAtOnce)
{
    ASSERT_NO_FATAL_FAILURE (openTwoEditors());

    // Side by side, so neither hides the other.
    first->getWindow()->setTopLeftPosition (0, 0);
    second->getWindow()->setTopLeftPosition (600, 0);
    Capture faceA;

    if (pixels)
    {
        const auto settled = waitForFace (*first);
        ASSERT_TRUE (settled.has_value()) << what() << ": the first editor settles on a painted face";
        faceA = *settled;
        ASSERT_TRUE (painted (faceA)) << what() << ": the first editor shows its face";
        const auto faceB = waitForSameFace (*second, faceA);
        ASSERT_TRUE (faceB.has_value()) << what() << ": the second editor shows the first's face; they differ in "
                                        << str (changedArea (faceA, captureEditor (*second)));
        EXPECT_TRUE (changedArea (faceA, *faceB).isEmpty()) << what() << ": the two faces differ in " << str (changedArea (faceA, *faceB));
    }

    // The first closes: the second, still open, keeps being served and keeps
    // drawing from the pictures the editors share (a host that shares one run
    // loop among its views must not lose it when one view goes).
    first->close();
    first.reset();
    hostkit::Session::pump (200);

    const auto beforeAir = captureEditor (*second);
    auto* air = ours (*b, "Air");
    ASSERT_NE (air, nullptr);
    hostkit::setNormalised (*air, hostkit::faderToNormalised (3.0f));
    runAudio (*b, transport);
    const IRect airCapRisen { 336, 190, 31, 20 };

    if (pixels)
    {
        const auto rested = waitForRest (*second, *b, transport, beforeAir, airCapRisen);
        ASSERT_TRUE (rested.has_value()) << what() << ": the air cap rises and the face comes to rest; changed "
                                         << str (changedArea (beforeAir, captureEditor (*second)));
        const auto changed = changedArea (beforeAir, *rested);
        EXPECT_TRUE (changed.intersects (airCapRisen)) << what() << ": the air cap rose; changed " << str (changed);
        EXPECT_TRUE (IRect (324, 134, 61, 165).getUnion (curveWindow).getUnion (reelsArea).contains (changed)) << what() << ": changed " << str (changed);
    }

    second->close();
    second.reset();
    hostkit::Session::pump (100);

    // Every editor closed: a new one builds its pictures again and shows the same face.
    hostkit::EditorWindow third (*a);
    ASSERT_TRUE (third.isOpen()) << what();
    third.getWindow()->setTopLeftPosition (0, 0);

    if (pixels)
    {
        const auto faceC = waitForSameFace (third, faceA);
        ASSERT_TRUE (faceC.has_value()) << what() << ": a new editor shows the same face; changed "
                                        << str (changedArea (faceA, captureEditor (third)));
        EXPECT_TRUE (changedArea (faceA, *faceC).isEmpty()) << what() << ": changed " << str (changedArea (faceA, *faceC));
    }

    third.close();
}

//==============================================================================
// The unit switched off from its face while the host runs audio: a click on
// the ON switch of the real editor sets "Bypass" On and darkens the lamp, and
// both hold while blocks are processed (the boosted band comes out untouched);
// a second click switches the unit on again. Every wait is for a condition,
// bounded only so that a failure ends.
TEST_P (HostedFace, OnSwitchClickHoldsWhileAudioRuns)
{
    ASSERT_NO_FATAL_FAILURE (openOne());

    if (! pixels)
        GTEST_SKIP() << "the lamp is read back from a true-colour screen only";

    const IRect lamp { 442, 273, 22, 22 };                  // where the lit lamp is drawn over the dark one
    const IRect lampCore { 449, 281, 8, 8 };                // its middle, where the glow is brightest
    const juce::Point<int> onSwitchCentre { 452, 302 };    // the middle of the switch's cap

    // Every pixel of the area alike (changedArea bounds all changes, the turning reels' too).
    const auto same = [] (const Capture& one, const Capture& other, IRect area)
    {
        return one.valid() && other.valid() && ! difference (one, other, area).inside;
    };

    const auto brightness = [] (const Capture& c, IRect area)
    {
        double sum = 0.0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                sum += ((c.at (x, y) >> 16) & 0xff) + ((c.at (x, y) >> 8) & 0xff) + (c.at (x, y) & 0xff);

        return sum / (3.0 * area.getWidth() * area.getHeight());
    };

    auto* bypass = ours (*instance, "Bypass");
    auto* voice = ours (*instance, "Voice");
    auto* stereo = ours (*instance, "Stereo");
    ASSERT_TRUE (bypass != nullptr && voice != nullptr && stereo != nullptr) << what();

    hostkit::setNormalised (*voice, hostkit::faderToNormalised ((float) dsptest::boostDb));
    runAudio (*instance, transport);
    const auto lit = captureEditor (*window);
    ASSERT_TRUE (lit.valid()) << what();
    ASSERT_EQ (bypass->getValue(), 0.0f) << what() << ": the unit starts on";

    // Off from the face: the lamp goes dark (half as bright at most) and
    // stays so from one capture to the next.
    ASSERT_TRUE (click (onSwitchCentre)) << what() << ": the X server fakes no input (XTEST)";
    Capture previous;
    const auto off = waitUntil (*window, [&] (const Capture& now)
    {
        const bool dark = same (previous, now, lamp) && brightness (now, lampCore) < brightness (lit, lampCore) / 2.0;
        previous = now;
        return dark;
    });
    ASSERT_TRUE (off.has_value()) << what() << ": the lamp goes dark at the click";

    // The host keeps processing: the switch holds, and the boost is gone.
    runAudio (*instance, transport);
    EXPECT_EQ (bypass->getValue(), 1.0f) << what() << ": \"Bypass\" still On after the host processed";
    EXPECT_NEAR (hostkit::measureGainDb (*instance, dsptest::voiceHz, hosttest::rate48k, blockSize), 0.0, dsptest::gainToleranceDb)
        << what() << ": the voice band untouched while off";
    EXPECT_EQ (bypass->getValue(), 1.0f) << what() << ": \"Bypass\" still On after the measurement's blocks";

    // Whatever those blocks told the editor has reached it once a change the
    // host makes after them shows (the plug-in's messages arrive in order).
    const auto beforeSide = captureEditor (*window);
    hostkit::setNormalised (*stereo, 1.0f);
    runAudio (*instance, transport);
    ASSERT_TRUE (waitUntil (*window, [&] (const Capture& now) { return ! same (beforeSide, now, pointerArea); })) << what() << ": the pointer turns to Side";
    EXPECT_TRUE (same (*off, captureEditor (*window), lamp)) << what() << ": the lamp stays dark after the audio ran";

    hostkit::setNormalised (*stereo, 0.0f);
    runAudio (*instance, transport);

    // On again from the face.
    ASSERT_TRUE (click (onSwitchCentre)) << what();
    ASSERT_TRUE (waitUntil (*window, [&] (const Capture& now) { return same (lit, now, lamp); })) << what() << ": the lamp lights again";
    runAudio (*instance, transport);
    EXPECT_EQ (bypass->getValue(), 0.0f) << what() << ": \"Bypass\" Off after the second click";

    EXPECT_NEAR (hostkit::measureGainDb (*instance, dsptest::voiceHz, hosttest::rate48k, blockSize),
                 measure::chainDb (dsptest::voiceBoost(), dsptest::voiceHz, hosttest::rate48k), dsptest::gainToleranceDb)
        << what() << ": the boost is back";

    window->close();
}

//==============================================================================
// A press beside the weight cap with the real pointer, let go at once: the
// cap glides on to the pressed point after the release, and the host that
// records the move is told one whole gesture holding every step of it, the
// tail included, that ends right after the step that lands. The glide runs on
// the plug-in's own 60 Hz timer, beside its view's animation on the same
// timer thread: a glide left running after the end would move the cap at the
// pace the reels turn. So the host then puts the fader back to 0 dB, and
// counts the view's animation steps, not time on a clock that a loaded
// machine stretches: through restSteps of them the cap stays where the host
// put it and the host hears of no step of the plug-in's own. JUCE 7.0.5's LV2
// client tells its host of no gesture at all (its view never calls the host's
// touch feature, and its notify port carries values only), so the LV2 bundle
// has no gesture to check.
TEST_P (HostedFace, GlideAfterTheReleaseStaysInsideItsHostGesture)
{
    if (GetParam() == Format::lv2)
        GTEST_SKIP() << "JUCE's LV2 hosting hears of no gestures from the plug-in's view";

    ASSERT_NO_FATAL_FAILURE (openOne());

    if (! pixels)
        GTEST_SKIP() << "the view's animation steps are read back from a true-colour screen only";

    // The weight fader's travel, window pixels: +3 dB at its top, -3 dB at its bottom.
    const IRect weightTravel { 103, 194, 23, 84 };
    constexpr float rangeDb = 6.0f;
    constexpr int pressBelowCap = 30; // from the cap at 0 dB, the travel's middle: a glide of 38 steps
    constexpr int minimumTailSteps = 10;
    const juce::Point<int> press { weightTravel.getCentreX(), weightTravel.getCentreY() + pressBelowCap };
    const auto pressedDb = rangeDb * 0.5f - rangeDb * (float) (press.y - weightTravel.getY()) / (float) weightTravel.getHeight();
    const auto target = hostkit::faderToNormalised (pressedDb);
    const auto onePixel = 1.0f / (float) weightTravel.getHeight(); // normalised
    const auto zeroDb = hostkit::faderToNormalised (0.0f);

    auto* weight = ours (*instance, "Weight");
    ASSERT_NE (weight, nullptr) << what();
    ASSERT_EQ (weight->getValue(), zeroDb) << what() << ": the cap starts at 0 dB";

    using Kind = testsupport::HostRecorder::Kind;
    testsupport::HostRecorder host (*instance, weight->getParameterIndex());

    // Pressed and let go at once, before the message loop that serves the
    // plug-in's view turns: every step the host sees comes after the release.
    ASSERT_TRUE (click (press)) << what() << ": the X server fakes no input (XTEST)";

    // Until the host is told the gesture has ended, with audio running as a
    // host runs it.
    ASSERT_TRUE (hostkit::Session::pumpUntil ([&]
    {
        runAudio (*instance, transport);
        return host.count (Kind::end) > 0;
    })) << what() << ": the gesture ends: " << host.describe();

    // Where the first end stands among what the host was told.
    const auto atEnd = host.events();
    const auto end = std::find_if (atEnd.begin(), atEnd.end(), [] (const auto& e) { return e.kind == Kind::end; }) - atEnd.begin();
    ASSERT_GE (end, 2) << what() << ": a begin and a step before the end: " << host.describe();

    const auto& landing = atEnd[(std::size_t) end - 1];
    ASSERT_EQ (landing.kind, Kind::change) << what() << ": the end comes right after a step: " << host.describe();
    EXPECT_NEAR (landing.value, target, onePixel) << what() << ": the step before the end lands at the pressed point: " << host.describe();
    EXPECT_EQ (weight->getValue(), landing.value) << what() << ": the host holds the landing at the end";
    EXPECT_EQ (atEnd.front().kind, Kind::begin) << what() << ": " << host.describe();
    EXPECT_TRUE (std::all_of (atEnd.begin() + 1, atEnd.begin() + end, [] (const auto& e) { return e.kind == Kind::change; }))
        << what() << ": one press, one gesture, every step inside it: " << host.describe();
    EXPECT_GE (end - 1, minimumTailSteps) << what() << ": the cap glides on after the release: " << host.describe();

    // The host puts the fader back; the view's animation steps on.
    const auto beforeReturn = captureEditor (*window);
    hostkit::setNormalised (*weight, zeroDb);
    const auto rested = waitForRest (*window, *instance, transport, beforeReturn, weightFaderArea);
    ASSERT_TRUE (rested.has_value()) << what() << ": the cap shows the host's 0 dB and the face comes to rest; changed "
                                     << str (changedArea (beforeReturn, captureEditor (*window))) << "; the host heard " << host.describe();

    const auto all = host.events();
    EXPECT_TRUE (std::all_of (all.begin() + end + 1, all.end(), [&] (const auto& e) { return e.kind != Kind::change || e.value == zeroDb; }))
        << what() << ": after the end the host hears only its own return to 0 dB, through " << restSteps
        << " of the view's animation steps: " << host.describe();
    EXPECT_EQ (weight->getValue(), zeroDb) << what() << ": the fader stays where the host put it";
    EXPECT_TRUE (host.wholeGestures()) << what() << ": " << host.describe();

    window->close();
}

INSTANTIATE_TEST_SUITE_P (BuiltBundles, HostedFace, ::testing::Values (Format::vst3, Format::lv2), hosttest::formatTestName);
}
