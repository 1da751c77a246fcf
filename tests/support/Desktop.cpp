/*
 * Runs JUCE on a real display for tests: it checks for a display, pumps the message loop and
 * builds mouse events. DesktopWindow injects real mouse input through a window's peer. Every event
 * is stamped from a synthetic clock shared across windows, and each event advances that clock by
 * the window's step. This makes click counting and double-click timing depend only on these
 * stamps. The constructor puts the component on the desktop first, because events are sent only
 * while it has a peer.
 */
#include "Desktop.h"

namespace testsupport
{
bool displayAvailable()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

void pumpPendingMessages()
{
    // Passing true makes dispatch return false once the queue is empty. The 10000 cap stops
    // messages that keep reposting themselves from looping forever.
    for (int i = 0; i < 10000 && juce::dispatchNextMessageOnSystemQueue (true); ++i) {}
}

bool pumpMessagesUntil (const std::function<bool()>& done, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    // The condition is checked before each dispatch, so one that already holds returns true at
    // once. False comes only after the deadline has passed.
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        // Sleeps for 1 ms when the queue is idle, so the loop does not spin.
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }

    return true;
}

void pumpMessagesFor (int milliseconds)
{
    const auto until = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    // Unlike pumpMessagesUntil, this always runs for the whole span.
    while (juce::Time::getMillisecondCounter() < until)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> position, juce::ModifierKeys mods,
                             juce::Point<float> downPosition, juce::Time downTime, int clicks, bool dragged)
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &c, &c, juce::Time::getCurrentTime(),
                             downPosition, downTime, clicks, dragged);
}

//==============================================================================
namespace
{
    // The events' clock, shared by every window of the process.
    juce::int64& eventClock()
    {
        // Seeded from wall time once per process. After that it moves only through the window
        // code.
        static juce::int64 t = juce::Time::currentTimeMillis();
        return t;
    }
}

DesktopWindow::DesktopWindow (juce::Component& content, std::optional<juce::Point<int>> position, int millisecondsBetweenEvents)
    : component (&content), step (millisecondsBetweenEvents)
{
    if (position.has_value())
        content.setTopLeftPosition (*position);

    content.addToDesktop (0);
    content.setVisible (true);
    eventClock() += 1000; // never a double click with a press in an earlier window

    // The pointer arrives from outside with no button held: a window closed
    // under a press can leave the mouse source holding it, and the source
    // would take the next press for that one still held.
    move ({ -1000.0f, -1000.0f });
}

DesktopWindow::~DesktopWindow()
{
    // The SafePointer is null when the component was deleted first, and then there is no window
    // left to remove.
    if (component == nullptr)
        return;

    // Leave the pointer outside so no component keeps a hover state.
    move ({ -1000.0f, -1000.0f });
    component->removeFromDesktop();
}

void DesktopWindow::send (juce::Point<float> position, juce::ModifierKeys mods)
{
    // Sets the global state before the event, because mouse handlers read keys from there.
    juce::ModifierKeys::currentModifiers = mods;

    // Each event adds step to the clock: with 20 ms, successive events are stamped 20 ms apart.
    // Without a peer, nothing is sent and the clock does not move.
    if (auto* peer = component != nullptr ? component->getPeer() : nullptr)
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                eventClock() += step);
}

void DesktopWindow::move (juce::Point<float> position)
{
    send (position, {});
}

void DesktopWindow::press (juce::Point<float> position, juce::ModifierKeys buttonsAndKeys)
{
    send (position, buttonsAndKeys);
}

void DesktopWindow::drag (juce::Point<float> position, juce::ModifierKeys buttonsAndKeys)
{
    send (position, buttonsAndKeys);
}

void DesktopWindow::release (juce::Point<float> position, juce::ModifierKeys keys)
{
    // Keeps the keys but drops every button, so the source sees the buttons come up.
    send (position, keys.withoutMouseButtons());
}

void DesktopWindow::click (juce::Point<float> position, juce::ModifierKeys keys, bool rightButton)
{
    // Moves first, so the source sees the pointer arrive before the press.
    move (position);
    press (position, keys.withFlags (rightButton ? juce::ModifierKeys::rightButtonModifier
                                                 : juce::ModifierKeys::leftButtonModifier));
    release (position, keys);
}

void DesktopWindow::doubleClick (juce::Point<float> position)
{
    // With a step of 20 ms, each click is a move, a press and a release, so the second press comes
    // three steps (60 ms) after the first.
    click (position);
    click (position);
}

void DesktopWindow::wheel (juce::Point<float> position, float deltaY, juce::ModifierKeys keys)
{
    juce::ModifierKeys::currentModifiers = keys.withoutMouseButtons();

    juce::MouseWheelDetails details {};
    details.deltaY = deltaY;

    if (auto* peer = component != nullptr ? component->getPeer() : nullptr)
        peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, position, eventClock() += step, details);
}

void DesktopWindow::wait (int milliseconds)
{
    // Sends no event. It only moves the clock forward.
    eventClock() += milliseconds;
}
}
