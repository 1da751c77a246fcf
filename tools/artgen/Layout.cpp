/*
 * Reads art.json once into a parsed tree kept in root, checks that it gives a positive design
 * size, and then answers rectangle lookups by name from its layout object; load must succeed
 * before rect or has mean anything. pixelsFor turns a design extent into whole pixels at a
 * density.
 */
#include "Layout.h"

#include <cmath>

namespace artgen
{

bool Layout::load (const juce::File& artJson, juce::String& error)
{
    if (! artJson.existsAsFile())
    {
        error = "cannot find " + artJson.getFullPathName();
        return false;
    }

    // Unreadable JSON parses to a non-object, so the next check reports it.
    root = juce::JSON::parse (artJson.loadFileAsString());

    if (! root.isObject())
    {
        error = artJson.getFullPathName() + " is not a JSON object";
        return false;
    }

    // Missing or non-numeric entries cast to 0, which the size check rejects.
    designWidth  = (int) root["design"]["width"];
    designHeight = (int) root["design"]["height"];

    if (designWidth <= 0 || designHeight <= 0)
    {
        error = "art.json has no design size";
        return false;
    }

    return true;
}

bool Layout::has (const juce::String& name) const
{
    const auto v = root["layout"][juce::Identifier (name)];
    return v.isArray() && v.size() >= 4;
}

juce::Rectangle<float> Layout::rect (const juce::String& name) const
{
    const auto v = root["layout"][juce::Identifier (name)];
    jassert (v.isArray() && v.size() >= 4);

    // Without assertions, a bad entry yields an empty rectangle at the origin.
    if (! (v.isArray() && v.size() >= 4))
        return {};

    return { (float) (double) v[0], (float) (double) v[1], (float) (double) v[2], (float) (double) v[3] };
}

int pixelsFor (float designExtent, int density)
{
    // The document's numbers carry one decimal; round that decimal product, not
    // the float's binary neighbour, so that 87.5 x 3 gives 263 and 22.3 x 2 gives 45.
    const auto tenths = std::llround ((double) designExtent * 10.0) * density;
    // Adding 5 tenths before the integer division rounds halves up, e.g. 10.04 at density 1 gives
    // 100 tenths, then 105 / 10 = 10.
    return (int) ((tenths + 5) / 10);
}

} // namespace artgen
