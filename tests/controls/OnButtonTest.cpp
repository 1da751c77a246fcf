// The ON switch on a real processor's "bypass" parameter: its start state,
// clicks as complete host gestures, and host automation arriving on the
// message thread without ever being written back.

#include "ControlsTestSupport.h"

#include <thread>

namespace
{
using namespace controlstest;
using Kind = HostRecorder::Kind;

// Drives an OnButton bound to the processor's bypass parameter, checking that its lamp is lit
// while bypass is off, that a press and release writes one complete host gesture, and that values
// written from another thread reach the button only once the message loop runs. Each test fixes
// the parameter with setFromHost before makeButton, so the button starts from that value and the
// counters see every callback afterwards. A Stage puts the button on screen wherever it must take
// input. In the HostRecorder strings each written change sits between a begin and an end, so an
// empty string means nothing was written.
constexpr const char* bypassID = "bypass";

// Adds a button factory, a cross-thread automation helper and three callback counters to the
// processor fixture.
class OnButtonTest : public ProcessorFixture
{
protected:
    // A button as the editor makes one, with counters on what it reports.
    std::unique_ptr<velmoraui::OnButton> makeButton()
    {
        auto b = std::make_unique<velmoraui::OnButton> (param (bypassID));
        b->setBounds (0, 0, 104, 30);
        b->setVisible (true);
        b->onChange = [this] { ++changes; };
        b->onClick = [this] { ++clicks; };
        b->onStateChange = [this] { ++stateChanges; };
        return b;
    }

    // Host automation: set from another thread, as a host's audio or UI thread would.
    void automate (float normalised)
    {
        // The write runs on a fresh thread and join waits for it, so on return the parameter
        // already holds the new value while the button's response is still queued for the message
        // thread; the tests use that gap to see the old toggle state.
        std::thread hostThread ([this, normalised] { param (bypassID).setValueNotifyingHost (normalised); });
        hostThread.join();
    }

    // Zeroed once per test; loops that check one step at a time reset changes, while clicks and
    // stateChanges add up over the whole test.
    int changes = 0, clicks = 0, stateChanges = 0;
};

TEST_F (OnButtonTest, StartsFromTheParameterWithoutAnyNotification)
{
    // Bypass 1 builds an unlit button and bypass 0 a lit one, each built fresh so it is a start
    // state and not an update.
    for (const auto& [bypass, lit] : { std::pair { 1.0f, false }, std::pair { 0.0f, true } })
    {
        setFromHost (bypassID, bypass);
        const auto button = makeButton();
        EXPECT_EQ (button->getToggleState(), lit) << "bypass " << bypass;
        EXPECT_EQ (clicks, 0);
        EXPECT_EQ (stateChanges, 0);
        EXPECT_EQ (host.describe(), "") << "building the button writes nothing";
        EXPECT_EQ (button->getName(), "On");
        EXPECT_EQ (button->getTitle(), "On");
        EXPECT_EQ (button->getDescription(), "Velmora in or out. Off is your DAW's bypass, crossfaded so it never clicks.");
        EXPECT_EQ (button->getHelpText(), "On: Velmora is working, and the lamp is lit. Off is the same switch as your DAW's bypass, "
                                          "crossfaded so it never clicks. Velmora holds loudness, so this is a fair, level-matched A/B.");
        // The framework's own toggling is off, so the toggle moves only when the parameter does.
        EXPECT_FALSE (button->getClickingTogglesState());
    }
}

TEST_F (OnButtonTest, ClickFlipsBypassInOneGestureAndTheToggleFollowsAtOnce)
{
    setFromHost (bypassID, 0.0f);
    const auto button = makeButton();
    Stage stage (*button);
    const auto centre = button->getLocalBounds().toFloat().getCentre();

    struct Step { float bypassAfter; bool litAfter; const char* host; };
    // From bypass 0, three clicks alternate 1, 0, 1, each written as one begin, change, end
    // gesture.
    const Step steps[] { { 1.0f, false, "B C1 E" }, { 0.0f, true, "B C0 E" }, { 1.0f, false, "B C1 E" } };

    for (const auto& step : steps)
    {
        host.clear();
        changes = 0;
        const auto litBefore = button->getToggleState();

        // Quick clicks, which the framework counts as double and triple clicks: each flips.
        stage.press (centre);
        EXPECT_TRUE (button->isDown());
        EXPECT_EQ (button->getToggleState(), litBefore) << "nothing changes while held";
        EXPECT_EQ (host.describe(), "");

        stage.release (centre);
        // The release is where the write happens; the parameter, the toggle and the recorder all
        // show it before the next press.
        EXPECT_EQ (plain (bypassID), step.bypassAfter);
        EXPECT_EQ (button->getToggleState(), step.litAfter) << "the toggle follows within the click";
        EXPECT_EQ (host.describe(), step.host);
        EXPECT_EQ (changes, 1) << "onChange once per update";
    }

    // One onClick for each press and release, including those the framework saw as double and
    // triple clicks.
    EXPECT_EQ (clicks, 3);
}

TEST_F (OnButtonTest, HostAutomationMovesTheToggleAndNeverWritesBack)
{
    setFromHost (bypassID, 0.0f);
    const auto button = makeButton();

    struct Case { float normalised; bool lit; };
    // Out-of-range and in-between values are included: 1.7 and 0.75 read as bypassed, -0.3 and
    // 0.49 as not, so starting lit each case flips the toggle.
    const Case cases[] { { 1.0f, false }, { 0.0f, true }, { 1.7f, false }, { -0.3f, true }, { 0.75f, false }, { 0.49f, true } };

    for (const auto& c : cases)
    {
        host.clear();
        changes = 0;
        const auto litBefore = button->getToggleState();
        automate (c.normalised);
        EXPECT_EQ (button->getToggleState(), litBefore) << "the update is still on its way to the message thread";

        // Waits for the posted update, then pumps once more so that any second update would also
        // be counted, which changes == 1 then rules out.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return changes > 0; })) << c.normalised;
        pumpPendingMessages();
        EXPECT_EQ (button->getToggleState(), c.lit) << c.normalised;
        EXPECT_EQ (changes, 1) << c.normalised;

        // The only recorded change must be the helper thread's own write; one made on the message
        // thread would be the button echoing the value back.
        for (const auto& e : host.events())
            EXPECT_FALSE (e.onMessageThread) << "written back from the editor: " << host.describe();
        EXPECT_EQ (host.count (Kind::begin), 0);
        EXPECT_EQ (host.count (Kind::change), 1);
    }

    EXPECT_EQ (clicks, 0) << "automation is not a click";
    EXPECT_EQ (stateChanges, 0) << "nor a state-change notification";
}

TEST_F (OnButtonTest, ClickWhileAnUpdateIsOnItsWayWritesNothing)
{
    setFromHost (bypassID, 0.0f);
    const auto button = makeButton();
    Stage stage (*button);
    // Bypass is already 1 but the lamp still shows lit, so the click asks for bypass 1, which the
    // parameter holds.
    automate (1.0f);
    host.clear();
    ASSERT_TRUE (button->getToggleState()) << "still shows the old state";

    stage.click (button->getLocalBounds().toFloat().getCentre());
    EXPECT_EQ (host.describe(), "") << "the parameter already holds what the click asks for";

    // The queued update then arrives and turns the lamp off.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! button->getToggleState(); }));
    EXPECT_EQ (plain (bypassID), 1.0f);
}

TEST_F (OnButtonTest, KeyboardAndAccessibilityPressesAreClicksToo)
{
    setFromHost (bypassID, 0.0f);
    const auto button = makeButton();
    const Stage stage (*button); // accessibility exists for components on screen
    auto* handler = button->getAccessibilityHandler();
    ASSERT_NE (handler, nullptr);
    ASSERT_TRUE (handler->getActions().invoke (juce::AccessibilityActionType::press));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return clicks > 0; })) << "the press arrives as a posted click";
    EXPECT_EQ (plain (bypassID), 1.0f);
    EXPECT_FALSE (button->getToggleState());
    EXPECT_EQ (host.describe(), "B C1 E");
}

TEST_F (OnButtonTest, FaceModeStillTakesClicksAndTheButtonDiesCleanly)
{
    setFromHost (bypassID, 0.0f);
    auto button = makeButton();
    // faceMode draws nothing, as the blank render shows, yet the click at (5, 5) still flips
    // bypass to 1.
    button->faceMode = true;
    EXPECT_TRUE (isBlank (render (*button, 2.0f)));
    Stage stage (*button);
    stage.click ({ 5.0f, 5.0f });
    EXPECT_EQ (plain (bypassID), 1.0f);

    // An update posted to a button that is gone by the time it arrives.
    automate (0.0f);
    // Destroyed while the update for bypass 0 is still queued; pumping afterwards must deliver it
    // to nothing.
    button.reset();
    pumpPendingMessages();
    EXPECT_EQ (plain (bypassID), 0.0f);
}

TEST_F (OnButtonTest, ZeroSizedButtonPaintsNothingHarmfulAndFinishesItsClick)
{
    setFromHost (bypassID, 0.0f);
    const auto button = makeButton();
    Stage stage (*button);

    // Sized down to nothing under a held press, as when the host sizes the
    // editor down: drawn pressed, and the press still ends as a click.
    stage.press ({ 5.0f, 5.0f });
    // The press is held at (5, 5), which now lies outside the zero-sized bounds, yet the release
    // still completes the click.
    button->setBounds (0, 0, 0, 0);
    EXPECT_TRUE (button->isDown());
    // Painting the empty button at scale 3 while it is drawn pressed.
    render (*button, 3.0f);
    stage.release ({ 5.0f, 5.0f });
    EXPECT_EQ (plain (bypassID), 1.0f);
    EXPECT_EQ (host.describe(), "B C1 E");

    // Then nothing of it is left to click.
    host.clear();
    // pause keeps the next click from joining the earlier one as a double click; a click at (0, 0)
    // then finds no area and writes nothing.
    stage.pause();
    stage.click ({ 0.0f, 0.0f });
    render (*button, 1.0f);
    EXPECT_EQ (plain (bypassID), 1.0f);
    EXPECT_EQ (host.describe(), "");
}
}
