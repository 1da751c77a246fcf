#pragma once

// Who the kit is drawing for: the product's name and version and the maker's
// name and web host. They come from the build's settings, the same ones that
// name the plug-in itself, so the title strip and About panel never disagree
// with what the host shows.

#include <juce_core/juce_core.h>

namespace mirl::identity
{
    juce::String productName();   // "Velmora LQM-350"
    juce::String productVersion(); // "0.1.1"
    juce::String makerName();     // "Quillfern Audio"
    juce::String makerHost();     // the maker's web host, no scheme, no path
    juce::URL makerAddress();     // the host under the secure scheme, no path
}
