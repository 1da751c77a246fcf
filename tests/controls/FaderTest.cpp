// The band fader on a real processor's "weight" parameter: grabbing, gliding,
// the zero snap, fine moves, resets, sizes and bad input, each checked on the
// slider and on what the host receives.

#include "ControlsTestSupport.h"

#include "mirl/Palette.h"

#include <functional>
#include <sstream>
#include <thread>

namespace
{
using namespace controlstest;
using Kind = HostRecorder::Kind;

// The id of the processor's parameter that every fader in these tests is attached to.
constexpr const char* weight = "weight";
// The whole span of the parameter in dB, from -3 at the bottom of the travel to +3 at the top, as
// the size tests check through getPositionOfValue.
constexpr double rangeDb = 6.0;
constexpr int faderWidth = 24;  // pad 12
// The travel is the height less a 12-pixel pad at each end: 108 - 2 * 12 = 84 pixels, so one dB is
// 84 / 6 = 14 pixels.
constexpr int faderHeight = 108; // travel 84
constexpr int travel = 84;
// The horizontal centre of a 24-pixel-wide fader, where most presses land.
constexpr float x = 12.0f;
// Half-width of the zero snap zone in dB on an 84-pixel travel. 18 / 84 is about 0.214 dB, which
// at 14 pixels per dB is 3 pixels on each side of the 0 dB row.
constexpr double snapWidthOn84 = 18.0 / 84.0;
constexpr double keptTolerance = 1.0e-5; // single-precision rounding of the cap position
// Integer division gives 16 ms, the interval the fader's timer must report while gliding.
constexpr int glideIntervalMs = 1000 / 60;  // the glide ticks at 60 Hz

// Each test gets a fresh processor, host recorder, fader and stage. ProcessorFixture::TearDown
// checks after every test that the host saw only whole gestures.
class FaderTest : public ProcessorFixture
{
protected:
    // Runs after both members are built, so the stage already holds the fader when it gets its 24
    // x 108 size.
    FaderTest() { fader.setBounds (0, 0, faderWidth, faderHeight); }

    // The cap's centre row in the fader's pixels, taken from the slider's own mapping of its
    // current value.
    float capY() const { return fader.getPositionOfValue (fader.getValue()); }
    juce::Point<float> cap() const { return { x, capY() }; }

    // A case's start: the host sets the value, and the user pauses, so the
    // next press does not join an earlier case's clicks.
    void startAt (double db)
    {
        // setFromHost clears the recorder afterwards, so each case's counts of gestures and
        // changes start from zero.
        setFromHost (weight, (float) db);
        stage.pause();
    }

    // Runs a fader's glide tick by tick, as the timer would, for at most
    // maximumTicks; the number of ticks.
    static int glideToRest (velmoraui::Fader& f, int maximumTicks = 10000)
    {
        // glideToRest calls timerCallback directly instead of waiting on the real timer. It stops
        // as soon as the fader stops its timer, or after maximumTicks so a glide that never lands
        // cannot hang the test. A result of 0 means nothing was gliding.
        int ticks = 0;
        while (f.isTimerRunning() && ticks < maximumTicks)
        {
            f.timerCallback();
            ++ticks;
        }
        return ticks;
    }

    // The same, on the fixture's own fader.
    int glideToRest (int maximumTicks = 10000) { return glideToRest (fader, maximumTicks); }

    // The weight parameter's changes, in dB.
    std::vector<double> changesDb() const
    {
        // Maps each recorded normalised value back through the parameter's range. For example,
        // 0.75 becomes +1.5 dB on the -3 to +3 range.
        std::vector<double> db;
        for (auto v : host.changes())
            db.push_back ((double) processor.apvts.getParameter (weight)->convertFrom0to1 (v));
        return db;
    }

    // Attached to the processor's state, so its changes go through the parameter to the host
    // recorder.
    velmoraui::Fader fader { processor.apvts, weight, "Weight", "Weight: a gentle low shelf." };
    // Declared after the fader, so it is built after it and destroyed before it, while the fader
    // it holds is still alive.
    Stage stage { fader };
};

// A host record against one with "C*" for a change of any value.
bool recordMatches (const std::string& record, const std::string& pattern)
{
    // Both strings are split on whitespace into tokens. Each pattern token must match the next
    // record token, "C*" by starting with "C" and any other token exactly. The record may not have
    // tokens left over after the pattern runs out.
    std::istringstream got (record), want (pattern);
    std::string g, w;

    while (want >> w)
    {
        if (! (got >> g))
            return false;
        // rfind at position 0 tests only whether the token starts with "C"; a result other than 0
        // means it does not.
        if (w == "C*" ? g.rfind ("C", 0) != 0 : g != w)
            return false;
    }

    // An extra token in the record fails the match, so a trailing change or gesture cannot slip
    // past a shorter pattern.
    return ! (got >> g);
}

//==============================================================================
TEST_F (FaderTest, CapPressAndReleaseKeepsTheValueExceptInsideTheSnapZone)
{
    // The offsets stay within the cap's grab zone of 9 pixels each way, so every press is a press
    // on the cap. Starts within 0.214 dB of zero snap to it on release; starts outside that keep
    // their value.
    struct Case { double start; float offsetFromCap; double expected; };
    const Case cases[] {
        { 1.5, 0.0f, 1.5 },
        { -2.25, 3.0f, -2.25 },
        { 2.0, 9.0f, 2.0 },   // exactly on the grab zone's border counts as the cap
        { -1.0, -9.0f, -1.0 },
        { 3.0, 0.0f, 3.0 },
        { -3.0, 0.0f, -3.0 },
        { 0.25, 0.0f, 0.25 }, // just outside the snap zone
        { 0.1, 0.0f, 0.0 },
        { -0.2, 4.0f, 0.0 },
        { 0.2, -6.0f, 0.0 },
    };

    for (const auto& c : cases)
    {
        startAt (c.start);
        const juce::Point<float> at (x, capY() + c.offsetFromCap);
        stage.press (at);
        EXPECT_FALSE (fader.isTimerRunning()) << "a press on the cap does not glide, start " << c.start;
        stage.release (at);

        // A snap must land on exactly 0, so it is compared exactly; kept values only need to
        // survive the cap position's rounding.
        if (c.expected == 0.0)
        {
            EXPECT_EQ (fader.getValue(), 0.0) << "start " << c.start;
            EXPECT_EQ (plain (weight), 0.0f) << "start " << c.start;
        }
        else
        {
            EXPECT_NEAR (fader.getValue(), c.expected, keptTolerance) << "start " << c.start;
            EXPECT_NEAR (plain (weight), c.expected, keptTolerance) << "start " << c.start;
        }

        // One press and release on the cap makes exactly one gesture, even when the release snaps
        // the value.
        EXPECT_EQ (host.count (Kind::begin), 1) << "one host gesture, start " << c.start << ": " << host.describe();
        EXPECT_TRUE (host.wholeGestures()) << host.describe();
        EXPECT_EQ (host.changesOutsideGestures(), 0) << host.describe();
        // Zero ticks shows the release started no glide of its own.
        EXPECT_EQ (glideToRest(), 0);
    }
}

TEST_F (FaderTest, PressBesideTheCapGlidesThereWithEveryStepReachingTheParameter)
{
    // With the cap at 0 dB, 30 pixels below is -30 / 84 * 6, about -2.14 dB. A releaseAfterTicks
    // of 0 lets go before the first tick; 100 is more than the 44 ticks the glide takes, so that
    // release comes after the loop.
    struct Case { double start; float offsetFromCap; double target; int ticks; int releaseAfterTicks; };
    const Case cases[] {
        { 0.0, 30.0f, -30.0 / travel * rangeDb, 38, 0 },   // released at once: the glide carries on
        { 0.0, -30.0f, 30.0 / travel * rangeDb, 38, 10 },
        { 3.0, 84.0f, -3.0, 44, 5 },                         // the full 6 dB
        { -3.0, -84.0f, 3.0, 44, 100 },                      // held past the end of the glide
    };

    for (const auto& c : cases)
    {
        startAt (c.start);
        const juce::Point<float> at (x, capY() + c.offsetFromCap);
        stage.press (at);
        // Exact, because a press beside the cap only starts the glide; the first step comes with
        // the first tick.
        EXPECT_EQ (fader.getValue(), c.start) << "the press itself moves nothing";
        ASSERT_TRUE (fader.isTimerRunning());
        EXPECT_EQ (fader.getTimerInterval(), glideIntervalMs);

        std::vector<double> steps;
        int ticks = 0;

        while (fader.isTimerRunning() && ticks < 1000)
        {
            // The release comes before the tick of that index, so the rest of the glide runs after
            // the button is up.
            if (ticks == c.releaseAfterTicks)
                stage.release (at);

            fader.timerCallback();
            steps.push_back (fader.getValue());
            ++ticks;
        }

        // The glide ended before its release index was reached, as in the case held for 100 ticks,
        // so the button is let go now.
        if (c.releaseAfterTicks >= ticks)
            stage.release (at);

        EXPECT_EQ (ticks, c.ticks) << "ticks from " << c.start << " to " << c.target;
        EXPECT_NEAR (fader.getValue(), c.target, 1.0e-6);
        EXPECT_NEAR (plain (weight), c.target, 1.0e-6);

        const auto changes = changesDb();
        // The press itself changed nothing, so the recorded changes line up one for one with the
        // ticks, in order.
        ASSERT_EQ (changes.size(), steps.size()) << "every glide step reaches the parameter";
        for (size_t i = 0; i < steps.size(); ++i)
            EXPECT_NEAR (changes[i], steps[i], 1.0e-6) << "step " << i;

        EXPECT_EQ (host.count (Kind::begin), 1) << host.describe();
        EXPECT_TRUE (host.wholeGestures()) << "the gesture lasts until the cap lands: " << host.describe();
    }
}

TEST_F (FaderTest, GlideAfterTheReleaseStaysInsideTheGestureWhateverComesNext)
{
    // Let go of mid-glide, the cap glides on inside the same host gesture until
    // it lands; whatever comes before the landing, no change reaches the host
    // outside a gesture and no gesture opens inside another.
    enum class Then { lands, pressBeside, pressOnCap, fineDrag, altClick, doubleClick, rightDrag, wheel, accessibility, automation, closed, closedWhileHeld };

    struct Case
    {
        const char* name;
        Then then;
        int gestures;
    };

    const Case cases[] {
        { "nothing", Then::lands, 1 },
        { "a press beside the cap", Then::pressBeside, 2 },
        { "a press on the cap", Then::pressOnCap, 2 },
        { "a fine drag", Then::fineDrag, 2 },
        { "an Alt-click", Then::altClick, 2 },
        { "a double-click", Then::doubleClick, 4 }, // two presses, each a glide of its own, then the return to 0
        { "a right-button drag", Then::rightDrag, 2 },
        { "the wheel", Then::wheel, 2 },
        { "an accessibility client", Then::accessibility, 2 },
        { "automation", Then::automation, 1 },
        { "the fader closing", Then::closed, 1 },
        { "the fader closing under a held press", Then::closedWhileHeld, 1 },
    };

    // Row 96 is the bottom of the travel (108 - 12), at -3 dB; row 12 is the top, at +3 dB.
    const juce::Point<float> bottom (x, 96.0f); // glides toward -3 dB
    const juce::Point<float> top (x, 12.0f);    // glides toward +3 dB

    for (const auto& c : cases)
    {
        startAt (2.0);
        // A second fader on the same parameter, owned through a pointer so that the closing cases
        // can destroy it mid-glide.
        auto glider = std::make_unique<velmoraui::Fader> (processor.apvts, weight, "Weight", "");
        glider->setBounds (0, 0, faderWidth, faderHeight);
        // The stage holds the fader through a SafePointer, so its destructor copes when the glider
        // has already been reset.
        Stage gliderStage (*glider);
        // Worked out afresh on each call, because the cap moves with every tick.
        const auto cap = [&] { return juce::Point<float> (x, glider->getPositionOfValue (glider->getValue())); };

        gliderStage.press (bottom);
        // Five ticks leave the glide from +2 dB toward -3 dB under way.
        glideToRest (*glider, 5);

        // In the held case the fader is destroyed while its button is still down.
        if (c.then != Then::closedWhileHeld)
            gliderStage.release (bottom);

        ASSERT_TRUE (glider->isTimerRunning()) << c.name;
        EXPECT_EQ (host.count (Kind::end), 0) << c.name << ": the glide holds the gesture open: " << host.describe();
        const auto midGlide = glider->getValue();
        // Where the press at the bottom glides to when nothing interrupts it.
        auto expected = -3.0;

        switch (c.then)
        {
            case Then::lands:
                break;

            case Then::pressBeside:
                // A new press beside the cap retargets to +3 dB. The count of two gestures shows
                // the first gesture ended before the new one opened.
                gliderStage.click (top);
                expected = 3.0;
                break;

            case Then::pressOnCap:
                // The click lands on the moving cap, so the value stays where the glide had
                // reached.
                gliderStage.click (cap());
                expected = midGlide;
                break;

            case Then::fineDrag:
                // The drag comes before the next tick: the old glide must not pull the cap back.
                gliderStage.press (cap(), juce::ModifierKeys::ctrlModifier);
                gliderStage.drag (cap() + juce::Point<float> (0.0f, 30.0f), juce::ModifierKeys::ctrlModifier);
                expected = glider->getValue();
                // Dragging 30 pixels downward lowers the value from where the glide had stopped.
                EXPECT_LT (expected, midGlide) << c.name;
                gliderStage.release (cap() + juce::Point<float> (0.0f, 30.0f));
                break;

            case Then::altClick:
                // Alt-click sets zero whatever the position of the click.
                gliderStage.click (top, juce::ModifierKeys::altModifier);
                expected = 0.0;
                break;

            case Then::doubleClick:
                gliderStage.doubleClick (top);
                expected = 0.0;
                break;

            case Then::rightDrag:
                // The right-button press starts a glide toward +3 dB; the drag moves the value to
                // -1 dB directly, and the glide then carries on.
                gliderStage.press (top, juce::ModifierKeys::rightButtonModifier);
                gliderStage.drag ({ x, glider->getPositionOfValue (-1.0) }, juce::ModifierKeys::rightButtonModifier);
                gliderStage.release ({ x, glider->getPositionOfValue (-1.0) });
                expected = 3.0; // the glide of the press still lands on its target
                break;

            case Then::wheel:
                // A negative delta steps the value down from the cap's position mid-glide, not
                // from the old target.
                gliderStage.wheel (cap(), -0.05f);
                expected = glider->getValue();
                EXPECT_LT (expected, midGlide) << c.name << ": the wheel steps from where the cap was";
                break;

            case Then::accessibility:
                // Sets the value through the accessibility value interface, which here must end
                // the glide's gesture and leave the value at 1.0.
                glider->getAccessibilityHandler()->getValueInterface()->setValue (1.0);
                expected = 1.0;
                break;

            case Then::automation:
                // On the message thread the attachment moves the slider at once,
                // and no timer of the glide's own can tick in between.
                param (weight).setValueNotifyingHost (param (weight).convertTo0to1 (1.0f));
                // The automation is not followed by a gesture of its own. The glide goes on to -3
                // dB afterwards, inside the one gesture the press opened.
                EXPECT_EQ (glider->getValue(), 1.0) << c.name;
                break;

            case Then::closed:
            case Then::closedWhileHeld:
                // Destroying the fader stops the glide, and the parameter keeps the value the
                // glide had reached.
                expected = midGlide;
                glider.reset();
                break;
        }

        // In the closing cases there is no fader left to run, and only the parameter is checked.
        if (glider != nullptr)
        {
            glideToRest (*glider, 1000);
            EXPECT_FALSE (glider->isTimerRunning()) << c.name;
            EXPECT_NEAR (glider->getValue(), expected, keptTolerance) << c.name;
        }

        EXPECT_NEAR (plain (weight), expected, keptTolerance) << c.name;
        EXPECT_EQ (host.count (Kind::begin), c.gestures) << c.name << ": " << host.describe();
        EXPECT_TRUE (host.wholeGestures()) << c.name << ": " << host.describe();
    }
}

TEST_F (FaderTest, ClosingTheEditorMidGlideEndsTheGesture)
{
    for (const bool held : { false, true })
    {
        startAt (2.0);
        // The real editor, owned here so that resetting the pointer closes it mid-glide.
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        velmoraui::Fader* weightFader = nullptr;

        // The weight fader is picked out among the editor's direct children by its title.
        for (auto* child : editor->getChildren())
            if (auto* f = dynamic_cast<velmoraui::Fader*> (child); f != nullptr && f->getTitle() == "Weight")
                weightFader = f;

        ASSERT_NE (weightFader, nullptr);
        // The editor stands alone in a desktop window, so the press reaches the fader through the
        // framework's input path.
        testsupport::DesktopWindow window (*editor);
        // The fader's lowest row, in the editor's pixels.
        const auto bottom = weightFader->getBounds().toFloat().getRelativePoint (0.5f, 1.0f) - juce::Point<float> (0.0f, 1.0f);
        window.press (bottom);
        if (! held)
            window.release (bottom);

        // Checks that the press reached the fader and that the button state is as the case
        // intends.
        EXPECT_EQ (weightFader->isMouseButtonDown(), held) << "the press reached the fader";
        glideToRest (*weightFader, 5);

        ASSERT_TRUE (weightFader->isTimerRunning());
        // Destroying the editor destroys the fader while its timer still runs. The recorder must
        // then show one gesture with changes in it, closed, whether the button was held or not.
        editor.reset();

        EXPECT_GT (host.count (Kind::change), 0) << host.describe();
        EXPECT_EQ (host.count (Kind::begin), 1) << host.describe();
        EXPECT_TRUE (host.wholeGestures()) << (held ? "held: " : "released: ") << host.describe();
    }
}

TEST_F (FaderTest, GrabOffsetIsHeldForTheWholeDrag)
{
    // All four offsets lie within the 9-pixel grab zone, so each press takes hold of the cap
    // without moving it.
    const float offsets[] { -5.0f, 5.0f, -9.0f, 0.0f };
    // Pointer rows swinging up and down inside the travel, which runs from row 12 to row 96.
    const float pointerPath[] { 30.0f, 75.0f, 20.0f, 85.0f, 40.0f };

    for (auto offset : offsets)
    {
        startAt (0.5);
        const auto start = capY();
        stage.press ({ x, start + offset });
        EXPECT_NEAR (fader.getValue(), 0.5, keptTolerance) << "no jump at the press";
        EXPECT_FALSE (fader.isTimerRunning());

        for (auto y : pointerPath)
        {
            stage.drag ({ x, y });
            // Each drag restarts the glide toward the new position at the glide's interval.
            EXPECT_EQ (fader.getTimerInterval(), glideIntervalMs);
            glideToRest();
            // The cap comes to rest at the pointer less the grab offset. For example, with an
            // offset of -5 and the pointer at row 30, the cap rests at row 35.
            EXPECT_NEAR (capY(), y - offset, 1.0e-3) << "cap rests at the grab offset from the pointer, offset " << offset;
        }

        stage.release ({ x, pointerPath[std::size (pointerPath) - 1] });
        EXPECT_TRUE (host.wholeGestures()) << host.describe();
    }
}

TEST_F (FaderTest, PlainDragEndingInsideTheSnapZoneSettlesAtExactlyZero)
{
    // End offsets of up to 2.5 pixels from the 0 dB row lie inside the 3-pixel snap zone of an
    // 84-pixel travel.
    struct Case { double start; float endOffsetFromZero; bool releaseBeforeRest; };
    const Case cases[] {
        { 2.0, 2.0f, false },
        { -1.5, -2.5f, false },
        { 0.8, 1.0f, true },
        { -3.0, 0.0f, true },
    };

    for (const auto& c : cases)
    {
        startAt (c.start);
        const auto zeroY = fader.getPositionOfValue (0.0);
        const juce::Point<float> end (x, zeroY + c.endOffsetFromZero);
        stage.press (cap());
        // A drag halfway toward zero and one tick put a glide under way before the final drag
        // arrives.
        stage.drag ({ x, (capY() + zeroY) * 0.5f });
        fader.timerCallback();
        stage.drag (end);

        if (c.releaseBeforeRest)
            stage.release (end);

        glideToRest();

        if (! c.releaseBeforeRest)
            stage.release (end);

        // A plain drag that ends in the zone lands on exactly 0, whether the button comes up
        // before or after the glide rests.
        EXPECT_EQ (fader.getValue(), 0.0) << "start " << c.start;
        EXPECT_EQ (plain (weight), 0.0f) << "start " << c.start;
        EXPECT_TRUE (host.wholeGestures()) << host.describe();
    }
}

TEST_F (FaderTest, FineDragMovesSlowlyWithoutGlideOrSnap)
{
    // Ctrl, Command, and Alt with Shift each hold the drag to fine moves.
    const juce::ModifierKeys modifiers[] {
        juce::ModifierKeys::ctrlModifier,
        juce::ModifierKeys::commandModifier,
        juce::ModifierKeys (juce::ModifierKeys::altModifier | juce::ModifierKeys::shiftModifier),
    };

    for (const auto& keys : modifiers)
    {
        startAt (0.3);
        auto y = capY();
        stage.press ({ x, y }, keys);

        // 20-pixel moves downward, the keys held, until the value is inside the snap zone.
        for (int i = 0; i < 200 && fader.getValue() > snapWidthOn84 * 0.5; ++i)
        {
            y += 20.0f;
            stage.drag ({ x, y }, keys);
            EXPECT_FALSE (fader.isTimerRunning()) << "fine moves never glide";
        }

        const auto v = fader.getValue();
        // A value above zero and inside the zone shows that fine moves are never snapped.
        EXPECT_GT (v, 0.0) << "inside the snap zone yet not snapped, keys " << keys.getRawFlags();
        EXPECT_LT (v, snapWidthOn84 * 0.5);
        EXPECT_NEAR (plain (weight), v, 1.0e-6);
        stage.release ({ x, y }, keys);
        // The release with the keys held does not snap the value either.
        EXPECT_EQ (fader.getValue(), v);
        EXPECT_TRUE (host.wholeGestures()) << host.describe();
        EXPECT_EQ (host.changesOutsideGestures(), 0) << host.describe();
    }
}

TEST_F (FaderTest, FineDragContinuedWithoutTheKeyIsTheSlidersAbsoluteDragAtTheGrabOffset)
{
    startAt (1.0);
    const auto grab = 4.0f;
    // Grabbed 4 pixels below the cap's centre, then moved finely with Ctrl.
    stage.press ({ x, capY() + grab }, juce::ModifierKeys::ctrlModifier);
    stage.drag ({ x, capY() + grab + 20.0f }, juce::ModifierKeys::ctrlModifier);

    const auto at15 = fader.getPositionOfValue (1.5);
    // Without the key the drag becomes absolute. The pointer at the 1.5 dB row plus the grab puts
    // the value at 1.5 dB at once, with no glide.
    stage.drag ({ x, at15 + grab });
    EXPECT_FALSE (fader.isTimerRunning());
    EXPECT_NEAR (fader.getValue(), 1.5, keptTolerance);

    // The cap lands 1 pixel below zero, inside the 3-pixel snap zone, so the absolute drag snaps.
    const juce::Point<float> nearZero (x, fader.getPositionOfValue (0.0) + grab + 1.0f);
    stage.drag (nearZero);
    EXPECT_EQ (fader.getValue(), 0.0) << "the absolute drag snaps to zero";
    stage.release (nearZero);
    EXPECT_TRUE (host.wholeGestures()) << host.describe();
}

TEST_F (FaderTest, AltClickAndDoubleClickReturnToZeroAndCancelTheGlide)
{
    enum class Reset { altClick, doubleClick };

    for (auto reset : { Reset::altClick, Reset::doubleClick })
    {
        startAt (2.0);
        // Row 96 is the bottom, at -3 dB, so the click glides away from +2 dB.
        const juce::Point<float> beside (x, 96.0f);
        stage.click (beside);
        glideToRest (5);
        ASSERT_TRUE (fader.isTimerRunning());

        if (reset == Reset::altClick)
        {
            // The Alt-click lands away from the cap, at row 30, and still sets zero.
            stage.click ({ x, 30.0f }, juce::ModifierKeys::altModifier);
            EXPECT_EQ (fader.getValue(), 0.0) << "Alt-click sets zero at once";
            // At most one tick may run, for the glide to notice it has nothing left to do.
            EXPECT_LE (glideToRest(), 1) << "the glide has nothing left to do";
        }
        else
        {
            // The click above was the first of the two: the second press
            // glides again, and the double-click after its release stops that.
            stage.press (beside);
            EXPECT_TRUE (fader.isTimerRunning());
            stage.release (beside);
            EXPECT_FALSE (fader.isTimerRunning()) << "a double-click stops the glide";
        }

        EXPECT_EQ (fader.getValue(), 0.0);
        EXPECT_EQ (plain (weight), 0.0f);
        // Ten extra ticks check that no leftover glide target pulls the value off zero.
        for (int i = 0; i < 10; ++i)
            fader.timerCallback();
        EXPECT_EQ (fader.getValue(), 0.0) << "nothing pulls the value away afterwards";
        EXPECT_TRUE (host.wholeGestures()) << host.describe();
    }
}

TEST_F (FaderTest, AltAloneResetsAndTheFollowingDragMovesNothing)
{
    startAt (-2.0);
    const auto alt = juce::ModifierKeys::altModifier;
    // Alt at the press resets at once, before any drag.
    stage.press (cap(), alt);
    EXPECT_EQ (fader.getValue(), 0.0);
    stage.drag ({ x, 20.0f }, alt);
    stage.drag ({ x, 90.0f }, alt);
    // The Alt drags neither move the value nor start a glide.
    EXPECT_EQ (glideToRest(), 0);
    EXPECT_EQ (fader.getValue(), 0.0);
    stage.release ({ x, 90.0f }, alt);
    EXPECT_TRUE (host.wholeGestures()) << host.describe();
}

TEST_F (FaderTest, HostRecordsOfRealInput)
{
    // What a host records of each input as the framework delivers it, from
    // +1.5 dB (0.75). A double-click arrives after its second release: each
    // of its presses is a gesture of its own, and the return to 0 dB (0.5) a
    // third. Alt acts at the press; the wheel is one gesture a step.
    struct Case
    {
        const char* name;
        std::function<void()> input;
        const char* record;
    };

    const juce::Point<float> bottom (x, 96.0f);
    const juce::Point<float> top (x, 12.0f);
    // The records use B for a gesture's begin, E for its end and C with the normalised value for a
    // change. Starting from 0.75, the wheel step to 0.7425 is 0.0075 lower, which is 0.045 dB on
    // the 6 dB range.
    const Case cases[] {
        { "double-click on the cap", [&] { stage.doubleClick (cap()); }, "B E B E B C0.5 E" },
        { "double-click beside the cap", [&] { stage.doubleClick (bottom); }, "B E B E B C0.5 E" },
        { "Alt-click on the cap", [&] { stage.click (cap(), juce::ModifierKeys::altModifier); }, "B C0.5 E" },
        { "Alt-click beside the cap", [&] { stage.click (bottom, juce::ModifierKeys::altModifier); }, "B C0.5 E" },
        { "a wheel step down", [&] { stage.wheel (cap(), -0.05f); }, "B C0.7425 E" },
        // Two glide steps reach the host inside the press's gesture; the
        // press on the cap ends it and opens its own.
        { "a press on the cap during a glide",
          [&]
          {
              stage.click (top);
              glideToRest (2);
              stage.click (cap());
          },
          "B C* C* E B E" },
    };

    for (const auto& c : cases)
    {
        startAt (1.5);
        c.input();
        // Every input here ends with no glide left: the resets stop it, and the press on the cap
        // halts the glide it interrupts.
        EXPECT_EQ (glideToRest(), 0) << c.name << ": nothing left gliding";
        EXPECT_TRUE (recordMatches (host.describe(), c.record)) << c.name << ": " << host.describe() << ", not " << c.record;
        EXPECT_TRUE (host.wholeGestures()) << c.name << ": " << host.describe();
    }
}

TEST_F (FaderTest, RightButtonPressGlidesWhileRightDragSetsValuesDirectly)
{
    startAt (0.0);
    const auto right = juce::ModifierKeys::rightButtonModifier;
    // Row 30 is 18 pixels below the top, so the right-button press glides toward 3 - 18 / 84 * 6,
    // about 1.71 dB.
    stage.press ({ x, 30.0f }, right);
    EXPECT_TRUE (fader.isTimerRunning());
    EXPECT_EQ (fader.getValue(), 0.0);

    const juce::Point<float> atMinusOne (x, fader.getPositionOfValue (-1.0));
    stage.drag (atMinusOne, right);
    // The drag moves the value straight to -1 dB, while the glide's target stays where it was.
    EXPECT_NEAR (fader.getValue(), -1.0, keptTolerance) << "the right-button drag is the slider's own";

    glideToRest();
    EXPECT_NEAR (fader.getValue(), 3.0 - 18.0 / travel * rangeDb, 1.0e-6) << "the glide still lands on its target";
    stage.release (atMinusOne);
    EXPECT_TRUE (host.wholeGestures()) << host.describe();
}

TEST_F (FaderTest, PadAndSnapWidthFollowTheSize)
{
    struct Case { int width; int height; int pad; };
    // The pad is half the width, rounded down, up to 12 pixels: 10 gives 5, 23 gives 11, and 25
    // and 40 give 12.
    const Case cases[] { { 10, 108, 5 }, { 23, 108, 11 }, { 24, 108, 12 }, { 25, 108, 12 }, { 40, 200, 12 } };

    for (const auto& c : cases)
    {
        fader.setBounds (0, 0, c.width, c.height);
        // For example, 108 - 2 * 12 = 84 pixels, and 200 - 24 = 176 pixels.
        const auto travelPx = c.height - 2 * c.pad;
        EXPECT_FLOAT_EQ (fader.getPositionOfValue (3.0), (float) c.pad) << "width " << c.width;
        EXPECT_FLOAT_EQ (fader.getPositionOfValue (-3.0), (float) (c.height - c.pad)) << "width " << c.width;

        // A press a quarter of the travel from the top glides to +1.5 dB.
        startAt (0.0);
        // A quarter of the travel down from +3 dB is 3 - 0.25 * 6 = 1.5 dB, whatever the size.
        stage.click ({ (float) c.width * 0.5f, (float) c.pad + 0.25f * (float) travelPx });
        glideToRest();
        EXPECT_NEAR (fader.getValue(), 1.5, 1.0e-6) << "width " << c.width;

        // 18 / travel dB is always 3 pixels of the travel: 0.214 dB on 84 pixels and about 0.102
        // dB on 176.
        const auto snapWidth = 18.0 / travelPx;
        for (const auto& [start, snaps] : { std::pair { 0.98 * snapWidth, true }, std::pair { 1.02 * snapWidth, false } })
        {
            startAt (start);
            // The click is on the cap, at x 1 near the left edge, so there is no glide. Starts 2%
            // inside the zone snap, and starts 2% outside it keep their value.
            stage.click ({ 1.0f, capY() });
            EXPECT_EQ (fader.getValue() == 0.0, snaps) << "width " << c.width << ", start " << start;
        }
    }
}

TEST_F (FaderTest, ShortTravelsSnapNoMoreThanAFifthOfTheRangeOverTwentyPixels)
{
    struct Case { int width; int height; };
    // Travels are 19, 6, 10 and 8 pixels, so 18 / travel dB would be 0.95 dB or more. The 0.9 dB
    // limit decides instead, and 0.88 dB snaps while 0.92 dB does not.
    const Case cases[] { { 24, 43 }, { 24, 30 }, { 10, 20 }, { 23, 30 } };
    // The zone is range x 3 / 20 = 0.9 dB on each side.

    for (const auto& c : cases)
    {
        fader.setBounds (0, 0, c.width, c.height);

        for (const auto& [start, snaps] : { std::pair { 0.88, true }, std::pair { -0.88, true }, std::pair { 0.92, false } })
        {
            startAt (start);
            stage.click ({ 1.0f, capY() });
            EXPECT_EQ (fader.getValue() == 0.0, snaps) << c.width << "x" << c.height << ", start " << start;
            if (! snaps)
            {
                // A looser tolerance than elsewhere, for a cap position on a travel of only a few
                // pixels.
                EXPECT_NEAR (fader.getValue(), start, 1.0e-4);
            }
        }
    }
}

TEST_F (FaderTest, WheelChangesTheValueWithoutGlideOrSnap)
{
    startAt (0.3);
    // Row 54 is the 0 dB row (12 + 84 / 2), about 4 pixels below the cap at +0.3 dB.
    stage.wheel ({ x, 54.0f }, -0.05f);
    EXPECT_FALSE (fader.isTimerRunning());
    EXPECT_LT (fader.getValue(), 0.3);
    EXPECT_GT (std::abs (fader.getValue()), 0.0) << "the wheel is never snapped";
    // One wheel step makes one complete gesture of its own.
    EXPECT_EQ (host.count (Kind::begin), 1) << "one step, one gesture: " << host.describe();
    EXPECT_TRUE (host.wholeGestures()) << host.describe();
}

TEST_F (FaderTest, CursorShowsWhatAPressWouldDo)
{
    startAt (0.0);
    // An offset of 9 pixels is still on the cap's grab zone, so the cursor shows a press would
    // take hold; 9.5 pixels is beside it.
    stage.move ({ x, capY() + 9.0f });
    EXPECT_EQ (fader.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    stage.move ({ x, capY() + 9.5f });
    EXPECT_EQ (fader.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

    // Row 90 is beside the cap at row 54, so the press starts a glide and shows the dragging
    // cursor while the button is down.
    stage.press ({ x, 90.0f });
    EXPECT_EQ (fader.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::DraggingHandCursor));
    stage.release ({ x, 90.0f });
    EXPECT_EQ (fader.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor)) << "the cap has not arrived yet";
    glideToRest();
    stage.pause(); // the glide takes longer than a double-click
    // After the glide the cap rests under row 90, so the pointer there is on the cap again.
    stage.click ({ x, 90.0f });
    EXPECT_EQ (fader.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

TEST_F (FaderTest, FaceModeStillTakesEveryGesture)
{
    fader.faceMode = true;
    // A larger half-height widens the grab zone, so an offset of 11 pixels is on the cap and 12
    // pixels is beside it.
    fader.capHalfHeight = 11.305f;
    startAt (0.0);
    stage.click ({ x, capY() + 11.0f });
    EXPECT_EQ (glideToRest(), 0) << "the larger grab zone counts as the cap";
    stage.pause();
    stage.click ({ x, capY() + 12.0f });
    EXPECT_GT (glideToRest(), 0);
    // In face mode the fader draws nothing of its own, while its input, title and help text stay
    // in place.
    EXPECT_TRUE (isBlank (render (fader, 2.0f)));
    EXPECT_EQ (fader.getTitle(), "Weight");
    EXPECT_EQ (fader.getHelpText(), "Double-click for zero; Ctrl-drag for fine moves.");
}

//==============================================================================
// Bad input

TEST_F (FaderTest, ZeroSizedFaderAbsorbsEveryGesture)
{
    struct Case { int width; int height; };
    // The cases include sizes with no area at all, and 24 x 24, where the two 12-pixel pads leave
    // no travel.
    const Case cases[] { { 0, 0 }, { 24, 0 }, { 0, 108 }, { 24, 24 }, { 3, 5 } };

    for (const auto& c : cases)
    {
        // Each case starts again from the full size, because the previous case shrank the fader.
        fader.setBounds (0, 0, faderWidth, faderHeight);
        startAt (1.25);

        // A press under way while the fader shrinks, as when the host sizes
        // the editor down: the framework keeps sending it the drag.
        stage.press ({ x, 90.0f });
        fader.setBounds (0, 0, c.width, c.height);
        // Row -30 lies above the fader and, for the smaller sizes, outside it.
        stage.drag ({ x, -30.0f });
        glideToRest (3);
        stage.release ({ x, -30.0f });
        glideToRest();

        // Then presses on whatever is left of it.
        const bool hasArea = c.width > 0 && c.height > 0;
        const auto touched = fader.getValue();
        // Pauses keep the separate clicks from being counted together as a double-click.
        stage.pause();
        stage.click ({ 0.0f, 0.0f });
        stage.pause();
        stage.press ({ 0.0f, 50.0f });
        stage.drag ({ 0.0f, -30.0f });
        stage.release ({ 0.0f, -30.0f });
        stage.press ({ 0.0f, 0.0f }, juce::ModifierKeys::ctrlModifier);
        stage.drag ({ 0.0f, 40.0f }, juce::ModifierKeys::ctrlModifier);
        stage.release ({ 0.0f, 40.0f });
        glideToRest();
        stage.press ({ 0.0f, 2.0f }, juce::ModifierKeys::rightButtonModifier);
        stage.drag ({ 0.0f, 7.0f }, juce::ModifierKeys::rightButtonModifier);
        stage.release ({ 0.0f, 7.0f });
        glideToRest();

        const auto v = fader.getValue();
        EXPECT_TRUE (std::isfinite (v)) << c.width << "x" << c.height;
        EXPECT_TRUE (std::isfinite (plain (weight))) << c.width << "x" << c.height;
        EXPECT_GE (v, -3.0);
        EXPECT_LE (v, 3.0);
        if (! hasArea)
        {
            EXPECT_EQ (v, touched) << c.width << "x" << c.height << ": no press reaches a fader without area";
        }
        EXPECT_TRUE (host.wholeGestures()) << host.describe();
        EXPECT_EQ (host.changesOutsideGestures(), 0) << host.describe();
        // Rendering at the degenerate size must also go through.
        render (fader, 1.0f);

        stage.pause();
        stage.doubleClick ({ 0.0f, 0.0f });
        // A double-click resets to zero only on a fader it can reach.
        EXPECT_EQ (fader.getValue(), hasArea ? 0.0 : v) << c.width << "x" << c.height;
        EXPECT_TRUE (host.wholeGestures()) << host.describe();
    }
}

TEST_F (FaderTest, OutOfRangeAutomationIsClampedAndNeverStartsAGlide)
{
    struct Case { float normalised; double expected; };
    // Normalised values beyond 0 to 1 end up at the ends of the range, -3 or +3 dB.
    const Case cases[] { { 1.5f, 3.0 }, { -0.5f, -3.0 }, { 1.0e9f, 3.0 }, { -1.0e9f, -3.0 } };

    for (const auto& c : cases)
    {
        // The automation comes from a thread other than the message thread, as a host's would. The
        // thread is joined, and then messages are pumped until the slider shows the clamped value.
        std::thread hostThread ([this, &c] { param (weight).setValueNotifyingHost (c.normalised); });
        hostThread.join();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return fader.getValue() == c.expected; })) << c.normalised;
        EXPECT_FALSE (fader.isTimerRunning());
        render (fader, 1.0f);

        stage.pause();
        // A click on the cap at the clamped end keeps the value there.
        stage.click (cap());
        EXPECT_NEAR (fader.getValue(), c.expected, keptTolerance);
    }
}

TEST_F (FaderTest, NotANumberFromTheHostNeverStallsAGlide)
{
    // The parameter passes a NaN through to the slider; the fader must not
    // glide forever or hand NaN back to the host.
    param (weight).setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    // The NaN itself is forgotten, so the only recorded changes are the fader's own.
    host.clear();
    const auto image = render (fader, 2.0f);
    // At twice the scale, the pixel at row 50 shows the slot's colour, since no cap is drawn at a
    // NaN position.
    EXPECT_EQ (describe (pixelAt (image, { x, 50.0f }, 2.0f)), describe (mirl::colours::background.darker (0.4f))) << "the slot without a cap";

    stage.press ({ x, 30.0f });
    stage.drag ({ x, 20.0f });
    stage.release ({ x, 20.0f });
    // Fewer than 100 ticks shows the glide lands instead of chasing a NaN.
    EXPECT_LT (glideToRest (100), 100);
    // The press and drag put the cap at row 20, 8 pixels below the top: 3 - 8 / 14, about 2.43 dB.
    EXPECT_NEAR (fader.getValue(), 3.0 - 8.0 / travel * rangeDb, 1.0e-6);
    EXPECT_NEAR (plain (weight), 3.0 - 8.0 / travel * rangeDb, 1.0e-6) << "the parameter is repaired";

    for (auto v : host.changes())
        EXPECT_TRUE (std::isfinite (v)) << host.describe();
    EXPECT_TRUE (host.wholeGestures()) << host.describe();
}

TEST_F (FaderTest, RapidPressesAndReleasesWhileGlidingLeaveNoGestureOpen)
{
    startAt (0.0);
    // A fixed seed makes the random sequence of inputs the same on every run.
    juce::Random random (42);
    // Three of the six entries are plain left-button presses; the rest are Ctrl, Alt and the right
    // button.
    const juce::ModifierKeys keys[] {
        {}, {}, {}, juce::ModifierKeys::ctrlModifier, juce::ModifierKeys::altModifier, juce::ModifierKeys::rightButtonModifier,
    };

    // Presses a step apart: the framework counts some of them as double-clicks.
    for (int i = 0; i < 60; ++i)
    {
        const juce::Point<float> at (x, random.nextFloat() * (float) faderHeight);

        // Every 13th input (at 12, 25, 38 and 51) is a double-click.
        if (i % 13 == 12)
        {
            stage.doubleClick (at);
        }
        else
        {
            const auto held = keys[(size_t) random.nextInt (6)];
            auto end = at;
            stage.press (at, held);
            if (random.nextBool())
            {
                end = { x, random.nextFloat() * (float) faderHeight };
                stage.drag (end, held);
            }
            // The release carries no keys, as it does in the other tests.
            stage.release (end);
        }

        // Zero to two ticks after each input leave glides under way when the next input arrives.
        for (int t = random.nextInt (3); t > 0; --t)
            fader.timerCallback();
    }

    // The double-click returns to zero, and then a single click at row 20 glides to about 2.43 dB,
    // the same value as in the NaN test.
    stage.doubleClick ({ x, 100.0f });
    stage.click ({ x, 20.0f });
    glideToRest();
    EXPECT_NEAR (fader.getValue(), 3.0 - 8.0 / travel * rangeDb, 1.0e-6) << "the last press wins";
    EXPECT_FALSE (fader.isTimerRunning());
    EXPECT_TRUE (host.wholeGestures()) << host.describe();
}
}
