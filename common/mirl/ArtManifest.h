#pragma once

// The layout documents of an art set, stacked in layers (the kit's defaults
// below the product's document) and read by dotted keys such as "layout.cap0"
// or "frames.toggle". The newest layer with a value wins; null falls through.
// Every accessor takes a default, so a missing document never stops a paint.

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace mirl
{
class ArtManifest
{
public:
    // Parses a UTF-8 JSON document and adds it on top if its root is an object.
    void addLayer (const void* data, int size);

    juce::var lookup (const juce::String& dottedKey) const;

    // "layout." + name as (x, y, width, height) in design pixels, or the fallback.
    juce::Rectangle<float> rect (const juce::String& name, juce::Rectangle<float> fallback) const;
    bool hasRect (const juce::String& name) const;

    // "frames." + art name, at least 1; the default when absent.
    int frames (const juce::String& artName, int defaultCount) const;

    juce::String glyphOrder (const juce::String& defaultOrder) const;

    // "knob.startDegrees" and "knob.endDegrees" in radians, or the default.
    juce::Range<float> knobAngles (juce::Range<float> defaultRange) const;

    juce::Point<int> designSize (juce::Point<int> defaultSize) const;

    std::vector<juce::var> layers; // oldest (lowest) first
};
}
