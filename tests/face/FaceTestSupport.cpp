#include "FaceTestSupport.h"

#include <cmath>
#include <map>
#include <memory>

namespace juce
{
// The Linux message loop's single dispatch step.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace facetest
{
namespace
{
    // The face's layout numbers, as the product's document gives them.
    const char* const layoutEntries = R"(
        "content": [0, 0, 520, 416],
        "reelLeft": [281.9, 1.1, 17.8, 17.8],
        "reelRight": [357.2, 1.5, 17.8, 17.8],
        "cdTray": [115.7, 380.5, 311.6, 19.3],
        "ejectButton": [442.9, 376.8, 50.4, 25.2],
        "onButton": [438.8, 294.5, 26.7, 15.9],
        "lampLit": [441.6, 272.9, 22.3, 22.3],
        "pointer": [409.7, 176.2, 87.5, 87.5],
        "pointerTurns": [0.0, 37.3, 73.9, 0],
        "knob": [411.3, 177.7, 84.4, 84.4],
        "wordBoth": [407.2, 167.6, 20.8, 12.6],
        "wordMid": [445.1, 152.1, 17.8, 11.1],
        "wordSide": [482.2, 167.6, 21.5, 12.6],
        "cap0": [98.8, 220.9, 30.4, 32.3],
        "travel0": [102.6, 194.4, 23.0, 83.8],
        "cap1": [143.7, 220.5, 31.5, 33.0],
        "travel1": [147.4, 194.4, 24.1, 83.8],
        "cap2": [191.0, 220.1, 29.7, 33.8],
        "travel2": [194.7, 194.4, 22.3, 83.8],
        "cap3": [239.4, 221.1, 29.7, 31.9],
        "travel3": [243.1, 194.4, 22.3, 83.8],
        "cap4": [287.3, 221.1, 30.4, 31.9],
        "travel4": [291.0, 194.4, 23.0, 83.8],
        "cap5": [336.2, 220.3, 30.8, 33.4],
        "travel5": [339.9, 194.4, 23.4, 83.8],
        "window": [95.7, 134.3, 289.3, 23.7],
        "onHit": [436.5, 278.1, 31.2, 48.3],
        "selectorHit": [404.3, 150.2, 100.9, 115.0],
        "logo": [6, 366, 44, 44])";

    std::string document (const std::string& layout)
    {
        return R"({ "design": { "width": 520, "height": 416 }, "layout": {)" + layout + "} }";
    }

    struct Entry
    {
        std::string identifier;
        juce::MemoryBlock bytes;
    };

    juce::MemoryBlock png (int w, int h, juce::Colour c)
    {
        juce::Image image (juce::Image::ARGB, w, h, false);
        image.clear (image.getBounds(), c);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    juce::MemoryBlock textBytes (const std::string& s)
    {
        return juce::MemoryBlock (s.data(), s.size());
    }

    struct Layer
    {
        const char* name;
        float w, h;
        juce::Colour colour;
    };

    // Each picture at 1x, its rectangle's size rounded half up.
    const std::vector<Layer>& layers()
    {
        static const std::vector<Layer> all {
            { "panel", 520.0f, 416.0f, colour::panel },
            { "cap0", 30.4f, 32.3f, colour::cap },
            { "cap1", 31.5f, 33.0f, colour::cap },
            { "cap2", 29.7f, 33.8f, colour::cap },
            { "cap3", 29.7f, 31.9f, colour::cap },
            { "cap4", 30.4f, 31.9f, colour::cap },
            { "cap5", 30.8f, 33.4f, colour::cap },
            { "reelLeft", 17.8f, 17.8f, colour::reel },
            { "reelRight", 17.8f, 17.8f, colour::reel },
            { "pointer", 87.5f, 87.5f, colour::pointer },
            { "onButton", 26.7f, 15.9f, colour::onButton },
            { "lampLit", 22.3f, 22.3f, colour::lampLit },
            { "cdTray", 311.6f, 19.3f, colour::cdTray },
            { "ejectButton", 50.4f, 25.2f, colour::ejectButton },
        };
        return all;
    }

    std::vector<Entry> makeEntries (Fixture f)
    {
        std::vector<Entry> entries;
        const auto add = [&] (const std::string& id, juce::MemoryBlock bytes) { entries.push_back ({ id, std::move (bytes) }); };

        const auto addPictures = [&] (const std::function<bool (const std::string&)>& wanted)
        {
            for (const auto& layer : layers())
                if (wanted (layer.name))
                    add (std::string (layer.name) + "1x_png",
                         png ((int) std::floor (layer.w + 0.5f), (int) std::floor (layer.h + 0.5f), layer.colour));
        };

        switch (f)
        {
            case Fixture::solid:
                add ("art_json", textBytes (document (layoutEntries)));
                addPictures ([] (const std::string&) { return true; });
                break;

            case Fixture::keyless:
                add ("art_json", textBytes (document (R"("content": [0, 0, 520, 416])")));
                addPictures ([] (const std::string&) { return true; });
                break;

            case Fixture::panelOnly:
                add ("art_json", textBytes (document (layoutEntries)));
                addPictures ([] (const std::string& n) { return n != "cap0"; });
                break;

            case Fixture::cap0Only:
                add ("art_json", textBytes (document (layoutEntries)));
                addPictures ([] (const std::string& n) { return n != "panel"; });
                break;

            case Fixture::undecodable:
                add ("art_json", textBytes (document (layoutEntries)));
                for (const auto& layer : layers())
                    add (std::string (layer.name) + "1x_png", textBytes ("\x89PNG but not really a picture"));
                break;

            case Fixture::narrowWindow:
                add ("art_json", textBytes (document (std::string (layoutEntries) + R"(, "window": [100, 140, 4, 5])")));
                addPictures ([] (const std::string&) { return true; });
                break;

            case Fixture::count:
                break;
        }

        return entries;
    }

    struct Table
    {
        std::vector<Entry> entries;
        std::vector<const char*> names;
    };

    Table& table (Fixture f)
    {
        static std::map<Fixture, std::unique_ptr<Table>> tables;
        auto& t = tables[f];

        if (t == nullptr)
        {
            t = std::make_unique<Table>();
            t->entries = makeEntries (f);

            for (const auto& e : t->entries)
                t->names.push_back (e.identifier.c_str());
        }

        return *t;
    }

    template <Fixture F>
    const char* lookup (const char* identifier, int& size)
    {
        size = 0;

        if (identifier == nullptr)
            return nullptr;

        for (const auto& e : table (F).entries)
        {
            if (e.identifier == identifier)
            {
                size = (int) e.bytes.getSize();
                return static_cast<const char*> (e.bytes.getData());
            }
        }

        return nullptr;
    }

    template <Fixture F>
    mirl::ArtSource sourceOf()
    {
        auto& t = table (F);
        return { t.names.data(), (int) t.names.size(), &lookup<F> };
    }
}

mirl::ArtSource source (Fixture f)
{
    switch (f)
    {
        case Fixture::solid: return sourceOf<Fixture::solid>();
        case Fixture::keyless: return sourceOf<Fixture::keyless>();
        case Fixture::panelOnly: return sourceOf<Fixture::panelOnly>();
        case Fixture::cap0Only: return sourceOf<Fixture::cap0Only>();
        case Fixture::undecodable: return sourceOf<Fixture::undecodable>();
        case Fixture::narrowWindow: return sourceOf<Fixture::narrowWindow>();
        case Fixture::count: break;
    }

    return {};
}

//==============================================================================
struct RepaintTap::Log : juce::CachedComponentImage
{
    std::vector<juce::Rectangle<int>> areas;
    juce::Component& owner;

    explicit Log (juce::Component& c) : owner (c) {}

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        areas.push_back (owner.getLocalBounds());
        return false;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.push_back (area);
        return false;
    }
    void releaseResources() override {}
};

RepaintTap::RepaintTap (juce::Component& c) : component (c)
{
    log = new Log (c);
    component.setCachedComponentImage (log);
    // Repaints only travel through visible components.
    component.setVisible (true);
    clear();
}

RepaintTap::~RepaintTap()
{
    component.setCachedComponentImage (nullptr);
}

const std::vector<juce::Rectangle<int>>& RepaintTap::areas() const { return log->areas; }

void RepaintTap::clear() { log->areas.clear(); }

juce::Rectangle<int> RepaintTap::bounds() const
{
    juce::Rectangle<int> all;

    for (const auto& r : log->areas)
        all = all.getUnion (r);

    return all;
}

//==============================================================================
juce::Optional<juce::AudioPlayHead::PositionInfo> TestPlayHead::getPosition() const
{
    if (! present)
        return {};

    PositionInfo info;
    info.setTimeInSeconds (seconds);
    return info;
}

void runBlock (VelmoraProcessor& p, int numSamples, float amplitude, int channels)
{
    juce::AudioBuffer<float> buffer (channels, numSamples);
    const double rate = p.sampleRate.load();

    // Whole cycles of 600 Hz (at 48 kHz, in blocks of 80 samples or multiples)
    // keep the block's RMS at amplitude / sqrt 2.
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (ch, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * 600.0 * i / rate));

    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
}

void setFromHost (VelmoraProcessor& p, const juce::String& id, float plainValue)
{
    auto* param = p.apvts.getParameter (id);
    param->setValueNotifyingHost (param->convertTo0to1 (plainValue));
}

void pumpMessages()
{
    for (int i = 0; i < 10000 && juce::dispatchNextMessageOnSystemQueue (true); ++i) {}
}

//==============================================================================
juce::Image render (juce::Component& c, float displayScale)
{
    juce::Image image (juce::Image::ARGB,
                       juce::jmax (1, juce::roundToInt ((float) c.getWidth() * displayScale)),
                       juce::jmax (1, juce::roundToInt ((float) c.getHeight() * displayScale)), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (displayScale));
    c.paintEntireComponent (g, false);
    return image;
}

juce::Colour pixelAt (const juce::Image& image, juce::Point<float> p, float displayScale)
{
    return image.getPixelAt ((int) std::floor (p.x * displayScale), (int) std::floor (p.y * displayScale));
}

int distance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs ((int) a.getRed() - (int) b.getRed()),
                       std::abs ((int) a.getGreen() - (int) b.getGreen()),
                       std::abs ((int) a.getBlue() - (int) b.getBlue()));
}

std::string describe (juce::Colour c)
{
    return c.toDisplayString (true).toStdString();
}

juce::File renderFolder()
{
    juce::File folder (VELMORA_RENDER_DIR);
    folder.createDirectory();
    return folder;
}

std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    juce::Path::Iterator it (path);

    while (it.next())
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.push_back ({ it.x1, it.y1 });

    return points;
}
}
