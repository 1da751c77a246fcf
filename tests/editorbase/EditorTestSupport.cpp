/*
 * Builds what the editor-base tests stand on: a test editor, fixture resource tables, a graphics
 * context that records instead of drawing, and a snapshot helper. Each fixture table is filled on
 * first request and kept in a static slot for the whole run, so its lookup counter carries across
 * tests until reset. The recording context keeps a stack of states. setOrigin and addTransform
 * fold into the top state's transform, which drawImage and drawGlyph use to map what they are
 * given into component coordinates.
 */
#include "EditorTestSupport.h"

#include <array>

namespace editortest
{
TestEditor::TestEditor (juce::AudioProcessor& p, const mirl::ArtSource& s, int designW, int designH)
    : mirl::EditorBase (p, s, designW, designH)
{
    // Both overloads size the window only after the base constructor has run, so art and no-art
    // editors start at the same size.
    setDefaultSize();
}

TestEditor::TestEditor (juce::AudioProcessor& p, int designW, int designH)
    : mirl::EditorBase (p, designW, designH)
{
    setDefaultSize();
}

void TestEditor::layoutContent (juce::Rectangle<int> contentArea)
{
    // Kept so tests can check the area the base handed over and how many layout passes ran.
    lastContent = contentArea;
    ++layoutCount;
}

//==============================================================================
juce::Image solidImage (int w, int h, juce::Colour colour)
{
    // The image is created cleared, then filled, so a transparentBlack fill gives a fully
    // transparent picture, as the backdrop table needs.
    juce::Image image (juce::Image::ARGB, w, h, true);
    image.clear (image.getBounds(), colour);
    return image;
}

namespace
{
    // The layout document of the face table: the product's design size and its
    // content and logo rectangles.
    constexpr const char* faceLayout = R"({
        "design": { "width": 520, "height": 416 },
        "layout": { "content": [0, 0, 520, 416], "logo": [6, 366, 44, 44] }
    })";

    constexpr const char* commonLayout = R"({
        "frames": { "toggle": 2, "button": 2 },
        "knob": { "startDegrees": -150, "endDegrees": 150 }
    })";

    // Content has three numbers and logo two, fewer than the four a rectangle needs.
    constexpr const char* shortLayout = R"({
        "layout": { "content": [1, 2, 3], "logo": [5, 5] }
    })";

    void fill (testsupport::ArtTable& t, Table table)
    {
        using testsupport::textBytes;

        switch (table)
        {
            case Table::face:
                t.add ("art_json", textBytes (faceLayout));
                // For d = 1 to 3 this gives panels of 52x42, 104x84 and 156x126, so a recording
                // shows which density was picked.
                for (int d = 1; d <= 3; ++d)
                    t.add ("panel" + std::to_string (d) + "x_png",
                           solidImage (facePanelWidth[d - 1], 42 * d, facePanelColour));
                t.add ("common_json", textBytes (commonLayout));
                t.add ("logo1x_png", solidImage (44, 44, faceLogoColour));
                t.add ("logo2x_png", solidImage (88, 88, faceLogoColour));
                break;

            case Table::panelOnly:
                t.add ("panel1x_png", solidImage (52, 42, facePanelColour));
                break;

            case Table::logoOnly:
                t.add ("logo1x_png", solidImage (44, 44, faceLogoColour));
                break;

            case Table::backdrop:
                t.add ("backdrop1x_png", solidImage (8, 8, backdropColour));
                t.add ("panel1x_png", solidImage (52, 42, juce::Colours::transparentBlack));
                break;

            case Table::shortEntries:
                t.add ("art_json", textBytes (shortLayout));
                t.add ("panel1x_png", solidImage (52, 42, facePanelColour));
                t.add ("logo1x_png", solidImage (44, 44, faceLogoColour));
                break;

            case Table::broken:
                // Not pictures at all. (Bytes that start like a PNG and then
                // break are the art store's concern: Debian's JUCE decodes them
                // with the system libpng, whose error path it mishandles.)
                t.add ("panel1x_png", textBytes ("not a picture"));
                t.add ("logo1x_png", textBytes ("garbage"));
                break;

            // count only sizes the array and gets no entries.
            case Table::count:
                break;
        }
    }

    testsupport::ArtTable& built (Table table)
    {
        // One slot per table. An empty slot is built and filled on first use and then reused, so
        // its name list and lookups persist.
        static std::array<std::unique_ptr<testsupport::ArtTable>, (size_t) Table::count> tables;
        auto& slot = tables[(size_t) table];

        if (slot == nullptr)
        {
            slot = std::make_unique<testsupport::ArtTable>();
            fill (*slot, table);
        }

        return *slot;
    }
}

mirl::ArtSource source (Table table)
{
    // count stands for no art, giving an empty ArtSource without building anything.
    return table == Table::count ? mirl::ArtSource {} : built (table).source();
}

int lookupCount (Table table) { return built (table).lookups(); }
void resetLookupCount (Table table) { built (table).resetLookups(); }

//==============================================================================
RecordingContext::RecordingContext (float scale) : physicalScale (scale) {}

void RecordingContext::setOrigin (juce::Point<int> o)
{
    auto& t = states.back().transform;
    // The new translation is applied first, then the existing transform. With origin (10,5) under
    // a 2x scale, point (0,0) lands at (20,10).
    t = juce::AffineTransform::translation ((float) o.x, (float) o.y).followedBy (t);
}

void RecordingContext::addTransform (const juce::AffineTransform& extra)
{
    auto& t = states.back().transform;
    t = extra.followedBy (t);
}

void RecordingContext::saveState()
{
    states.push_back (states.back());
}

void RecordingContext::restoreState()
{
    // The bottom state is never popped, so an extra restore keeps states.back() valid.
    if (states.size() > 1)
        states.pop_back();
}

void RecordingContext::drawImage (const juce::Image& image, const juce::AffineTransform& t)
{
    // The bitmap's bounds go through the draw's own transform and then the context's, giving where
    // it lands in component coordinates.
    const auto target = image.getBounds().toFloat().transformedBy (t.followedBy (states.back().transform));
    pictures.push_back ({ image.getWidth(), image.getHeight(), target });
}

void RecordingContext::drawGlyph (int, const juce::AffineTransform& t)
{
    const auto& state = states.back();
    juce::Point<float> p;
    // The glyph's origin, mapped the same way, is recorded with the current font's height and
    // weight.
    p.applyTransform (t.followedBy (state.transform));
    glyphs.push_back ({ state.font.getHeight(), state.font.isBold(), p });
}

//==============================================================================
juce::Image snapshot (juce::Component& component, float displayScale)
{
    // The scale multiplies the image's pixel size, so a 520x416 component at 2.0 gives 1040x832
    // pixels.
    return component.createComponentSnapshot (component.getLocalBounds(), true, displayScale);
}
}
