#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace artgen
{

/** A colour with float channels (straight alpha) for procedural shading. */
struct Rgba
{
    float r = 0, g = 0, b = 0, a = 1;

    static Rgba of (juce::Colour c);
    juce::Colour toColour() const;
    Rgba scaled (float k) const { return { r * k, g * k, b * k, a }; }
    Rgba mixed (const Rgba& o, float t) const;
};

/** One label as the face's label table knows it: its name there, the text
    printed, and the surface it is printed on. */
struct Label
{
    juce::String name, text, surface;
};

/** A label as printed on a canvas, with the box of its ink in design pixels. */
struct PrintedLabel
{
    Label label;
    juce::Rectangle<int> ink;
};

/** One picture being drawn: a pixel image covering a rectangle of the design
    space. Everything is drawn in design pixels through `toDevice`, so the same
    drawing code gives every density its own sharp rendering, and a layer drawn
    in face coordinates lands where the face will place it. */
class Canvas
{
public:
    Canvas (juce::Rectangle<float> designArea, int widthPx, int heightPx);
    ~Canvas();

    juce::Image image;
    juce::Rectangle<float> area;
    juce::AffineTransform toDevice;
    float pxPerUnit = 1.0f;

    /** Every label printed on this picture, in the order printed. */
    std::vector<PrintedLabel> printed;

    /** The context, already transformed to design pixels. */
    juce::Graphics& g() { return *graphics; }

    void fill (const juce::Path& p, juce::Colour c);
    void fill (const juce::Path& p, const juce::ColourGradient& gradient);

    /** A soft shadow of the shape, moved by offset, blurred by radius (design px). */
    void dropShadow (const juce::Path& p, juce::Point<float> offset, float radius, juce::Colour c);

    /** Shade cast inside the shape by its own edge, as in a recess lit from the offset's opposite side. */
    void innerShadow (const juce::Path& p, juce::Point<float> offset, float radius, juce::Colour c);

    /** Fills the shape with a colour computed for every pixel from its design position,
        averaged over samples x samples points per pixel. */
    void shade (const juce::Path& p, const std::function<Rgba (float x, float y)>& fn, int samples = 2);

    /** Limits every later drawing, the pixel-level ones included, to the shape (nested clips intersect). */
    void pushClip (const juce::Path& p);
    void popClip();

    /** The design y nearest to y whose row is centred on a pixel row, so thin lines land crisply. */
    float snapY (float y) const;

    /** The pixel-row boundary at or above y. */
    float floorY (float y) const;

    /** Width of one device pixel in design pixels. */
    float onePixel() const { return 1.0f / pxPerUnit; }

private:
    std::unique_ptr<juce::Graphics> graphics;
    std::vector<juce::Path> clips;

    juce::Rectangle<int> deviceBox (const juce::Path& p, float growPx) const;
    std::vector<float> coverage (const juce::Path& p, juce::Rectangle<int> box, juce::AffineTransform extra = {}, bool clipped = true) const;
    std::vector<float> clipMask (juce::Rectangle<int> box) const;
    void composite (const std::vector<float>& alpha, juce::Rectangle<int> box, juce::Colour c);
};

//==============================================================================
// Deterministic noise for textures: the same numbers on every machine.
namespace noise
{
    float hash (int x, int y, uint32_t seed);
    float value1 (float x, uint32_t seed);            // smooth, 0..1
    float value2 (float x, float y, uint32_t seed);   // smooth, 0..1
}

} // namespace artgen
