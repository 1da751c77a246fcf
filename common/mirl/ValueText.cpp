#include "mirl/ValueText.h"

#include "mirl/LookAndFeel.h"

namespace mirl
{
namespace
{
    // The order a strip is read in when the layout documents give none.
    const char* const defaultGlyphOrder = "0123456789.-+ ";

    // Glyph mode: one cell of the strip per character, each at the area's full
    // height. Returns false when the strip cannot be used, for font mode instead.
    bool drawGlyphs (juce::Graphics& g, const Skin& skin, const juce::String& text, juce::Rectangle<float> area,
                     juce::Justification justification, float pixelScale, float& total)
    {
        if (skin.glyphs == nullptr || skin.glyphs->best <= 0 || text.isEmpty())
            return false;

        const auto order = skin.manifest.glyphOrder (defaultGlyphOrder);

        if (order.isEmpty())
            return false;

        const auto& strip = skin.glyphs->forScale (pixelScale);

        if (! strip.isValid())
            return false;

        const int cellWidth = strip.getWidth() / order.length();
        const int cellHeight = strip.getHeight();

        if (cellWidth <= 0 || cellHeight <= 0)
            return false;

        const auto drawnWidth = static_cast<float> (cellWidth) * (area.getHeight() / static_cast<float> (cellHeight));
        total = static_cast<float> (text.length()) * drawnWidth;

        auto x = area.getX();

        if (justification.testFlags (juce::Justification::horizontallyCentred))
            x = area.getX() + (area.getWidth() - total) * 0.5f;
        else if (justification.testFlags (juce::Justification::right))
            x = area.getX() + area.getWidth() - total;

        // Nothing to draw into, but the run still has its (empty) width.
        if (! (drawnWidth > 0.0f))
            return true;

        // The glyph art carries its own colours and is drawn opaque.
        const juce::Graphics::ScopedSaveState saved (g);
        g.setOpacity (1.0f);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            const auto c = p.getAndAdvance();
            auto index = order.indexOfChar (c);

            // Lower-case letters share the capitals' cells.
            if (index < 0)
                index = order.indexOfChar (juce::CharacterFunctions::toUpperCase (c));

            // A character the strip lacks leaves a blank cell.
            if (index >= 0)
                g.drawImage (strip.getClippedImage ({ index * cellWidth, 0, cellWidth, cellHeight }),
                             { x, area.getY(), drawnWidth, area.getHeight() },
                             juce::RectanglePlacement::stretchToFit,
                             false);

            x += drawnWidth;
        }

        return true;
    }
}

float drawValueText (juce::Graphics& g,
                     const Skin& skin,
                     const juce::String& text,
                     juce::Rectangle<float> area,
                     juce::Justification justification,
                     float pixelScale,
                     juce::Colour colour)
{
    float total = 0.0f;

    if (drawGlyphs (g, skin, text, area, justification, pixelScale, total))
        return total;

    g.setColour (colour);
    g.setFont (LookAndFeel::bodyFont (area.getHeight()));
    g.drawText (text, area, justification, false);
    return area.getWidth();
}
}
