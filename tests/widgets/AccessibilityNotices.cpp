// Records the accessibility notifications that our code sends through JUCE's
// handlers. The widget tests' link wraps the one JUCE function that sends
// them (see CMakeLists.txt): each call from outside JUCE's own module passes
// through here, is noted, and goes on to JUCE's platform layer unchanged.

#include "WidgetFixtures.h"

#include <mutex>

namespace
{
std::mutex noticesLock;
std::vector<widgettest::AccessibilityNotices::Notice>* activeLog = nullptr;
}

// The wrapped function's symbol names, for
// juce::AccessibilityHandler::notifyAccessibilityEvent (juce::AccessibilityEvent) const.
extern "C" void __real__ZNK4juce20AccessibilityHandler24notifyAccessibilityEventENS_18AccessibilityEventE (
    const juce::AccessibilityHandler* handler, juce::AccessibilityEvent event);

extern "C" void __wrap__ZNK4juce20AccessibilityHandler24notifyAccessibilityEventENS_18AccessibilityEventE (
    const juce::AccessibilityHandler* handler, juce::AccessibilityEvent event)
{
    {
        const std::lock_guard<std::mutex> lock (noticesLock);

        if (activeLog != nullptr)
            activeLog->push_back ({ &handler->getComponent(), event, handler->getDescription() });
    }

    __real__ZNK4juce20AccessibilityHandler24notifyAccessibilityEventENS_18AccessibilityEventE (handler, event);
}

namespace widgettest
{
AccessibilityNotices::AccessibilityNotices()
{
    const std::lock_guard<std::mutex> lock (noticesLock);
    activeLog = &log;
}

AccessibilityNotices::~AccessibilityNotices()
{
    const std::lock_guard<std::mutex> lock (noticesLock);
    activeLog = nullptr;
}

std::vector<AccessibilityNotices::Notice> AccessibilityNotices::notices() const
{
    const std::lock_guard<std::mutex> lock (noticesLock);
    return log;
}
}
