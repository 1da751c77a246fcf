#pragma once

// What the editor-base tests stand on: the tests' processor, a small editor
// derived from the kit's editor base, resource tables made by the test (real
// PNG bytes and JSON text behind a mirl::ArtSource), a graphics context that
// records the fonts, glyphs and pictures a paint uses, and pixel helpers.

#include "ArtTable.h"
#include "Rendering.h"
#include "TestProcessor.h"

#include "mirl/EditorBase.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace editortest
{
using testsupport::TestProcessor;

// The smallest product editor: it records what the base hands its layout hook
// and opens the base's protected members to the tests.
class TestEditor : public mirl::EditorBase
{
public:
    TestEditor (juce::AudioProcessor& p, const mirl::ArtSource& source, int designW = 520, int designH = 416);
    TestEditor (juce::AudioProcessor& p, int designW = 520, int designH = 416);

    void layoutContent (juce::Rectangle<int> contentArea) override;

    using mirl::EditorBase::aboutPanel;
    using mirl::EditorBase::artCache;
    using mirl::EditorBase::logoBadge;
    using mirl::EditorBase::lookAndFeel;
    using mirl::EditorBase::skin;
    using mirl::EditorBase::isPictureMode;

    juce::Rectangle<int> lastContent;
    int layoutCount = 0;
};

//==============================================================================
// Fixture tables (tests/support's resource tables), each with its own name
// list (the cache's key) and lookup, made once and kept for the whole run.
enum class Table
{
    face,        // panel, logo and a layout document like the product's
    panelOnly,   // panel picture, no layout document, no logo
    logoOnly,    // a logo but no panel: plain mode with a badge
    backdrop,    // transparent panel over a grey backdrop tile
    shortEntries,// content and logo entries with fewer than four elements
    broken,      // panel and logo whose bytes do not decode
    count
};

mirl::ArtSource source (Table);

// Number of resource lookups made on that table since the last reset (the
// store reads every entry once when it is built).
int lookupCount (Table);
void resetLookupCount (Table);

// Colours of the fixture pictures.
inline const juce::Colour facePanelColour { 0xFF305070 };
inline const juce::Colour faceLogoColour { 0xFFD02020 };
inline const juce::Colour backdropColour { 0xFF808080 };

// Pixel sizes of the fixture panel's densities (distinct, so a recording shows
// which density was drawn).
inline constexpr int facePanelWidth[3] = { 52, 104, 156 };

juce::Image solidImage (int w, int h, juce::Colour);

//==============================================================================
// Records what a paint asks of the graphics context, without drawing.
class RecordingContext : public juce::LowLevelGraphicsContext
{
public:
    explicit RecordingContext (float physicalScale = 1.0f);

    struct Glyph
    {
        float fontHeight;
        bool bold;
        juce::Point<float> position; // in the painted component's coordinates
    };

    struct Picture
    {
        int width, height; // of the bitmap drawn
        juce::Rectangle<float> target; // where it lands, component coordinates
    };

    std::vector<Glyph> glyphs;
    std::vector<Picture> pictures;

    bool isVectorDevice() const override { return false; }
    void setOrigin (juce::Point<int>) override;
    void addTransform (const juce::AffineTransform&) override;
    float getPhysicalPixelScaleFactor() override { return physicalScale; }
    bool clipToRectangle (const juce::Rectangle<int>&) override { return true; }
    bool clipToRectangleList (const juce::RectangleList<int>&) override { return true; }
    void excludeClipRectangle (const juce::Rectangle<int>&) override {}
    void clipToPath (const juce::Path&, const juce::AffineTransform&) override {}
    void clipToImageAlpha (const juce::Image&, const juce::AffineTransform&) override {}
    bool clipRegionIntersects (const juce::Rectangle<int>&) override { return true; }
    juce::Rectangle<int> getClipBounds() const override { return { -100000, -100000, 200000, 200000 }; }
    bool isClipEmpty() const override { return false; }
    void saveState() override;
    void restoreState() override;
    void beginTransparencyLayer (float) override { saveState(); }
    void endTransparencyLayer() override { restoreState(); }
    void setFill (const juce::FillType&) override {}
    void setOpacity (float) override {}
    void setInterpolationQuality (juce::Graphics::ResamplingQuality) override {}
    void fillRect (const juce::Rectangle<int>&, bool) override {}
    void fillRect (const juce::Rectangle<float>&) override {}
    void fillRectList (const juce::RectangleList<float>&) override {}
    void fillPath (const juce::Path&, const juce::AffineTransform&) override {}
    void drawImage (const juce::Image&, const juce::AffineTransform&) override;
    void drawLine (const juce::Line<float>&) override {}
    void setFont (const juce::Font& f) override { states.back().font = f; }
    const juce::Font& getFont() override { return states.back().font; }
    void drawGlyph (int, const juce::AffineTransform&) override;

private:
    struct State
    {
        juce::AffineTransform transform;
        juce::Font font;
    };

    float physicalScale;
    std::vector<State> states { State {} };
};

//==============================================================================
// A component's own rendering, children included, at a display scale.
juce::Image snapshot (juce::Component&, float displayScale = 1.0f);

using testsupport::colourDistance;
using testsupport::renderFolder;
using testsupport::writeRender;
}
