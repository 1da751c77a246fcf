#pragma once

// Rendering components into images as a display of a given scale shows them,
// reading their pixels back, and the folder where renderings are kept for
// people to look at.

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

namespace testsupport
{
// The display scales every drawing is checked at.
inline constexpr std::array<float, 4> renderScales { 1.0f, 1.5f, 2.0f, 3.0f };

// The component and its children into a cleared ARGB image at that pixel
// scale, opacity included.
inline juce::Image render (juce::Component& c, float scale = 1.0f)
{
    juce::Image image (juce::Image::ARGB,
                       juce::jmax (1, juce::roundToInt ((float) c.getWidth() * scale)),
                       juce::jmax (1, juce::roundToInt ((float) c.getHeight() * scale)), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    c.paintEntireComponent (g, false);
    return image;
}

// The pixel that covers a point given in component pixels.
inline juce::Colour pixelAt (const juce::Image& image, juce::Point<float> p, float scale = 1.0f)
{
    return image.getPixelAt ((int) std::floor (p.x * scale), (int) std::floor (p.y * scale));
}

// "#AARRGGBB", for messages and exact comparisons.
inline std::string describe (juce::Colour c)
{
    return c.toDisplayString (true).toStdString();
}

// Channel distance between two colours (max over r, g, b, a).
inline int colourDistance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs ((int) a.getRed() - (int) b.getRed()),
                       std::abs ((int) a.getGreen() - (int) b.getGreen()),
                       std::abs ((int) a.getBlue() - (int) b.getBlue()),
                       std::abs ((int) a.getAlpha() - (int) b.getAlpha()));
}

#ifdef VELMORA_RENDER_DIR
// Where the suite's renderings go (inside the build tree).
inline juce::File renderFolder()
{
    juce::File folder (VELMORA_RENDER_DIR);
    folder.createDirectory();
    return folder;
}

// A rendering written there as "<name>.png", replacing an older one; false
// when the file cannot be written.
inline bool writeRender (const juce::Image& image, const juce::String& name)
{
    const auto file = renderFolder().getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    return image.isValid() && out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}
#endif
}
