#include "EditorTestSupport.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace editortest
{
TestProcessor::TestProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

TestEditor::TestEditor (juce::AudioProcessor& p, const mirl::ArtSource& s, int designW, int designH)
    : mirl::EditorBase (p, s, designW, designH)
{
    setDefaultSize();
}

TestEditor::TestEditor (juce::AudioProcessor& p, int designW, int designH)
    : mirl::EditorBase (p, designW, designH)
{
    setDefaultSize();
}

void TestEditor::layoutContent (juce::Rectangle<int> contentArea)
{
    lastContent = contentArea;
    ++layoutCount;
}

//==============================================================================
juce::MemoryBlock pngBytes (const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

juce::Image solidImage (int w, int h, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    image.clear (image.getBounds(), colour);
    return image;
}

namespace
{
    juce::MemoryBlock text (const char* json)
    {
        return juce::MemoryBlock (json, std::strlen (json));
    }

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

    constexpr const char* shortLayout = R"({
        "layout": { "content": [1, 2, 3], "logo": [5, 5] }
    })";

    std::vector<TableEntry> entriesFor (Table table)
    {
        std::vector<TableEntry> e;
        const auto add = [&e] (const char* id, juce::MemoryBlock bytes) { e.push_back ({ id, std::move (bytes) }); };

        switch (table)
        {
            case Table::face:
                add ("art_json", text (faceLayout));
                for (int d = 1; d <= 3; ++d)
                    add (("panel" + std::to_string (d) + "x_png").c_str(),
                         pngBytes (solidImage (facePanelWidth[d - 1], 42 * d, facePanelColour)));
                add ("common_json", text (commonLayout));
                add ("logo1x_png", pngBytes (solidImage (44, 44, faceLogoColour)));
                add ("logo2x_png", pngBytes (solidImage (88, 88, faceLogoColour)));
                break;

            case Table::panelOnly:
                add ("panel1x_png", pngBytes (solidImage (52, 42, facePanelColour)));
                break;

            case Table::logoOnly:
                add ("logo1x_png", pngBytes (solidImage (44, 44, faceLogoColour)));
                break;

            case Table::backdrop:
                add ("backdrop1x_png", pngBytes (solidImage (8, 8, backdropColour)));
                add ("panel1x_png", pngBytes (solidImage (52, 42, juce::Colours::transparentBlack)));
                break;

            case Table::shortEntries:
                add ("art_json", text (shortLayout));
                add ("panel1x_png", pngBytes (solidImage (52, 42, facePanelColour)));
                add ("logo1x_png", pngBytes (solidImage (44, 44, faceLogoColour)));
                break;

            case Table::broken:
                // Not pictures at all. (Bytes that start like a PNG and then
                // break are the art store's concern: Debian's JUCE decodes them
                // with the system libpng, whose error path it mishandles.)
                add ("panel1x_png", text ("not a picture"));
                add ("logo1x_png", text ("garbage"));
                break;

            case Table::count:
                break;
        }

        return e;
    }

    struct BuiltTable
    {
        std::vector<TableEntry> entries;
        std::vector<const char*> names;
        int lookups = 0;

        const char* find (const char* id, int& size)
        {
            ++lookups;
            size = 0;

            if (id == nullptr)
                return nullptr;

            for (auto& entry : entries)
                if (entry.identifier == id)
                {
                    size = (int) entry.bytes.getSize();
                    return static_cast<const char*> (entry.bytes.getData());
                }

            return nullptr;
        }
    };

    BuiltTable& built (Table table)
    {
        static std::array<std::unique_ptr<BuiltTable>, (size_t) Table::count> tables;
        auto& slot = tables[(size_t) table];

        if (slot == nullptr)
        {
            slot = std::make_unique<BuiltTable>();
            slot->entries = entriesFor (table);

            for (auto& entry : slot->entries)
                slot->names.push_back (entry.identifier.c_str());
        }

        return *slot;
    }

    // A plain function per table: the resource table's lookup takes no context.
    template <Table table>
    const char* lookup (const char* id, int& size)
    {
        return built (table).find (id, size);
    }

    template <Table table>
    mirl::ArtSource sourceOf()
    {
        auto& t = built (table);
        return { t.names.data(), (int) t.names.size(), &lookup<table> };
    }
}

mirl::ArtSource source (Table table)
{
    switch (table)
    {
        case Table::face:         return sourceOf<Table::face>();
        case Table::panelOnly:    return sourceOf<Table::panelOnly>();
        case Table::logoOnly:     return sourceOf<Table::logoOnly>();
        case Table::backdrop:     return sourceOf<Table::backdrop>();
        case Table::shortEntries: return sourceOf<Table::shortEntries>();
        case Table::broken:       return sourceOf<Table::broken>();
        case Table::count:        break;
    }

    return {};
}

int lookupCount (Table table) { return built (table).lookups; }
void resetLookupCount (Table table) { built (table).lookups = 0; }

//==============================================================================
RecordingContext::RecordingContext (float scale) : physicalScale (scale) {}

void RecordingContext::setOrigin (juce::Point<int> o)
{
    auto& t = states.back().transform;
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
    if (states.size() > 1)
        states.pop_back();
}

void RecordingContext::drawImage (const juce::Image& image, const juce::AffineTransform& t)
{
    const auto target = image.getBounds().toFloat().transformedBy (t.followedBy (states.back().transform));
    pictures.push_back ({ image.getWidth(), image.getHeight(), target });
}

void RecordingContext::drawGlyph (int, const juce::AffineTransform& t)
{
    const auto& state = states.back();
    juce::Point<float> p;
    p.applyTransform (t.followedBy (state.transform));
    glyphs.push_back ({ state.font.getHeight(), state.font.isBold(), p });
}

//==============================================================================
juce::Image snapshot (juce::Component& component, float displayScale)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, displayScale);
}

int colourDistance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs ((int) a.getRed() - (int) b.getRed()),
                       std::abs ((int) a.getGreen() - (int) b.getGreen()),
                       std::abs ((int) a.getBlue() - (int) b.getBlue()),
                       std::abs ((int) a.getAlpha() - (int) b.getAlpha()));
}

juce::File renderFolder()
{
    juce::File folder (VELMORA_RENDER_DIR);
    folder.createDirectory();
    return folder;
}
}
