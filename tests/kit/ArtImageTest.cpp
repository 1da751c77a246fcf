// mirl::ArtImage: which density a pixel scale draws, decoding on demand and
// again after a failure, and where frames and turned pictures land.

#include "KitTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

using namespace kittest;

namespace
{
// A density d picture is 4d by 2d pixels, so its width tells which one was chosen.
int densityOf (const juce::Image& image)
{
    // An invalid image gives 0, which matches the "nothing" entries of the case table; a valid one
    // is divided by 4 because a density d picture is 4d wide, so a density 3 picture, 12 pixels
    // wide, reads as 3.
    return image.isValid() ? image.getWidth() / 4 : 0;
}

// Builds an ArtImage holding a solid red picture at each listed density. The encoded bytes stay in
// the struct because the image decodes later from the pointer it was handed, as the overwrite
// tests below show.
struct Densities
{
    explicit Densities (const std::vector<int>& present)
    {
        for (const int d : present)
        {
            // A density indexes its slot as d - 1, so only 1, 2 and 3 fit in the three-slot array;
            // any other value would index outside it.
            bytes[static_cast<size_t> (d - 1)] = pngBytes (solid (4 * d, 2 * d, red));
            const auto& block = bytes[static_cast<size_t> (d - 1)];
            image.addResource (d, block.getData(), static_cast<int> (block.getSize()));
        }
    }

    // Declared before the image, so the bytes are destroyed after it and the image never holds a
    // pointer into freed memory.
    std::array<juce::MemoryBlock, 3> bytes;
    mirl::ArtImage image;
};
}

TEST (ArtImage, ChoosesTheDensityForThePixelScale)
{
    // NaN and both infinities check that a scale that is no finite number still picks a density:
    // NaN and -inf take 1, +inf takes 3.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    struct Case
    {
        std::vector<int> present;
        float pixelScale;
        int expected; // 0: nothing
    };

    // The smallest density at or above the scale wins, with a slack of about a thousandth: 1.0005
    // and 2.0009 keep the lower density, while 1.002 and 2.0011 move up. Zero and negative scales
    // take 1. With gaps, the search goes upward first, so {1, 3} at 2 takes 3. It goes downward
    // only when nothing lies above, so {1, 2} at 3 takes 2.
    const Case cases[] = {
        { { 1, 2, 3 }, 0.0f, 1 },    { { 1, 2, 3 }, 0.5f, 1 },   { { 1, 2, 3 }, 1.0f, 1 },
        { { 1, 2, 3 }, 1.0005f, 1 }, { { 1, 2, 3 }, 1.002f, 2 }, { { 1, 2, 3 }, 1.5f, 2 },
        { { 1, 2, 3 }, 2.0f, 2 },    { { 1, 2, 3 }, 2.0009f, 2 }, { { 1, 2, 3 }, 2.0011f, 3 },
        { { 1, 2, 3 }, 3.0f, 3 },    { { 1, 2, 3 }, 7.0f, 3 },   { { 1, 2, 3 }, -2.0f, 1 },
        { { 1, 2, 3 }, nan, 1 },     { { 1, 2, 3 }, inf, 3 },    { { 1, 2, 3 }, -inf, 1 },
        // Upward first, then downward.
        { { 2 }, 1.0f, 2 },          { { 2 }, 3.0f, 2 },         { { 1, 3 }, 2.0f, 3 },
        { { 1, 3 }, 1.0f, 1 },       { { 1 }, 3.0f, 1 },         { { 1, 2 }, 3.0f, 2 },
        { { 2, 3 }, 1.0f, 2 },       { { 3 }, 0.5f, 3 },
        { {}, 1.0f, 0 },             { {}, 3.0f, 0 },
    };

    for (const auto& c : cases)
    {
        Densities art (c.present);
        EXPECT_EQ (densityOf (art.image.forScale (c.pixelScale)), c.expected)
            << "pixel scale " << c.pixelScale << " with " << c.present.size() << " densities";
        // The best density is the largest one registered, so {1, 3} gives 3; it is 0 when nothing
        // is registered.
        EXPECT_EQ (art.image.best, c.present.size() == 0 ? 0 : *std::max_element (c.present.begin(), c.present.end()));
    }
}

TEST (ArtImage, IgnoresBadResourcesAndLetsALaterOneReplaceADensity)
{
    const auto redBytes = pngBytes (solid (4, 2, red));
    const auto blueBytes = pngBytes (solid (4, 2, blue));
    const int size = static_cast<int> (redBytes.getSize());

    mirl::ArtImage image;
    // Densities 0, 4 and -1 have no slot, and a null pointer or a size of 0 or below is refused,
    // so best stays 0.
    image.addResource (0, redBytes.getData(), size);
    image.addResource (4, redBytes.getData(), size);
    image.addResource (-1, redBytes.getData(), size);
    image.addResource (1, nullptr, size);
    image.addResource (1, redBytes.getData(), 0);
    image.addResource (1, redBytes.getData(), -5);
    EXPECT_EQ (image.best, 0) << "no call above registers anything";
    EXPECT_FALSE (image.forScale (1.0f).isValid());
    // Decoding a density outside 1..3 returns an invalid image instead of reaching past the slots.
    EXPECT_FALSE (image.decode (0).isValid()) << "densities outside 1..3 have no slot";
    EXPECT_FALSE (image.decode (4).isValid());

    // Red and then blue are registered for density 1; the blue pixel read at scale 1 shows that
    // the second registration replaced the first.
    image.addResource (1, redBytes.getData(), size);
    image.addResource (1, blueBytes.getData(), static_cast<int> (blueBytes.getSize()));
    EXPECT_EQ (image.best, 1);
    EXPECT_EQ (image.forScale (1.0f).getPixelAt (0, 0), blue) << "the later bytes of a density win";
}

TEST (ArtImage, CorruptDensityIsChosenAnywayAndDecodedAgainLater)
{
    const auto good2x = pngBytes (solid (8, 4, green));
    auto slot2x = brokenPng (solid (8, 4, green));
    // The later overwrite copies the good bytes into this buffer in place, so the buffer must be
    // at least as large as they are.
    ASSERT_GE (slot2x.getSize(), good2x.getSize());

    // Densities 1 and 3 hold good red bytes; density 2 is registered from the broken buffer, whose
    // memory is reused later.
    Densities art ({ 1, 3 });
    art.image.addResource (2, slot2x.getData(), static_cast<int> (slot2x.getSize()));

    // Density 2 has bytes, so scale 2 stays with it although 1 and 3 would decode.
    EXPECT_FALSE (art.image.forScale (2.0f).isValid()) << "a failed decode never moves to another density";
    // A second failing call shows that the failure repeats; the overwrite below then shows that
    // the failure was not stored as final.
    EXPECT_FALSE (art.image.forScale (2.0f).isValid()) << "still failing on the next paint";
    EXPECT_EQ (densityOf (art.image.forScale (1.0f)), 1) << "other densities are unaffected";

    // This image holds only the broken density 2, so every draw method has nothing else to turn
    // to: each returns false, and the canvas stays clear.
    mirl::ArtImage only;
    only.addResource (2, slot2x.getData(), static_cast<int> (slot2x.getSize()));
    juce::Image canvas (juce::Image::ARGB, 8, 8, true);
    {
        juce::Graphics g (canvas);
        EXPECT_FALSE (only.draw (g, { 0, 0, 8, 8 }, 2.0f, juce::RectanglePlacement::stretchToFit));
        EXPECT_FALSE (only.drawFrame (g, { 0, 0, 8, 8 }, 2.0f, 0, 1));
        EXPECT_FALSE (only.drawRotated (g, { 0, 0, 8, 8 }, 2.0f, 0.5f));
    }
    EXPECT_TRUE (allPixels (canvas, canvas.getBounds(), clear)) << "a picture that does not decode draws nothing";
    EXPECT_EQ (only.designSize(), juce::Point<int>()) << "no size without a decodable best density";

    // The bytes become readable: the next paint decodes them, proving the retry.
    overwrite (slot2x, good2x);
    // The image still points at the rewritten buffer, so this call decodes the now good bytes; it
    // could not, had the earlier failure been cached.
    const auto& decoded = art.image.forScale (2.0f);
    ASSERT_TRUE (decoded.isValid());
    EXPECT_EQ (decoded.getPixelAt (3, 3), green);

    // Bytes that are no image at all, and a PNG cut short, fail the same way.
    const char* text = "not a picture";
    mirl::ArtImage notAnImage;
    // 13 is the length of the text without its terminator. Registration does not look at the
    // contents, so best becomes 1 even though decoding fails.
    notAnImage.addResource (1, text, 13);
    EXPECT_EQ (notAnImage.best, 1);
    EXPECT_FALSE (notAnImage.forScale (1.0f).isValid());

    mirl::ArtImage cutShort;
    // Half of a valid PNG: the header is there, but the data is cut off.
    cutShort.addResource (1, good2x.getData(), static_cast<int> (good2x.getSize()) / 2);
    EXPECT_FALSE (cutShort.forScale (1.0f).isValid());
}

TEST (ArtImage, DecodesOnceAndOnlyWhenAPaintNeedsIt)
{
    const auto redBytes = pngBytes (solid (4, 2, red));
    const auto blueBytes = pngBytes (solid (4, 2, blue));
    // The buffer is sized for the larger of the two encodings, so either one can be copied in
    // while the pointer and size given to the image stay the same.
    juce::MemoryBlock slot (juce::jmax (redBytes.getSize(), blueBytes.getSize()));
    overwrite (slot, redBytes);

    mirl::ArtImage image;
    image.addResource (1, slot.getData(), static_cast<int> (slot.getSize()));

    auto canvas = juce::Image (juce::Image::ARGB, 10, 10, true);
    juce::Graphics g (canvas);
    // A zero or negative width or height makes each draw return false before anything is decoded;
    // the blue read after the overwrite proves that no decode took place.
    EXPECT_FALSE (image.draw (g, { 0, 0, 0, 10 }, 1.0f, juce::RectanglePlacement::stretchToFit)) << "width 0";
    EXPECT_FALSE (image.draw (g, { 0, 0, 10, -1 }, 1.0f, juce::RectanglePlacement::stretchToFit)) << "negative height";
    EXPECT_FALSE (image.drawFrame (g, { 0, 0, 0, 0 }, 1.0f, 0, 1));
    EXPECT_FALSE (image.drawRotated (g, { 5, 5, 0, 3 }, 1.0f, 0.0f));

    // Had an empty-area call decoded, the old red bytes would now be cached.
    overwrite (slot, blueBytes);
    EXPECT_EQ (image.forScale (1.0f).getPixelAt (0, 0), blue) << "nothing was decoded for empty areas";

    // Decoded once, then reused: later byte changes are not seen, and the same bitmap comes back.
    const auto* first = image.forScale (1.0f).getPixelData();
    overwrite (slot, redBytes);
    EXPECT_EQ (image.forScale (1.0f).getPixelAt (0, 0), blue);
    EXPECT_EQ (image.forScale (1.0f).getPixelData(), first);
}

TEST (ArtImage, DesignSizeComesFromTheBestDensity)
{
    // Density 3 is the best here, a 12 by 6 picture, and 12 / 3 by 6 / 3 gives 4 by 2. The
    // temporary lives until the end of the expression, so its bytes outlive the call.
    EXPECT_EQ (Densities ({ 1, 2, 3 }).image.designSize(), juce::Point<int> (4, 2));
    EXPECT_EQ (Densities (std::vector<int> {}).image.designSize(), juce::Point<int>());

    // 9 by 5 pixels at 2x: integer halves truncate.
    const auto bytes = pngBytes (solid (9, 5, red));
    mirl::ArtImage odd;
    odd.addResource (2, bytes.getData(), static_cast<int> (bytes.getSize()));
    // 9 / 2 = 4 and 5 / 2 = 2 in integer division, so the odd pixel in each direction is dropped.
    EXPECT_EQ (odd.designSize(), juce::Point<int> (4, 2));
}

TEST (ArtImage, DrawFitsTheWholePictureByThePlacement)
{
    Densities art ({ 1 }); // 4 by 2, red

    // The fractional scale 1.5 checks that placement in area units holds when device pixels do not
    // line up with the area's units.
    for (const float scale : { 1.0f, 1.5f, 2.0f, 3.0f })
    {
        const auto stretched = render (10, 10, scale, [&] (juce::Graphics& g)
        {
            EXPECT_TRUE (art.image.draw (g, { 0, 0, 10, 10 }, scale, juce::RectanglePlacement::stretchToFit));
        });
        EXPECT_TRUE (allPixels (stretched, stretched.getBounds(), red)) << "stretched over the whole area at scale " << scale;

        // Centred: 10 by 5, rows 2.5 to 7.5.
        const auto centred = render (10, 10, scale, [&] (juce::Graphics& g)
        {
            EXPECT_TRUE (art.image.draw (g, { 0, 0, 10, 10 }, scale, juce::RectanglePlacement::centred));
        });
        EXPECT_EQ (at (centred, scale, 5, 1), clear) << "scale " << scale;
        EXPECT_EQ (at (centred, scale, 5, 5), red) << "scale " << scale;
        EXPECT_EQ (at (centred, scale, 5, 8.5f), clear) << "scale " << scale;
    }
}

TEST (ArtImage, DrawFrameCutsEqualCellsAndClampsTheIndex)
{
    // 41 pixels make two 20-pixel cells and a spare column at 1x; 81 make two
    // 40-pixel cells and a spare column at 2x.
    const auto strip1x = pngBytes (bands ({ { 20, red }, { 20, green }, { 1, magenta } }, 6));
    const auto strip2x = pngBytes (bands ({ { 40, blue }, { 40, yellow }, { 1, magenta } }, 12));

    mirl::ArtImage strip;
    strip.addResource (1, strip1x.getData(), static_cast<int> (strip1x.getSize()));
    strip.addResource (2, strip2x.getData(), static_cast<int> (strip2x.getSize()));

    struct Case
    {
        float scale;
        int frameIndex;
        juce::Colour expected;
    };

    // The index is clamped to the frames that exist: -1 and -5 take frame 0, while 2, 3 and 99
    // take frame 1. Scales 1.5 and 3 fall to density 2, so they draw blue and yellow.
    const Case cases[] = {
        { 1.0f, -1, red },   { 1.0f, 0, red },     { 1.0f, 1, green },  { 1.0f, 2, green },  { 1.0f, 99, green },
        { 1.5f, 0, blue },   { 1.5f, 1, yellow },  { 2.0f, -5, blue },  { 2.0f, 1, yellow }, { 2.0f, 2, yellow },
        { 3.0f, 0, blue },   { 3.0f, 3, yellow },
    };

    for (const auto& c : cases)
    {
        // An area of other proportions than the cell: the cell is stretched over all of it.
        const auto image = render (30, 8, c.scale, [&] (juce::Graphics& g)
        {
            // The 20 by 6 cell is stretched over the 30 by 8 area, so every pixel takes the cell's
            // colour, and neither the neighbouring cell nor magenta shows.
            EXPECT_TRUE (strip.drawFrame (g, { 0, 0, 30, 8 }, c.scale, c.frameIndex, 2));
        });
        EXPECT_TRUE (allPixels (image, image.getBounds(), c.expected))
            << "frame " << c.frameIndex << " at scale " << c.scale << " should be " << describe (c.expected)
            << ", corner is " << describe (image.getPixelAt (0, 0));
    }

    auto canvas = juce::Image (juce::Image::ARGB, 10, 10, true);
    juce::Graphics g (canvas);
    EXPECT_FALSE (strip.drawFrame (g, { 0, 0, 10, 10 }, 1.0f, 0, 0)) << "no frames";
    EXPECT_FALSE (strip.drawFrame (g, { 0, 0, 10, 10 }, 1.0f, 0, -3)) << "negative frame count";
    // A frame count of 0 or less is refused. 42 is refused because 41 columns split 42 ways leave
    // cells 0 pixels wide.
    EXPECT_FALSE (strip.drawFrame (g, { 0, 0, 10, 10 }, 1.0f, 0, 42)) << "more frames than pixel columns";
    EXPECT_TRUE (allPixels (canvas, canvas.getBounds(), clear)) << "none of them drew anything";
}

TEST (ArtImage, DrawRotatedFitsTheWidthAndTurnsAboutTheCentre)
{
    // 100 by 50, left half red, right half blue.
    const auto bytes = pngBytes (bands ({ { 50, red }, { 50, blue } }, 50));
    mirl::ArtImage picture;
    picture.addResource (1, bytes.getData(), static_cast<int> (bytes.getSize()));

    for (const float scale : { 1.0f, 1.5f, 2.0f, 3.0f })
    {
        // Into 50 by 50 at (10, 10): drawn 50 by 25, rows 22.5 to 47.5.
        const auto level = render (70, 70, scale, [&] (juce::Graphics& g)
        {
            EXPECT_TRUE (picture.drawRotated (g, { 10, 10, 50, 50 }, scale, 0.0f));
        });
        EXPECT_EQ (at (level, scale, 20, 35), red) << "left half, scale " << scale;
        EXPECT_EQ (at (level, scale, 50, 35), blue) << "right half, scale " << scale;
        EXPECT_EQ (at (level, scale, 35, 21), clear) << "above, scale " << scale;
        EXPECT_EQ (at (level, scale, 35, 48.5f), clear) << "below, scale " << scale;
        EXPECT_EQ (at (level, scale, 5, 35), clear) << "left of the area, scale " << scale;
        EXPECT_EQ (at (level, scale, 62, 35), clear) << "right of the area, scale " << scale;

        // A quarter turn clockwise: 25 wide (columns 22.5 to 47.5), 50 high, the left half on top.
        const auto turned = render (70, 70, scale, [&] (juce::Graphics& g)
        {
            EXPECT_TRUE (picture.drawRotated (g, { 10, 10, 50, 50 }, scale, juce::MathConstants<float>::halfPi));
        });
        EXPECT_EQ (at (turned, scale, 35, 20), red) << "left half turned to the top, scale " << scale;
        EXPECT_EQ (at (turned, scale, 35, 50), blue) << "right half turned to the bottom, scale " << scale;
        EXPECT_EQ (at (turned, scale, 21, 35), clear) << "left of the turned picture, scale " << scale;
        EXPECT_EQ (at (turned, scale, 48.5f, 35), clear) << "right of the turned picture, scale " << scale;
        EXPECT_EQ (at (turned, scale, 35, 11), red) << "reaches the top of the area, scale " << scale;
    }
}
