// mirl::drawValueText: cells of a glyph strip at the area's height, placed by
// the justification, or plain text in the body font when the strip is unusable.

#include "KitTestSupport.h"

#include "mirl/LookAndFeel.h"
#include "mirl/Palette.h"
#include "mirl/ValueText.h"

#include <gtest/gtest.h>

using namespace kittest;

namespace
{
const juce::String fullOrder = "0123456789.-+% ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Cell i of a strip is one flat colour whose red channel is 6 x i, so the
// colour in the middle of a drawn cell names the cell.
juce::Colour cellColour (int i)
{
    return juce::Colour (static_cast<juce::uint8> (6 * i), static_cast<juce::uint8> (255 - 6 * i), static_cast<juce::uint8> (128));
}

juce::Image glyphStrip (int cells, int cellWidth, int height)
{
    juce::Image image (juce::Image::ARGB, cells * cellWidth, height, true);
    juce::Graphics g (image);

    for (int i = 0; i < cells; ++i)
    {
        g.setColour (cellColour (i));
        g.fillRect (i * cellWidth, 0, cellWidth, height);
    }

    return image;
}

// The cell drawn at a point, -1 for nothing drawn there.
int cellAt (const juce::Image& image, float scale, float x, float y)
{
    const auto c = at (image, scale, x, y);

    if (c.getAlpha() == 0)
        return -1;

    const int i = c.getRed() / 6;
    return near (c, cellColour (i), 1) ? i : -2;
}

// A skin whose "glyphs" picture is a strip of 41 ten-pixel cells, 30 high at
// 1x and twice that at 2x, read in the given order.
struct GlyphSkin
{
    explicit GlyphSkin (const juce::String& order, int cells = 41)
        : bytes1x (pngBytes (glyphStrip (cells, 10, 30))),
          bytes2x (pngBytes (glyphStrip (cells, 20, 60)))
    {
        glyphs.addResource (1, bytes1x.getData(), static_cast<int> (bytes1x.getSize()));
        glyphs.addResource (2, bytes2x.getData(), static_cast<int> (bytes2x.getSize()));
        skin.glyphs = &glyphs;

        if (order.isNotEmpty())
        {
            const auto document = "{\"glyphs\":{\"order\":" + juce::JSON::toString (order) + "}}";
            skin.manifest.addLayer (document.toRawUTF8(), static_cast<int> (document.getNumBytesAsUTF8()));
        }
    }

    juce::MemoryBlock bytes1x, bytes2x;
    mirl::ArtImage glyphs;
    mirl::Skin skin;
};
}

TEST (ValueText, GlyphModeDrawsOneCellPerCharacterAtTheAreasHeight)
{
    const GlyphSkin art (fullOrder);

    struct Case
    {
        juce::String text;
        std::vector<int> cells; // -1: a blank cell
    };

    const Case cases[] = {
        { "1.5", { 1, 10, 5 } },
        { "-3 db", { 11, 3, 14, 18, 16 } }, // lower case drawn with the capitals
        { juce::String::fromUTF8 ("A\xc3\xa9" "B"), { 15, -1, 16 } }, // no cell for an accented letter
        { "+9%", { 12, 9, 13 } },
    };

    for (const float scale : { 1.0f, 1.5f, 2.0f, 3.0f })
    {
        for (const auto& c : cases)
        {
            // 10-pixel cells of a 30-pixel strip at height 20: each drawn 20/3 wide.
            const float cellWidth = 20.0f / 3.0f;
            float returned = 0.0f;
            const auto image = render (100, 30, scale, [&] (juce::Graphics& g)
            {
                returned = mirl::drawValueText (g, art.skin, c.text, { 5, 5, 80, 20 }, juce::Justification::centredLeft, scale, mirl::colours::text);
            });

            EXPECT_NEAR (returned, cellWidth * static_cast<float> (c.cells.size()), 1.0e-4f) << c.text << " at scale " << scale;

            for (size_t i = 0; i < c.cells.size(); ++i)
                EXPECT_EQ (cellAt (image, scale, 5.0f + cellWidth * (static_cast<float> (i) + 0.5f), 15.0f), c.cells[i])
                    << "cell " << i << " of " << c.text << " at scale " << scale;

            EXPECT_EQ (cellAt (image, scale, 5.0f + cellWidth * static_cast<float> (c.cells.size()) + 1.0f, 15.0f), -1) << "after the run";
            EXPECT_EQ (cellAt (image, scale, 8.0f, 4.0f), -1) << "above the area";
            EXPECT_EQ (cellAt (image, scale, 8.0f, 25.5f), -1) << "below the area";
            EXPECT_EQ (cellAt (image, scale, 8.0f, 5.5f), c.cells[0]) << "from the area's top";
            EXPECT_EQ (cellAt (image, scale, 8.0f, 24.5f), c.cells[0]) << "to its bottom";
        }
    }
}

TEST (ValueText, JustificationPlacesTheRunAndNothingClipsIt)
{
    const GlyphSkin art (fullOrder);
    const float cellWidth = 20.0f / 3.0f;

    struct Case
    {
        juce::Justification justification;
        float areaX, areaWidth, expectedStart;
    };

    // "12345" is 33.3 wide; the areas are narrower than it.
    const float run = 5.0f * cellWidth;
    const Case cases[] = {
        { juce::Justification::centredLeft, 50, 10, 50 },
        { juce::Justification::topLeft, 50, 10, 50 },
        { juce::Justification::centredRight, 50, 10, 60 - run },      // starts left of the area
        { juce::Justification::bottomRight, 50, 10, 60 - run },
        { juce::Justification::centred, 50, 10, 50 + (10 - run) * 0.5f }, // over both edges
        { juce::Justification::centredTop, 40, 60, 40 + (60 - run) * 0.5f },
        { juce::Justification (juce::Justification::right | juce::Justification::horizontallyCentred), 40, 60, 40 + (60 - run) * 0.5f },
    };

    for (const auto& c : cases)
    {
        const auto image = render (120, 30, 2.0f, [&] (juce::Graphics& g)
        {
            EXPECT_NEAR (mirl::drawValueText (g, art.skin, "12345", { c.areaX, 5, c.areaWidth, 20 }, c.justification, 2.0f, mirl::colours::text), run, 1.0e-4f);
        });

        for (int i = 0; i < 5; ++i)
            EXPECT_EQ (cellAt (image, 2.0f, c.expectedStart + cellWidth * (static_cast<float> (i) + 0.5f), 15.0f), i + 1)
                << "cell " << i << ", justification " << c.justification.getFlags();

        EXPECT_EQ (cellAt (image, 2.0f, c.expectedStart - 1.0f, 15.0f), -1) << "before the run";
        EXPECT_EQ (cellAt (image, 2.0f, c.expectedStart + run + 1.0f, 15.0f), -1) << "after the run";
    }
}

TEST (ValueText, DefaultOrderLeavesUnknownCharactersBlank)
{
    // No order in the documents: the 14-character default, so 41 ten-pixel
    // cells read as 14 cells of 29 pixels.
    const GlyphSkin art ({});
    const auto image = render (100, 30, 1.0f, [&] (juce::Graphics& g)
    {
        EXPECT_NEAR (mirl::drawValueText (g, art.skin, "abc", { 0, 0, 90, 30 }, juce::Justification::left, 1.0f, mirl::colours::text), 3.0f * 29.0f, 1.0e-4f);
    });
    EXPECT_TRUE (allPixels (image, image.getBounds(), clear)) << "no cell for a, b or c";
}

namespace
{
// What font mode draws: the text in the body font of the area's height, then
// a square filled in the colour left set.
juce::Image fontModeReference (const juce::String& text, juce::Rectangle<float> area, float scale, juce::Colour colour)
{
    return render (100, 30, scale, [&] (juce::Graphics& g)
    {
        g.setColour (colour);
        g.setFont (mirl::LookAndFeel::bodyFont (area.getHeight()));
        g.drawText (text, area, juce::Justification::centred, false);
        g.fillRect (95, 25, 5, 5);
    });
}

bool sameImage (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}
}

TEST (ValueText, FontModeWhenTheStripCannotBeUsed)
{
    const juce::Rectangle<float> area { 5, 5, 80, 18 };
    const auto colour = mirl::colours::accent;

    GlyphSkin narrow (fullOrder, 2); // 20 and 40 pixels for 41 characters: cells of width 0
    GlyphSkin emptyOrder ({});
    const std::string noOrder = R"({"glyphs":{"order":""}})";
    emptyOrder.skin.manifest.addLayer (noOrder.data(), static_cast<int> (noOrder.size()));
    const auto broken = brokenPng (glyphStrip (41, 10, 30));
    mirl::ArtImage brokenGlyphs;
    brokenGlyphs.addResource (1, broken.getData(), static_cast<int> (broken.getSize()));
    mirl::Skin brokenSkin;
    brokenSkin.glyphs = &brokenGlyphs;
    const mirl::Skin noGlyphs;

    struct Case
    {
        const char* what;
        const mirl::Skin* skin;
    };

    const Case cases[] = {
        { "strip narrower than the order", &narrow.skin },
        { "empty order", &emptyOrder.skin },
        { "strip that does not decode", &brokenSkin },
        { "no glyphs picture", &noGlyphs },
    };

    for (const float scale : { 1.0f, 2.0f })
    {
        const auto reference = fontModeReference ("-3.5", area, scale, colour);
        ASSERT_FALSE (allPixels (reference, reference.getBounds(), clear)) << "the reference shows text";

        for (const auto& c : cases)
        {
            float returned = 0.0f;
            const auto image = render (100, 30, scale, [&] (juce::Graphics& g)
            {
                returned = mirl::drawValueText (g, *c.skin, "-3.5", area, juce::Justification::centred, scale, colour);

                // The colour and font stay set after the call.
                EXPECT_EQ (g.getCurrentFont(), mirl::LookAndFeel::bodyFont (18.0f)) << c.what;
                g.fillRect (95, 25, 5, 5);
            });

            EXPECT_FLOAT_EQ (returned, 80.0f) << c.what;
            EXPECT_EQ (at (image, scale, 97, 27), colour) << c.what;
            EXPECT_TRUE (sameImage (image, reference)) << c.what << " draws plain text at scale " << scale;
        }
    }

    // Empty text: font mode, nothing drawn, the area's width returned.
    const GlyphSkin art (fullOrder);
    const auto image = render (100, 30, 1.0f, [&] (juce::Graphics& g)
    {
        EXPECT_FLOAT_EQ (mirl::drawValueText (g, art.skin, {}, area, juce::Justification::centred, 1.0f, colour), 80.0f);
    });
    EXPECT_TRUE (allPixels (image, image.getBounds(), clear));
}

TEST (ValueText, TitleFontIsTheBoldBodyFont)
{
    const auto body = mirl::LookAndFeel::bodyFont (16.0f);
    const auto title = mirl::LookAndFeel::titleFont (16.0f);
    EXPECT_FLOAT_EQ (body.getHeight(), 16.0f);
    EXPECT_FLOAT_EQ (title.getHeight(), 16.0f);
    EXPECT_EQ (body.getTypefaceName(), title.getTypefaceName());
    EXPECT_EQ (title.getTypefaceStyle(), "Bold");
    EXPECT_EQ (body.withTypefaceStyle ("Bold"), title) << "they differ only in the style";
}
