#pragma once

#include "Canvas.h"

namespace artgen
{

/** How a line of lettering is set: ink cap height in design pixels, stroke
    weight as a fraction of the cap height, extra space between letters as a
    fraction of the cap height, and a horizontal stretch of the letter shapes. */
struct TextStyle
{
    float cap      = 5.0f;
    float weight   = 0.15f;
    float tracking = 0.25f;
    float stretch  = 1.0f;
};

enum class Align { left, centre, right };

/** One letter, ready to fill: its outline and the band (cap line to baseline)
    that trims its overshooting diagonals and mitres. */
struct InkGlyph
{
    juce::Path outline;
    juce::Rectangle<float> band;
};

/** A line of lettering laid out with its baseline at y = 0, starting at x = 0. */
struct InkRun
{
    std::vector<InkGlyph> glyphs;
    float width = 0;
    float cap = 0;
};

/** The lettering of the face: a stroke alphabet drawn from its own vector
    outlines (capitals, digits and a little punctuation), so the pictures do
    not depend on the fonts a machine happens to have. */
namespace lettering
{
    InkRun set (const juce::String& text, const TextStyle& style);

    /** Fills the run placed with its baseline start at `at`, aligned about at.x. */
    void draw (Canvas& c, const InkRun& run, juce::Point<float> at, Align align, const juce::FillType& fill);

    /** Fills the run through an arbitrary placement (for lettering set on a curve, one glyph at a time). */
    void drawGlyph (Canvas& c, const InkGlyph& glyph, const juce::AffineTransform& placement, const juce::FillType& fill);

    /** Printed ink with a faint light edge below it, as on a silk-screened fascia. */
    void print (Canvas& c, const juce::String& text, const TextStyle& style, juce::Point<float> at, Align align,
                juce::Colour ink, juce::Colour edge = juce::Colours::transparentBlack, float edgeOffset = 0.35f);
}

} // namespace artgen
