/*
 * Builds the shared fixtures of the widget tests: flat-colour pictures, skin fixtures made from
 * art tables, pixel reads and colour matches on rendered images, the tests' parameter layout, and
 * a listener that logs one parameter. The pixel helpers take positions in component pixels and
 * multiply them by the render scale, so they pair with images rendered at that scale. ParameterLog
 * holds a reference and deregisters in its destructor, so it must not outlive its parameter.
 */
#include "WidgetFixtures.h"

namespace widgettest
{
juce::Image makeStrip (const std::vector<juce::Colour>& cells, int cellWidth, int height)
{
    // The last argument clears the image to transparent before painting. Example: three cells of
    // width 10 and height 4 give a 30 x 4 image, with cell 1 filling x 10..19.
    juce::Image image (juce::Image::ARGB, cellWidth * (int) cells.size(), height, true);
    juce::Graphics g (image);

    for (size_t i = 0; i < cells.size(); ++i)
    {
        g.setColour (cells[i]);
        g.fillRect ((int) i * cellWidth, 0, cellWidth, height);
    }

    return image;
}

juce::Image makeSolid (juce::Colour colour, int width, int height)
{
    // A single cell as wide as the whole image.
    return makeStrip ({ colour }, width, height);
}

//==============================================================================
std::unique_ptr<SkinFixture> makeSkin (ArtTable table)
{
    return std::make_unique<SkinFixture> (std::move (table));
}

std::unique_ptr<SkinFixture> brokenSkin (const juce::String& name)
{
    ArtTable table;
    // The bytes are text rather than image data, so this picture is present in the table but fails
    // to decode.
    table.rawPicture (name, "not a png");
    return makeSkin (std::move (table));
}

//==============================================================================
juce::Colour pixelAt (const juce::Image& image, float scale, float x, float y)
{
    // Scales to image pixels and floors, then clamps so that points on or past the far edges read
    // the last column or row. Example: x = 126 at scale 2 reads column 252.
    const auto px = juce::jlimit (0, image.getWidth() - 1, (int) std::floor (x * scale));
    const auto py = juce::jlimit (0, image.getHeight() - 1, (int) std::floor (y * scale));
    return image.getPixelAt (px, py);
}

int colourDistance (juce::Colour a, juce::Colour b)
{
    // Fully transparent pixels carry no colour worth comparing.
    return a.getAlpha() == 0 && b.getAlpha() == 0 ? 0 : testsupport::colourDistance (a, b);
}

bool areaContains (const juce::Image& image, float scale, juce::Rectangle<float> area, juce::Colour colour, int tolerance)
{
    // Scaled to image pixels, rounded outward and clipped to the image, so an area lying wholly
    // outside the image checks no pixels and returns false.
    const auto pixels = (area * scale).getSmallestIntegerContainer().getIntersection (image.getBounds());

    for (int y = pixels.getY(); y < pixels.getBottom(); ++y)
        for (int x = pixels.getX(); x < pixels.getRight(); ++x)
            if (colourDistance (image.getPixelAt (x, y), colour) <= tolerance)
                return true;

    return false;
}

juce::AudioProcessorValueTreeState::ParameterLayout testParameters()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // Default index 2 selects High.
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "mode", 1 }, "Mode",
                                                              juce::StringArray { "Low", "Mid", "High" }, 2));
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "pair", 1 }, "Pair",
                                                              juce::StringArray { "Left", "Right" }, 0));
    // Prints one decimal, e.g. 5 as "5.0"; the maximum-length argument is ignored.
    const auto oneDecimal = [] (float value, int) { return juce::String (value, 1); };
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "gain", 1 }, "Gain",
                                                             juce::NormalisableRange<float> (-12.0f, 12.0f), 0.0f,
                                                             juce::AudioParameterFloatAttributes()
                                                                 .withLabel ("dB")
                                                                 .withStringFromValueFunction (oneDecimal)));
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "drive", 1 }, "Drive",
                                                             juce::NormalisableRange<float> (0.0f, 10.0f), 5.0f,
                                                             juce::AudioParameterFloatAttributes()
                                                                 .withStringFromValueFunction (oneDecimal)));
    return layout;
}

ParameterLog::ParameterLog (juce::RangedAudioParameter& p) : parameter (p)
{
    // Registered from construction onward, so every write made while the log lives is recorded in
    // order.
    parameter.addListener (this);
}

ParameterLog::~ParameterLog()
{
    parameter.removeListener (this);
}

//==============================================================================
juce::AccessibilityHandler* accessibilityOf (juce::Component& component)
{
    return component.getAccessibilityHandler();
}
}
