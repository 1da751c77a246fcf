/*
 * Paints vector art into a software ARGB image whose coordinates are design units, mapping the
 * design rectangle to device pixels through one transform that every call shares. Plain fills go
 * through a Graphics holding that transform. Shadows and per-pixel shading build a float coverage
 * mask of a path over a device-pixel box, may blur it, and blend colour into the image by hand. A
 * list of clip paths is kept beside the Graphics state so these hand blends honour the same clips,
 * which requires pushClip and popClip to pair. Hashed noise gives repeatable texture values.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace artgen
{

Rgba Rgba::of (juce::Colour c)
{
    return { c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue(), c.getFloatAlpha() };
}

juce::Colour Rgba::toColour() const
{
    // Rounds and clamps to 0..255, e.g. 0.5 gives lround(127.5) = 128.
    auto to8 = [] (float v) { return (juce::uint8) juce::jlimit (0, 255, (int) std::lround (v * 255.0f)); };
    return juce::Colour (to8 (r), to8 (g), to8 (b), to8 (a));
}

Rgba Rgba::mixed (const Rgba& o, float t) const
{
    // Plain per-channel interpolation on unpremultiplied values: t = 0 gives this colour and t = 1
    // gives o.
    return { r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t };
}

//==============================================================================
Canvas::Canvas (juce::Rectangle<float> designArea, int widthPx, int heightPx)
    : image (juce::Image::ARGB, widthPx, heightPx, true, juce::SoftwareImageType()),
      area (designArea)
{
    // Example: a 100-unit-wide area drawn into 300 pixels gives sx = 3. pxPerUnit takes only sx,
    // so shadow radii and offsets are scaled horizontally.
    const auto sx = (float) widthPx / designArea.getWidth();
    const auto sy = (float) heightPx / designArea.getHeight();
    toDevice = juce::AffineTransform::translation (-designArea.getX(), -designArea.getY()).scaled (sx, sy);
    pxPerUnit = sx;

    // Created after the image is set up and draws into it for the whole life of the canvas.
    graphics = std::make_unique<juce::Graphics> (image);
    graphics->addTransform (toDevice);
    graphics->setImageResamplingQuality (juce::Graphics::highResamplingQuality);
}

Canvas::~Canvas() = default;

void Canvas::fill (const juce::Path& p, juce::Colour c)
{
    g().setColour (c);
    g().fillPath (p);
}

void Canvas::fill (const juce::Path& p, const juce::ColourGradient& gradient)
{
    g().setGradientFill (gradient);
    g().fillPath (p);
}

juce::Rectangle<int> Canvas::deviceBox (const juce::Path& p, float growPx) const
{
    // Device bounds of the path, grown by growPx, rounded outward and clipped to the image; the
    // result may be empty.
    return p.getBoundsTransformed (toDevice).expanded (growPx).getSmallestIntegerContainer()
             .getIntersection (image.getBounds());
}

float Canvas::floorY (float y) const
{
    const auto sy = (float) image.getHeight() / area.getHeight();
    // Moves y down to the top of its device row. Example: with the area starting at 0 and 2 pixels
    // per unit, y = 1.3 is device 2.6, floored to 2, which gives 1.0.
    return std::floor ((y - area.getY()) * sy) / sy + area.getY();
}

float Canvas::snapY (float y) const
{
    const auto sy = (float) image.getHeight() / area.getHeight();
    const auto device = (y - area.getY()) * sy;
    // Moves y to the centre of its device row, so a one-pixel line covers a single row: y = 1.3 at
    // 2 pixels per unit gives (2 + 0.5) / 2 = 1.25.
    return (std::floor (device) + 0.5f) / sy + area.getY();
}

void Canvas::pushClip (const juce::Path& p)
{
    // Kept as well as applied to the Graphics, because coverage and clipMask rebuild the clip on
    // their own mask images from this list.
    clips.push_back (p);
    g().saveState();
    g().reduceClipRegion (p);
}

void Canvas::popClip()
{
    jassert (! clips.empty());
    // Pops the list and the Graphics state together so the two stacks stay in step.
    clips.pop_back();
    g().restoreState();
}

std::vector<float> Canvas::coverage (const juce::Path& p, juce::Rectangle<int> box, juce::AffineTransform extra, bool clipped) const
{
    // Row-major, one float per device pixel of the box: 0 outside the path and 1 fully inside.
    std::vector<float> out ((size_t) (box.getWidth() * box.getHeight()), 0.0f);

    if (box.isEmpty())
        return out;

    juce::Image mask (juce::Image::SingleChannel, box.getWidth(), box.getHeight(), true, juce::SoftwareImageType());
    {
        juce::Graphics gm (mask);
        // Clips are placed with toDevice alone, while the path also gets extra, so an offset
        // shadow shape is still clipped where the clips really lie.
        const auto place = toDevice.translated ((float) -box.getX(), (float) -box.getY());

        if (clipped)
            for (const auto& clip : clips)
                gm.reduceClipRegion (clip, place);

        // extra works in device pixels because it is applied after toDevice.
        gm.addTransform (toDevice.followedBy (extra).translated ((float) -box.getX(), (float) -box.getY()));
        gm.setColour (juce::Colours::white);
        gm.fillPath (p);
    }

    const juce::Image::BitmapData data (mask, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < box.getHeight(); ++y)
    {
        const auto* line = data.getLinePointer (y);

        for (int x = 0; x < box.getWidth(); ++x)
            out[(size_t) (y * box.getWidth() + x)] = line[x * data.pixelStride] / 255.0f;
    }

    return out;
}

namespace
{
    // Three box blurs approximate a gaussian of the given standard deviation.
    void blur (std::vector<float>& v, int w, int h, float sigma)
    {
        // Sigmas below 0.3 pixels and empty boxes are left unchanged.
        if (sigma < 0.3f || w <= 0 || h <= 0)
            return;

        const int passes = 3;
        // Finds the box width whose three passes give the target variance: sigma 2 gives sqrt(12 x
        // 4 / 3 + 1) = sqrt(17), about 4.12, so r = lround(1.56) = 2, a 5-tap box.
        const auto ideal = std::sqrt (12.0f * sigma * sigma / (float) passes + 1.0f);
        const int r = std::max (1, (int) std::lround ((ideal - 1.0f) * 0.5f));
        std::vector<float> tmp (v.size());

        // A running-sum box filter along n values spaced stride apart, repeating the edge value
        // beyond either end.
        auto run = [r] (const float* src, float* dst, int n, int stride)
        {
            const float norm = 1.0f / (float) (2 * r + 1);
            auto at = [&] (int i) { return src[std::clamp (i, 0, n - 1) * stride]; };
            float acc = 0;

            for (int i = -r; i <= r; ++i)
                acc += at (i);

            for (int i = 0; i < n; ++i)
            {
                dst[i * stride] = acc * norm;
                // Slides the window by adding the value that enters on the right and dropping the
                // one that leaves on the left.
                acc += at (i + r + 1) - at (i - r);
            }
        };

        // Each pass blurs rows into tmp and then columns back into v, so the result ends up in v.
        for (int pass = 0; pass < passes; ++pass)
        {
            for (int y = 0; y < h; ++y)
                run (v.data() + y * w, tmp.data() + y * w, w, 1);

            for (int x = 0; x < w; ++x)
                run (tmp.data() + x, v.data() + x, h, w);
        }
    }
}

std::vector<float> Canvas::clipMask (juce::Rectangle<int> box) const
{
    // With no clips, every pixel passes fully.
    if (clips.empty())
        return std::vector<float> ((size_t) (box.getWidth() * box.getHeight()), 1.0f);

    juce::Path whole;
    // One pixel larger than the box and mapped back to design units, so it covers the whole box
    // and only the clips shape the mask.
    whole.addRectangle (box.toFloat().expanded (1.0f));
    whole.applyTransform (toDevice.inverted());
    return coverage (whole, box, {}, true);
}

// alphaIn must hold one row-major value per box pixel, and box must lie inside the image, because
// those pixels are written directly.
void Canvas::composite (const std::vector<float>& alphaIn, juce::Rectangle<int> box, juce::Colour c)
{
    if (box.isEmpty())
        return;

    auto alpha = alphaIn;
    const auto clipAlpha = clipMask (box);

    for (size_t i = 0; i < alpha.size(); ++i)
        alpha[i] *= clipAlpha[i];

    const juce::Image::BitmapData data (image, box.getX(), box.getY(), box.getWidth(), box.getHeight(),
                                        juce::Image::BitmapData::readWrite);
    // The colour is blended as opaque, with its alpha folded into each pixel's weight instead.
    const auto src = c.withAlpha (1.0f).getPixelARGB();
    const auto base = c.getFloatAlpha();

    for (int y = 0; y < box.getHeight(); ++y)
    {
        auto* line = reinterpret_cast<juce::PixelARGB*> (data.getLinePointer (y));

        for (int x = 0; x < box.getWidth(); ++x)
        {
            const auto a = alpha[(size_t) (y * box.getWidth() + x)] * base;
            // Example: coverage 0.5 and colour alpha 0.5 give a weight of lround(64) = 64.
            const auto a8 = (juce::uint32) juce::jlimit (0, 256, (int) std::lround (a * 256.0f));   // 256: fully over

            if (a8 > 0)
                line[x].blend (src, a8);
        }
    }
}

void Canvas::dropShadow (const juce::Path& p, juce::Point<float> offset, float radius, juce::Colour c)
{
    // Sigma in device pixels is half the radius: a radius of 4 at 2 pixels per unit gives sigma 4.
    const auto sigma = radius * pxPerUnit * 0.5f;
    const auto offPx = juce::Point<float> (offset.x * pxPerUnit, offset.y * pxPerUnit);
    // Leaves room for three sigma of blur plus the offset, so the blurred tail is not cut off at
    // the box edge.
    const auto grow = sigma * 3.0f + std::abs (offPx.x) + std::abs (offPx.y) + 2.0f;
    const auto box = deviceBox (p, grow);
    // Left unclipped because composite applies the clip mask after the blur.
    auto a = coverage (p, box, juce::AffineTransform::translation (offPx.x, offPx.y), false);
    blur (a, box.getWidth(), box.getHeight(), sigma);
    composite (a, box, c);
}

void Canvas::innerShadow (const juce::Path& p, juce::Point<float> offset, float radius, juce::Colour c)
{
    const auto sigma = radius * pxPerUnit * 0.5f;
    const auto offPx = juce::Point<float> (offset.x * pxPerUnit, offset.y * pxPerUnit);
    const auto grow = sigma * 3.0f + std::abs (offPx.x) + std::abs (offPx.y) + 2.0f;
    // Not clipped to the image, so the blur sees the full shape beyond the image edge.
    const auto wide = p.getBoundsTransformed (toDevice).expanded (grow).getSmallestIntegerContainer();
    auto inside = coverage (p, wide, {}, false);
    auto outside = coverage (p, wide, juce::AffineTransform::translation (offPx.x, offPx.y), false);

    // The inverse of the shifted shape, blurred, is the shade that falls inward; multiplying it by
    // the unshifted mask keeps it inside the path.
    for (auto& v : outside)
        v = 1.0f - v;

    blur (outside, wide.getWidth(), wide.getHeight(), sigma);

    for (size_t i = 0; i < inside.size(); ++i)
        inside[i] *= outside[i];

    // Crop back to the image.
    const auto box = wide.getIntersection (image.getBounds());
    // Copies the part inside the image out of the wider buffer, offset by the difference between
    // the two boxes' origins.
    std::vector<float> cropped ((size_t) (box.getWidth() * box.getHeight()));

    for (int y = 0; y < box.getHeight(); ++y)
        for (int x = 0; x < box.getWidth(); ++x)
            cropped[(size_t) (y * box.getWidth() + x)]
                = inside[(size_t) ((y + box.getY() - wide.getY()) * wide.getWidth() + (x + box.getX() - wide.getX()))];

    composite (cropped, box, c);
}

void Canvas::shade (const juce::Path& p, const std::function<Rgba (float, float)>& fn, int samples)
{
    // One pixel of growth keeps antialiased edges inside the box.
    const auto box = deviceBox (p, 1.0f);
    const auto cover = coverage (p, box);
    const auto inverse = toDevice.inverted();

    if (box.isEmpty())
        return;

    const juce::Image::BitmapData data (image, box.getX(), box.getY(), box.getWidth(), box.getHeight(),
                                        juce::Image::BitmapData::readWrite);
    // Samples per axis, at least 1; with samples = 3, fn is evaluated at 9 sub-pixel centres.
    samples = std::max (1, samples);
    const float step = 1.0f / (float) samples;

    for (int y = 0; y < box.getHeight(); ++y)
    {
        auto* line = reinterpret_cast<juce::PixelARGB*> (data.getLinePointer (y));

        for (int x = 0; x < box.getWidth(); ++x)
        {
            const auto cov = cover[(size_t) (y * box.getWidth() + x)];

            if (cov <= 0.0f)
                continue;

            Rgba sum { 0, 0, 0, 0 };

            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx)
                {
                    auto px = (float) (box.getX() + x) + ((float) sx + 0.5f) * step;
                    auto py = (float) (box.getY() + y) + ((float) sy + 0.5f) * step;
                    // Maps the sample back to design units, so fn always receives design
                    // coordinates.
                    inverse.transformPoint (px, py);
                    const auto c = fn (px, py);
                    // Weighted by alpha, so transparent samples do not pull the colour toward
                    // black.
                    sum.r += c.r * c.a; sum.g += c.g * c.a; sum.b += c.b * c.a; sum.a += c.a;
                }

            const auto n = (float) (samples * samples);

            if (sum.a <= 0.0f)
                continue;

            // The colour is the alpha-weighted mean, while alpha is the plain mean over all n
            // samples, so half-transparent samples halve the weight.
            const Rgba mean { sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / n };
            const auto a8 = (juce::uint32) juce::jlimit (0, 256, (int) std::lround (cov * mean.a * 256.0f));

            if (a8 > 0)
                line[x].blend (Rgba { mean.r, mean.g, mean.b, 1.0f }.toColour().getPixelARGB(), a8);
        }
    }
}

//==============================================================================
namespace noise
{
    // Mixes the integers and the seed; the same inputs always give the same value.
    float hash (int x, int y, uint32_t seed)
    {
        uint32_t h = seed * 0x9E3779B9u ^ (uint32_t) x * 0x85EBCA6Bu ^ (uint32_t) y * 0xC2B2AE35u;
        h ^= h >> 16; h *= 0x7FEB352Du;
        h ^= h >> 15; h *= 0x846CA68Bu;
        h ^= h >> 16;
        // Keeps the low 24 bits and divides by 2^24, so the result lies in [0, 1).
        return (float) (h & 0xFFFFFFu) / (float) 0x1000000;
    }

    // Smoothstep: 0 at t = 0 and 1 at t = 1, with zero slope at both ends.
    static float smooth (float t) { return t * t * (3.0f - 2.0f * t); }

    float value1 (float x, uint32_t seed)
    {
        const auto xi = (int) std::floor (x);
        const auto t = smooth (x - (float) xi);
        // Blends the hashes at the two neighbouring integers; at an integer x the result equals
        // the hash there.
        return hash (xi, 0, seed) * (1.0f - t) + hash (xi + 1, 0, seed) * t;
    }

    float value2 (float x, float y, uint32_t seed)
    {
        const auto xi = (int) std::floor (x), yi = (int) std::floor (y);
        const auto tx = smooth (x - (float) xi), ty = smooth (y - (float) yi);
        const auto a = hash (xi, yi, seed),     b = hash (xi + 1, yi, seed);
        const auto c = hash (xi, yi + 1, seed), d = hash (xi + 1, yi + 1, seed);
        // Bilinear blend of the four corner hashes using the smoothed weights.
        return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty;
    }
}

} // namespace artgen
