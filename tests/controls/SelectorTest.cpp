// The stereo selector on a real processor's "stereo" parameter: the detents,
// click stepping, drag thresholds, the lean, the words as click targets, the
// knob's placement, mono and face mode, and bad input.

#include "ControlsTestSupport.h"

#include <thread>

namespace
{
using namespace controlstest;
using Kind = HostRecorder::Kind;

// Drives a Selector on the processor's three-way stereo parameter, whose plain values 0, 1 and 2
// are Both, Mid and Side and which the host sees as 0, 0.5 and 1. The selector has a knob that
// steps on a click, snaps between detents on a drag and reports a lean while the button is held,
// plus three word areas that select directly. Each case starts with startAt, which sets the value
// from the host and pauses the Stage so clicks do not chain into double clicks. It then checks the
// knob, the parameter and the HostRecorder, which places each written change between a begin and
// an end. Face mode swaps the vector layout for fixed rectangles and paints nothing, and mono
// disables input.
constexpr const char* stereoID = "stereo";
// Used both as plain parameter values and as labelBounds indexes.
constexpr int both = 0, mid = 1, side = 2;
const juce::Point<float> knobCentre { 100.0f, 58.0f }; // the knob's centre in a 200 x 100 selector
const juce::String stereoHelp { "Which part of the stereo image the six faders move. Both: the whole mix. Mid: only what is in the middle. "
                                "Side: only the width. Click the switch to step, or click a word to go straight there." };
const juce::String monoHelp { "A mono track has no sides, so the faders move everything." };

// The face's rectangles at UI scale 1, in selector coordinates.
const juce::Rectangle<int> faceKnob { 7, 28, 84, 84 };
// Word rectangles for Both, Mid and Side in that order; Mid's starts one pixel above the selector.
const std::array<juce::Rectangle<int>, 3> faceWords { juce::Rectangle<int> { 0, 15, 27, 19 },
                                                      juce::Rectangle<int> { 38, -1, 24, 17 },
                                                      juce::Rectangle<int> { 75, 15, 28, 19 } };

// Builds one 200 by 100 selector per test on the fixture's processor and counts its onChange
// calls.
class SelectorTest : public ProcessorFixture
{
protected:
    SelectorTest()
    {
        // This size puts the knob at (77, 35, 46, 46), whose centre is knobCentre.
        selector.setBounds (0, 0, 200, 100);
        selector.onChange = [this] { ++changes; };
    }

    // A case's start: the host sets the value, and the user pauses, so the
    // next press does not join an earlier case's clicks.
    void startAt (int index)
    {
        setFromHost (stereoID, (float) index);
        stage.pause();
    }

    // The knob's value rounded to the nearest detent index.
    int value() const { return juce::roundToInt (selector.knob.getValue()); }

    // Declared before stage so it is built first and destroyed last, since stage is constructed
    // from it.
    velmoraui::Selector selector { processor.apvts, stereoID };
    Stage stage { selector };
    int changes = 0;
};

//==============================================================================
TEST_F (SelectorTest, DetentsMapProportionsAndValues)
{
    auto& knob = selector.knob;
    // Proportions fall into three bands: below 0.2 is Both, 0.2 to 0.8 inclusive is Mid, above 0.8
    // is Side.
    const std::pair<double, double> toValue[] {
        { 0.0, 0.0 }, { 0.1999, 0.0 }, { 0.2, 1.0 }, { 0.5, 1.0 }, { 0.8, 1.0 }, { 0.8001, 2.0 }, { 1.0, 2.0 },
    };
    for (const auto& [p, v] : toValue)
        EXPECT_EQ (knob.proportionOfLengthToValue (p), v) << "proportion " << p;

    // Values round to a detent and map to that band's centre, 0.1, 0.5 or 0.9, with out-of-range
    // values clamped; 1.4 goes to 0.5 and 1.6 to 0.9.
    const std::pair<double, double> toProportion[] {
        { -1.0, 0.1 }, { 0.0, 0.1 }, { 0.4, 0.1 }, { 0.6, 0.5 }, { 1.0, 0.5 }, { 1.4, 0.5 }, { 1.6, 0.9 }, { 2.0, 0.9 }, { 7.0, 0.9 },
    };
    for (const auto& [v, p] : toProportion)
        EXPECT_EQ (knob.valueToProportionOfLength (v), p) << "value " << v;
}

TEST_F (SelectorTest, ClickStepsThroughTheDetentsButNotWithCtrlOrTheRightButton)
{
    struct Case { int start; juce::ModifierKeys keys; int expected; };
    // A plain or Shift click steps Both to Mid to Side and wraps back to Both; Ctrl, the right
    // button or both together leave the value alone and send no change.
    const Case cases[] {
        { both, {}, mid },
        { mid, {}, side },
        { side, {}, both },
        { side, juce::ModifierKeys::shiftModifier, both },
        { both, juce::ModifierKeys::ctrlModifier, both },
        { mid, juce::ModifierKeys::rightButtonModifier, mid },
        { side, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::rightButtonModifier), side },
    };

    for (const auto& c : cases)
    {
        startAt (c.start);
        changes = 0;
        stage.click (knobCentre, c.keys);

        EXPECT_EQ (value(), c.expected) << "from " << c.start << ", keys " << c.keys.getRawFlags();
        EXPECT_EQ (juce::roundToInt (plain (stereoID)), c.expected);
        // A click that does not step must neither notify nor send a change.
        EXPECT_EQ (changes, c.expected != c.start ? 1 : 0) << "onChange after each value change";
        EXPECT_EQ (host.count (Kind::change), c.expected != c.start ? 1 : 0) << host.describe();
        EXPECT_EQ (host.changesOutsideGestures(), 0) << "the step is a host gesture: " << host.describe();
        EXPECT_TRUE (host.wholeGestures()) << host.describe();
        EXPECT_EQ (selector.knob.getLean(), 0.0f) << "no lean with the button up";
    }
}

TEST_F (SelectorTest, DoubleClickAndAltClickReturnToBoth)
{
    // A double-click arrives after its second release, so its first click has
    // stepped the knob already; the return to Both is a gesture of its own,
    // and neither the Alt-click nor the double-click's second release steps.
    // Both is 0, Mid 0.5 and Side 1 to the host.
    struct Case { int start; const char* altClick; const char* doubleClick; };
    // From Side the double-click's first click already wraps to Both, so its return to Both
    // carries no change; from Both the Alt-click has nothing to change and sends an empty gesture.
    const Case cases[] {
        { both, "B E", "B E B C0.5 E B E B C0 E" },
        { mid, "B C0 E", "B E B C1 E B E B C0 E" },
        { side, "B C0 E", "B E B C0 E B E B E" },
    };

    for (const auto& c : cases)
    {
        startAt (c.start);
        stage.click (knobCentre, juce::ModifierKeys::altModifier);
        EXPECT_EQ (value(), both) << "Alt-click from " << c.start;
        EXPECT_EQ (host.describe(), c.altClick) << "Alt-click from " << c.start;

        startAt (c.start);
        stage.doubleClick (knobCentre);
        EXPECT_EQ (value(), both) << "double-click from " << c.start;
        EXPECT_EQ (juce::roundToInt (plain (stereoID)), both);
        EXPECT_EQ (host.describe(), c.doubleClick) << "double-click from " << c.start;
        EXPECT_TRUE (host.wholeGestures()) << host.describe();
    }
}

TEST_F (SelectorTest, DragThresholdsFromEachDetent)
{
    // Rightward plus upward pixels count positive; the full range is 110 pixels.
    struct Case { int start; float right; float up; int expected; };
    // With 110 pixels for the full range, Both sits at proportion 0.1, 11 pixels from the 0.2
    // edge: 10 up stays, while 11 up, 11 right, or 6 right plus 5 up reaches Mid. 77 up lands on
    // 0.8, still Mid, and 78 passes it. Mid's edges are 33 pixels away on each side and Side's
    // lower edge is 11 below; 200 up is clamped to Side.
    const Case cases[] {
        { both, 0.0f, 10.0f, both }, { both, 0.0f, 11.0f, mid }, { both, 11.0f, 0.0f, mid },
        { both, 6.0f, 5.0f, mid }, { both, 0.0f, 77.0f, mid }, { both, 40.0f, 38.0f, side },
        { both, 0.0f, -40.0f, both },
        { mid, 0.0f, 33.0f, mid }, { mid, 34.0f, 0.0f, side }, { mid, 0.0f, -33.0f, mid },
        { mid, -34.0f, 0.0f, both }, { mid, 0.0f, 200.0f, side },
        { side, 0.0f, -10.0f, side }, { side, -11.0f, 0.0f, mid }, { side, 0.0f, -11.0f, mid },
        { side, 0.0f, -77.0f, mid }, { side, -78.0f, 0.0f, both }, { side, 50.0f, 0.0f, side },
    };

    for (const auto& c : cases)
    {
        startAt (c.start);
        // Up is negative y on screen, so the end point subtracts it.
        const auto end = knobCentre + juce::Point<float> (c.right, -c.up);
        stage.press (knobCentre);
        // In small steps, then the last position, as a real drag arrives.
        for (float f = 0.25f; f < 1.0f; f += 0.25f)
            stage.drag (knobCentre + juce::Point<float> (c.right * f, -c.up * f));
        stage.drag (end);
        EXPECT_EQ (value(), c.expected) << "from " << c.start << ", right " << c.right << ", up " << c.up;

        stage.release (end);
        EXPECT_EQ (value(), c.expected) << "releasing after a drag does not step";
        EXPECT_EQ (juce::roundToInt (plain (stereoID)), c.expected);
        EXPECT_EQ (host.changesOutsideGestures(), 0) << host.describe();
        EXPECT_TRUE (host.wholeGestures()) << host.describe();
    }
}

TEST_F (SelectorTest, LeanTiltsTowardTheNextDetentWhileTheButtonIsHeld)
{
    struct Step { float up; float lean; int value; };
    struct Case { int start; std::vector<Step> path; };
    // Lean is the offset from the current band's centre divided by the distance to its edge, 11
    // pixels for Both and Side and 33 for Mid. From Both, 5.5 up gives 0.5, 11 up crosses into Mid
    // at its lower edge for -1, and 44 up reaches Mid's centre for 0. From Side, 50 up is held at
    // the top of the range for 1, and 11 down lands on Mid's upper edge, also 1.
    const Case cases[] {
        { both, { { 0.0f, 0.0f, both }, { 5.5f, 0.5f, both }, { 11.0f, -1.0f, mid }, { 44.0f, 0.0f, mid }, { 60.5f, 0.5f, mid } } },
        { mid, { { 0.0f, 0.0f, mid }, { -16.5f, -0.5f, mid }, { -33.0f, -1.0f, mid }, { -38.5f, 0.5f, both }, { -44.0f, 0.0f, both } } },
        { side, { { 0.0f, 0.0f, side }, { 5.5f, 0.5f, side }, { 50.0f, 1.0f, side }, { -11.0f, 1.0f, mid } } },
    };

    const auto centre = knobCentre;

    for (const auto& c : cases)
    {
        startAt (c.start);
        stage.move (centre);
        EXPECT_EQ (selector.knob.getLean(), 0.0f) << "hovering is not holding";
        stage.press (centre);

        for (const auto& step : c.path)
        {
            // Each step's distance is measured from the press point, not from the step before.
            stage.drag (centre - juce::Point<float> (0.0f, step.up));
            EXPECT_NEAR (selector.knob.getLean(), step.lean, 1.0e-5f) << "from " << c.start << ", " << step.up << " px up";
            EXPECT_EQ (value(), step.value) << "from " << c.start << ", " << step.up << " px up";
        }

        stage.release (centre - juce::Point<float> (0.0f, c.path.back().up));
        EXPECT_EQ (selector.knob.getLean(), 0.0f) << "released";
        EXPECT_EQ (value(), c.path.back().value);
        EXPECT_TRUE (host.wholeGestures()) << host.describe();
    }
}

TEST_F (SelectorTest, WordsSitAroundTheKnobInVectorMode)
{
    // At 200 by 100 the knob is centred on knobCentre.
    EXPECT_EQ (selector.knob.getBounds(), juce::Rectangle<int> (77, 35, 46, 46));

    // Each word is 48 by 18; Both and Side mirror each other about x = 100, and Mid is centred
    // above the knob.
    const juce::Rectangle<float> expected[] { { 37.029f, 26.5f, 48.0f, 18.0f }, { 76.0f, 4.0f, 48.0f, 18.0f }, { 114.971f, 26.5f, 48.0f, 18.0f } };

    for (int i = 0; i < 3; ++i)
    {
        const auto b = selector.labelBounds (i);
        EXPECT_NEAR (b.getX(), expected[i].getX(), 1.0e-3f) << "word " << i;
        EXPECT_NEAR (b.getY(), expected[i].getY(), 1.0e-3f) << "word " << i;
        EXPECT_EQ (b.getWidth(), 48.0f);
        EXPECT_EQ (b.getHeight(), 18.0f);
    }
}

TEST_F (SelectorTest, WordClicksSelectWithinFourPixelsAndTheEarlierWordWins)
{
    // Points a hundredth of a pixel inside or outside an edge: the window
    // turns positions into screen pixels and back, which may shift them by
    // far less than that.
    const auto grown = [this] (int i) { return selector.labelBounds (i).expanded (4.0f); };
    constexpr float e = 0.01f;
    const juce::Point<float> in (e, e);

    // Where a word's zone runs into the knob's box the knob, on top, takes
    // the click; these points stay clear of it.
    struct Case { const char* what; juce::Point<float> at; int expected; };
    // Where zones overlap the earlier word wins: (80, 24) lies in both Both's and Mid's zones and
    // picks Both, and Side's top-left corner lies in Mid's zone. An expected value of -1 marks a
    // point that no word takes.
    const Case cases[] {
        { "BOTH centre", selector.labelBounds (both).getCentre(), both },
        { "BOTH grown top left", grown (both).getTopLeft() + in, both },
        { "BOTH grown bottom left", grown (both).getBottomLeft() + juce::Point<float> (e, -e), both },
        { "BOTH right edge", { grown (both).getRight() + e, 30.0f }, -1 },
        { "BOTH beyond left", { grown (both).getX() - e, 35.5f }, -1 },
        { "MID centre", selector.labelBounds (mid).getCentre(), mid },
        { "MID grown top left", grown (mid).getTopLeft() + in, mid },
        { "MID bottom edge", { 100.0f, grown (mid).getBottom() + e }, -1 },
        { "MID right edge", { grown (mid).getRight() + e, 13.0f }, -1 },
        { "SIDE centre", selector.labelBounds (side).getCentre(), side },
        { "SIDE grown bottom right", grown (side).getBottomRight() - in, side },
        { "SIDE right edge", { grown (side).getRight() + e, 35.5f }, -1 },
        { "BOTH over MID", { 80.0f, 24.0f }, both },
        { "MID over SIDE", { 120.0f, 24.0f }, mid },
        { "SIDE's top left is MID's", grown (side).getTopLeft() + in, mid },
        { "far corner", { 10.0f, 90.0f }, -1 },
    };

    // The modifiers rotate through the cases, since a word click selects whatever keys are held,
    // unlike a knob click.
    const juce::ModifierKeys keys[] { {}, juce::ModifierKeys::rightButtonModifier, juce::ModifierKeys::ctrlModifier,
                                      juce::ModifierKeys::altModifier, juce::ModifierKeys::commandModifier };
    size_t k = 0;

    for (const auto& c : cases)
    {
        // A hit starts one detent past the expected word so that it always changes the value; a
        // miss starts at Mid and must leave it there.
        const auto start = c.expected >= 0 ? (c.expected + 1) % 3 : mid;
        startAt (start);
        changes = 0;
        ASSERT_FALSE (selector.knob.getBounds().toFloat().contains (c.at)) << c.what;
        stage.click (c.at, keys[k++ % std::size (keys)]);

        const auto expected = c.expected >= 0 ? c.expected : start;
        EXPECT_EQ (value(), expected) << c.what;
        EXPECT_EQ (juce::roundToInt (plain (stereoID)), expected) << c.what;
        EXPECT_EQ (changes, c.expected >= 0 ? 1 : 0) << c.what;
        std::ostringstream gesture;
        if (c.expected >= 0)
            gesture << "B C" << (float) expected * 0.5f << " E";
        EXPECT_EQ (host.describe(), gesture.str()) << c.what << ": one complete gesture, or nothing";
    }

    startAt (side);
    // Clicking Side's word while already on Side.
    stage.click (selector.labelBounds (side).getCentre());
    EXPECT_EQ (host.describe(), "") << "clicking the current word writes nothing";
}

TEST_F (SelectorTest, KnobPlacementInVectorMode)
{
    struct Case { int w; int h; juce::Rectangle<int> knob; };
    // 200 by 100 and 100 by 200 both give a 46-pixel knob, only in a different place; a zero-sized
    // selector gives an empty knob at the origin.
    const Case cases[] {
        { 200, 100, { 77, 35, 46, 46 } },
        { 100, 200, { 27, 85, 46, 46 } },
        { 57, 33, { 21, 11, 15, 15 } },
        { 140, 170, { 38, 64, 64, 64 } },
        { 0, 0, { 0, 0, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        // The (10, 20) offset does not show in the knob's bounds, which are relative to the
        // selector.
        selector.setBounds (10, 20, c.w, c.h);
        EXPECT_EQ (selector.knob.getBounds(), c.knob) << c.w << " x " << c.h;
    }
}

TEST_F (SelectorTest, FaceModeMovesTheInputAreasAndPaintsNothing)
{
    selector.setBounds (24, 50, 101, 115);
    // From here on the knob and the word zones are the face's rectangles, whatever the selector's
    // bounds.
    selector.setFace (faceKnob, faceWords);
    EXPECT_EQ (selector.knob.getBounds(), faceKnob);

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (selector.labelBounds (i), faceWords[(size_t) i].toFloat());
    EXPECT_EQ (selector.labelBounds (-4), faceWords[0].toFloat()) << "indexes are clamped";
    EXPECT_EQ (selector.labelBounds (9), faceWords[2].toFloat());

    selector.setBounds (20, 50, 110, 120);
    EXPECT_EQ (selector.knob.getBounds(), faceKnob) << "a later layout keeps the face's knob area";
    EXPECT_TRUE (isBlank (render (selector, 1.0f)));
    EXPECT_TRUE (isBlank (render (selector, 2.0f)));

    startAt (both);
    const auto centre = faceKnob.toFloat().getCentre();
    // From Both, a click at the centre of the face's knob steps to Mid.
    stage.click (centre);
    EXPECT_EQ (value(), mid);

    stage.click ({ 106.5f, 37.0f }); // SIDE, half a pixel inside its grown right edge
    EXPECT_EQ (value(), side);
    // Mid's face word ends at x 62, so 64 lies only in its grown zone.
    stage.click ({ 64.0f, 5.0f }); // MID's area grown to the right
    EXPECT_EQ (value(), mid);
    // Both's face word ends at x 27, so 30 lies only in its grown zone.
    stage.click ({ 30.0f, 20.0f }); // BOTH, grown to the right
    EXPECT_EQ (value(), both);

    // From Both, 80 pixels up moves 80/110 of the range, from 0.1 to about 0.83, past Side's 0.8
    // edge.
    const auto up = centre + juce::Point<float> (0.0f, -80.0f);
    stage.press (centre);
    stage.drag (up);
    stage.release (up);
    EXPECT_EQ (value(), side);
    EXPECT_TRUE (host.wholeGestures()) << host.describe();
}

TEST_F (SelectorTest, MonoDisablesAndDimsOnlyBeforeFaceMode)
{
    struct Case { bool faceFirst; bool isStereo; float alpha; };
    // Mono disables the selector and its knob either way, but dims them to 0.35 only when mono is
    // set before any face; a face-mode selector stays at full alpha.
    const Case cases[] { { false, true, 1.0f }, { false, false, 0.35f }, { true, false, 1.0f }, { true, true, 1.0f } };

    for (const auto& c : cases)
    {
        // A fresh selector per case, so that an earlier setFace or setStereo cannot carry over.
        velmoraui::Selector s (processor.apvts, stereoID);
        s.setBounds (0, 0, 200, 100);
        if (c.faceFirst)
            s.setFace ({ 77, 35, 46, 46 }, faceWords);
        s.setStereo (c.isStereo);
        Stage monoStage (s);

        EXPECT_EQ (s.stereo, c.isStereo);
        EXPECT_EQ (s.isEnabled(), c.isStereo);
        EXPECT_EQ (s.knob.isEnabled(), c.isStereo);
        EXPECT_NEAR (s.getAlpha(), c.alpha, 1.0f / 255.0f) << "face first " << c.faceFirst << ", stereo " << c.isStereo;
        EXPECT_EQ (s.knob.getHelpText(), c.isStereo ? stereoHelp : monoHelp);

        startAt (mid);
        const auto up = knobCentre + juce::Point<float> (0.0f, -60.0f);
        // From Mid the click steps to Side, dragging 60 up keeps Side at the top of the range, and
        // the Both word returns to Both, so a stereo selector ends on Both.
        monoStage.click (knobCentre);
        monoStage.press (knobCentre);
        monoStage.drag (up);
        monoStage.release (up);
        monoStage.click (s.labelBounds (both).getCentre());

        if (c.isStereo)
        {
            EXPECT_EQ (juce::roundToInt (plain (stereoID)), both) << "click, drag and word all work";
        }
        else
        {
            EXPECT_EQ (juce::roundToInt (plain (stereoID)), mid) << "a mono selector takes no input";
            EXPECT_EQ (host.describe(), "");
        }
        EXPECT_TRUE (host.wholeGestures()) << host.describe();
    }
}

TEST_F (SelectorTest, TextsAreTheKnobsAlone)
{
    EXPECT_EQ (selector.knob.getTitle(), "Stereo");
    EXPECT_EQ (selector.knob.getDescription(), "Which part of the stereo image the six faders move: both, the middle only, or the sides only.");
    EXPECT_EQ (selector.knob.getHelpText(), stereoHelp);
    EXPECT_EQ (selector.getTitle(), "");
    EXPECT_EQ (selector.getDescription(), "");
    EXPECT_EQ (selector.getHelpText(), "");
    EXPECT_EQ (selector.knob.getMouseDragSensitivity(), 110);
}

//==============================================================================
// Bad input

TEST_F (SelectorTest, ValuesBetweenDetentsLandOnADetent)
{
    struct Case { double set; int expected; };
    // Values set by code between or beyond detents snap to the nearest one and reach the parameter
    // as that detent: 1.4 to Mid, 1.6 and 7 to Side.
    const Case cases[] { { 1.4, mid }, { 1.6, side }, { 0.4, both }, { 7.0, side }, { -3.0, both } };

    for (const auto& c : cases)
    {
        // Start away from the expected detent so that every set is a change.
        startAt (c.expected == both ? side : both);
        selector.knob.setValue (c.set, juce::sendNotificationSync);
        EXPECT_EQ (selector.knob.getValue(), (double) c.expected) << c.set;
        EXPECT_EQ (plain (stereoID), (float) c.expected) << c.set;
        // Painting with a snapped value at a fractional scale.
        render (selector, 1.5f);
    }

    host.clear(); // values set by code above, not by a user: no gesture is owed

    // From the host, off the choice grid and out of range.
    const std::pair<float, int> normalised[] { { 0.3f, mid }, { 0.8f, side }, { 0.2f, both }, { 1.7f, side }, { -0.4f, both } };
    for (const auto& [n, expected] : normalised)
    {
        // Written from another thread and joined, then pumped until the queued update reaches the
        // knob.
        std::thread hostThread ([this, n = n] { param (stereoID).setValueNotifyingHost (n); });
        hostThread.join();
        ASSERT_TRUE (pumpMessagesUntil ([&, expected = expected] { return selector.knob.getValue() == (double) expected; })) << n;
        // An update from the host is not a held button, so there is no lean.
        EXPECT_EQ (selector.knob.getLean(), 0.0f);
    }
}

TEST_F (SelectorTest, ZeroSizedSelectorAbsorbsEveryGesture)
{
    startAt (both);

    // A drag on the knob under way while the selector shrinks to nothing, as
    // when the host sizes the editor down: the knob keeps the drag.
    const auto up = knobCentre + juce::Point<float> (30.0f, -30.0f);
    stage.press (knobCentre);
    // Shrinking under the held press; the drag that follows still belongs to the knob.
    selector.setBounds (0, 0, 0, 0);
    EXPECT_TRUE (selector.knob.getBounds().isEmpty());
    stage.drag (up);
    stage.release (up);
    // Whatever value the drag left, the input below must not move it.
    const auto dragged = selector.knob.getValue();

    // Then presses where it was: nothing of it is left to take them.
    stage.pause();
    stage.click ({ 0.0f, 0.0f });
    stage.press ({ 0.0f, 0.0f });
    stage.drag ({ 30.0f, -30.0f });
    stage.release ({ 30.0f, -30.0f });
    stage.click ({ -5.0f, 3.0f });
    render (selector, 1.0f);

    const auto v = selector.knob.getValue();
    // The value must still be one of the three detents.
    EXPECT_TRUE (v == 0.0 || v == 1.0 || v == 2.0) << v;
    EXPECT_EQ (v, dragged);
    EXPECT_TRUE (host.wholeGestures()) << host.describe();
    EXPECT_EQ (host.changesOutsideGestures(), 0) << host.describe();
}
}
