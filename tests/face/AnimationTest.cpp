// The face's animation, one tick at a time: reels from the transport (or the
// audio processed), the curve's glow from the output level, the pointer's
// spring, the eject judder, and exactly what each step repaints.

#include "FaceTestSupport.h"

#include <cmath>
#include <limits>

namespace facetest
{
namespace
{
    using IRect = juce::Rectangle<int>;

    constexpr double rateHz = 48000.0;
    constexpr int tickSamples = 800; // 1/60 s at 48 kHz
    constexpr double tickSeconds = 1.0 / 60.0;

    std::string str (IRect r) { return r.toString().toStdString(); }

    std::string list (const std::vector<IRect>& areas)
    {
        std::string s;
        for (const auto& r : areas)
            s += "[" + str (r) + "] ";
        return s;
    }

    bool contains (const std::vector<IRect>& areas, IRect r)
    {
        return std::find (areas.begin(), areas.end(), r) != areas.end();
    }

    // What each step repaints, in window pixels, from the layout numbers.
    struct Areas
    {
        int width, height;
        IRect reels, window, pointer, tray;
    };

    const std::array<Areas, 2> areaCases { {
        { 520, 416, { 280, 0, 96, 21 }, { 93, 132, 294, 28 }, { 407, 174, 93, 92 }, { 113, 374, 383, 32 } },
        { 1040, 832, { 561, 0, 191, 41 }, { 187, 264, 587, 56 }, { 815, 348, 184, 184 }, { 227, 749, 764, 63 } },
    } };

    // An editor on the product's art with the animation held, and a processor
    // prepared the way a host prepares it.
    struct Rig
    {
        Rig()
        {
            processor.setPlayHead (&playHead);
            processor.prepareToPlay (rateHz, tickSamples);
            editor = std::make_unique<Probe> (processor);
            editor->holdAnimation();
        }

        ~Rig()
        {
            editor.reset();
            processor.setPlayHead (nullptr);
        }

        // One block of a transport that moves by the given seconds, then a tick.
        void step (double transportSeconds, float amplitude = 0.0f)
        {
            playHead.seconds += transportSeconds;
            runBlock (processor, tickSamples, amplitude);
            editor->tick();
        }

        VelmoraProcessor processor;
        TestPlayHead playHead;
        std::unique_ptr<Probe> editor;
    };
}

//==============================================================================
TEST (Animation, TrayOffsetOverTime)
{
    VelmoraProcessor processor;
    Probe editor (processor, source (Fixture::solid));
    editor.holdAnimation();

    struct Case
    {
        double t;
        float offset, tolerance;
    };

    const std::array<Case, 13> cases { {
        { -1.0, 0.0f, 0.0f },
        { 0.0, 0.0f, 0.0f },
        { 0.05, 0.0f, 0.0f },
        { 0.08, 0.0f, 1.0e-6f },
        { 0.2, 0.5f, 1.0e-5f },
        { 0.32, 1.186f, 0.001f },  // the shake starts with a step up
        { 0.5, 1.0f, 0.001f },
        { 0.7199, 1.034f, 0.002f }, // and ends with a step down
        { 0.72, 1.0f, 1.0e-5f },
        { 0.8, 0.721f, 0.001f },
        { 1.05, -0.18f, 1.0e-5f },
        { 1.2, 0.0f, 0.0f },
        { std::numeric_limits<double>::quiet_NaN(), 0.0f, 0.0f },
    } };

    for (const auto& c : cases)
        EXPECT_NEAR (editor.trayOffset (c.t), c.offset, c.tolerance) << "t = " << c.t;

    // The shake never carries the tray beyond 1.22, nor the overshoot past -0.18.
    for (double t = 0.0; t < 1.3; t += 0.001)
    {
        EXPECT_LE (editor.trayOffset (t), 1.22f) << t;
        EXPECT_GE (editor.trayOffset (t), -0.18f) << t;
    }
}

TEST (Animation, PointerSpringsFromBothToMidAndRestsExactly)
{
    Rig rig;
    auto& e = *rig.editor;

    RepaintRecorder tap (e);
    e.tick();
    EXPECT_TRUE (e.pointerInit);
    EXPECT_EQ (e.pointerAngle, 0.0f) << "the first tick puts the pointer on its detent";
    EXPECT_TRUE (tap.areas().empty()) << "and repaints nothing: " << list (tap.areas());

    setParameter (rig.processor, "stereo", 1.0f);
    ASSERT_EQ (e.pointerTarget(), 37.3f);
    tap.clear();

    float peak = 0.0f;
    int ticks = 0;

    while (ticks < 60 && ! (e.pointerAngle == 37.3f && e.pointerVelocity == 0.0f))
    {
        e.tick();
        ++ticks;
        peak = juce::jmax (peak, e.pointerAngle);
    }

    EXPECT_EQ (ticks, 26) << "ticks to rest";
    EXPECT_EQ (e.pointerAngle, 37.3f);
    EXPECT_NEAR (peak, 39.9f, 0.05f) << "a slight overshoot";

    // Every moving tick repaints the pointer; at rest nothing.
    EXPECT_EQ (tap.areas().size(), (size_t) 26) << list (tap.areas());
    for (const auto& r : tap.areas())
        EXPECT_EQ (r, areaCases[0].pointer) << str (r);

    tap.clear();
    e.tick();
    EXPECT_TRUE (tap.areas().empty()) << list (tap.areas());

    // Mid to Side: a slight overshoot, then exactly 73.9.
    setParameter (rig.processor, "stereo", 2.0f);
    peak = 0.0f;

    for (int i = 0; i < 60; ++i)
    {
        e.tick();
        peak = juce::jmax (peak, e.pointerAngle);
    }

    EXPECT_EQ (e.pointerAngle, 73.9f);
    EXPECT_GT (peak, 73.9f);
    EXPECT_LT (peak, 77.0f);
}

TEST (Animation, EjectLockOutAndEnd)
{
    Rig rig;
    auto& e = *rig.editor;
    constexpr double pressMs = Probe::pressMs;

    // The first press after opening is always accepted, at the clock's now.
    e.setClock (pressMs);
    e.pressEject();
    EXPECT_TRUE (e.ejecting);
    EXPECT_EQ (e.ejectStartMs, pressMs);

    // Pressed many times: nothing restarts or lengthens.
    for (int i = 1; i <= 100; ++i)
    {
        e.setClock (pressMs + 10.0 * i);
        e.pressEject();
    }

    EXPECT_EQ (e.ejectStartMs, pressMs);

    struct Case
    {
        double msSincePress;
        bool accepted;
    };

    const std::array<Case, 4> cases { { { 3000.0, false }, { 4999.9, false }, { 5000.0, true }, { 60000.0, true } } };

    for (const auto& c : cases)
    {
        e.ejecting = false;
        e.ejectStartMs = pressMs;
        e.setClock (pressMs + c.msSincePress);
        e.pressEject();
        EXPECT_EQ (e.ejecting, c.accepted) << c.msSincePress << " ms after the last accepted press";
        EXPECT_EQ (e.ejectStartMs, c.accepted ? pressMs + c.msSincePress : pressMs) << c.msSincePress;
    }

    // The judder repaints tray and button every tick, and once more on the
    // first tick after 1.2 s, which ends it.
    e.startEjectAgo (0.0);
    RepaintRecorder tap (e);

    for (const double ms : { 0.0, 16.7, 1100.0, 1200.0 })
    {
        e.setClock (pressMs + ms);
        e.tick();
        EXPECT_TRUE (e.ejecting) << ms << " ms after the press";
    }

    e.setClock (pressMs + 1217.0);
    e.tick();
    EXPECT_FALSE (e.ejecting);

    EXPECT_EQ (tap.areas(), std::vector<IRect> (5, areaCases[0].tray)) << list (tap.areas());

    tap.clear();
    e.tick();
    EXPECT_TRUE (tap.areas().empty()) << list (tap.areas());
}

TEST (Animation, GlowSettlesOnTheOutputLevel)
{
    Rig rig;
    auto& e = *rig.editor;
    RepaintRecorder tap (e);

    // -24 dB RMS of real audio through the processor.
    const float amplitude = std::sqrt (2.0f) * std::pow (10.0f, -24.0f / 20.0f);

    for (int i = 0; i < 80; ++i)
        rig.step (0.0, amplitude);

    EXPECT_NEAR (rig.processor.outputLevel.load(), std::pow (10.0f, -24.0f / 20.0f), 1.0e-4f);
    EXPECT_NEAR (e.glow, 0.5f, 1.0e-3f);
    EXPECT_TRUE (contains (tap.areas(), areaCases[0].window)) << list (tap.areas());

    // Steady output: nothing to repaint.
    tap.clear();
    rig.step (0.0, amplitude);
    EXPECT_TRUE (tap.areas().empty()) << list (tap.areas());

    // Silence: a quarter lost per tick, the window repainted while a step exceeds 0.002.
    std::vector<int> repaintedTicks;

    for (int i = 1; i <= 30; ++i)
    {
        tap.clear();
        const float before = e.glow;
        rig.step (0.0, 0.0f);
        EXPECT_NEAR (e.glow, before * 0.75f, 1.0e-6f) << "silent tick " << i;

        if (contains (tap.areas(), areaCases[0].window))
            repaintedTicks.push_back (i);
    }

    ASSERT_FALSE (repaintedTicks.empty());
    EXPECT_EQ (repaintedTicks.size(), (size_t) 15);
    EXPECT_EQ (repaintedTicks.back(), 15) << "repaints stop once steps are 0.002 or less";

    // A level that is not a number or below zero reads as silence.
    for (const float level : { std::numeric_limits<float>::quiet_NaN(), -1.0f, std::numeric_limits<float>::infinity() })
    {
        rig.processor.outputLevel.store (level);
        e.tick();
        EXPECT_TRUE (std::isfinite (e.glow)) << level;
        EXPECT_GE (e.glow, 0.0f) << level;
        EXPECT_LE (e.glow, 1.0f) << level;
    }
}

TEST (Animation, ReelsFollowTheTransportAndIgnoreJumps)
{
    Rig rig;
    auto& e = *rig.editor;
    RepaintRecorder tap (e);

    rig.playHead.seconds = 10.0;
    rig.step (0.0);
    EXPECT_TRUE (e.hasLastPos);
    EXPECT_EQ (e.reelTurns, 0.0f) << "the first tick only records the clock";
    EXPECT_TRUE (tap.areas().empty()) << list (tap.areas());

    for (int i = 1; i <= 30; ++i)
    {
        tap.clear();
        rig.step (tickSeconds);
        EXPECT_NEAR (e.reelTurns, (float) (i * tickSeconds), 1.0e-4f) << "tick " << i;
        EXPECT_EQ (tap.areas(), std::vector<IRect> { areaCases[0].reels }) << list (tap.areas());
    }

    struct Case
    {
        const char* label;
        double move;
        bool turns;
    };

    const std::array<Case, 6> cases { {
        { "loop back of 4 s", -4.0, false },
        { "forward again", tickSeconds, true },
        { "locate 2.5 s ahead", 2.5, false },
        { "a small step back", -0.5, true },
        { "standing still", 0.0, false },
        { "locate 1.99 s ahead", 1.99, true },
    } };

    for (const auto& c : cases)
    {
        tap.clear();
        const float before = e.reelTurns;
        rig.step (c.move);
        EXPECT_EQ (e.reelTurns != before, c.turns) << c.label;
        EXPECT_EQ (contains (tap.areas(), areaCases[0].reels), c.turns) << c.label << ": " << list (tap.areas());

        if (c.turns)
        {
            EXPECT_NEAR (e.reelTurns - before, (float) c.move, 1.0e-4f) << c.label;
        }
    }
}

TEST (Animation, ReelsWithoutTransportFollowTheAudioProcessed)
{
    Rig rig;
    auto& e = *rig.editor;
    rig.playHead.present = false;

    rig.step (0.0);
    const float start = e.reelTurns;

    for (int i = 0; i < 6; ++i)
        rig.step (0.0);

    EXPECT_FALSE (rig.processor.positionValid.load());
    EXPECT_NEAR (e.reelTurns - start, 0.1f, 1.0e-4f) << "six blocks of 1/60 s";

    // No play head at all behaves the same.
    rig.processor.setPlayHead (nullptr);
    rig.step (0.0);
    EXPECT_NEAR (e.reelTurns - start, 7.0f / 60.0f, 1.0e-4f);

    // A position that is not a number turns nothing; the next valid reading
    // is absorbed; the reels move again from the tick after.
    rig.processor.setPlayHead (&rig.playHead);
    rig.playHead.present = true;
    rig.playHead.seconds = std::numeric_limits<double>::quiet_NaN();
    const float before = e.reelTurns;
    rig.step (0.0);
    rig.step (0.0);
    EXPECT_EQ (e.reelTurns, before);
    rig.playHead.seconds = 3.0;
    rig.step (0.0);
    EXPECT_EQ (e.reelTurns, before);
    rig.step (tickSeconds);
    EXPECT_NEAR (e.reelTurns - before, (float) tickSeconds, 1.0e-5f);

    // A sample rate at or below 1 divides by 1: every block is a jump.
    rig.playHead.present = false;
    rig.processor.sampleRate.store (0.0);
    rig.step (0.0);
    const float atZeroRate = e.reelTurns;
    rig.step (0.0);
    EXPECT_EQ (e.reelTurns, atZeroRate);
    EXPECT_TRUE (std::isfinite (e.reelTurns));
}

TEST (Animation, IdleFaceRepaintsNothing)
{
    Rig rig;
    auto& e = *rig.editor;

    for (int i = 0; i < 5; ++i)
        rig.step (0.0);

    RepaintRecorder tap (e);

    for (int i = 0; i < 120; ++i)
        rig.step (0.0);

    EXPECT_TRUE (tap.areas().empty()) << list (tap.areas());
}

TEST (Animation, RepaintAreasAtTwoScales)
{
    for (const auto& c : areaCases)
    {
        Rig rig;
        auto& e = *rig.editor;
        e.setSize (c.width, c.height);
        const auto label = std::to_string (c.width) + "x" + std::to_string (c.height);

        rig.step (0.0);
        RepaintRecorder tap (e);

        rig.step (tickSeconds);
        EXPECT_EQ (tap.areas(), std::vector<IRect> { c.reels }) << label << " reels: " << list (tap.areas());

        tap.clear();
        rig.step (0.0, 0.5f);
        EXPECT_EQ (tap.areas(), std::vector<IRect> { c.window }) << label << " glow: " << list (tap.areas());

        tap.clear();
        rig.processor.outputLevel.store (0.5f / std::sqrt (2.0f)); // steady from here on
        for (int i = 0; i < 60; ++i)
            e.tick();
        setParameter (rig.processor, "stereo", 2.0f);
        tap.clear();
        e.tick();
        EXPECT_EQ (tap.areas(), std::vector<IRect> { c.pointer }) << label << " pointer: " << list (tap.areas());

        for (int i = 0; i < 60; ++i)
            e.tick();
        tap.clear();
        e.pressEject();
        e.tick();
        EXPECT_EQ (tap.areas(), std::vector<IRect> { c.tray }) << label << " eject: " << list (tap.areas());
    }
}

//==============================================================================
TEST (Handlers, EachRepaintsWhatItChanged)
{
    struct Case
    {
        int width, height;
        IRect fader0, fader0Grown, window, selector, onSwitch;
    };

    const std::array<Case, 2> cases { {
        { 520, 416, { 103, 183, 23, 106 }, { 91, 171, 47, 130 }, { 95, 134, 290, 24 }, { 404, 150, 101, 115 }, { 436, 278, 31, 48 } },
        { 1040, 832, { 205, 377, 46, 192 }, { 181, 353, 94, 240 }, { 191, 268, 579, 48 }, { 809, 300, 202, 230 }, { 873, 556, 62, 97 } },
    } };

    for (const auto& c : cases)
    {
        VelmoraProcessor processor;
        Probe e (processor);
        e.holdAnimation();
        e.setSize (c.width, c.height);
        const auto label = std::to_string (c.width);
        RepaintRecorder tap (e);

        // A fader: itself (the slider and its own handler first), itself grown by R(12), the window.
        setParameter (processor, "weight", 1.5f);
        const auto faderAreas = tap.areas();
        ASSERT_GE (faderAreas.size(), (size_t) 3) << list (faderAreas);
        EXPECT_EQ (std::vector<IRect> (faderAreas.end() - 2, faderAreas.end()), (std::vector<IRect> { c.fader0Grown, c.window }))
            << label << " fader: " << list (faderAreas);
        for (size_t i = 0; i + 2 < faderAreas.size(); ++i)
            EXPECT_EQ (faderAreas[i], c.fader0) << label << " fader: " << list (faderAreas);

        // The selector: its bounds only (its own repaint lies inside them).
        tap.clear();
        setParameter (processor, "stereo", 1.0f);
        ASSERT_FALSE (tap.areas().empty());
        EXPECT_EQ (tap.areas().back(), c.selector) << label;
        EXPECT_EQ (tap.bounds(), c.selector) << label << " selector: " << list (tap.areas());

        // The ON switch, from the host: the switch and the window, whose brightness follows it.
        tap.clear();
        setParameter (processor, "bypass", 1.0f);
        EXPECT_FALSE (e.onSwitch.getToggleState());
        ASSERT_GE (tap.areas().size(), (size_t) 2) << list (tap.areas());
        EXPECT_EQ (tap.areas()[tap.areas().size() - 2], c.onSwitch) << label;
        EXPECT_EQ (tap.areas().back(), c.window) << label;
        EXPECT_EQ (tap.bounds(), c.onSwitch.getUnion (c.window)) << label << " ON: " << list (tap.areas());
    }

    // Without the face a fader change repaints only the fader.
    VelmoraProcessor processor;
    Probe e (processor, mirl::ArtSource {});
    RepaintRecorder tap (e);
    setParameter (processor, "air", -2.0f);
    ASSERT_FALSE (tap.areas().empty());
    EXPECT_EQ (tap.bounds(), e.faders[5]->getBounds()) << list (tap.areas());
}

//==============================================================================
TEST (Lifetime, ClosingDuringAnEjectOrAGlide)
{
    for (int variant = 0; variant < 3; ++variant)
    {
        VelmoraProcessor processor;
        auto editor = std::make_unique<Probe> (processor);

        // The clock stands still, so the eject is still running when the editor closes.
        editor->setClock (0.0);
        editor->pressEject();

        // A click beside a cap, through the editor's window, starts that fader's glide timer.
        auto& fader = *editor->faders[1];
        testsupport::DesktopWindow window (*editor);
        window.click (fader.getBounds().toFloat().getRelativePoint (0.5f, 1.0f) - juce::Point<float> (0.0f, 14.0f));
        ASSERT_TRUE (fader.isTimerRunning()) << "the glide runs on after the release";

        // Let real timer ticks run for a while, then close mid-animation.
        testsupport::pumpMessagesFor (40 * variant);

        EXPECT_TRUE (editor->ejecting);
        editor.reset();

        // Nothing of the closed editor runs afterwards.
        testsupport::pumpMessagesFor (100);
    }
}
}

//==============================================================================
namespace facetest
{
TEST (Animation, PointerLeansWhileTheKnobIsHeld)
{
    VelmoraProcessor processor;
    Probe e (processor);
    e.holdAnimation();
    e.tick();

    // Real pointer input through a window, so the knob knows it is held.
    testsupport::DesktopWindow window (e);
    const auto knob = e.stereoSelector.knob.getBounds().translated (e.stereoSelector.getX(), e.stereoSelector.getY());
    const auto centre = knob.getCentre().toFloat();

    struct Step
    {
        float up;
        float target;
    };

    // From Both (0 degrees): half a lean at 5.5 pixels, then the switch
    // snaps to Mid (37.3) and leans fully back toward Both.
    const std::array<Step, 3> steps { { { 0.0f, 0.0f }, { 5.5f, 3.5f }, { 11.0f, 37.3f - 7.0f } } };

    window.move (centre);
    window.press (centre);

    for (const auto& s : steps)
    {
        window.drag (centre - juce::Point<float> (0.0f, s.up));
        EXPECT_NEAR (e.pointerTarget(), s.target, 1.0e-4f) << s.up << " pixels up";
    }

    // The spring follows the leaning target.
    for (int i = 0; i < 60; ++i)
        e.tick();

    EXPECT_EQ (e.pointerAngle, 37.3f - 7.0f);

    window.release (centre - juce::Point<float> (0.0f, 11.0f));
    EXPECT_EQ (e.pointerTarget(), 37.3f) << "released on Mid";
}
}
