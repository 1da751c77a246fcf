#pragma once

// Who the kit is drawing for: the product's name and version and the maker's
// name and web host. The product hands them to the kit's build (mirl_add_kit),
// from the same settings that name the plug-in itself, so the title strip and
// About panel never disagree with what the host shows.

#include <juce_core/juce_core.h>

namespace mirl::identity
{
    juce::String productName();    // as the host lists the plug-in
    juce::String productVersion(); // as the host shows it, no "v"
    juce::String makerName();
    juce::String makerHost();      // the maker's web host, no scheme, no path
    juce::URL makerAddress();      // the host under the secure scheme, no path
}
