#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

namespace artgen
{

/** The face's layout as the product's art.json gives it: every picture is drawn
    to the rectangles read from there, so the document stays the one place for them. */
class Layout
{
public:
    /** Reads the document; on failure returns false and describes the problem. */
    bool load (const juce::File& artJson, juce::String& error);

    /** The named rectangle in design pixels; a missing key is a fault in the document. */
    juce::Rectangle<float> rect (const juce::String& name) const;
    bool has (const juce::String& name) const;

    int designWidth  = 0;
    int designHeight = 0;

private:
    juce::var root;
};

/** Pixel size of a picture covering a design extent at a density: rounded half up. */
int pixelsFor (float designExtent, int density);

} // namespace artgen
