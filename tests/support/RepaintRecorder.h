#pragma once

// Records the areas a component and its children ask to repaint, in the
// component's coordinates, through the component's cached-image hook. It
// makes the component visible (repaints only travel through visible
// components) and starts empty. While installed the component paints
// nothing and its repaints go no further, so a test removes it (ends its
// life) before rendering.

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace testsupport
{
class RepaintRecorder
{
public:
    explicit RepaintRecorder (juce::Component&);
    ~RepaintRecorder();

    const std::vector<juce::Rectangle<int>>& areas() const;
    int count() const { return (int) areas().size(); }
    void clear();

    // The smallest rectangle holding every recorded area.
    juce::Rectangle<int> bounds() const;

private:
    struct Log;
    juce::Component& component;
    Log* log = nullptr; // owned by the component

    JUCE_DECLARE_NON_COPYABLE (RepaintRecorder)
};
}
