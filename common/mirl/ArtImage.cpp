#include "mirl/ArtImage.h"

#include <cmath>
#include <vector>

// Where the framework decodes PNGs through the system's libpng (as Linux
// distributions build it), its reader returns from libpng's error callback,
// which libpng does not survive: bytes that do not decode would take the host
// down. libpng's own simplified reader keeps its error handling to itself, so
// pictures are decoded with it there.
#if (JUCE_LINUX || JUCE_BSD) && ! JUCE_INCLUDE_PNGLIB_CODE
 #define MIRL_DECODE_WITH_LIBPNG 1
 #include <png.h>
#else
 #define MIRL_DECODE_WITH_LIBPNG 0
#endif

namespace mirl
{
namespace
{
    // What forScale hands out when a picture has nothing to offer; shared by
    // every picture and valid until program exit.
    const juce::Image& nothing()
    {
        static const juce::Image empty;
        return empty;
    }

   #if MIRL_DECODE_WITH_LIBPNG
    // The picture, or an invalid image when the bytes are not a PNG that decodes.
    juce::Image decodePng (const void* data, size_t size)
    {
        constexpr png_uint_32 largestSide = 32768;

        png_image png {};
        png.version = PNG_IMAGE_VERSION;

        if (png_image_begin_read_from_memory (&png, data, size) == 0)
        {
            png_image_free (&png);
            return {};
        }

        png.format = PNG_FORMAT_BGRA;
        const auto width = png.width;
        const auto height = png.height;

        if (width == 0 || height == 0 || width > largestSide || height > largestSide)
        {
            png_image_free (&png);
            return {};
        }

        std::vector<png_byte> pixels (PNG_IMAGE_SIZE (png));

        // Frees the reader whether or not it succeeds.
        if (png_image_finish_read (&png, nullptr, pixels.data(), 0, nullptr) == 0)
            return {};

        juce::Image image (juce::Image::ARGB, static_cast<int> (width), static_cast<int> (height), false);
        const juce::Image::BitmapData dest (image, juce::Image::BitmapData::writeOnly);
        const auto* src = pixels.data();

        for (int y = 0; y < image.getHeight(); ++y)
        {
            for (int x = 0; x < image.getWidth(); ++x, src += 4)
            {
                auto* pixel = reinterpret_cast<juce::PixelARGB*> (dest.getPixelPointer (x, y));
                pixel->setARGB (src[3], src[2], src[1], src[0]);
                pixel->premultiply();
            }
        }

        return image;
    }
   #endif

    juce::Image decodeBytes (const void* data, int size)
    {
       #if MIRL_DECODE_WITH_LIBPNG
        return decodePng (data, static_cast<size_t> (size));
       #else
        return juce::ImageFileFormat::loadFrom (data, static_cast<size_t> (size));
       #endif
    }

    bool hasArea (juce::Rectangle<float> area)
    {
        // Written so that NaN sizes count as empty too.
        return area.getWidth() > 0.0f && area.getHeight() > 0.0f;
    }
}

void ArtImage::addResource (int density, const void* data, int size)
{
    if (density < 1 || density > 3 || data == nullptr || size <= 0)
        return;

    auto& slot = slots[static_cast<size_t> (density - 1)];
    slot.data = data;
    slot.size = size;
    best = juce::jmax (best, density);
}

const juce::Image& ArtImage::decode (int density) const
{
    if (density < 1 || density > 3)
        return nothing();

    const auto& slot = slots[static_cast<size_t> (density - 1)];

    // A failed decode leaves the image invalid, so the next paint tries again.
    if (! slot.image.isValid() && slot.data != nullptr)
        slot.image = decodeBytes (slot.data, slot.size);

    return slot.image;
}

const juce::Image& ArtImage::forScale (float pixelScale) const
{
    if (best == 0)
        return nothing();

    // A scale a hair above a whole number (rounding in the host's scale chain)
    // still asks for that number's density. Clamped in float so that NaN or
    // huge scales never reach the int conversion.
    const auto wanted = std::ceil (pixelScale - 0.001f);
    const int n = wanted >= 3.0f ? 3 : (wanted > 1.0f ? static_cast<int> (wanted) : 1);

    // Sharper first (a larger density scales down cleanly), then softer.
    for (int d = n; d <= 3; ++d)
        if (slots[static_cast<size_t> (d - 1)].data != nullptr)
            return decode (d);

    for (int d = n - 1; d >= 1; --d)
        if (slots[static_cast<size_t> (d - 1)].data != nullptr)
            return decode (d);

    return nothing();
}

juce::Point<int> ArtImage::designSize() const
{
    if (best == 0)
        return {};

    const auto& img = decode (best);

    if (! img.isValid())
        return {};

    return { img.getWidth() / best, img.getHeight() / best };
}

bool ArtImage::draw (juce::Graphics& g, juce::Rectangle<float> area, float pixelScale, juce::RectanglePlacement placement) const
{
    if (! hasArea (area))
        return false;

    const auto& img = forScale (pixelScale);

    if (! img.isValid())
        return false;

    g.drawImage (img, area, placement, false);
    return true;
}

bool ArtImage::drawFrame (juce::Graphics& g, juce::Rectangle<float> area, float pixelScale, int frameIndex, int frameCount) const
{
    if (! hasArea (area) || frameCount <= 0)
        return false;

    const auto& img = forScale (pixelScale);

    if (! img.isValid())
        return false;

    // Columns left over at the right end belong to no cell.
    const int cellWidth = img.getWidth() / frameCount;

    if (cellWidth <= 0)
        return false;

    const int index = juce::jlimit (0, frameCount - 1, frameIndex);
    const auto cell = img.getClippedImage ({ index * cellWidth, 0, cellWidth, img.getHeight() });

    g.drawImage (cell, area, juce::RectanglePlacement::stretchToFit, false);
    return true;
}

bool ArtImage::drawRotated (juce::Graphics& g, juce::Rectangle<float> area, float pixelScale, float angleRadians) const
{
    if (! hasArea (area))
        return false;

    const auto& img = forScale (pixelScale);

    if (! img.isValid() || img.getWidth() <= 0)
        return false;

    const auto w = static_cast<float> (img.getWidth());
    const auto h = static_cast<float> (img.getHeight());
    const auto s = area.getWidth() / w;
    const auto centre = area.getCentre();

    const auto transform = juce::AffineTransform::translation (-w * 0.5f, -h * 0.5f)
                               .scaled (s)
                               .rotated (angleRadians)
                               .translated (centre.x, centre.y);

    const juce::Graphics::ScopedSaveState saved (g);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImageTransformed (img, transform, false);
    return true;
}
}
