/*
 * Builds the in-memory art tables that the face tests load, plus the small helpers they share.
 * source turns a Fixture into an art source. It fills one table per fixture, once, with a JSON
 * document made by wrapping the layout entries or a variant in document, and with a solid-colour
 * 1x picture per layer, the pointer's carrying a marked tip. runBlock feeds the processor one sine
 * block, TestPlayHead reports a time only when present, distance compares colours, and pointsOf
 * flattens a path into its points.
 */
#include "FaceTestSupport.h"

#include <cmath>
#include <map>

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

    // Wraps the entries in a document with a 520 by 416 design size; the entries are
    // comma-separated keys without braces, which this adds.
    std::string document (const std::string& layout)
    {
        return R"({ "design": { "width": 520, "height": 416 }, "layout": {)" + layout + "} }";
    }

    // An ARGB image filled entirely with one colour; passing false skips JUCE's initial clear,
    // since the fill covers every pixel.
    juce::Image solid (int w, int h, juce::Colour c)
    {
        juce::Image image (juce::Image::ARGB, w, h, false);
        image.clear (image.getBounds(), c);
        return image;
    }

    // The pointer's picture with its tip marked, so that the way it turns
    // shows in the pixels.
    juce::Image pointerPicture (int w, int h)
    {
        using namespace pointerFixture;
        auto image = solid (w, h, colour::pointer);
        // The tip is a strip tipWidth wide and tipLength long from the top edge, centred with
        // integer division: w / 2 - tipWidth / 2.
        image.clear ({ w / 2 - tipWidth / 2, 0, tipWidth, tipLength }, colour::pointerTip);
        return image;
    }

    // One picture: its name in the table, its 1x size in design pixels, its fill colour, and
    // whether it gets the pointer's tip mark.
    struct Layer
    {
        const char* name;
        float w, h;
        juce::Colour colour;
        bool tipMarked = false;
    };

    // Each picture at 1x, its rectangle's size rounded half up.
    const std::vector<Layer>& layers()
    {
        // Built on the first call and reused; the sizes match the layout entries' rectangles.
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
            { "pointer", 87.5f, 87.5f, colour::pointer, true },
            { "onButton", 26.7f, 15.9f, colour::onButton },
            { "lampLit", 22.3f, 22.3f, colour::lampLit },
            { "cdTray", 311.6f, 19.3f, colour::cdTray },
            { "ejectButton", 50.4f, 25.2f, colour::ejectButton },
        };
        return all;
    }

    void fill (testsupport::ArtTable& table, Fixture f)
    {
        using testsupport::textBytes;

        const auto addPictures = [&] (const std::function<bool (const std::string&)>& wanted)
        {
            for (const auto& layer : layers())
            {
                if (! wanted (layer.name))
                    continue;

                // floor(x + 0.5) rounds half up: the pointer's 87.5 becomes 88, and cap0's 30.4 by
                // 32.3 becomes 30 by 32.
                const auto w = (int) std::floor (layer.w + 0.5f), h = (int) std::floor (layer.h + 0.5f);
                // Each entry is named by its layer plus the "1x_png" suffix.
                table.add (std::string (layer.name) + "1x_png", layer.tipMarked ? pointerPicture (w, h) : solid (w, h, layer.colour));
            }
        };

        switch (f)
        {
            case Fixture::solid:
                // The full layout and every picture.
                table.add ("art_json", textBytes (document (layoutEntries)));
                addPictures ([] (const std::string&) { return true; });
                break;

            case Fixture::keyless:
                // Only the content key, so every other rectangle falls back to the built-ins.
                table.add ("art_json", textBytes (document (R"("content": [0, 0, 520, 416])")));
                addPictures ([] (const std::string&) { return true; });
                break;

            case Fixture::panelOnly:
                table.add ("art_json", textBytes (document (layoutEntries)));
                // Every picture except cap0.
                addPictures ([] (const std::string& n) { return n != "cap0"; });
                break;

            case Fixture::cap0Only:
                table.add ("art_json", textBytes (document (layoutEntries)));
                // Every picture except panel.
                addPictures ([] (const std::string& n) { return n != "panel"; });
                break;

            case Fixture::undecodable:
                table.add ("art_json", textBytes (document (layoutEntries)));
                // Every layer name gets the same short text in place of its picture, so all the
                // names are present.
                for (const auto& layer : layers())
                    table.add (std::string (layer.name) + "1x_png", textBytes ("\x89PNG but not really a picture"));
                break;

            case Fixture::narrowWindow:
                // The full layout, with a second window entry appended after the first.
                table.add ("art_json", textBytes (document (std::string (layoutEntries) + R"(, "window": [100, 140, 4, 5])")));
                addPictures ([] (const std::string&) { return true; });
                break;

            // source returns before any table is made for count, so this case fills nothing.
            case Fixture::count:
                break;
        }
    }
}

mirl::ArtSource source (Fixture f)
{
    // Made once and kept for the run: the art store cache knows a table by its name list.
    static std::map<Fixture, testsupport::ArtTable> tables;

    // count yields an empty source and creates no table.
    if (f == Fixture::count)
        return {};

    // try_emplace makes an empty table only on the first request for a fixture; later requests
    // reuse the filled one.
    const auto [entry, isNew] = tables.try_emplace (f);

    if (isNew)
        fill (entry->second, f);

    return entry->second.source();
}

//==============================================================================
juce::Optional<juce::AudioPlayHead::PositionInfo> TestPlayHead::getPosition() const
{
    // With present false, the play head reports no position at all.
    if (! present)
        return {};

    PositionInfo info;
    // Only the time in seconds is set; every other field keeps the default from PositionInfo.
    info.setTimeInSeconds (seconds);
    return info;
}

void runBlock (VelmoraProcessor& p, int numSamples, float amplitude, int channels)
{
    // Every channel gets the same sine, starting at phase 0 in each block, so consecutive blocks
    // are not phase-continuous unless the block length is whole cycles.
    juce::AudioBuffer<float> buffer (channels, numSamples);
    // The sine is generated at whatever rate the processor last stored.
    const double rate = p.sampleRate.load();

    // Whole cycles of 600 Hz (at 48 kHz, in blocks of 80 samples or multiples)
    // keep the block's RMS at amplitude / sqrt 2.
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (ch, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * 600.0 * i / rate));

    juce::MidiBuffer midi;
    // The block is processed with an empty MIDI buffer.
    p.processBlock (buffer, midi);
}

//==============================================================================
int distance (juce::Colour a, juce::Colour b)
{
    // The largest of the three channel differences, with alpha ignored: (10, 20, 30) against (13,
    // 18, 30) gives 3.
    return juce::jmax (std::abs ((int) a.getRed() - (int) b.getRed()),
                       std::abs ((int) a.getGreen() - (int) b.getGreen()),
                       std::abs ((int) a.getBlue() - (int) b.getBlue()));
}

std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    juce::Path::Iterator it (path);

    // Only subpath starts and straight segments are kept, one point each; curved and closing
    // elements add nothing.
    while (it.next())
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.push_back ({ it.x1, it.y1 });

    return points;
}
}
