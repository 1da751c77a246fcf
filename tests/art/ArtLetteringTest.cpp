// Every word and number printed on the face reads at 1x: measured on the pixels
// of the committed 1x panel, at the places the generator's label table gives.
// A label's rectangle is its ink with a one-pixel margin of the surface it is
// printed on; the margin gives the surface's luminance, the rest holds the ink.

#include "ArtFiles.h"
#include "Rendering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace arttest;

namespace
{
    constexpr int minCapHeight = 6;          // pixels at 1x
    constexpr double minContrast = 4.5;      // the small-text floor of relative-luminance contrast

    // A margin pixel may differ from the surface's median by this ratio (the
    // brushed grain); more means other art reaches into the label's rectangle.
    constexpr double maxMarginSpread = 1.25;

    struct LabelEntry
    {
        juce::String name, text, background;
        juce::Rectangle<int> rect;
    };

    std::vector<LabelEntry> labelTable()
    {
        const auto doc = juce::JSON::parse (sourceDir().getChildFile ("art/preview/labels.json"));
        std::vector<LabelEntry> labels;

        if (const auto* list = doc["labels"].getArray())
            for (const auto& l : *list)
            {
                const auto r = l["rect"];
                labels.push_back ({ l["name"].toString(), l["text"].toString(), l["background"].toString(),
                                    r.size() == 4 ? juce::Rectangle<int> ((int) r[0], (int) r[1], (int) r[2], (int) r[3])
                                                  : juce::Rectangle<int>() });
            }

        return labels;
    }

    // Relative luminance of an opaque sRGB pixel, as the contrast guidelines define it.
    double luminance (juce::Colour c)
    {
        auto linear = [] (juce::uint8 v)
        {
            const auto s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow ((s + 0.055) / 1.055, 2.4);
        };

        return 0.2126 * linear (c.getRed()) + 0.7152 * linear (c.getGreen()) + 0.0722 * linear (c.getBlue());
    }

    double median (std::vector<double> v)
    {
        if (v.empty())
            return 0;

        std::nth_element (v.begin(), v.begin() + (long) v.size() / 2, v.end());
        return v[v.size() / 2];
    }

    struct Reading
    {
        int capHeight = 0;           // pixel rows that hold ink
        double contrast = 1;         // of the typical ink pixel against the surface
        double marginSpread = 1;     // of the margin pixel furthest from the surface's median
    };

    // Every pixel is taken as its contrast to the surface, on a log scale and
    // signed toward the ink (darker or lighter, whichever the rectangle holds
    // more of). Ink is what reaches at least half the strongest contrast found;
    // a stroke thinner than a pixel, or off the pixel grid, only shades its
    // pixels and reads with the contrast it shows.
    Reading read (const juce::Image& image, juce::Rectangle<int> rect)
    {
        Reading result;

        if (rect.getWidth() < 3 || rect.getHeight() < 3 || ! image.getBounds().contains (rect))
            return result;

        std::vector<double> margin;

        for (int y = rect.getY(); y < rect.getBottom(); ++y)
            for (int x = rect.getX(); x < rect.getRight(); ++x)
                if (y == rect.getY() || y == rect.getBottom() - 1 || x == rect.getX() || x == rect.getRight() - 1)
                    margin.push_back (luminance (image.getPixelAt (x, y)) + 0.05);

        const auto surface = median (margin);

        for (auto m : margin)
            result.marginSpread = std::max (result.marginSpread, std::max (m / surface, surface / m));

        const auto inner = rect.reduced (1);
        std::vector<double> logContrast;
        double darkest = 0, lightest = 0;

        for (int y = inner.getY(); y < inner.getBottom(); ++y)
            for (int x = inner.getX(); x < inner.getRight(); ++x)
            {
                const auto c = std::log ((luminance (image.getPixelAt (x, y)) + 0.05) / surface);
                logContrast.push_back (c);
                darkest = std::min (darkest, c);
                lightest = std::max (lightest, c);
            }

        const auto toward = lightest >= -darkest ? 1.0 : -1.0;
        const auto strongest = std::max (lightest, -darkest);

        if (strongest <= 0)
            return result;

        std::vector<double> ink;
        int top = inner.getBottom(), bottom = inner.getY() - 1;

        for (int y = inner.getY(); y < inner.getBottom(); ++y)
            for (int x = inner.getX(); x < inner.getRight(); ++x)
            {
                const auto c = toward * logContrast[(size_t) ((y - inner.getY()) * inner.getWidth() + x - inner.getX())];

                if (c >= strongest * 0.5)
                {
                    ink.push_back (c);
                    top = std::min (top, y);
                    bottom = std::max (bottom, y);
                }
            }

        result.capHeight = bottom - top + 1;
        result.contrast = std::exp (median (ink));
        return result;
    }

    juce::String describe (const Reading& r)
    {
        return "cap height " + juce::String (r.capHeight) + " px, contrast " + juce::String (r.contrast, 2) + ":1";
    }
}

//==============================================================================
// The measure itself, on small drawn labels whose truth is known: a block
// letter of whole-pixel strokes, its rows, its inks and its placement varied.
TEST (ArtLettering, MeasureReadsCapHeightAndContrastFromPixels)
{
    struct Case
    {
        const char* what;
        int rows;
        juce::Colour ink, surface;
        float offset;          // the letter's placement off the pixel grid
        bool readable;
    };

    const juce::Colour plate (0xFF1E1C1B), fascia (0xFFC9C5BE);
    const Case cases[] = {
        { "light 6-row letter on the plate",        6, juce::Colour (0xFFE9E1D4), plate,  0.0f, true },
        { "dark 7-row letter on the fascia",        7, juce::Colour (0xFF2B2927), fascia, 0.0f, true },
        { "5 rows are too few",                     5, juce::Colour (0xFFE9E1D4), plate,  0.0f, false },
        { "dim grey on the plate",                  6, juce::Colour (0xFF6A6560), plate,  0.0f, false },
        { "mid grey on the fascia",                 6, juce::Colour (0xFF7A756F), fascia, 0.0f, false },
        { "the readable ink off the pixel grid",    6, juce::Colour (0xFFA69D93), plate,  0.5f, false },
    };

    for (const auto& c : cases)
    {
        // An E: a stem and three bars, one pixel wide, with a 1-pixel margin of surface.
        juce::Image image (juce::Image::ARGB, 12, c.rows + 4, true);
        {
            juce::Graphics g (image);
            g.fillAll (c.surface);
            g.setColour (c.ink);
            const auto x = 3.0f + c.offset, y = 2.0f + c.offset, h = (float) c.rows;
            g.fillRect (juce::Rectangle<float> (x, y, 1, h));
            g.fillRect (juce::Rectangle<float> (x, y, 5, 1));
            g.fillRect (juce::Rectangle<float> (x, y + std::floor (h / 2), 4, 1));
            g.fillRect (juce::Rectangle<float> (x, y + h - 1, 5, 1));
        }

        const auto truth = (std::max (luminance (c.ink), luminance (c.surface)) + 0.05)
                         / (std::min (luminance (c.ink), luminance (c.surface)) + 0.05);
        const auto reading = read (image, { 1, 1, 10, c.rows + 2 });

        if (c.offset == 0.0f)
        {
            EXPECT_EQ (reading.capHeight, c.rows) << c.what;
            EXPECT_NEAR (reading.contrast, truth, truth * 0.02) << c.what << ": whole-pixel strokes show their ink";
        }
        else
        {
            EXPECT_LT (reading.contrast, truth * 0.5) << c.what << ": strokes split over two pixels read paler";
        }

        EXPECT_EQ (reading.capHeight >= minCapHeight && reading.contrast >= minContrast, c.readable)
            << c.what << ": " << describe (reading);
    }
}

TEST (ArtLettering, TableHoldsEveryLabelOfTheFaceInsideThePanel)
{
    // Every word and number on the face, with how often it is printed there.
    const std::map<juce::String, int> face {
        { "QUILLFERN AUDIO", 1 }, { "MASTER EQUALISER", 1 }, { "VELMORA", 2 }, { "LQM-350", 1 },
        { "SIX-BAND TONE CONTROL", 1 }, { "40 HZ - 12 KHZ", 1 },
        { "RESPONSE", 1 }, { "+6", 1 }, { "-6", 1 }, { "20", 1 }, { "20K", 1 },
        { "GAIN DB", 1 }, { "+3", 2 }, { "0", 2 }, { "-3", 2 }, { "BAND", 1 }, { "CENTRE", 1 },
        { "WEIGHT", 1 }, { "BODY", 1 }, { "BOX", 1 }, { "VOICE", 1 }, { "BITE", 1 }, { "AIR", 1 },
        { "40 HZ", 1 }, { "120 HZ", 1 }, { "400 HZ", 1 }, { "1.2 KHZ", 1 }, { "4 KHZ", 1 }, { "12 KHZ", 1 },
        { "STEREO", 1 }, { "BOTH", 1 }, { "MID", 1 }, { "SIDE", 1 }, { "ON", 1 },
        { "DISC", 1 }, { "OPEN / CLOSE", 1 },
    };

    const auto labels = labelTable();
    const auto panel = loadPicture ("panel", 1);
    ASSERT_TRUE (panel.isValid());
    std::map<juce::String, int> printed;
    juce::StringArray names;

    for (const auto& l : labels)
    {
        ++printed[l.text];
        EXPECT_FALSE (names.contains (l.name)) << "two labels named " << l.name;
        names.add (l.name);
        EXPECT_TRUE (l.background.isNotEmpty()) << l.name << " names its background";
        EXPECT_TRUE (! l.rect.isEmpty() && panel.getBounds().contains (l.rect)) << l.name << " lies inside the 1x panel";
    }

    for (const auto& [text, count] : face)
        EXPECT_GE (printed[text], count) << "\"" << text << "\" is missing from the label table";
}

TEST (ArtLettering, EveryLabelReadsAtOneX)
{
    const auto labels = labelTable();
    const auto panel = loadPicture ("panel", 1);
    ASSERT_TRUE (panel.isValid());
    ASSERT_FALSE (labels.empty()) << "no label table";

    juce::String sheet;

    for (const auto& l : labels)
    {
        const auto r = read (panel, l.rect);
        const auto what = l.name + " \"" + l.text + "\" on the " + l.background + ": " + describe (r);
        sheet << what << ", margin within " << juce::String (r.marginSpread, 2) << "\n";

        EXPECT_LE (r.marginSpread, maxMarginSpread) << what << "; its margin is not clear of other art";
        EXPECT_GE (r.capHeight, minCapHeight) << what;
        EXPECT_GE (r.contrast, minContrast) << what;
    }

    testsupport::renderFolder().getChildFile ("lettering.txt").replaceWithText (sheet);
}
