#pragma once

// One named picture of the art set in up to three pixel densities (1x, 2x, 3x).
// The encoded bytes stay in the executable; a density is decoded the first time
// a paint needs it and kept. Drawing picks the density that suits the surface.

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace mirl
{
class ArtImage
{
public:
    ArtImage() = default;

    // Registers the encoded bytes of one density (1, 2 or 3); other calls are ignored.
    void addResource (int density, const void* data, int size);

    // The decoded bitmap of a density, decoding it on first use (invalid if it
    // does not decode; the next call tries again).
    const juce::Image& decode (int density) const;

    // The bitmap whose density best suits the pixel scale, or an invalid image.
    const juce::Image& forScale (float pixelScale) const;

    // Size in design pixels, from the best density; (0, 0) without one.
    juce::Point<int> designSize() const;

    // The whole picture into the area.
    bool draw (juce::Graphics&, juce::Rectangle<float> area, float pixelScale, juce::RectanglePlacement placement) const;

    // One cell of a horizontal strip of frameCount cells, stretched into the area.
    bool drawFrame (juce::Graphics&, juce::Rectangle<float> area, float pixelScale, int frameIndex, int frameCount) const;

    // The picture fitted to the area's width and turned about the area's centre.
    bool drawRotated (juce::Graphics&, juce::Rectangle<float> area, float pixelScale, float angleRadians) const;

    // Highest density that has bytes; 0 means the picture has none.
    int best = 0;

private:
    struct Slot
    {
        const void* data = nullptr;
        int size = 0;
        mutable juce::Image image;
    };

    std::array<Slot, 3> slots; // densities 1, 2, 3

    JUCE_DECLARE_NON_COPYABLE (ArtImage)
};
}
