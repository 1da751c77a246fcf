#pragma once

// Helpers of the kit's tests: pictures made on the spot and encoded as real
// PNGs for resource tables of the test's own (tests/support), and painting
// into images at a given scale.

#include "ArtTable.h"
#include "Rendering.h"

#include "mirl/ArtStore.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace kittest
{
// Opaque colours that survive PNG encoding and premultiplication exactly.
inline const juce::Colour red { 0xFFFF0000 };
inline const juce::Colour green { 0xFF00FF00 };
inline const juce::Colour blue { 0xFF0000FF };
inline const juce::Colour yellow { 0xFFFFFF00 };
inline const juce::Colour cyan { 0xFF00FFFF };
inline const juce::Colour magenta { 0xFFFF00FF };
inline const juce::Colour clear { 0x00000000 };

// Vertical bands of colour side by side, left to right: {width, colour}.
inline juce::Image bands (std::initializer_list<std::pair<int, juce::Colour>> runs, int height)
{
    int width = 0;

    for (const auto& run : runs)
        width += run.first;

    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    int x = 0;

    for (const auto& run : runs)
    {
        g.setColour (run.second);
        g.fillRect (x, 0, run.first, height);
        x += run.first;
    }

    return image;
}

inline juce::Image solid (int width, int height, juce::Colour colour)
{
    return bands ({ { width, colour } }, height);
}

using testsupport::pngBytes;

// Replaces encoded bytes in place (the table keeps pointing at the same
// block), zero-padding the rest: a PNG decoder stops at its end marker.
inline void overwrite (juce::MemoryBlock& block, const juce::MemoryBlock& bytes)
{
    jassert (bytes.getSize() <= block.getSize());
    block.fillWith (0);
    block.copyFrom (bytes.getData(), 0, bytes.getSize());
}

// PNG bytes made unreadable after the signature: recognised as PNG, never decoded.
inline juce::MemoryBlock brokenPng (const juce::Image& image)
{
    auto bytes = pngBytes (image);

    for (size_t i = 8; i < bytes.getSize(); ++i)
        bytes[i] = static_cast<char> (0xA5);

    return bytes;
}

using testsupport::ArtTable;

// Paints into a transparent image of (width x scale) by (height x scale)
// pixels through a context scaled by scale, as a display with that scale does.
inline juce::Image render (int width, int height, float scale, const std::function<void (juce::Graphics&)>& paint)
{
    juce::Image image (juce::Image::ARGB,
                       juce::roundToInt (static_cast<float> (width) * scale),
                       juce::roundToInt (static_cast<float> (height) * scale),
                       true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    paint (g);
    return image;
}

// The colour at a point given in design pixels of an image rendered at scale.
inline juce::Colour at (const juce::Image& image, float scale, float x, float y)
{
    return image.getPixelAt (static_cast<int> (x * scale), static_cast<int> (y * scale));
}

// Equal but for a few steps per channel: the framework's image drawing
// leaves the outermost pixel row of a picture a hair short of opaque.
inline bool near (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs (a.getAlpha() - b.getAlpha()) <= tolerance && std::abs (a.getRed() - b.getRed()) <= tolerance
        && std::abs (a.getGreen() - b.getGreen()) <= tolerance && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

// Every pixel of the image within the rectangle (in image pixels) is near that colour.
inline bool allPixels (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            if (! near (image.getPixelAt (x, y), colour))
            {
                std::cerr << "pixel " << x << "," << y << " of " << image.getWidth() << "x" << image.getHeight()
                          << " is " << image.getPixelAt (x, y).toDisplayString (true) << "\n";
                return false;
            }
        }
    }

    return true;
}

using testsupport::describe;
}
