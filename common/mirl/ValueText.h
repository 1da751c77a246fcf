#pragma once

// A short readout drawn from the skin's hand-drawn glyph strip, or as plain
// text in the kit's body font when the skin has no usable strip.

#include "mirl/ArtStore.h"

#include <juce_graphics/juce_graphics.h>

namespace mirl
{
// Returns the width of the drawn run (the area's width in font mode).
float drawValueText (juce::Graphics& g,
                     const Skin& skin,
                     const juce::String& text,
                     juce::Rectangle<float> area,
                     juce::Justification justification,
                     float pixelScale,
                     juce::Colour colour);
}
