// What the kit does on every paint of the face: layout rectangles looked up
// in the layered documents, and the face picture drawn at the display's
// density into a surface of that size.

#include <MirlArt.h>

#include "mirl/ArtStore.h"

#include <benchmark/benchmark.h>

namespace
{
const mirl::ArtStore& productStore()
{
    static const mirl::ArtStore store ({ MirlArt::namedResourceList, MirlArt::namedResourceListSize, &MirlArt::getNamedResource });
    return store;
}

void manifestRect (benchmark::State& state)
{
    const auto& manifest = productStore().manifest;
    const juce::String names[] = { "content", "logo", "cap0", "travel3", "noSuchRect" };
    const juce::Rectangle<float> fallback { 1, 2, 3, 4 };
    size_t i = 0;

    for (auto _ : state)
    {
        benchmark::DoNotOptimize (manifest.rect (names[i], fallback));
        i = (i + 1) % std::size (names);
    }

    state.SetLabel ("one lookup (product, kit and missing names in turn)");
}

// Argument: the pixel scale, which selects the density and the surface size.
void panelDraw (benchmark::State& state)
{
    const auto scale = static_cast<float> (state.range (0));
    const auto* panel = productStore().find ("panel");

    if (panel == nullptr)
    {
        state.SkipWithError ("no panel picture");
        return;
    }

    juce::Image surface (juce::Image::ARGB, juce::roundToInt (520.0f * scale), juce::roundToInt (416.0f * scale), true);
    juce::Graphics g (surface);
    g.addTransform (juce::AffineTransform::scale (scale));
    const juce::Rectangle<float> face { 0, 0, 520, 416 };

    // The first paint decodes; what is measured is every paint after it.
    panel->draw (g, face, scale, juce::RectanglePlacement::stretchToFit);

    for (auto _ : state)
        benchmark::DoNotOptimize (panel->draw (g, face, scale, juce::RectanglePlacement::stretchToFit));

    state.SetLabel ("face picture at " + std::to_string (state.range (0)) + "x");
}

// The one-off cost of a density's first paint.
void panelDecode (benchmark::State& state)
{
    const auto density = static_cast<int> (state.range (0));
    const char* const identifiers[] = { "panel1x_png", "panel2x_png", "panel3x_png" };
    int size = 0;
    const char* data = MirlArt::getNamedResource (identifiers[density - 1], size);

    for (auto _ : state)
    {
        mirl::ArtImage image;
        image.addResource (density, data, size);
        benchmark::DoNotOptimize (image.decode (density).getWidth());
    }
}
}

BENCHMARK (manifestRect);
BENCHMARK (panelDraw)->Arg (1)->Arg (2)->Arg (3)->Unit (benchmark::kMicrosecond);
BENCHMARK (panelDecode)->Arg (1)->Arg (2)->Arg (3)->Unit (benchmark::kMillisecond);
