#pragma once

#include "Canvas.h"

namespace artgen
{

/** How a line of lettering is set, in whole design pixels so that at 1x every
    stem, bar, cap line and baseline lands on the pixel grid (and at 2x and 3x on
    whole multiples of it): the ink's cap height, the stroke width, the extra
    space between letters, and a horizontal stretch of the letter shapes. */
struct TextStyle
{
    int cap      = 6;
    int stroke   = 1;
    int tracking = 1;
    float stretch = 1.0f;
};

enum class Align { left, centre, right };

/** The lettering of the face: a stroke alphabet drawn from its own vector
    outlines (capitals, digits and a little punctuation), so the pictures do
    not depend on the fonts a machine happens to have. */
namespace lettering
{
    /** Prints the label with its baseline at `at`, aligned about at.x; both are
        rounded to whole design pixels. A light catch one device pixel below the
        ink, as on a silk-screened fascia, is drawn when `edge` is not transparent.
        The canvas records the label with the box of everything printed. */
    void print (Canvas& c, const Label& label, const TextStyle& style, juce::Point<float> at, Align align,
                juce::Colour ink, juce::Colour edge = juce::Colours::transparentBlack);
}

} // namespace artgen
