#pragma once

// Real windows for tests under a virtual X server that runs no window
// manager: a component put on the desktop and driven with real mouse input
// through its window's peer (so the desktop's mouse source tracks hover and
// held buttons as for a user), mouse events from the desktop's main mouse
// source, and pumping the message loop.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace juce
{
// The Linux message loop's single dispatch step; the framework's own plug-in
// clients pump their message thread with it.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace testsupport
{
// A display exists (the tests run under a virtual one).
bool displayAvailable();

// Every message already posted, dispatched.
void pumpPendingMessages();

// Runs the message loop until the condition holds or the time is up.
bool pumpMessagesUntil (const std::function<bool()>& done, int timeoutMs = 2000);

// Runs the message loop (timers included) for a while.
void pumpMessagesFor (int milliseconds);

// A mouse event of the desktop's main mouse source on a component, as the
// framework hands it to the component's handlers.
juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> position, juce::ModifierKeys mods,
                             juce::Point<float> downPosition, juce::Time downTime, int clicks, bool dragged);

// Puts a component in a desktop window of its own (at `position` when given)
// and sends mouse input through the window's peer, `millisecondsBetweenEvents`
// apart on the events' clock; a new window starts a second after the last
// event. The framework counts clicks and tells presses from long presses by
// those times alone, so no wall-clock delay changes what it sees. Positions
// are in the component's pixels. Keys reach mouse events through the global
// modifier state, as the native window code keeps it. The component may die
// before the window does, as when a host closes an editor under a held press.
class DesktopWindow
{
public:
    explicit DesktopWindow (juce::Component& content, std::optional<juce::Point<int>> position = std::nullopt,
                            int millisecondsBetweenEvents = 20);
    ~DesktopWindow();

    void move (juce::Point<float> position);
    void press (juce::Point<float> position, juce::ModifierKeys buttonsAndKeys = juce::ModifierKeys::leftButtonModifier);
    void drag (juce::Point<float> position, juce::ModifierKeys buttonsAndKeys = juce::ModifierKeys::leftButtonModifier);
    void release (juce::Point<float> position, juce::ModifierKeys keys = {});
    void click (juce::Point<float> position, juce::ModifierKeys keys = {}, bool rightButton = false);
    // Two left clicks, their events a step apart: with steps well under the
    // double-click time the framework counts the second press as a double
    // click and calls mouseDoubleClick after its release.
    void doubleClick (juce::Point<float> position);
    // One step of a wheel (positive deltaY away from the user) with these keys down.
    void wheel (juce::Point<float> position, float deltaY, juce::ModifierKeys keys = {});
    // Lets time pass on the events' clock only, e.g. more than the double-click
    // time, so the next press starts a count of clicks of its own.
    void wait (int milliseconds);

private:
    void send (juce::Point<float> position, juce::ModifierKeys mods);

    juce::Component::SafePointer<juce::Component> component;
    const int step;
};
}
