#pragma once

// What the art set must hold: the resource files, the pixel size of every
// picture at 1x, 2x and 3x, and small readers for the committed files.

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

namespace arttest
{

struct PictureSize { int w, h; };

struct Picture
{
    const char* name;
    const char* folder;                  // "art" or "common/art"
    std::array<PictureSize, 3> sizes;    // 1x, 2x, 3x
};

/** The 15 pictures of the resource table with their shipped pixel sizes. */
const std::vector<Picture>& pictures();

/** The 48 resource file names in table order: the product folder, then the kit's, each sorted by name. */
const std::vector<juce::String>& resourceFiles();

juce::File sourceDir();
juce::File pictureFile (const Picture& p, int density);

/** Width, height, bit depth and colour type read straight from a PNG's IHDR chunk. */
struct PngHeader
{
    bool valid = false;
    int width = 0, height = 0, bitDepth = 0, colourType = -1, interlace = -1;
};

PngHeader readPngHeader (const juce::MemoryBlock& bytes);

juce::Image loadPicture (const char* name, int density);

/** A rectangle of the product's layout document, in design pixels. */
juce::Rectangle<float> layoutRect (const char* key);

} // namespace arttest
