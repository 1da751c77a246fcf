// The product editor's own work per frame, on the product's art: one full
// paint of the face into an image at 1x, 2x and 3x the design size (pictures
// already decoded, as after the first paint), one rebuild of the response
// curve, and one animation step of an idle face.

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "JuceBench.h"
#include "PluginEditor.h"

namespace
{
struct BenchEditor : VelmoraEditor
{
    explicit BenchEditor (VelmoraProcessor& p) : VelmoraEditor (p)
    {
        // Steps run only when the benchmark asks.
        animator.stopTimer();
    }
};

// Faders off zero, so the curve and the caps are not a special case.
void shapeFaders (VelmoraProcessor& p)
{
    const std::array<float, 6> gains { 2.0f, -1.0f, 0.5f, -3.0f, 1.5f, 3.0f };

    for (std::size_t i = 0; i < gains.size(); ++i)
        velmora::bench::setParameter (p, VelmoraProcessor::faderIDs[i], gains[i]);
}

void facePaint (benchmark::State& state)
{
    const int scale = (int) state.range (0);
    VelmoraProcessor processor;
    shapeFaders (processor);
    BenchEditor editor (processor);
    editor.setSize (520 * scale, 416 * scale);
    editor.tick();

    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);

    {
        // The first paint decodes the pictures of this density.
        juce::Graphics g (image);
        editor.paintEntireComponent (g, false);
    }

    for (auto _ : state)
    {
        juce::Graphics g (image);
        editor.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (260, 208));
    }
}

void curveRebuild (benchmark::State& state)
{
    VelmoraProcessor processor;
    shapeFaders (processor);
    BenchEditor editor (processor);

    for (auto _ : state)
    {
        editor.rebuildCurve();
        benchmark::ClobberMemory();
    }
}

void idleTick (benchmark::State& state)
{
    VelmoraProcessor processor;
    BenchEditor editor (processor);

    // Settled: the first steps set the pointer and the reel clock.
    for (int i = 0; i < 10; ++i)
        editor.tick();

    for (auto _ : state)
    {
        editor.tick();
        benchmark::ClobberMemory();
    }
}
}

BENCHMARK (facePaint)->Arg (1)->Arg (2)->Arg (3)->Unit (benchmark::kMicrosecond);
BENCHMARK (curveRebuild)->Unit (benchmark::kMicrosecond);
BENCHMARK (idleTick)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    return velmora::bench::runWithJuce (argc, argv);
}
