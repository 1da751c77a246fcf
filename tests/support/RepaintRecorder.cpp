/*
 * Installs a Log as the component's cached image, so each repaint request is stored in its areas
 * vector, a whole-component request as the local bounds. The recorder reads and clears that
 * vector; taking the image away on destruction lets the component delete the Log.
 */
#include "RepaintRecorder.h"

namespace testsupport
{
struct RepaintRecorder::Log : juce::CachedComponentImage
{
    explicit Log (juce::Component& c) : owner (c) {}

    void paint (juce::Graphics&) override {}

    bool invalidateAll() override
    {
        areas.push_back (owner.getLocalBounds());
        return false;
    }

    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.push_back (area);
        return false;
    }

    void releaseResources() override {}

    std::vector<juce::Rectangle<int>> areas;
    juce::Component& owner;
};

RepaintRecorder::RepaintRecorder (juce::Component& c) : component (c)
{
    log = new Log (c);
    component.setCachedComponentImage (log);
    component.setVisible (true);
    clear();
}

RepaintRecorder::~RepaintRecorder()
{
    component.setCachedComponentImage (nullptr);
}

const std::vector<juce::Rectangle<int>>& RepaintRecorder::areas() const
{
    return log->areas;
}

void RepaintRecorder::clear()
{
    log->areas.clear();
}

juce::Rectangle<int> RepaintRecorder::bounds() const
{
    juce::Rectangle<int> all;

    // Empty rectangles add nothing to a union, so with no areas recorded the result stays an empty
    // rectangle.
    for (const auto& r : log->areas)
        all = all.getUnion (r);

    return all;
}
}
